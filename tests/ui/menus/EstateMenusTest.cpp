// The estate's menus: element, resource point, blank ground, estate model, pilfer and visitor.
#include <cstring>

#include "MenuSupport.h"

#include "frames/common/BlankMenuFrame.h"
#include "frames/common/HomeEleMenuFrame.h"
#include "frames/common/HomeMenus.h"
#include "frames/common/MenuTargetFrames.h"
#include "frames/heads/HeadFrame.h"
#include "frames/common/NpcMenuFrame.h"
#include "frames/common/SmallFrames.h"

namespace {

constexpr uint32_t kHouse = 20001;
constexpr uint32_t kPoint = 0xF0040005u;

// The order here fixes the order of the strings EleItems builds. The cases show operation id n in
// ownerOps making kEleItems[n-1] visible, e.g. {1,2,5,8} gives "Enter Move Look Update ".
const char* const kEleItems[] = {"Enter", "Move", "Breakout", "Recallback", "Look", "Build",
                                 "Pause", "Update", "ResourceSet", "QuickFinish", "ChangeAppearance", "Vitality"};

class EstateMenusTest : public MenuTest {
protected:
    // Each test starts in its own home, with both rights and all twelve operation ids known, and
    // one house stored under kHouse.
    void SetUp() override {
        MenuTest::SetUp();
        quenby::World().inOwnHome = true;
        auto& world = quenby::MenuWorld();
        world.homeRights = {128, 256};
        // Ids 1 to 12 each pair with a distinct flag. An id missing from this table shows no item,
        // which is why 99 adds nothing in the first test.
        world.homeOperations = {{1, 0x100}, {2, 0x80}, {3, 0x10}, {4, 0x8}, {5, 0x200}, {6, 0x800},
                                {7, 0x2},   {8, 0x1},  {9, 0x4},  {10, 0x20}, {11, 0x400}, {12, 0x1000}};
        STRU_MENU_ELEMENT house;
        house.kind = 3001;
        house.category = 2;
        house.name = L"木屋";
        // The display name is eight characters. HomeItemLookFrame later gets only its first six,
        // "漂亮的小木屋".
        house.displayName = L"漂亮的小木屋啊啊";
        house.x = 400;
        house.y = 300;
        // With the house at (400,300) and this entrance offset, Enter walks to (400-10, 300-(-20))
        // = (390,320).
        house.entrances = {{10, -20}};
        world.ownElements[kHouse] = house;
    }
    // Returns a reference into the world's map, so a test's assignments through it change the
    // element the menu reads.
    STRU_MENU_ELEMENT& House() { return quenby::MenuWorld().ownElements[kHouse]; }
    // Lists the visible items in kEleItems order, each followed by a space, so expected strings
    // end with a space.
    std::string EleItems() {
        std::string out;
        for (const char* item : kEleItems)
            if (Visible((std::string("HomeEleMenuFrame/") + item).c_str()))
                out += std::string(item) + " ";
        return out;
    }
    // Hides any earlier instance first, so each call opens the menu from a hidden state at
    // (200,200).
    void OpenEle() {
        tb.Wnd().HideFrameByName(L"HomeEleMenuFrame");
        tb.Mgr().ShowHomeEleMenu(kHouse, 200, 200);
    }
};

TEST_F(EstateMenusTest, ElementMenuItemsComeFromTheElementsOperations) {
    struct Case {
        const char* name;
        std::vector<uint8_t> ownerOps, otherOps;
        bool own;
        int32_t editMode;
        uint16_t category, kind;
        uint8_t state;
        const char* items;
        const char* pause;
    };
    // ownerOps apply in one's own home and otherOps when visiting; the visitor case shows only
    // Look from {5}. In edit mode, Breakout appears only for a non-zero category and a kind other
    // than 9008.
    const Case kCases[] = {
        {"only pause, running", {7}, {}, true, 0, 2, 3001, 0x10, "Pause ", "关    闭"},
        {"only pause, stopped", {7}, {}, true, 0, 2, 3001, 0x20, "Pause ", "打    开"},
        {"the owner's list", {1, 2, 5, 8}, {5}, true, 0, 2, 3001, 0, "Enter Move Look Update ", nullptr},
        {"a visitor's list", {1, 2, 5, 8}, {5}, false, 0, 2, 3001, 0, "Look ", nullptr},
        {"an unknown operation adds nothing", {99, 12}, {}, true, 0, 2, 3001, 0, "Vitality ", nullptr},
        // Edit mode leaves Vitality as the last refresh left it (visible after the case above).
        {"edit mode offers moving and demolishing", {1}, {}, true, 1, 2, 3001, 0, "Move Breakout Vitality ", nullptr},
        {"edit mode, a category 0 element", {1}, {}, true, 1, 0, 3001, 0, "Move Vitality ", nullptr},
        {"edit mode, kind 9008", {1}, {}, true, 1, 2, 9008, 0, "Move Vitality ", nullptr},
    };
    // Nothing is reset between cases, so each case runs on the world the previous one left behind.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        House().ownerOps = c.ownerOps;
        House().otherOps = c.otherOps;
        House().category = c.category;
        House().kind = c.kind;
        House().state = c.state;
        quenby::World().inOwnHome = c.own;
        quenby::MenuWorld().editMode = c.editMode;
        OpenEle();
        ASSERT_TRUE(tb.Shown(L"HomeEleMenuFrame"));
        EXPECT_EQ(EleItems(), c.items);
        if (c.pause) {
            EXPECT_EQ(Caption("HomeEleMenuFrame/Pause"), c.pause);
        }
        if (c.editMode) {
            EXPECT_EQ(Caption("HomeEleMenuFrame/Move"), "移动");
        }
    }
    // A large id asks the element's details first.
    quenby::MenuWorld().editMode = 0;
    EXPECT_TRUE(Requested("IRequestSender::QueryHomeElement(20001)"));
}

