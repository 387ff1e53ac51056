// The battle of the simulation.
#include "quenby/SimBattle.h"

#include "SimWorldBases.h"
#include "quenby/Sim.h"
#include "quenby/SimBattleCommands.h"

namespace quenby {
namespace {

// Shared battle state: the side, unit table and manager adapters read it, and the battle_script
// steps advance it.
SimBattle g_battle;

constexpr uint32_t kGameStateMsg = 0x2007E9;
constexpr uint32_t kBattlePhaseMsg = 0x2007FB;
constexpr uint32_t kSkillNameMsg = 0x200596;

// Renders a command as kind, parameter and target separated by commas, or the text null when no
// command is given.
std::string CommandArgs(const STRU_BATTLE_COMMAND* c) {
  return c ? Arg(c->kind) + "," + Arg(c->parameter) + "," + Arg(c->target) : std::string("null");
}

// One side of the battle: m_side 0 is the own side and 1 the enemy. A position puts the side in
// the top bit, so own index 3 is position 3 and enemy index 3 is 0x83.
class CSide final : public IBattleSide {
 public:
  explicit CSide(int32_t side) : m_side(side) {}
  // The battle position of an index, 255 when the index is out of range.
  uint8_t Position(int32_t index) const {
    // e.g. enemy index 5 gives 0x85, while -1 or 128 gives 255.
    return index < 0 || index > 127 ? 255 : static_cast<uint8_t>(index | (m_side ? 0x80 : 0));
  }
  // The count is configured apart from the units map, so it need not match the units that are
  // present.
  int32_t GetCount() const override { return m_side ? g_battle.enemyCount : g_battle.ownCount; }
  uint32_t GetUnitId(int32_t index) const override {
    // An out-of-range or unknown index answers 0xFFFFFFFF.
    if (index < 0 || index > 127) return 0xFFFFFFFFu;
    auto it = g_battle.units.find(static_cast<uint8_t>(index | (m_side ? 0x80 : 0)));
    return it == g_battle.units.end() ? 0xFFFFFFFFu : it->second.id;
  }
  void SetHighlight(int32_t index, bool highlighted, bool valid) override {
    // Highlights are keyed by side and raw index rather than by position; removing a highlight
    // erases its entry.
    if (highlighted)
      g_battle.highlights[{m_side, index}] = {true, valid};
    else
      g_battle.highlights.erase({m_side, index});
  }
  void ClearHighlights() override {
    // erase returns the next iterator, so this side's entries are removed in one pass without
    // using an invalid iterator; the other side's highlights are kept.
    for (auto it = g_battle.highlights.begin(); it != g_battle.highlights.end();)
      it = it->first.first == m_side ? g_battle.highlights.erase(it) : std::next(it);
  }
  uint8_t GetFormation() const override { return m_side ? g_battle.enemyFormation : g_battle.ownFormation; }
  const std::vector<STRU_BATTLE_STATUS>* GetStatusList(int32_t index) const override {
    // Statuses are keyed by side and raw index, while names and given commands below are keyed by
    // encoded position.
    auto it = g_battle.statuses.find({m_side, index});
    return it == g_battle.statuses.end() ? nullptr : &it->second;
  }
  const wchar_t* GetUnitName(int32_t index) const override {
    auto it = g_battle.unitNames.find(Position(index));
    return it == g_battle.unitNames.end() ? nullptr : it->second.c_str();
  }
  // Uses the encoded position, so an out-of-range index looks up 255.
  bool HasCommand(int32_t index) const override { return g_battle.commandsGiven.count(Position(index)) != 0; }

 private:
  int32_t m_side;
};

class CUnitTable final : public IBattleUnitTable {
 public:
  int32_t GetLife(uint32_t id) const override { return Values(id).life; }
  int32_t GetMana(uint32_t id) const override { return Values(id).mana; }
  int32_t GetRage(uint32_t id) const override { return Values(id).rage; }

