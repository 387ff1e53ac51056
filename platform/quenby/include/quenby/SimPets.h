#pragma once
// The carried pets of the simulation behind quenby/PetLogic.h: their records, worn equipment, the
// shown pet, and the game data the pet window reads. State lives in quenby::Pets() and is reset
// with the simulation. The pet requests change this state and publish the game's answers while
// `answer` is set.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quenby/PetLogic.h"
#include "quenby/WorldLogic.h"
#include "quenby/SimBagItems.h"

struct STRU_CHAT_CONTENT;

namespace quenby {

// A learnt skill of a simulated pet.
struct SimPetSkill final : IPetSkill {
  uint16_t id = 0;
  std::wstring iconFile;
  int32_t rect[4] = {0, 0, 32, 32};
  ISkillData* data = nullptr;
  uint8_t kind = 1;
  bool enabled = true;
  uint16_t GetId() const override { return id; }
  const wchar_t* GetIconFile() const override { return iconFile.c_str(); }
  void GetIconRect(int32_t* l, int32_t* t, int32_t* r, int32_t* b) const override {
    *l = rect[0], *t = rect[1], *r = rect[2], *b = rect[3];
  }
  ISkillData* GetSkillData() const override { return data; }
  uint8_t GetKind() const override { return kind; }
  bool IsEnabled() const override { return enabled; }
  std::wstring name;
  const wchar_t* GetName() const override { return name.c_str(); }
};

struct SimPet {
  STRU_PET_SHOW_INFO show;            // its id is the pet's id
  std::shared_ptr<STRU_PET_TYPE_INFO> type;  // null: no type record
  bool hasShow = true;                 // false: IPet::GetShowInfo gives null
  uint8_t skillCount = 0;
  bool valid = true;
  std::map<int32_t, SimBagItem> equip;  // position 0..2
  std::vector<SimPetSkill> skills;      // what IPet::GetSkill gives (index 0..7)
  uint32_t lookId = 0;                  // IPet::GetLookId
};

struct SimPets {
  std::vector<SimPet> carried;         // index = position among the carried pets
  int32_t shownPetId = -1;
  std::map<uint8_t, int32_t> levelExp;  // level -> experience of that level (missing: -1)
  std::map<uint32_t, STRU_MODEL_RECORD> modelRecords;
  std::map<uint32_t, STRU_PET_COLOUR> colours;
  std::map<uint32_t, int32_t> equipSlots;  // item type -> pet equipment position
  std::map<uint32_t, uint16_t> sounds;     // item type -> sound id (lifting and putting down alike)
  // The aptitude assessment's game data by race; comments by (race, second aptitude code).
  std::map<uint8_t, STRU_PET_APTITUDE_WEIGHTS> aptitudeWeights;
  std::map<uint8_t, uint8_t> mainAptitudes;
  std::map<std::pair<uint8_t, uint8_t>, std::pair<std::wstring, std::wstring>> aptitudeComments;
  // The chat link's record of a pet: the library fills it (the simulation does not know it).
  std::function<void(const SimPet&, STRU_CHAT_CONTENT*)> fillContent;
  // Pets of other players the game logic knows by id (IGameCore::FindPet looks here after the
  // carried ones), and the pet skill table by skill id.
  std::vector<SimPet> known;
  std::map<uint16_t, SimPetSkill> skillTable;
  // The answer to an aptitude raise: the result text (0x80000000: done) and the aptitude change
  // (0: no change report); a done raise gives up the material pet.
  uint32_t raiseResult = 0x80000000u;
  int16_t raiseChange = 0;
  bool answer = true;
  // The estate's pet rest room (IHome::GetPetRoom): its pets, id and capacity, and the answer to a
  // move (0x80000000: done, the pet changes list; else the text id published).
  std::vector<SimPet> resting;
  bool hasRestRoom = true;
  int32_t restRoomId = 1;
  uint8_t restRoomCapacity = 6;
  uint32_t moveResult = 0x80000000u;
};

SimPets& Pets();
void ResetPets();
SimPet* FindCarriedPet(int32_t petId);
// The pet object of a rest-room index, or null.
IPet* RestingPet(int32_t index);
// The type record of a carried or known pet by its type id (the game data's pet types), or null.
const STRU_PET_TYPE_INFO* FindPetTypeOfPets(uint32_t petTypeId);
// A record's item object (stable while the record lives).
IItem* ItemOf(const SimBagItem* record);
// The demo pets of the scenario verb "pets" (assets/host/pets.txt) and the gallery.
void FillDemoPets();
// The demo rest room of the verb "petroom": demo pets carried and three resting.
void FillDemoPetRoom();
// The scenario verbs petitems, petroom and petmove (ScenarioPetItems.cpp).
bool RunPetItemsScenario(const std::wstring& verb, const std::vector<std::wstring>& args);

}  // namespace quenby
