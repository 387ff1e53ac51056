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
#include "quenby/SimBagItems.h"

struct STRU_CHAT_CONTENT;

namespace quenby {

struct SimPet {
  STRU_PET_SHOW_INFO show;            // its id is the pet's id
  std::shared_ptr<STRU_PET_TYPE_INFO> type;  // null: no type record
  bool hasShow = true;                 // false: IPet::GetShowInfo gives null
  uint8_t skillCount = 0;
  bool valid = true;
  std::map<int32_t, SimBagItem> equip;  // position 0..2
};

struct SimPets {
  std::vector<SimPet> carried;         // index = position among the carried pets
  int32_t shownPetId = -1;
  std::map<uint8_t, int32_t> levelExp;  // level -> experience of that level (missing: -1)
  std::map<uint32_t, STRU_MODEL_RECORD> modelRecords;
  std::map<uint32_t, STRU_PET_COLOUR> colours;
  std::map<uint32_t, int32_t> equipSlots;  // item type -> pet equipment position
  std::map<uint32_t, uint16_t> sounds;     // item type -> sound id (lifting and putting down alike)
  // The chat link's record of a pet: the library fills it (the simulation does not know it).
  std::function<void(const SimPet&, STRU_CHAT_CONTENT*)> fillContent;
  bool answer = true;
};

SimPets& Pets();
void ResetPets();
SimPet* FindCarriedPet(int32_t petId);
// A record's item object (stable while the record lives).
IItem* ItemOf(const SimBagItem* record);
// The demo pets of the scenario verb "pets" (assets/host/pets.txt) and the gallery.
void FillDemoPets();

}  // namespace quenby