 private:
  // Returns a copy, with default-built values for an id that is not in the table.
  static SimBattleCommands::UnitValues Values(uint32_t id) {
    auto it = BattleCommands().unitValues.find(id);
    return it == BattleCommands().unitValues.end() ? SimBattleCommands::UnitValues{} : it->second;
  }
};

class CBattleMgr final : public IBattleMgr {
 public:
  // Swapping with an empty vector hands the pending gains to the caller and empties the store, so
  // each gain is taken only once.
  std::vector<STRU_BATTLE_ITEM_GAIN> TakePendingItemGains() override {
    std::vector<STRU_BATTLE_ITEM_GAIN> out;
    out.swap(g_battle.pendingGains);
    return out;
  }
  // Hit test over the units in position order. A rectangle includes its left and top edges but not
  // its right and bottom ones, and the lowest position wins where units overlap.
  const SimBattleUnit* UnitAt(int32_t x, int32_t y, uint8_t* pos) const {
    for (const auto& [p, unit] : g_battle.units)
      if (x >= unit.left && x < unit.right && y >= unit.top && y < unit.bottom) {
        if (pos) *pos = p;
        return &unit;
      }
    return nullptr;
  }
  uint8_t GetUnitPosAt(int32_t x, int32_t y) const override {
    uint8_t pos = 255;
    return UnitAt(x, y, &pos) ? pos : 255;
  }
  uint32_t GetUnitIdAt(int32_t x, int32_t y) const override {
    const SimBattleUnit* unit = UnitAt(x, y, nullptr);
    return unit ? unit->id : 0xFFFFFFFFu;
  }
  // Only positions with the top bit set are enemy ones; 255 also has that bit but is excluded as
  // the no-unit value.
  uint8_t IsEnemyPos(uint8_t position) const override { return (position & 0x80) && position != 255 ? 1 : 0; }
  bool IsCatchable(uint8_t position) const override {
    auto it = g_battle.units.find(position);
    return it != g_battle.units.end() && it->second.catchable;
  }
  IBattleSide* GetOwnSide() override { return &m_own; }
  IBattleSide* GetEnemySide() override { return &m_enemy; }
  int32_t GetRound() const override { return g_battle.round; }
  // The screen point is the horizontal middle of the unit's rectangle at its top edge; e.g. left
  // 100, right 140 and top 60 give (120, 60).
  bool GetUnitScreenPos(uint32_t unitId, int32_t* x, int32_t* y) const override {
    for (const auto& entry : g_battle.units)
      if (entry.second.id == unitId) {
        if (x) *x = (entry.second.left + entry.second.right) / 2;
        if (y) *y = entry.second.top;
        return true;
      }
    return false;
  }
  // Marks the hero command as given for HasCommand; TurnToInput clears the mark at the next turn.
  void SubmitHeroCommand(const STRU_BATTLE_COMMAND* c) override {
    g_battle.heroCommandGiven = true;
    Sim().Record("IBattleMgr::SubmitHeroCommand", {CommandArgs(c)});
  }
  void SubmitPetCommand(const STRU_BATTLE_COMMAND* c) override {
    g_battle.petCommandGiven = true;
    Sim().Record("IBattleMgr::SubmitPetCommand", {CommandArgs(c)});
  }
  void SubmitStepCommand(const STRU_BATTLE_COMMAND* c) override {
    Sim().Record("IBattleMgr::SubmitStepCommand", {CommandArgs(c)});
  }
  // A nonzero argument asks about the hero, zero asks about the pet.
  bool HasCommand(int32_t hero) const override { return hero ? g_battle.heroCommandGiven : g_battle.petCommandGiven; }
  int32_t GetPetId() const override { return g_battle.petId; }
  uint8_t GetModeFlags() const override { return g_battle.modeFlags; }
  void ResetSelection(int32_t a, int32_t b) override { Sim().Record("IBattleMgr::ResetSelection", {Arg(a), Arg(b)}); }
  void StartAutoBattle() override { Sim().Record("IBattleMgr::StartAutoBattle", {}); }
  void BeginCommandSteps() override {
    g_battle.step = 0;
    Sim().Record("IBattleMgr::BeginCommandSteps", {});
  }
  uint8_t GetCommandStep() const override { return g_battle.step; }
  void NextCommandStep() override {
    ++g_battle.step;
    Sim().Record("IBattleMgr::NextCommandStep", {});
  }
  uint32_t GetStepUnitId(int32_t step) const override {
    auto it = g_battle.stepUnits.find(static_cast<uint32_t>(step));
    return it == g_battle.stepUnits.end() ? 0xFFFFFFFFu : it->second;
  }
  uint32_t GetStepUnitAt(int32_t x, int32_t y) const override {
    const SimBattleUnit* unit = UnitAt(x, y, nullptr);
    return unit ? unit->stepUnitId : 0xFFFFFFFFu;
  }
  const STRU_FORMATION_RECORD* GetFormationRecord(uint8_t formation) const override {
    auto it = g_battle.formations.find(formation);
    return it == g_battle.formations.end() ? nullptr : &it->second;
  }
  // An explicit effect name wins; otherwise the name of the position effect with that id is used,
  // else null.
  const wchar_t* GetEffectName(uint16_t effectId) const override {
    auto it = g_battle.effectNames.find(effectId);
    if (it != g_battle.effectNames.end()) return it->second.c_str();
    const STRU_POSITION_EFFECT* effect = GetPositionEffect(effectId);
    return effect ? effect->name.c_str() : nullptr;
  }
  const STRU_POSITION_EFFECT* GetPositionEffect(uint16_t effectId) const override {
    auto it = g_battle.positionEffects.find(effectId);
    return it == g_battle.positionEffects.end() ? nullptr : &it->second;
  }
  const uint16_t* GetBattleFlags() const override {
    // The flags are combined into a member on each call so that a pointer can be returned from a
    // const getter; every call overwrites the value seen through earlier pointers.
    m_flags = static_cast<uint16_t>(BattleCommands().barredFlags | g_battle.modeFlags);
    return &m_flags;
  }
  bool IsUnableToAct(int32_t hero) const override {
    return hero ? BattleCommands().heroUnable : BattleCommands().petUnable;
  }
  uint32_t GetGeneralPicture(uint8_t index) const override {
    const auto& pictures = BattleCommands().generalPictures;
    auto it = pictures.find(index);
    return it == pictures.end() ? 0 : it->second;
  }
  // Null unless unitTablePresent is set in the battle command state.
  IBattleUnitTable* GetUnitTable() override { return BattleCommands().unitTablePresent ? &m_units : nullptr; }
  void StopAutoBattle() override { Sim().Record("IBattleMgr::StopAutoBattle", {}); }
  int32_t GetAutoRoundsLeft() const override { return BattleCommands().autoRoundsLeft; }

