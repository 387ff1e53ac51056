// The estate's workers in the simulation: works, sprite rows, treasure, points and the option flag.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <map>

#include "quenby/Sim.h"
#include "quenby/SimSpriteWork.h"
#include "quenby/Skills.h"
#include "SimEarlyBases.h"

namespace quenby {

namespace {

// Shared state for every class and function in this file: the works, slot data, points, treasure,
// icons and flags. The reset and demo functions below replace it whole. Pointers into `works`
// become invalid after any push_back or erase.
SimEstateSprites g_sprites;

// Linear search over the works in vector order. The pointer it returns is valid only until the
// next push_back or erase on `works`.
SimSpriteWork* FindById(int32_t id) {
  for (SimSpriteWork& w : g_sprites.works)
    if (w.id == id) return &w;
  return nullptr;
}

// A work seen through IHomeWork: the record is looked up by id at every read, so a view handed out
// earlier reads a finished work as empty rather than freed memory.
class CSpriteWorkView final : public IHomeWork, public IHomeWorkIds {
 public:
  // The view's only state. Each getter except GetId resolves the id again through FindById, and
  // returns 0 once that work is gone.
  int32_t id = 0;
  uint8_t GetWorkerKind() const override { return Get() ? Get()->worker : 0; }
  uint8_t GetContentKind() const override { return Get() ? Get()->kind : 0; }
  uint8_t GetProgress() const override { return Get() ? Get()->progress : 0; }
  uint32_t GetRemainingMinutes() const override { return Get() ? Get()->remainingMinutes : 0; }
  int32_t GetId() const override { return id; }
  int32_t GetTargetElement() const override { return Get() ? Get()->targetElement : 0; }
  int32_t GetParam() const override { return Get() ? Get()->param : 0; }

