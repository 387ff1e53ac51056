// The earlier edition's main bar "FuncBar1Frame": what each button opens, asks or says, the news
// its buttons flash for, the estate ranking gates, the treasure lock, the ranch choices with their
// confirmations, and the keys that reach the bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include <CEGUI/CEGUI.h>

#include "EarlyEdition.h"
#include "Mgr/Edition.h"
#include "Mgr/GuiHotKeyMgr.h"
#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "edition-early/EarlyFuncBarFrame1.h"
#include "frames/login/TreasurePSWLockFrame.h"
#include "moltra/KeyCodes.h"
#include "quenby/HeroInfo.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimEarlyFuncBar.h"
#include "quenby/SimItems.h"
#include "quenby/SimWorld.h"
#include "wendrel/WindowExt.h"
#include "win32/Win32.h"
#include "wnd/FrameRegistry.h"
#include "wnd/FrameRegistryTable.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

using KZ::CEarlyFuncBarFrame1;

// The earlier edition runs for the whole test: its frames, its layouts, its keys.
struct CEarlyRun {
    // Members are built in declaration order (run, edition, tb), so the earlier edition is set
    // before the testbed loads its frames. The destructor runs after tb and edition are destroyed
    // and puts the current edition back for later tests.
    CEarlyRun() { Ombrel::SetEdition(Ombrel::EEdition::Early); }
    ~CEarlyRun() { Ombrel::SetEdition(Ombrel::EEdition::Current); }
};

// The GM notice record of 0x200EF3: two 32-bit values at offsets 8 and 12.
struct STRU_NOTICE_BYTES {
    // The buffer is zero-initialised, so bytes 0 to 11 read as zero except where the constructor
    // writes.
    uint8_t bytes[16] = {};
    STRU_NOTICE_BYTES(uint32_t a, uint32_t b) {
        // memcpy stores each value in host byte order at offsets 8 and 12.
        std::memcpy(bytes + 8, &a, 4);
        std::memcpy(bytes + 12, &b, 4);
    }
};

// A rankings window that counts the lists it is asked for.
class CCountingTopFrame : public KZ::CPlaceholderFrame, public KZ::IEarlyRankingList {
public:
    // Each call is counted, so a test can tell whether opening or closing the window asked for a
    // list.
    void RequestList() override { ++requests; }
    int requests = 0;
};

class EarlyFuncBarTest : public ::testing::Test {
public:
    void SetUp() override {
        // Each test starts at game state 0. Cases that need another state set it themselves.
        tb.Sim().State().state = 0;
        quenby::RunEarlyBarScenario(L"earlybar", L"");
        // Each of these hints shows its own id as text. A shown hint therefore names the id that
        // was used: id 9081 shows "9081".
        for (uint32_t id : {9049u, 9068u, 9081u, 9082u, 9083u, 9084u, 23030u, 23031u, 4711u})
            tb.Sim().SetHintText(id, std::to_wstring(id));
        quenby::SimHint box;
        box.inRegionA = 0;
        box.msgBoxKind = 2;
        box.text = L"9041";
        tb.Sim().SetHint(9041, box);
        // `box` is reused with its region and kind kept and only its text changed. The trailing %s
        // is filled with a name, which gives the "23009 小云" expected later.
        for (uint32_t id : {23009u, 23023u}) {
            box.text = std::to_wstring(id) + L" %s";
            tb.Sim().SetHint(id, box);
        }
        tb.Wnd().ShowFrame(L"FuncBar1Frame", true, true);
        // Clearing after the bar is shown keeps requests made during setup out of every test's
        // counts.
        tb.Sim().ClearRequests();
    }
    // Returns null when the frame under that name is not the earlier bar class, which the first
    // test asserts against.
    CEarlyFuncBarFrame1* Bar() { return dynamic_cast<CEarlyFuncBarFrame1*>(tb.Wnd().GetDlg(L"FuncBar1Frame", true)); }
    CEGUI::Window* W(const std::string& name) { return tb.Window("FuncBar1Frame/" + name); }
    bool Flashing(const std::string& name) { return CEGUI::CWindowExt::IsAlarmOn(W(name)); }
    std::wstring LastHint() {
        const auto hints = tb.Hints();
        // With no hint shown yet this returns an empty string, so a comparison fails instead of
        // reading past an empty list.
        return hints.empty() ? L"" : hints.back();
    }
    size_t HintCount() { return tb.Hints().size(); }
    // Most buttons toggle their window, so each case starts with its target closed. HasFrame skips
    // names this edition does not have.
    void CloseAll() {
        for (const wchar_t* name : {L"GuideMapFrame", L"PersonalShopFrame", L"EngageSpriteFrame", L"HomeFrame",
                                    L"TopFrame", L"HelpDocFrame", L"GMNotifyFrame", L"CattleFarmFrame",
                                    L"TreasureMainFrame", L"TreasurePSWLockFrame", L"MessageFrame"})
            if (tb.Wnd().HasFrame(name))
                tb.Wnd().ShowFrame(name, false, true);
    }

