#pragma once
// The hero's mounts and the estate's pet training pool in the simulation. A mount's state record
// stays in Sheet().mounts (by id, in id order: that order is the mount index); its type record,
// skills and model live here. The mount and training requests change this state and publish the
// game's answers while `answer` is set.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "quenby/GameCore.h"
#include "quenby/SimPets.h"

namespace quenby {

struct SimMountExtra {
  STRU_MOUNT_TYPE_INFO type;
  bool hasType = true;
  std::vector<SimPetSkill> skills;  // IMount::GetSkill (index 0..7)
  uint32_t model = 0;
};

struct SimMounts {
  std::map<int32_t, SimMountExtra> extras;        // by mount id
  std::map<uint8_t, STRU_MOUNT_LEVEL_INFO> levels;  // the mount level table
  // The estate's training pool.
  int32_t trainExp = 0;
  int64_t trainExpMax = 0;
  // The answers: 0x80000000 done, else the text id published instead.
  uint32_t result = 0x80000000u;
  bool answer = true;
};

SimMounts& Mounts();
void ResetMounts();
// Adds a mount (state record, type, skills) to the hero's.
void AddSimMount(const STRU_MOUNT_INFO& info, const SimMountExtra& extra);
// The game's answer to riding a mount (its id) or dismounting (-1).
void AnswerRide(int32_t mountId);
// The demo mounts and training pool (verbs "mounts" and "pettrain", and the gallery).
void FillDemoMounts();
void FillDemoTraining();
bool RunMountScenario(const std::wstring& verb, const std::vector<std::wstring>& args);

}  // namespace quenby
