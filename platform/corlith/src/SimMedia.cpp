/*
 * Keeps one global SimMediaState that every simulated object writes into: each call becomes a text
 * line in calls, each Pump a count in pumps, and construction and destruction move liveObjects.
 * OpenModule hands out the addresses of two private globals as module handles. MakeSimulatedObject
 * builds an object only for the Corlith handle, and only after checking missingExports. Objects
 * delete themselves in Release, so a test can compare liveObjects with zero to see that every one
 * was released.
 */
#include "corlith/SimMedia.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "corlith/MediaFilePlay.h"
#include "corlith/MediaRoom.h"

namespace corlith {
namespace {

SimMediaState g_state;
// The simulated modules' handles: addresses that no system module can have.
char g_corlithModule;
char g_vantrelModule;

HMODULE CorlithHandle() { return reinterpret_cast<HMODULE>(&g_corlithModule); }
HMODULE VantrelHandle() { return reinterpret_cast<HMODULE>(&g_vantrelModule); }

std::string U(uint32_t v) { return std::to_string(v); }

// Null text is logged as "(null)", so the line still shows that the argument was passed.
std::string Text(const char* text) { return text ? std::string(text) : std::string("(null)"); }

void Call(const std::string& object, const std::string& op, std::initializer_list<std::string> args = {}) {
  std::string line = object + "." + op + "(";
  bool first = true;
  for (const std::string& a : args) {
    if (!first) line += ",";
    line += a;
    first = false;
  }
  g_state.calls.push_back(line + ")");
}

// The Corlith handle has no case of its own, so passing it logs "other", the same as any
// non-simulated handle.
std::string ModuleName(HMODULE module) {
  if (module == VantrelHandle()) return "Vantrel";
  return module ? "other" : "null";
}

// What every simulated object shares: its name in the call log, pump counting and its lifetime.
template <typename Base>
class CSimObject : public Base {
 public:
  explicit CSimObject(const char* name) : m_name(name) { ++g_state.liveObjects; }
  ~CSimObject() override { --g_state.liveObjects; }
  void Pump() override { ++g_state.pumps[m_name]; }
  void Close() override { Call(m_name, "Close"); }
  // The object deletes itself, so the pointer must not be used after Release; the destructor
  // lowers liveObjects.
  void Release() override {
    Call(m_name, "Release");
    delete this;
  }

 protected:
  void Log(const std::string& op, std::initializer_list<std::string> args = {}) { Call(m_name, op, args); }
  std::string m_name;
};

template <typename Base>
class CSimRoomObject : public CSimObject<Base> {
 public:
  using CSimObject<Base>::CSimObject;
  bool Connect(uint32_t userId, const char* address, uint16_t port) override {
    this->Log("Connect", {U(userId), Text(address), U(port)});
    return true;
  }
  void SetVideoModule(HMODULE module) override { this->Log("SetVideoModule", {ModuleName(module)}); }
};

class CSimTeam : public CSimRoomObject<IMediaTeam> {
 public:
  CSimTeam() : CSimRoomObject<IMediaTeam>("Team") {}
  void Start() override { Log("Start"); }
  void SetVideoDevice(const char* name) override { Log("SetVideoDevice", {Text(name)}); }
  void JoinConference(uint32_t userId, uint32_t a, uint32_t teamId, uint32_t b, uint32_t c, uint32_t d, uint32_t e,
                      uint32_t f, uint32_t g, uint32_t h) override {
    Log("JoinConference", {U(userId), U(a), U(teamId), U(b), U(c), U(d), U(e), U(f), U(g), U(h)});
  }
  void LeaveConference(uint32_t teamId, uint32_t userId, uint32_t a, uint32_t b) override {
    Log("LeaveConference", {U(teamId), U(userId), U(a), U(b)});
  }
};

// The file player ends a file after a fixed number of pumps.
class CSimFilePlay : public CSimObject<IMediaFilePlay> {
 public:
  static constexpr int kPumpsPerFile = 300;
  CSimFilePlay() : CSimObject<IMediaFilePlay>("FilePlay") {}
  // The base count runs on every pump, even after the file is finished; only the remaining count
  // stops at zero.
  void Pump() override {
    CSimObject<IMediaFilePlay>::Pump();
    if (m_left > 0) --m_left;
  }
  void Stop() override {
    Log("Stop");
    m_left = 0;
  }
  void SetCallBack(ICorlithCallBack* callback) override { Log("SetCallBack", {callback ? "set" : "null"}); }
  bool Play(const char* file) override {
    Log("Play", {Text(file)});
    // Every Play restarts the count, so a file finishes 300 pumps after its latest Play; before
    // any Play, IsFinished is already true.
    m_left = kPumpsPerFile;
    return true;
  }
  bool IsFinished() override { return m_left == 0; }
  void SetVideoModule(HMODULE module) override { Log("SetVideoModule", {ModuleName(module)}); }

 private:
  int m_left = 0;
};

ICorlithObject* MakeSimObject(const char* exportName) {
  const std::string name = exportName ? exportName : "";
  auto& missing = g_state.missingExports;
  // The missing list is checked first, so any known export can be made to answer null.
  if (std::find(missing.begin(), missing.end(), name) != missing.end()) return nullptr;
  if (name == CORLITH_GET_CHAT) return new CSimRoomObject<IMediaChat>("Chat");
  if (name == CORLITH_GET_TEAM) return new CSimTeam();
  if (name == CORLITH_GET_VIDEO_ADJUST) return new CSimRoomObject<IMediaVideoAdjust>("VideoAdjust");
  if (name == CORLITH_GET_FILE_PLAY) return new CSimFilePlay();
  return nullptr;
}

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

SimMediaState& SimMedia() { return g_state; }

void InstallSimMedia() { g_state.installed = true; }

// Assigning a fresh state also clears installed, so OpenModule goes back to the system loader.
void ResetSimMedia() { g_state = SimMediaState(); }

bool IsSimulatedModule(HMODULE module) { return module && (module == CorlithHandle() || module == VantrelHandle()); }

HMODULE OpenModule(const std::wstring& path) {
  if (g_state.installed) {
    if (EndsWith(path, CORLITH_MODULE_NAME)) {
      g_state.opened.push_back("Corlith");
      return CorlithHandle();
    }
    if (EndsWith(path, L"Vantrel.DLL")) {
      if (g_state.videoModuleMissing) return nullptr;
      g_state.opened.push_back("Vantrel");
      return VantrelHandle();
    }
  }
  // Any other name, or any name while the simulation is not installed, goes to the system loader.
  return LoadModule(path.c_str());
}

ICorlithObject* MakeSimulatedObject(HMODULE module, const char* exportName) {
  // A Vantrel handle, or any other handle, makes no objects.
  return module == CorlithHandle() ? MakeSimObject(exportName) : nullptr;
}

}  // namespace corlith
