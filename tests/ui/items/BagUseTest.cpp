// Using bag items with the right button, and the bag's property-lock button.
#include <gtest/gtest.h>

#include "BagFixture.h"
#include "brunnet/Brunnet.h"
#include "frames/login/TreasurePSWLockFrame.h"
#include "quenby/SimItems.h"
#include "quenby/GameCore.h"
#include "quenby/SimWorld.h"

namespace {

using KZ::CPlayerItemFrame;
using KZ::CTreasurePSWLockFrame;

using BagUseTest = BagFixture;

TEST_F(BagUseTest, RightClickUseByTypeAndKind) {
    for (uint32_t id : {7001u, 7009u, 7092u, 7106u, 6024u, 9050u, 12052u, 7013u, 7012u})
        Hint(id);
    struct Case {
        const char* what;
        int32_t kind;
        uint32_t typeId;
        std::string request;  // expected request, "" none
        std::wstring hint;
        const wchar_t* frame;  // window expected shown, or null
        uint32_t stateFlags = 0;
        bool unusable = false;
    };
    const std::vector<Case> cases = {
        {"a potion is used on the hero", 5, 1000, "IHero::UseItem(2,3,", L"", nullptr},
        {"kind 39 is refused", 39, 1000, "", L"7001", nullptr},
        {"an item cooling down", 5, 1000, "", L"7092", nullptr, 0, true},
        {"the teleport flag opens its window", 9, 106017101, "", L"", L"FlyEnsignFrame"},
        {"the teleport flag under state 0x2000", 9, 106017101, "", L"7106", nullptr, 0x2000},
        {"refused items under state 0x2000", 5, 106003003, "", L"7106", nullptr, 0x2000},
        {"a packing card outside the estate", 9, 106026001, "", L"7009", nullptr},
        {"a container opens the preview", 9, 106027001, "", L"", L"TempPreviewFrame"},
        {"a firework opens the editor", 49, 1000, "", L"", L"GiftFlowerEditFrame"},
        {"kind 60 is used without a lock", 60, 1000, "IHero::UseItem(2,3,", L"", nullptr},
        {"a necklace goes on", 1, 1000, "IRequestSender::MoveItem(2,3,0,", L"", L"PlayerInfoFrame"},
        {"kind 31 goes into bag 5", 31, 1000, "IRequestSender::MoveItem(2,3,5,0,0)", L"", nullptr},
        {"estate furniture outdoors, class 1", 14, 1000, "", L"7012", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quenby::BagItems().items.clear();
        quenby::BagItems().pending.clear();
        quenby::World().stateFlags = c.stateFlags;
        auto& item = Put(2, 3, c.kind, 1, c.typeId);
        item.unusableNow = c.unusable;
        item.equipmentKind = c.kind == 1 ? 58 : 0;
        item.estateTemplateId = 10500;
        Open();
        tb.Sim().ClearRequests();
        const size_t hints = tb.Hints().size();
        RightTap(Slot(3));
        const auto requests = tb.Requests();
        bool sent = false;
        for (const std::string& r : requests)
            sent = sent || (!c.request.empty() && r.rfind(c.request, 0) == 0);
        if (c.request.empty())
            EXPECT_EQ(tb.Sim().CountRequests("IHero::UseItem") + tb.Sim().CountRequests("IRequestSender::MoveItem"), 0u);
        else
            EXPECT_TRUE(sent) << (requests.empty() ? "nothing" : requests.back());
        if (c.hint.empty())
            EXPECT_EQ(tb.Hints().size(), hints);
        else
            EXPECT_EQ(LastHint(), c.hint);
        if (c.frame) {
            EXPECT_TRUE(tb.Shown(c.frame));
            tb.Wnd().ShowFrame(c.frame, false, true);
        }
        EXPECT_EQ(Pending(2, 3), !c.request.empty() && c.kind != 60);
    }
    quenby::World().stateFlags = 0;
}

TEST_F(BagUseTest, RightClickRefusalsBeforeTheItemIsRead) {
    Hint(9050);
    Hint(12052);
    Put(2, 45, 5);
    Put(2, 3, 5);
    Open();
    Bag()->SelectPage(2);
    quenby::BagItems().refusedActions.insert(64);
    RightTap(Slot(45));
    EXPECT_EQ(LastHint(), L"9050");
    quenby::BagItems().refusedActions.clear();
    Bag()->SelectPage(0);
    tb.Sim().State().state = 1;
    RightTap(Slot(3));
    EXPECT_EQ(LastHint(), L"12052");
    tb.Sim().State().state = 0;
    // While an item is carried the right button does nothing.
    Pickup().kind = 1;
    Pickup().container = 2;
    Pickup().index = 45;
    RightTap(Slot(3));
    EXPECT_EQ(tb.Sim().CountRequests("IHero::UseItem"), 0u);
}

TEST_F(BagUseTest, RingsAlternateAndAFullBag5TakesNoOccupiedSlot) {
    // Two rings: positions 5 then 7; with both worn, use alternates between them.
    Put(0, 5, 1);
    auto& ring = Put(2, 0, 1);
    ring.equipmentKind = 60;
    IBag* worn = GetGlobalGameCore()->GetHero()->GetBagMgr()->GetBag(0);
    IItem* item = GetGlobalGameCore()->GetHero()->GetBagMgr()->GetBag(2)->GetItem(0, 0);
    EXPECT_EQ(CPlayerItemFrame::ChooseEquipSlot(worn, item), 7);
    Put(0, 7, 1);
    const int32_t first = CPlayerItemFrame::ChooseEquipSlot(worn, item);
    const int32_t second = CPlayerItemFrame::ChooseEquipSlot(worn, item);
    EXPECT_NE(first, second);
    EXPECT_TRUE((first == 5 || first == 7) && (second == 5 || second == 7));

    // Bag 5 holds three items of other kinds: a fourth kind is refused, not moved onto one of them.
    Hint(6024);
    for (int s = 0; s < 3; ++s)
        Put(5, s, 30 + (s == 0 ? 0 : 2));
    Put(2, 3, 31);
    Open();
    tb.Sim().ClearRequests();
    for (int i = 0; i < 3; ++i)
        RightTap(Slot(3));
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::MoveItem"), 0u);
    EXPECT_EQ(LastHint(), L"6024");
    // An item of a kind bag 5 holds joins it.
    Put(2, 4, 32);
    RightTap(Slot(4));
    EXPECT_TRUE(Requested("IRequestSender::MoveItem(2,4,5,1,0)"));
}

TEST_F(BagUseTest, LockButtonDecidesAndBlocksAfterRepeatedFailures) {
    for (uint32_t id : {9049u, 9068u})
        Hint(id);
    quenby::SimHint box;
    box.inRegionA = 0;
    box.msgBoxKind = 2;
    box.text = L"设置财产锁?";
    tb.Sim().SetHint(9041, box);
    Open();
    tb.Window("PlayerItemFrame/keyBtn")->setVisible(true);
    auto* pad = dynamic_cast<CTreasurePSWLockFrame*>(tb.Wnd().GetDlg(L"TreasurePSWLockFrame", true));
    ASSERT_NE(pad, nullptr);

    // No password yet: asked first, the pad opens in mode 0 only after the confirmation.
    quenby::Items().heroInfo.wLockFlags = 0;
    Tap("PlayerItemFrame/keyBtn");
    EXPECT_FALSE(tb.Shown(L"TreasurePSWLockFrame"));
    tb.Click("MessageFrame/OKButton");
    EXPECT_TRUE(tb.Shown(L"TreasurePSWLockFrame"));
    EXPECT_EQ(pad->GetMode(), CTreasurePSWLockFrame::MODE_SET);
    tb.Wnd().ShowFrame(L"TreasurePSWLockFrame", false, true);

    // A password, not locked: the protection window.
    quenby::Items().heroInfo.wLockFlags = 1;
    Tap("PlayerItemFrame/keyBtn");
    EXPECT_TRUE(tb.Shown(L"TreasureMainFrame"));
    tb.Wnd().ShowFrame(L"TreasureMainFrame", false, true);

    // Locked: three wrong passwords within a minute block the pad, a reset of the pad does not help.
    quenby::Items().heroInfo.wLockFlags = 3;
    tb.Wnd().ShowFrame(L"TreasurePSWLockFrame", true, true);
    for (int i = 0; i < 3; ++i) {
        tb.Publish(0x200E8F, 9049, 0);
        tb.Tick(1000);
    }
    ASSERT_GE(CTreasurePSWLockFrame::GetFailureCount(), 3);
    tb.Wnd().ShowFrame(L"TreasurePSWLockFrame", false, true);
    pad->ResetContent();
    pad->Reset();
    Tap("PlayerItemFrame/keyBtn");
    EXPECT_EQ(LastHint(), L"9068");
    EXPECT_FALSE(tb.Shown(L"TreasurePSWLockFrame"));
    tb.Tick(58000);
    Tap("PlayerItemFrame/keyBtn");
    EXPECT_TRUE(tb.Shown(L"TreasurePSWLockFrame"));
    EXPECT_EQ(pad->GetMode(), CTreasurePSWLockFrame::MODE_UNLOCK);
}

}  // namespace
