// The character sheet: its message gate, free points (pending, preview, automatic allocation,
// queueing in battle), level-up, suggestion, attribute sources, box tags, docking and the battle
// page's change display.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "frames/player/PlayerInfoFrame.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimItems.h"
#include "quenby/SimSheet.h"
#include "tolvane/MapMgr.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/ToolWindow.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

using KZ::CPlayerInfoFrame;

// Shared fixture for the sheet tests; the constructor takes testbed options so SheetDockTest can
// supply its own layout.
class SheetTest : public ::testing::Test {
public:
    explicit SheetTest(const CTestbed::Options& options = {}) : tb(options) {}
    void SetUp() override {
        tb.Sim().State().state = 0;
        quenby::FillDemoSheet();
        // With answerRequests off, tests that need a reply change the hero records themselves and
        // publish the update, as PendingPointsPreviewTheirEffectAndGoOutOnOk does after OK.
        quenby::Sheet().answerRequests = false;
        // Each of these hints is registered as the text "text <id>", so a test can find in
        // tb.Hints() which plain hint was shown.
        for (uint32_t id : {2016u, 2018u, 12063u, 2017u, 7046u, 9050u})
            tb.Sim().SetHintText(id, L"text " + std::to_wstring(id));
        quenby::SimHint box;
        box.inRegionA = 0;
        box.msgBoxKind = 2;
        // These ids are registered as message boxes with the text "box <id>"; the level-up, skill
        // and close-profile tests look for them.
        for (uint32_t id : {2037u, 2066u, 2069u, 9006u}) {
            box.text = L"box " + std::to_wstring(id);
            tb.Sim().SetHint(id, box);
        }
    }
    CPlayerInfoFrame* Sheet() { return dynamic_cast<CPlayerInfoFrame*>(tb.Wnd().GetDlg(L"PlayerInfoFrame", true)); }
    // Unlike the profile fixture, Open() selects no tab; tests choose one themselves when they
    // need it.
    void Open() {
        tb.Wnd().ShowFrame(L"PlayerInfoFrame", true, true);
        tb.Sim().ClearRequests();
    }
    CEGUI::Window* W(const std::string& name) { return tb.Window("PlayerInfoFrame/" + name); }
    std::wstring Text(const std::string& name) { return FromGuiString(W(name)->getText()); }
    // rfind(prefix, 0) == 0 is a starts-with test, so Count ignores the arguments in each request.
    size_t Count(const std::string& prefix) {
        const auto requests = tb.Requests();
        return std::count_if(requests.begin(), requests.end(),
                             [&](const std::string& r) { return r.rfind(prefix, 0) == 0; });
    }
    bool Requested(const std::string& text) {
        const auto requests = tb.Requests();
        return std::find(requests.begin(), requests.end(), text) != requests.end();
    }
    // Hiding MessageFrame first mimics the box closing; in these tests an answer of 2 is OK and 1
    // is cancel, and the tag names the box that asked.
    void Answer(MsgValue tag, MsgValue answer) {
        tb.Wnd().HideFrameByName(L"MessageFrame");
        tb.Publish(MSG_MSGBOX_ANSWER, tag, answer);
    }
    // Slots 0 to 4 are strength, agility, constitution, intellect and tenacity, as the suggestion
    // test's weights show; IncButton2 therefore adds to slot 3.
    std::vector<uint16_t> Pending() {
        const uint16_t* p = Sheet()->PendingPoints();
        return {p[0], p[1], p[2], p[3], p[4]};
    }

    CTestbed tb;
};

