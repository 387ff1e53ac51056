// The head bars', rankings' and loot roll's game logic (quenby/Heads.h).
#include "quenby/Heads.h"

#include <algorithm>
#include <cwchar>

#include "quenby/Sim.h"
#include "quenby/SimPets.h"

namespace quenby {
namespace {

// Ranking and head state read by both the ranking manager and the heads logic below; ResetHeads
// replaces it with a default one.
SimHeadsWorld g_heads;

// Both helpers turn numbers into record arguments through Arg; U widens to int64_t so an unsigned
// value above the signed 32-bit range never prints as negative.
std::string U(uint32_t v) { return Arg(static_cast<int64_t>(v)); }
std::string I(int64_t v) { return Arg(v); }

// The records of the last answers, kept until the next answer of the same message.
STRU_EARLY_RANKING_PAGE g_earlyPage[kEarlyListCount];
// Published messages carry the address of these statics, so listeners can read the answer after
// the request returns, until the same kind of answer overwrites it.
STRU_EARLY_RANKING_PAGE g_earlyFound;
STRU_EARLY_RANKING_HEADING g_earlyHeading;
STRU_EARLY_RANKING_STANDING g_earlyStanding;
STRU_RANKING_POSITION g_earlyPosition;

std::wstring RowName(const STRU_EARLY_RANKING_ROW& row) {
  std::wstring name;
  // Name units stop at the recorded length, the array size or the first zero, whichever comes
  // first.
  for (size_t i = 0; i < row.byNameLen && i < kEarlyNameUnits && row.szName[i]; ++i)
    name += static_cast<wchar_t>(row.szName[i]);
  return name;
}

uint8_t CopyText(const std::wstring& text, char16_t (&out)[kEarlyNameUnits]) {
  // One unit is held back for the terminator, so a text as long as the array keeps all but its
  // last unit, and the returned length matches what was stored.
  const size_t n = std::min<size_t>(text.size(), kEarlyNameUnits - 1);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char16_t>(text[i]);
  out[n] = 0;
  return static_cast<uint8_t>(n);
}

class CSimRankingMgr final : public IRankingMgr {
 public:
  void RequestPage(uint32_t rankingId, uint8_t page, uint8_t listMode) override {
    // Paged rankings are only recorded on request; the window reads the rows back through GetPage,
    // keyed by ranking, page and list mode.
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
    // A ranking that is absent and one stored as false both report no look info.
    return it != g_heads.lookInfo.end() && it->second;
  }
  void RequestLookDetail(uint8_t rankingId) override {
    Sim().Record("IRankingMgr::RequestLookDetail", {U(rankingId)});
  }
  void RequestEarlyPage(uint8_t list, uint8_t subTab, uint8_t page) override {
    Sim().Record("IRankingMgr::RequestEarlyPage", {U(list), U(subTab), U(page)});
    // Answers are sent at once, so a window asking again from an answer nests here: a window that
    // kept asking shows as many requests rather than as an overflowing stack.
    static int depth = 0;
    // The request is recorded first, so even a call that publishes nothing here (answers off, a
    // list past the last one, or the nesting cap reached) still shows in the record.
    if (!g_heads.answerEarly || list >= kEarlyListCount || depth >= 16) return;
    ++depth;
    // Each list has one answer record, so a nested answer for the same list overwrites the record
    // an outer listener was handed.
    STRU_EARLY_RANKING_PAGE& answer = g_earlyPage[list];
    auto it = g_heads.earlyPages.find({list, subTab, page});
    if (it != g_heads.earlyPages.end()) {
      answer = it->second;
    } else {
      // Past the last page: the server answers with no rows and the pages the ranking has.
      answer = STRU_EARLY_RANKING_PAGE{};
      answer.byList = list;
      answer.bySubTab = subTab;
      answer.byPage = page;
      // The count is of consecutive pages from 0 that exist, so with pages 0 to 2 stored a request
      // for page 5 answers no rows and a count of 3; it stops at 255 so the byte count never
      // wraps.
      while (answer.byPageCount < 255 && g_heads.earlyPages.count({list, subTab, answer.byPageCount}))
        ++answer.byPageCount;
    }
    Sim().Publish(EarlyPageMessage(list), 0, reinterpret_cast<uintptr_t>(&answer));
    if (g_heads.announceEarlyPages) {
      // The note is a local, so listeners can read it only during the Publish call below.
      STRU_RANKING_PAGE_NOTE note;
      note.dwRankingId = EarlyRankingId(list, subTab);
      note.byPage = page;
      Sim().Publish(0x200C37, 0, reinterpret_cast<uintptr_t>(&note));
    }
    // Only the path that passed the early return incremented the depth, so only it decrements.
    --depth;
  }
  void RequestEarlyHeading(uint8_t list, uint8_t subTab) override {
    Sim().Record("IRankingMgr::RequestEarlyHeading", {U(list), U(subTab)});
    auto it = g_heads.earlyHeadings.find({list, subTab});
    // A heading is published only when answers are on and one is stored for this list and sub-tab
    // pair.
    if (!g_heads.answerEarly || it == g_heads.earlyHeadings.end()) return;
    g_earlyHeading = it->second;
    Sim().Publish(MSG_200C44, 0, reinterpret_cast<uintptr_t>(&g_earlyHeading));
  }
  void RequestEarlyStanding(uint8_t list, uint8_t subTab) override {
    Sim().Record("IRankingMgr::RequestEarlyStanding", {U(list), U(subTab)});
    if (!g_heads.answerEarly) return;
    auto place = g_heads.earlyPlaces.find(list);
    // The position and the standing are published independently; either can be missing for a list
    // while the other still goes out.
    if (place != g_heads.earlyPlaces.end()) {
      g_earlyPosition = STRU_RANKING_POSITION{EarlyRankingId(list, subTab), 0, place->second};
      Sim().Publish(0x200C38, 0, reinterpret_cast<uintptr_t>(&g_earlyPosition));
    }
    auto it = g_heads.earlyStandings.find(list);
    if (it == g_heads.earlyStandings.end()) return;
    g_earlyStanding = it->second;
    // List and sub-tab are stamped over the stored copy, so one standing per list answers for
    // every sub-tab.
    g_earlyStanding.byList = list;
    g_earlyStanding.bySubTab = subTab;
    Sim().Publish(MSG_200C45, 0, reinterpret_cast<uintptr_t>(&g_earlyStanding));
  }
  void SearchHomeGame(const std::wstring& name, bool wholeName) override {
    Sim().Record("IRankingMgr::SearchHomeGame", {Arg(name), U(wholeName ? 1 : 0)});
    if (!g_heads.answerEarly) return;
    g_earlyFound = STRU_EARLY_RANKING_PAGE{};
    g_earlyFound.byList = kEarlyHomeGameList;
    g_earlyFound.bySubTab = kEarlySearchSubTab;
    g_earlyFound.byPageCount = 1;
    // Matches are gathered across all stored pages of the home game list in key order, and once a
    // page's worth is found later matches are dropped.
    for (const auto& [key, page] : g_heads.earlyPages) {
      if (key[0] != kEarlyHomeGameList) continue;
      for (size_t i = 0; i < page.byRowCount && i < kEarlyRowsPerPage; ++i) {
        const std::wstring rowName = RowName(page.rows[i]);
        // An exact comparison for a whole name, else a substring test; an empty name is found in
        // every row, so it returns the first rows up to a page.
        const bool match = wholeName ? rowName == name : rowName.find(name) != std::wstring::npos;
        if (match && g_earlyFound.byRowCount < kEarlyRowsPerPage) g_earlyFound.rows[g_earlyFound.byRowCount++] = page.rows[i];
      }
    }
    // The result is published even when nothing matched, as a single page with no rows.
    Sim().Publish(MSG_200C46, 0, reinterpret_cast<uintptr_t>(&g_earlyFound));
  }
};

class CSimHeadsLogic final : public IHeadsLogic {
 public:
  bool IsPetViewable(uint32_t playerId) const override {
    auto it = g_heads.petViewable.find(playerId);
    return it != g_heads.petViewable.end() && it->second;
  }
  // A world without a ranking manager gives the window null instead of the member instance.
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
    // The roll choice is only recorded; nothing in the heads world changes.
    Sim().Record("IRequestSender::RollChoice", {I(itemIndex), I(choice), U(rollId)});
  }

