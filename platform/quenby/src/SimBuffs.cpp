// The buff records and the hero's buffs of the simulation.
#include "quenby/Buffs.h"

#include "quenby/Sim.h"

namespace quenby {
namespace {

// The store behind every CBuffData lookup. ResetBuffs replaces it, so pointers handed out before a
// reset refer to the replaced contents.
SimBuffs g_buffs;

class CBuffData final : public IBuffData {
 public:
  const STRU_BUFF_INFO* GetBuffInfo(uint16_t buffId) const override {
    auto it = g_buffs.buffs.find(buffId);
    return it == g_buffs.buffs.end() ? nullptr : &it->second;
  }
  const STRU_BUFF_KIND_INFO* GetBuffKindInfo(uint16_t kind) const override {
    auto it = g_buffs.kinds.find(kind);
    return it == g_buffs.kinds.end() ? nullptr : &it->second;
  }
  const STRU_PARTNER_BONUS_INFO* GetPartnerBonusInfo(uint16_t id) const override {
    auto it = g_buffs.partnerBonuses.find(id);
    return it == g_buffs.partnerBonuses.end() ? nullptr : &it->second;
  }
  // The product is formed in unsigned arithmetic before the factor applies, so age 3, value 10 and
  // factor 2 give 60.
  int32_t GetAgeBuffValue(uint8_t age, uint32_t value) const override {
    return static_cast<int32_t>(age * value) * g_buffs.ageBuffFactor;
  }
  const STRU_HERO_BUFF_STATE* GetHeroBuffs() const override { return &g_buffs.hero; }
  void RequestCancelBuff(uint16_t buffId) override { Sim().Record("RequestCancelBuff", {Arg(buffId)}); }
};

}  // namespace

SimBuffs& Buffs() { return g_buffs; }
void ResetBuffs() { g_buffs = SimBuffs(); }

}  // namespace quenby

// Defined outside the namespace. The static object is built on the first call, and every caller
// gets that same instance.
IBuffData* GetBuffData() {
  static quenby::CBuffData data;
  return &data;
}