TEST_F(EstateMenusTest, ElementMenuItemsLeadToTheirWindowsRequestsAndRefusals) {
    // Every operation is granted, so every item exists to be clicked.
    House().ownerOps = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // The minimum level for kind 3001 is what the Vitality case expects to fall short of, giving
    // hint 9097.
    quenby::MenuWorld().buildingMinLevels[3001] = 40;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* item;
        std::string request;
        std::wstring hint;
        const wchar_t* window;
    };
    // A request is matched as a prefix, so "BeginPlace(3,0,-1," leaves the trailing arguments
    // open. An empty request or hint, or a null window, skips that check; the full-bag recall only
    // asserts that the click lands.
    const std::vector<Case> kCases = {
        {"enter walks to the entrance", [] {}, "Enter", "IHero::WalkTo(390,320,0,0)", L"", nullptr},
        {"enter refused", [] { quenby::MenuWorld().canEnterBuilding = false; }, "Enter", "", L"1244", nullptr},
        {"look", [] {}, "Look", "", L"", L"HomeConfirmFrame"},
        {"resources", [] {}, "ResourceSet", "IRequestSender::QueryHomeResources(20001)", L"", L"HomeResFrame"},
        {"update", [] {}, "Update", "IRequestSender::QueryHomeElement(20001)", L"", L"BuildUpFrame"},
        {"quick finish", [] {}, "QuickFinish", "", L"", L"HomeItemLookFrame"},
        {"appearance", [] {}, "ChangeAppearance", "", L"", L"BuildBagFrame"},
        {"vitality below the building's level", [] {}, "Vitality", "", L"9097", nullptr},
        {"pause", [] {}, "Pause", "IHomeEleMgr::TogglePause(20001)", L"", nullptr},
        {"move without the right", [] { quenby::MenuWorld().ownElements[kHouse].byte2 = 4; quenby::MenuWorld().homeRights.clear(); }, "Move", "", L"9050", nullptr},
        {"move another's element", [] { quenby::MenuWorld().ownElements[kHouse].owned = false; }, "Move", "", L"1183:木屋", nullptr},
        {"move with nobody at it", [] {}, "Move", "IHomeEleMgr::BeginPlace(3,0,-1,", L"", nullptr},
        {"recall with a full bag", [] { quenby::MenuWorld().fullBags = {0}; }, "Recallback", "", L"", nullptr},
        {"recall", [] {}, "Recallback", "IHome::RecallElement(20001,own)", L"", nullptr},
        {"demolish the storehouse with items", [] { quenby::MenuWorld().ownElements[kHouse].category = 1; quenby::MenuWorld().bagsWithItems = {3}; }, "Breakout", "", L"15005", nullptr},
        {"demolish the pet storage with pets", [] { quenby::MenuWorld().ownElements[kHouse].category = 10; quenby::MenuWorld().petStorageCount = 2; }, "Breakout", "", L"1180", nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The world is copied before arrange and restored at the end, so a case's changes, such as
        // clearing homeRights, don't leak into later cases.
        auto saved = quenby::MenuWorld();
        c.arrange();
        OpenEle();
        Take();
        ClearHints();
        ASSERT_TRUE(tb.Click(std::string("HomeEleMenuFrame/") + c.item));
        const std::vector<std::string> got = tb.Requests();
        if (!c.request.empty()) {
            // rfind with position 0 succeeds only when c.request starts the recorded string.
            EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](const std::string& r) { return r.rfind(c.request, 0) == 0; }))
                << c.request;
        }
        if (!c.hint.empty()) {
            EXPECT_EQ(LastHint(), c.hint);
        }
        if (c.window) {
            // Each opened window must be an element target frame that carries the house's id. It
            // is hidden again so that the next case's check starts fresh.
            auto* target = dynamic_cast<KZ::CElementTargetFrame*>(tb.Wnd().GetDlg(c.window, false));
            ASSERT_NE(target, nullptr);
            EXPECT_EQ(target->m_nElementId, static_cast<int32_t>(kHouse));
            tb.Wnd().HideFrameByName(c.window);
        }
        // A case that raised a confirmation box is cancelled here, so its question isn't left open
        // for a later case.
        if (tb.Shown(L"MessageFrame"))
            Answer(false);
        quenby::MenuWorld() = saved;
    }
    // The look frame opened in the quick-finish case keeps the display name cut to six characters.
    EXPECT_EQ(dynamic_cast<KZ::CHomeItemLookFrame*>(tb.Wnd().GetDlg(L"HomeItemLookFrame", false))->m_strName, L"漂亮的小木屋");
}

