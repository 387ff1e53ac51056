// The earlier edition's steal state: entering and leaving it through the game's state change, the
// bar buttons it takes away, the steal results it shows, and where clicks on players, ranch NPCs,
// estate elements and the ground lead.
#include <gtest/gtest.h>

#include <string>

#include <CEGUI/CEGUI.h>

#include "EarlyEdition.h"
#include "Mgr/CursorMgr.h"
#include "Mgr/Edition.h"
#include "Mgr/MsgIds.h"
#include "Recorder.h"
#include "StubFrames.h"
#include "Testbed.h"
#include "behaviour/GuiStealBehavior.h"
#include "ferrow/MessagePublisher.h"
#include "moltra/KeyCodes.h"
#include "quenby/SimEarlyFuncBar.h"
#include "quenby/SimNpc.h"
#include "quenby/SimWorld.h"
#include "tolvane/MapMgr.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace {

// Tests the early edition's steal behaviour through a testbed. CEarlyRun switches the edition to
// Early and restores Current in its destructor. The fixture declares it first, so the edition is
// set before the edition object and the testbed are built, and it is restored only after they are
// destroyed. SetUp places a player, a ranch NPC, another NPC and an estate element on map 555,
// gives both NPCs the steal service and subscribes the recorder to three messages; TearDown
// removes them. Tests enter the state with EnterSteal, then drive it with published messages, key
// presses and ClickAt, and check hints, frames and recorded requests.
struct CEarlyRun {
    CEarlyRun() { Ombrel::SetEdition(Ombrel::EEdition::Early); }
    ~CEarlyRun() { Ombrel::SetEdition(Ombrel::EEdition::Current); }
};

constexpr uint32_t kPlayer = 501;
constexpr uint32_t kRanchNpc = 0xF0009C41;  // NPC 40001, a ranch NPC
constexpr uint32_t kTalkNpc = 0xF0004E21;   // NPC 20001, not of a ranch
constexpr int32_t kElement = 7;
// Bit 32 of the 64-bit service mask; the 1ull keeps the shift in 64 bits, where a plain int 1
// shifted by 32 is undefined.
constexpr uint64_t kStealService = 1ull << 32;

// The six bar buttons the steal state disables on entry and enables again when it ends; both bar
// frames themselves stay shown.
const char* const kTakenAway[] = {"FuncBar1Frame/HomeButton",  "FuncBar1Frame/Ranch",     "FuncBar2Frame/GuildButton",
                                  "FuncBar2Frame/TradeButton", "FuncBar2Frame/BagButton", "FuncBar2Frame/TeamButton"};

class EarlyStealTest : public ::testing::Test {
protected:
    // The ids are reset first because the simulator, map and NPC tables are shared between tests.
    void SetUp() override {
        quenby::ResetEarlyBar();
        quenby::Sim().State().state = 0;
        GetGlobalMapMgr()->ChangeMap(555, 0);
        GetGlobalMapMgr()->GetCurMap()->GetView()->SetViewSize(1024, 768);
        // Clicks later land inside these rectangles: the ranch NPC spans 500..560 by 100..160, so
        // a click at (520,130) hits it, while (800,600) lies outside every object and counts as
        // bare ground.
        tolvane::PlaceObject({2, kPlayer, 0, 0}, 100, 200, 140, 260);
        tolvane::PlaceObject({3, kRanchNpc, 0, 0}, 500, 100, 560, 160);
        tolvane::PlaceObject({3, kTalkNpc, 0, 0}, 600, 100, 660, 160);
        tolvane::PlaceObject({5, kElement, 0, 0}, 300, 400, 360, 460);
        // Indexing the map default-creates an entry for each NPC id, so both exist as service
        // NPCs; TearDown erases them again.
        quenby::NpcServices().npcs[40001];
        quenby::NpcServices().npcs[20001];
        quenby::EarlyBar().npcServiceMasks[40001] = kStealService;
        quenby::EarlyBar().npcServiceMasks[20001] = kStealService;
        // The steal-cursor test expects WalkTo(29,38), which is this cell less the approach offset
        // (30-1, 40-2).
        quenby::SimHomeElement& element = quenby::World().home.elements[kElement];
        element.cellX = 30;
        element.cellY = 40;
        element.approach = {{1, 2}};
        // Each hint text is its own id, so the result test can compare a shown hint against the
        // id; 23063 carries a %s that the notice name fills.
        for (uint32_t id : {4711u, 23017u, 23018u, 23024u, 23025u, 23053u, 23054u})
            tb.Sim().SetHintText(id, std::to_wstring(id));
        tb.Sim().SetHintText(23063, L"23063 %s");
        GetGlobalMsgPublisherPtr()->Subscribe(MSG_200802, &recorder);
        GetGlobalMsgPublisherPtr()->Subscribe(MSG_NPC_INTERACT, &recorder);
        GetGlobalMsgPublisherPtr()->Subscribe(MSG_2007FF, &recorder);
    }
    void TearDown() override {
        GetGlobalMsgPublisherPtr()->UnsubscribeAll(&recorder);
        tolvane::ClearObjects();
        quenby::NpcServices().npcs.erase(40001);
        quenby::NpcServices().npcs.erase(20001);
        quenby::World().home.elements.erase(kElement);
    }
    // The ASSERT here only ends this helper on failure; the calling test goes on. Requests and
    // recorded messages are cleared last, so only what a test does afterwards is counted.
    void EnterSteal() {
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, CGuiStealBehavior::kStateType);
        ASSERT_NE(dynamic_cast<CGuiStealBehavior*>(tb.Mgr().GetCurrentBehavior()), nullptr);
        quenby::Sim().ClearRequests();
        recorder.got.clear();
    }
    // The cursor is set once the mouse is over the point (the hover sets its own).
    void ClickAt(int x, int y, int32_t cursor = -1) {
        // Packs y into the high 16 bits and x into the low 16, as Win32 mouse messages expect:
        // (520,130) gives 0x00820208.
        const LPARAM at = static_cast<LPARAM>((y & 0xFFFF) << 16 | (x & 0xFFFF));
        // The mouse moves first so the hover sets its cursor; a cursor argument of 0 or more then
        // overrides it, and -1 keeps the hover's.
        tb.MoveMouse(x, y);
        if (cursor >= 0)
            tb.Mgr().SetCursorType(cursor);
        tb.Mgr().WndProc(nullptr, WM_LBUTTONDOWN, 0, at);
        tb.Mgr().WndProc(nullptr, WM_LBUTTONUP, 0, at);
    }
    bool Disabled(const char* path) { return tb.Window(path)->isEffectiveDisabled(); }
    // rfind(prefix, 0) == 0 is a starts-with test, so this counts the requests that begin with the
    // prefix.
    size_t Count(const std::string& prefix) {
        size_t n = 0;
        for (const std::string& request : tb.Requests())
            n += request.rfind(prefix, 0) == 0;
        return n;
    }

    CEarlyRun run;
    CEarlyEdition edition;
    CTestbed tb{CEarlyEdition::Assets()};
    CRecorder recorder;
};