TEST_F(SheetTest, TheBarButtonOpensTheSheetFilledFromTheHeroesRecords) {
    tb.Wnd().ToggleFrame(L"PlayerInfoFrame");  // as the main bar's "人物" button does
    ASSERT_TRUE(tb.Shown(L"PlayerInfoFrame"));
    EXPECT_EQ(Text("NameDesc"), L"云游侠客");
    EXPECT_EQ(Text("JobDesc"), L"剑客");
    EXPECT_EQ(Text("TitleTextDesc"), L"初出茅庐");
    EXPECT_EQ(Text("ClanDesc"), L"无");
    EXPECT_EQ(Text("StrengthDesc"), L"58");
    EXPECT_EQ(Text("PointCountDesc"), L"15");
    // The current experience (125万) is above the amount needed (100万), which is why UpBtn is
    // expected to be enabled.
    EXPECT_EQ(Text("NowPointCount"), L"125万");
    EXPECT_EQ(Text("NextPointCount"), L"100万");
    EXPECT_TRUE(W("UpBtn")->isEffectiveDisabled() == false);
    EXPECT_EQ(Text("BearDesc"), L"60/100");
    EXPECT_TRUE(W("LivingPage")->isVisible());
    EXPECT_FALSE(W("BattlePage")->isVisible());
}

TEST_F(SheetTest, AHiddenSheetFollowsMessagesOnlyUpToLevelTen) {
    struct Case {
        bool shown;
        int level;
        bool refreshed;
    };
    // A shown sheet always refreshes; a hidden one refreshes at level 10 and below but not at 11.
    const Case cases[] = {{true, 30, true}, {false, 11, false}, {false, 10, true}, {false, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.shown ? " shown" : " hidden"));
        Open();
        if (!c.shown)
            tb.Wnd().ShowFrame(L"PlayerInfoFrame", false, true);
        tb.Sim().Hero().level = c.level;
        quenby::Items().heroInfo.dwFreePoints = 0;
        // The popularity differs for each case, so text left over from an earlier case cannot pass
        // as a refresh.
        quenby::Sheet().look.dwPopularity = 500 + static_cast<uint32_t>(c.level);
        tb.Publish(0x200442);
        EXPECT_EQ(Text("PopularityDesc") == std::to_wstring(500 + c.level), c.refreshed);
    }
}

TEST_F(SheetTest, LowHeroesSpendTheirPointsOncePerChangeOfTheirAttributes) {
    struct Case {
        uint32_t freePoints;
        const char* sent;  // null: nothing sent
    };
    // At level 9, one free point sends nothing, 3 points send 2 to strength, and 5 points send 4
    // to strength and 1 to constitution.
    const Case cases[] = {{1, nullptr},
                          {3, "IRequestSender::AllocatePoints(2,0,0,0,0)"},
                          {5, "IRequestSender::AllocatePoints(4,0,1,0,0)"}};
    tb.Sim().Hero().level = 9;
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freePoints);
        tb.Sim().ClearRequests();
        quenby::Items().heroInfo.dwFreePoints = c.freePoints;
        tb.Publish(0x20040A);
        // Later refreshes of the same attributes send nothing more and add nothing to the pending points.
        tb.Publish(0x200442);
        // Each case must send at most one allocation even though three messages arrive.
        tb.Publish(0x200786);
        if (c.sent) {
            EXPECT_EQ(Count("IRequestSender::AllocatePoints"), 1u);
            EXPECT_TRUE(Requested(c.sent));
        } else {
            EXPECT_EQ(Count("IRequestSender::AllocatePoints"), 0u);
        }
    }
    // After the last case, the pending points hold its allocation, and OK stays hidden because
    // nothing is left for the player to confirm.
    EXPECT_EQ(Pending(), (std::vector<uint16_t>{4, 0, 1, 0, 0}));
    EXPECT_FALSE(W("OKBtn")->isVisible());
}

