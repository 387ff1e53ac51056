// The earlier edition's hired-sprite window, toggled by name as the function bar does: the butler's
// and the sprites' rows from the estate's works, the window's height by the number of rows, the
// per-frame update list, the buttons and the windows they open, the work messages, the automatic
// money input switch and the worker tip on the icons (with each edition's name tables).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "EarlyEdition.h"
#include "Mgr/Edition.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "WindowReads.h"
#include "edition-early/EngageSpriteFrame.h"
#include "frames/common/TooltipTips.h"
#include "quenby/Dialogs.h"
#include "quenby/Sim.h"
#include "quenby/SimSpriteWork.h"
#include "quenby/SimWorld.h"
#include "wendrel/RichEdit.h"
#include "wnd/WndMgr.h"

namespace {

using KZ::CEngageSpriteFrame;
using quenby::SimSpriteWork;

// The tip's name tables follow the edition the process runs.
struct CEditionScope {
    explicit CEditionScope(Ombrel::EEdition edition) { Ombrel::SetEdition(edition); }
    ~CEditionScope() { Ombrel::SetEdition(Ombrel::EEdition::Current); }
};

const std::string kRoot = "EngageSpriteFrame/";

class EngageSpriteTest : public ::testing::Test {
public:
    void SetUp() override {
        tb.Sim().State().state = 0;  // in the world: the per-frame list runs
        quenby::FillDemoEstateSprites();
        quenby::EstateSprites().answerRequests = false;
        quenby::World().inOwnHome = true;
        for (uint32_t id : {1114u, 1115u, 9050u, 1234u, 777u})
            tb.Sim().SetHintText(id, L"text " + std::to_wstring(id));
        quenby::SimHint box;
        box.inRegionA = 0;
        box.msgBoxKind = 2;
        box.text = L"box 9022";
        tb.Sim().SetHint(9022, box);
    }
    CEngageSpriteFrame* Frame() {
        return dynamic_cast<CEngageSpriteFrame*>(tb.Wnd().GetDlg(L"EngageSpriteFrame", true));
    }
    // The function bar's button toggles the window by name.
    void Toggle() {
        tb.Wnd().ToggleFrame(L"EngageSpriteFrame");
        tb.Tick();
    }
    void Open() {
        if (!tb.Shown(L"EngageSpriteFrame"))
            Toggle();
        tb.Sim().ClearRequests();
    }
    std::wstring Text(const std::string& name) { return WindowText(tb, kRoot + name); }
    bool Visible(const std::string& name) { return WindowVisible(tb, kRoot + name); }
    float Progress(const std::string& name) {
        auto* bar = dynamic_cast<CEGUI::ProgressBar*>(tb.Window(kRoot + name));
        return bar ? bar->getProgress() : -1.f;
    }
    bool Selected(const std::string& name) {
        auto* box = dynamic_cast<CEGUI::ToggleButton*>(tb.Window(kRoot + name));
        return box && box->isSelected();
    }
    bool InUpdateList() {
        const auto& list = tb.Mgr().UpdateDlgs();
        return std::find(list.begin(), list.end(), Frame()) != list.end();
    }
    bool Requested(const std::string& text) {
        const auto requests = tb.Requests();
        return std::find(requests.begin(), requests.end(), text) != requests.end();
    }
    bool Hinted(const std::wstring& text) {
        const auto hints = tb.Hints();
        return std::find(hints.begin(), hints.end(), text) != hints.end();
    }
    size_t HintCount(const std::wstring& text) {
        const auto hints = tb.Hints();
        return static_cast<size_t>(std::count(hints.begin(), hints.end(), text));
    }
    void Hover(const std::string& name) {
        const CEGUI::Rectf r = tb.Window(kRoot + name)->getUnclippedOuterRect().get();
        tb.MoveMouse(static_cast<int>(r.left() + r.getWidth() / 2), static_cast<int>(r.top() + r.getHeight() / 2));
    }
    std::wstring TipText() {
        auto* pane = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("TootlipsFrame/InfoPane"));
        return pane ? pane->StreamOut() : L"<missing>";
    }
    float Bottom(const std::string& name) { return tb.Window(kRoot + name)->getUnclippedOuterRect().get().bottom(); }
    float RootBottom() { return Frame()->GetRootWindow()->getUnclippedOuterRect().get().bottom(); }
    // The player answers the box with its own buttons.
    void Answer(MsgValue answer) {
        ASSERT_TRUE(tb.Shown(L"MessageFrame"));
        ASSERT_TRUE(tb.Click(answer == 2 ? "MessageFrame/OKButton" : "MessageFrame/CancelButton"));
        EXPECT_FALSE(tb.Shown(L"MessageFrame"));
    }

