// The battle's side windows in the simulation: the prison, the duel request, the spectator's display
// switch, the general's form, and the demo data of the battle information.
#include "quenby/SimBattleExtras.h"

#include <algorithm>

#include "SimWorldBases.h"
#include "quenby/Dialogs.h"
#include "quenby/Sim.h"
#include "quenby/SimBattle.h"
#include "quenby/SimBattleCommands.h"
#include "quenby/SimSkills.h"

namespace quenby {
namespace {

// Published whenever the prisoner list changes, by Rescue and by FillDemoPrisoners.
constexpr uint32_t kPrisonersMsg = 0x2010E4;
// Published by SendContestInfo together with the address of the stored contest data.
constexpr uint32_t kContestMsg = 0x200CDC;

// Shared state for the prison, duel and contest methods; ResetBattleExtras replaces it with
// defaults.
SimBattleExtras g_extras;

// The prison list is exposed only while prisonListPresent is set; otherwise callers get nullptr
// rather than an empty list.
class CPrisonMgr final : public IPrisonMgr {
 public:
  const std::vector<STRU_PRISONER_INFO>* GetPrisoners() const override {
    return g_extras.prisonListPresent ? &g_extras.prisoners : nullptr;
  }
  void Rescue(uint32_t prisonerId) override {
    Sim().Record("IPrisonMgr::Rescue", {Arg(prisonerId)});
    // The call is recorded even when the simulation does not answer. With answerRescue clear, both
    // the list and the listeners are left untouched.
    if (!g_extras.answerRescue) return;
    auto& list = g_extras.prisoners;
    // Removes every prisoner with this id, duplicates included. An unknown id removes nothing but
    // still publishes.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [prisonerId](const STRU_PRISONER_INFO& p) { return p.id == prisonerId; }),
               list.end());
    Sim().Publish(kPrisonersMsg, 0, 0);
  }
};

CPrisonMgr g_prison;

}  // namespace

SimBattleExtras& BattleExtras() { return g_extras; }
void ResetBattleExtras() { g_extras = SimBattleExtras(); }

// Builds on FillDemoBattle, then names seven own units and five enemies, adds statuses, formations
// and position effects, and fills the generals catalogue, the unit mask and the soul points.
void FillDemoBattleInfo() {
  FillDemoBattle();
  SimBattle& b = Battle();
  const wchar_t* own[] = {L"云游侠客", L"赤焰豹", L"关羽", L"张飞", L"赵云", L"黄忠", L"马超"};
  const uint8_t ownPos[] = {0, 1, 2, 5, 6, 7, 3};
  for (size_t i = 0; i < 7; ++i) {
    SimBattleUnit& unit = b.units[ownPos[i]];
    // Only empty slots get a made-up id, so the hero at slot 0 keeps his own, while slot 2 becomes
    // 0x102.
    if (unit.id == 0) unit.id = 0x100u + ownPos[i];
    b.unitNames[ownPos[i]] = own[i];
    // The even entries mark positions 0, 2, 6 and 3 as having given their command.
    if (i % 2 == 0) b.commandsGiven.insert(ownPos[i]);
  }
  const wchar_t* enemy[] = {L"山贼头目", L"山贼", L"山贼", L"弓手", L"弓手"};
  for (uint8_t i = 0; i < 5; ++i) {
    const uint8_t pos = static_cast<uint8_t>(0x80 | i);
    SimBattleUnit& unit = b.units[pos];
    // Slots 0x80 and 0x81 keep the ids from FillDemoBattle, while 0x82 to 0x84 get 0xF0000012 to
    // 0xF0000014.
    if (unit.id == 0) unit.id = 0xF0000010u + i;
    b.unitNames[pos] = enemy[i];
  }
  const wchar_t* icons = L"datafiles/imagesets/GameLook.png";
  auto status = [icons](int32_t start, int32_t length, const wchar_t* name, const wchar_t* text) {
    STRU_BATTLE_STATUS s;
    s.startRound = start;
    s.length = length;
    s.name = name;
    s.description = text;
    s.iconFile = icons;
    // Only the width and height are set, giving a 32 by 32 icon at the rectangle's origin.
    s.iconRect[2] = s.iconRect[3] = 32;
    return s;
  };
  b.statuses[{0, 0}] = {status(1, 3, L"鼓舞", L"攻击提高一成"), status(1, 5, L"坚守", L"防御提高一成"),
                        status(2, 2, L"疾风", L"速度提高"), status(2, 4, L"回春", L"每回合回复生命"),
                        status(3, 5, L"护盾", L"抵挡一次伤害"), status(3, 1, L"迟缓", L"速度降低")};
  b.statuses[{0, 1}] = {status(1, 2, L"中毒", L"每回合损失生命")};
  b.statuses[{1, 0}] = {status(2, 3, L"混乱", L"无法选择目标")};
  b.ownFormation = 1;
  b.enemyFormation = 2;
  // Formation 1 lists effects 11 to 13 and formation 2 lists 14 and 12, all of which are named in
  // positionEffects below.
  b.formations[1].effects[0] = 11;
  b.formations[1].effects[1] = 12;
  b.formations[1].effects[2] = 13;
  b.formations[2].effects[0] = 14;
  b.formations[2].effects[1] = 12;
  const wchar_t* effectNames[] = {L"锋矢：攻击+5%", L"坚壁：防御+5%", L"迅捷：速度+5%", L"鹤翼：法攻+5%"};
  for (uint16_t i = 0; i < 4; ++i)
    b.positionEffects[static_cast<uint16_t>(11 + i)] = STRU_POSITION_EFFECT{effectNames[i], icons, i};
  b.round = 3;
  // The hero's generals: six of them in the list, four unlocked, and his soul points.
  SimSkillBook& book = SkillBook();
  const wchar_t* generals[] = {L"关羽", L"张飞", L"赵云", L"黄忠", L"马超", L"诸葛亮"};
  // The catalogue is grown to six only when it is shorter, and existing names and icons are kept.
  if (book.unitCatalogue.size() < 6) book.unitCatalogue.resize(6);
  for (uint8_t i = 0; i < 6; ++i) {
    STRU_SKILL_SHOW_INFO& g = book.unitCatalogue[i];
    g.id = static_cast<uint8_t>(i + 1);
    if (g.name.empty()) g.name = generals[i];
    if (g.icon.empty()) g.icon = icons;
    // Costs run from 20 to 120 in steps of 20, so the 75 soul points set below cover the first
    // three.
    g.soulCost = static_cast<uint16_t>(20 * (i + 1));
  }
  Dialogs().hasMilitaryInfo = true;
  Dialogs().military.dwUnitMask = 0x2D;  // generals 1, 3, 4 and 6
  Dialogs().attribs.dwSoulPoints = 75;
  Sim().SetText(21276, L"data/particle/ui/select.pscript");
}

