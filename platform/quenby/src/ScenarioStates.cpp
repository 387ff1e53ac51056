// Demo scenarios of the game states: entering a state, the session's shop, a gathering, a gift,
// an estate instance, worn items after a battle.
#include <cwchar>
#include <string>
#include <vector>

#include "quenby/MgrLogic.h"
#include "quenby/Sim.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimBattle.h"
#include "quenby/SimWorld.h"

namespace quenby {

namespace {
constexpr uint32_t kMsgChangeState = 0x2007E9;
constexpr uint32_t kMsgChangeSubState = 0x200804;
constexpr uint32_t kMsgItemGain = 0x20043B;
constexpr uint32_t kMsgGiftNotice = 0x20078F;
constexpr uint32_t kMsgShopResult = 0x20042A;
constexpr uint32_t kMsgCollectResult = 0x200659;
constexpr uint32_t kSuccess = 0x80000000u;
constexpr uint32_t kGiftItem = 61001;

int32_t Number(const std::vector<std::wstring>& args, size_t i, int32_t fallback) {
  return i < args.size() ? static_cast<int32_t>(std::wcstol(args[i].c_str(), nullptr, 10)) : fallback;
}
}  // namespace

bool RunStatesScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  CGameSim& sim = Sim();
  if (verb == L"gamestate") {
    const int32_t state = Number(args, 0, -1);
    if (state < 0 || state > 11) return false;
    sim.State().state = state;
    return sim.Publish(kMsgChangeState, 0, static_cast<uintptr_t>(state));
  }
  if (verb == L"substate") {
    const int32_t sub = Number(args, 0, -1);
    if (sub < 0 || sub > 255) return false;
    sim.State().subState = sub;
    return sim.Publish(kMsgChangeSubState, 0, static_cast<uintptr_t>(sub));
  }
  if (verb == L"shop") {
    World().shopId = 12;
    return sim.Publish(kMsgShopResult, kSuccess, 0);
  }
  if (verb == L"instance") {
    World().instanceKind = static_cast<uint8_t>(Number(args, 0, 1));
    return true;
  }
  if (verb == L"gather") {
    // The hero stands in the middle of an 800x600 screen.
    World().unitScreenPos[sim.Hero().id] = {400, 330};
    World().gathering = true;
    World().gatherDurations[5] = 300;
    return sim.Publish(kMsgCollectResult, kSuccess, 5);
  }
  if (verb == L"gift") {
    MgrWorld().itemTypes[kGiftItem] = L"\u65b0\u624b\u793c\u5305";  // 新手礼包
    // The records live until the next scenario: the library reads them during the calls only.
    static STRU_ITEM_GAIN_ENTRY entry;
    static STRU_ITEM_GAIN_RECORD record;
    static STRU_GIFT_NOTICE notice;
    entry = STRU_ITEM_GAIN_ENTRY{kGiftItem, 3, 1, kSuccess, 0};
    record = STRU_ITEM_GAIN_RECORD{31, 1, &entry};
    notice = STRU_GIFT_NOTICE{1, 600};
    return sim.Publish(kMsgItemGain, 0, reinterpret_cast<uintptr_t>(&record)) &&
           sim.Publish(kMsgGiftNotice, 0, reinterpret_cast<uintptr_t>(&notice));
  }
  if (verb == L"wornitems") {
    // Two pieces of equipment worn down in the battle, warned of when it ends.
    sim.SetHintText(12006, L"%s\u5df2\u7ecf\u635f\u574f\uff0c\u8bf7\u4fee\u7406%s");  // %s已经损坏，请修理%s
    sim.SetHintText(12050, L"%s\u7684\u8010\u4e45\u53ea\u5269%d\u4e86");              // %s的耐久只剩%d了
    World().bags[0] = {{0, {}}, {1, {}}};
    World().itemInfo[0][0] = SimItemInfo{L"\u94c1\u5251", true, 0, 100, 0, 0};   // 铁剑
    World().itemInfo[0][1] = SimItemInfo{L"\u5e03\u7532", true, 6, 100, 0, 0};   // 布甲
    MgrWorld().itemTypes[700] = L"\u517d\u76ae";                                  // 兽皮
    // The hide went to the main bag at position 4: its icon flies into the bag button.
    SimBagItem hide;
    hide.icon = STRU_ITEM_ICON{L"datafiles/imagesets/GameLook.png", 0, 0, 32, 32};
    hide.typeId = 700;
    hide.count = 2;
    hide.iconInfo.icon = 1;
    hide.iconInfo.right = hide.iconInfo.bottom = 32;
    BagItems().items[{2, 4}] = hide;
    Battle().pendingGains = {{1, 3, 700, 2, 4, 0x80000000u}};
    return true;
  }
  return false;
}

}  // namespace quenby