    // The manager reads the earlier edition's own window list when it starts in that edition.
    CEditionScope run{Ombrel::EEdition::Early};
    CEarlyEdition edition;
    CTestbed tb{CEarlyEdition::Assets()};
};

// --- Rows ------------------------------------------------------------------------------------

TEST_F(EngageSpriteTest, RowsFollowTheEstatesWorksAndOpenRows) {
    struct Row {
        std::wstring op, desc;
        bool descShown;
        float bar;
        int32_t state;
        std::wstring icon;
    };
    struct Case {
        const char* what;
        std::vector<SimSpriteWork> works;
        std::set<uint8_t> open;
        std::map<uint8_t, std::wstring> status;
        std::vector<Row> rows;  // rows 0..3
        std::wstring pause, majorDesc;
        bool pauseEnabled;
        float majorBar;
    };
    const Row idle{L"雇佣", L"空闲", true, 0.f, 0, L"雇佣我吧"};
    // What the layout shows before any fill: a closed row keeps it.
    const Row untouched{L"雇佣", L"空闲", false, 0.f, 0, L""};
    const std::vector<Case> cases = {
        {"all idle, one row",
         {},
         {3},
         {},
         {idle, untouched, untouched, untouched},
         L"雇佣", L"空闲", false, 0.f},
        {"busy sprites of several kinds, the butler collecting",
         {{1, 3, 0, 45, 90}, {2, 4, 4, 100, 0}, {3, 6, 5, 7, 300}, {4, 2, 3, 30, 60}},
         {3, 4, 5, 6},
         {{5, L"等待雇佣"}},
         {{L"中断", L"45%", true, 0.45f, 1, L""},
          {L"中断", L"100%", true, 1.f, 1, L""},
          {L"雇佣", L"等待雇佣", true, 0.f, 0, L"雇佣我吧"},
          {L"中断", L"7%", true, 0.07f, 1, L""}},
         L"中断", L"30%", true, 0.3f},
        {"row 0 is filled though closed; closed rows only hide their description",
         {{1, 3, 2, 60, 10}, {2, 5, 1, 20, 10}},
         {4},
         {{2, L"休息中"}},
         {{L"中断", L"60%", true, 0.6f, 1, L""}, idle, untouched, untouched},
         L"雇佣", L"休息中", false, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tb.Wnd().ShowFrame(L"EngageSpriteFrame", false, true);
        // A fresh window: the layout's own texts, then one fill.
        tb.Wnd().DestroyFrame(L"EngageSpriteFrame");
        quenby::SimEstateSprites& s = quenby::EstateSprites();
        s.works = c.works;
        s.openSlots = c.open;
        s.statusTexts = c.status;
        s.slotCount = 4;
        Toggle();
        ASSERT_TRUE(tb.Shown(L"EngageSpriteFrame"));
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const Row& row = c.rows[static_cast<size_t>(k)];
            const std::string n = std::to_string(k);
            EXPECT_EQ(Text("OpButton" + n), row.op);
            EXPECT_EQ(Text("Desc" + n), row.desc);
            EXPECT_EQ(Visible("Desc" + n), row.descShown);
            EXPECT_NEAR(Progress("Progress" + n), row.bar, 1e-4);
            EXPECT_EQ(Frame()->GetRowState(k), row.state);
            EXPECT_EQ(Text("Icon" + n), row.icon);
        }
        EXPECT_EQ(Text("MajorPause"), c.pause);
        EXPECT_EQ(WindowEnabled(tb, kRoot + "MajorPause"), c.pauseEnabled);
        EXPECT_EQ(Text("MajorDesc"), c.majorDesc);
        EXPECT_NEAR(Progress("MajorProtress"), c.majorBar, 1e-4);
    }
}

