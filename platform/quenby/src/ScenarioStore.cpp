// Scenario verbs of the warehouse, the teleport flags and the fireworks, for the demo host's scripts:
//   storestock        an estate warehouse of two pages with items, money and two stored pets, the
//                     hero's pets, a teleport flag item with four known places and its offers,
//                     fireworks with their preset messages
//   storeopen         the estate's warehouse is used (MSG_200A5B): the warehouse opens beside the bag
//   storepets         the answer to a pet stored or taken out (MSG_200A62)
//   flyanswer CODE    the answer to a flag request (MSG_200786): 0 success, else a text id
#include <cwchar>
#include <string>
#include <vector>

#include "quenby/Sim.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimChat.h"
#include "quenby/SimStore.h"
#include "quenby/SimWorld.h"
#include "tolvane/MapMgr.h"

namespace quenby {
namespace {

void SetNote(STRU_FLY_FLAG& flag, const wchar_t* note) { std::wcsncpy(flag.note, note, 12); }

}  // namespace

bool RunStoreScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  SimStore& store = StoreWorld();
  if (verb == L"storestock") {
    SimHomeElement house;
    house.kind = 1;
    house.name = L"仓库";
    house.storePages = 2;
    World().home.elements[900] = house;
    SimBagItems& items = BagItems();
    items.bagSizes[2] = 90;
    items.bagSizes[3] = 40;
    items.items[{3, 0}] = MakeBagItem(5, 300101, 12, 20);
    items.items[{3, 1}] = MakeBagItem(19, 350001, 3, 10);
    SimBagItem sword = MakeBagItem(1, 202001, 1, 1);
    sword.equipmentKind = 58;
    sword.qualityKey = 3;
    sword.enhanceLevel = 9;
    items.items[{3, 2}] = sword;
    SimBagItem robe = MakeBagItem(1, 202002, 1, 1);
    robe.canEquip = false;
    items.items[{3, 5}] = robe;
    items.items[{3, 21}] = MakeBagItem(20, 310001, 30, 99);
    items.slotEffects[0x10903] = {{L"Alpha", L"0.95"}};
    items.items[{2, 6}] = MakeBagItem(49, 320001, 3, 10);  // fireworks
    SimBagItem flagItem = MakeBagItem(9, 106017101, 1, 1);
    flagItem.charges = 3;
    flagItem.chargeLimit = 10;
    items.items[{2, 12}] = flagItem;
    store.storedMoney = 12000;
    store.storedPets[0] = SimStoredPet{4001, L"小白", 12, 7};
    store.storedPets[1] = SimStoredPet{4002, L"火狐", 25, 8};
    store.heroPetIds[0] = 5001;
    World().petItems[0];
    store.petTemplates[7] = STRU_PET_TEMPLATE{L"\\datafiles/imagesets/GameLook.png", 36, 36};
    STRU_FLY_FLAG flag;
    flag.mapId = 1001, flag.marker1 = 1, flag.marker2 = 1, flag.x = 120, flag.y = 88;
    SetNote(flag, L"长安城门");
    store.flyFlags[0] = flag;
    flag = STRU_FLY_FLAG{};
    flag.secondMapId = 1002, flag.marker1 = 2, flag.marker2 = 2, flag.x = 40, flag.y = 61;
    SetNote(flag, L"渡口");
    store.flyFlags[1] = flag;
    store.flyFlags[2] = STRU_FLY_FLAG{};
    flag = STRU_FLY_FLAG{};
    flag.mapId = 1001;
    store.flyFlags[3] = flag;
    tolvane::AddMap(1001, L"长安");
    tolvane::AddMap(1002, L"洛阳");
    store.flyPrices = {{5, 10}, {20, 35}, {50, 80}};
    store.fireworkTexts[320001] = {L"生日快乐！", L"祝你天天开心", L"友谊长存"};
    return true;
  }
  if (verb == L"storeopen") return Sim().Publish(0x200A5B);
  if (verb == L"storepets") return Sim().Publish(0x200A62, 0x80000000u, 0);
  if (verb == L"flyanswer") {
    const unsigned long code = args.empty() ? 0 : std::wcstoul(args[0].c_str(), nullptr, 10);
    return Sim().Publish(0x200786, code == 0 ? 0x80000000u : (0x80000000u | (code & 0xFFFF)), 0);
  }
  return false;
}

}  // namespace quenby