TEST_F(SheetTest, ThePlusButtonStepsByTheRemainingPoints) {
    struct Case {
        uint32_t remaining;
        uint16_t step;
    };
    // Up to 100 remaining points the plus button steps by 1, at 101 by 10, and at 1001 by 100.
    for (const Case& c : {Case{100, 1}, Case{101, 10}, Case{1001, 100}}) {
        SCOPED_TRACE(c.remaining);
        quenby::Items().heroInfo.dwFreePoints = c.remaining;
        Open();
        tb.Publish(0x20040A);
        ASSERT_TRUE(tb.Click("PlayerInfoFrame/IncButton2"));  // intellect
        EXPECT_EQ(Pending()[3], c.step);
        EXPECT_EQ(Text("IntellectInc"), L"+" + std::to_wstring(c.step));
        EXPECT_EQ(Text("PointCountDesc"), std::to_wstring(c.remaining - c.step));
        // Back drops the pending points, so the next case starts from zero.
        tb.Click("PlayerInfoFrame/BackBtn");
    }
}

TEST_F(SheetTest, PointsWarnOnceThenStaySilentUntilPointsRemain) {
    quenby::Items().heroInfo.dwFreePoints = 1;
    Open();
    tb.Click("PlayerInfoFrame/IncButton1");
    // With one free point, the first click uses it, the second shows hint 2016 once, and the third
    // stays silent.
    tb.Click("PlayerInfoFrame/IncButton1");
    tb.Click("PlayerInfoFrame/IncButton1");
    auto hints = tb.Hints();
    EXPECT_EQ(std::count(hints.begin(), hints.end(), L"text 2016"), 1);
    EXPECT_EQ(Pending()[0], 1);
    tb.Click("PlayerInfoFrame/DecButton1");
    tb.Click("PlayerInfoFrame/DecButton1");
    // The minus clicks work the same way: the first returns the point, the second shows hint 2018
    // once, and the third is silent.
    tb.Click("PlayerInfoFrame/DecButton1");
    hints = tb.Hints();
    EXPECT_EQ(std::count(hints.begin(), hints.end(), L"text 2018"), 1);
    // The minus step left points again: plus works once more.
    tb.Click("PlayerInfoFrame/IncButton3");
    // Once the minus step has freed the point again, the warning state resets and a plus click is
    // accepted.
    EXPECT_EQ(Pending()[2], 1);
}

TEST_F(SheetTest, PendingPointsPreviewTheirEffectAndGoOutOnOk) {
    Open();
    tb.Click("PlayerInfoFrame/IncButton1");
    tb.Click("PlayerInfoFrame/IncButton1");
    // The preview comes from two strength points and one constitution point; speed gains nothing,
    // so its field stays hidden.
    tb.Click("PlayerInfoFrame/IncButton3");  // constitution: HP +10 a point
    EXPECT_EQ(Text("AttackInc"), L"+4");
    EXPECT_EQ(Text("StrikeInc"), L"+6");
    EXPECT_EQ(Text("HPInc"), L"+10");
    EXPECT_EQ(Text("HPDesc"), L"820");
    EXPECT_FALSE(W("SpeedInc")->isVisible());
    ASSERT_TRUE(tb.Click("PlayerInfoFrame/OKBtn"));
    EXPECT_TRUE(Requested("IRequestSender::AllocatePoints(2,0,1,0,0)"));
    // The points stay pending until the attributes change.
    EXPECT_EQ(Pending(), (std::vector<uint16_t>{2, 0, 1, 0, 0}));
    // Stands in for the update from the server: the pending points clear only when the published
    // attributes and free points actually change.
    quenby::Items().heroInfo.awPrimary[0] += 2;
    quenby::Items().heroInfo.dwFreePoints -= 3;
    tb.Publish(0x20040A);
    EXPECT_EQ(Pending(), (std::vector<uint16_t>{0, 0, 0, 0, 0}));
}

