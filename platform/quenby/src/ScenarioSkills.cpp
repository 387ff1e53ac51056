// Demo scenario of the skill book and the shortcut bar: a hero of the sword school with two battle
// lines, free moves, functions, guild and marriage skills and three life professions, the shortcut
// record the game sends after log-on, and the answers to study and profession requests.
#include <cstring>
#include <string>
#include <vector>

#include "quenby/Dialogs.h"
#include "quenby/Sim.h"
#include "quenby/SimHelp.h"
#include "quenby/SimItems.h"
#include "quenby/SimSkills.h"

namespace quenby {

namespace {

SimSkillEntry Skill(uint16_t id, const std::wstring& name, uint8_t kind, int32_t level, const std::wstring& desc) {
  SimSkillEntry e;
  e.id = id;
  e.name = name;
  e.kind = kind;
  e.level = level;
  e.desc = desc;
  e.icon = L"datafiles/imagesets/GameLook.png";
  STRU_SKILL_DATA_INFO tip;
  tip.name = name;
  tip.description = desc;
  tip.kind = kind;
  e.tip = tip;
  return e;
}

SimLifePro Pro(uint8_t number, const std::wstring& name, uint8_t level, bool forgettable, uint16_t production) {
  SimLifePro p;
  p.number = number;
  p.name = name;
  p.desc = name + L"：采集与制作的本领。";
  p.icon = L"datafiles/imagesets/GameLook.png";
  p.level = level;
  p.proficiency = static_cast<uint16_t>(level * 30);
  p.proficiencyMax = static_cast<uint16_t>(level * 40 + 40);
  p.moneyCost = 200u * (level + 1u);
  p.expCost = 1000u * (level + 1u);
  p.production = production;
  p.forgettable = forgettable;
  return p;
}

// Three military units of two kinds: the first two the hero has; each derives skills from two lines
// (references 4 and 5, paired with the hero's two highest line levels).
void FillDemoUnits(SimSkillBook& b) {
  const wchar_t* names[] = {L"虎贲", L"羽林", L"陷阵"};
  Dialogs().souls.clear();
  for (uint8_t n = 0; n < 3; ++n) {
    STRU_SKILL_SHOW_INFO show;
    show.id = static_cast<uint8_t>(n + 1);
    show.name = names[n];
    show.icon = L"datafiles/imagesets/GameLook.png";
    b.unitCatalogue.push_back(show);
    STRU_MILITARY_SOUL& unit = Dialogs().souls[static_cast<uint8_t>(n + 1)];
    unit.strName = names[n];
    unit.strIconFile = show.icon;
    unit.byUnitKind = static_cast<uint8_t>(n == 2 ? 2 : 1);
    unit.wModelTemplate = static_cast<uint16_t>(500 + n);
    unit.dwSkillId = 900u + n;
    unit.abyLineRefs[4] = 0;
    unit.abyLineRefs[5] = 1;
    b.modelTemplates[static_cast<uint16_t>(500 + n)] = STRU_MODEL_TEMPLATE{true, 30011000u + n};
    b.unitSkills[static_cast<uint16_t>(900 + n)] = Skill(static_cast<uint16_t>(900 + n), std::wstring(names[n]) + L"阵", 1, 1,
                                                         L"军团的本阵技能。");
  }
  for (uint8_t kind = 1; kind <= 2; ++kind) {
    b.unitLines[{kind, 0}] = 0;
    b.unitLines[{kind, 1}] = 1;
    b.unitLineSkills[{kind, 0}] = {Skill(61, L"列阵", 1, 1, L"全军防御提高。"), Skill(62, L"冲锋", 3, 1, L"开战时先行。")};
    b.unitLineSkills[{kind, 1}] = {Skill(63, L"鼓舞", 1, 6, L"全军攻击提高。")};
  }
  Dialogs().hasMilitaryInfo = true;
  Dialogs().military.dwUnitMask = 0x3;
  Dialogs().military.dwShownA = 120;
  Dialogs().military.dwShownB = 45;
  b.effects[21276].strName = L"data/particle/scene/ty_jm03.pscript";
}

}  // namespace

// The skill data record of MSG_200590 as the game sends it: a result word, then the eight shortcut
// ids at byte 1044, each four bytes little-endian.
std::vector<uint8_t> PackShortcutRecord(uint32_t result, const uint32_t (&ids)[8]) {
  std::vector<uint8_t> record(1076, 0);
  auto put = [&](size_t at, uint32_t v) {
    for (int b = 0; b < 4; ++b) record[at + b] = static_cast<uint8_t>(v >> (8 * b));
  };
  put(0, result);
  for (int i = 0; i < 8; ++i) put(1044 + 4 * i, ids[i]);
  return record;
}

void FillDemoSkills() {
  SimSkillBook& b = SkillBook();
  b = SimSkillBook();
  SimSkillLine sword;
  sword.line = Skill(101, L"剑法", 1, 12, L"以剑为本的招式，随等级提升威力。");
  sword.line.moneyCost = 500;
  sword.line.expCost = 3000;
  sword.skills = {Skill(1, L"剑气护体", 2, 3, L"被动：提高防御。"), Skill(2, L"破空斩", 1, 5, L"对单体造成伤害。"),
                  Skill(3, L"回风剑", 1, 0, L"对一排敌人造成伤害。")};
  SimSkillLine heart;
  heart.line = Skill(201, L"心法", 1, 8, L"调息运气，增强自身。");
  heart.line.moneyCost = 300;
  heart.line.expCost = 2000;
  heart.skills = {Skill(1, L"凝神", 1, 2, L"提高命中。"), Skill(2, L"静心诀", 3, 1, L"光环：回复法力。")};
  b.lines = {sword, heart};
  b.levelKeys = {102, 202};
  b.freeMoveCount = 2;
  b.freeMoves[0] = Skill(11, L"飞身踢", 1, 1, L"自由招式：踢击。");
  b.freeMoves[0].proficiency = 20;
  b.freeMoves[0].proficiencyNeeded = 50;
  b.freeMoves[1] = Skill(12, L"铁头功", 1, 2, L"自由招式：硬抗一击。");
  b.freeMoves[1].proficiency = 80;
  b.freeMoves[1].proficiencyNeeded = 80;
  b.otherSkills[0] = Skill(31, L"回城", 1, 1, L"回到最近的城市。");
  b.otherSkills[1] = Skill(32, L"打坐", 1, 1, L"原地打坐回复。");
  b.otherSkills[3] = Skill(33, L"采集", 1, 1, L"采集附近的资源。");
  b.guildSkills[0] = Skill(41, L"家族庇护", 2, 1, L"家族成员受到的伤害降低。");
  b.guildSkills[1] = Skill(42, L"家族之力", 2, 0, L"家族成员攻击提高。");
  b.guildSkills[2] = Skill(43, L"家族采集", 2, 2, L"家族领地内采集加快。");
  b.guildRecords[43].dwGrid = 1;
  b.marriageSkills[0] = Skill(51, L"夫妻同心", 1, 1, L"与伴侣一同作战时提高攻击。");
  b.marriageSkills[1] = Skill(52, L"比翼双飞", 1, 0, L"与伴侣同时传送。");
  b.marriageRecords[51].wValue = 1305;
  b.marriageRecords[52].wValue = 1300;
  FillDemoUnits(b);
  b.lifePros = {Pro(1, L"采药", 3, false, 0), Pro(2, L"锻造", 2, true, 1), Pro(3, L"裁缝", 0, true, 1),
                Pro(4, L"烹饪", 0, false, 1)};
  Sim().Hero().level = 35;
  Items().heroInfo.nExperience = 123456;
  Sim().Hero().money = 2000;  // crystals
  HelpWorld().gold = 400;
}

bool RunSkillsScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  auto number = [&](size_t i) -> long long { return i < args.size() ? std::wcstoll(args[i].c_str(), nullptr, 0) : 0; };
  if (verb == L"skills" && args.empty()) {
    FillDemoSkills();
    Sim().Publish(0x200592, 0x80000000u, 0);
    return true;
  }
  if (verb == L"skillslots" && args.size() == 8) {
    // The record stays alive for the windows that read it when the message is handled.
    static std::vector<uint8_t> record;
    uint32_t ids[8];
    for (size_t i = 0; i < 8; ++i) ids[i] = static_cast<uint32_t>(number(i));
    record = PackShortcutRecord(0x80000000u, ids);
    Sim().Publish(0x200590, 0, reinterpret_cast<uintptr_t>(record.data()));
    return true;
  }
  if (verb == L"skillresult" && args.size() == 1) {
    Sim().Publish(0x200592, static_cast<uintptr_t>(static_cast<uint32_t>(number(0))), 0);
    return true;
  }
  if (verb == L"lifelearned" && args.size() == 1) {
    if (SimLifePro* pro = FindLifePro(static_cast<uint8_t>(number(0)))) pro->level = static_cast<uint8_t>(pro->level + 1);
    Sim().Publish(0x200597, 0x80000000u, 0);
    return true;
  }
  return false;
}

}  // namespace quenby
