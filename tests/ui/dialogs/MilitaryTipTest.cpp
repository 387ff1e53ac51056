// The military soul tooltip as the skill book and the arena windows use it: placed beside the
// cursor, flipped near the edges, built on show from the game data and sized to its texts.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "DialogSupport.h"
#include "Testbed.h"
#include "frames/common/MilitaryTooltipsFrame.h"
#include "quenby/Dialogs.h"
#include "wendrel/OldNames.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// TextColors property values with the same colour on all four corners, compared as strings.
const char* const kGreen = "tl:FF00D343 tr:FF00D343 bl:FF00D343 br:FF00D343";
const char* const kRed = "tl:FFFF0103 tr:FFFF0103 bl:FFFF0103 br:FFFF0103";

class MilitaryTipTest : public ::testing::Test {
protected:
    // Soul 8 copies soul 7 apart from its name and a skill id of 0, so it keeps job 3, merit 1200
    // and both hint texts.
    void SetUp() override {
        STRU_MILITARY_SOUL soul;
        soul.strName = L"关羽";
        soul.dwJobId = 3;
        soul.dwMerit = 1200;
        soul.dwSkillId = 77;
        soul.dwInfoTextId = 6001;
        soul.dwArenaTextId = 6002;
        soul.wRageCost = 30;
        soul.wSoulPointCost = 5;
        quenby::Dialogs().souls[7] = soul;
        soul.strName = L"无技能";
        soul.dwSkillId = 0;
        quenby::Dialogs().souls[8] = soul;
        quenby::Dialogs().jobs[3] = L"猛将";
        quenby::Dialogs().skills[77] = {L"青龙斩", L"对单体敌人造成大量伤害"};
        tb.Sim().SetHintText(6001, L"三国名将，勇武过人。");
        tb.Sim().SetHintText(6002, L"竞技场中可出战一次");
    }
    // What a calling window does on mouse enter.
    KZ::CMilitaryTooltipsFrame* Hover(uint8_t mode, uint8_t soul, float x, float y) {
        auto* tip = dynamic_cast<KZ::CMilitaryTooltipsFrame*>(tb.Wnd().GetDlg(L"MilitaryTooltipsFrame", true));
        tip->SetMode(mode);
        tip->SetSoulId(soul);
        PlaceTipNearCursor(x, y, tip);
        tb.Wnd().ShowFrame(L"MilitaryTooltipsFrame", true, true);
        return tip;
    }
    void Leave() { tb.Wnd().ShowFrame(L"MilitaryTooltipsFrame", false, true); }
    std::string Text(const char* child) {
        return tb.Window(std::string("MilitaryTooltipsFrame/") + child)->getText().c_str();
    }
    std::string Colours(const char* child) {
        return wendrel::GetProperty(tb.Window(std::string("MilitaryTooltipsFrame/") + child), "TextColors").c_str();
    }
    std::wstring Desc() {
        return dynamic_cast<CEGUI::CRichEdit*>(tb.Window("MilitaryTooltipsFrame/Desc"))->StreamOut();
    }

    CTestbed tb;  // 1024 x 768
};

// With a 200 x 150 tip the top left sits 20 pixels right of and below the cursor, so (100,100)
// gives (120,120).
TEST_F(MilitaryTipTest, PlacementBesideTheCursor) {
    auto* tip = dynamic_cast<KZ::CMilitaryTooltipsFrame*>(tb.Wnd().GetDlg(L"MilitaryTooltipsFrame", true));
    CEGUI::Window* root = tip->GetRootWindow();
    struct Case {
        float width, height, x, y, left, top;
    };
    // Flips traced: x 512 stays right but 513 goes left to 513 - 200 - 20 = 293; y 598 gives 618,
    // whose bottom 618 + 150 = 768 just fits, while y 599 goes above to 599 - 170.
    for (const Case& c : std::vector<Case>{{200, 150, 600, 700, 380, 530},
                                           {200, 150, 100, 100, 120, 120},
                                           {200, 800, 100, 100, 120, 20},
                                           {200, 150, 512, 100, 532, 120},
                                           {200, 150, 513, 100, 293, 120},
                                           {200, 150, 100, 599, 120, 599 - 170},
                                           {200, 150, 100, 598, 120, 618}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.height);
        root->setSize(CEGUI::USize(CEGUI::UDim(0, c.width), CEGUI::UDim(0, c.height)));
        PlaceTipNearCursor(c.x, c.y, tip);
        const CEGUI::Rectf rect = ScreenRect(root);
        EXPECT_FLOAT_EQ(rect.left(), c.left);
        EXPECT_FLOAT_EQ(rect.top(), c.top);
    }
}

