// Demo scenario of the character sheet: a level-35 hero of the sword school with free points,
// a mount, owned titles, a point plan and a profile, and the messages the game sends when they
// change.
#include <ctime>
#include <string>
#include <vector>

#include "quenby/Account.h"
#include "quenby/Dialogs.h"
#include "quenby/Sim.h"
#include "quenby/SimItems.h"
#include "quenby/SimEarlySheet.h"
#include "quenby/SimSheet.h"
#include "quenby/SimWorld.h"

namespace quenby {

namespace {
// Copies at most capacity minus one units and always writes a terminator, so capacity must be at
// least 1. For example, capacity 13 with "云游侠客" fills out[0..3] and sets out[4] to 0, while a
// 20-character name would stop after 12 units.
void CopyName(char16_t* out, size_t capacity, const std::wstring& text) {
  size_t i = 0;
  for (; i + 1 < capacity && i < text.size(); ++i) out[i] = static_cast<char16_t>(text[i]);
  out[i] = 0;
}

// Packs the six fields of one title record. FillDemoSheet uses it to build the catalogue in
// s.titles, whose ids are matched against the ids in the hero's owned titles.
STRU_TITLE_INFO Title(uint32_t id, uint8_t type, const std::wstring& name, uint16_t bonus, uint16_t hours,
                      const std::wstring& desc) {
  STRU_TITLE_INFO t;
  t.dwId = id;
  t.byType = type;
  t.strName = name;
  t.wBonusKey = bonus;
  t.wHours = hours;
  t.strDesc = desc;
  return t;
}
}  // namespace

// Writes only the fields named below into the sheet, hero, item, dialog and account state;
// everything else keeps whatever an earlier scenario left there.
void FillDemoSheet() {
  SimSheet& s = Sheet();
  Sim().Hero().level = 35;
  Sim().Hero().name = L"云游侠客";
  s.look.byLevel = 35;
  s.look.dwTitleId = 3;
  s.look.nReputation = 120;
  s.look.dwPopularity = 88;
  s.look.dwActivityA = 40;
  s.look.dwActivityB = 260;
  s.look.nGuildId = -1;
  s.look.byRace = 1;
  s.look.dwModelId = 11;
  s.look.byPointPlan = 0xFF;
  const uint8_t weights[5] = {2, 1, 1, 0, 1};
  for (int i = 0; i < 5; ++i) s.look.abyOwnWeights[i] = weights[i];
  // Thirteen units leave room for twelve characters plus the terminator that CopyName always
  // writes.
  CopyName(s.look.szName, 13, L"云游侠客");
  STRU_HERO_INFO& info = Items().heroInfo;
  info.nLife = 820;
  info.nMana = 300;
  info.nRage = 40;
  info.dwBear = 60;
  const uint16_t primary[5] = {58, 30, 44, 21, 17};
  for (int i = 0; i < 5; ++i) info.awPrimary[i] = primary[i];
  info.dwFreePoints = 15;
  info.nExperience = 1250000;
  info.anContribution[0] = 320;
  info.anContribution[1] = 45;
  info.anContribution[2] = 12;
  info.anContribution[3] = 80;
  info.byTitleCount = 2;
  info.titles[0] = {3, 0};
  // The second owned title gets a time stamp 3 * 86400 + 5 * 3600 = 277200 seconds (3 days 5
  // hours) after now, while the first carries 0.
  info.titles[1] = {5, static_cast<int32_t>(std::time(nullptr)) + 3 * 86400 + 5 * 3600};
  int32_t* v = s.values.nValues;
  v[0] = 900; v[1] = 320; v[2] = 100; v[3] = 260; v[4] = 180; v[10] = 140; v[11] = 150;
  v[17] = 1234; v[18] = 1234; v[19] = 95; v[20] = 12; v[21] = 30; v[22] = 60; v[23] = 8; v[24] = 75;
  v[25] = 500; v[26] = 300; v[30] = 700; v[31] = 2; v[34] = 15; v[35] = 20;
  v[50] = 57; v[51] = 40; v[52] = 33; v[53] = 21; v[54] = 18; v[55] = 9;
  v[9] = 6553; v[16] = 3276; v[6] = 1310; v[13] = 655;
  s.values.nExtra[3] = 100;
  s.bonus.nValues[0] = 50;
  s.bonus.nValues[24] = 5;
  s.perPoint[0] = {0, 0, 2, 0, 0, 0, 3, 1, 0, 0};
  s.perPoint[1] = {0, 0, 0, 0, 0, 0, 0, 1, 2, 1};
  s.perPoint[2] = {10, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  s.perPoint[3] = {0, 8, 0, 0, 2, 1, 0, 0, 0, 0};
  s.perPoint[4] = {2, 0, 0, 1, 0, 1, 0, 0, 0, 0};
  // Experience entries for the two levels after the hero's 35; nExperience above is 1250000.
  s.levelExp[36] = 1000000;
  s.levelExp[37] = 1400000;
  s.school = 2;
  s.firstSkillLevel = 30;
  Dialogs().jobs[2] = L"剑客";
  STRU_MOUNT_INFO horse;
  horse.nId = 7;
  horse.strName = L"赤兔";
  horse.wRest = 0;
  horse.awAttribTenths[0] = 50;
  horse.awAttribTenths[2] = 30;
  s.mounts[7] = horse;
  // Must equal a key of s.mounts, here the horse stored as 7 just above.
  s.riddenMount = 7;
  // Ids 3 and 5 are the two titles set as owned in info.titles; 8 and 9 are only in the catalogue,
  // and 8 also has an entry in s.exchanges below.
  s.titles = {Title(3, 1, L"初出茅庐", 1, 0, L"踏入江湖的新人。"), Title(5, 2, L"侠义之士", 2, 72, L"行侠仗义者的称号。"),
              Title(8, 6, L"百战勇者", 3, 240, L"以活跃度兑换的称号。"), Title(9, 5, L"巧匠", 0, 48, L"手艺精湛。")};
  // Each title bonus key (1, 2, 3) leads to a list of effect ids, and s.effects gives each id its
  // text. Title 9 has bonus key 0, which has no entry here.
  s.bonuses[1] = {101};
  s.bonuses[2] = {102};
  s.bonuses[3] = {103};
  s.effects[101] = L"体质+2";
  s.effects[102] = L"攻击+10";
  s.effects[103] = L"速度+5";
  s.exchanges[8] = {2, 200};
  s.plans[2] = {{1, L"力量型"}, {2, L"体质型"}};
  // Keyed by school and plan id, matching s.school 2 and the two plans listed above. The last
  // field is the text id filled by the SetText calls below.
  s.planInfo[{2, 1}] = {4, 0, 1, 0, 0, 21001};
  s.planInfo[{2, 2}] = {1, 0, 3, 0, 1, 21002};
  s.contributionKinds = 0x0F;
  Sim().SetText(21001, L"力量优先，兼顾体质。");
  Sim().SetText(21002, L"体质优先，生存为本。");
  s.answerRequests = true;
  Account().regionTablePresent = true;
  // The table is filled only when empty, so provinces already set by another scenario stay as they
  // were. In this table, city keys 0 to 2 equal the province ids, so province 2 and city 1 below
  // pick 深圳.
  if (Account().provinces.empty()) {
    Account().provinces = {MakeRegionEntry(0, L"未选择"), MakeRegionEntry(1, L"北京"), MakeRegionEntry(2, L"广东")};
    Account().cities[0] = {MakeRegionEntry(0, L"未选择")};
    Account().cities[1] = {MakeRegionEntry(0, L"东城"), MakeRegionEntry(1, L"西城")};
    Account().cities[2] = {MakeRegionEntry(0, L"广州"), MakeRegionEntry(1, L"深圳")};
  }
  STRU_PLAYER_PROFILE& p = Account().personal;
  p.byAge = 20;
  p.bySex = 1;
  p.byProvince = 2;
  p.wCity = 1;
  p.bySigns = 0x3B;
  SetPersonalTexts(p, L"小云", L"天涯何处无芳草");
}

// Verbs (message SIM_SCENARIO_MSG): "sheet" fills the demo hero; "sheetpoints N" gives N free points
// and announces the change; "sheetexp N" sets the experience; "titleschanged" announces the titles.
bool RunSheetScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  // Reads argument i in base 10. A missing argument or non-numeric text gives 0.
  auto number = [&](size_t i) -> long long { return i < args.size() ? std::wcstoll(args[i].c_str(), nullptr, 10) : 0; };
  // A verb alone arrives with one empty argument.
  const bool bare = args.empty() || (args.size() == 1 && args[0].empty());
  if (verb == L"sheet" && bare) {
    FillDemoSheet();
    return true;
  }
  if (verb == L"sheetpoints" && args.size() == 1) {
    // The value is cast to 32 bits unsigned, so "-1" stores 4294967295.
    Items().heroInfo.dwFreePoints = static_cast<uint32_t>(number(0));
    // Published only after the field changes, so handlers of the notice read the new point count.
    Sim().Publish(0x20040A, 0, 0);
    return true;
  }
  if (verb == L"sheetexp" && args.size() == 1) {
    Items().heroInfo.nExperience = number(0);
    Sim().Publish(0x20040B, 0, 0);
    return true;
  }
  // Fills the early-sheet demo state and publishes nothing.
  if (verb == L"earlysheet" && bare) {
    FillDemoEarlySheet();
    return true;
  }
  if (verb == L"titleschanged" && bare) {
    Sim().Publish(0x20081B, 0, 0);
    return true;
  }
  // An unknown verb, or a known verb with the wrong argument shape, is left for other scenario
  // runners.
  return false;
}

}  // namespace quenby
