#pragma once
// The Lua script module over Lua 5.1. A module runs one script (file or text) in a Lua state of
// its own; the script calls the host back through the ILuaScript operations, bound as global
// functions of the same names. A script error is logged and reported by the run's result (and to
// the host through SetScriptError); it never ends the program.
//
// Scripts run in a reduced library set: base (without dofile, loadfile, load, loadstring,
// require), string, table and math. Script files are read through the game's file system.

#include <string>

class ILuaScript;

enum ELuaResult {
  LUA_RESULT_OK = 0,
  LUA_RESULT_NOT_AVAILABLE = 1,  // no Lua state (the module could not be set up)
  LUA_RESULT_ERROR = 2,          // the script failed to load or raised an error
};

struct lua_State;

class CLuaScriptModule {
 public:
  // A module calling back into host; a module made without a host calls the default host.
  // Null only when Lua cannot be set up.
  static CLuaScriptModule* Create(ILuaScript* host = nullptr);
  static void Destroy(CLuaScriptModule* module);
  static bool IsAvailable();
  // The host of modules made without one (the interface manager sets itself).
  static void SetDefaultHost(ILuaScript* host);
  static ILuaScript* GetDefaultHost();

  void CreateBindings();
  void DestroyBindings();
  bool HasBindings() const { return m_bindings; }

  // path: a game file name in the system code page (GBK). Texts of scripts are GBK too.
  ELuaResult ExecuteFile(const char* path);
  ELuaResult ExecuteString(const char* text);
  ELuaResult ExecuteString(const std::string& text) { return ExecuteString(text.c_str()); }

  ILuaScript* GetHost() const { return m_host; }
  // The host the bindings call now: the module's own, else the default host.
  ILuaScript* CallTarget() const;
  // The reason of the last failed run.
  const std::string& GetLastError() const { return m_lastError; }
  // Depth of runs in progress on this module (a script may make the host run another).
  int RunDepth() const { return m_depth; }

 private:
  explicit CLuaScriptModule(ILuaScript* host);
  ~CLuaScriptModule();
  ELuaResult Run(const std::string& chunk, const std::string& chunkName);

  ILuaScript* m_host;
  lua_State* m_lua = nullptr;
  bool m_bindings = false;
  int m_depth = 0;
  std::string m_lastError;
};

namespace skelmor {
// GBK text to wide text and back (invalid bytes become U+FFFD / '?').
std::wstring GbkToWide(const std::string& text);
std::string WideToGbk(const std::wstring& text);
}  // namespace skelmor