// Rage 30 against a cost of 30 is affordable and shown green, while 4 soul points against 5 is
// red.
TEST_F(MilitaryTipTest, CostViewColoursWhatTheHeroCanPay) {
    quenby::Dialogs().partner.dwRage = 30;
    quenby::Dialogs().attribs.dwSoulPoints = 4;
    Hover(0, 7, 100, 100);
    EXPECT_EQ(Text("Name"), u8"武魂:关羽");
    EXPECT_EQ(Text("Job"), u8"职业:猛将");
    EXPECT_EQ(Text("Text1"), u8"消耗怒气:30");
    EXPECT_EQ(Colours("Text1"), kGreen);  // equal to the rage: affordable
    EXPECT_EQ(Text("Text2"), u8"消耗武魂点:5");
    EXPECT_EQ(Colours("Text2"), kRed);
    EXPECT_TRUE(tb.Window("MilitaryTooltipsFrame/Text1")->isVisible());
    EXPECT_FALSE(tb.Window("MilitaryTooltipsFrame/Text3")->isVisible());
    EXPECT_EQ(Desc(), L"青龙斩:对单体敌人造成大量伤害");
    EXPECT_EQ(dynamic_cast<CEGUI::CRichEdit*>(tb.Window("MilitaryTooltipsFrame/InfoPane"))->StreamOut(),
              L"三国名将，勇武过人。");
    Leave();
    // A soul without a skill has an empty description; a job without a name reads 无.
    quenby::Dialogs().partner.dwRage = 29;
    quenby::Dialogs().jobs.erase(3);
    Hover(0, 8, 100, 100);
    EXPECT_EQ(Desc(), L"");
    EXPECT_EQ(Colours("Text1"), kRed);
    EXPECT_EQ(Text("Job"), u8"职业:无");
}

// The colour tag is removed from the plain text but kept as a run: 三国名将， is 5 characters, so 勇武 is
// a run at start 5 with length 2.
TEST_F(MilitaryTipTest, TheInformationTextKeepsItsFormatting) {
    tb.Sim().SetHintText(6001, L"三国名将，<c=FFFF0000>勇武</c>过人。");
    Hover(0, 7, 100, 100);
    auto* pane = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("MilitaryTooltipsFrame/InfoPane"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->StreamOut(), L"三国名将，勇武过人。");
    bool red = false;
    for (const CEGUI::STRU_RICH_ITEM& run : pane->GetItems())
        if (run.colour == 0xFFFF0000u) {
            red = true;
            EXPECT_EQ(run.start, 5u);
            EXPECT_EQ(run.length, 2u);
        }
    EXPECT_TRUE(red);
}

TEST_F(MilitaryTipTest, ArenaViewsShowMeritAndWhetherTheSoulMayFight) {
    quenby::Dialogs().hasMilitaryInfo = true;
    // Bit 6 of the first word stands for soul 7.
    quenby::Dialogs().attribs.adwFightingSouls[0] = 1u << 6;  // soul 7
    Hover(2, 7, 100, 100);
    EXPECT_EQ(Text("Text3"), u8"武勋:1200");
    EXPECT_EQ(Text("Text4"), u8"可以出战");
    EXPECT_EQ(Colours("Text4"), kGreen);
    EXPECT_FALSE(tb.Window("MilitaryTooltipsFrame/Text1")->isVisible());
    // In arena mode the arena text 6002 comes first, followed by the skill line.
    EXPECT_EQ(Desc(), L"竞技场中可出战一次\n青龙斩:对单体敌人造成大量伤害");
    Leave();
    Hover(1, 8, 100, 100);
    EXPECT_EQ(Text("Text4"), u8"不可出战");
    EXPECT_EQ(Colours("Text4"), kRed);
    Leave();
    // Mode 1 for a hero without a military record leaves the labels as they were.
    quenby::Dialogs().hasMilitaryInfo = false;
    // Text4 still shows what the soul 8 hover left behind.
    Hover(1, 7, 100, 100);
    EXPECT_EQ(Text("Name"), u8"武魂:关羽");
    EXPECT_EQ(Text("Text4"), u8"不可出战");
    Leave();
    // Soul 255 or an unknown soul builds nothing.
    Hover(0, 255, 100, 100);
    EXPECT_EQ(Text("Name"), u8"武魂:关羽");
    Leave();
    Hover(0, 99, 100, 100);
    EXPECT_EQ(Text("Name"), u8"武魂:关羽");
}

TEST_F(MilitaryTipTest, TheWindowTakesTheHeightOfItsTexts) {
    // The reference height is taken with soul 8, whose description is empty.
    Hover(0, 8, 100, 100);
    const float shortHeight = tb.Window("MilitaryTooltipsFrame")->getPixelSize().d_height;
    Leave();
    quenby::Dialogs().skills[77].strDesc = std::wstring(200, L'长');
    Hover(0, 7, 100, 100);
    auto* info = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("MilitaryTooltipsFrame/InfoPane"));
    auto* desc = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("MilitaryTooltipsFrame/Desc"));
    const float infoHeight = info->getPixelSize().d_height;
    const float descHeight = desc->getPixelSize().d_height;
    EXPECT_GT(descHeight, 40.f);
    // Layout: root 200, information pane 30, description pane 40.
    EXPECT_FLOAT_EQ(tb.Window("MilitaryTooltipsFrame")->getPixelSize().d_height,
                    200.f - 30.f - 40.f + infoHeight + descHeight + 40.f);
    EXPECT_GT(tb.Window("MilitaryTooltipsFrame")->getPixelSize().d_height, shortHeight);
    EXPECT_FLOAT_EQ(desc->getYPosition().d_offset, 138.f + infoHeight - 30.f);
    // The next placement uses that size: near the bottom it goes above the cursor.
    Leave();
    // At y 700 the grown tip goes above the cursor, and its bottom sits 20 pixels over it, at 680.
    auto* tip = Hover(0, 7, 100, 700);
    const CEGUI::Rectf rect = ScreenRect(tip->GetRootWindow());
    EXPECT_FLOAT_EQ(rect.bottom(), 680.f);
}

}  // namespace