// Replaces the list with count generated prisoners and publishes; a count of 0 leaves an empty
// list.
void FillDemoPrisoners(size_t count) {
  const wchar_t* surnames[] = {L"李", L"王", L"张", L"刘", L"陈", L"杨", L"赵", L"黄"};
  const wchar_t* names[] = {L"逍遥", L"无忌", L"青云", L"飞雪", L"长风", L"如烟"};
  g_extras.prisoners.clear();
  for (size_t i = 0; i < count; ++i) {
    STRU_PRISONER_INFO p;
    p.id = static_cast<uint32_t>(200001 + i);
    // Surnames cycle every 8 entries and given names every 48, so i = 9 pairs the second surname
    // with the second given name.
    p.name = std::wstring(surnames[i % 8]) + names[(i / 8) % 6];
    // Remaining values stay between 30 and 629; for example, i = 2 gives 30 + 74 = 104.
    p.remaining = static_cast<uint32_t>(30 + (i * 37) % 600);
    g_extras.prisoners.push_back(p);
  }
  Sim().Publish(kPrisonersMsg, 0, 0);
}

void SendContestInfo(const std::vector<int32_t>& first, const std::vector<int32_t>& second) {
  g_extras.contest.first = first;
  g_extras.contest.second = second;
  // The address passed points into g_extras, so receivers read data that outlives this call until
  // the next SendContestInfo or reset.
  Sim().Publish(kContestMsg, 0, reinterpret_cast<uintptr_t>(&g_extras.contest));
}

IPrisonMgr* CSimCoreExt::GetPrisonMgr() { return g_extras.prisonPresent ? &g_prison : nullptr; }

void CSimHeroExt::SelectFormGeneral(uint8_t generalId) {
  Sim().Record("IHero::SelectFormGeneral", {Arg(generalId)});
}
void CSimHeroExt::LeaveSpectating() { Sim().Record("IHero::LeaveSpectating", {}); }
uint32_t CSimHeroExt::GetDuelRequesterId() const { return g_extras.duelRequesterId; }
// Only records the answer; duelRequesterId keeps its value.
void CSimHeroExt::AnswerDuel(int32_t kind, uint32_t answer) {
  Sim().Record("IHero::AnswerDuel", {Arg(kind), Arg(answer)});
}

}  // namespace quenby