    // The order of these three members matters: see CEarlyRun.
    CEarlyRun run;
    CEarlyEdition edition;
    CTestbed tb{CEarlyEdition::Assets()};
};

TEST_F(EarlyFuncBarTest, EachButtonOpensItsWindowAndClosesItAgain) {
    ASSERT_NE(Bar(), nullptr);
    EXPECT_FALSE(W("HomeTopBtn1")->isVisible());
    // These two settings make Ranch open the farm window and TreasureLock open the treasure window
    // directly, instead of going through the confirmations tested later.
    quenby::EarlyBar().ownRanchShown = true;
    quenby::Items().heroInfo.wLockFlags = 1;
    struct Case {
        const char* button;
        const wchar_t* frame;
    };
    const Case kCases[] = {
        {"MapButton", L"GuideMapFrame"},     {"ItemButton", L"PersonalShopFrame"}, {"EngageButton", L"EngageSpriteFrame"},
        {"HomeButton", L"HomeFrame"},        {"TopButton", L"TopFrame"},           {"WSTButton", L"HelpDocFrame"},
        {"Ranch", L"CattleFarmFrame"},       {"TreasureLock", L"TreasureMainFrame"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.button);
        CloseAll();
        ASSERT_TRUE(tb.Click(std::string("FuncBar1Frame/") + c.button));
        EXPECT_TRUE(tb.Shown(c.frame));
        // The lock button only shows the treasure window, and a second click does not hide it, so
        // the toggle check is skipped.
        if (std::wstring(c.frame) == L"TreasureMainFrame")
            continue;  // shown, not toggled
        tb.Click(std::string("FuncBar1Frame/") + c.button);
        EXPECT_FALSE(tb.Shown(c.frame));
    }
    // Opening and closing the windows sends none of the estate or ranch requests.
    EXPECT_EQ(tb.Sim().CountRequests("IEarlyBarLogic::RequestTopAction") +
                  tb.Sim().CountRequests("IEarlyBarLogic::RequestHomeTop") +
                  tb.Sim().CountRequests("IEarlyBarLogic::RequestHelpFriend"),
              0u);
}

TEST_F(EarlyFuncBarTest, TheRankingsAskForTheirListOnlyWhenOpening) {
    // The counting stand-in leaves the registry as it found it for the tests after this one.
    struct CRestoreTop {
        // `saved` is read before Register replaces the factory. It is put back when `restore`
        // leaves scope, even if an ASSERT returns early.
        PFN_FrameFactory saved = CFrameRegistry::Instance().Find(L"TopFrame");
        ~CRestoreTop() { CFrameRegistry::Instance().Register(L"TopFrame", saved); }
    } restore;
    ASSERT_NE(restore.saved, nullptr);
    // Any later GetDlg of TopFrame now builds the counting window.
    CFrameRegistry::Instance().Register(L"TopFrame", &MakeFrame<CCountingTopFrame>);
    auto* top = dynamic_cast<CCountingTopFrame*>(tb.Wnd().GetDlg(L"TopFrame", true));
    ASSERT_NE(top, nullptr);
    tb.Click("FuncBar1Frame/TopButton");
    EXPECT_TRUE(tb.Shown(L"TopFrame"));
    // Opening asks for one list. The close below leaves the count at 1.
    EXPECT_EQ(top->requests, 1);
    tb.Click("FuncBar1Frame/TopButton");
    EXPECT_FALSE(tb.Shown(L"TopFrame"));
    EXPECT_EQ(top->requests, 1);
}

