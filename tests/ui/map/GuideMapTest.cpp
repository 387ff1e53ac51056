// The guide map: the picture-to-map conversions, click to walk, the NPC signs with their kinds and
// their windows across map changes and closing, the world view's weather and slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/team/GuideMapFrame.h"
#include "quenby/SimMaps.h"
#include "quenby/SimWorld.h"
#include "tolvane/MapMgr.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowMgr.h"
#include "wnd/WndMgr.h"

namespace {

TEST(GuideMapConversions, PicturePointsBecomeSceneTilesAndShownCoordinates) {
    tolvane::Reset();
    tolvane::AddMap(900, L"试验", 4096, 2048);
    ASSERT_TRUE(tolvane::PreloadMap(900));
    IMapView* view = GetGlobalMapMgr()->GetMap(900)->GetView();
    struct Case {
        float x, y, scale;
        int32_t left, top;
        int32_t sceneX, sceneY, tileX, tileY, shownX, shownY;
    };
    const std::vector<Case> cases = {
        {100.f, 50.f, 0.25f, 0, 0, 400, 200, 12, 6, 6, 3},
        {0.f, 0.f, 0.25f, 0, 0, 0, 0, 0, 0, 0, 0},
        {99.9f, 10.f, 0.5f, 64, 32, 263, 52, 8, 1, 4, 0},    // truncated toward zero, then the map's corner
        {300.f, 300.f, 0.f, 64, 32, 64, 32, 2, 1, 1, 0},      // no scale yet: the map's top-left
        {-10.f, -10.f, 0.25f, 0, 0, -40, -40, -2, -2, -1, -1},  // off the picture: nothing clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " scale " + std::to_string(c.scale));
        int32_t sx = 0, sy = 0, tx = 0, ty = 0, dx = 0, dy = 0;
        KZ::PictureToScene(c.x, c.y, c.scale, c.left, c.top, &sx, &sy);
        EXPECT_EQ(sx, c.sceneX);
        EXPECT_EQ(sy, c.sceneY);
        view->PixelToTile(sx, sy, &tx, &ty);
        EXPECT_EQ(tx, c.tileX);
        EXPECT_EQ(ty, c.tileY);
        view->TileToDisplay(tx, ty, &dx, &dy);
        EXPECT_EQ(dx, c.shownX);
        EXPECT_EQ(dy, c.shownY);
    }
    // Signs go the other way: a shown coordinate to the picture, at the same scale.
    int32_t px = 0, py = 0, x = 0, y = 0;
    view->DisplayToPixel(20, 12, &px, &py);
    EXPECT_EQ(px, 40 * 32 + 16);  // the centre of its first tile
    EXPECT_EQ(py, 24 * 32 + 16);
    KZ::SceneToPicture(px, py, 0.15625f, 0, 0, &x, &y);
    EXPECT_EQ(x, 202);
    EXPECT_EQ(y, 122);
}

class GuideMapTest : public ::testing::Test {
public:
    void SetUp() override {
        tb.Sim().State().state = 0;
        quenby::LoadGuideWorld();
        GetGlobalMapMgr()->ChangeMap(1, 0);
        tb.Sim().Hero().mapX = 1500;
        tb.Sim().Hero().mapY = 900;
    }
    KZ::CGuideMapFrame* Open() {
        tb.Wnd().ShowFrame(L"GuideMapFrame", true, true);
        return dynamic_cast<KZ::CGuideMapFrame*>(tb.Wnd().GetDlg(L"GuideMapFrame", false));
    }
    static int Present(const std::vector<uint32_t>& ids, const char* format) {
        int count = 0;
        for (uint32_t id : ids) {
            char name[32];
            std::snprintf(name, sizeof name, format, id);
            count += CEGUI::CWindowMgr::IsWindowPresent(name) ? 1 : 0;
        }
        return count;
    }
    static bool Visible(const char* name) {
        CEGUI::Window* window = CEGUI::CWindowMgr::GetWindow(name);
        return window && window->isVisible();
    }
    CTestbed tb;
    const std::vector<uint32_t> town1 = {1001, 1002, 1003, 1004};
    const std::vector<uint32_t> town2 = {2001, 2002};
};

TEST_F(GuideMapTest, OpensOnTheHerosMapWithItsPictureScaleAndSigns) {
    KZ::CGuideMapFrame* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetShownMapId(), 1);
    EXPECT_FLOAT_EQ(map->GetScale(), 420.f / 2688.f);
    EXPECT_EQ(map->GetSignCount(), 4u);
    // A 700-pixel picture: 20 pixels above, none beside, centred on the screen.
    const CEGUI::Rectf root = tb.Window("GuideMapFrame")->getUnclippedOuterRect().get();
    EXPECT_FLOAT_EQ(root.left(), (1024 - 700) / 2 - 10);
    EXPECT_FLOAT_EQ(root.getWidth(), 720);
    EXPECT_FLOAT_EQ(root.getHeight(), 460);
    EXPECT_FLOAT_EQ(tb.Window("GuildMapFrame/Map1")->getPixelSize().d_width, 700 - 512);
    // The sign of the first NPC sits on its shown coordinate (20, 12), its label above it.
    CEGUI::Window* sign = CEGUI::CWindowMgr::GetWindow("1001SignWnd");
    ASSERT_NE(sign, nullptr);
    EXPECT_FLOAT_EQ(sign->getArea().d_min.d_x.d_offset, 202 - 4);
    EXPECT_EQ(std::string(CEGUI::CWindowMgr::GetWindow("1001TextWnd")->getText().c_str()), "杂货商人");
    EXPECT_EQ(std::string(sign->getTooltipText().c_str()), "王掌柜(20,12)");
    EXPECT_TRUE(Visible("HeroSignWnd"));
    EXPECT_FALSE(Visible("FlagSignWnd"));
}

