// The character sheet's records in the simulation.
#include <algorithm>
#include <cwchar>

#include "quenby/Account.h"
#include "quenby/Sim.h"
#include "quenby/SimItems.h"
#include "quenby/SimSheet.h"
#include "quenby/SimMounts.h"
#include "SimWorldBases.h"

namespace quenby {

namespace {
// Holds the simulated character sheet in one global that the hero, game data, request and core
// extensions all read and change. Lookups return pointers into that global, or null, -1 or false
// when a record is missing, so their results stay valid only until ResetSheet replaces it.
// Requests are recorded through Sim; a request with null input is dropped without a record. When
// answerRequests is set, point allocation and level up also change the hero info kept by Items and
// publish an update. The nickname and profile text checks compare against the sheet's refused
// lists.
SimSheet g_sheet;
}

SimSheet& Sheet() { return g_sheet; }
void ResetSheet() { g_sheet = SimSheet(); }
uint32_t SheetBarredActions() { return g_sheet.barredActions; }
// Gives null when the sheet has no school, so that 0 stays a usable school value.
const uint8_t* SheetSchool() { return g_sheet.hasSchool ? &g_sheet.school : nullptr; }
int32_t SheetFirstSkillLevel() { return g_sheet.firstSkillLevel; }

// --- Hero ---------------------------------------------------------------------------------------

bool CSimHeroExt::IsRecordReady() const { return g_sheet.recordReady; }
const STRU_HERO_LOOK_INFO* CSimHeroExt::GetLookInfo() const { return &g_sheet.look; }
// Reads the account's personal profile, not the sheet; SaveProfile stores into the sheet's
// savedProfile, so saving does not change what this returns.
const STRU_PLAYER_PROFILE* CSimHeroExt::GetProfile() const { return &Account().personal; }
void CSimHeroExt::SetHeroInfo(const STRU_HERO_INFO& info) {
  Sim().Record("IHero::SetHeroInfo", {Arg(info.awPrimary[0]), Arg(info.awPrimary[1]), Arg(info.awPrimary[2]),
                                      Arg(info.awPrimary[3]), Arg(info.awPrimary[4]), Arg(info.dwFreePoints),
                                      Arg(info.nExperience)});
  // The hero info lives in Items, where AllocatePoints and RequestLevelUp later change it.
  Items().heroInfo = info;
}
const STRU_UNIT_ATTRIB_VALUES* CSimHeroExt::GetAttribValues() const { return &g_sheet.values; }
const STRU_UNIT_ATTRIB_VALUES* CSimHeroExt::GetBonusValues() const { return &g_sheet.bonus; }
bool CSimHeroExt::IsVip() const { return g_sheet.vip; }
bool CSimHeroExt::IsMarried() const { return g_sheet.married; }
const STRU_MOUNT_INFO* CSimHeroExt::GetMount(int32_t mountId) const {
  auto it = g_sheet.mounts.find(mountId);
  return it == g_sheet.mounts.end() ? nullptr : &it->second;
}
int32_t CSimHeroExt::GetRiddenMountId() const { return g_sheet.riddenMount; }
int32_t CSimHeroExt::GetModelValue() const { return g_sheet.modelValue; }
void CSimHeroExt::SetShownTitle(uint8_t property, const STRU_HERO_VALUE& value) {
  Sim().Record("IHero::SetShownTitle", {Arg(property), Arg(value.byKind), Arg(value.dwValue)});
  // Only the value's dwValue reaches the look; property and byKind are just recorded.
  g_sheet.look.dwTitleId = value.dwValue;
}
// Only recorded; no sheet state changes.
void CSimHeroExt::ExchangeTitle(uint32_t titleId) { Sim().Record("IHero::ExchangeTitle", {Arg(titleId)}); }

// --- Game data ----------------------------------------------------------------------------------

const STRU_ATTRIB_CONTRIB* CSimGameDataExt::GetAttribContribution(uint8_t attrib, int32_t value) const {
  // Gives null when the sheet marks contributions absent, for attributes above 4, or for a
  // negative value.
  if (g_sheet.contribAbsent || attrib > 4 || value < 0) return nullptr;
  static STRU_ATTRIB_CONTRIB records[2];
  static int next = 0;
  // Two records live at once: the preview compares the new value's with the old one's.
  STRU_ATTRIB_CONTRIB& r = records[next];
  // Each call overwrites the older of the two buffers, so a returned pointer stays valid through
  // exactly one more call.
  next ^= 1;
  const STRU_ATTRIB_CONTRIB& p = g_sheet.perPoint[attrib];
  // Each field is the per-point figure times value, e.g. 12 HP per point with value 3 gives 36.
  r.nHP = p.nHP * value;
  r.nMP = p.nMP * value;
  r.nAttack = p.nAttack * value;
  r.nDefense = p.nDefense * value;
  r.nMagicAttack = p.nMagicAttack * value;
  r.nMagicDefense = p.nMagicDefense * value;
  r.nStrike = p.nStrike * value;
  r.nHitRate = p.nHitRate * value;
  r.nDodge = p.nDodge * value;
  r.nSpeed = p.nSpeed * value;
  return &r;
}
int32_t CSimGameDataExt::GetLevelExp(uint8_t level) const {
  auto it = g_sheet.levelExp.find(level);
  // -1 marks a level that has no experience entry.
  return it == g_sheet.levelExp.end() ? -1 : it->second;
}
const STRU_PORTRAIT_INFO* CSimGameDataExt::GetPortrait(uint32_t modelId) const {
  auto it = g_sheet.portraits.find(modelId);
  return it == g_sheet.portraits.end() ? nullptr : &it->second;
}
const STRU_COLOUR_RECORD* CSimGameDataExt::GetColourRecord(uint32_t colourId) const {
  auto it = g_sheet.colours.find(colourId);
  return it == g_sheet.colours.end() ? nullptr : &it->second;
}
const STRU_TITLE_INFO* CSimGameDataExt::GetTitle(uint32_t titleId) const {
  // Linear search; if ids repeat, the first title with that id wins.
  for (const STRU_TITLE_INFO& t : g_sheet.titles)
    if (t.dwId == titleId) return &t;
  return nullptr;
}
std::vector<const STRU_TITLE_INFO*> CSimGameDataExt::GetTitles() const {
  std::vector<const STRU_TITLE_INFO*> all;
  // The pointers go into the sheet's titles and are valid while that container is unchanged.
  for (const STRU_TITLE_INFO& t : g_sheet.titles) all.push_back(&t);
  return all;
}
std::vector<const STRU_TITLE_INFO*> CSimGameDataExt::GetTitlesOfType(uint8_t type) const {
  std::vector<const STRU_TITLE_INFO*> some;
  for (const STRU_TITLE_INFO& t : g_sheet.titles)
    if (t.byType == type) some.push_back(&t);
  return some;
}
const STRU_TITLE_BONUS* CSimGameDataExt::GetTitleBonus(uint16_t bonusKey) const {
  auto it = g_sheet.bonuses.find(bonusKey);
  return it == g_sheet.bonuses.end() ? nullptr : &it->second;
}
const STRU_TITLE_EXCHANGE* CSimGameDataExt::GetTitleExchange(uint32_t titleId) const {
  auto it = g_sheet.exchanges.find(titleId);
  return it == g_sheet.exchanges.end() ? nullptr : &it->second;
}
const wchar_t* CSimGameDataExt::GetEffectText(uint16_t effectId) const {
  auto it = g_sheet.effects.find(effectId);
  return it == g_sheet.effects.end() ? nullptr : it->second.c_str();
}
bool CSimGameDataExt::GetPointPlans(uint8_t school, std::vector<STRU_POINT_PLAN_ENTRY>* plans) const {
  auto it = g_sheet.plans.find(school);
  // Gives false and leaves plans untouched when the school has no plans or plans is null;
  // otherwise the list is copied out.
  if (it == g_sheet.plans.end() || !plans) return false;
  *plans = it->second;
  return true;
}
const STRU_POINT_PLAN_INFO* CSimGameDataExt::GetPointPlan(uint8_t school, uint8_t plan) const {
  auto it = g_sheet.planInfo.find({school, plan});
  return it == g_sheet.planInfo.end() ? nullptr : &it->second;
}
bool CSimGameDataExt::IsContributionKindUsed(uint8_t kind) const {
  // Kinds 1 to 4 map to bits 0 to 3, so kind 3 tests 0x4; any other kind counts as unused.
  return kind >= 1 && kind <= 4 && (g_sheet.contributionKinds & (1u << (kind - 1))) != 0;
}

// --- Requests -----------------------------------------------------------------------------------

void CSimRequestExt::AllocatePoints(const STRU_POINT_ALLOC* points) {
  // A null request is ignored without being recorded.
  if (!points) return;
  const int16_t* p = points->nPoints;
  Sim().Record("IRequestSender::AllocatePoints", {Arg(p[0]), Arg(p[1]), Arg(p[2]), Arg(p[3]), Arg(p[4])});
  // With answerRequests off, the request is only recorded and nothing changes.
  if (!g_sheet.answerRequests) return;
  STRU_HERO_INFO& info = Items().heroInfo;
  int32_t sum = 0;
  // Negative entries count as zero. E.g. points 3, -2, 0, 1, 0 with 5 free points add 3 and 1 and
  // leave 1 free. Asking for 6 or more points against 5 free changes nothing and publishes
  // nothing.
  for (int i = 0; i < 5; ++i) sum += std::max<int16_t>(p[i], 0);
  if (static_cast<uint32_t>(sum) > info.dwFreePoints) return;
  for (int i = 0; i < 5; ++i) info.awPrimary[i] = static_cast<uint16_t>(info.awPrimary[i] + std::max<int16_t>(p[i], 0));
  info.dwFreePoints -= static_cast<uint32_t>(sum);
  Sim().Publish(0x20040A, 0, 0);
}
void CSimRequestExt::RequestLevelUp() {
  Sim().Record("IRequestSender::RequestLevelUp", {});
  if (!g_sheet.answerRequests) return;
  // The experience needed is the entry for the next level; a missing entry, or too little
  // experience, leaves everything as it is. E.g. at level 41 with an entry of 1000 for level 42
  // and 1500 experience, experience becomes 500, free points rise by 5 and the level becomes 42.
  auto it = g_sheet.levelExp.find(static_cast<uint8_t>(g_sheet.look.byLevel + 1));
  const int32_t need = it == g_sheet.levelExp.end() ? -1 : it->second;
  STRU_HERO_INFO& info = Items().heroInfo;
  if (need < 0 || info.nExperience < need) return;
  info.nExperience -= need;
  info.dwFreePoints += 5;
  ++g_sheet.look.byLevel;
  // Keeps the simulated hero's level in step with the sheet's look.
  Sim().Hero().level = g_sheet.look.byLevel;
  Sim().Publish(0x20040B, 0, 0);
}
void CSimRequestExt::SavePointPlan(uint8_t plan, const STRU_POINT_PLAN* points) {
  if (!points) return;
  const uint16_t* p = points->wPoints;
  Sim().Record("IRequestSender::SavePointPlan", {Arg(plan), Arg(p[0]), Arg(p[1]), Arg(p[2]), Arg(p[3]), Arg(p[4])});
  g_sheet.look.byPointPlan = plan;
  // Weights are cut to 8 bits, so a point value of 300 is stored as 44.
  for (int i = 0; i < 5; ++i) g_sheet.look.abyOwnWeights[i] = static_cast<uint8_t>(p[i]);
}
void CSimRequestExt::RestMount(int32_t mountId) {
  Sim().Record("IRequestSender::RestMount", {Arg(mountId)});
  // Handled by AnswerRide with the same mount id.
  AnswerRide(mountId);
}

// --- Core ---------------------------------------------------------------------------------------

namespace {
bool Refused(const std::vector<std::wstring>& refused, const wchar_t* text, int32_t length) {
  // Null text or a negative length counts as refused, so both check functions report it as not
  // allowed.
  if (!text || length < 0) return true;
  const std::wstring t(text, static_cast<size_t>(length));
  // The first length characters must match a list entry exactly, so case and surrounding spaces
  // matter.
  return std::find(refused.begin(), refused.end(), t) != refused.end();
}
}  // namespace

bool CSimCoreExt::CheckNickname(const wchar_t* text, int32_t length) {
  return !Refused(g_sheet.refusedNicknames, text, length);
}
bool CSimCoreExt::CheckProfileMessage(const wchar_t* text, int32_t length) {
  return !Refused(g_sheet.refusedMessages, text, length);
}
void CSimCoreExt::SaveProfile(const STRU_PLAYER_PROFILE* profile) {
  if (!profile) return;
  std::wstring name, sign;
  // Name and sign are read up to the first zero or the end of the array, so a full array with no
  // terminator still converts.
  for (char16_t c : profile->szName) {
    if (!c) break;
    name.push_back(static_cast<wchar_t>(c));
  }
  for (char16_t c : profile->szSign) {
    if (!c) break;
    sign.push_back(static_cast<wchar_t>(c));
  }
  Sim().Record("IGameCore::SaveProfile", {Arg(profile->byAge), Arg(profile->bySex), Arg(profile->byProvince),
                                          Arg(profile->wCity), Arg(profile->bySigns), Arg(name), Arg(sign)});
  // The whole struct is kept, including any characters after a terminator.
  g_sheet.savedProfile = *profile;
}
// Only recorded.
void CSimCoreExt::ChangeHomePicture() { Sim().Record("IGameCore::ChangeHomePicture", {}); }

}  // namespace quenby
