// The decomposition and gem inlay windows beside the bag: placing items, holding them in the bag
// they came from, the checks before a request, the request itself and the server's answer.
#include <gtest/gtest.h>

#include "BagFixture.h"
#include "frames/items/DecomFrame.h"
#include "frames/items/InsetFrame.h"
#include "quenby/SimItemOps.h"

namespace {

using KZ::CDecomFrame;
using KZ::CInsetFrame;
using KZ::STRU_INSET_SOCKETS;

class ItemCraftTest : public BagFixture {
protected:
    void SetUp() override {
        BagFixture::SetUp();
        quenby::ResetItemOps();
        for (uint32_t id : {7040u, 7042u, 7046u, 7021u, 9050u, 21003u, 7100u, 7101u})
            Hint(id);
        quenby::SimHint box;
        box.inRegionA = 0;
        box.msgBoxKind = 2;
        box.text = L"7089";
        tb.Sim().SetHint(7089, box);
        quenby::BagItems().decomposeTable = {STRU_DECOMPOSE_DATA{1, 40, 2, {410001, 0, 0}, {2, 0, 0}}};
    }
    // Tips of items without records stand where the layout puts them: keep them off the slots.
    void TipAside() {
        if (CBaseDlg* tip = tb.Wnd().GetDlg(L"TooltipsFrame", true))
            tip->GetRootWindow()->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 2000), CEGUI::UDim(0, 2000)));
    }
    quenby::SimBagItem& Equipment(int32_t bag, int32_t pos, uint32_t typeId, int32_t level = 30, uint8_t quality = 2) {
        quenby::SimBagItem& item = Put(bag, pos, 1, 1, typeId);
        item.level = level;
        item.qualityKey = quality;
        item.hasRecords = true;
        item.ext.typeId = typeId;
        item.ext.kind = 1;
        return item;
    }
    quenby::SimBagItem& Gem(int32_t bag, int32_t pos, uint32_t typeId, uint32_t gemType, int32_t gemLevel = 40) {
        quenby::SimBagItem& gem = Put(bag, pos, 22, 1, typeId);
        gem.gemLevel = gemLevel;
        gem.hasRecords = true;
        gem.ext.typeId = typeId;
        gem.data.attribs[132] = gemType;
        return gem;
    }
    bool Held(int32_t bag, int32_t pos) { return quenby::BagItems().held.count({bag, pos}) != 0; }
    size_t OperationRequests() {
        size_t n = 0;
        for (const std::string& r : tb.Requests())
            n += r.rfind("IHero::RequestItemOperation", 0) == 0;
        return n;
    }
    void Carry(int32_t container, int32_t index, uint32_t kind = 1) {
        Pickup() = CEGUI::STRU_PICKUP_INFO{};
        Pickup().container = container;
        Pickup().index = index;
        Pickup().kind = kind;
        Pickup().count = 1;
    }
    // A press as the toolkit delivers it to the window (OK buttons also get their click).
    void Fire(const std::string& path, CEGUI::MouseButton button) {
        CEGUI::Window* window = tb.Window(path);
        ASSERT_NE(window, nullptr) << path;
        CEGUI::MouseEventArgs args(window);
        args.button = button;
        window->fireEvent(CEGUI::Window::EventMouseButtonDown, args);
        if (path.size() > 3 && path.compare(path.size() - 3, 3, "/OK") == 0)
            window->fireEvent(CEGUI::Window::EventMouseClick, args);
    }
    void Press(const std::string& path) { Fire(path, CEGUI::LeftButton); }
    void RightPress(const std::string& path) { Fire(path, CEGUI::RightButton); }
};

// ---- decomposition ----

class DecomTest : public ItemCraftTest {
protected:
    CDecomFrame* Decom() { return dynamic_cast<CDecomFrame*>(tb.Wnd().GetDlg(L"DecomFrame", true)); }
    // Under the bag's decomposition cursor a press on a slot hands the item over and opens the window.
    void HandOver(int32_t slot) {
        Open();
        TipAside();
        Tap("PlayerItemFrame/DecomBtn");
        Tap(Slot(slot));
    }
    void Seconds(int n) {
        for (int i = 0; i < n; ++i)
            tb.Tick(1000);
    }
};

