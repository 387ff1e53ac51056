// The appraisal window: what a drop on its slot takes or refuses, the fee by grade, the appraisal
// request against the hero's crystal, the server's answer and closing.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/common/AuthenticateFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "Mgr/GuiMgr.h"
#include "ferrow/MessagePublisher.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimHelp.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// Each test starts with the appraisal window shown, five items in bag 2, 600 crystal, state 0 and
// an empty request log.
class AuthenticateTest : public ::testing::Test {
protected:
    void SetUp() override {
        quenby::BagItems().bagSizes[2] = 24;
        // Positions 5 to 8 hold kind 44 at grades 1, 2, 3 and 9, and position 9 holds kind 12. By
        // the drop table, grades 1 to 3 set fees of 300, 600 and 1000, grade 9 keeps the fee and
        // kind 12 is refused.
        Put(5, 44, 1);
        Put(6, 44, 2);
        Put(7, 44, 3);
        Put(8, 44, 9);
        Put(9, 12, 1);
        // 600 crystal equals the grade 2 fee and falls short of the grade 3 fee, so the appraisal
        // test can try both sides of the check.
        quenby::HelpWorld().crystal = 600;
        tb.Sim().State().state = 0;
        tb.Wnd().ShowFrame(L"AuthenticateFrame", true, true);
        // The log is cleared after the window is shown, so Count sees only the requests sent by
        // the test's own actions.
        tb.Sim().ClearRequests();
    }
    void Put(int32_t pos, uint8_t kind, uint8_t grade) {
        quenby::SimBagItem item;
        item.icon = STRU_ITEM_ICON{L"datafiles/imagesets/GameLook.png", 13, 0, 49, 36};
        item.kind = kind;
        item.grade = grade;
        // Each position gets its own type id, which the appraisal request carries: position 6
        // gives 201006.
        item.typeId = 201000u + static_cast<uint32_t>(pos);
        quenby::BagItems().items[{2, pos}] = item;
    }
    KZ::CAuthenticateFrame* Frame() {
        return dynamic_cast<KZ::CAuthenticateFrame*>(tb.Wnd().GetDlg(L"AuthenticateFrame", true));
    }
    // Picks a bag item up the way the bag does, then drops it on the slot.
    void Drop(int32_t pos, uint32_t kind = 1) {
        // Kind 1 is the pickup the frame takes; another kind, such as 4 in the drop table, leaves
        // the slot as it was. The item always comes from bag 2 at position pos.
        auto* pickup = dynamic_cast<KZ::CPickupCtrlFrame*>(tb.Wnd().GetDlg(L"PickupCtrlFrame", true));
        KZ::CPickupCtrlFrame::STRU_ITEM_REQUEST request;
        request.kind = kind;
        request.index = pos;
        tb.Click("AuthenticateFrame/CurCoinLabel");  // picked up in the bag, away from the slot
        pickup->PickupItem(request, 2);
        tb.Click("AuthenticateFrame/unloadItem1");
    }
    std::string Fee() { return tb.Window("AuthenticateFrame/CurCoin")->getText().c_str(); }
    size_t Count(const std::string& op) { return tb.Sim().CountRequests(op); }

    CTestbed tb;
};

// The cases run in order against one window, so each row sees the slot left by the rows before it:
// once the grade 9 row puts position 8 in the slot, every refused row must leave 8 there.
TEST_F(AuthenticateTest, DropsTakenOrRefused) {
    struct Case {
        const char* what;
        int32_t pos;
        uint32_t pickupKind;
        int32_t state;
        bool blocked;
        std::string fee;   // after the drop, "-" when left as it was
        int32_t held;      // bag position in the slot afterwards, -1 none
    };
    const Case cases[] = {
        {"grade 1", 5, 1, 0, false, "300", 5},
        {"grade 2 replaces", 6, 1, 0, false, "600", 6},
        {"grade 3", 7, 1, 0, false, "1000", 7},
        {"other grade keeps the fee", 8, 1, 0, false, "1000", 8},
        {"not appraisable", 9, 1, 0, false, "1000", 8},
        {"pickup of another kind", 5, 4, 0, false, "1000", 8},
        {"in battle", 5, 1, 1, false, "1000", 8},
        {"blocked: fee shown, not taken", 6, 1, 0, true, "600", 8},
    };
    tb.Sim().SetHintText(7046, L"7046");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tb.Sim().State().state = c.state;
        quenby::BagItems().items[{2, c.pos}].blocked = c.blocked;
        // Holding is checked only when the slot changes. For example, the grade 2 row has before 5
        // and held 6, so position 6 must be marked held and position 5 released.
        const int32_t before = Frame()->GetSlot().Empty() ? -1 : Frame()->GetSlot().index;
        Drop(c.pos, c.pickupKind);
        EXPECT_EQ(Fee(), c.fee);
        EXPECT_EQ(Frame()->GetSlot().Empty() ? -1 : Frame()->GetSlot().index, c.held);
        if (c.held != before) {
            EXPECT_TRUE(quenby::BagItems().held.count({2, c.held}));
            if (before >= 0) {
                EXPECT_FALSE(quenby::BagItems().held.count({2, before})) << "the first item is released";
            }
        }
        if (c.blocked) {
            ASSERT_FALSE(tb.Hints().empty());
            EXPECT_EQ(tb.Hints().back(), L"7046");
        }
        // Cleared so the flag does not reach a later row that drops the same bag position.
        quenby::BagItems().items[{2, c.pos}].blocked = false;
    }
    // The slot window's ID follows the bag position it holds: 8 after the last row, and -1 once
    // the slot empties.
    EXPECT_EQ(tb.Window("AuthenticateFrame/unloadItem1")->getID(), 8u);
}

