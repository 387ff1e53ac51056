// The menu base: a menu hides when it loses focus and the window manager hears of it; openers
// place it at the click, clamped or not; answers reach a menu only with its own question's tag.
#include "MenuSupport.h"

#include "../dialogs/DialogSupport.h"
#include "Recorder.h"
#include "frames/common/BlankMenuFrame.h"
#include "frames/common/FriendMenuFrame.h"
#include "frames/common/HomeEleMenuFrame.h"

namespace {

class MenuBaseTest : public MenuTest {
protected:
    KZ::CFriendMenuFrame* OpenFriendMenu(int32_t kind, uint32_t target, int x = 700, int y = 400) {
        auto* menu = Menu<KZ::CFriendMenuFrame>(L"FriendMenuFrame");
        menu->m_nTargetId = static_cast<int32_t>(target);
        menu->m_nKind = kind;
        menu->m_bOffline = false;
        menu->SetTargetName(L"阿明");
        menu->ClampToScreen();
        menu->PlaceAt(x, y, false);
        tb.Wnd().ShowFrame(L"FriendMenuFrame", true, true);
        return menu;
    }
};

TEST_F(MenuBaseTest, FocusLossHidesTheMenuAndTellsTheWindowManager) {
    tb.Sim().SetFrameId(L"FriendMenuFrame", 77);
    CRecorder recorder;
    tb.Mgr().GetPublisher()->Subscribe(MSG_FRAME_HIDDEN, &recorder);
    tb.Wnd().ShowFrame(L"TestFrameA", true, true);
    auto* menu = OpenFriendMenu(5, 501);
    ASSERT_TRUE(tb.Shown(L"FriendMenuFrame"));
    EXPECT_EQ(tb.Wnd().VisibleFrames().count(menu), 1u);

    // A right click on an item that acts on the left button only does nothing; the menu stays.
    RightClickItem("FriendMenuFrame/Menu7");
    EXPECT_TRUE(tb.Shown(L"FriendMenuFrame"));
    EXPECT_TRUE(tb.Requests().empty());

    ASSERT_TRUE(tb.Click("TestFrameA/Content"));  // the player clicks elsewhere
    EXPECT_FALSE(tb.Shown(L"FriendMenuFrame"));
    EXPECT_EQ(tb.Wnd().VisibleFrames().count(menu), 0u) << "the menu leaves the shown set";
    EXPECT_EQ(recorder.Count(MSG_FRAME_HIDDEN), 1u);
    EXPECT_EQ(recorder.got.back().w, 77u);

    // Reopening works any number of times; an item that hides the menu notifies once as well.
    OpenFriendMenu(5, 501);
    ASSERT_TRUE(tb.Shown(L"FriendMenuFrame"));
    tb.Click("FriendMenuFrame/Menu11");
    EXPECT_FALSE(tb.Shown(L"FriendMenuFrame"));
    EXPECT_EQ(recorder.Count(MSG_FRAME_HIDDEN), 2u);
    tb.Mgr().GetPublisher()->Unsubscribe(MSG_FRAME_HIDDEN, &recorder);
}

TEST_F(MenuBaseTest, OpenersPlaceTheMenuAtTheClick) {
    quenby::World().inOwnHome = true;
    STRU_MENU_ELEMENT element;
    element.ownerOps = {1, 2, 3};  // three items: the menu is 66 pixels high
    quenby::MenuWorld().ownElements[20001] = element;
    quenby::MenuWorld().homeOperations = {{1, 0x100}, {2, 0x80}, {3, 0x200}};
    struct Case {
        const char* name;
        bool blank;  // else the estate element menu
        int x, y;
        float left, top;
    };
    // 1024x768; both menus are 112 pixels wide; the blank menu is 81 high, the element menu 66.
    const Case kCases[] = {
        {"blank at the right edge", true, 1014, 100, 912, 100},
        {"blank at the corner of the screen", true, 0, 0, 0, 0},
        {"blank at the bottom", true, 300, 760, 300, 687},
        {"element clamped then moved 10 right and down", false, 1020, 760, 922, 712},
        {"element inside the screen", false, 100, 100, 110, 110},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.blank)
            tb.Mgr().ShowBlankMenu(c.x, c.y);
        else
            tb.Mgr().ShowHomeEleMenu(20001, c.x, c.y);
        const wchar_t* name = c.blank ? L"BlankMenuFrame" : L"HomeEleMenuFrame";
        ASSERT_TRUE(tb.Shown(name));
        CEGUI::Window* root = tb.Wnd().GetDlg(name, false)->GetRootWindow();
        if (!c.blank) {
            EXPECT_FLOAT_EQ(root->getPixelSize().d_height, 66.f);
        }
        EXPECT_FLOAT_EQ(root->getPosition().d_x.d_offset, c.left);
        EXPECT_FLOAT_EQ(root->getPosition().d_y.d_offset, c.top);
        EXPECT_FLOAT_EQ(root->getPosition().d_x.d_scale, 0.f);
        tb.Wnd().HideFrameByName(name);
    }
    // Not in sub-state 2: tip 1079 and no menu.
    tb.Sim().State().subState = 2;
    tb.Mgr().ShowBlankMenu(10, 10);
    EXPECT_FALSE(tb.Shown(L"BlankMenuFrame"));
    EXPECT_EQ(LastHint(), L"1079");
}

TEST_F(MenuBaseTest, AnswersReachTheMenuOnlyWithItsOwnTag) {
    quenby::MenuWorld().friends[501] = STRU_FRIEND_ENTRY{501, {L'阿', L'明'}};
    auto* menu = OpenFriendMenu(5, 501);
    tb.Click("FriendMenuFrame/Menu6");  // blacklist: asks 3019
    const MsgValue tag = menu->GetPendingTag();
    ASSERT_NE(tag, 0u);
    EXPECT_EQ(LastHint(), L"box3019:阿明");

    // Answers meant for another asker: a small tag of the bars, a stranger's object address, the
    // same question's tag with another value. None acts, none is taken for an object to delete.
    int stranger = 0;
    for (MsgValue other : {MsgValue{1}, reinterpret_cast<MsgValue>(&stranger), tag + 1})
        tb.Publish(MSG_MSGBOX_ANSWER, other, MSGBOX_ANSWER_OK);
    EXPECT_FALSE(Requested("IFriendMgr::AddToBlacklist(501,)"));
    EXPECT_EQ(menu->GetPendingTag(), tag) << "the question still waits for its answer";

    Answer(true);
    EXPECT_TRUE(Requested("IFriendMgr::AddToBlacklist(501,)"));
    EXPECT_EQ(menu->GetPendingTag(), 0u);
    // A repeated answer after the question was answered changes nothing.
    tb.Sim().ClearRequests();
    tb.Publish(MSG_MSGBOX_ANSWER, tag, MSGBOX_ANSWER_OK);
    EXPECT_TRUE(tb.Requests().empty());

    // Cancel runs nothing.
    quenby::MenuWorld().blacklist.clear();
    OpenFriendMenu(5, 501);
    tb.Click("FriendMenuFrame/Menu5");  // delete: asks 3032 and hides the menu
    EXPECT_FALSE(tb.Shown(L"FriendMenuFrame"));
    EXPECT_EQ(LastHint(), L"box3032:阿明");
    Answer(false);
    EXPECT_TRUE(tb.Requests().empty());
    EXPECT_EQ(menu->GetPendingTag(), 0u);
}

}  // namespace
