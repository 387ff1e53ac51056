// The earlier edition's sheet records in the simulation, and its demo hero.
#include <cwchar>
#include <string>

#include "quenby/Sim.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimEarlySheet.h"
#include "quenby/SimItems.h"
#include "quenby/SimSheet.h"
#include "SimEarlyBases.h"

namespace quenby {

namespace {
SimEarlySheet g_early;
}

SimEarlySheet& EarlySheet() { return g_early; }
void ResetEarlySheet() { g_early = SimEarlySheet(); }

const STRU_LIFE_VALUES* CSimEarlySheetExt::GetLifeValues() const { return &g_early.life; }
const wchar_t* CSimEarlySheetExt::GetSignature() const { return g_early.signature.c_str(); }
// An empty birthday gives nullptr, while the signature is always returned, even when empty.
const wchar_t* CSimEarlySheetExt::GetBirthday() const {
  return g_early.birthday.empty() ? nullptr : g_early.birthday.c_str();
}
// A null text is saved as an empty signature.
void CSimEarlySheetExt::SaveSignature(const wchar_t* text) {
  const std::wstring saved = text ? text : L"";
  Sim().Record("IEarlySheet::SaveSignature", {Arg(saved)});
  g_early.signature = saved;
}
bool CSimEarlySheetExt::IsLevelUpAllowed() const { return g_early.levelUpAllowed; }
int32_t CSimEarlySheetExt::GetLevelRequirement(uint8_t level) const {
  auto it = g_early.levelRequirement.find(level);
  return it == g_early.levelRequirement.end() ? -1 : it->second;
}
void CSimEarlySheetExt::RenameHero(const wchar_t* name) {
  // Only recorded; the hero's name is not changed.
  Sim().Record("IEarlySheet::RenameHero", {Arg(name ? name : L"")});
}
void CSimEarlySheetExt::AllocateFourPoints(const STRU_FOUR_POINTS& points) {
  const uint16_t* p = points.wPoints;
  Sim().Record("IEarlySheet::AllocateFourPoints", {Arg(p[0]), Arg(p[1]), Arg(p[2]), Arg(p[3])});
  // The call is recorded every time, but its points apply only when requests are answered.
  if (!g_early.answerRequests) return;
  STRU_HERO_INFO& info = Items().heroInfo;
  // Summing in 32 bits keeps four 16-bit values from overflowing. A sum above the free points
  // rejects the whole allocation.
  const uint32_t sum = static_cast<uint32_t>(p[0]) + p[1] + p[2] + p[3];
  if (sum > info.dwFreePoints) return;
  // Strength, constitution, agility, intellect onto the record's strength, agility, constitution, intellect.
  const int kInto[4] = {0, 2, 1, 3};
  // With points {5, 0, 3, 0}, slot 0 gains 5 and slot 1 gains 3, and then 8 free points are spent;
  // each slot wraps at 16 bits.
  for (int i = 0; i < 4; ++i) info.awPrimary[kInto[i]] = static_cast<uint16_t>(info.awPrimary[kInto[i]] + p[i]);
  info.dwFreePoints -= sum;
  Sim().Publish(0x20040A, 0, 0);
}
bool CSimEarlySheetExt::IsRiding() const { return g_early.riding; }
ERideRefusal CSimEarlySheetExt::GetRideRefusal() const { return g_early.refusal; }
void CSimEarlySheetExt::RequestRide(bool ride) {
  Sim().Record("IEarlySheet::RequestRide", {Arg(ride ? 1 : 0)});
  // Riding changes only when requests are answered.
  if (g_early.answerRequests) g_early.riding = ride;
}

void FillDemoEarlySheet() {
  FillDemoSheet();
  SimEarlySheet& e = EarlySheet();
  e.life = {86, 72, 40, 65, 90, 34, 6, 58, 47, 70, 52};
  e.signature = L"江湖路远，后会有期。";
  e.birthday = L"三月初七";
  e.levelUpAllowed = true;
  e.levelRequirement[36] = 30;
  e.levelRequirement[37] = 36;
  e.riding = false;
  e.refusal = ERideRefusal::None;
  // Set so the demo's ride and point requests take effect.
  e.answerRequests = true;
  // Worn pieces and the vehicle's parts.
  struct Piece {
    int32_t bag, pos;
    uint32_t typeId;
  };
  const Piece kPieces[] = {{0, 4, 310401}, {0, 3, 310301}, {0, 8, 310801}, {0, 1, 310101},
                           {6, 0, 320001}, {6, 1, 320002}, {6, 6, 320006}, {6, 7, 320007}};
  for (const Piece& p : kPieces) {
    SimItemRecord record;
    record.ext.typeId = p.typeId;
    record.ext.binding = 1;
    // Only worn pieces in bag 0 get an equip position; the vehicle parts in bag 6 get 0.
    record.equipPos = p.bag == 0 ? p.pos : 0;
    SimBagItem item = RecordItem(record);
    // Every piece shares the same icon image and rectangle.
    item.icon = STRU_ITEM_ICON{L"datafiles/imagesets/GameLook.png", 13, 0, 49, 36};
    BagItems().items[{p.bag, p.pos}] = item;
  }
}

}  // namespace quenby