TEST_F(DecomTest, AHandedOverItemIsHeldAndBrokenDownOnlyAfterOk) {
    Equipment(2, 3, 201703);
    HandOver(3);
    ASSERT_TRUE(tb.Shown(L"DecomFrame"));
    EXPECT_TRUE(Held(2, 3));
    EXPECT_EQ(Decom()->GetEntry().position, 3);
    // Showing the window starts nothing: no progress, no request however long it stays open.
    Seconds(3);
    EXPECT_FALSE(Decom()->IsRunning());
    EXPECT_EQ(OperationRequests(), 0u);
    Press("DecomFrame/OK");
    EXPECT_TRUE(Decom()->IsRunning());
    Seconds(3);
    EXPECT_TRUE(Requested("IHero::RequestItemOperation(5,2:3x1#201703,0,0)"));
    EXPECT_EQ(OperationRequests(), 1u);
    EXPECT_FALSE(Decom()->IsRunning());
    // The answer gives the slot back, closes the window and shows its text; another operation's
    // answer is not the decomposition's.
    quenby::PublishItemOpResult(static_cast<int32_t>(0x80000000u), 1, 7101);
    EXPECT_TRUE(Held(2, 3));
    quenby::PublishItemOpResult(static_cast<int32_t>(0x80000000u), 5, 7100);
    EXPECT_FALSE(Held(2, 3));
    EXPECT_FALSE(tb.Shown(L"DecomFrame"));
    EXPECT_EQ(LastHint(), L"7100");
    EXPECT_EQ(Decom()->GetEntry().position, 255);
}

TEST_F(DecomTest, TheIconGlowsByTheStarLevel) {
    quenby::BagItems().slotEffects[0x10002] = {{L"Alpha", L"0.5"}};
    quenby::BagItems().slotEffects[0x10602] = {{L"Alpha", L"0.6"}};
    quenby::BagItems().slotEffects[0x10902] = {{L"Alpha", L"0.7"}};
    quenby::BagItems().slotEffects[0x10C02] = {{L"Alpha", L"0.8"}};
    struct Case {
        uint8_t star, enhance;
        const char* alpha;
    };
    // The enhance level plays no part: only the star level picks the band.
    const std::vector<Case> kCases{{0, 12, "0.5"}, {7, 0, "0.6"}, {11, 3, "0.7"}, {12, 0, "0.8"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "star " << int(c.star) << " enhance " << int(c.enhance));
        quenby::SimBagItem& item = Equipment(2, 3, 201703);
        item.starLevel = c.star;
        item.enhanceLevel = c.enhance;
        HandOver(3);
        ASSERT_TRUE(tb.Shown(L"DecomFrame"));
        EXPECT_EQ(tb.Window("DecomFrame/Icon")->getProperty("Alpha"), c.alpha);
        tb.Click("DecomFrame/CloseButton");
        ASSERT_FALSE(tb.Shown(L"DecomFrame"));
    }
}

TEST_F(DecomTest, OnlyThePlacedItemIsSentWhenTheRequestIsDue) {
    Equipment(2, 3, 201703);
    HandOver(3);
    Press("DecomFrame/OK");
    // Another piece of equipment takes the slot during the progress: it is not destroyed.
    Equipment(2, 3, 209999);
    Seconds(3);
    EXPECT_EQ(OperationRequests(), 0u);
    EXPECT_EQ(LastHint(), L"7040");
}

TEST_F(DecomTest, AnItemPlacedDuringTheProgressWaitsForItsOwnOk) {
    Equipment(2, 3, 201703);
    Equipment(2, 4, 201704);
    HandOver(3);
    Press("DecomFrame/OK");
    ASSERT_TRUE(Decom()->IsRunning());
    Carry(2, 4);
    Press("DecomFrame/Icon");
    EXPECT_TRUE(Held(2, 4));
    EXPECT_FALSE(Decom()->IsRunning());
    Seconds(3);
    EXPECT_EQ(OperationRequests(), 0u);
}

TEST_F(DecomTest, ClosingGivesTheItemBackToTheBag) {
    Equipment(2, 3, 201703);
    HandOver(3);
    ASSERT_TRUE(Held(2, 3));
    CEGUI::Window* close = tb.Window("DecomFrame/CloseButton");
    ASSERT_NE(close, nullptr);
    CEGUI::MouseEventArgs click(close);
    click.button = CEGUI::LeftButton;
    close->fireEvent(CEGUI::Window::EventMouseClick, click);
    EXPECT_FALSE(tb.Shown(L"DecomFrame"));
    EXPECT_FALSE(Held(2, 3));
    EXPECT_EQ(Decom()->GetEntry().position, 255);
}