 private:
  CSimRankingMgr m_ranking;
};

// The single heads logic returned by GetHeadsLogic, so its ranking manager is the one every caller
// shares.
CSimHeadsLogic g_logic;

}  // namespace

SimHeadsWorld& Heads() { return g_heads; }
void ResetHeads() { g_heads = SimHeadsWorld{}; }

STRU_RANKING_ENTRY RankingEntry(const std::wstring& name, uint32_t a, int32_t b, uint32_t c) {
  STRU_RANKING_ENTRY entry;
  entry.dwValueA = a;
  entry.nValueB = b;
  entry.dwValueC = c;
  // At most the first 13 units of the name are copied.
  for (size_t i = 0; i < name.size() && i < 13; ++i) entry.szName[i] = static_cast<char16_t>(name[i]);
  return entry;
}

void FillDemoHeads() {
  // The current pet is a carried pet shown in the world, as the pet window reads it.
  SimPet* pet = FindCarriedPet(71);
  // A carried pet with id 71 is reused, so filling twice neither adds a second pet nor loses the
  // first one's other fields.
  if (!pet) {
    Pets().carried.emplace_back();
    pet = &Pets().carried.back();
  }
  STRU_PET_SHOW_INFO& show = pet->show;
  show.dwFirstId = 71;
  // wcsncpy pads the rest of the buffer with zeros after the short name, up to kPetNameUnits
  // units.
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
  // Each level from 1 to 100 needs level times 100 experience, so level 12 needs 1200.
  for (int level = 1; level <= 100; ++level) Pets().levelExp[static_cast<uint8_t>(level)] = level * 100;
  static const wchar_t* const kNames[] = {L"云中鹤", L"白衣", L"青锋", L"小楼", L"长风",
                                          L"夜雨", L"孤城", L"明月", L"落霞", L"流沙"};
  // Rankings 0 to 34 each get 3 pages of 10 entries, and list modes 0 and 1 share the same rows.
  for (uint32_t id = 0; id <= 34; ++id) {
    g_heads.rankingDefs[id] = STRU_RANKING_DEF{id, 3};
    for (uint32_t page = 0; page < 3; ++page) {
      std::vector<STRU_RANKING_ENTRY> entries;
      for (uint32_t i = 0; i < 10; ++i) {
        // Values fall by 1234 per row across pages: page 1, row 2 is the 12th row, 100000 - 12 *
        // 1234 = 85192, with A 900 - 10 - 2 = 888 and C (2 % 6) + 1 = 3.
        const int32_t b = static_cast<int32_t>(100000 - (page * 10 + i) * 1234);
        STRU_RANKING_ENTRY e = RankingEntry(kNames[i], 900 - page * 10 - i, b, (i % 6) + 1);
        // Locate values count up from id * 100, so ranking 5, page 1, row 2 gives 512, 513, 514
        // and 515.
        for (int k = 0; k < 4; ++k) e.anLocate[k] = static_cast<int32_t>(id * 100 + page * 10 + i + k);
        entries.push_back(e);
      }
      g_heads.pages[{id, page, 1}] = entries;
      g_heads.pages[{id, page, 0}] = entries;
    }
  }
  g_heads.rankingDescs[0] = L"按角色身上和仓库的财富总值排名。";
  g_heads.lookInfo[0] = true;
  FillDemoEarlyRankings();
}

