// The story script of the assets runs through the manager: it queues its scene, playback locks
// input, hides the interface, draws its effects, and gives everything back at its end.
#include <gtest/gtest.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "Mgr/ScriptPlayer.h"
#include "Testbed.h"
#include "frames/chat/BlebMgrs.h"
#include "frames/chat/ChatBlebFrame.h"
#include "wendrel/RichEdit.h"
#include "moltra/Engine.h"
#include "skelmor/LuaScriptModule.h"
#include "win32/Win32.h"
#include "wnd/BaseDlg.h"
#include "wnd/FrameRegistry.h"

namespace {

const wchar_t* const kBars[] = {L"HeadFrame", L"FuncBar0Frame", L"FuncBar1Frame", L"FuncBar2Frame",
                                L"FuncBar3Frame", L"FastkeyFrame", L"ChatInputFrame"};

// The heads-up windows of kBars are still stand-ins, which keep off the screen: plain frames that
// show themselves take their place, so the test sees what the script hides and gives back.
CTestbed::Options WithHeadsUpWindows() {
    CTestbed::Options options;
    options.prepare = [](const std::string&) {
        for (const wchar_t* name : {L"HeadFrame", L"FastkeyFrame", L"ChatInputFrame"})
            CFrameRegistry::Instance().Register(name, &MakeFrame<CBaseDlg>);
    };
    return options;
}

void RunStory(CGuiMgr& mgr, const char* path) {
    CLuaScriptModule* module = CLuaScriptModule::Create(&mgr);
    ASSERT_NE(nullptr, module);
    module->CreateBindings();
    ASSERT_EQ(LUA_RESULT_OK, module->ExecuteFile(path)) << module->GetLastError();
    module->DestroyBindings();
    CLuaScriptModule::Destroy(module);
}

// The walking state with its bars, as after log-on.
void EnterWalkingState(CTestbed& tb) {
    tb.Sim().State().state = 0;
    tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);
    for (const wchar_t* bar : kBars)
        ASSERT_TRUE(tb.Shown(bar));
}

// A left press on the bare screen, where no window is.
void PressScreen(CTestbed& tb) {
    const LPARAM at = static_cast<LPARAM>((300 << 16) | 512);
    tb.MoveMouse(512, 300);
    tb.Mgr().WndProc(nullptr, WM_LBUTTONDOWN, 0, at);
    tb.Mgr().WndProc(nullptr, WM_LBUTTONUP, 0, at);
}

// A hero line of the script rises over the hero when its time comes, the hero's name in place of
// "/s", and playback ends once it has been said.
TEST(StoryScript, TheHeroSpeaksItsLineInABubble) {
    CTestbed tb(WithHeadsUpWindows());
    CGuiMgr& mgr = tb.Mgr();
    EnterWalkingState(tb);
    tb.Sim().Hero().name = L"Ann";
    CLuaScriptModule* module = CLuaScriptModule::Create(&mgr);
    ASSERT_NE(nullptr, module);
    module->CreateBindings();
    ASSERT_EQ(LUA_RESULT_OK,
              module->ExecuteString("BeginScriptScene()\nShowFormatText2('I am /s.', 200)\nSortScriptLists()"))
        << module->GetLastError();
    module->DestroyBindings();
    CLuaScriptModule::Destroy(module);
    const uint32_t hero = tb.Sim().Hero().id;
    tb.Tick(100);
    EXPECT_TRUE(mgr.GetChatBlebMgr()->GetBlebs(hero).empty()) << "not before its time";
    for (int i = 0; i < 4; ++i)
        tb.Tick(50);
    const auto said = mgr.GetChatBlebMgr()->GetBlebs(hero);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0]->GetContent()->StreamOut(), L"I am Ann.");
}

TEST(StoryScript, ThePlayerClicksTheStoryToItsEnd) {
    CTestbed tb(WithHeadsUpWindows());
    CGuiMgr& mgr = tb.Mgr();
    EnterWalkingState(tb);
    RunStory(mgr, "data//lua//Story_1.lua");
    tb.Tick(16);
    for (const wchar_t* bar : kBars)
        EXPECT_FALSE(tb.Shown(bar));
    EXPECT_TRUE(mgr.IsInputLocked());

    // Moving over the scene hovers nothing meanwhile.
    tb.Mgr().SetCursorType(3);
    tb.MoveMouse(500, 320);
    EXPECT_EQ(tb.Mgr().GetCursorMgr()->GetCursorType(), 3);

    // Without clicks the dialogue waits for good.
    for (int i = 0; i < 400; ++i)
        tb.Tick(50);
    EXPECT_TRUE(mgr.IsScriptMode());
    EXPECT_TRUE(mgr.IsScriptPaused());

    int clicks = 0;
    for (int i = 0; i < 2000 && mgr.IsScriptMode(); ++i) {
        if (i % 10 == 0 && mgr.IsInputLocked()) {
            PressScreen(tb);
            ++clicks;
        }
        tb.Tick(50);
    }
    EXPECT_FALSE(mgr.IsScriptMode());
    EXPECT_FALSE(mgr.IsInputLocked());
    EXPECT_GT(clicks, 0);
    for (const wchar_t* bar : kBars)
        EXPECT_TRUE(tb.Shown(bar)) << std::string(bar, bar + wcslen(bar));
}

TEST(StoryScript, AScriptErrorGivesTheInterfaceBack) {
    CTestbed tb(WithHeadsUpWindows());
    CGuiMgr& mgr = tb.Mgr();
    EnterWalkingState(tb);
    RunStory(mgr, "data//lua//Story_1.lua");
    tb.Tick(16);
    EXPECT_FALSE(tb.Shown(L"FuncBar0Frame"));
    mgr.SetScriptError(L"Story_1.lua:3: bad argument");
    tb.Tick(16);
    EXPECT_FALSE(mgr.IsScriptMode());
    EXPECT_TRUE(mgr.GetScriptError().empty());
    EXPECT_FALSE(mgr.IsInputLocked());
    ASSERT_FALSE(win32::MessageBoxes().empty());
    EXPECT_EQ(win32::MessageBoxes().back().text, L"Story_1.lua:3: bad argument");
    for (const wchar_t* bar : kBars)
        EXPECT_TRUE(tb.Shown(bar)) << std::string(bar, bar + wcslen(bar));
}

TEST(StoryScript, PlaysToItsEndAndGivesTheInterfaceBack) {
    CTestbed tb(WithHeadsUpWindows());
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