TEST_F(DecomTest, OkRefusals) {
    struct Case {
        const char* name;
        bool barred, full, noData;
        std::wstring hint;
        bool closed;
    };
    const Case cases[] = {
        {"items barred", true, false, false, L"9050", true},
        {"bag full", false, true, false, L"21003", true},
        {"no decomposition data", false, false, true, L"7021", true},
        {"accepted", false, false, false, L"", false},
    };
    for (const Case& c : cases) {
        quenby::BagItems().refusedActions.clear();
        quenby::BagItems().bagSizes[2] = 90;
        Equipment(2, 3, 201703);
        HandOver(3);
        // Under the cursor the bag greys what has no data; the level changes after the handover.
        if (c.noData)
            quenby::BagItems().items[{2, 3}].level = 50;
        if (c.barred)
            quenby::BagItems().refusedActions.insert(64);
        if (c.full)
            quenby::BagItems().bagSizes[2] = 4;
        for (int32_t s = 0; s < 3 && c.full; ++s)
            Put(2, s, 5);
        const size_t hints = tb.Hints().size();
        Press("DecomFrame/OK");
        EXPECT_EQ(tb.Hints().size() > hints ? LastHint() : L"", c.hint) << c.name;
        EXPECT_EQ(tb.Shown(L"DecomFrame"), !c.closed) << c.name;
        EXPECT_EQ(Decom()->IsRunning(), !c.closed) << c.name;
        Decom()->OnClose(CEGUI::EventArgs());
        quenby::BagItems().items.clear();
    }
}

TEST_F(DecomTest, DropsOnTheIconHoldTheMainBagItemOnly) {
    Equipment(2, 3, 201703);
    Equipment(2, 4, 201704);
    Equipment(3, 4, 205555);
    Open();
    TipAside();
    tb.Wnd().ShowFrame(L"DecomFrame", true, true);
    // From the main bag: held, and a second drop gives the first back.
    Carry(2, 3);
    Press("DecomFrame/Icon");
    EXPECT_TRUE(Held(2, 3));
    EXPECT_EQ(Pickup().kind, 0u);
    Carry(2, 4);
    Press("DecomFrame/Icon");
    EXPECT_FALSE(Held(2, 3));
    EXPECT_TRUE(Held(2, 4));
    // A warehouse item is not the main bag's item of the same index.
    Carry(3, 4);
    Press("DecomFrame/Icon");
    EXPECT_EQ(Decom()->GetEntry().position, 4);
    EXPECT_EQ(Decom()->GetEntry().typeId, 201704);
    // A locked slot is refused.
    quenby::BagItems().items[{2, 3}].blocked = true;
    Carry(2, 3);
    Press("DecomFrame/Icon");
    EXPECT_EQ(LastHint(), L"7046");
    EXPECT_EQ(Pickup().kind, 1u);
    // The right button gives the item back.
    Pickup() = CEGUI::STRU_PICKUP_INFO{};
    quenby::BagItems().held.insert({2, 4});
    Decom()->SetItem(quenby::ItemAt(2, 4), 4);
    RightPress("DecomFrame/Icon");
    EXPECT_FALSE(Held(2, 4));
    EXPECT_EQ(Decom()->GetEntry().position, 255);
}

// ---- gem inlay ----

TEST(InsetRules, SocketTestByWindowAndSocketCount) {
    struct Case {
        int window;
        uint8_t s0, s1, s2;
        int32_t n;
        uint32_t gem;
        bool fits;
    };
    const Case cases[] = {
        {1, 1, 2, 4, 3, 1, true},       {1, 1, 2, 4, 3, 2, false},     {1, 0xFF, 2, 4, 3, 9, true},
        {2, 1, 0, 0, 1, 1, true},       {2, 0xFF, 0, 0, 1, 9, true},   {2, 1, 0xFF, 0, 1, 9, false},
        {2, 1, 2, 0, 2, 2, true},       {2, 1, 2, 0, 2, 1, true},      {2, 0xFF, 2, 0, 2, 9, false},
        {2, 1, 0xFF, 0, 3, 9, true},    {3, 1, 2, 4, 2, 2, true},      {3, 1, 0xFF, 4, 2, 9, true},
        {3, 1, 2, 0xFF, 2, 9, false},   {3, 1, 2, 0xFF, 3, 9, true},   {3, 1, 0xFF, 4, 3, 9, false},
        {3, 1, 2, 4, 3, 4, true},
    };
    for (const Case& c : cases) {
        STRU_INSET_SOCKETS sockets;
        for (int k = 0; k < 3; ++k)
            sockets.words[k] = k < c.n ? 0 : -1;
        sockets.types[0] = c.s0, sockets.types[1] = c.s1, sockets.types[2] = c.s2;
        EXPECT_EQ(KZ::GemFitsWindow(c.window, c.gem, sockets), c.fits)
            << "window " << c.window << " n " << c.n << " gem " << c.gem;
    }
}