TEST_F(SheetTest, InBattleAllocationAndLevelUpsQueueUntilFlushed) {
    Open();
    // In state 1, OK queues the allocation and applies it to the hero right away: tenacity rises
    // to 18 and free points fall from 15 to 14.
    tb.Sim().State().state = 1;
    tb.Click("PlayerInfoFrame/IncButton5");
    tb.Click("PlayerInfoFrame/OKBtn");
    EXPECT_EQ(Count("IRequestSender::AllocatePoints"), 0u);
    EXPECT_EQ(Sheet()->QueuedAllocation()[4], 1);
    EXPECT_EQ(quenby::Items().heroInfo.awPrimary[4], 18);  // applied locally
    EXPECT_EQ(quenby::Items().heroInfo.dwFreePoints, 14u);
    // Two level-ups (the experience allows them) queue behind each other.
    quenby::Items().heroInfo.nExperience = 3000000;
    for (int i = 0; i < 2; ++i) {
        // Each confirmed level-up is queued and takes 1,000,000 experience locally, so 3,000,000
        // falls to 1,000,000 after two.
        tb.Click("PlayerInfoFrame/UpBtn");
        Answer(2, 2);
    }
    EXPECT_EQ(Sheet()->QueuedLevelUps(), 2);
    EXPECT_EQ(quenby::Items().heroInfo.nExperience, 1000000);
    tb.Publish(0x20045E);
    // This pair of messages releases both queued level-ups but not the allocation; the next
    // 0x20045E then sends the allocation.
    tb.Publish(0x200B9E);
    EXPECT_EQ(Count("IRequestSender::RequestLevelUp"), 2u);
    EXPECT_EQ(Count("IRequestSender::AllocatePoints"), 0u);
    tb.Publish(0x20045E);
    EXPECT_TRUE(Requested("IRequestSender::AllocatePoints(0,0,0,0,1)"));
}

TEST_F(SheetTest, TheLevelUpBoxSendsOnlyOnOk) {
    Open();
    tb.Click("PlayerInfoFrame/UpBtn");
    auto hints = tb.Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), L"box 2037"), hints.end());
    // Tag 2 is the level-up box: cancel sends nothing and OK sends one request.
    Answer(2, 1);
    EXPECT_EQ(Count("IRequestSender::RequestLevelUp"), 0u);
    tb.Click("PlayerInfoFrame/UpBtn");
    Answer(2, 2);
    EXPECT_EQ(Count("IRequestSender::RequestLevelUp"), 1u);
    // A skill far below the hero's level asks with the other text.
    quenby::Sheet().firstSkillLevel = 20;
    // Raising firstSkillLevel switches the confirmation to box 2066 in place of 2037.
    tb.Click("PlayerInfoFrame/UpBtn");
    hints = tb.Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), L"box 2066"), hints.end());
}

TEST_F(SheetTest, TheSuggestionSharesTheFreePointsByTheWeights) {
    Open();
    // 15 points divided by a weight total of 5 gives a share of 3, so the result is strength 6,
    // agility 3, constitution 3, intellect 0 and tenacity 3.
    ASSERT_TRUE(tb.Click("PlayerInfoFrame/SuggestBtn"));
    // 15 points, share 3, weights strength 2, agility 1, constitution 1, tenacity 1.
    EXPECT_EQ(Pending(), (std::vector<uint16_t>{6, 3, 3, 0, 3}));
    tb.Click("PlayerInfoFrame/BackBtn");
    // Without any plan the player is asked to set one: OK opens the plan window.
    quenby::Sheet().look.abyOwnWeights[0] = 0xFF;
    // The 0xFF in the first weight counts as no plan, and box tag 3 answered with OK opens
    // PlayerPointFrame.
    tb.Click("PlayerInfoFrame/SuggestBtn");
    Answer(3, 2);
    EXPECT_TRUE(tb.Shown(L"PlayerPointFrame"));
}