 private:
  CSide m_own{0};
  CSide m_enemy{1};
  CUnitTable m_units;
  mutable uint16_t m_flags = 0;
};

CBattleMgr& Mgr() {
  static CBattleMgr mgr;
  return mgr;
}

// In battle the game's sub-state is the battle phase: the battle keys act only at 6, turn input.
void Phase(uint32_t n) {
  // The phase is stored, mirrored into the game sub-state and then published with the phase as the
  // message value, so handlers already see the updated state.
  g_battle.phase = static_cast<int32_t>(n);
  Sim().State().subState = static_cast<int32_t>(n);
  Sim().Publish(kBattlePhaseMsg, 0, n);
}

}  // namespace

SimBattle& Battle() { return g_battle; }
void ResetBattle() { g_battle = SimBattle(); }

const IBattleSkill* FindSimBattleSkill(EBattleSkillSource source, uint32_t key) {
  auto it = g_battle.skills.find({static_cast<uint8_t>(source), key});
  return it == g_battle.skills.end() ? nullptr : &it->second;
}

int32_t CSimStateExt::GetBattlePhase() const { return g_battle.phase; }
// Null outside a battle, while present is cleared.
IBattleMgr* CSimCoreExt::GetBattleMgr() { return g_battle.present ? &Mgr() : nullptr; }
int32_t CSimHeroExt::GetBattlePetId() const { return g_battle.heroBattlePetId; }
bool CSimHeroExt::HasExtraUnits() const { return g_battle.extraUnits; }
// Linear scan of the configured skipped steps.
bool CSimHeroExt::IsStepSkipped(int32_t step) const {
  for (int32_t s : g_battle.skippedSteps)
    if (s == step) return true;
  return false;
}

namespace battle_script {
void Begin() {
  // The sub-state is saved so End can restore it before the game state is switched to 1 and phase
  // 4 begins.
  g_battle.subStateBefore = Sim().State().subState;
  Sim().State().state = 1;
  Sim().Publish(kGameStateMsg, 0, 1);
  Phase(4);
}
void TurnToInput() {
  // Both command marks are cleared before phase 6, so HasCommand answers false at the start of
  // each turn.
  g_battle.heroCommandGiven = false;
  g_battle.petCommandGiven = false;
  Phase(5);
  Phase(6);
}
void PlayTurn(uint32_t caster, const wchar_t* skillName) {
  // Walks phases 7 to 9, then publishes the caster and the address of skillName, which must stay
  // valid while the handlers run.
  Phase(7);
  Phase(8);
  Phase(9);
  Sim().Publish(kSkillNameMsg, caster, reinterpret_cast<uintptr_t>(skillName));
}
void EndTurn() {
  Phase(10);
  // The round advances only after phase 10 is published, so that phase's handlers still see the
  // previous round.
  ++g_battle.round;
}
void End() {
  // The gains held back in the battle are announced as it ends.
  Sim().Publish(0x20043B, 0, 0);
  Phase(11);
  // Restores the sub-state saved by Begin, overwriting the 11 that Phase wrote, before the game
  // state returns to 0.
  Sim().State().subState = g_battle.subStateBefore;
  Sim().State().state = 0;
  Sim().Publish(kGameStateMsg, 0, 0);
}
}  // namespace battle_script

}  // namespace quenby
