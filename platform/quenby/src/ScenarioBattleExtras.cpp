// Scenario verbs of the battle's side windows (assets/host/battleextras.txt):
//   "battleinfo"            both sides' units, statuses and formations, the hero's generals;
//   "prisoners COUNT"       the prison's list (0x2010E4);
//   "contest A|B|C|D"       0x200CDC with the lists (A, B) and (C, D);
//   "contestmap"            the hero arrives on the contest map 25025 (0x200803);
//   "duel ID|NAME|DX"       a player DX map pixels to the hero's right asks for a duel (0x200806).
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "quenby/MenuLogic.h"
#include "quenby/MgrLogic.h"
#include "quenby/Sim.h"
#include "quenby/SimBattleExtras.h"

namespace quenby {
namespace {

constexpr uint32_t kMapEnteredMsg = 0x200803;
constexpr uint32_t kDuelRequestMsg = 0x200806;

int32_t ToInt(const std::wstring& text) { return static_cast<int32_t>(std::wcstol(text.c_str(), nullptr, 10)); }

// The request record: the requester's id, then his zero-terminated name; kept until the next one.
std::vector<uint8_t>& DuelRecord() {
  static std::vector<uint8_t> record;
  return record;
}

}  // namespace

bool RunBattleExtrasScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  if (verb == L"battleinfo") {
    FillDemoBattleInfo();
    return true;
  }
  if (verb == L"prisoners") {
    const int32_t count = args.empty() ? 0 : ToInt(args[0]);
    FillDemoPrisoners(count > 0 ? static_cast<size_t>(count) : 0);
    return true;
  }
  if (verb == L"contest") {
    std::vector<int32_t> first, second;
    for (size_t i = 0; i < args.size() && i < 4; ++i)
      if (!args[i].empty()) (i < 2 ? first : second).push_back(ToInt(args[i]));
    SendContestInfo(first, second);
    return true;
  }
  if (verb == L"contestmap") {
    MgrWorld().currentMapId = 25025;
    Sim().Publish(kMapEnteredMsg, 0, 0);
    return true;
  }
  if (verb == L"duel") {
    if (args.size() < 2) return false;
    const uint32_t id = static_cast<uint32_t>(ToInt(args[0]));
    STRU_MENU_PLAYER player;
    player.id = id;
    player.name = args[1];
    player.x = Sim().Hero().mapX + (args.size() > 2 ? ToInt(args[2]) : 100);
    player.y = Sim().Hero().mapY;
    MenuWorld().players[id] = player;
    BattleExtras().duelRequesterId = id;
    std::vector<uint8_t>& record = DuelRecord();
    record.assign(sizeof(uint32_t) + (args[1].size() + 1) * sizeof(wchar_t), 0);
    std::memcpy(record.data(), &id, sizeof id);
    std::memcpy(record.data() + sizeof id, args[1].c_str(), args[1].size() * sizeof(wchar_t));
    Sim().Publish(kDuelRequestMsg, 0, reinterpret_cast<uintptr_t>(record.data()));
    return true;
  }
  return false;
}

}  // namespace quenby