TEST_F(GuideMapTest, TheCoordinatesUnderTheMouseShowInTheGamesTip) {
    ASSERT_NE(Open(), nullptr);
    CEGUI::Window* picture = tb.Window("GuildMapFrame/Map");
    ASSERT_NE(picture, nullptr);
    const CEGUI::Rectf rect = picture->getUnclippedOuterRect().get();
    const int x = static_cast<int>(rect.left() + rect.getWidth() / 2);
    const int y = static_cast<int>(rect.top() + rect.getHeight() / 2);
    tb.MoveMouse(x, y);
    // The centre of the picture is tile (70, 42): shown coordinates (35, 21), in the tip window
    // beside the cursor, not in the toolkit's own tip.
    ASSERT_TRUE(tb.Shown(L"TooltipsFrame"));
    auto* pane = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("TootlipsFrame/InfoPane"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->StreamOut(), L"35，21");
    EXPECT_EQ(std::string(picture->getTooltipText().c_str()), "");
    const CEGUI::Rectf tip = tb.Window("TooltipsFrame")->getUnclippedOuterRect().get();
    EXPECT_FALSE(tip.isPointInRect(CEGUI::Vector2f(static_cast<float>(x), static_cast<float>(y))));
    // Leaving the picture takes the tip away; a click on it still walks.
    tb.MoveMouse(2, 2);
    EXPECT_FALSE(tb.Shown(L"TooltipsFrame"));
    tb.MoveMouse(x, y);
    EXPECT_TRUE(tb.Shown(L"TooltipsFrame"));
    ASSERT_TRUE(tb.Click("GuildMapFrame/Map"));
    const std::vector<std::string> requests = tb.Requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "IHero::MoveToMapPos(1,70,42)"), requests.end());
}

TEST_F(GuideMapTest, AClickWalksToTheTileUnderItAndPlantsTheFlag) {
    KZ::CGuideMapFrame* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(tb.Click("GuildMapFrame/Map"));
    // The centre of the picture (350, 210) is scene pixel (2240, 1344): tile (70, 42).
    const std::vector<std::string> requests = tb.Requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "IHero::MoveToMapPos(1,70,42)"), requests.end());
    EXPECT_EQ(map->GetFlagMapId(), 1);
    EXPECT_TRUE(Visible("FlagSignWnd"));
    // The walk's end takes the flag away.
    tb.Publish(0x200803);
    EXPECT_FALSE(Visible("FlagSignWnd"));
    // During a guild war's fight a click does not walk.
    quenby::MapGuide().inGuildWar = true;
    quenby::MapGuide().warTimeLeft = 30;
    const size_t before = tb.Requests().size();
    tb.Click("GuildMapFrame/Map");
    EXPECT_EQ(tb.Requests().size(), before);
}