TEST_F(EarlyFuncBarTest, TheMapStaysShutWhileTheHeroIsBusyInStateTwoOrOnAMapWithoutGuide) {
    struct Case {
        const char* what;
        bool busy;
        int32_t state;
        bool mapWithoutGuide;
        bool opens;
    };
    const Case kCases[] = {{"free", false, 0, false, true},
                           {"busy", true, 0, false, false},
                           {"state 2", false, 2, false, false},
                           {"no guide on the map", false, 0, true, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        CloseAll();
        quenby::EarlyBar().heroBusy = c.busy;
        tb.Sim().State().state = c.state;
        // The set is cleared each case so ids from the previous case don't carry over.
        quenby::World().mapsWithoutGuide.clear();
        // Every id from 0 to 1999 is marked as having no guide, so the current map counts as one
        // whenever its id falls in that range.
        if (c.mapWithoutGuide)
            for (uint32_t id = 0; id < 2000; ++id)
                quenby::World().mapsWithoutGuide.insert(id);
        tb.Click("FuncBar1Frame/MapButton");
        EXPECT_EQ(tb.Shown(L"GuideMapFrame"), c.opens);
    }
}

TEST_F(EarlyFuncBarTest, ResultMessagesShowTheirTexts) {
    struct Case {
        uint32_t id;
        uint32_t code;
        const wchar_t* text;  // null: nothing shown
    };
    // With code 4711 each message shows hint 4711, because the code is used as the hint id. With
    // 0x80000000 the first two messages show nothing, and 0x200E2E shows 9082 instead.
    const Case kCases[] = {{0x200E2C, 4711, L"4711"}, {0x200E2C, 0x80000000u, nullptr},
                           {0x200E2D, 4711, L"4711"}, {0x200E2D, 0x80000000u, nullptr},
                           {0x200E2E, 0x80000000u, L"9082"}, {0x200E2E, 4711, L"4711"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.id);
        // Counts are compared, not texts, because LastHint would still hold the previous case's
        // text when a case shows nothing.
        const size_t before = HintCount();
        tb.Publish(c.id, c.code, 0);
        if (c.text) {
            EXPECT_EQ(LastHint(), c.text);
        } else {
            EXPECT_EQ(HintCount(), before);
        }
    }
}

TEST_F(EarlyFuncBarTest, NewsFlashesTheButtonsAndUseOrRestoreStopsIt) {
    // Ranch news on and off.
    tb.Publish(0x200A8E, 0, 0);
    // 0x200A8E turns the ranch flash on, and 0x200A9F turns it off.
    EXPECT_TRUE(Flashing("Ranch"));
    tb.Publish(0x200A9F, 0, 0);
    EXPECT_FALSE(Flashing("Ranch"));

    // A GM notice flashes the help button; one marked urgent opens the notices instead.
    STRU_NOTICE_BYTES plain(1, 0xFFFFFFFFu);
    // Both records have 0xFFFFFFFF as the second value, so the first value decides: 1 flashes the
    // help button, and 0xFFFFFFFF opens the notices.
    tb.Publish(MSG_200EF3, 0, reinterpret_cast<uintptr_t>(&plain));
    EXPECT_TRUE(Flashing("WSTButton"));
    EXPECT_FALSE(tb.Shown(L"GMNotifyFrame"));
    tb.Publish(0x200A9F, 0, 0);
    // The notices are closed and the help alarm is cleared by hand, so the urgent case starts from
    // a still button.
    CloseAll();
    CEGUI::CWindowExt::SetAlarm(W("WSTButton"), false, 7, false);
    STRU_NOTICE_BYTES urgent(0xFFFFFFFFu, 0xFFFFFFFFu);
    tb.Publish(MSG_200EF3, 0, reinterpret_cast<uintptr_t>(&urgent));
    EXPECT_TRUE(tb.Shown(L"GMNotifyFrame"));
    EXPECT_FALSE(Flashing("WSTButton"));
    CloseAll();

    // A click on the flashing help button with no notice waiting only stops the flashing; with one
    // waiting it opens the notices.
    tb.Publish(MSG_200EF3, 0, reinterpret_cast<uintptr_t>(&plain));
    // gmHasNotices decides what a click on the flashing help button does: with false it only stops
    // the flash, with true it opens the notices.
    quenby::World().gmHasNotices = false;
    tb.Click("FuncBar1Frame/WSTButton");
    EXPECT_FALSE(Flashing("WSTButton"));
    EXPECT_FALSE(tb.Shown(L"GMNotifyFrame"));
    EXPECT_FALSE(tb.Shown(L"HelpDocFrame"));
    tb.Publish(MSG_200EF3, 0, reinterpret_cast<uintptr_t>(&plain));
    quenby::World().gmHasNotices = true;
    tb.Click("FuncBar1Frame/WSTButton");
    EXPECT_FALSE(Flashing("WSTButton"));
    EXPECT_TRUE(tb.Shown(L"GMNotifyFrame"));
    CloseAll();

    // The manager flashes the sprite button for worker news that is not about a pet; using the
    // button stops it. The work kind sits at offset 13 of an order (0x200721), 5 of a worker result
    // (0x200723) and 25 of a finished job (0xAA3, whose element id is at offset 20).
    struct STRU_WORK_BYTES {
        // 32 zeroed bytes cover the furthest field, the kind byte at 25, and leave offsets that
        // are not written at zero.
        uint8_t bytes[32] = {};
        // The element id defaults to 0, so order and result records carry zero at offset 20.
        STRU_WORK_BYTES(size_t kindAt, uint8_t kind, uint32_t element = 0) {
            bytes[kindAt] = kind;
            std::memcpy(bytes + 20, &element, 4);
        }
        uintptr_t Ptr() const { return reinterpret_cast<uintptr_t>(bytes); }
    };
    // Only element 77 is touched. The cases expect a job on 77 to flash and one on 78 not to.
    quenby::World().home.elements[77];
    // A pet at the other offset does not count: each message reads its own byte.
    const STRU_WORK_BYTES orderPet(13, 1), orderButler(13, 2), orderPetAt5(5, 1);
    const STRU_WORK_BYTES resultPet(5, 1), resultButler(5, 2);
    const STRU_WORK_BYTES jobKnown(25, 2, 77), jobPet(25, 1, 77), jobUnknown(25, 2, 78);
    struct Case {
        uint32_t id;
        uint32_t code;
        uintptr_t lParam;
        bool flashes;
    };
    // 0xC1D carries the kind directly in lParam. Code 4711 suppresses the flash for 0xC1D,
    // 0x200721 and 0xAA3, but 0x200723 flashes under either code.
    const Case kCases[] = {{0xC1D, 0x80000000u, 2, true},
                           {0xC1D, 0x80000000u, 1, false},
                           {0xC1D, 4711, 2, false},
                           {0x200721, 0x80000000u, orderButler.Ptr(), true},
                           {0x200721, 0x80000000u, orderPet.Ptr(), false},
                           {0x200721, 0x80000000u, orderPetAt5.Ptr(), true},
                           {0x200721, 4711, orderButler.Ptr(), false},
                           {0x200723, 0x80000000u, resultButler.Ptr(), true},
                           {0x200723, 4711, resultButler.Ptr(), true},
                           {0x200723, 0x80000000u, resultPet.Ptr(), false},
                           {0xAA3, 0x80000000u, jobKnown.Ptr(), true},
                           {0xAA3, 0x80000000u, jobPet.Ptr(), false},
                           {0xAA3, 0x80000000u, jobUnknown.Ptr(), false},
                           {0xAA3, 4711, jobKnown.Ptr(), false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << " " << c.code << " " << c.flashes);
        // The flash is reset before each case, so each expectation reflects only that case's
        // message.
        Bar()->SetEngageFlash(false);
        tb.Publish(c.id, c.code, c.lParam);
        EXPECT_EQ(Flashing("EngageButton"), c.flashes);
    }
    // A failed job says why.
    EXPECT_EQ(LastHint(), L"4711");
    // The flash is turned on again, then the button is used: the flash stops and the sprite window
    // opens.
    tb.Publish(0xC1D, 0x80000000u, 2);
    tb.Click("FuncBar1Frame/EngageButton");
    EXPECT_FALSE(Flashing("EngageButton"));
    EXPECT_TRUE(tb.Shown(L"EngageSpriteFrame"));
    CloseAll();

    // The estate button stops its own flashing when used.
    CEGUI::CWindowExt::SetAlarm(W("HomeButton"), true, 7, false);
    // The flash was set by hand, so this shows that the click itself stops it.
    tb.Click("FuncBar1Frame/HomeButton");
    EXPECT_FALSE(Flashing("HomeButton"));
    CloseAll();

    // Restoring puts every button back: enabled and still.
    for (const char* name : {"MapButton", "ItemButton", "EngageButton", "HomeButton", "WSTButton", "Ranch", "HomeTopBtn1"})
        CEGUI::CWindowExt::SetAlarm(W(name), true, 7, false);
    // Four buttons and the bar's root are disabled. RestoreState has to undo all of it along with
    // the seven alarms.
    for (const char* name : {"MapButton", "ItemButton", "EngageButton", "HomeButton"})
        W(name)->setEnabled(false);
    Bar()->GetRootWindow()->setEnabled(false);
    Bar()->RestoreState();
    for (const char* name : {"MapButton", "ItemButton", "EngageButton", "HomeButton", "WSTButton", "Ranch", "HomeTopBtn1"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Flashing(name));
        // isEffectiveDisabled also reflects the root, so a pass here shows that the root was
        // enabled again too.
        EXPECT_FALSE(W(name)->isEffectiveDisabled());
    }
}

TEST_F(EarlyFuncBarTest, TheEstateRankingActionsHoldToTheirGates) {
    struct Case {
        const char* what;
        bool finished;
        bool held;
        int32_t level;
        int32_t state;
        const wchar_t* text;      // null: no text
        const char* request;      // null: no request
    };
    // By the cases: a finished task gives 9081, and a task not held gives 9084. Holding it below
    // level 7 gives 9083. At level 7 or above in state 9 the request is sent, and in state 0
    // nothing happens.
    const Case kCases[] = {
        {"finished", true, true, 30, 9, L"9081", nullptr},
        {"not held", false, false, 30, 9, L"9084", nullptr},
        {"level 6", false, true, 6, 9, L"9083", nullptr},
        {"level 7 at home", false, true, 7, 9, nullptr, "IEarlyBarLogic::RequestTopAction(5201)"},
        {"elsewhere", false, true, 30, 0, nullptr, nullptr},
        // The level is read as a byte: 262 counts as 6.
        {"level past a byte", false, true, 262, 9, L"9083", nullptr},
    };
    // The action button starts hidden (the first test checks this), so it is made visible for
    // clicks to reach it.
    W("HomeTopBtn1")->setVisible(true);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Both task sets are cleared each case, so task 28006 sits only in the sets this case
        // chooses.
        quenby::EarlyBar().finishedTasks.clear();
        quenby::EarlyBar().heldTasks.clear();
        if (c.finished)
            quenby::EarlyBar().finishedTasks.insert(28006);
        if (c.held)
            quenby::EarlyBar().heldTasks.insert(28006);
        tb.Sim().Hero().level = c.level;
        tb.Sim().State().state = c.state;
        tb.Sim().ClearRequests();
        // The alarm is set every case, so each branch, including those that say and ask nothing,
        // is shown to stop the flash.
        CEGUI::CWindowExt::SetAlarm(W("HomeTopBtn1"), true, 7, false);
        const size_t before = HintCount();
        tb.Click("FuncBar1Frame/HomeTopBtn1");
        EXPECT_FALSE(Flashing("HomeTopBtn1"));
        if (c.text)
            EXPECT_EQ(LastHint(), c.text);
        else
            EXPECT_EQ(HintCount(), before);
        const auto requests = tb.Requests();
        if (c.request)
            EXPECT_EQ(requests, std::vector<std::string>{c.request});
        else
            EXPECT_TRUE(requests.empty());
    }
    // The second action asks only inside the estate.
    tb.Sim().ClearRequests();
    // HomeTopBtn2 asks nothing in state 0 and sends RequestHomeTop(5201) in state 9.
    tb.Sim().State().state = 0;
    tb.Click("FuncBar1Frame/HomeTopBtn2");
    EXPECT_TRUE(tb.Requests().empty());
    tb.Sim().State().state = 9;
    tb.Click("FuncBar1Frame/HomeTopBtn2");
    EXPECT_EQ(tb.Requests(), std::vector<std::string>{"IEarlyBarLogic::RequestHomeTop(5201)"});
}

