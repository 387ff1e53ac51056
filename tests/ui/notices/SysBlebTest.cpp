// System-message bubbles: up to ten wait on the screen in arrival order; a click runs the action
// of what the bubble carries and frees it for the next message.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "data/HintData.h"
#include "frames/common/SysBlebFrame.h"
#include "frames/common/ValidateFrame.h"
#include "quenby/Notices.h"
#include "quenby/SimWorld.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

constexpr uint32_t kHint = 0x200B73, kTask = 0x200B98, kSkill = 0x200BB4;

class SysBlebTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = dynamic_cast<KZ::CSysBlebFrame*>(tb.Wnd().GetDlg(L"SysBlebFrame", true));
        ASSERT_NE(frame, nullptr);
        tb.Wnd().ShowFrame(L"SysBlebFrame", true, true);
    }
    CEGUI::Window* Button(int n) { return tb.Window("SysBlebFrame/Button" + std::to_string(n)); }
    std::vector<int> Shown() {
        std::vector<int> shown;
        for (int n = 1; n <= 10; ++n)
            if (Button(n)->isVisible())
                shown.push_back(n);
        return shown;
    }
    CTestbed tb;
    KZ::CSysBlebFrame* frame = nullptr;
};

TEST_F(SysBlebTest, TenWaitInOrderAndTheEleventhWaitsForAFreeButton) {
    for (uintptr_t task = 1; task <= 11; ++task)
        tb.Publish(kTask, 0, task);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(frame->GetTag(10)->value, 10u);
    EXPECT_TRUE(CEGUI::CWindowExt::IsAlarmOn(Button(1)));
    EXPECT_EQ(Button(1)->getTooltipText(), ToGuiString(L"系统消息"));
    // The eleventh is not lost: it takes the first button that frees up.
    EXPECT_EQ(frame->WaitingCount(), 1u);
    ASSERT_TRUE(tb.Click("SysBlebFrame/Button4"));
    EXPECT_EQ(tb.Sim().CountRequests("ITaskMgr::RequestTask"), 1u);
    EXPECT_EQ(tb.Requests().back(), "ITaskMgr::RequestTask(4," + std::to_string(tb.Sim().Hero().id) + ",255,0)");
    EXPECT_TRUE(Button(4)->isVisible());
    EXPECT_EQ(frame->GetTag(4)->value, 11u);
    EXPECT_EQ(frame->WaitingCount(), 0u);
    tb.Click("SysBlebFrame/Button5");  // so the next click on button 4 is not a double click
    ASSERT_TRUE(tb.Click("SysBlebFrame/Button4"));
    EXPECT_FALSE(Button(4)->isVisible());
    EXPECT_FALSE(CEGUI::CWindowExt::IsAlarmOn(Button(4)));
    tb.Publish(kTask, 0, 12);
    EXPECT_EQ(frame->GetTag(4)->value, 12u) << "the next message takes the freed button";
}

TEST_F(SysBlebTest, DuplicatesResetAndKinds) {
    tb.Publish(kTask, 0, 7);
    tb.Publish(kTask, 0, 7);
    EXPECT_EQ(Shown(), std::vector<int>{1}) << "the same value shows one bubble";
    // A hint definition and a task of the same number are different requests.
    STRU_HINT_INFO hint;
    tb.Publish(kTask, 0, reinterpret_cast<uintptr_t>(&hint));
    tb.Publish(kHint, 0, reinterpret_cast<uintptr_t>(&hint));
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(frame->GetTag(3)->kind, 0);
    // A reset hides the bubbles and forgets them: the same values show again.
    frame->ResetContent();
    EXPECT_TRUE(Shown().empty());
    tb.Publish(kTask, 0, 7);
    EXPECT_EQ(Shown(), std::vector<int>{1});
    // A click on a free button changes nothing.
    frame->OnButtonClicked(5);
    frame->OnButtonClicked(11);
    EXPECT_EQ(Shown(), std::vector<int>{1});
}

TEST_F(SysBlebTest, ClicksOpenTheHintAndFlashTheSkillButton) {
    tb.Sim().State().state = 0;
    STRU_HINT_DIALOG dialog;
    dialog.rich1.AppendString(STRU_FORMAT_TEXT(), L"去<c=FFFF0000>村口</c>找老村长");
    STRU_HINT_INFO hint;
    hint.dialogs.dialogs.push_back(dialog);
    tb.Publish(kHint, 0, reinterpret_cast<uintptr_t>(&hint));
    ASSERT_TRUE(tb.Click("SysBlebFrame/Button1"));
    ASSERT_TRUE(tb.Shown(L"ValidateFrame"));
    auto* text = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("ValidateFrame/Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->StreamOut(), L"去村口找老村长");
    ASSERT_TRUE(tb.Click("ValidateFrame/OKButton"));
    EXPECT_FALSE(tb.Shown(L"ValidateFrame"));

    // A second hint replaces the first; Cancel closes too.
    STRU_HINT_INFO other;
    dialog.rich1.Clear();
    dialog.rich1.AppendString(STRU_FORMAT_TEXT(), L"第二条提示");
    other.dialogs.dialogs.push_back(dialog);
    tb.Publish(kHint, 0, reinterpret_cast<uintptr_t>(&other));
    ASSERT_TRUE(tb.Click("SysBlebFrame/Button1"));
    EXPECT_EQ(text->StreamOut(), L"第二条提示");
    ASSERT_TRUE(tb.Click("ValidateFrame/CancelButton"));
    EXPECT_FALSE(tb.Shown(L"ValidateFrame"));

    STRU_SKILL_NOTICE skill;
    tb.Publish(kSkill, 0, reinterpret_cast<uintptr_t>(&skill));
    ASSERT_TRUE(tb.Click("SysBlebFrame/Button1"));
    EXPECT_TRUE(CEGUI::CWindowExt::IsAlarmOn(tb.Window("FuncBar2Frame/SkillButton")));
    tb.Sim().State().state = 7;
}

}  // namespace

namespace {

// A help link in the hint text opens the help window at its topic, unless the hero is locked.
TEST(ValidateFrameLinks, HelpLinksOpenTheHelpWindowUnlessTheHeroIsLocked) {
    CTestbed tb;
    auto* frame = dynamic_cast<KZ::CValidateFrame*>(tb.Wnd().GetDlg(L"ValidateFrame", true));
    ASSERT_NE(frame, nullptr);
    STRU_HINT_DIALOG dialog;
    dialog.rich1.AppendString(STRU_FORMAT_TEXT(), L"详见<help id=1>帮助</help>");
    STRU_HINT_INFO hint;
    hint.dialogs.dialogs.push_back(dialog);
    frame->ShowHint(hint);
    tb.Wnd().ShowFrame(L"ValidateFrame", true, true);
    int link = -1;
    for (int i = 0; i < frame->GetText().GetItemCount(); ++i)
        if (frame->GetText().GetItem(i)->type == FORMAT_INSIDEID_LINK)
            link = i;
    ASSERT_GE(link, 0);
    CEGUI::STRU_RICH_ITEM item;
    item.user = static_cast<uintptr_t>(link);
    CEGUI::RichLinkEventArgs args(tb.Window("ValidateFrame/Text"), link, item);

    quenby::World().stateFlags = 0x2000;
    EXPECT_FALSE(frame->OnLinkClicked(args));
    EXPECT_FALSE(tb.Shown(L"HelpDocFrame"));
    quenby::World().stateFlags = 0;
    EXPECT_TRUE(frame->OnLinkClicked(args));
    EXPECT_TRUE(tb.Shown(L"HelpDocFrame"));
}

}  // namespace