TEST_F(EngageSpriteTest, TreasurePointsOptionAndIconsAreShown) {
    quenby::EstateSprites().treasure = {{3, 5200}, {4, 0}, {5, -3}, {6, 2147483647}};
    Open();
    EXPECT_EQ(Text("Points0"), L"5200");
    EXPECT_EQ(Text("Points2"), L"-3");
    EXPECT_EQ(Text("Points3"), L"2147483647");
    EXPECT_EQ(Text("PowerPoints"), L"1260");
    EXPECT_TRUE(Selected("AutoInputMoeny0"));
    // The work kinds' icons: sprite 1 builds (kind 0), the butler collects in the world (kind 3).
    EXPECT_EQ(tb.Window(kRoot + "Icon0")->getProperty("Image"), "GameLook/Glow0");
    EXPECT_EQ(tb.Window(kRoot + "MajorIcon")->getProperty("Image"), "GameLook/Glow3");
    // An idle worker's kind has no icon entry: the icon keeps what it had.
    const CEGUI::String before = tb.Window(kRoot + "Icon1")->getProperty("Image");
    // A record the icon cannot take is skipped pair by pair; the good pair still applies.
    quenby::EstateSprites().icons[4].properties = {{L"NoSuchProperty", L"1"},
                                                   {L"Image", L"NoSuchSet/NoImage"},
                                                   {L"Image", L"GameLook/AlarmMark"}};
    tb.Publish(MSG_200728);
    EXPECT_EQ(tb.Window(kRoot + "Icon1")->getProperty("Image"), before);
    EXPECT_EQ(tb.Window(kRoot + "Icon2")->getProperty("Image"), "GameLook/AlarmMark");
}

TEST_F(EngageSpriteTest, TheWindowEndsTenPixelsBelowItsLastRow) {
    for (uint8_t rows : {0, 1, 3, 4, 9}) {
        SCOPED_TRACE(rows);
        quenby::EstateSprites().slotCount = rows;
        tb.Wnd().ShowFrame(L"EngageSpriteFrame", false, true);
        Toggle();
        const int shown = std::min<int>(rows, 4);
        const std::string reference = shown == 0 ? "MajorDesc" : "ShopBagImage" + std::to_string(shown);
        EXPECT_NEAR(RootBottom(), Bottom(reference) + 10.f, 0.5f);
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(Visible("ShopBagImage" + std::to_string(n)), n <= shown) << n;
    }
}

// --- Worker tip ------------------------------------------------------------------------------

TEST(EngageWorkerTip, EachEditionNamesWorkersAndKindsFromItsOwnTables) {
    struct Case {
        Ombrel::EEdition edition;
        uint8_t worker, kind;
        std::wstring workerLine, kindLine;
    };
    const Ombrel::EEdition early = Ombrel::EEdition::Early, current = Ombrel::EEdition::Current;
    const std::vector<Case> cases = {
        {early, 0, 0, L"工作者 无目标\n", L"工作内容 建造中\n"},
        {early, 2, 3, L"工作者 管家\n", L"工作内容 世界采集中\n"},
        {early, 3, 1, L"工作者 雇佣精灵1\n", L"工作内容 维护中\n"},
        {early, 6, 5, L"工作者 雇佣精灵4\n", L"工作内容 护理中\n"},
        {early, 7, 6, L"工作者 \n", L"工作内容 中\n"},
        {early, 255, 255, L"工作者 \n", L"工作内容 中\n"},
        {current, 1, 1, L"工作者 宝宝\n", L"工作内容 资源收集中\n"},
        {current, 2, 0, L"工作者 管家\n", L"工作内容 建造中\n"},
        // The earlier edition's sprites and kinds are past the current tables.
        {current, 3, 2, L"工作者 \n", L"工作内容 中\n"},
        {current, 6, 5, L"工作者 \n", L"工作内容 中\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.worker) + "/" + std::to_string(c.kind) +
                     (c.edition == early ? " early" : " current"));
        CEditionScope scope(c.edition);
        const auto runs = KZ::WorkerRuns(c.worker, c.kind, 45, 90);
        ASSERT_EQ(runs.size(), 4u);
        EXPECT_EQ(runs[0].text, c.workerLine);
        EXPECT_EQ(runs[1].text, c.kindLine);
        EXPECT_EQ(runs[2].text, L"工作进度 45%\n");
    }
}

