// The exit summary's game logic: the activity manager's day lists and the task manager's progress.
#include "quenby/SimExit.h"

#include "quenby/Sim.h"
#include "quenby/SimItems.h"
#include "SimWorldBases.h"

namespace quenby {

namespace {
// Message published by RequestSimActivities once the request is recorded, but only when the
// summary's answer flag is set.
constexpr uint32_t kMsgActivitiesReady = 0x2004D7;
// The one summary state that every getter here reads and FillDemoSummary fills; ResetExitSummary
// replaces it with a default-constructed one, which also drops the answer flag.
SimExitSummary g_exit;

// Unlike operator[], the lookup never inserts, so the getters below leave the maps unchanged and
// report an absent key as the given fallback.
template <typename Map>
auto Find(const Map& map, uint32_t key, typename Map::mapped_type fallback) {
  auto it = map.find(key);
  return it == map.end() ? fallback : it->second;
}

// Seconds since 1970 of a local time of the day of `now`, shifted by whole days.
uint32_t At(std::time_t now, int days, int hour, int minute) {
  std::tm local{};
  localtime_r(&now, &local);
  // The day may run past the month's end; mktime normalises it, so the 31st shifted by one day
  // becomes the 1st of the next month.
  local.tm_mday += days;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = 0;
  // A negative flag lets mktime decide whether daylight saving applies on the target day, so 08:00
  // stays 08:00 on both sides of a change.
  local.tm_isdst = -1;
  return static_cast<uint32_t>(std::mktime(&local));
}
}  // namespace

SimExitSummary& ExitSummary() { return g_exit; }
void ResetExitSummary() { g_exit = SimExitSummary(); }

STRU_ACTIVITY_ENTRY MakeSimActivity(uint32_t id, const std::wstring& name, uint32_t startTime, uint32_t descId) {
  STRU_ACTIVITY_ENTRY entry{};
  entry.dwId = id;
  // The copy stops one unit short of the array so the last unit keeps the zero from
  // value-initialisation, and a longer name is cut there.
  for (size_t i = 0; i < name.size() && i + 1 < sizeof entry.szName / sizeof entry.szName[0]; ++i)
    entry.szName[i] = static_cast<char16_t>(name[i]);
  entry.dwStartTime = startTime;
  entry.dwDescId = descId;
  return entry;
}

void RequestSimActivities() {
  Sim().Record("IActivityMgr::RequestActivities", {});
  // The call is recorded whether or not an answer follows, so a run with the answer flag cleared
  // shows a window that asked and is still waiting.
  if (g_exit.answer) Sim().Publish(kMsgActivitiesReady);
}

const std::vector<uint32_t>* GetSimDayActivities(uint8_t day) {
  // Only days 0 to 2 are accepted, and a day not marked present gives null rather than an empty
  // list.
  if (day > 2 || !g_exit.dayPresent[day]) return nullptr;
  return &g_exit.days[day];
}

const STRU_ACTIVITY_ENTRY* GetSimActivity(uint32_t id) {
  auto it = g_exit.activities.find(id);
  return it == g_exit.activities.end() ? nullptr : &it->second;
}

// An event, chain or ring that was never set reads as 0.
int32_t GetSimDoneCount(uint32_t eventId) { return Find(g_exit.doneCounts, eventId, 0); }
uint8_t GetSimChainRing(uint32_t chainId) { return Find(g_exit.chainRings, chainId, uint8_t{0}); }
uint8_t GetSimChainRound(uint32_t chainId) { return Find(g_exit.chainRounds, chainId, uint8_t{0}); }

void FillDemoSummary(std::time_t now) {
  CGameSim& sim = Sim();
  sim.Hero().level = 45;
  const uint32_t counters[5] = {1280, 36500, 208, 640, 95};
  // The five demo values fill hero counter slots 0 to 4 in order.
  for (int i = 0; i < 5; ++i) sim.Hero().counter[i] = counters[i];
  Items().heroInfo.anContribution[kHonourContribution] = 620;
  g_exit.doneCounts = {{25001, 3}, {24007, 1}};
  g_exit.chainRounds = {{1, 1}, {26, 57}};
  g_exit.chainRings = {{1, 6}};
  struct Demo {
    uint32_t id;
    const wchar_t* name;
    int day, hour, minute;
    uint32_t descId;
  };
  // 每日答题, 押镖, 帮派竞赛, 夜猎 today; 答题, 垂钓, 擂台 tomorrow.
  const Demo kDemo[] = {{501, L"\u6bcf\u65e5\u7b54\u9898", 0, 8, 0, 1},  {506, L"\u62bc\u9556", 0, 15, 0, 6},
                        {502, L"\u5e2e\u6d3e\u7ade\u8d5b", 0, 20, 0, 2}, {503, L"\u591c\u730e", 0, 21, 0, 3},
                        {511, L"\u6bcf\u65e5\u7b54\u9898", 1, 12, 30, 1}, {505, L"\u5782\u9493\u5927\u4f1a", 1, 18, 0, 5},
                        {504, L"\u6708\u4e2d\u64c2\u53f0", 1, 20, 0, 4}};
  // Clearing first lets the demo be filled twice without duplicate ids; day 2 and the day-present
  // flags are not touched here.
  g_exit.activities.clear();
  g_exit.days[0].clear();
  g_exit.days[1].clear();
  for (const Demo& demo : kDemo) {
    // Each entry's start is its local time on today or tomorrow, so {511, ..., 1, 12, 30} starts
    // tomorrow at 12:30 and its id goes into the day 1 list.
    g_exit.activities[demo.id] = MakeSimActivity(demo.id, demo.name, At(now, demo.day, demo.hour, demo.minute), demo.descId);
    g_exit.days[demo.day].push_back(demo.id);
  }
  // Whatever the hour, one of today's activities is still to come.
  g_exit.activities[503].dwStartTime = static_cast<uint32_t>(now + 3600);
}

// Only the verb "exitsummary" is handled, using the current time; its arguments are ignored and
// any other verb returns false.
bool RunExitScenario(const std::wstring& verb, const std::vector<std::wstring>&) {
  if (verb == L"exitsummary") {
    FillDemoSummary(std::time(nullptr));
    return true;
  }
  return false;
}

}  // namespace quenby