STRU_EARLY_RANKING_ROW EarlyRankingRow(uint32_t rank, uint32_t playerId, const std::wstring& name, uint32_t level,
                                       const std::wstring& title, int32_t v0, int32_t v1) {
  STRU_EARLY_RANKING_ROW row;
  row.dwRank = rank;
  row.dwPlayerId = playerId;
  row.dwLevel = level;
  row.anValues[0] = v0;
  row.anValues[1] = v1;
  // Both lengths come from CopyText, so they match the text actually stored after any cut.
  row.byNameLen = CopyText(name, row.szName);
  row.byTitleLen = CopyText(title, row.szTitle);
  return row;
}

void FillDemoEarlyRankings() {
  static const wchar_t* const kPlayers[] = {L"云中鹤", L"白衣剑客", L"青锋", L"小楼听雨", L"长风破浪",
                                            L"夜雨", L"孤城落日", L"明月照人", L"落霞", L"流沙",
                                            L"紫陌", L"寒江雪", L"南山客", L"北冥有鱼", L"独孤求败",
                                            L"红尘醉", L"梧桐", L"千山暮雪", L"九天揽月", L"墨染"};
  static const wchar_t* const kGuilds[] = {L"凌霄阁", L"听雨楼", L"青龙会", L"天机门", L"落日城",
                                           L"逍遥派", L"神剑山庄", L"白马堂", L"醉月轩", L"金风楼",
                                           L"碧水盟", L"烟雨阁", L"铁血堂", L"星辰殿", L"苍穹会",
                                           L"飞鹰帮", L"明教", L"天山派", L"长乐坊", L"归云庄"};
  static const wchar_t* const kTitles[] = {L"一代宗师", L"百战英豪", L"侠义之士", L"商界奇才", L"江湖新秀"};
  // Sub-tabs by list, and the pages each holds.
  const uint8_t subTabs[kEarlyListCount] = {6, 2, 2, 7, 2, 1, 6};
  const uint8_t pageCounts[kEarlyListCount] = {3, 3, 2, 3, 3, 3, 3};
  for (uint8_t list = 0; list < kEarlyListCount; ++list) {
    for (uint8_t sub = 0; sub < subTabs[list]; ++sub) {
      for (uint8_t page = 0; page < pageCounts[list]; ++page) {
        STRU_EARLY_RANKING_PAGE record;
        record.byList = list;
        record.bySubTab = sub;
        record.byPage = page;
        record.byPageCount = pageCounts[list];
        record.byRowCount = kEarlyRowsPerPage;
        for (uint32_t i = 0; i < kEarlyRowsPerPage; ++i) {
          // Ranks run on across pages: page 2, row 3 is rank 24.
          const uint32_t rank = page * 10u + i + 1;
          // Each sub-tab starts three names further along the 20, wrapping, so rank 1 on sub-tab 2
          // takes name 6.
          const uint32_t who = (rank - 1 + sub * 3u) % 20;
          const int32_t step = static_cast<int32_t>(rank);
          // Level drops with rank and sub-tab: rank 24 on sub-tab 2 gives 95 - 24 - 2 = 69.
          const uint32_t level = 95 - rank - sub;
          // The title changes every 6 ranks and wraps after 5 titles: ranks 1 to 6 take title 0, 7
          // to 12 title 1, and 31 wraps back to title 0.
          const std::wstring title = kTitles[(rank - 1) / 6 % 5];
          STRU_EARLY_RANKING_ROW row;
          switch (list) {
          case kEarlyPropertyList:
            row = EarlyRankingRow(rank, 501 + who, kPlayers[who], level, title, 980 - step * 17, 30 - step / 2);
            break;
          case kEarlyBattleList:
            row = EarlyRankingRow(rank, 501 + who, kPlayers[who], level, title, 24800 - step * 377, 0);
            break;
          case kEarlyGuildList:
            // Guild rows carry no player id, level or title, only the guild name and two values.
            row = EarlyRankingRow(rank, 0, kGuilds[who], 0, L"", 42 - step * 2, 360 - step * 11);
            break;
          case kEarlyLifeList:
            row = EarlyRankingRow(rank, 501 + who, kPlayers[who], level, title, 9600 - step * 211, 880 - step * 23);
            break;
          case kEarlyHomeList:
            // Home levels step down every 4 ranks by integer division: rank 1 gives 9, rank 4
            // gives 8, rank 30 gives 2.
            row = EarlyRankingRow(rank, 501 + who, kPlayers[who], 9 - rank / 4, title, 5200 - step * 97, 1300 - step * 31);
            break;
          case kEarlyHomeGameList:
            row = EarlyRankingRow(rank, 501 + who, kPlayers[who], level, title, 3650 - step * 88, 0);
            break;
          default:
            // Lists not named above share this row shape, whose first value cycles from 1 to 6
            // with the name index.
            row = EarlyRankingRow(rank, 501 + who, kPlayers[who], level, title, static_cast<int32_t>(who % 6 + 1),
                                  2600 - step * 45);
            break;
          }
          record.rows[i] = row;
        }
        // The stored page count equals the count RequestEarlyPage derives for a page past the end,
        // so both answers agree.
        g_heads.earlyPages[{list, sub, page}] = record;
      }
    }
  }
  // Only these three pairs have headings; a heading request for any other pair publishes nothing.
  g_heads.earlyHeadings[{kEarlyGuildList, kEarlyGuildRegular}] = {kEarlyGuildList, kEarlyGuildRegular, 3, 7};
  g_heads.earlyHeadings[{kEarlyGuildList, kEarlyGuildKnockout}] = {kEarlyGuildList, kEarlyGuildKnockout, 2, 0};
  g_heads.earlyHeadings[{kEarlyHomeGameList, 0}] = {kEarlyHomeGameList, 0, 5, 4};
  STRU_EARLY_RANKING_STANDING standing;
  standing.dwLevel = 62;
  standing.byTitleLen = CopyText(L"侠义之士", standing.szTitle);
  standing.nCalculus = 1260;
  standing.nCent = 87;
  standing.byClanLen = CopyText(L"听雨楼", standing.szClan);
  standing.dwGuildOldRank = 4;
  const uint16_t places[kEarlyListCount] = {37, 52, 2, 118, 64, 23, 41};
  // Every list gets the same standing but its own place, so a standing request publishes both a
  // position and a standing.
  for (uint8_t list = 0; list < kEarlyListCount; ++list) {
    g_heads.earlyStandings[list] = standing;
    g_heads.earlyPlaces[list] = places[list];
  }
}

}  // namespace quenby

IHeadsLogic* GetHeadsLogic() { return &quenby::g_logic; }
