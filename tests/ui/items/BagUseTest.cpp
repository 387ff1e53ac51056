// Using bag items with the right button, and the bag's property-lock button.
#include <gtest/gtest.h>

#include "BagFixture.h"
#include "brunnet/Brunnet.h"
#include "frames/login/TreasurePSWLockFrame.h"
#include "quenby/SimItems.h"
#include "quenby/GameCore.h"
#include "quenby/SimWorld.h"
#include "data/GameEvent.h"
#include "data/ItemData.h"
#include "frames/common/MenuTargetFrames.h"
#include "tolvane/MapMgr.h"
#include <functional>

namespace {

using KZ::CPlayerItemFrame;
using KZ::CTreasurePSWLockFrame;

using BagUseTest = BagFixture;
using BagUseRecordsTest = BagFixture;

// Each case puts one item at container 2, index 3, presses it once with the right button and
// checks three outcomes together: the request sent, the hint added and the window shown. That
// fixed position is why every expected request begins with "(2,3,".
TEST_F(BagUseTest, RightClickUseByTypeAndKind) {
    // Hint is called for every id any case may expect before the loop runs, so the hints a case
    // reads do not depend on which cases ran before it.
    for (uint32_t id : {7001u, 7009u, 7092u, 7106u, 6024u, 9050u, 12052u, 7013u, 7012u})
        Hint(id);
    // request is matched as a prefix, and an empty one means neither UseItem nor MoveItem may be
    // sent. An empty hint means the hint count must not grow. A null frame means no window is
    // checked. stateFlags is copied into the world before the press, and unusable becomes the
    // item's unusableNow.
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
    // Trailing fields keep their defaults (stateFlags 0, unusable false) unless a case spells them
    // out, as the cooling-down case does with "0, true".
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
    // Every case starts from an empty bag with nothing pending, so an item left behind or marked
    // pending by the previous case cannot decide the outcome.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quenby::BagItems().items.clear();
        quenby::BagItems().pending.clear();
        quenby::World().stateFlags = c.stateFlags;
        auto& item = Put(2, 3, c.kind, 1, c.typeId);
        item.unusableNow = c.unusable;
        // Only the necklace case (kind 1) gets equipment kind 58; every other kind gets 0.
        item.equipmentKind = c.kind == 1 ? 58 : 0;
        item.estateTemplateId = 10500;
        quenby::BagItems().templateRecords[10500] = {2};  // an element of any estate
        Open();
        // Requests sent while the bag opens are dropped, so only those caused by the press are
        // counted.
        tb.Sim().ClearRequests();
        // The hint count before the press is kept so that a case expecting no hint can check that
        // none was added.
        const size_t hints = tb.Hints().size();
        RightTap(Slot(3));
        const auto requests = tb.Requests();
        bool sent = false;
        // rfind with position 0 only reports a match at the very start, so "IHero::UseItem(2,3,7)"
        // counts for the prefix "IHero::UseItem(2,3,". An empty expected prefix never counts.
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
        // The expected window is hidden again after the check, so it cannot pass as shown in a
        // later case.
        if (c.frame) {
            EXPECT_TRUE(tb.Shown(c.frame));
            tb.Wnd().ShowFrame(c.frame, false, true);
        }
        // The item is expected pending exactly when a request was expected, except for kind 60.
        // For example, the potion (kind 5) ends pending, kind 60 sends UseItem but is not pending,
        // and every refused case leaves it free.
        EXPECT_EQ(Pending(2, 3), !c.request.empty() && c.kind != 60);
    }
    // The flags are cleared after the loop, so later tests start with none, whatever the last case
    // set.
    quenby::World().stateFlags = 0;
}

