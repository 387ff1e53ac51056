// Demo scenario of the head bars, the rankings and the loot roll: the demo hero with a pet, a
// player target, medicines and pet food in the bag, filled rankings and a loot roll among three
// players with its results.
#include <cstdlib>
#include <string>
#include <vector>

#include "quenby/Heads.h"
#include "quenby/MenuLogic.h"
#include "quenby/Sim.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimItems.h"
#include "quenby/SimSheet.h"

namespace quenby {

namespace {
STRU_ROLL_START g_roll;
STRU_ROLL_RESULT g_result;
// The duel request's record: a 32-bit value, then the requester's name.
struct DuelRecord {
  uint32_t value = 0;
  wchar_t name[32] = {};
} g_duel;
}  // namespace

// Verbs (message SIM_SCENARIO_MSG): "heads" fills the hero, his pet, a player near him, the bag's
// medicines and food and the rankings; "headtarget ID X Y" picks a player in the scene; "duel NAME"
// asks the hero for a duel; "roll ID" starts a loot roll of three items among three players;
// "rollresult ITEM" answers it for one item; "earlytop" fills the hero and the earlier edition's
// rankings (answered as they are asked).
bool RunHeadsScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  auto number = [&](size_t i) -> long long { return i < args.size() ? std::wcstoll(args[i].c_str(), nullptr, 10) : 0; };
  const bool bare = args.empty();
  if (verb == L"heads" && bare) {
    FillDemoSheet();
    FillDemoHeads();
    STRU_MENU_PLAYER player;
    player.id = 502;
    player.name = L"白衣剑客";
    MenuWorld().players[502] = player;
    SimBagItem hp;
    hp.typeId = 1002001;
    hp.useKind = 2;
    hp.useOrder = 3;
    hp.count = 5;
    hp.usableOnPet = true;
    BagItems().items[{2, 0}] = hp;
    SimBagItem food;
    food.typeId = 106019001;
    food.count = 4;
    food.usableOnPet = true;
    BagItems().items[{2, 1}] = food;
    Sim().Publish(0x20040A, 0, 0);
    return true;
  }
  if (verb == L"headtarget" && args.size() == 3) {
    const uint32_t x = static_cast<uint32_t>(number(1)) & 0xFFFF, y = static_cast<uint32_t>(number(2)) & 0xFFFF;
    Sim().Publish(0x200802, (x << 16) | y, static_cast<uintptr_t>(number(0)));
    return true;
  }
  if (verb == L"earlytop" && bare) {
    FillDemoSheet();
    FillDemoHeads();
    Heads().answerEarly = true;
    return true;
  }
  if (verb == L"duel" && args.size() == 1) {
    g_duel = DuelRecord{};
    for (size_t i = 0; i + 1 < 32 && i < args[0].size(); ++i) g_duel.name[i] = args[0][i];
    Sim().Publish(0x200806, 0, reinterpret_cast<uintptr_t>(&g_duel));
    return true;
  }
  if (verb == L"roll" && args.size() == 1) {
    g_roll = STRU_ROLL_START{};
    g_roll.byItemCount = 3;
    g_roll.byPlayerCount = 3;
    g_roll.dwRollId = static_cast<uint32_t>(number(0));
    g_roll.dwSecondsLeft = 58;
    const uint32_t types[3] = {1002001, 2003004, 3001002};
    for (int i = 0; i < 3; ++i) g_roll.items[i].dwTypeId = types[i];
    g_roll.anPlayerIds[0] = static_cast<int32_t>(Sim().Hero().id);
    g_roll.anPlayerIds[1] = 502;
    g_roll.anPlayerIds[2] = 777;
    Sim().Publish(0x200795, 0, reinterpret_cast<uintptr_t>(&g_roll));
    return true;
  }
  if (verb == L"rollresult" && args.size() == 1) {
    g_result = STRU_ROLL_RESULT{};
    g_result.nItemIndex = static_cast<int32_t>(number(0));
    g_result.dwRollId = g_roll.dwRollId;
    g_result.nWinnerId = 502;
    g_result.dwCount = 3;
    g_result.entries[0] = {static_cast<int32_t>(Sim().Hero().id), 1, 3350};
    g_result.entries[1] = {502, 2, 8812};
    g_result.entries[2] = {777, 0, -1};
    Sim().Publish(0x200794, 0, reinterpret_cast<uintptr_t>(&g_result));
    return true;
  }
  return false;
}

}  // namespace quenby