TEST_F(EarlyStealTest, TheStateTakesSixButtonsAwayAndGivesThemBackWhenItEnds) {
    // Automatic battle starts on so the test can see the state switch it off.
    quenby::World().autoBattle = true;
    tb.Publish(MSG_CHANGE_GUI_STATE, 0, CGuiStealBehavior::kStateType);
    ASSERT_NE(dynamic_cast<CGuiStealBehavior*>(tb.Mgr().GetCurrentBehavior()), nullptr);
    for (const char* path : kTakenAway)
        EXPECT_TRUE(Disabled(path)) << path;
    EXPECT_TRUE(tb.Shown(L"FuncBar1Frame"));
    EXPECT_TRUE(tb.Shown(L"FuncBar2Frame"));
    EXPECT_FALSE(tb.Shown(L"ChatFaceFrame"));
    // Automatic battle is told off once and switched off.
    EXPECT_EQ(recorder.Count(MSG_2007FF), 1u);
    EXPECT_FALSE(quenby::World().autoBattle);
    // The estate key goes with its button.
    tb.Key(DIK_D);
    EXPECT_FALSE(tb.Shown(L"HomeFrame"));

    // Publishing state 0 ends the steal state.
    tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);
    for (const char* path : kTakenAway)
        EXPECT_FALSE(Disabled(path)) << path;
    tb.Key(DIK_D);
    EXPECT_TRUE(tb.Shown(L"HomeFrame"));
}

TEST_F(EarlyStealTest, StealResultsAreShownAsTheirTexts) {
    EnterSteal();
    // Value 3 selects the name "旺财", which the 0x200A9D case expects to replace the %s of hint
    // 23063.
    quenby::EarlyBar().noticeValue = 3;
    quenby::EarlyBar().noticeNames[3] = L"旺财";
    struct Case {
        uint32_t id;
        uintptr_t w, l;
        const wchar_t* text;  // null: nothing shown
    };
    // For 0x200A8D, a w without the top bit shows the hint whose id is w (4711); w = 0x80000000
    // picks the text by l, and l = 4 shows nothing.
    const Case kCases[] = {
        {0x200A8D, 4711, 0, L"4711"},          {0x200A8D, 0x80000000u, 0, L"23017"},
        {0x200A8D, 0x80000000u, 0x101, L"23024"}, {0x200A8D, 0x80000000u, 2, L"23025"},
        {0x200A8D, 0x80000000u, 3, L"23018"},  {0x200A8D, 0x80000000u, 4, nullptr},
        {0x200A9A, 0, 0, L"23054"},             {0x200A9B, 0, 0, L"23053"},
        {0x200A9D, 0, 0, L"23063 旺财"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << " " << c.w << " " << c.l);
        // Only growth of the hint list is compared, because hints from earlier cases stay in the
        // list.
        const size_t before = tb.Hints().size();
        tb.Publish(c.id, c.w, c.l);
        const auto hints = tb.Hints();
        if (c.text) {
            ASSERT_EQ(hints.size(), before + 1);
            EXPECT_EQ(hints.back(), c.text);
        } else {
            EXPECT_EQ(hints.size(), before);
        }
    }
    // The dog bait opens its window.
    tb.Publish(0x200A8C, 0, 0);
    EXPECT_TRUE(tb.Shown(L"DogBaitFrame"));
}