TEST_F(EngageSpriteTest, HoveringABusyWorkersIconShowsItsTipAndLeavingHidesIt) {
    Open();
    Hover("Icon0");
    ASSERT_TRUE(tb.Shown(L"TooltipsFrame"));
    EXPECT_EQ(TipText(), L"工作者 雇佣精灵1\n工作内容 建造中\n工作进度 45%\n剩余时间 1小时30分\n");
    Hover("MajorIcon");
    EXPECT_TRUE(tb.Shown(L"TooltipsFrame"));
    EXPECT_EQ(TipText().substr(0, 18), L"工作者 管家\n工作内容 世界采集中\n");
    // Worker 4 (row 1) is idle: no tip.
    Hover("Icon1");
    EXPECT_FALSE(tb.Shown(L"TooltipsFrame"));
    Hover("Icon2");
    ASSERT_TRUE(tb.Shown(L"TooltipsFrame"));
    tb.MoveMouse(2, 2);
    EXPECT_FALSE(tb.Shown(L"TooltipsFrame"));
}

// --- Update list -----------------------------------------------------------------------------

TEST_F(EngageSpriteTest, TheWindowMovesItsBarsEveryFrameWhileShownAndAWorkerIsBusy) {
    quenby::EstateSprites().works.clear();
    Open();
    EXPECT_FALSE(InUpdateList());
    tb.Wnd().ShowFrame(L"EngageSpriteFrame", false, true);
    quenby::FillDemoEstateSprites();
    quenby::EstateSprites().answerRequests = false;
    Toggle();
    ASSERT_TRUE(InUpdateList());
    quenby::EstateSprites().works[1].progress = 52;  // sprite 1
    quenby::EstateSprites().works[0].progress = 33;  // the butler
    tb.Tick(1000);
    EXPECT_EQ(Text("Desc0"), L"52%");
    EXPECT_NEAR(Progress("Progress0"), 0.52f, 1e-4);
    EXPECT_EQ(Text("MajorDesc"), L"33%");
    // All work over: the window stays in the list until a work message or closing takes it out.
    quenby::EstateSprites().works.clear();
    tb.Tick(1000);
    EXPECT_TRUE(InUpdateList());
    EXPECT_EQ(Text("Desc0"), L"52%");
    quenby::PublishWorkEvent(MSG_200723, 0x80000000u, 5, 3);
    EXPECT_FALSE(InUpdateList());
    EXPECT_EQ(Text("Desc0"), L"空闲");
    // Closing takes it out too, and hides the tip.
    quenby::FillDemoEstateSprites();
    tb.Publish(MSG_200728);
    ASSERT_TRUE(InUpdateList());
    tb.Wnd().ShowFrame(L"TooltipsFrame", true, true);
    ASSERT_TRUE(tb.Click(kRoot + "CloseButton"));
    EXPECT_FALSE(tb.Shown(L"EngageSpriteFrame"));
    EXPECT_FALSE(tb.Shown(L"TooltipsFrame"));
    EXPECT_FALSE(InUpdateList());
    // The bar's button again: shown and busy, so back in the list.
    Toggle();
    EXPECT_TRUE(InUpdateList());
    Toggle();
    EXPECT_FALSE(tb.Shown(L"EngageSpriteFrame"));
}

// --- Buttons ---------------------------------------------------------------------------------