// The ring at slot 10 and the harness at slot 12 both count as equipment (5 + 3 = 8); the record
// at position 0 is ignored.
TEST_F(SheetTest, AttributeSourcesCountEveryWornSlotAndTheMount) {
    quenby::SimItemRecord ring, harness, stray;
    ring.ext.primary[0] = 5;
    harness.ext.primary[0] = 3;  // the mount's harness at slot 12
    stray.ext.primary[0] = 100;  // position 0 is no equipment slot
    quenby::BagItems().items[{0, 10}] = quenby::RecordItem(ring);
    quenby::BagItems().items[{0, 12}] = quenby::RecordItem(harness);
    quenby::BagItems().items[{0, 0}] = quenby::RecordItem(stray);
    tb.Sim().SetText(100564, L"力量%u = 基础%u + 装备%u + 坐骑%u %s%n");
    Open();
    const KZ::STRU_ATTRIB_SOURCES s = KZ::ComputeAttributeSources(GetGlobalGameCore()->GetHero());
    EXPECT_EQ(s.equipment[0], 8u);
    EXPECT_EQ(s.mount[0], 5u);  // 50 tenths
    // 45 base + 8 equipment + 5 mount = 58, the strength shown; the tooltip fills the four %u in
    // order and leaves %s and %n as literal text.
    EXPECT_EQ(s.base[0], 45);
    // The data text's numbers are filled in order; nothing else in it is read as a format.
    EXPECT_EQ(FromGuiString(W("StrengthColon")->getTooltipText()), L"力量58 = 基础45 + 装备8 + 坐骑5 %s%n");
}

TEST_F(SheetTest, ClosingWithAnUnsavedProfileAsksAndSavesOnOk) {
    Open();
    Sheet()->SelectTab(3);
    tb.Window("PlayerInfoFrame/MasterName")->setText(ToGuiString(L"新昵称"));
    tb.Click("PlayerInfoFrame/CloseButton");
    EXPECT_TRUE(tb.Shown(L"PlayerInfoFrame"));
    auto hints = tb.Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), L"box 9006"), hints.end());
    // Tag 0 is the unsaved-profile box: cancel neither saves nor closes, and OK saves and then
    // closes.
    Answer(0, 1);  // cancel: neither saved nor closed
    EXPECT_EQ(Count("IGameCore::SaveProfile"), 0u);
    EXPECT_TRUE(tb.Shown(L"PlayerInfoFrame"));
    tb.Click("PlayerInfoFrame/CloseButton");
    Answer(0, 2);
    EXPECT_EQ(Count("IGameCore::SaveProfile"), 1u);
    EXPECT_FALSE(tb.Shown(L"PlayerInfoFrame"));
    // Unchanged, the close button just closes.
    Open();
    tb.Click("PlayerInfoFrame/CloseButton");
    EXPECT_FALSE(tb.Shown(L"PlayerInfoFrame"));
}

TEST_F(SheetTest, HidingDropsPendingPointsAndClosesTheSheetsWindows) {
    Open();
    tb.Click("PlayerInfoFrame/IncButton1");
    tb.Click("PlayerInfoFrame/ContributeBTN");
    tb.Click("PlayerInfoFrame/TitleButton");
    EXPECT_TRUE(tb.Shown(L"ContributeFrame"));
    EXPECT_TRUE(tb.Shown(L"PlayerTitleFrame"));
    // Hiding the sheet drops the pending strength point and also closes the windows opened from
    // its buttons.
    tb.Wnd().ShowFrame(L"PlayerInfoFrame", false, true);
    EXPECT_EQ(Pending()[0], 0);
    EXPECT_FALSE(tb.Shown(L"ContributeFrame"));
    EXPECT_FALSE(tb.Shown(L"PlayerTitleFrame"));
}

TEST_F(SheetTest, TheRiddenMountIsSentToRestWhenItTires) {
    tb.Sim().SetHintText(26008, L"%s累了");
    tb.Sim().SetHintText(26016, L"坐骑休息");
    Open();
    // The hint's %s is filled with the mount's name, and a single RestMount(-1) is sent.
    tb.Publish(0x2011AE, 0x80000000u, 7);
    EXPECT_TRUE(Requested("IRequestSender::RestMount(-1)"));
    auto hints = tb.Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), L"赤兔累了"), hints.end());
    tb.Sim().ClearRequests();
    // A mount that is already resting (wRest set) gets no second rest request.
    quenby::Sheet().mounts[7].wRest = 3;
    tb.Publish(0x2011B6, 0, 7);
    EXPECT_EQ(Count("IRequestSender::RestMount"), 0u);
}