TEST_F(EarlyFuncBarTest, TheTreasureLockAsksOpensOrBlocksByTheHerosLock) {
    auto* pad = dynamic_cast<KZ::CTreasurePSWLockFrame*>(tb.Wnd().GetDlg(L"TreasurePSWLockFrame", true));
    ASSERT_NE(pad, nullptr);
    // No lock yet: the tooltip goes, a confirmation comes; declining opens nothing, agreeing opens
    // the pad to set a password.
    quenby::Items().heroInfo.wLockFlags = 0;
    // Moving to the corner first makes the next move an entry onto the lock button, so its hover
    // handling runs.
    tb.MoveMouse(0, 0);
    CEGUI::Window* lock = W("TreasureLock");
    // The centre is the top-left of the unclipped outer rectangle plus half the pixel size. A
    // 32x32 button at (100,40) gives (116,56).
    const CEGUI::Vector2f centre = lock->getUnclippedOuterRect().get().getPosition() +
                                   CEGUI::Vector2f(lock->getPixelSize().d_width / 2, lock->getPixelSize().d_height / 2);
    tb.MoveMouse(static_cast<int>(centre.d_x), static_cast<int>(centre.d_y));
    // With lock flags 0, hovering clears the tooltip.
    EXPECT_EQ(FromGuiString(lock->getTooltipText()), L"");
    tb.Click("FuncBar1Frame/TreasureLock");
    // Without a lock, the click shows hint 9041 as a message box. The answer to that box decides
    // whether the pad opens.
    EXPECT_EQ(LastHint(), L"9041");
    tb.Click("MessageFrame/CancelButton");
    EXPECT_FALSE(tb.Shown(L"TreasurePSWLockFrame"));
    tb.Click("FuncBar1Frame/TreasureLock");
    tb.Click("MessageFrame/OKButton");
    EXPECT_TRUE(tb.Shown(L"TreasurePSWLockFrame"));
    EXPECT_EQ(pad->GetMode(), KZ::CTreasurePSWLockFrame::MODE_SET);
    CloseAll();

    // A lock set keeps the tooltip.
    quenby::Items().heroInfo.wLockFlags = 1;
    // The tooltip is set by hand before hovering. With lock flags 1, hovering keeps it.
    lock->setTooltipText(ToGuiString(L"财产保护锁"));
    tb.MoveMouse(0, 0);
    tb.MoveMouse(static_cast<int>(centre.d_x), static_cast<int>(centre.d_y));
    EXPECT_EQ(FromGuiString(lock->getTooltipText()), L"财产保护锁");

    // Locked: three failures within a minute block the pad with 9068; a minute later it opens to unlock.
    quenby::Items().heroInfo.wLockFlags = 3;
    // With lock flags 3, each 0x200E8F carrying 9049 counts as a failure on the open pad. A 1000
    // ms tick follows each one.
    tb.Wnd().ShowFrame(L"TreasurePSWLockFrame", true, true);
    for (int i = 0; i < 3; ++i) {
        tb.Publish(0x200E8F, 9049, 0);
        tb.Tick(1000);
    }
    // The count is read from the class, so it survives closing the pad.
    ASSERT_GE(KZ::CTreasurePSWLockFrame::GetFailureCount(), 3);
    CloseAll();
    tb.Click("FuncBar1Frame/TreasureLock");
    EXPECT_EQ(LastHint(), L"9068");
    EXPECT_FALSE(tb.Shown(L"TreasurePSWLockFrame"));
    // Timed from the last failure: 59 s after it still blocked, a minute after it open.
    tb.Tick(58000);
    // The loop's last tick put the clock 1 s past the last failure. Adding 58 s gives 59 s (still
    // blocked), and the tick after gives 60 s, when the pad opens to unlock.
    tb.Click("FuncBar1Frame/TreasureLock");
    EXPECT_FALSE(tb.Shown(L"TreasurePSWLockFrame"));
    tb.Tick(1000);
    tb.Click("FuncBar1Frame/TreasureLock");
    EXPECT_TRUE(tb.Shown(L"TreasurePSWLockFrame"));
    EXPECT_EQ(pad->GetMode(), KZ::CTreasurePSWLockFrame::MODE_UNLOCK);
}