TEST_F(EstateMenusTest, ElementMoveAndDemolitionAskFirst) {
    House().ownerOps = {2, 3};
    // With workers on the element, Move asks for confirmation instead of starting a placement at
    // once.
    House().workers = 3;
    OpenEle();
    tb.Click("HomeEleMenuFrame/Move");
    EXPECT_EQ(LastHint(), L"box1135:木屋");
    EXPECT_FALSE(tb.Shown(L"HomeEleMenuFrame"));
    // No placement may start before the player answers.
    EXPECT_FALSE(Requested("IHomeEleMgr::SetPlacePos(-1,12,6)"));
    // The move starts where the cursor is when the player confirms: on the box's OK button.
    const CEGUI::Rectf ok = tb.Window("MessageFrame/OKButton")->getUnclippedOuterRect().get();
    // The cell is the OK button's centre in whole 32-pixel units. A button from x 500 with width
    // 60 has its centre at 530, and 530/32 truncates to cell 16.
    const int cellX = static_cast<int>(ok.d_min.d_x + ok.getWidth() / 2) / 32;
    const int cellY = static_cast<int>(ok.d_min.d_y + ok.getHeight() / 2) / 32;
    Answer(true);
    EXPECT_TRUE(Requested("IHomeEleMgr::SetPlaceSource(-1,20001)"));
    EXPECT_TRUE(Requested("IHomeEleMgr::SetPlacePos(-1," + std::to_string(cellX) + "," + std::to_string(cellY) + ")"));
    // The menu manager remembers the element being moved.
    EXPECT_EQ(tb.Mgr().GetMovingElement(), kHouse);

    OpenEle();
    tb.Click("HomeEleMenuFrame/Breakout");
    EXPECT_EQ(LastHint(), L"box1134:木屋");
    Answer(false);
    EXPECT_FALSE(Requested("IHome::DemolishElement(20001,own)"));
    OpenEle();
    tb.Click("HomeEleMenuFrame/Breakout");
    Answer(true);
    EXPECT_TRUE(Requested("IHome::DemolishElement(20001,own)"));

    // The upgrade count follows MSG_A97 only while the menu is visible.
    uint8_t record[64] = {};
    // Byte 40 of the message's record becomes the upgrade count.
    record[40] = 5;
    tb.Publish(2711, 0, reinterpret_cast<uintptr_t>(record));
    auto* menu = dynamic_cast<KZ::CHomeEleMenuFrame*>(tb.Wnd().GetDlg(L"HomeEleMenuFrame", false));
    // The menu is hidden at this point, so the message leaves the count at 0.
    EXPECT_EQ(menu->GetUpgradeCount(), 0);
    // Only Update is offered, and the menu is reopened before the same message is published again.
    House().ownerOps = {8};
    OpenEle();
    tb.Publish(2711, 0, reinterpret_cast<uintptr_t>(record));
    EXPECT_EQ(menu->GetUpgradeCount(), 5);
    tb.Click("HomeEleMenuFrame/Update");
    // With a count of 5, Update shows hint 1245 instead of opening BuildUpFrame as it did with
    // count 0.
    EXPECT_EQ(LastHint(), L"1245");
}

