// The story script of the assets runs through the manager: it queues its scene, playback locks
// input, hides the interface, draws its effects, and gives everything back at its end.
#include <gtest/gtest.h>

#include "Mgr/GuiMgr.h"
#include "Mgr/ScriptPlayer.h"
#include "Testbed.h"
#include "moltra/Engine.h"
#include "skelmor/LuaScriptModule.h"

namespace {

TEST(StoryScript, PlaysToItsEndAndGivesTheInterfaceBack) {
    CTestbed tb;
    CGuiMgr& mgr = tb.Mgr();
    CLuaScriptModule* module = CLuaScriptModule::Create(&mgr);
    ASSERT_NE(nullptr, module);
    module->CreateBindings();
    ASSERT_EQ(LUA_RESULT_OK, module->ExecuteFile("data//lua//Story_1.lua")) << module->GetLastError();
    module->DestroyBindings();
    CLuaScriptModule::Destroy(module);
    EXPECT_TRUE(mgr.IsScriptMode());

    tb.Tick(16);
    EXPECT_TRUE(mgr.IsInputLocked());
    moltra::ClearRenderCalls();
    tb.Tick(16);
    mgr.DrawScriptEffects();
    EXPECT_GT(moltra::CountRenderCalls("DrawBar"), 0u) << "fade and letterbox are drawn";

    int ticks = 0;
    while (mgr.IsScriptMode() && ticks < 5000) {
        if (mgr.IsScriptPaused())
            mgr.SkipScriptStep();  // the player clicks through the dialogue
        tb.Tick(50);
        ++ticks;
    }
    EXPECT_FALSE(mgr.IsScriptMode());
    EXPECT_FALSE(mgr.IsInputLocked());
    EXPECT_LT(ticks, 1000);
    EXPECT_EQ(0u, mgr.ScriptPlayer().QueuedCount());
}

}  // namespace