TEST_F(GuideMapTest, KindTogglesFilterTheSignsAndTheNamesKeyHidesLabels) {
    KZ::CGuideMapFrame* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(tb.Click("GuildMapFrame/Radio1"));  // business NPCs off
    EXPECT_EQ(map->GetSignCount(), 3u);
    EXPECT_FALSE(Visible("1001SignWnd"));
    EXPECT_TRUE(Visible("1002SignWnd"));
    for (const char* kind : {"GuildMapFrame/Radio2", "GuildMapFrame/Radio3", "GuildMapFrame/Radio4"})
        tb.Click(kind);
    EXPECT_EQ(map->GetSignCount(), 0u);
    EXPECT_FALSE(Visible("1002TextWnd"));
    tb.Click("GuildMapFrame/Radio1");
    map->ToggleNames();
    EXPECT_EQ(map->GetSignCount(), 1u);
    EXPECT_TRUE(Visible("1001SignWnd"));
    EXPECT_FALSE(Visible("1001TextWnd"));
}

TEST_F(GuideMapTest, SignWindowsGoWithTheirMapAndWithTheWindow) {
    KZ::CGuideMapFrame* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(Present(town1, "%uSignWnd"), 4);
    EXPECT_EQ(Present(town1, "%uTextWnd"), 4);
    // The hero changes map: the next refresh builds the new map's signs, the old ones are gone.
    GetGlobalMapMgr()->ChangeMap(2, 0);
    tb.Publish(0xA5A);
    EXPECT_EQ(map->GetShownMapId(), 2);
    EXPECT_EQ(Present(town1, "%uSignWnd") + Present(town1, "%uTextWnd"), 0);
    EXPECT_EQ(Present(town2, "%uSignWnd"), 2);
    // Rebuilding the same map reuses its windows.
    tb.Publish(0xA5A);
    EXPECT_EQ(Present(town2, "%uSignWnd"), 2);
    // Closing leaves none behind; opening again builds them afresh.
    ASSERT_TRUE(tb.Click("GuildMapFrame/CloseButton"));
    EXPECT_FALSE(tb.Shown(L"GuideMapFrame"));
    EXPECT_EQ(Present(town2, "%uSignWnd") + Present(town2, "%uTextWnd"), 0);
    EXPECT_EQ(map->GetSignCount(), 0u);
    Open();
    EXPECT_EQ(Present(town2, "%uSignWnd"), 2);
    tb.Wnd().ShowFrame(L"GuideMapFrame", false, true);
    EXPECT_EQ(Present(town2, "%uSignWnd"), 0);
}

TEST_F(GuideMapTest, TheWorldViewShowsTheWeatherAndASlotOpensItsMap) {
    tb.Wnd().GetDlg(L"FuncBar0Frame", true);  // the bar hands the answer to the map
    quenby::World().weather[1] = {L"set:Common image:NPC", L"晴"};
    // Slots 1 and 3 have weather icons, 5 has none, and weather 9 has no record.
    uint8_t list[6 + 4 * 4] = {};
    list[4] = 4;
    const uint32_t entries[4] = {1 | (1u << 16), 3 | (1u << 16), 5 | (1u << 16), 2 | (9u << 16)};
    std::memcpy(list + 6, entries, sizeof entries);
    tb.Publish(0x201081, 0, reinterpret_cast<uintptr_t>(list));
    KZ::CGuideMapFrame* map = dynamic_cast<KZ::CGuideMapFrame*>(tb.Wnd().GetDlg(L"GuideMapFrame", false));
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(tb.Shown(L"GuideMapFrame"));
    EXPECT_TRUE(map->IsWorldView());
    EXPECT_TRUE(tb.Window("GuildMapFrame/View1")->isVisible());
    EXPECT_EQ(std::string(tb.Window("GuildMapFrame/Weather01")->getTooltipText().c_str()), "晴");
    EXPECT_EQ(std::string(tb.Window("GuildMapFrame/Weather02")->getTooltipText().c_str()), "");
    // Maps 17 and 30 are refused; map 3 opens in the area view with its own signs.
    tb.Click("GuildMapFrame/Slot17");
    EXPECT_TRUE(map->IsWorldView());
    ASSERT_TRUE(tb.Click("GuildMapFrame/Slot03"));
    EXPECT_FALSE(map->IsWorldView());
    EXPECT_EQ(map->GetShownMapId(), 3);
    EXPECT_EQ(Present({3001, 3002}, "%uSignWnd"), 2);
    EXPECT_FALSE(Visible("HeroSignWnd"));
    // A second answer while it is shown closes it.
    tb.Publish(0x201081, 0, reinterpret_cast<uintptr_t>(list));
    EXPECT_FALSE(tb.Shown(L"GuideMapFrame"));
    // Back in the world view, the slot of the map the hero is on brings its signs back.
    tb.Publish(0x201081, 0, reinterpret_cast<uintptr_t>(list));
    ASSERT_TRUE(map->IsWorldView());
    ASSERT_TRUE(tb.Click("GuildMapFrame/Slot01"));
    EXPECT_FALSE(map->IsWorldView());
    EXPECT_EQ(Present(town1, "%uSignWnd"), 4);
}

