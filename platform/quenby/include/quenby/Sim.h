#pragma once
// The in-memory game logic behind GetGlobalGameCore.
//
// State is plain structs that tests and the demo host set directly
// (quenby::Sim().Hero().level = 30). Every request the library makes is appended
// to the request log; a request may have a scripted answer that publishes the
// messages the real game would send.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "quenby/GameCore.h"

namespace quenby {

// One logged call: operation name and its arguments as text.
struct SimRequest {
  std::string op;
  std::vector<std::string> args;
  // "op(a,b)"
  std::string Text() const;
};

struct SimHero {
  uint32_t id = 10001;
  uint32_t objectId = 10001;
  int32_t level = 1;
  std::wstring name = L"Hero";
  int64_t money = 0;
  int32_t mapX = 0;
  int32_t mapY = 0;
  // 0 and 1 the play-time counters (with their limits); 0 to 4 the counters the exit summary shows.
  uint32_t counter[5] = {0, 0, 0, 0, 0};
  uint32_t counterLimit[2] = {0, 0};
  uint32_t buildSuitValue = 0;
  bool arenaFlag = false;
  bool seeInfo = false;
  int32_t headPicId = 0;  // the head-picture table's id
};

struct SimGameState {
  int32_t state = 7;  // the login scene
  int32_t subState = 0;
};

struct SimOptions {
  uint8_t sound1On = 1;
  float sound1Volume = 1.0f;
  uint8_t sound2On = 1;
  float sound2Volume = 1.0f;
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  bool present = true;  // false: GetOptionStore gives null
};

// A hint record with its template kept by the simulation.
struct SimHint {
  uint8_t inRegionA = 1;
  uint8_t inRegionB = 0;
  uint8_t inChat = 0;
  uint8_t msgBoxKind = 0;
  uint32_t param = 0xFFFFFFFF;
  std::wstring text;
  bool hasTemplate = true;
};

struct SimCore {
  bool initFails = false;  // Init answers null
  bool inited = false;
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  bool active = true;
  IMessagePublisher* publisher = nullptr;
  CSoundMgr* soundMgr = nullptr;
  CVCRModule* vcrModule = nullptr;
  std::vector<std::string> memoryLog;  // lines of LogMemory
  uint32_t updates = 0;                // IGameCore::Update calls and the time they carried
  uint64_t updatedMs = 0;
};

class CGameSim {
 public:
  CGameSim();
  ~CGameSim();
  CGameSim(const CGameSim&) = delete;
  CGameSim& operator=(const CGameSim&) = delete;

  SimHero& Hero() { return m_hero; }
  SimGameState& State() { return m_state; }
  SimOptions& Options() { return m_options; }
  SimCore& Core() { return m_core; }

  // String table.
  void SetText(uint32_t id, const std::wstring& text);
  void SetHint(uint32_t id, const SimHint& hint);
  // A hint record of a plain region-A line with that template.
  void SetHintText(uint32_t id, const std::wstring& text);
  // Frame ids (names without an entry answer 255).
  void SetFrameId(const std::wstring& frameName, uint8_t id);
  // Quest data: a unit that may speak chatter lines.
  void SetUnitChatter(uint32_t unitId, bool enabled, const std::vector<STRU_CHATTER_ENTRY>& entries);

  // Request log.
  const std::vector<SimRequest>& Requests() const { return m_requests; }
  size_t CountRequests(const std::string& op) const;
  void ClearRequests() { m_requests.clear(); }
  // Lifecycle calls on the core (Init, SetPublisher, OnActivate, ...), same form.
  const std::vector<SimRequest>& CoreCalls() const { return m_coreCalls; }
  void ClearCoreCalls() { m_coreCalls.clear(); }

  // Scripted answers: run after a request of that operation is logged.
  using Answer = std::function<void(CGameSim& sim, const SimRequest& request)>;
  void OnRequest(const std::string& op, Answer answer);
  // Shorthand: answer op by publishing one message.
  void AnswerWith(const std::string& op, uint32_t id, uintptr_t wparam = 0, uintptr_t lparam = 0);
  // The same with a record in lparam that the answer owns: it lives as long as the answer, so a
  // scenario run again cannot leave an earlier answer pointing at freed bytes.
  void AnswerWithRecord(const std::string& op, uint32_t id, uintptr_t wparam, std::vector<uint8_t> record);
  void ClearAnswers() { m_answers.clear(); }

  // Publishes through the publisher the library gave the core; false without one.
  bool Publish(uint32_t id, uintptr_t wparam = 0, uintptr_t lparam = 0);

  // Used by the interface objects.
  void Record(const std::string& op, std::vector<std::string> args);
  void RecordCore(const std::string& op, std::vector<std::string> args);

  // Everything back to its initial state (the game core object stays the same).
  void Reset();

 private:
  friend class CSimGameCore;
  friend IGameCore* ::GetGlobalGameCore();
  SimHero m_hero;
  SimGameState m_state;
  SimOptions m_options;
  SimCore m_core;
  std::map<uint32_t, std::wstring> m_texts;
  std::map<uint32_t, SimHint> m_hints;
  mutable std::map<uint32_t, STRU_HINT_TEXT_INFO> m_hintViews;
  std::map<std::wstring, uint8_t> m_frameIds;
  std::vector<uint32_t> m_chatterUnits;
  std::map<uint32_t, STRU_TASK_UNIT_RECORD> m_units;
  std::vector<SimRequest> m_requests;
  std::vector<SimRequest> m_coreCalls;
  std::multimap<std::string, Answer> m_answers;
  class CSimGameCore* m_coreObj;
};

// The simulation behind GetGlobalGameCore.
CGameSim& Sim();
// Shorthand for Sim().Reset().
void ResetSim();

// Argument text helpers for Record.
std::string Arg(int64_t v);
std::string Arg(const wchar_t* text);
std::string Arg(const std::wstring& text);

}  // namespace quenby
