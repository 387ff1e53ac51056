// Scenario verbs of the arena windows (assets/host/arena.txt):
//   "arena setup"            the demo's generals, points, hall battles, opponent and result
//   "arena match"            an opponent was found (0x2012DD)
//   "arena confirm 0|1"      the opponent confirmed (0) or gave up (1) (0x2012DE)
//   "arena result"           the battle is over (0x2012E4 with the result record)
//   "arena rematch yes|no"   the opponent agrees to a rematch (0x2012E0) or refuses (0x2012E6)
#include <cstdlib>
#include <string>
#include <vector>

#include "quenby/Sim.h"
#include "quenby/SimArena.h"
#include "quenby/SimBattleCommands.h"
#include "quenby/ChatViewLogic.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimSheet.h"
#include "quenby/SimSkills.h"
#include "quenby/SimNpc.h"

namespace quenby {
namespace {

// Writes all 13 units: at most 12 characters, then zeros, so the last unit is always a terminator.
// "落雁" fills two units followed by eleven zeros.
void CopyName(char16_t (&out)[13], const std::wstring& name) {
  for (size_t i = 0; i < 13; ++i) out[i] = i < name.size() && i < 12 ? static_cast<char16_t>(name[i]) : u'\0';
}

}  // namespace

void FillDemoArena() {
  const wchar_t* names[18] = {L"关羽", L"张飞", L"赵云", L"马超", L"黄忠", L"魏延", L"典韦", L"许褚", L"张辽",
                              L"甘宁", L"太史慈", L"周泰", L"吕布", L"高顺", L"张郃", L"颜良", L"文丑", L"华雄"};
  const wchar_t* images[3] = {L"pic/race/1.png", L"pic/race/2.png", L"pic/race/3.png"};
  SimSkillBook& book = SkillBook();
  // The catalogue is cleared so a repeated setup does not duplicate generals. NPC records and head
  // pictures are overwritten by key.
  book.unitCatalogue.clear();
  for (uint8_t i = 0; i < 18; ++i) {
    STRU_SKILL_SHOW_INFO general;
    general.id = static_cast<uint8_t>(i + 1);
    general.name = names[i];
    // Professions cycle 1, 2, 3 across the eighteen generals.
    general.profession = static_cast<uint8_t>(1 + i % 3);
    general.npcRecordId = 7000u + i;
    // i = 4 costs 100 × 2 + 50 × 1 = 250, and i = 17 costs 100 × 3 + 50 × 5 = 550.
    general.unlockCost = 100u * (1 + i % 3) + 50u * (i / 3);
    general.image = images[i % 3];
    general.icon = images[i % 3];
    book.unitCatalogue.push_back(general);
    STRU_NPC_RECORD npc;
    npc.strName = names[i];
    // The NPC is stored under 7000 + i, the same id the general's npcRecordId names. Its model
    // cycles from 30011001 to 30011003.
    npc.dwModelId = 30011001u + i % 3;
    NpcServices().npcs[7000u + i] = npc;
  }
  // Four models get pictures. The file number is (model − 30011001) % 3 + 1, so 30011004 reuses
  // big1.
  for (uint32_t model = 30011001u; model <= 30011004u; ++model) {
    STRU_HEAD_PICTURE picture;
    picture.id = static_cast<int32_t>(model);
    picture.file = L"\\pic\\race\\big" + std::to_wstring(1 + (model - 30011001u) % 3) + L".png";
    picture.areaRight = 64;
    picture.areaBottom = 64;
    MenuWorld().headPictures[picture.id] = picture;
  }
  STRU_HERO_LOOK_INFO& look = Sheet().look;
  look.byLevel = 42;
  look.dwModelId = 30011001u;
  look.nArenaPoints = 1260;
  look.anArenaCounts[0] = 37;
  look.anArenaCounts[1] = 21;
  look.byArenaNumber = 12;
  look.nGeneralPoints = 420;
  // Bit n stands for general id n + 1, so 0x40 (bit 6) is general 7.
  look.dwUnlockedGenerals = 0x1 | 0x2 | 0x8 | 0x40 | 0x200;  // 1, 2, 4, 7, 10
  // The hero's level is set to the same 42 as look.byLevel.
  Sim().Hero().level = 42;
  Sheet().school = 1;
  ChatViewWorld().professions = {{1, L"战士"}, {2, L"法师"}, {3, L"牧师"}};

  SimArena& arena = Arena();
  arena.battles.clear();
  const wchar_t* fighters[][2] = {{L"青锋", L"落雁"}, {L"北辰", L"孤鸿"}, {L"烈焰", L"寒霜"}, {L"疾风", L"惊雷"}};
  for (uint8_t i = 0; i < 4; ++i) {
    SimArenaBattle battle;
    // The high 32 bits hold i + 1 and the low bits hold 500 + i. i = 2 gives 0x3000001F6.
    battle.key = 0x100000000ull * (i + 1) + 500u + i;
    // Side a gets ids 2001, 2003, 2005, 2007 and levels 35, 42, 49, 56. Side b gets ids 2002 to
    // 2008 and levels 60, 55, 50, 45, with its profession shifted by one.
    battle.a = SimArenaSide{static_cast<int32_t>(2001 + 2 * i), fighters[i][0], static_cast<uint8_t>(35 + 7 * i),
                            static_cast<uint8_t>(1 + i % 3)};
    battle.b = SimArenaSide{static_cast<int32_t>(2002 + 2 * i), fighters[i][1], static_cast<uint8_t>(60 - 5 * i),
                            static_cast<uint8_t>(1 + (i + 1) % 3)};
    arena.battles.push_back(battle);
  }
  // These are the same generals, 5 and 9, as the opponent record's generals below.
  arena.opponentGenerals[0] = 5;
  arena.opponentGenerals[1] = 9;

  SimBattleCommands& cmds = BattleCommands();
  cmds.hasArenaOpponent = true;
  STRU_ARENA_OPPONENT& opponent = cmds.arenaOpponent;
  opponent.playerId = 3001;
  opponent.headPicId = 30011002;
  CopyName(opponent.name, L"落雁");
  opponent.level = 45;
  opponent.profession = 2;
  opponent.generals[0] = 5;
  opponent.generals[1] = 9;
  // The hero fights with generals 1 and 4, both set in dwUnlockedGenerals.
  cmds.generalIds[0] = 1;
  cmds.generalIds[1] = 4;

  STRU_ARENA_RESULT& result = arena.result;
  // Copies the opponent after it is filled, so this must come after the opponent setup above.
  result.opponent = opponent;
  result.hero = STRU_ARENA_RESULT_BLOCK{1, 0, 3700, 25, 1200, 800, 3, 0, 150, 0, 2};
  result.other = STRU_ARENA_RESULT_BLOCK{0, 0, 3700, -5, 600, 0, 1, 0, 50, 0, 0};
}

// Expects "arena" followed by a subcommand. "confirm" and "rematch" need exactly one more
// argument, or the call returns false.
bool RunArenaScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  if (verb != L"arena" || args.empty()) return false;
  const std::wstring& what = args[0];
  if (what == L"setup") {
    FillDemoArena();
    return true;
  }
  if (what == L"match") return Sim().Publish(0x2012DD, 0, 0);
  // Any value other than "0" is sent as giving up.
  if (what == L"confirm" && args.size() == 2) return Sim().Publish(0x2012DE, args[1] == L"0" ? 0 : 1, 0);
  // Passes the address of the stored result record, so "arena setup" should run first to fill it.
  if (what == L"result")
    return Sim().Publish(0x2012E4, 0, reinterpret_cast<uintptr_t>(&Arena().result));
  // Any answer other than "yes" publishes the refusal.
  if (what == L"rematch" && args.size() == 2) return Sim().Publish(args[1] == L"yes" ? 0x2012E0 : 0x2012E6, 0, 0);
  return false;
}

}  // namespace quenby