TEST_F(EarlyFuncBarTest, TheRanchButtonChoosesByWhoseRanchIsShown) {
    const uint32_t hero = tb.Sim().Hero().id;
    struct Case {
        const char* what;
        int32_t owner;
        bool busy;
        const wchar_t* text;       // the last text shown, null: none
        const char* answer;        // the button that answers a box, null: no box
        const char* request;       // null: none
    };
    const std::string helpHero = "IEarlyBarLogic::RequestHelpFriend(" + std::to_string(hero) + ")";
    // An owner equal to the hero gives 23030 when busy; when free it gives box 23023, and OK asks
    // help with the hero's own id. Owner 5201 gives 23031. Owner 10086 gives box 23009, where OK
    // asks and Cancel sends nothing. Any other owner gets nothing.
    const Case kCases[] = {
        {"own, busy", static_cast<int32_t>(hero), true, L"23030", nullptr, nullptr},
        {"own, free, agreed", static_cast<int32_t>(hero), false, L"23023 小云", "MessageFrame/OKButton", helpHero.c_str()},
        {"the estate's own", 5201, false, L"23031", nullptr, nullptr},
        {"a friend's, agreed", 10086, false, L"23009 小云", "MessageFrame/OKButton",
         "IEarlyBarLogic::RequestHelpFriend(10086)"},
        {"a friend's, declined", 10086, false, L"23009 小云", "MessageFrame/CancelButton", nullptr},
        {"a stranger's", 424242, false, nullptr, nullptr, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        CloseAll();
        // The owner id is signed, so the hero's unsigned id is cast when compared in the cases.
        quenby::EarlyBar().ranchOwner.nOwnerId = c.owner;
        quenby::EarlyBar().heroBusy = c.busy;
        tb.Sim().ClearRequests();
        const size_t before = HintCount();
        tb.Click("FuncBar1Frame/Ranch");
        if (c.text)
            EXPECT_EQ(LastHint(), c.text);
        else
            EXPECT_EQ(HintCount(), before);
        // The box is answered before requests are read, so a declined box has to have sent
        // nothing.
        if (c.answer)
            tb.Click(c.answer);
        const auto requests = tb.Requests();
        if (c.request)
            EXPECT_EQ(requests, std::vector<std::string>{c.request});
        else
            EXPECT_TRUE(requests.empty());
    }
    // The own ranch on show: the ranch window, and the flashing stops.
    CloseAll();
    // With ownRanchShown set, Ranch skips the owner checks and opens the farm window, which also
    // stops the flash raised just before.
    quenby::EarlyBar().ownRanchShown = true;
    tb.Publish(0x200A8E, 0, 0);
    tb.Click("FuncBar1Frame/Ranch");
    EXPECT_TRUE(tb.Shown(L"CattleFarmFrame"));
    EXPECT_FALSE(Flashing("Ranch"));
}

TEST_F(EarlyFuncBarTest, TheCustomerServicePageCarriesThePlayerTheSiteAndAToken) {
    win32::ShellOpened();
    // The size of the list of addresses opened through the shell, taken before the click, is the
    // baseline.
    const size_t before = win32::ShellOpened().size();
    tb.Click("FuncBar1Frame/AutoServiceButton");
    const auto opened = win32::ShellOpened();
    ASSERT_EQ(opened.size(), before + 1);
    const std::wstring prefix =
        L"https://kefu.ombrel-game.cn/?m=client&playerid=" + std::to_wstring(tb.Sim().Hero().id) + L"&site=";
    // rfind with position 0 is a starts-with test on the opened address.
    EXPECT_EQ(opened.back().rfind(prefix, 0), 0u);
    // The token is everything after "&token=" (7 characters skipped). It is expected to be 32
    // lowercase hex digits.
    const std::wstring token = opened.back().substr(opened.back().find(L"&token=") + 7);
    EXPECT_EQ(token.size(), 32u);
    EXPECT_TRUE(std::all_of(token.begin(), token.end(), [](wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'); }));
    // The token follows the query and the installation's salt; the address never passes its 127
    // characters.
    const std::string site = "https://kefu.ombrel-game.cn/", salt(31, 'k');
    // Changing only the second argument, or only the salt, changes the address, so both feed the
    // token.
    EXPECT_NE(CEarlyFuncBarFrame1::BuildSupportUrl(1, 2, site, salt), CEarlyFuncBarFrame1::BuildSupportUrl(1, 3, site, salt));
    EXPECT_NE(CEarlyFuncBarFrame1::BuildSupportUrl(1, 2, site, salt),
              CEarlyFuncBarFrame1::BuildSupportUrl(1, 2, site, std::string(31, 'j')));
    // The largest id, the most negative int and a site padded by 200 characters still give at most
    // 127 characters. Below, 0xFFFFFFFE read as a 32-bit signed value is -2, hence playerid=-2.
    EXPECT_LE(CEarlyFuncBarFrame1::BuildSupportUrl(0xFFFFFFFFu, -2147483647 - 1, site + std::string(200, 'x'), salt).size(),
              127u);
    // Ids above 2^31 go out signed, as the server reads them.
    EXPECT_EQ(CEarlyFuncBarFrame1::BuildSupportUrl(0xFFFFFFFEu, 3, site, salt)
                  .rfind("https://kefu.ombrel-game.cn/?m=client&playerid=-2&site=3&token=", 0),
              0u);
}

TEST_F(EarlyFuncBarTest, WithoutTheSupportSettingsNoPageOpens) {
    // The salt is the installation's, never built in: missing, short or not printable, nothing opens.
    const char* const kSettings[] = {"", "[net]\nSupportSite=https://kefu.ombrel-game.cn/\n",
                                     "[net]\nSupportSite=https://kefu.ombrel-game.cn/\nSupportSalt=short\n",
                                     "[net]\nSupportSalt=0123456789012345678901234567890\n",
                                     "[net]\nSupportSite=https://kefu.ombrel-game.cn/\nSupportSalt=0123456789 123456789012345678901\n"};
    for (const char* settings : kSettings) {
        SCOPED_TRACE(settings);
        // A temporary stream truncates System.ini in the game directory before each click, so the
        // first case leaves it empty.
        std::ofstream(tb.GameDir() + "/System.ini", std::ios::trunc) << settings;
        const size_t before = win32::ShellOpened().size();
        // Asserting that the click reached the button means an unchanged count shows that nothing
        // opened, rather than that the click missed.
        ASSERT_TRUE(tb.Click("FuncBar1Frame/AutoServiceButton"));
        EXPECT_EQ(win32::ShellOpened().size(), before);
    }
}

TEST_F(EarlyFuncBarTest, KeysRunTheBarsButtonsUnlessTheButtonIsTakenAway) {
    struct Case {
        uint32_t key;
        const wchar_t* frame;
    };
    // Each key toggles its window as its button does: the first press opens it and the second
    // closes it.
    const Case kCases[] = {{DIK_TAB, L"GuideMapFrame"}, {DIK_R, L"PersonalShopFrame"}, {DIK_V, L"EngageSpriteFrame"},
                           {DIK_D, L"HomeFrame"},       {DIK_P, L"TopFrame"},          {DIK_H, L"HelpDocFrame"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key);
        CloseAll();
        tb.Key(c.key);
        EXPECT_TRUE(tb.Shown(c.frame));
        tb.Key(c.key);
        EXPECT_FALSE(tb.Shown(c.frame));
    }
    // A hidden bar answers no key; shown again, it does.
    CloseAll();
    tb.Wnd().ShowFrame(L"FuncBar1Frame", false, true);
    tb.Key(DIK_R);
    EXPECT_FALSE(tb.Shown(L"PersonalShopFrame"));
    tb.Wnd().ShowFrame(L"FuncBar1Frame", true, true);
    tb.Key(DIK_R);
    EXPECT_TRUE(tb.Shown(L"PersonalShopFrame"));
    // The steal state takes the estate and ranch buttons away, and the estate key with them.
    CloseAll();
    // 0x2007E9 with lParam 10 disables the estate and ranch buttons and silences D. lParam 0 gives
    // them back.
    tb.Publish(0x2007E9, 0, 10);
    EXPECT_TRUE(W("HomeButton")->isEffectiveDisabled());
    EXPECT_TRUE(W("Ranch")->isEffectiveDisabled());
    tb.Key(DIK_D);
    EXPECT_FALSE(tb.Shown(L"HomeFrame"));
    tb.Publish(0x2007E9, 0, 0);
    tb.Key(DIK_D);
    EXPECT_TRUE(tb.Shown(L"HomeFrame"));
}

TEST_F(EarlyFuncBarTest, TheEarlierKeyTableHasItsTwentyEightActionsOnTheirKeys) {
    // Keys may repeat across actions (H for 12 and 24, G for 21 and 27), so the map is keyed by
    // action.
    const std::map<uint32_t, uint32_t> kKeys = {
        {0, DIK_TAB}, {1, DIK_E},   {2, DIK_W},   {3, DIK_F},     {4, DIK_B},  {5, DIK_Z},  {6, DIK_D},
        {7, DIK_C},   {8, DIK_R},   {9, DIK_V},   {10, DIK_Q},    {12, DIK_H}, {13, DIK_X}, {14, DIK_T},
        {15, DIK_A},  {16, DIK_MINUS}, {21, DIK_G}, {22, DIK_M},  {23, DIK_P}, {24, DIK_H}, {17, DIK_F1},
        {18, DIK_F2}, {19, DIK_F3}, {20, DIK_F4}, {11, DIK_F9},   {25, DIK_S}, {26, DIK_ESCAPE}, {27, DIK_G}};
    std::map<uint32_t, uint32_t> built;
    for (const auto& row : CGuiHotKeyMgr::Table()) {
        EXPECT_NE(row.handler, nullptr) << row.action;
        // Rows on TAB or F1 to F9 have flag 0, and every other row has 1.
        EXPECT_EQ(row.flag, row.scanCode == DIK_TAB || (row.scanCode >= DIK_F1 && row.scanCode <= DIK_F9) ? 0 : 1)
            << row.action;
        built[row.action] = row.scanCode;
    }
    // 28 rows against 28 distinct map keys means no action appears twice in the table.
    EXPECT_EQ(CGuiHotKeyMgr::Table().size(), 28u);
    EXPECT_EQ(built, kKeys);
    // G outside battle: the earlier head window has no pet side; the key opens nothing.
    const size_t before = tb.Requests().size();
    // Outside battle, G opens nothing and sends no request.
    tb.Key(DIK_G);
    EXPECT_FALSE(tb.Shown(L"PetInfoFrame"));
    EXPECT_EQ(tb.Requests().size(), before);
}

// A guild window that counts how often it is put back to rest.
class CRestingGuildFrame : public KZ::CPlaceholderFrame {
public:
    // Each call is counted, so the test can show the close helper puts the window to rest exactly
    // once.
    void RestoreState() override { ++restores; }
    int restores = 0;
};

TEST_F(EarlyFuncBarTest, ClosingTheGuildWindowPutsItBackToRest) {
    struct CRestoreGuild {
        PFN_FrameFactory saved = CFrameRegistry::Instance().Find(L"GuildInfoFrame");
        ~CRestoreGuild() { CFrameRegistry::Instance().Register(L"GuildInfoFrame", saved); }
    } restore;
    CFrameRegistry::Instance().Register(L"GuildInfoFrame", &MakeFrame<CRestingGuildFrame>);
    tb.Wnd().ShowFrame(L"GuildInfoFrame", true, true);
    auto* guild = dynamic_cast<CRestingGuildFrame*>(tb.Wnd().GetDlg(L"GuildInfoFrame", false));
    ASSERT_NE(guild, nullptr);
    ASSERT_TRUE(tb.Shown(L"GuildInfoFrame"));
    // The static helper takes the window manager: it hides the guild window and calls its
    // RestoreState.
    CEarlyFuncBarFrame1::CloseGuildInfoFrame(&tb.Wnd());
    EXPECT_FALSE(tb.Shown(L"GuildInfoFrame"));
    EXPECT_EQ(guild->restores, 1);
    // The bar's own rest: every button enabled and still.
    CEGUI::CWindowExt::SetAlarm(W("WSTButton"), true, 7, false);
    W("HomeButton")->setEnabled(false);
    // Called through CBaseDlg, the bar's rest clears the help alarm and enables the estate button
    // again.
    static_cast<CBaseDlg*>(Bar())->RestoreState();
    EXPECT_FALSE(Flashing("WSTButton"));
    EXPECT_FALSE(W("HomeButton")->isEffectiveDisabled());
}

TEST_F(EarlyFuncBarTest, TradeTakesTheRanchAwayUntilItEnds) {
    // lParam 5 disables the ranch button, and 0 enables it again.
    tb.Publish(0x2007E9, 0, 5);
    EXPECT_TRUE(W("Ranch")->isEffectiveDisabled());
    tb.Publish(0x2007E9, 0, 0);
    EXPECT_FALSE(W("Ranch")->isEffectiveDisabled());
}

}  // namespace