TEST_F(SheetTest, AnEquipmentChangeShowsTheDifferencesForTwoSeconds) {
    Open();
    Sheet()->SelectTab(2);
    EXPECT_EQ(Text("Img3HP"), L"820/950");
    EXPECT_EQ(Text("Img3Strike"), L"12%");
    EXPECT_EQ(Text("Img3DodgeSeveral"), L"12.3%");
    EXPECT_EQ(Text("FreeImg1Text"), L"5");
    // Taking off the weapon: a right click on its slot.
    quenby::SimItemRecord sword;
    sword.equipPos = 8;
    quenby::BagItems().items[{0, 8}] = quenby::RecordItem(sword);
    // Positions 0 and 2 of bag 2 are taken, so the weapon moves to the first free position, 1.
    quenby::BagItems().items[{2, 0}] = quenby::RecordItem(sword);  // the main bag holds positions 0 to 2; 1 is free
    quenby::BagItems().items[{2, 2}] = quenby::RecordItem(sword);
    ASSERT_TRUE(tb.RightClick("PlayerInfoFrame/SlotWeapon"));
    EXPECT_TRUE(Requested("IRequestSender::MoveItem(0,8,2,1,0)"));
    EXPECT_TRUE(Sheet()->IsChangeDisplayPending());
    // HP rises by 120 and the value at index 24 (speed) falls by 3; the page shows these
    // differences in colour, while unchanged values such as attack stay plain.
    quenby::Sheet().values.nValues[0] += 120;
    quenby::Sheet().values.nValues[24] -= 3;
    tb.Publish(0x200425, 0x80000000u, 0);
    EXPECT_EQ(Text("Img3HP"), L"+120");
    EXPECT_EQ(Text("Img3Speed"), L"-3");
    EXPECT_EQ(W("Img3HP")->getProperty("TextColours"), "tl:FF66FF00 tr:FF66FF00 bl:FF66FF00 br:FF66FF00");
    EXPECT_EQ(Text("Img3Attack"), L"260");
    // Ten updates of 250 add up to 2500, past the two-second window in the test's name, and then
    // HP shows its full value again: 950 + 120 = 1070.
    for (int i = 0; i < 10; ++i)
        Sheet()->UpdateScenePosition(250);
    EXPECT_FALSE(Sheet()->IsChangeDisplayPending());
    EXPECT_EQ(Text("Img3HP"), L"820/1070");
}

TEST_F(SheetTest, BattlePageSlotsGlowByKindReleasePickedItemsAndThePreviewPlaysItsParticle) {
    // Worn kind-1 equipment glows by its enhancement; other equipment kinds glow as plain items.
    for (const auto& [position, kind] : {std::pair<int32_t, int32_t>{8, 1}, {9, 33}}) {
        // Both pieces have quality 3 and enhancement 12; the kind-1 piece maps to key 0x10C03 and
        // the kind-33 piece to 0x00603, giving alphas 0.75 and 0.5.
        quenby::SimItemRecord record;
        record.equipPos = position;
        record.ext.quality = 3;
        quenby::SimBagItem piece = quenby::RecordItem(record);
        piece.kind = kind;
        piece.enhanceLevel = 12;
        quenby::BagItems().items[{0, position}] = piece;
    }
    quenby::BagItems().slotEffects[0x10C03] = {{L"Alpha", L"0.75"}};
    quenby::BagItems().slotEffects[0x00603] = {{L"Alpha", L"0.5"}};
    quenby::BagItems().items[{5, 0}] = quenby::MakeBagItem(30, 300500, 3, 10);
    Open();
    Sheet()->SelectTab(2);
    EXPECT_EQ(std::string(W("SlotWeapon")->getProperty("Alpha").c_str()), "0.75");
    EXPECT_EQ(std::string(W("SlotFinger2")->getProperty("Alpha").c_str()), "0.5");
    // Whenever the preview draws into its texture, its particle script plays on the model.
    const auto requests = tb.Requests();
    const auto has = [&](const char* prefix) {
        return std::any_of(requests.begin(), requests.end(),
                           [&](const std::string& r) { return r.rfind(prefix, 0) == 0; });
    };
    // The texture is drawn and the particle script is played together, or neither happens.
    EXPECT_EQ(has("IModelView::SetRenderTarget"),
              has("IModelView::SetParticleScript(data/particle/skills/akzt.pscript,0,0,0)"));
    // A carried consumable leaves its slot, as worn equipment does.
    ASSERT_FALSE(W("Consume0")->getProperty("Image").empty());
    // Clicking picks up the consumable from bag 5 and empties its slot image.
    tb.Click("PlayerInfoFrame/Consume0");
    EXPECT_EQ(tb.Wnd().GetPickupCtrl()->GetPickupInfo().kind, 5u);
    EXPECT_TRUE(W("Consume0")->getProperty("Image").empty());
}

