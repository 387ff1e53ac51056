// The head bars', rankings' and loot roll's game logic (quenby/Heads.h).
#include "quenby/Heads.h"

#include <cwchar>

#include "quenby/Sim.h"
#include "quenby/SimPets.h"

namespace quenby {
namespace {

SimHeadsWorld g_heads;

std::string U(uint32_t v) { return Arg(static_cast<int64_t>(v)); }
std::string I(int64_t v) { return Arg(v); }

class CSimRankingMgr final : public IRankingMgr {
 public:
  void RequestPage(uint32_t rankingId, uint8_t page, uint8_t listMode) override {
    Sim().Record("IRankingMgr::RequestPage", {U(rankingId), U(page), U(listMode)});
  }
  const std::vector<STRU_RANKING_ENTRY>* GetPage(uint32_t rankingId, uint32_t page, uint8_t listMode) override {
    auto it = g_heads.pages.find({rankingId, page, listMode});
    return it == g_heads.pages.end() ? nullptr : &it->second;
  }
  void RequestPosition(uint32_t rankingId, uint8_t listMode) override {
    Sim().Record("IRankingMgr::RequestPosition", {U(rankingId), U(listMode)});
  }
  void RequestLookInfo(uint32_t rankingId) override { Sim().Record("IRankingMgr::RequestLookInfo", {U(rankingId)}); }
  bool HasLookInfo(uint32_t rankingId) const override {
    auto it = g_heads.lookInfo.find(rankingId);
    return it != g_heads.lookInfo.end() && it->second;
  }
  void RequestLookDetail(uint8_t rankingId) override {
    Sim().Record("IRankingMgr::RequestLookDetail", {U(rankingId)});
  }
};

class CSimHeadsLogic final : public IHeadsLogic {
 public:
  bool IsPetViewable(uint32_t playerId) const override {
    auto it = g_heads.petViewable.find(playerId);
    return it != g_heads.petViewable.end() && it->second;
  }
  IRankingMgr* GetRankingMgr() override { return g_heads.rankingMgrPresent ? &m_ranking : nullptr; }
  const STRU_RANKING_DEF* GetRankingDef(uint32_t rankingId) const override {
    auto it = g_heads.rankingDefs.find(rankingId);
    return it == g_heads.rankingDefs.end() ? nullptr : &it->second;
  }
  const wchar_t* GetRankingDesc(uint8_t rankingId) const override {
    auto it = g_heads.rankingDescs.find(rankingId);
    return it == g_heads.rankingDescs.end() ? nullptr : it->second.c_str();
  }
  bool HasFightPowerScene() const override { return g_heads.fightPowerScene; }
  void RollChoice(int32_t itemIndex, int32_t choice, uint32_t rollId) override {
    Sim().Record("IRequestSender::RollChoice", {I(itemIndex), I(choice), U(rollId)});
  }

 private:
  CSimRankingMgr m_ranking;
};

CSimHeadsLogic g_logic;

}  // namespace

SimHeadsWorld& Heads() { return g_heads; }
void ResetHeads() { g_heads = SimHeadsWorld{}; }

STRU_RANKING_ENTRY RankingEntry(const std::wstring& name, uint32_t a, int32_t b, uint32_t c) {
  STRU_RANKING_ENTRY entry;
  entry.dwValueA = a;
  entry.nValueB = b;
  entry.dwValueC = c;
  for (size_t i = 0; i < name.size() && i < 13; ++i) entry.szName[i] = static_cast<char16_t>(name[i]);
  return entry;
}

void FillDemoHeads() {
  // The current pet is a carried pet shown in the world, as the pet window reads it.
  SimPet* pet = FindCarriedPet(71);
  if (!pet) {
    Pets().carried.emplace_back();
    pet = &Pets().carried.back();
  }
  STRU_PET_SHOW_INFO& show = pet->show;
  show.dwFirstId = 71;
  std::wcsncpy(show.szName, L"小白", kPetNameUnits);
  show.wPetDataId = 3001;
  show.byLevel = 12;
  show.byPopularity = 80;
  show.byPopularityMax = 100;
  show.qwPoints = 300;
  show.wAttributes[kPetHp] = 420;
  show.wAttributes[kPetMaxHp] = 600;
  show.wAttributes[kPetMp] = 90;
  show.wAttributes[kPetMaxMp] = 200;
  show.dwValueE = 3;
  Pets().shownPetId = 71;
  for (int level = 1; level <= 100; ++level) Pets().levelExp[static_cast<uint8_t>(level)] = level * 100;
  static const wchar_t* const kNames[] = {L"云中鹤", L"白衣", L"青锋", L"小楼", L"长风",
                                          L"夜雨", L"孤城", L"明月", L"落霞", L"流沙"};
  for (uint32_t id = 0; id <= 34; ++id) {
    g_heads.rankingDefs[id] = STRU_RANKING_DEF{id, 3};
    for (uint32_t page = 0; page < 3; ++page) {
      std::vector<STRU_RANKING_ENTRY> entries;
      for (uint32_t i = 0; i < 10; ++i) {
        const int32_t b = static_cast<int32_t>(100000 - (page * 10 + i) * 1234);
        STRU_RANKING_ENTRY e = RankingEntry(kNames[i], 900 - page * 10 - i, b, (i % 6) + 1);
        for (int k = 0; k < 4; ++k) e.anLocate[k] = static_cast<int32_t>(id * 100 + page * 10 + i + k);
        entries.push_back(e);
      }
      g_heads.pages[{id, page, 1}] = entries;
      g_heads.pages[{id, page, 0}] = entries;
    }
  }
  g_heads.rankingDescs[0] = L"按角色身上和仓库的财富总值排名。";
  g_heads.lookInfo[0] = true;
}

}  // namespace quenby

IHeadsLogic* GetHeadsLogic() { return &quenby::g_logic; }
