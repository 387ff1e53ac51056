/*
 * Runs Lua scripts, each module in its own Lua state that the constructor fills with the base,
 * table, string and math libraries and then strips of the code-loading globals. ExecuteFile reads
 * a whole file through the game file system, and ExecuteString takes text as it is. Both hand the
 * chunk to Run, which loads and calls it under an instruction-count hook and turns any failure
 * into the last error, a log line and a SetScriptError call on the host. Bindings are added and
 * removed separately by CreateBindings and DestroyBindings. The file also holds the iconv-based
 * GBK and wide-text conversions that the bindings use.
 */
#include "skelmor/LuaScriptModule.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <iconv.h>

#include <cerrno>
#include <vector>

#include "brunnet/Brunnet.h"
#include "Mgr/ILuaScript.h"
#include "dunmere/FileSystem.h"

// These are defined with the binding table in LuaBindings.cpp.
void RegisterScriptBindings(lua_State* L, CLuaScriptModule* module);
void UnregisterScriptBindings(lua_State* L);

namespace {

// This value is shared by every module built without a host. CallTarget reads it on each call, so
// changing it redirects modules that already exist.
ILuaScript* g_defaultHost = nullptr;

// Script files larger than this are refused.
constexpr int32_t kMaxScriptBytes = 1 << 20;
// A script that runs this many instructions without returning is stopped: a script that never
// ends would otherwise hold the interface thread for good.
constexpr int kInstructionBudget = 50 * 1000 * 1000;
// The hook fires every 10000 instructions and takes that amount from the budget, so the
// 50,000,000-instruction budget stops a script at the 5000th hook.
constexpr int kHookEvery = 10000;

// The remaining budget lives in the registry under a fixed key and is set by the outermost Run.
// luaL_error raised here unwinds the running script, and the lua_pcall in Run reports it like any
// other error.
void BudgetHook(lua_State* L, lua_Debug*) {
  lua_getfield(L, LUA_REGISTRYINDEX, "ombrel.budget");
  const lua_Integer left = lua_tointeger(L, -1) - kHookEvery;
  lua_pop(L, 1);
  lua_pushinteger(L, left);
  lua_setfield(L, LUA_REGISTRYINDEX, "ombrel.budget");
  if (left <= 0)
    luaL_error(L, "script stopped: it ran too long");
}

// Output is produced in 256-byte slices, each appended as it fills; E2BIG only means a slice is
// full and the loop goes on. The result is an empty string when iconv_open fails.
std::string Convert(const char* from, const char* to, const char* data, size_t size, size_t unit,
                    const char* replacement, size_t replacementSize) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1))
    return std::string();
  std::string out;
  std::vector<char> buffer(256);
  char* in = const_cast<char*>(data);
  size_t inLeft = size;
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer.data(), buffer.size() - outLeft);
    // Any other failure (invalid or cut input) adds one replacement and skips one source unit. The
    // skip is capped at what is left, so a cut sequence at the end cannot run past the input.
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      // An invalid or cut sequence: one replacement, skip one source unit.
      out.append(replacement, replacementSize);
      const size_t skip = inLeft < unit ? inLeft : unit;
      in += skip;
      inLeft -= skip;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

namespace skelmor {
std::wstring GbkToWide(const std::string& text) {
  // 0xFFFD as a wide character is passed as its raw bytes, so it lands in the output as exactly
  // one wchar_t.
  const wchar_t replacement = 0xFFFD;
  const std::string bytes = Convert("GBK", "WCHAR_T", text.data(), text.size(), 1,
                                    reinterpret_cast<const char*>(&replacement), sizeof replacement);
  // The output is raw wchar_t bytes, so dividing by sizeof(wchar_t) gives the character count.
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

std::string WideToGbk(const std::wstring& text) {
  // The source unit is one wchar_t, so each character that GBK cannot hold becomes a single '?'.
  return Convert("WCHAR_T", "GBK", reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t),
                 sizeof(wchar_t), "?", 1);
}
}  // namespace skelmor

CLuaScriptModule::CLuaScriptModule(ILuaScript* host) : m_host(host) {
  m_lua = luaL_newstate();
  if (!m_lua)
    return;
  // Only the libraries a story script needs: no files, no processes, no loading of other code.
  const luaL_Reg libs[] = {{"", luaopen_base}, {LUA_TABLIBNAME, luaopen_table}, {LUA_STRLIBNAME, luaopen_string},
                           {LUA_MATHLIBNAME, luaopen_math}};
  // Lua 5.1 libraries are opened by calling their luaopen function with the library's name; the
  // base library takes an empty name.
  for (const luaL_Reg& lib : libs) {
    lua_pushcfunction(m_lua, lib.func);
    lua_pushstring(m_lua, lib.name);
    lua_call(m_lua, 1, 0);
  }
  // These globals are cleared after the base library has set them, so a script cannot read or run
  // other code.
  for (const char* name : {"dofile", "loadfile", "load", "loadstring", "require", "module"}) {
    lua_pushnil(m_lua);
    lua_setglobal(m_lua, name);
  }
}

CLuaScriptModule::~CLuaScriptModule() {
  if (m_lua)
    lua_close(m_lua);
}