TEST_F(EngageSpriteTest, RowButtonsGiveAJobOrInterruptTheWork) {
    quenby::SimHomeElement field;
    field.name = L"药田";
    quenby::World().home.elements[12] = field;
    Open();
    // Row 1 (worker 4) is idle: the hire settings open for it.
    ASSERT_TRUE(tb.Click(kRoot + "OpButton1"));
    auto* set = dynamic_cast<KZ::CEngageSetFrame*>(tb.Wnd().GetDlg(L"EngageSetFrame", true));
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(tb.Shown(L"EngageSetFrame"));
    EXPECT_EQ(set->GetWorker(), 4);
    // Row 0's work is on estate element 12: the estate stops it. Row 2's has no element.
    ASSERT_TRUE(tb.Click(kRoot + "OpButton0"));
    EXPECT_TRUE(Requested("IHome::StopElementWork(702)"));
    ASSERT_TRUE(tb.Click(kRoot + "OpButton2"));
    EXPECT_TRUE(Requested("IHomeWorkMgr::StopWork(703,3)"));
    // The butler's work stops through the work manager whatever it is done on.
    ASSERT_TRUE(tb.Click(kRoot + "MajorPause"));
    EXPECT_TRUE(Requested("IHomeWorkMgr::StopWork(701,1)"));
    // An element the estate no longer has: the work manager stops it.
    quenby::World().home.elements.erase(12);
    tb.Sim().ClearRequests();
    ASSERT_TRUE(tb.Click(kRoot + "OpButton0"));
    EXPECT_TRUE(Requested("IHomeWorkMgr::StopWork(702,2)"));
    // Another mouse button does nothing.
    tb.Sim().ClearRequests();
    ASSERT_TRUE(tb.RightClick(kRoot + "OpButton2"));
    ASSERT_TRUE(tb.RightClick(kRoot + "MajorPause"));
    EXPECT_TRUE(tb.Requests().empty());
    // With the game's answers the interrupted work ends and the row offers a job again.
    quenby::EstateSprites().answerRequests = true;
    ASSERT_TRUE(tb.Click(kRoot + "OpButton2"));
    EXPECT_EQ(Text("OpButton2"), L"雇佣");
    EXPECT_EQ(Frame()->GetRowState(2), 0);
}

TEST_F(EngageSpriteTest, MoneyPickupAndPointsButtons) {
    Open();
    // No money-input right: a hint, no window.
    quenby::EstateSprites().rights = 0;
    ASSERT_TRUE(tb.Click(kRoot + "ChargeButton1"));
    EXPECT_TRUE(Hinted(L"text 9050"));
    EXPECT_FALSE(tb.Shown(L"SpriteInputMoneyFrame"));
    quenby::EstateSprites().rights = kRightSpriteMoney;
    ASSERT_TRUE(tb.Click(kRoot + "ChargeButton1"));
    auto* money = dynamic_cast<KZ::CSpriteInputMoneyFrame*>(tb.Wnd().GetDlg(L"SpriteInputMoneyFrame", true));
    ASSERT_NE(money, nullptr);
    EXPECT_TRUE(tb.Shown(L"SpriteInputMoneyFrame"));
    EXPECT_EQ(money->GetWorker(), 4);
    // While it is open another row's button leaves it on its sprite.
    ASSERT_TRUE(tb.Click(kRoot + "ChargeButton2"));
    EXPECT_EQ(money->GetWorker(), 4);

    // Outside the estate: hints only.
    quenby::World().inOwnHome = false;
    ASSERT_TRUE(tb.Click(kRoot + "Pickup"));
    EXPECT_TRUE(Hinted(L"text 1114"));
    EXPECT_FALSE(tb.Shown(L"SpritePickupFrame"));
    ASSERT_TRUE(tb.Click(kRoot + "PickupPoints"));
    EXPECT_TRUE(Hinted(L"text 1115"));
    EXPECT_FALSE(Requested("IHome::PickupPoints()"));

    quenby::World().inOwnHome = true;
    ASSERT_TRUE(tb.Click(kRoot + "Pickup"));
    auto* pickup = dynamic_cast<KZ::CSpritePickupFrame*>(tb.Wnd().GetDlg(L"SpritePickupFrame", true));
    ASSERT_NE(pickup, nullptr);
    EXPECT_TRUE(tb.Shown(L"SpritePickupFrame"));
    EXPECT_EQ(pickup->GetWorker(), 3);
    EXPECT_EQ(pickup->GetBag(), 5);
    quenby::EstateSprites().answerRequests = true;
    ASSERT_TRUE(tb.Click(kRoot + "PickupPoints"));
    EXPECT_TRUE(Requested("IHome::PickupPoints()"));
    EXPECT_EQ(Text("PowerPoints"), L"0");
}