 private:
  const SimSpriteWork* Get() const { return FindById(id); }
};

// Keeps one view per work id in a function-local static map that lives for the whole program. The
// returned pointer therefore stays valid, and repeated calls for the same id return the same
// object. A null work gives a null view.
IHomeWork* View(const SimSpriteWork* work) {
  static std::map<int32_t, CSpriteWorkView> views;
  if (!work) return nullptr;
  CSpriteWorkView& view = views[work->id];
  view.id = work->id;
  return &view;
}

// A stopped work ends as the server ends it.
void EndWork(int32_t workId) {
  SimSpriteWork* work = FindById(workId);
  if (!work) return;
  // The worker is copied before the erase because erasing invalidates `work`, and the event below
  // still needs the worker.
  const uint8_t worker = work->worker;
  // Erases only the first record with this id.
  for (auto it = g_sprites.works.begin(); it != g_sprites.works.end(); ++it)
    if (it->id == workId) {
      g_sprites.works.erase(it);
      break;
    }
  // The event carries the worker at byte 5 of the record and the work id at bytes 8 to 11.
  PublishWorkEvent(0x200722, 0x80000000u, 5, worker, workId);
}

class CHomeWorkMgr final : public IHomeWorkMgr {
 public:
  // The two int parameters are ignored. The result is the first work of that worker in vector
  // order, or null.
  IHomeWork* FindWork(uint8_t worker, int32_t, int32_t) override {
    for (const SimSpriteWork& w : g_sprites.works)
      if (w.worker == worker) return View(&w);
    return nullptr;
  }
  IHomeWork* FindWorkById(int32_t workId) override { return View(FindById(workId)); }
  // Returns an empty string for a worker that has no status text.
  std::wstring GetWorkerStatusText(uint8_t worker) const override {
    auto it = g_sprites.statusTexts.find(worker);
    return it == g_sprites.statusTexts.end() ? std::wstring() : it->second;
  }
  // The call is always recorded, but the work ends only while answerRequests is set. Otherwise the
  // works stay as they were.
  void StopWork(int32_t workId, int32_t param) override {
    Sim().Record("IHomeWorkMgr::StopWork", {Arg(workId), Arg(param)});
    if (g_sprites.answerRequests) EndWork(workId);
  }
};

class CGameOptions final : public IGameOptions {
 public:
  // Reads and writes the same flag that FillDemoEstateSprites sets, but GetGameOptions hands this
  // object out only while optionsPresent is set.
  bool IsSpriteAutoInput() const override { return g_sprites.autoInput; }
  void SetSpriteAutoInput(bool on) override {
    Sim().Record("IGameOptions::SetSpriteAutoInput", {Arg(on ? 1 : 0)});
    g_sprites.autoInput = on;
  }
};

}  // namespace

SimEstateSprites& EstateSprites() { return g_sprites; }
// Replaces the whole state, so answerRequests and optionsPresent return to their defaults too.
void ResetEstateSprites() { g_sprites = SimEstateSprites(); }

// The record is static, so the address passed to Publish stays valid after return. Each call
// overwrites it, so a reader sees only the latest event. For example, engagestart passes
// workerByte 13, so the worker lands in record[13]. A workerByte of 32 or more leaves the worker
// out.
void PublishWorkEvent(uint32_t id, uint32_t result, size_t workerByte, uint8_t worker, int32_t workId,
                      uint32_t ownResult) {
  // Field by field, as the game lays the record out; bytes the window does not read stay zero.
  static uint8_t record[32];
  std::memset(record, 0, sizeof(record));
  std::memcpy(record + 4, &ownResult, 4);
  std::memcpy(record + 8, &workId, 4);
  // This runs after the two copies, so a workerByte from 4 to 11 overwrites one byte of ownResult
  // or workId.
  if (workerByte < sizeof(record)) record[workerByte] = worker;
  // The record is handed over as its address in integer form.
  Sim().Publish(id, result, reinterpret_cast<uintptr_t>(record));
}

IHomeWorkMgr* CSimSpriteWorkExt::GetHomeWorkMgr() {
  static CHomeWorkMgr mgr;
  return &mgr;
}
IGameOptions* CSimSpriteWorkExt::GetGameOptions() {
  static CGameOptions options;
  // Callers get null unless optionsPresent is set.
  return g_sprites.optionsPresent ? &options : nullptr;
}
// A slot is open only if its worker number is in openSlots.
bool CSimSpriteWorkExt::IsSpriteSlotOpen(uint8_t worker) const { return g_sprites.openSlots.count(worker) != 0; }
uint8_t CSimSpriteWorkExt::GetSpriteSlotCount() const { return g_sprites.slotCount; }
int32_t CSimSpriteWorkExt::GetPowerPoints() const { return g_sprites.powerPoints; }
// A worker with no treasure entry reads as 0.
int32_t CSimSpriteWorkExt::GetSpriteTreasure(uint8_t worker) const {
  auto it = g_sprites.treasure.find(worker);
  return it == g_sprites.treasure.end() ? 0 : it->second;
}
// The call is always recorded. Only while answering does it zero the points and publish event
// 0xAB1 with result 0 and no payload.
void CSimSpriteWorkExt::PickupPoints() {
  Sim().Record("IHome::PickupPoints", {});
  if (!g_sprites.answerRequests) return;
  g_sprites.powerPoints = 0;
  Sim().Publish(0xAB1, 0, 0);
}
// Follows the same path as IHomeWorkMgr::StopWork.
void CSimSpriteWorkExt::StopElementWork(int32_t workId) {
  Sim().Record("IHome::StopElementWork", {Arg(workId)});
  if (g_sprites.answerRequests) EndWork(workId);
}
// True if any bit of mask is set in rights, so a mask of 0 is always false.
bool CSimSpriteWorkExt::HasRight(uint32_t mask) const { return (g_sprites.rights & mask) != 0; }
// The pointer refers into the icons map and stays valid until that entry is erased or the state is
// replaced.
const STRU_WORK_ICON_PROPERTIES* CSimSpriteWorkExt::GetWorkIconProperties(uint8_t kind) const {
  auto it = g_sprites.icons.find(kind);
  return it == g_sprites.icons.end() ? nullptr : &it->second;
}

void FillDemoEstateSprites() {
  SimEstateSprites& s = g_sprites;
  // Starts from a fresh state, so nothing from an earlier scenario survives.
  s = SimEstateSprites();
  s.works = {{701, kWorkerButler, 3, 30, 95, 0, 1},
             {702, 3, 0, 45, 90, 12, 2},
             {703, 5, 4, 80, 25, 0, 3}};
  // Only worker 4 has a status text. Every other worker reads an empty string.
  s.statusTexts[4] = L"等待雇佣";
  s.openSlots = {3, 4, 5, 6};
  s.slotCount = 4;
  s.powerPoints = 1260;
  s.treasure = {{3, 5200}, {4, 0}, {5, 1800}, {6, 0}};
  s.autoInput = true;
  s.rights = kRightSpriteMoney;
  // The kinds' icons: build, maintain, collect, world collecting, produce, care.
  const wchar_t* const kImages[] = {L"GameLook/Glow0", L"GameLook/Glow1", L"GameLook/Glow2",
                                    L"GameLook/Glow3", L"GameLook/ItemSlotEffect", L"GameLook/AlarmMark"};
  // Gives one icon to each kind from 0 to 5, each with a single "Image" property taken from the
  // list above.
  for (uint8_t kind = 0; kind < 6; ++kind) s.icons[kind].properties = {{L"Image", kImages[kind]}};
  // From here on, StopWork, StopElementWork and PickupPoints change the state as well as record.
  s.answerRequests = true;
}

// Verbs (message SIM_SCENARIO_MSG): "engage" fills the demo estate; "engagestart W|K" starts a work of
// kind K for worker W (MSG 0x200721); "engageprogress N" moves every work N percent on;
// "engagedone W" ends worker W's work (MSG 0x200723).
bool RunEstateSpritesScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  // A missing argument reads as 0, and so does text that wcstol cannot parse.
  auto number = [&](size_t i) -> long { return i < args.size() ? std::wcstol(args[i].c_str(), nullptr, 10) : 0; };
  // Splitting an empty argument string can give one empty argument, so that case also counts as no
  // arguments.
  const bool bare = args.empty() || (args.size() == 1 && args[0].empty());
  if (verb == L"engage" && bare) {
    FillDemoEstateSprites();
    return true;
  }
  if (verb == L"engagestart" && args.size() == 2) {
    const long worker = number(0), kind = number(1);
    // The worker must be 0 to 6 and the kind must fit a uint8_t. Out-of-range values make the verb
    // fail.
    if (worker < 0 || worker > 6 || kind < 0 || kind > 255) return false;
    // Takes the first free id from 800 up. For example, if 800 and 801 are in use, the new work
    // gets 802.
    int32_t id = 800;
    while (FindById(id)) ++id;
    SimSpriteWork work;
    work.id = id;
    work.worker = static_cast<uint8_t>(worker);
    work.kind = static_cast<uint8_t>(kind);
    // Fields not set here keep SimSpriteWork's defaults.
    work.remainingMinutes = 120;
    g_sprites.works.push_back(work);
    PublishWorkEvent(0x200721, 0x80000000u, 13, work.worker, id);
    return true;
  }
  if (verb == L"engageprogress" && args.size() == 1) {
    const long step = number(0);
    // The step must be from 0 to 100 percent.
    if (step < 0 || step > 100) return false;
    for (SimSpriteWork& w : g_sprites.works) {
      // Progress is clamped at 100. For example, 95 plus a step of 10 gives 100.
      w.progress = static_cast<uint8_t>(std::min<long>(100, w.progress + step));
      // Each call takes 5 minutes off whatever the step is, and stops at 0. For example, 3 minutes
      // become 0.
      w.remainingMinutes = w.remainingMinutes > 5 ? w.remainingMinutes - 5 : 0;
    }
    return true;
  }
  if (verb == L"engagedone" && args.size() == 1) {
    // Ends only the first work of that worker and publishes with the worker at byte 5. Returns
    // false if the worker has no work.
    const long worker = number(0);
    for (auto it = g_sprites.works.begin(); it != g_sprites.works.end(); ++it)
      if (it->worker == worker) {
        const int32_t id = it->id;
        g_sprites.works.erase(it);
        PublishWorkEvent(0x200723, 0x80000000u, 5, static_cast<uint8_t>(worker), id);
        return true;
      }
    return false;
  }
  // An unknown verb, or a known verb with the wrong argument count, is not handled.
  return false;
}

}  // namespace quenby
