// Scenario verbs of the pet and mount item windows and the pet rest room, for the demo host:
//   petitems          the demo pets, two mounts and a bag of pet care items (kind 59, classes 47
//                     and 40, a pet egg, pet equipment, plain food), player gifts, health-display
//                     items and mount fodder, more than one page of them
//   petroom           the demo pets carried and three resting in the estate's rest room; the rest
//                     room is used (MSG_200A5D), which opens the storage window
//   petmove CODE      how the game answers the next rest-room move: 0 done, else the text id
#include <cwchar>
#include <string>
#include <vector>

#include "quenby/HeroSheet.h"
#include "quenby/Sim.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimItems.h"
#include "quenby/SimPets.h"
#include "quenby/SimSheet.h"

namespace quenby {
namespace {

SimBagItem NamedItem(const wchar_t* name, int32_t kind, uint32_t typeId, uint16_t count, int32_t cell) {
  SimBagItem item = MakeBagItem(kind, typeId, count, 20);
  item.icon = STRU_ITEM_ICON{L"datafiles/imagesets/PetEquip.png", 32 * (cell % 4), 0, 32 * (cell % 4) + 32, 32};
  item.hasRecords = true;
  item.data.name = name;
  return item;
}

void FillPetItems() {
  FillDemoPets();
  SimBagItems& bag = BagItems();
  bag.bagSizes[2] = 90;
  int32_t pos = 10;
  auto put = [&](SimBagItem item) { bag.items[{2, pos++}] = item; };
  SimBagItem skillBook = NamedItem(L"宠物技能书", 59, 106059001, 1, 0);
  skillBook.usableOnPet = true;
  put(skillBook);
  SimBagItem loyalty = NamedItem(L"驯兽铃", 6, 106047001, 3, 1);
  loyalty.usableOnPet = true;
  loyalty.useClass = 47;
  put(loyalty);
  SimBagItem reset = NamedItem(L"洗点丹", 6, 106040001, 2, 2);
  reset.usableOnPet = true;
  reset.useClass = 40;
  put(reset);
  SimBagItem egg = NamedItem(L"灵兽蛋", 6, 106015003, 1, 3);
  egg.usableOnPet = true;
  put(egg);
  for (int i = 0; i < 18; ++i) {
    SimBagItem food = NamedItem(L"宠物口粮", 6, 106019001 + static_cast<uint32_t>(i % 3), static_cast<uint16_t>(5 + i), i);
    food.usableOnPet = true;
    put(food);
  }
  SimBagItem rose = NamedItem(L"玫瑰花", 6, 106020001, 9, 1);
  rose.usableOnPlayer = true;
  put(rose);
  for (int i = 0; i < 3; ++i) put(NamedItem(L"显血符", 55, 106055001 + static_cast<uint32_t>(i), 10, i));
  SimBagItem fodder = NamedItem(L"坐骑草料", 6, 106068101, 12, 2);
  fodder.usableOnMount = true;
  put(fodder);
  SimBagItem saddle = NamedItem(L"坐骑图鉴", 68, 106068001, 1, 3);
  saddle.usableOnMount = true;
  put(saddle);
  SimSheet& sheet = Sheet();
  STRU_MOUNT_INFO horse;
  horse.nId = 7;
  horse.strName = L"赤兔";
  sheet.mounts[7] = horse;
  horse.nId = 9;
  horse.strName = L"踏雪";
  sheet.mounts[9] = horse;
}

}  // namespace

void FillDemoPetRoom() {
  FillDemoPets();
  SimPets& pets = Pets();
  pets.resting.clear();
  const wchar_t* names[] = {L"小白", L"火狐", L"雷鹰"};
  for (int i = 0; i < 3; ++i) {
    SimPet pet = pets.carried[static_cast<size_t>(i)];
    pet.show.dwFirstId = 6001 + static_cast<uint32_t>(i);
    std::wcsncpy(pet.show.szName, names[i], kPetNameUnits);
    pets.resting.push_back(pet);
  }
  pets.restRoomCapacity = 6;
}

bool RunPetItemsScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  if (verb == L"petitems") {
    FillPetItems();
    Sim().Publish(0x200FBE, 0, 0);
    return true;
  }
  if (verb == L"petroom") {
    FillDemoPetRoom();
    Sim().Publish(0x200A5D, 0, 0);
    return true;
  }
  if (verb == L"petmove" && args.size() == 1) {
    const long code = std::wcstol(args[0].c_str(), nullptr, 10);
    Pets().moveResult = code == 0 ? 0x80000000u : static_cast<uint32_t>(code);
    return true;
  }
  return false;
}

}  // namespace quenby