TEST_F(BagUseTest, RightClickRefusalsBeforeTheItemIsRead) {
    Hint(9050);
    Hint(12052);
    Put(2, 45, 5);
    Put(2, 3, 5);
    Open();
    // Slot 45 is pressed with page 2 selected, and slot 3 with page 0 selected again.
    Bag()->SelectPage(2);
    // Action 64 is refused only for the first press. It is cleared straight after, so the second
    // press gets past it and reaches the sim state check.
    quenby::BagItems().refusedActions.insert(64);
    RightTap(Slot(45));
    EXPECT_EQ(LastHint(), L"9050");
    quenby::BagItems().refusedActions.clear();
    Bag()->SelectPage(0);
    // State 1 applies to this press alone and is put back to 0 before the carried-item check.
    tb.Sim().State().state = 1;
    RightTap(Slot(3));
    EXPECT_EQ(LastHint(), L"12052");
    tb.Sim().State().state = 0;
    // While an item is carried the right button does nothing.
    Pickup().kind = 1;
    // The pickup now describes the item at container 2, index 45 as carried. The press on slot 3
    // must then send no UseItem.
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
    // Bag 0 holds the worn items. The ring is read back from bag 2 at (0, 0), where Put placed it.
    IBag* worn = GetGlobalGameCore()->GetHero()->GetBagMgr()->GetBag(0);
    IItem* item = GetGlobalGameCore()->GetHero()->GetBagMgr()->GetBag(2)->GetItem(0, 0);
    // Only position 5 is taken, so the ring is expected at 7.
    EXPECT_EQ(CPlayerItemFrame::ChooseEquipSlot(worn, item), 7);
    Put(0, 7, 1);
    // The two calls run with nothing changed between them yet must differ, so ChooseEquipSlot has
    // to keep some state from one call to the next once both positions are taken.
    const int32_t first = CPlayerItemFrame::ChooseEquipSlot(worn, item);
    const int32_t second = CPlayerItemFrame::ChooseEquipSlot(worn, item);
    EXPECT_NE(first, second);
    EXPECT_TRUE((first == 5 || first == 7) && (second == 5 || second == 7));

    // Bag 5 holds three items of other kinds: a fourth kind is refused, not moved onto one of them.
    Hint(6024);
    // Bag 5 gets kinds 30, 32 and 32 in slots 0 to 2. The kind-31 item at slot 3 therefore matches
    // none of them.
    for (int s = 0; s < 3; ++s)
        Put(5, s, 30 + (s == 0 ? 0 : 2));
    Put(2, 3, 31);
    Open();
    tb.Sim().ClearRequests();
    // All three presses must be refused; none may move the item onto an occupied slot.
    for (int i = 0; i < 3; ++i)
        RightTap(Slot(3));
    EXPECT_EQ(tb.Sim().CountRequests("IRequestSender::MoveItem"), 0u);
    EXPECT_EQ(LastHint(), L"6024");
    // An item of a kind bag 5 holds joins it.
    Put(2, 4, 32);
    // Kind 32 is already in bag 5, so this press is expected to move the item into bag 5 with the
    // arguments 1,0.
    RightTap(Slot(4));
    EXPECT_TRUE(Requested("IRequestSender::MoveItem(2,4,5,1,0)"));
}

TEST_F(BagUseTest, LockButtonDecidesAndBlocksAfterRepeatedFailures) {
    for (uint32_t id : {9049u, 9068u})
        Hint(id);
    // Hint 9041 becomes a kind-2 message box. The first tap with no password therefore raises a
    // question that needs MessageFrame/OKButton before the pad opens.
    quenby::SimHint box;
    box.inRegionA = 0;
    box.msgBoxKind = 2;
    box.text = L"设置财产锁?";
    tb.Sim().SetHint(9041, box);
    Open();
    tb.Window("PlayerItemFrame/keyBtn")->setVisible(true);
    // The pad is fetched once and kept, so its mode can be read after each tap. The failure count
    // is read through a static call and does not belong to this object.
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
    // Event 0x200E8F is published with 9049 three times, one second apart, so the failures land at
    // t, t+1 s and t+2 s.
    for (int i = 0; i < 3; ++i) {
        tb.Publish(0x200E8F, 9049, 0);
        tb.Tick(1000);
    }
    // ASSERT is used because every lockout check below assumes at least three failures were
    // counted.
    ASSERT_GE(CTreasurePSWLockFrame::GetFailureCount(), 3);
    tb.Wnd().ShowFrame(L"TreasurePSWLockFrame", false, true);
    // Resetting the pad's content and state does not clear the count, which the next tap proves by
    // still getting hint 9068.
    pad->ResetContent();
    pad->Reset();
    Tap("PlayerItemFrame/keyBtn");
    EXPECT_EQ(LastHint(), L"9068");
    EXPECT_FALSE(tb.Shown(L"TreasurePSWLockFrame"));
    // The lockout runs from the last failure (two seconds after the first): 59 s after it, still
    // blocked; a minute after it, the pad opens.
    tb.Tick(58000);
    Tap("PlayerItemFrame/keyBtn");
    EXPECT_EQ(LastHint(), L"9068");
    EXPECT_FALSE(tb.Shown(L"TreasurePSWLockFrame"));
    tb.Tick(1000);
    Tap("PlayerItemFrame/keyBtn");
    EXPECT_TRUE(tb.Shown(L"TreasurePSWLockFrame"));
    EXPECT_EQ(pad->GetMode(), CTreasurePSWLockFrame::MODE_UNLOCK);
}

}  // namespace

