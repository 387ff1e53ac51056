#include "skelmor/LuaScriptModule.h"

#include "brunnet/Brunnet.h"

CLuaScriptModule* CLuaScriptModule::Create(ILuaScript* host) { return new CLuaScriptModule(host); }

void CLuaScriptModule::Destroy(CLuaScriptModule* module) { delete module; }

bool CLuaScriptModule::IsAvailable() { return false; }

void CLuaScriptModule::CreateBindings() { m_bindings = true; }

void CLuaScriptModule::DestroyBindings() { m_bindings = false; }

ELuaResult CLuaScriptModule::ExecuteFile(const char* path) {
  m_lastError = "Lua is not available in this build";
  LogText((std::string("Lua: not run (not available): ") + (path ? path : "")).c_str());
  return LUA_RESULT_NOT_AVAILABLE;
}

ELuaResult CLuaScriptModule::ExecuteString(const char*) {
  m_lastError = "Lua is not available in this build";
  LogText("Lua: script text not run (not available)");
  return LUA_RESULT_NOT_AVAILABLE;
}