TEST(InsetRules, SocketMapByPlacedGems) {
    struct Case {
        int32_t n;
        bool placed[3];
        std::array<uint8_t, 3> map;
    };
    const Case cases[] = {
        {1, {false, true, false}, {{0, 0xFF, 0xFF}}},  {1, {true, false, false}, {{0, 0xFF, 0xFF}}},
        {2, {true, false, true}, {{0, 1, 0xFF}}},      {2, {true, false, false}, {{0, 0xFF, 0xFF}}},
        {2, {false, false, true}, {{1, 0xFF, 0xFF}}},  {3, {false, true, true}, {{1, 2, 0xFF}}},
        {3, {true, true, true}, {{0, 1, 2}}},          {3, {true, false, true}, {{0, 2, 0xFF}}},
    };
    for (const Case& c : cases) {
        STRU_INSET_SOCKETS sockets;
        for (int k = 0; k < 3; ++k)
            sockets.words[k] = k < c.n ? 0 : -1;
        EXPECT_EQ(KZ::SocketMap(sockets, c.placed), c.map) << "n " << c.n;
    }
}

class InsetTest : public ItemCraftTest {
protected:
    CInsetFrame* Inset() { return dynamic_cast<CInsetFrame*>(tb.Wnd().GetDlg(L"InsetFrame", true)); }
    // A sword with three sockets (red, blue, any); the first holds a ruby when inlaid is set.
    quenby::SimBagItem& Sword(bool inlaid) {
        quenby::SimBagItem& sword = Equipment(2, 0, 201301);
        sword.canInlay = true;
        sword.ext.sockets[0] = inlaid ? 340101 : 0;
        sword.ext.sockets[1] = 0;
        sword.ext.sockets[2] = 0;
        sword.ext.extra[0] = 1, sword.ext.extra[1] = 4, sword.ext.extra[2] = 0xFF;
        return sword;
    }
    void OpenInset() {
        Open();
        TipAside();
        Tap("PlayerItemFrame/InsetBtn");
        ASSERT_TRUE(tb.Shown(L"InsetFrame"));
    }
    void Place(int32_t bag, int32_t pos, int window) {
        Carry(bag, pos);
        Press("InsetFrame/InsetItem" + std::to_string(window + 1));
    }
};

TEST_F(InsetTest, TheBagsInsetButtonClosesTheWindowGivingItsItemsBack) {
    Sword(false);
    Gem(2, 4, 340101, 1);
    OpenInset();
    Place(2, 0, 0);
    Place(2, 4, 1);
    ASSERT_TRUE(Held(2, 0) && Held(2, 4));
    Tap("PlayerItemFrame/InsetBtn");
    EXPECT_FALSE(tb.Shown(L"InsetFrame"));
    EXPECT_FALSE(Held(2, 0) || Held(2, 4));
}

TEST_F(InsetTest, DropsFollowKindsAndSocketsAndHoldTheirOwnBag) {
    Sword(false);
    Gem(2, 4, 340101, 1);   // red
    Gem(2, 5, 340201, 4);   // blue
    Gem(3, 7, 340202, 4);   // blue, in the warehouse
    Put(2, 6, 5);           // a potion
    OpenInset();
    Place(2, 6, 0);         // not equipment
    EXPECT_EQ(Inset()->GetEntry(0).position, 255);
    Place(2, 0, 0);
    EXPECT_TRUE(Held(2, 0));
    EXPECT_TRUE(tb.Window("InsetFrame/InsetImg2")->isVisible());
    EXPECT_EQ(tb.Window("InsetFrame/InsetImg2")->getProperty("ImageColours"), MakeColourRect(0xFFFF0103));
    Place(2, 5, 1);         // blue into the red socket: refused
    EXPECT_EQ(Inset()->GetEntry(1).position, 255);
    EXPECT_FALSE(Held(2, 5));
    Place(2, 6, 2);         // not a gem
    EXPECT_EQ(Inset()->GetEntry(2).position, 255);
    Place(2, 4, 1);
    Place(3, 7, 2);
    EXPECT_TRUE(Held(2, 4));
    EXPECT_TRUE(Held(3, 7));
    EXPECT_EQ(Inset()->GetEntry(2).bagId, 3);
    // Taken out with the right button: released in the warehouse, not in the main bag.
    quenby::BagItems().held.insert({2, 7});
    Equipment(2, 7, 207777);
    tb.Sim().ClearRequests();
    RightPress("InsetFrame/InsetItem3");
    EXPECT_FALSE(Held(3, 7));
    EXPECT_TRUE(Held(2, 7));
    EXPECT_TRUE(Requested("IBag::ReleaseItem(3,7)"));
    // Another piece of equipment gives the placed gems back.
    Equipment(2, 8, 201999).ext.extra[0] = 0xFF;
    Place(2, 8, 0);
    EXPECT_FALSE(Held(2, 0));
    EXPECT_FALSE(Held(2, 4));
    EXPECT_EQ(Inset()->GetEntry(1).position, 255);
    // Closing gives everything back.
    Inset()->OnClose(CEGUI::EventArgs());
    EXPECT_FALSE(Held(2, 8));
    EXPECT_FALSE(tb.Shown(L"InsetFrame"));
}