TEST_F(EstateMenusTest, ResourcePointMenuItemsAndActions) {
    auto& world = quenby::MenuWorld();
    world.npcs.insert(kPoint);
    // Key 5 is the first field of the resource point stored below. The Destroy question names the
    // point through it, and uncollectableKinds {5} matches it.
    world.npcInfoNames[5] = L"野果树";
    world.templateLooks[5] = 77;
    auto* menu = Menu<KZ::CNpcMenuFrame>(L"NpcMenuFrame");
    struct Case {
        const char* name;
        int32_t kind;
        bool point, collectable;
        uint8_t state;
        const char* items;  // Move Destroy Collect BatchCollect
        const char* caption;
    };
    // "-" marks a hidden item, "e" an enabled one and "d" a disabled one. Kind 4 leaves only Move;
    // state 2 disables Move and Destroy and turns Collect into a stop; a missing point object
    // leaves all four items enabled.
    const Case kCases[] = {
        {"kind 4 shows only Move", 4, true, true, 0, "e - - - ", nullptr},
        {"being collected", 1, true, true, 2, "d d e e ", "停    止"},
        {"not collectable", 1, true, false, 0, "e e d e ", "采    集"},
        {"no point object", 1, false, true, 0, "e e e e ", nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        quenby::World().npcKinds[kPoint] = c.kind;
        world.resourcePoints.erase(kPoint);
        if (c.point)
            world.resourcePoints[kPoint] = STRU_MENU_RESOURCE_POINT{5, c.collectable, c.state};
        menu->SetTarget(kPoint);
        // The three items are enabled again before each show, so a disabled state left by one case
        // doesn't carry into the next.
        for (const char* item : {"Move", "Destroy", "Collect"})
            menu->ApplyItemEnabled(std::wstring(L"NpcMenuFrame/") + std::wstring(item, item + std::strlen(item)), true);
        tb.Wnd().ShowFrame(L"NpcMenuFrame", true, true);
        std::string items;
        for (const char* item : {"Move", "Destroy", "Collect", "BatchCollect"}) {
            const std::string path = std::string("NpcMenuFrame/") + item;
            items += !Visible(path.c_str()) ? "- " : Enabled(path.c_str()) ? "e " : "d ";
        }
        EXPECT_EQ(items, c.items);
        if (c.caption) {
            EXPECT_EQ(Caption("NpcMenuFrame/Collect"), c.caption);
        }
        tb.Wnd().HideFrameByName(L"NpcMenuFrame");
    }
    // A collectable point of kind 1, with no collection running, is the base for the actions
    // below.
    quenby::World().npcKinds[kPoint] = 1;
    world.resourcePoints[kPoint] = STRU_MENU_RESOURCE_POINT{5, true, 0};
    // Hiding first makes each show recompute the items from the current world.
    auto open = [&] {
        tb.Wnd().HideFrameByName(L"NpcMenuFrame");
        tb.Wnd().ShowFrame(L"NpcMenuFrame", true, true);
        Take();
        ClearHints();
    };
    open();
    // A full bag is refused with 6024 before any request is sent.
    world.fullBags = {2};
    tb.Click("NpcMenuFrame/Collect");
    EXPECT_EQ(LastHint(), L"6024");
    world.fullBags.clear();
    world.uncollectableKinds = {5};
    open();
    tb.Click("NpcMenuFrame/Collect");
    EXPECT_EQ(LastHint(), L"17007");
    world.uncollectableKinds.clear();
    open();
    tb.Click("NpcMenuFrame/Collect");
    EXPECT_TRUE(Requested("IHomeWorkMgr::StartWork(3,1,1," + std::to_string(kPoint) + ")"));
    // Starting the work marks the point with state 2, the "being collected" state from the table.
    EXPECT_EQ(world.resourcePoints[kPoint].state, 2);
    // The running collection already targets it: nothing.
    world.hasWork = true;
    world.work = STRU_MENU_WORK{4, kPoint};
    open();
    tb.Click("NpcMenuFrame/Collect");
    EXPECT_TRUE(tb.Requests().empty());
    world.hasWork = false;
    // State 0 puts Destroy back on a point that isn't being collected.
    world.resourcePoints[kPoint].state = 0;
    // Destroy asks 1134 naming the point; cancel leaves it.
    open();
    tb.Click("NpcMenuFrame/Destroy");
    EXPECT_EQ(LastHint(), L"box1134:野果树");
    Answer(false);
    EXPECT_TRUE(tb.Requests().empty());
    open();
    tb.Click("NpcMenuFrame/Destroy");
    Answer(true);
    EXPECT_TRUE(Requested("INpcMgr::DestroyResource(" + std::to_string(kPoint) + ")"));
    open();
    // At (320,160) the cell is (320/32, 160/32) = (10,5), the last two arguments of the expected
    // BeginPlace.
    tb.MoveMouse(320, 160);
    tb.Click("NpcMenuFrame/Move");
    EXPECT_TRUE(Requested("IHomeEleMgr::BeginPlace(4,0,-1,10,5)") || Requested("IHomeEleMgr::SetPlaceSource(-1," + std::to_string(kPoint) + ")"));
    EXPECT_EQ(tb.Mgr().GetMovingElement(), kPoint);
    open();
    tb.Click("NpcMenuFrame/BatchCollect");
    // Batch collecting opens the element manager with its tab set on this point.
    EXPECT_EQ(Menu<KZ::CHomeEleMgrFrame>(L"HomeEleMgrFrame")->m_dwTabObject, kPoint);
}

TEST_F(EstateMenusTest, BlankMenuOpenersSetEveryItem) {
    // The 16 bytes are sent as 32 lowercase hex digits in order, so 0xAB first and 0x01 last give
    // "ab…01".
    std::array<uint8_t, 16> row{};
    row[0] = 0xAB;
    row[15] = 0x01;
    KZ::CBlankMenuFrame::OpenForRanking(row, 1000, 740);
    ASSERT_TRUE(tb.Shown(L"BlankMenuFrame"));
    EXPECT_FALSE(Visible("BlankMenuFrame/HomeInfo"));
    EXPECT_TRUE(Visible("BlankMenuFrame/Find"));
    CEGUI::Window* root = tb.Wnd().GetDlg(L"BlankMenuFrame", false)->GetRootWindow();
    // At x 1000, a menu 112 pixels wide reaches past a 1024-pixel screen, yet the ranking opener
    // keeps the offset as given.
    EXPECT_FLOAT_EQ(root->getPosition().d_x.d_offset, 1000.f) << "the ranking's opening is not clamped";
    // The ranking menu shows only Find, at 32 pixels high; the three-item blank menu below is 81.
    EXPECT_FLOAT_EQ(root->getPixelSize().d_height, 32.f);
    Take();
    tb.Click("BlankMenuFrame/Find");
    EXPECT_TRUE(Requested("IRequestSender::RequestFindInfo(ab000000000000000000000000000001)"));

    tb.Mgr().ShowBlankMenu(100, 100);
    for (const char* item : {"BlankMenuFrame/HomeInfo", "BlankMenuFrame/EleMgr", "BlankMenuFrame/Corp"})
        EXPECT_TRUE(Visible(item)) << item;
    EXPECT_FALSE(Visible("BlankMenuFrame/Find"));
    EXPECT_FLOAT_EQ(root->getPixelSize().d_height, 81.f);
    tb.Click("BlankMenuFrame/Corp");
    // Corp opens the bag filter with kind filter 15.
    EXPECT_EQ(Menu<KZ::CFilterBagFrame>(L"FilterBagFrame")->GetKindFilter(), 15);
    tb.Mgr().ShowBlankMenu(100, 100);
    tb.Click("BlankMenuFrame/EleMgr");
    EXPECT_TRUE(tb.Shown(L"HomeEleMgrFrame"));
}

TEST_F(EstateMenusTest, ModelPilferAndVisitorMenus) {
    const uint32_t hero = tb.Sim().Hero().id;
    // The model menu on the hero's own head and on another player's.
    for (uint32_t target : {hero, 502u}) {
        SCOPED_TRACE(target);
        KZ::CHomeModelFrame::OpenForHead(target, 50, 60);
        const bool own = target == hero;
        EXPECT_EQ(Enabled("HomeModelMenuFrame/Menu2"), own);
        EXPECT_EQ(Enabled("HomeModelMenuFrame/Menu3"), !own);
        EXPECT_EQ(Enabled("HomeModelMenuFrame/Menu5"), own);
    }
    Take();
    // The loop left the menu open on player 502, so Menu3 acts on that player.
    tb.Click("HomeModelMenuFrame/Menu3");
    EXPECT_EQ(LastHint(), L"9008") << "the player is not near";
    quenby::MenuWorld().inGuildBattle = true;
    KZ::CHomeModelFrame::OpenForHead(hero, 50, 60);
    tb.Click("HomeModelMenuFrame/Menu2");
    EXPECT_EQ(LastHint(), L"21053");
    quenby::MenuWorld().inGuildBattle = false;
    KZ::CHomeModelFrame::OpenForHead(hero, 50, 60);
    tb.Click("HomeModelMenuFrame/Menu2");
    EXPECT_TRUE(Requested("IHome::VisitHome(" + std::to_string(hero) + ")"));
    KZ::CHomeModelFrame::OpenForHead(hero, 50, 60);
    tb.Click("HomeModelMenuFrame/Menu5");
    // Menu5 sets the head frame's target kind to 255.
    EXPECT_EQ(Menu<KZ::CHeadFrame>(L"HeadFrame")->m_byTargetKind, 255);

    // Pilfering: refusals, then a start followed by the progress window's messages.
    auto& world = quenby::MenuWorld();
    auto* pilfer = Menu<KZ::CHomePilferFrame>(L"HomePilferFrame");
    pilfer->SetTarget(kPoint);
    auto openPilfer = [&] {
        tb.Wnd().ShowFrame(L"HomePilferFrame", true, true);
        Take();
        ClearHints();
    };
    // The owner key 42 is not yet in friendKeys, so the attempt is refused with 1235.
    world.ownerKey = 42;
    openPilfer();
    tb.Click("HomePilferFrame/HomeInfo");
    EXPECT_EQ(LastHint(), L"1235") << "the owner is not a friend";
    world.friendKeys = {42};
    world.fullBags = {4};
    openPilfer();
    tb.Click("HomePilferFrame/HomeInfo");
    EXPECT_EQ(LastHint(), L"6024");
    world.fullBags.clear();
    // This message is ignored while no pilfer is pending.
    tb.Publish(2098977, 0x80000000u, 0);
    EXPECT_FALSE(tb.Shown(L"HomePlantFrame")) << "no pilfer pending: ignored";
    openPilfer();
    tb.Click("HomePilferFrame/HomeInfo");
    EXPECT_TRUE(pilfer->IsPilferPending());
    world.npcs.insert(kPoint);
    world.hasWork = true;
    // The running work targets this NPC with work id 8. That lets the progress window open with
    // flag 1, and makes the later click send StopWork(8).
    world.work = STRU_MENU_WORK{8, kPoint};
    tb.Publish(2098977, 0x80000000u, 0);
    EXPECT_TRUE(tb.Shown(L"HomePlantFrame"));
    EXPECT_EQ(Menu<KZ::CCollectProcessFrame>(L"HomePlantFrame")->m_byFlag, 1);
    // This message closes the progress window and clears the pending pilfer, so the repeat at 378
    // is ignored again.
    tb.Publish(2098979, 0, 0);
    EXPECT_FALSE(tb.Shown(L"HomePlantFrame"));
    EXPECT_FALSE(pilfer->IsPilferPending());
    tb.Publish(2098977, 0x80000000u, 0);
    EXPECT_FALSE(tb.Shown(L"HomePlantFrame"));
    // Clicking while already taking from the same NPC stops that work.
    openPilfer();
    tb.Click("HomePilferFrame/HomeInfo");
    EXPECT_TRUE(Requested("IHomeWorkMgr::StopWork(8)"));
    world.hasWork = false;

    // The visitor menu: placed 10 pixels off the mouse; blacklisting asks first.
    KZ::CHomeVisitorMenuFrame::OpenForVisitor(502, 300, 200);
    ASSERT_TRUE(tb.Shown(L"HomeVisitorMenuFrame"));
    // The y offset is the click's 200 plus 10, giving 210.
    EXPECT_FLOAT_EQ(tb.Wnd().GetDlg(L"HomeVisitorMenuFrame", false)->GetRootWindow()->getPosition().d_y.d_offset, 210.f);
    Take();
    tb.Click("HomeVisitorMenuFrame/Menu5");
    EXPECT_EQ(LastHint(), L"box3019:502");
    // Blacklisting waits for the player to confirm.
    EXPECT_FALSE(Requested("IFriendMgr::AddToBlacklist(502,)"));
    Answer(true);
    EXPECT_TRUE(Requested("IFriendMgr::AddToBlacklist(502,)"));
    KZ::CHomeVisitorMenuFrame::OpenForVisitor(502, 300, 200);
    tb.Click("HomeVisitorMenuFrame/Menu4");
    // Once 502 is blacklisted, Menu4 is refused with 3030.
    EXPECT_EQ(LastHint(), L"3030") << "now blacklisted";
    KZ::CHomeVisitorMenuFrame::OpenForVisitor(502, 300, 200);
    tb.Click("HomeVisitorMenuFrame/Menu2");
    // Menu2 counts one action on the home frame.
    EXPECT_EQ(Menu<KZ::CHomeFrame>(L"HomeFrame")->m_nMenuActions, 1);
}

}  // namespace