TEST(SheetGlow, TheGlowKeyFollowsClassAndEnhancement) {
    struct Case {
        uint8_t itemClass, level;
        uint32_t key;
    };
    // Class 1 gives the 0x10000 part; enhancement from 6 to 8 gives 0x06, from 9 to 11 gives 0x09,
    // and 12 or more gives 0x0C in the second byte; lower levels give none, and class 4 gets
    // 0x00603 even at 20.
    const Case cases[] = {{1, 5, 0x10003},  {1, 6, 0x10603},  {1, 8, 0x10603}, {1, 9, 0x10903},
                          {1, 11, 0x10903}, {1, 12, 0x10C03}, {1, 20, 0x10C03}, {4, 20, 0x00603}};
    for (const Case& c : cases)
        EXPECT_EQ(KZ::ItemGlowKey(c.itemClass, c.level, 3), c.key) << int(c.itemClass) << " " << int(c.level);
}

// The bag's root window is a tool window to which the sheet docks; resetting the sheet undocks it.
class SheetDockTest : public SheetTest {
public:
    static CTestbed::Options Bag() {
        CTestbed::Options options;
        // The layout, written before the GUI loads, makes the bag's root a hidden ToolWindow that
        // the sheet can dock to.
        options.prepare = [](const std::string&) {
            CTestbed::WriteFile("datafiles/layouts/PlayerItemFrame.layout",
                                R"(<?xml version="1.0" encoding="UTF-8"?>
<GUILayout version="4">
  <Window type="Wendrel/ToolWindow" name="PlayerItemFrame">
    <Property name="Area" value="{{0,10},{0,10},{0,300},{0,300}}"/>
    <Property name="Visible" value="false"/>
  </Window>
</GUILayout>
)");
        };
        return options;
    }
    SheetDockTest() : SheetTest(Bag()) {}
};

TEST_F(SheetDockTest, ResettingTheSheetLeavesTheBagsDockingGroup) {
    Open();
    auto* bag = dynamic_cast<CEGUI::CToolWindow*>(tb.Wnd().GetDlg(L"PlayerItemFrame", true)->GetRootWindow());
    ASSERT_NE(bag, nullptr);
    CEGUI::Window* sheetRoot = Sheet()->GetRootWindow();
    // Docking adds the sheet's root to the bag's group by hand, so that Reset() can be shown to
    // remove it.
    bag->AddConglutinationSubWnd(sheetRoot);
    const auto has = [&] {
        const auto& group = bag->GetConglutinationSubWnds();
        return std::find(group.begin(), group.end(), sheetRoot) != group.end();
    };
    ASSERT_TRUE(has());
    Sheet()->Reset();
    EXPECT_FALSE(has());
}

}  // namespace
