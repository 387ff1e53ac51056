#pragma once
// The skill-book parts of the skill manager and the formulation manager over quenby::SkillBook();
// the simulation's manager objects derive from these in place of the bare interfaces.

#include "quenby/GameCore.h"
#include "quenby/SimSkills.h"

namespace quenby {

class CSimSkillBookPart : public ISkillMgr {
 public:
  uint8_t GetLineCount() const override;
  ISkillEntry* GetLine(uint8_t line) override;
  uint8_t GetLineSkillCount(uint8_t line) const override;
  ISkillEntry* GetBattleSkill(uint8_t line, uint32_t entry) override;
  uint8_t GetFreeMoveCount() const override;
  ISkillEntry* GetFreeMove(uint32_t index) override;
  ISkillEntry* GetOtherSkill(uint32_t index) override;
  ISkillEntry* GetGuildSkill(uint32_t index) override;
  ISkillEntry* GetMarriageSkill(uint32_t index) override;
  void DeleteFreeMove(uint8_t index) override;
  ISkillEntry* GetUnitSkill(uint16_t skillId) override;
  uint8_t GetUnitLine(uint8_t unitKind, uint8_t lineRef) const override;
  uint8_t GetUnitLineSkillCount(uint8_t unitKind, uint8_t line) const override;
  ISkillEntry* GetUnitLineSkill(uint8_t unitKind, uint8_t line, uint32_t index, int32_t level) override;
  ISkillEntry* FindUnitLineSkill(uint8_t unitKind, uint32_t line, uint32_t index) override;
  const ISkillLevelTable* GetLevelTable() const override;
  void StudySkill(int32_t skill, int32_t flags, uint8_t line) override;
  // The battle part (SimBattleCommands.cpp).
  const uint32_t* GetSkillCodes(int32_t flag, int32_t* count) override;
  uint8_t GetSkillCount() const override;
  int32_t GetSpecialIndex(int32_t flag) const override;
  ISkillEntry* GetSpecialSkill(int32_t index) override;
  void SelectSkillSet(uint16_t skillSet) override;
  uint8_t FindTemplateGroup(uint8_t profession, uint8_t key) const override;
  uint8_t GetTemplateGroupSize(uint8_t profession, uint8_t group) const override;
  ISkillEntry* GetTemplateSkillAt(uint8_t profession, uint8_t group, uint8_t index, int32_t level) override;
  ISkillEntry* GetTemplateSkill(uint8_t profession, uint8_t group, uint8_t index) override;
  ISkillEntry* GetOwnSkill(int32_t index) override;
  void PrepareGeneralSkills() override;
  bool HasStunts() const override;
  IBattleStunt* GetStunt(int32_t index) override;
  const uint8_t* GetNewSkills(int32_t which) const override;
};

class CSimLifeProPart : public IFormulationMgr {
 public:
  // The formulations and the making helper (SimMaking.cpp).
  const wchar_t* GetGroupName(uint8_t groupKey) const override;
  IFormulationHelper* GetHelper() override;
  IFormulation* GetFormulation(uint32_t formulaId) override;

  uint8_t GetLifeProCount() const override;
  ILifePro* GetLifeProAt(uint32_t index) override;
  ILifePro* GetLifePro(uint8_t number) override;
  uint8_t GetLearnedCount() const override;
  ILifePro* GetLearnedAt(uint32_t index) override;
};

// The formulation with the id, null when there is none (SimMaking.cpp).
IFormulation* SimFormulation(int32_t formulationId);
// IGameDataMgr's effect-item candidates of a formulation (SimMaking.cpp).
const std::vector<uint32_t>* SimEffectItems(int32_t formulationId);

// The ITaskDataMgr model templates of the skill book's units.
const STRU_MODEL_TEMPLATE* SimModelTemplate(uint16_t templateId);

// The ITaskMgr quest-log answers.
bool SimQuestIds(std::vector<uint16_t>* ids);
const STRU_QUEST_STATE* SimQuestState(uint16_t questId);

}  // namespace quenby
