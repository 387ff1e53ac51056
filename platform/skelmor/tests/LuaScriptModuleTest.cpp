#include <gtest/gtest.h>

#include "brunnet/Brunnet.h"
#include "skelmor/LuaScriptModule.h"

namespace {

// Scripts are not run in this build: every run reports it and nothing else happens.
TEST(LuaScriptModule, RunsReportNotAvailable) {
  brunnet::SetLogFile("");
  brunnet::ClearLog();
  EXPECT_FALSE(CLuaScriptModule::IsAvailable());
  ILuaScript* host = reinterpret_cast<ILuaScript*>(0x10);
  CLuaScriptModule* mod = CLuaScriptModule::Create(host);
  ASSERT_NE(mod, nullptr);
  EXPECT_EQ(mod->GetHost(), host);
  mod->CreateBindings();
  EXPECT_TRUE(mod->HasBindings());
  EXPECT_EQ(mod->ExecuteFile("data//lua//Start_Lua_3.lua"), LUA_RESULT_NOT_AVAILABLE);
  EXPECT_EQ(mod->ExecuteString("print('x')"), LUA_RESULT_NOT_AVAILABLE);
  EXPECT_EQ(mod->ExecuteString(std::string()), LUA_RESULT_NOT_AVAILABLE);
  EXPECT_EQ(mod->ExecuteFile(nullptr), LUA_RESULT_NOT_AVAILABLE);
  EXPECT_FALSE(mod->GetLastError().empty());
  EXPECT_TRUE(brunnet::LogContains("Start_Lua_3.lua"));
  mod->DestroyBindings();
  EXPECT_FALSE(mod->HasBindings());
  CLuaScriptModule::Destroy(mod);
  CLuaScriptModule::Destroy(nullptr);
  CLuaScriptModule* hostless = CLuaScriptModule::Create();
  EXPECT_EQ(hostless->GetHost(), nullptr);
  CLuaScriptModule::Destroy(hostless);
}

}  // namespace