TEST_F(EarlyStealTest, OnlyRanchNpcsThatOfferStealingAreActedOn) {
    EnterSteal();
    struct Case {
        const char* name;
        int x;
        uint64_t mask;
        int32_t distance;
        bool ready;
        size_t interacts;
        size_t walks;
    };
    // Distance 8 counts as near and 9 as far, so the boundary the cases check lies between them;
    // "not a ranch NPC" clicks the other NPC at x 620.
    const Case kCases[] = {
        {"no steal service", 520, 0, 3, true, 0, 0},
        {"not a ranch NPC", 620, kStealService, 3, true, 0, 0},
        {"near and ready acts at once", 520, kStealService, 8, true, 1, 0},
        {"near but not ready walks there", 520, kStealService, 3, false, 0, 1},
        {"far walks there", 520, kStealService, 9, true, 0, 1},
    };
    int clickX = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        quenby::Sim().ClearRequests();
        recorder.got.clear();
        quenby::EarlyBar().npcServiceMasks[40001] = c.mask;
        quenby::World().readyToAct = c.ready;
        // Both units get the same distance, so the non-ranch NPC differs from the ranch one only
        // in which NPC it is.
        quenby::World().units[kRanchNpc] = quenby::SimUnit{true, true, 20, 20, c.distance, 20, 19};
        quenby::World().units[kTalkNpc] = quenby::SimUnit{true, true, 24, 20, c.distance, 24, 19};
        // Clicks alternate between two points of the NPC so that none is a double click.
        clickX = clickX == c.x ? c.x + 20 : c.x;
        ClickAt(clickX, 130);
        EXPECT_EQ(recorder.Count(MSG_NPC_INTERACT), c.interacts);
        // The NPC id is cast to int32_t because it exceeds the signed range and the request text
        // shows it as a negative number.
        EXPECT_EQ(Count("IHero::QueueAction(4,20,19," + std::to_string(c.distance) + "," +
                        std::to_string(static_cast<int32_t>(kRanchNpc)) + ","),
                  c.walks)
            << ::testing::PrintToString(tb.Requests());
        EXPECT_EQ(Count("IHero::WalkTo(20,19)"), c.walks);
        // A click on an NPC is never a walk to the clicked point.
        EXPECT_EQ(Count("IHero::SetWalkPoint"), 0u);
    }
    // An NPC click is refused while the state forbids it (action 14).
    quenby::Sim().ClearRequests();
    quenby::World().deniedActions.insert(14);
    quenby::World().readyToAct = false;
    // The point differs from the last click of the loop, so this click is not taken as a double
    // click.
    ClickAt(clickX == 520 ? 525 : 520, 130);
    EXPECT_EQ(Count("IHero::QueueAction"), 0u);
    quenby::World().deniedActions.erase(14);
}

TEST_F(EarlyStealTest, ElementsAreReachedWithTheStealCursorAndOtherwiseTheHeroWalksToThePoint) {
    EnterSteal();
    ClickAt(320, 420, CGuiStealBehavior::kStealCursor);
    EXPECT_EQ(Count("IHero::WalkTo(29,38)"), 1u) << ::testing::PrintToString(tb.Requests());
    EXPECT_EQ(Count("IHero::SetWalkPoint"), 0u);

    quenby::Sim().ClearRequests();
    // Cursor 0 on the element is not the steal cursor, so the hero walks to the clicked point
    // instead of the element's approach cell.
    ClickAt(340, 440, 0);
    EXPECT_EQ(Count("IHero::WalkTo(29,38)"), 0u);
    EXPECT_EQ(Count("IHero::SetWalkPoint"), 1u) << ::testing::PrintToString(tb.Requests());
    EXPECT_EQ(Count("IHero::WalkTo"), 1u);

    // The bare ground: the hero walks there, and the cursor of a pending pick is put back.
    quenby::Sim().ClearRequests();
    ClickAt(800, 600, 9);
    // Cursor 9 is the pending pick's cursor, which the ground click puts back to 0.
    EXPECT_EQ(tb.Mgr().GetCursorMgr()->GetCursorType(), 0);
    EXPECT_EQ(Count("IHero::SetWalkMode(-1)"), 1u);
    EXPECT_EQ(Count("IHero::WalkTo"), 1u);
}

TEST_F(EarlyStealTest, APlayerClickTargetsThePlayer) {
    EnterSteal();
    // A player click with cursor 9 sends MSG_200802 with w = 1 and the player id in l, resets the
    // cursor to 0 and starts no walk.
    ClickAt(120, 230, 9);
    ASSERT_EQ(recorder.Count(MSG_200802), 1u);
    EXPECT_EQ(recorder.got.back().w, 1u);
    EXPECT_EQ(recorder.got.back().l, kPlayer);
    EXPECT_EQ(tb.Mgr().GetCursorMgr()->GetCursorType(), 0);
    EXPECT_EQ(Count("IHero::WalkTo"), 0u);
}

}  // namespace