// The fee is checked against the 600 crystal from SetUp: an empty slot sends nothing, grade 3 at
// 1000 sends nothing, and grade 2 at exactly 600 sends one request.
TEST_F(AuthenticateTest, AppraiseNeedsTheFeeInCrystalAndTheAnswerEmptiesTheSlot) {
    tb.Window("AuthenticateFrame/AuthenticateBtn");
    ASSERT_TRUE(tb.Click("AuthenticateFrame/AuthenticateBtn"));
    EXPECT_EQ(Count("RequestAppraise"), 0u) << "empty slot";
    Drop(7);  // 1000 crystal
    ASSERT_TRUE(tb.Click("AuthenticateFrame/AuthenticateBtn"));
    EXPECT_EQ(Count("RequestAppraise"), 0u) << "600 crystal is too little";
    Drop(6);  // 600: exactly enough
    EXPECT_EQ(tb.Window("AuthenticateFrame/CurCoin1")->getText(), "600");
    ASSERT_TRUE(tb.Click("AuthenticateFrame/AuthenticateBtn"));
    EXPECT_EQ(Count("RequestAppraise"), 1u);
    EXPECT_TRUE(tb.Sim().Requests().back().Text() == "RequestAppraise(6,1,201006)")
        << tb.Sim().Requests().back().Text();
    EXPECT_TRUE(tb.Window("AuthenticateFrame/AuthenticateBtn")->isDisabled());

    tb.Publish(0x200790);  // appraised
    EXPECT_TRUE(Frame()->GetSlot().Empty());
    EXPECT_FALSE(quenby::BagItems().held.count({2, 6}));
    EXPECT_EQ(Fee(), "0");
    EXPECT_FALSE(tb.Window("AuthenticateFrame/AuthenticateBtn")->isDisabled());
    EXPECT_EQ(tb.Window("AuthenticateFrame/unloadItem1")->getID(), static_cast<CEGUI::uint>(-1));
}

// Both ways out release the held item. A right click on the slot empties it and resets the fee;
// closing with an item in the slot releases it, hides the item window too and publishes 0x2008B6
// once.
TEST_F(AuthenticateTest, RightClickAndCloseGiveTheItemBack) {
    Drop(5);
    tb.RightClick("AuthenticateFrame/unloadItem1");
    EXPECT_TRUE(Frame()->GetSlot().Empty());
    EXPECT_FALSE(quenby::BagItems().held.count({2, 5}));
    EXPECT_EQ(Fee(), "0");

    struct Listener : IMessageResponder {
        int closed = 0;
        void OnMessage(uint32_t id, MsgValue, MsgValue) override { closed += id == 0x2008B6; }
    } listener;
    GetGlobalMsgPublisherPtr()->Subscribe(0x2008B6, &listener);
    Drop(6);
    tb.Wnd().ShowFrame(L"PlayerItemFrame", true, true);
    // Brings the appraisal window above the item window just shown, so the click lands on its
    // Close button.
    tb.Window("AuthenticateFrame")->moveToFront();
    ASSERT_TRUE(tb.Click("AuthenticateFrame/Close"));
    GetGlobalMsgPublisherPtr()->Unsubscribe(0x2008B6, &listener);
    EXPECT_FALSE(tb.Shown(L"AuthenticateFrame"));
    EXPECT_FALSE(tb.Shown(L"PlayerItemFrame"));
    EXPECT_FALSE(quenby::BagItems().held.count({2, 6}));
    EXPECT_EQ(listener.closed, 1);
}

}  // namespace