// Uses that read the item's records or the hero's: recipes, resets, map-bound items, items used
// near a grown resource, items with use events, design plans, and the kind-52 and kind-11 checks.
TEST_F(BagUseRecordsTest, RightClickKindsThatReadRecords) {
    for (uint32_t id : {7001u, 7009u, 7100u, 9096u, 2020u, 1225u, 1226u, 21052u})
        Hint(id);
    // Hint 1216 is a format with two %s. The two design-plan cases expect it filled with the same
    // place word twice.
    tb.Sim().SetHintText(1216, L"%s图纸只能在%s使用");
    // Hint 2019 becomes a kind-2 box, which the kind-40 case answers because its confirm field is
    // true.
    quenby::SimHint box;
    box.inRegionA = 0;
    box.msgBoxKind = 2;
    box.text = L"重置属性点?";
    tb.Sim().SetHint(2019, box);
    // The hero is put on map 4321 so that the map-bound item placed on 4321 counts as being on the
    // current map.
    tolvane::AddMap(4321, L"村");
    GetGlobalMapMgr()->ChangeMap(4321, 0);

    STRU_ITEM_TEMPLATE_INFO recipe;
    recipe.nLast = 77;
    // The recipe needs 3 of 5001 and 1 of 5002. The full case holds 2+2 of 5001 and 1 of 5002, and
    // its request lists each slot with its count. The short case holds only 2 of 5001 and gets
    // hint 7100.
    quenby::BagItems().recipes[77] = {{5001, 3}, {5002, 1}};
    STRU_ITEM_TEMPLATE_INFO withEvent, withoutEvent;
    auto* use = new STRU_GLOBAL_EVENT_INFO;
    use->dwId = 0x100190;
    // withEvent carries one use event, and withoutEvent carries none. The kind-19 cases differ
    // only in this, and only the first expects the bag to close.
    withEvent.events.AddEvent(use);
    STRU_ITEM_EXT_INFO here, there, outdoorPlan, indoorPlan;
    // place packs a map position into the item's extra data and records the length PackItemMapPos
    // returns.
    auto place = [](STRU_ITEM_EXT_INFO& ext, uint32_t mapId, int16_t x, int16_t y) {
        STRU_ITEM_MAP_POS pos;
        pos.dwMapId = mapId;
        pos.x = x;
        pos.y = y;
        ext.nExtraLen = PackItemMapPos(ext.extraData, kItemExtraDataSize, pos);
    };
    place(here, 4321, 12, 10);  // the hero stands on cell (10, 10)
    // The other map-bound item and the two plans sit on maps 999, 600 and 20000; only 4321 matches
    // the hero's map.
    place(there, 999, 10, 10);
    place(outdoorPlan, 600, 0, 0);
    place(indoorPlan, 20000, 0, 0);

    // setUp runs on the freshly put item before the bag opens. confirm makes the loop press
    // MessageFrame/OKButton after the right press. bagHidden expects PlayerItemFrame hidden
    // afterwards.
    struct Case {
        const char* what;
        int32_t kind;
        uint32_t typeId;
        std::function<void(quenby::SimBagItem&)> setUp;
        std::string request;  // the request's start, "" none
        std::wstring hint;
        bool confirm = false;     // a confirmation box is answered first
        bool bagHidden = false;
    };
    const std::vector<Case> cases = {
        {"kind 52 without the hero's allowance", 52, 1000, [](auto&) {}, "", L"9096"},
        {"kind 52 with it", 52, 1000, [](auto&) { quenby::BagItems().specialUseFlag = 1; }, "IHero::UseItem(2,3,", L""},
        {"kind 40 with no points to reset", 40, 1000, [](auto&) {}, "", L"2020"},
        {"kind 40 with points, confirmed", 40, 1000,
         [](auto&) { quenby::Items().heroInfo.awResetPoints[2] = 4; }, "IHero::UseItem(2,3,", L"", true},
        {"a recipe with its materials in the bag", 38, 1000,
         [&](quenby::SimBagItem& item) {
             item.itemData = &recipe;
             Put(2, 10, 5, 2, 5001);
             Put(2, 11, 5, 2, 5001);
             Put(2, 12, 5, 1, 5002);
         },
         "IRequestSender::MakeRecipe(77,2:10x2,2:11x2,2:12x1,1,255,1)", L""},
        {"a recipe short of a material", 38, 1000,
         [&](quenby::SimBagItem& item) {
             item.itemData = &recipe;
             Put(2, 10, 5, 2, 5001);
             Put(2, 12, 5, 1, 5002);
         },
         "", L"7100"},
        {"a map-bound item two cells away", 61, 1000, [&](quenby::SimBagItem& item) { item.extInfo = &here; },
         "IHero::UseItem(2,3,", L""},
        {"a map-bound item on another map", 61, 1000, [&](quenby::SimBagItem& item) { item.extInfo = &there; }, "",
         L"7001"},
        {"an item for grown plants outside the estate", 71, 108003001, [](auto&) {}, "", L"7009"},
        {"an item for grown plants beside a grown plant", 71, 108003001,
         [](auto&) {
             quenby::World().inOwnHome = true;
             quenby::BagItems().resourcesBySort[2] = {41, 42};
             quenby::BagItems().resources[41] = {3, 1};  // grown but taken
             quenby::BagItems().resources[42] = {4, 0};
         },
         "IHero::UseItem(2,3,", L""},
        {"an item for grown animals with none grown", 71, 108003002,
         [](auto&) {
             quenby::World().inOwnHome = true;
             quenby::BagItems().resourcesBySort[1] = {43};
             quenby::BagItems().resources[43] = {2, 0};
         },
         "", L"1226"},
        {"an item whose use events run closes the bag", 19, 1000,
         [&](quenby::SimBagItem& item) { item.itemData = &withEvent; }, "", L"", false, true},
        {"an item without use events leaves it open", 19, 1000,
         [&](quenby::SimBagItem& item) { item.itemData = &withoutEvent; }, "", L""},
        {"an outdoor design plan indoors", 9, 106027002,
         [&](quenby::SimBagItem& item) {
             quenby::World().inOwnHome = true;
             quenby::BagItems().indoors = true;
             item.extInfo = &outdoorPlan;
         },
         "", L"室外图纸只能在室外使用"},
        {"an indoor design plan outdoors", 9, 106027003,
         [&](quenby::SimBagItem& item) {
             quenby::World().inOwnHome = true;
             item.extInfo = &indoorPlan;
         },
         "", L"室内图纸只能在室内使用"},
        {"kind 11 while the camp bars it", 11, 1000, [](auto&) { quenby::World().campRestricted = true; }, "",
         L"21052"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every world and bag flag any setUp may change is reset here, so each setUp only sets
        // what its own case needs.
        quenby::BagItems().items.clear();
        quenby::BagItems().pending.clear();
        quenby::BagItems().specialUseFlag = 0;
        quenby::BagItems().indoors = false;
        quenby::World().inOwnHome = false;
        quenby::World().campRestricted = false;
        quenby::Items().heroInfo.awResetPoints[2] = 0;
        // A position of 325 is 10*32+5, which is cell 10 with 32-pixel cells. The "here" item at x
        // 12 is therefore two cells away.
        tb.Sim().Hero().mapX = 10 * 32 + 5;
        tb.Sim().Hero().mapY = 10 * 32 + 5;
        // setUp gets the item Put returns, so recipe data and extra info are attached before Open
        // reads the bag.
        c.setUp(Put(2, 3, c.kind, 1, c.typeId));
        Open();
        tb.Sim().ClearRequests();
        const size_t hints = tb.Hints().size();
        RightTap(Slot(3));
        if (c.confirm)
            tb.Click("MessageFrame/OKButton");
        const auto requests = tb.Requests();
        bool sent = false;
        for (const std::string& r : requests)
            sent = sent || (!c.request.empty() && r.rfind(c.request, 0) == 0);
        // MoveItem is not counted here; an empty request only forbids UseItem and MakeRecipe.
        if (c.request.empty())
            EXPECT_EQ(tb.Sim().CountRequests("IHero::UseItem") + tb.Sim().CountRequests("IRequestSender::MakeRecipe"),
                      0u);
        else
            EXPECT_TRUE(sent) << (requests.empty() ? "nothing" : requests.back());
        if (!c.hint.empty()) {
            EXPECT_EQ(LastHint(), c.hint);
        } else if (!c.confirm) {  // the confirmation's text is shown as a hint of its own
            EXPECT_EQ(tb.Hints().size(), hints);
        }
        // Every case checks the bag window, and only bagHidden cases expect it closed.
        EXPECT_EQ(tb.Shown(L"PlayerItemFrame"), !c.bagHidden);
    }
}

// A right press on an estate element item ends a placement still pending, then starts its own.
TEST_F(BagUseRecordsTest, EstateItemEndsAPendingPlacementFirst) {
    // Element -5 is selected as a placement still in progress. The worker frame refers to item 8,
    // and (2, 8) is marked pending to match it.
    quenby::World().inOwnHome = true;
    quenby::SimHomeElement pending;
    pending.cancelKind = 1;
    quenby::World().home.elements[-5] = pending;
    quenby::World().home.selection = -5;
    auto* worker = dynamic_cast<KZ::CChooseWorkerFrame*>(tb.Wnd().GetDlg(L"ChooseWorkerFrame", true));
    ASSERT_NE(worker, nullptr);
    worker->m_nItemIndex = 8;
    quenby::BagItems().pending.insert({2, 8});
    auto& seed = Put(2, 3, 16, 1, 1000);
    seed.estateTemplateId = 500;  // class 0: outdoors
    quenby::BagItems().templateRecords[500] = {2};
    Open();
    tb.Sim().ClearRequests();
    RightTap(Slot(3));
    // On failure, the requests and hints sent are printed to show which step went wrong.
    EXPECT_FALSE(Pending(2, 8)) << ::testing::PrintToString(tb.Requests()) << ::testing::PrintToString(tb.Hints());  // the worker's item is given back
    // The cancel request names the pending element -5 and 16, the kind of the pressed item.
    EXPECT_TRUE(Requested("IHomeEleMgr::CancelPlacement(-5,16)"));
    EXPECT_TRUE(Pending(2, 3));
    EXPECT_FALSE(tb.Shown(L"PlayerItemFrame"));
    // An element template of the guild estate is refused outside it.
    quenby::BagItems().pending.clear();
    quenby::BagItems().templateRecords[500] = {4};
    // With record {4} and template 500 listed as a guild estate template, the same item is now
    // expected to be refused with 21113 and not marked pending.
    quenby::BagItems().guildEstateTemplates.insert(500);
    Hint(21113);
    Open();
    RightTap(Slot(3));
    EXPECT_EQ(LastHint(), L"21113");
    EXPECT_FALSE(Pending(2, 3));
}