// Showing the map again and again keeps one mouse subscription per label and one for the flag.
TEST_F(GuideMapTest, ReopeningKeepsOneSubscriptionPerLabel) {
    KZ::CGuideMapFrame* map = Open();
    ASSERT_NE(map, nullptr);
    const size_t once = map->GetSignSubscriptionCount();
    EXPECT_EQ(once, town1.size() + 1);
    for (int i = 0; i < 5; ++i) {
        tb.Wnd().ShowFrame(L"GuideMapFrame", false, true);
        Open();
    }
    EXPECT_EQ(map->GetSignSubscriptionCount(), once);
}

// A hero on map 17 goes to the world view and back to his own map by its slot; the world-map
// answer comes by either of its two ids.
TEST_F(GuideMapTest, TheShownMapsSlotIsNeverRefused) {
    tb.Wnd().GetDlg(L"FuncBar0Frame", true);
    tolvane::AddMap(17, L"禁地", 2048, 1024);
    GetGlobalMapMgr()->ChangeMap(17, 0);
    KZ::CGuideMapFrame* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetShownMapId(), 17);
    uint8_t list[6] = {};
    for (uint32_t answer : {0x200F81u, 0x201081u}) {
        SCOPED_TRACE(answer);
        tb.Click("GuildMapFrame/SwitchButton");
        EXPECT_FALSE(tb.Shown(L"GuideMapFrame"));
        tb.Publish(answer, 0, reinterpret_cast<uintptr_t>(list));
        ASSERT_TRUE(tb.Shown(L"GuideMapFrame"));
        ASSERT_TRUE(map->IsWorldView());
        tb.Click("GuildMapFrame/Slot30");
        EXPECT_TRUE(map->IsWorldView()) << "another refused map";
        EXPECT_TRUE(tb.Click("GuildMapFrame/Slot17"));
        EXPECT_FALSE(map->IsWorldView());
        EXPECT_EQ(map->GetShownMapId(), 17);
        EXPECT_TRUE(Visible("HeroSignWnd"));
    }
}

}  // namespace

namespace {

TEST_F(GuideMapTest, InAnEstateItFramesTheOverviewAndTabOnlyClosesIt) {
    quenby::World().inOwnHome = true;
    tolvane::AddMap(600, L"家园", 2048, 1024);
    GetGlobalMapMgr()->ChangeMap(600, 0);
    KZ::CGuideMapFrame* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(tolvane::Overview().shown, 1);
    EXPECT_EQ(tolvane::Overview().freshStarts, 1);
    EXPECT_FLOAT_EQ(tolvane::Overview().zoom, 1.6f);  // wider than 800
    EXPECT_FALSE(tb.Window("GuildMapFrame/FindButton")->isVisible());
    // The overview follows the window every frame.
    tb.Window("GuideMapFrame")->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 100), CEGUI::UDim(0, 50)));
    tb.Tick();
    EXPECT_EQ(tolvane::Overview().x, 110);
    EXPECT_EQ(tolvane::Overview().y, 80);
    // Shown again on the same estate, the overview is not started afresh.
    tb.Wnd().ShowFrame(L"GuideMapFrame", false, true);
    Open();
    EXPECT_EQ(tolvane::Overview().freshStarts, 1);
    // Tab closes it and leaves the flag the map button takes.
    tb.Window("GuideMapFrame")->activate();
    CEGUI::KeyEventArgs tab(tb.Window("GuideMapFrame"));
    tab.scancode = CEGUI::Key::Tab;
    tb.Window("GuideMapFrame")->fireEvent(CEGUI::Window::EventKeyDown, tab, CEGUI::Window::EventNamespace);
    EXPECT_FALSE(tb.Shown(L"GuideMapFrame"));
    EXPECT_EQ(tolvane::Overview().shown, 0);
    EXPECT_TRUE(map->TakeOneShot());
    EXPECT_FALSE(map->TakeOneShot());
}

}  // namespace
