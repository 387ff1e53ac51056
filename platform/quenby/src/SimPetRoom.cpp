// The estate's pet rest room, the hero's mounts by index and the mount item request
// (quenby/SimPets.h, quenby/SimSheet.h): moves change the lists and publish the game's answer.
#include <algorithm>
#include <iterator>

#include "SimWorldBases.h"
#include "quenby/Sim.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimPets.h"
#include "quenby/SimSheet.h"

namespace quenby {
namespace {

constexpr uint32_t kOk = 0x80000000u;
constexpr uint32_t kPetMoved = 0x200A62, kMountItemUsed = 0x2011B1;

class CPetRoom final : public IHomePetRoom {
 public:
  uint8_t GetCount() const override { return static_cast<uint8_t>(std::min<size_t>(Pets().resting.size(), 255)); }
  IPet* GetPet(int32_t index) override { return RestingPet(index); }
  int32_t GetId() const override { return Pets().restRoomId; }
} g_room;

// Moves the pet of an id from one list to the other; false when it is not in the first.
bool MoveBetween(std::vector<SimPet>& from, std::vector<SimPet>& to, int32_t petId) {
  auto it = std::find_if(from.begin(), from.end(),
                         [petId](const SimPet& pet) { return static_cast<int32_t>(pet.show.dwFirstId) == petId; });
  if (it == from.end()) return false;
  to.push_back(*it);
  from.erase(it);
  return true;
}

}  // namespace
}  // namespace quenby

using namespace quenby;

IHomePetRoom* CSimHomeExt::GetPetRoom() { return Pets().hasRestRoom ? &g_room : nullptr; }
uint8_t CSimHomeExt::GetPetRoomCapacity() const { return Pets().restRoomCapacity; }

void CSimRequestExt::MovePet(int32_t petId, int32_t direction, int32_t roomId, int32_t flags) {
  Sim().Record("IRequestSender::MovePet", {Arg(petId), Arg(direction), Arg(roomId), Arg(flags)});
  SimPets& pets = Pets();
  if (!pets.answer) return;
  if (pets.moveResult == kOk) {
    if (direction == 0)
      MoveBetween(pets.carried, pets.resting, petId);
    else
      MoveBetween(pets.resting, pets.carried, petId);
  }
  Sim().Publish(kPetMoved, pets.moveResult, 0);
}

void CSimRequestExt::UseItemOnMount(int32_t mountId, int32_t bagPos) {
  Sim().Record("IRequestSender::UseItemOnMount", {Arg(mountId), Arg(bagPos)});
  if (!Pets().answer) return;
  auto it = BagItems().items.find({2, bagPos});
  if (it != BagItems().items.end() && --it->second.count == 0) BagItems().items.erase(it);
  Sim().Publish(kMountItemUsed, kOk, 0);
}