// The constructor cannot report a failure, so Create checks for the state and deletes a module
// that has none.
CLuaScriptModule* CLuaScriptModule::Create(ILuaScript* host) {
  auto* module = new CLuaScriptModule(host);
  if (!module->m_lua) {
    delete module;
    return nullptr;
  }
  return module;
}

void CLuaScriptModule::Destroy(CLuaScriptModule* module) {
  // A module in the middle of a run is not freed under its own feet.
  if (module && module->m_depth == 0)
    delete module;
}

bool CLuaScriptModule::IsAvailable() { return true; }

void CLuaScriptModule::SetDefaultHost(ILuaScript* host) { g_defaultHost = host; }
ILuaScript* CLuaScriptModule::GetDefaultHost() { return g_defaultHost; }

// The host is resolved on each call, so a module with a null host of its own follows later
// SetDefaultHost changes.
ILuaScript* CLuaScriptModule::CallTarget() const { return m_host ? m_host : g_defaultHost; }

// A second call does not register twice, and without a state nothing happens.
void CLuaScriptModule::CreateBindings() {
  if (!m_lua || m_bindings)
    return;
  RegisterScriptBindings(m_lua, this);
  m_bindings = true;
}

void CLuaScriptModule::DestroyBindings() {
  if (!m_lua || !m_bindings)
    return;
  UnregisterScriptBindings(m_lua);
  m_bindings = false;
}

// Failures before Run set the last error and log it but do not call the host's SetScriptError.
ELuaResult CLuaScriptModule::ExecuteFile(const char* path) {
  if (!path || !*path) {
    m_lastError = "no script file given";
    LogText("Lua: no script file given");
    return LUA_RESULT_ERROR;
  }
  IFileSystem* fs = GetFileSystem();
  const std::wstring name = skelmor::GbkToWide(path);
  const uint32_t handle = fs ? fs->Open(name.c_str(), L"rb") : 0;
  if (!handle) {
    m_lastError = std::string("cannot open script ") + path;
    LogText(("Lua: " + m_lastError).c_str());
    return LUA_RESULT_ERROR;
  }
  std::string chunk;
  bool ok = false;
  // The size comes from seeking with origin 2 and reading Tell, then the file is rewound with
  // origin 0. A negative size or a file over 1 MiB is refused.
  if (fs->Seek(handle, 0, 2) == 0) {
    const int32_t size = fs->Tell(handle);
    if (size >= 0 && size <= kMaxScriptBytes && fs->Seek(handle, 0, 0) == 0) {
      chunk.resize(static_cast<size_t>(size));
      // An empty file needs no Read and runs as an empty chunk.
      ok = size == 0 ||
           fs->Read(&chunk[0], static_cast<uint32_t>(size), handle) == static_cast<uint32_t>(size);
    }
  }
  fs->Close(handle);
  if (!ok) {
    m_lastError = std::string("cannot read script ") + path;
    LogText(("Lua: " + m_lastError).c_str());
    return LUA_RESULT_ERROR;
  }
  // The '@' prefix makes Lua name the file in its messages, as in "path:3: ...".
  return Run(chunk, std::string("@") + path);
}

// A null text fails without a log line or a report to the host.
ELuaResult CLuaScriptModule::ExecuteString(const char* text) {
  if (!text) {
    m_lastError = "no script text given";
    return LUA_RESULT_ERROR;
  }
  // The '=' prefix makes messages start with "script:", as in "script:1: attempt to call ...".
  return Run(text, "=script");
}

ELuaResult CLuaScriptModule::Run(const std::string& chunk, const std::string& chunkName) {
  if (!m_lua) {
    m_lastError = "no Lua state";
    return LUA_RESULT_NOT_AVAILABLE;
  }
  // The stack top is restored on both paths, so the stack does not grow from one run to the next.
  const int top = lua_gettop(m_lua);
  // Only the outermost run resets the budget and sets the hook. A run started from inside a host
  // call on the same module spends whatever the outer run has left.
  if (m_depth == 0) {
    lua_pushinteger(m_lua, kInstructionBudget);
    lua_setfield(m_lua, LUA_REGISTRYINDEX, "ombrel.budget");
    lua_sethook(m_lua, BudgetHook, LUA_MASKCOUNT, kHookEvery);
  }
  ++m_depth;
  int rc = luaL_loadbuffer(m_lua, chunk.data(), chunk.size(), chunkName.c_str());
  if (rc == 0)
    rc = lua_pcall(m_lua, 0, 0, 0);
  // The hook is removed once the outermost run ends, so later work on the state is not counted.
  --m_depth;
  if (m_depth == 0)
    lua_sethook(m_lua, nullptr, 0, 0);
  if (rc == 0) {
    lua_settop(m_lua, top);
    return LUA_RESULT_OK;
  }
  // An error value that is not a string or number, such as a table passed to error, gives no text
  // and falls back to the fixed message.
  const char* message = lua_tostring(m_lua, -1);
  m_lastError = message ? message : "unknown Lua error";
  lua_settop(m_lua, top);
  LogText(("Lua error: " + m_lastError).c_str());
  // The host shows the error and ends its playback (its error text is read once per update).
  if (ILuaScript* host = CallTarget())
    host->SetScriptError(skelmor::GbkToWide(m_lastError));
  return LUA_RESULT_ERROR;
}