// --- Messages --------------------------------------------------------------------------------

TEST_F(EngageSpriteTest, WorkMessagesRefreshTheRowsAndMoveTheWindowInAndOutOfTheUpdateList) {
    struct Case {
        const char* what;
        uint32_t id;
        uint32_t result;
        size_t workerByte;
        uint8_t worker;
        int32_t workId;
        uint32_t ownResult;
        bool busyAfter;  // sprite 1 still works (at 77%) when the message arrives
        bool refreshed;
        bool inList;
        std::wstring hint;
    };
    const uint32_t ok = 0x80000000u;
    const std::vector<Case> cases = {
        {"accepted", MSG_AA3, 0, 25, 4, 0, ok, true, true, true, L""},
        {"accepted, own result failed", MSG_AA3, ok, 25, 4, 0, 5, true, false, false, L""},
        {"accepted for the hero", MSG_AA3, 0, 25, 1, 0, ok, true, false, false, L""},
        {"assigned", MSG_200594, ok, 9, 5, 0, ok, true, true, true, L""},
        {"assigned, failed", MSG_200594, 12, 9, 5, 0, ok, true, false, false, L""},
        {"started", MSG_200721, ok, 13, 2, 0, ok, true, true, true, L""},
        {"started for the hero", MSG_200721, ok, 13, 1, 0, ok, true, false, false, L""},
        {"stopped", MSG_200722, ok, 5, 3, 0, ok, false, true, false, L""},
        {"stopped, failed", MSG_200722, 12, 5, 3, 0, ok, false, false, false, L""},
        {"ended, whatever the result", MSG_200723, 12, 5, 6, 0, ok, false, true, false, L""},
        {"ended for the hero", MSG_200723, ok, 5, 1, 0, ok, false, false, false, L""},
        {"answer refused", MSG_200724, 1234, 0, 0, 900, ok, true, true, true, L"text 1234"},
        {"answer for an unknown work", MSG_200724, 1234, 0, 0, 999, ok, true, false, false, L""},
        {"workers changed", MSG_200728, 0, 0, 0, 0, ok, true, true, true, L""},
        {"estate result refused", 0x200A78, 777, 0, 0, 0, ok, true, false, false, L"text 777"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quenby::FillDemoEstateSprites();
        quenby::EstateSprites().answerRequests = false;
        tb.Wnd().ShowFrame(L"EngageSpriteFrame", false, true);
        tb.Mgr().ClearUpdateDlgs();
        Toggle();
        tb.Mgr().ClearUpdateDlgs();
        ASSERT_EQ(Text("Desc0"), L"45%");
        quenby::EstateSprites().works.clear();
        if (c.busyAfter)
            quenby::EstateSprites().works.push_back({900, 3, 0, 77, 30});
        std::map<std::wstring, size_t> before{{L"text 1234", HintCount(L"text 1234")}, {L"text 777", HintCount(L"text 777")}};
        quenby::PublishWorkEvent(c.id, c.result, c.workerByte, c.worker, c.workId, c.ownResult);
        EXPECT_EQ(Text("Desc0"), c.refreshed ? (c.busyAfter ? L"77%" : L"空闲") : L"45%");
        EXPECT_EQ(InUpdateList(), c.inList);
        // The interface manager shows every refused work answer as well, known work or not.
        const size_t common = c.id == MSG_200724 ? 1 : 0;
        EXPECT_EQ(HintCount(L"text 1234") - before[L"text 1234"], common + (c.hint == L"text 1234" ? 1u : 0u));
        EXPECT_EQ(HintCount(L"text 777") - before[L"text 777"], c.hint == L"text 777" ? 1u : 0u);
    }
    // The points and the treasure have messages of their own.
    quenby::EstateSprites().powerPoints = 88;
    quenby::EstateSprites().treasure[3] = 61;
    tb.Publish(0xAB1);
    EXPECT_EQ(Text("PowerPoints"), L"88");
    EXPECT_EQ(Text("Points0"), L"5200");
    tb.Publish(MSG_20040F);
    EXPECT_EQ(Text("Points0"), L"61");
}

// The simulation's scenario verbs (the demo's) reach the window as the game's own messages.
TEST_F(EngageSpriteTest, AWorkStartedAndEndedByTheGameShowsInItsRow) {
    Open();
    ASSERT_EQ(Text("OpButton1"), L"雇佣");
    auto scenario = [&](const std::wstring& text) { tb.Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(text.c_str())); };
    scenario(L"engagestart 4|2");
    EXPECT_EQ(Text("OpButton1"), L"中断");
    EXPECT_EQ(Text("Desc1"), L"0%");
    scenario(L"engageprogress 12");
    tb.Tick(1000);
    EXPECT_EQ(Text("Desc1"), L"12%");
    EXPECT_EQ(Text("Desc0"), L"57%");
    scenario(L"engagedone 4");
    EXPECT_EQ(Text("OpButton1"), L"雇佣");
    EXPECT_EQ(Text("Desc1"), L"等待雇佣");  // the game's word for this idle sprite
}

