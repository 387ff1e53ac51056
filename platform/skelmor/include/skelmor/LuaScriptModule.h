#pragma once
// The Lua script module. Present as an interface: running scripts is not
// available on this platform yet, so every run reports not-available.

#include <string>

class ILuaScript;

enum ELuaResult {
  LUA_RESULT_OK = 0,
  LUA_RESULT_NOT_AVAILABLE = 1,  // no Lua in this build
  LUA_RESULT_ERROR = 2,
};

class CLuaScriptModule {
 public:
  // A module calling back into host (may be null). Never null.
  static CLuaScriptModule* Create(ILuaScript* host = nullptr);
  static void Destroy(CLuaScriptModule* module);
  // Whether scripts can run in this build.
  static bool IsAvailable();

  void CreateBindings();
  void DestroyBindings();
  bool HasBindings() const { return m_bindings; }

  ELuaResult ExecuteFile(const char* path);
  ELuaResult ExecuteString(const char* text);
  ELuaResult ExecuteString(const std::string& text) { return ExecuteString(text.c_str()); }

  ILuaScript* GetHost() const { return m_host; }
  // The reason of the last failed run.
  const std::string& GetLastError() const { return m_lastError; }

 private:
  explicit CLuaScriptModule(ILuaScript* host) : m_host(host) {}
  ~CLuaScriptModule() = default;
  ILuaScript* m_host;
  bool m_bindings = false;
  std::string m_lastError;
};