TEST_F(InsetTest, OkSendsTheGemsWithTheirSocketMap) {
    Sword(false);
    Gem(2, 4, 340201, 4);
    Gem(2, 5, 340301, 9);
    OpenInset();
    Place(2, 0, 0);
    Place(2, 4, 2);
    Place(2, 5, 3);
    // A gem serving lower equipment stops silently.
    quenby::BagItems().items[{2, 5}].gemLevel = 20;
    Press("InsetFrame/OK");
    EXPECT_EQ(OperationRequests(), 0u);
    quenby::BagItems().items[{2, 5}].gemLevel = 40;
    Press("InsetFrame/OK");
    // Gem windows 2 and 3 go to sockets 1 and 2: the map 1, 2, none in the low three bytes.
    EXPECT_TRUE(Requested("IHero::RequestItemOperation(1,2:0x1#201301,2:4x1#340201,2:5x1#340301,16712193,0)"));
    EXPECT_EQ(Inset()->GetSocketMap(), (std::array<uint8_t, 3>{{1, 2, 0xFF}}));
    // The answer empties the window and keeps it open.
    quenby::PublishItemOpResult(static_cast<int32_t>(0x80000000u), 1, 7101);
    EXPECT_TRUE(tb.Shown(L"InsetFrame"));
    EXPECT_FALSE(Held(2, 0));
    EXPECT_FALSE(Held(2, 4));
    EXPECT_FALSE(Held(2, 5));
    EXPECT_EQ(Inset()->GetSocketMap(), (std::array<uint8_t, 3>{{0xFF, 0xFF, 0xFF}}));
    EXPECT_EQ(LastHint(), L"7101");
}

TEST_F(InsetTest, ReplacingAnInlaidGemAsksFirst) {
    Sword(true);
    Gem(2, 4, 340102, 1);
    OpenInset();
    Place(2, 0, 0);
    Place(2, 4, 1);
    Press("InsetFrame/OK");
    EXPECT_TRUE(tb.Shown(L"MessageFrame"));
    EXPECT_EQ(OperationRequests(), 0u);
    // Cancel gives the gem back and sends nothing.
    tb.Click("MessageFrame/CancelButton");
    EXPECT_EQ(OperationRequests(), 0u);
    EXPECT_FALSE(Held(2, 4));
    EXPECT_TRUE(Held(2, 0));
    // OK carries the inlay out.
    Place(2, 4, 1);
    Press("InsetFrame/OK");
    tb.Click("MessageFrame/OKButton");
    EXPECT_TRUE(Requested("IHero::RequestItemOperation(1,2:0x1#201301,2:4x1#340102,16776960,0)"));
}

TEST_F(InsetTest, PreSendChecksAndHiddenMessages) {
    Sword(false).canInlay = false;
    Gem(2, 4, 340101, 1);
    OpenInset();
    Place(2, 0, 0);
    // While hidden the window does not act on answers.
    tb.Wnd().HideFrameByName(L"InsetFrame");
    quenby::PublishItemOpResult(static_cast<int32_t>(0x80000000u), 1, 7101);
    EXPECT_TRUE(Held(2, 0));
    tb.Wnd().ShowFrame(L"InsetFrame", true, true);
    Press("InsetFrame/OK");  // no gem
    EXPECT_EQ(LastHint(), L"7040");
    Place(2, 4, 1);
    Press("InsetFrame/OK");
    EXPECT_EQ(LastHint(), L"7042");
    EXPECT_EQ(OperationRequests(), 0u);
}

}  // namespace