TEST_F(EngageSpriteTest, MessagesWhileHiddenChangeNothing) {
    Open();
    Toggle();
    ASSERT_FALSE(tb.Shown(L"EngageSpriteFrame"));
    tb.Mgr().ClearUpdateDlgs();
    quenby::EstateSprites().works.clear();
    quenby::EstateSprites().powerPoints = 5;
    quenby::PublishWorkEvent(MSG_200721, 0x80000000u, 13, 3);
    tb.Publish(MSG_200728);
    tb.Publish(0xAB1);
    EXPECT_EQ(Text("Desc0"), L"45%");
    EXPECT_EQ(Text("PowerPoints"), L"1260");
    EXPECT_FALSE(InUpdateList());
    // A record-less message is no crash either.
    Toggle();
    tb.Publish(MSG_200721, 0x80000000u, 0);
    tb.Publish(MSG_200724, 0x80000000u, 0);
    EXPECT_TRUE(tb.Shown(L"EngageSpriteFrame"));
}

// --- Automatic money input -------------------------------------------------------------------

TEST_F(EngageSpriteTest, TheAutoInputSwitchAsksBeforeItChangesTheOption) {
    quenby::EstateSprites().autoInput = false;
    Open();
    EXPECT_FALSE(Selected("AutoInputMoeny0"));
    // Switching on: the option differs, so the player is asked; cancelling puts the box back.
    ASSERT_TRUE(tb.Click(kRoot + "AutoInputMoeny1"));
    ASSERT_TRUE(Selected("AutoInputMoeny1"));
    EXPECT_TRUE(Hinted(L"box 9022"));
    Answer(1);
    EXPECT_FALSE(Selected("AutoInputMoeny1"));
    EXPECT_FALSE(quenby::EstateSprites().autoInput);
    // Asked again and confirmed: the option flips and the shown box follows at the next refresh.
    ASSERT_TRUE(tb.Click(kRoot + "AutoInputMoeny1"));
    ASSERT_TRUE(Selected("AutoInputMoeny1"));
    EXPECT_EQ(HintCount(L"box 9022"), 2u);
    Answer(2);
    EXPECT_TRUE(Requested("IGameOptions::SetSpriteAutoInput(1)"));
    EXPECT_TRUE(quenby::EstateSprites().autoInput);
    EXPECT_FALSE(Selected("AutoInputMoeny0"));
    tb.Publish(MSG_200728);
    EXPECT_TRUE(Selected("AutoInputMoeny0"));
    // The window has left the answer's subscribers: a later answer changes nothing.
    tb.Sim().ClearRequests();
    tb.Publish(MSG_MSGBOX_ANSWER, 0, 2);
    EXPECT_TRUE(tb.Requests().empty());
    // A switch to the value the option already has asks nothing.
    quenby::EstateSprites().autoInput = false;
    ASSERT_TRUE(Selected("AutoInputMoeny1"));
    ASSERT_TRUE(tb.Click(kRoot + "AutoInputMoeny1"));
    EXPECT_FALSE(Selected("AutoInputMoeny1"));
    EXPECT_FALSE(tb.Shown(L"MessageFrame"));
    EXPECT_EQ(HintCount(L"box 9022"), 2u);
}

}  // namespace
