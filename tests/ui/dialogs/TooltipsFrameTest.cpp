// The floating item tip as the other windows use it: placement beside the cursor in both screen
// modes, an item from the game logic described and laid out, self-hiding, the fixed text tip and
// the comparison windows opened beside equipment.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "DialogSupport.h"
#include "Testbed.h"
#include "frames/chat/ChatMsgDlg.h"
#include "frames/common/TooltipsFrame.h"
#include "public/Trevalle/FormatText.h"
#include "quenby/GameCore.h"
#include "quenby/SimCards.h"
#include "quenby/SimChat.h"
#include "quenby/SimGather.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimItems.h"
#include "quenby/SimWorld.h"
#include "wendrel/RichEdit.h"
#include "wnd/WndMgr.h"

namespace {

// Looks the tooltip dialog up through the window manager and narrows it to the tooltip frame type.
// The dynamic_cast yields null if the dialog registered under that name is another class, and the
// placement test asserts against that.
KZ::CTooltipsFrame* Tip(CTestbed& tb) {
    return dynamic_cast<KZ::CTooltipsFrame*>(tb.Wnd().GetDlg(L"TooltipsFrame", true));
}

// Reads back the plain text a rich-edit pane holds, so tests compare what the tip shows rather
// than how it was built. The path must name a CRichEdit window, since the cast result is used
// directly.
std::wstring Pane(CTestbed& tb, const char* path) {
    return dynamic_cast<CEGUI::CRichEdit*>(tb.Window(path))->StreamOut();
}

// Builds the item record shared by the bag, hiding and comparison tests: a named sword with a
// description, durability 80 of 100, one stat pair, a 40 x 40 icon and equip position 5. Tests
// copy it and override fields such as equipPos, iconInfo or the star values per case.
quenby::SimItemRecord Sword() {
    quenby::SimItemRecord r;
    r.data.attribs = {{131, 1}, {2, 0x10}, {22, 50}, {36, 100}, {23, 58}, {24, 255}};
    r.data.templateId = 501;
    r.data.name = L"青锋剑";
    r.data.description = L"一把好剑";
    r.ext.instanceId = 9;
    r.ext.quality = 2;
    r.ext.durability = 80;
    r.ext.maxDurability = 100;
    // With pairCount at 1 only this first pair counts, and the info pane is expected to show it as
    // the "物理攻击 : 30" line.
    r.ext.pairs[0] = {58 - 55, 30};
    r.ext.pairCount = 1;
    // The last two values are the icon's source size; the image checks rely on 40 x 40 here, and
    // the test later overwrites this with 100 x 200.
    r.iconInfo = {7, 0, 0, 40, 40};
    r.equipPos = 5;
    return r;
}

}  // namespace

// Each case gives a screen size, a cursor point, a tip size and the expected top-left corner. The
// expected corners show a 20 pixel gap from the cursor on whichever side is chosen.
TEST(TooltipsFrame, PlacementBesideTheCursorInBothModes) {
    struct Case {
        int screenW, screenH;
        float x, y, w, h, left, top;
    };
    // First row traced: x 401 is past half of 800, so left is 401 - 200 - 20 = 181, and there is
    // room below, so top is 100 + 20 = 120. Third row: 500 + 20 + 150 = 670 passes 600, so top is
    // 500 - 20 - 150 = 330. Fourth row: a 590 high tip fits neither side, so top falls back to 20.
    const std::vector<Case> cases = {
        {800, 600, 401, 100, 200, 150, 181, 120},   // past half: left of the cursor
        {800, 600, 400, 100, 200, 150, 420, 120},   // exactly half: right
        {800, 600, 100, 500, 200, 150, 120, 330},   // no room below: above
        {800, 600, 100, 300, 200, 590, 120, 20},    // no room either way: y 20
        {1024, 768, 513, 100, 200, 150, 293, 120},
        {1024, 768, 512, 600, 200, 150, 532, 430},
        {1024, 768, 1000, 740, 226, 144, 754, 576},
    };
    // The testbed is rebuilt per mode because the screen size is an option fixed when it is
    // constructed. Rows whose width differs from the current mode are skipped, so each row runs
    // exactly once.
    for (int mode = 0; mode < 2; ++mode) {
        CTestbed::Options options;
        options.width = mode == 0 ? 800 : 1024;
        options.height = mode == 0 ? 600 : 768;
        CTestbed tb(options);
        KZ::CTooltipsFrame* tip = Tip(tb);
        ASSERT_NE(tip, nullptr);
        CEGUI::Window* root = tip->GetRootWindow();
        for (const Case& c : cases) {
            if (c.screenW != options.width)
                continue;
            SCOPED_TRACE(testing::Message() << c.screenW << ": " << c.x << "," << c.y);
            // The root is resized before each call because placement depends on the tip's own
            // size, as in the 1024 row where left is 1000 - 226 - 20 = 754 and top is 740 - 20 -
            // 144 = 576.
            root->setSize(CEGUI::USize(CEGUI::UDim(0, c.w), CEGUI::UDim(0, c.h)));
            // Passing false keeps the tip on the main sheet. The last check in the loop makes sure
            // the placed tip never covers the cursor point it was placed beside.
            tip->SetTipVisible(false, c.x, c.y);
            const CEGUI::Rectf rect = ScreenRect(root);
            EXPECT_FLOAT_EQ(rect.left(), c.left);
            EXPECT_FLOAT_EQ(rect.top(), c.top);
            EXPECT_FALSE(rect.isPointInRect(CEGUI::Vector2f(c.x, c.y)));
        }
        // Outside the main sheet the tip keeps x 10.
        tip->SetTipVisible(true, 500, 100);
        EXPECT_FLOAT_EQ(ScreenRect(root).left(), 10.f);
    }
}

// Registers a type name for template 501 and puts the sword in bag 2, slot 0, of the simulated
// game logic. It is then read back through the hero's bag manager, so the tip describes the same
// object the bag windows would pass.
TEST(TooltipsFrame, ItemFromTheBagDescribedAndLaidOut) {
    CTestbed tb;
    quenby::Items().typeNames[501] = L"剑";
    quenby::BagItems().items[{2, 0}] = quenby::RecordItem(Sword());
    IBag* bag = GetHero()->GetBagMgr()->GetBag(2);
    ASSERT_NE(bag, nullptr);
    KZ::CTooltipsFrame* tip = Tip(tb);
    // ShowObjectTip fills and lays out the panes; the frame is shown separately on the next line.
    // An item tip is then expected to report kind 1.
    tip->ShowObjectTip(bag->GetItem(0, 0), 100, 100, 0, false, true);
    tb.Wnd().ShowFrame(L"TooltipsFrame", true, true);
    EXPECT_TRUE(tb.Shown(L"TooltipsFrame"));
    EXPECT_EQ(tip->GetKind(), 1);
    EXPECT_EQ(Pane(tb, "TooltipsFrame/NameDesc"), L"青锋剑");
    const std::wstring info = Pane(tb, "TootlipsFrame/InfoPane");
    // The info pane is searched for whole lines, each ending in a newline, so other lines and
    // their order may change without breaking the test. Durability shows as current over maximum,
    // from the record's 80 and 100.
    EXPECT_NE(info.find(L"类型：剑\n"), std::wstring::npos);
    EXPECT_NE(info.find(L"耐久：80/100\n"), std::wstring::npos);
    EXPECT_NE(info.find(L"物理攻击 : 30\n"), std::wstring::npos);
    // The description pane holds the sale line first, then the item's own description, separated
    // by a single newline.
    EXPECT_EQ(Pane(tb, "TooltipsFrame/Desc"), L"售价：50\n一把好剑");
    // The name run has the quality colour.
    const auto& runs = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("TooltipsFrame/NameDesc"))->GetItems();
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0].colour, 0xFF3BAEFFu);
    // A 40 x 40 icon: the image is 40 x 40, 15 pixels inside the top right corner.
    CEGUI::Window* image = tb.Window("TooltipsFrame/DetailImage");
    CEGUI::Window* root = tip->GetRootWindow();
    // The 40 x 40 source rectangle is shown at its own size. Compare the 100 x 200 rectangle
    // below, which is shown smaller.
    EXPECT_FLOAT_EQ(image->getPixelSize().d_width, 40.f);
    EXPECT_FLOAT_EQ(image->getPixelSize().d_height, 40.f);
    EXPECT_FLOAT_EQ(ScreenRect(image).right(), ScreenRect(root).right() - 15.f);
    EXPECT_FLOAT_EQ(ScreenRect(image).top(), ScreenRect(root).top() + 15.f);
    // No stars: the info pane moved up into the star row; the description starts below the
    // image, and the root ends with the description.
    EXPECT_FLOAT_EQ(tb.Window("TootlipsFrame/InfoPane")->getYPosition().d_offset,
                    tb.Window("TooltipsFrame/Star1")->getYPosition().d_offset);
    CEGUI::Window* desc = tb.Window("TooltipsFrame/Desc");
    EXPECT_GE(ScreenRect(desc).top(), ScreenRect(image).bottom());
    // A tolerance of one pixel allows for rounding between the laid-out description's height and
    // the root size derived from it.
    EXPECT_NEAR(ScreenRect(root).bottom(), ScreenRect(desc).bottom(), 1.f);
    // A 100 x 200 rectangle is shown in an 80 x 140 window.
    quenby::BagItems().items[{2, 0}].iconInfo = {3, 0, 0, 100, 200};
    tip->ShowObjectTip(bag->GetItem(0, 0), 100, 100, 0, false, true);
    EXPECT_FLOAT_EQ(image->getPixelSize().d_width, 80.f);
    EXPECT_FLOAT_EQ(image->getPixelSize().d_height, 140.f);
    // Stars shown: two lit of three, the info pane stays below their row.
    quenby::BagItems().items[{2, 0}].ext.starCount = 3;
    quenby::BagItems().items[{2, 0}].ext.starLevel = 2;
    tip->ShowObjectTip(bag->GetItem(0, 0), 100, 100, 0, false, true);
    EXPECT_TRUE(tb.Window("TooltipsFrame/Star3")->isVisible());
    EXPECT_FALSE(tb.Window("TooltipsFrame/Star4")->isVisible());
    EXPECT_GT(tb.Window("TootlipsFrame/InfoPane")->getYPosition().d_offset,
              tb.Window("TooltipsFrame/Star1")->getYPosition().d_offset);
}

TEST(TooltipsFrame, MovingOntoTheTipHidesIt) {
    CTestbed tb;
    quenby::BagItems().items[{2, 0}] = quenby::RecordItem(Sword());
    KZ::CTooltipsFrame* tip = Tip(tb);
    // A goods context is set before the tip is shown so the test can check that hiding resets its
    // mode to 0.
    tip->SetCarryGoodsInfo(1, 5, 100, 0);
    tip->ShowObjectTip(GetHero()->GetBagMgr()->GetBag(2)->GetItem(0, 0), 100, 100, 0, false, true);
    tb.Wnd().ShowFrame(L"TooltipsFrame", true, true);
    ASSERT_TRUE(tb.Shown(L"TooltipsFrame"));
    const CEGUI::Rectf rect = ScreenRect(tip->GetRootWindow());
    // Two moves inside the tip, 5 and 8 pixels from its corner: the first brings the cursor onto
    // the tip and the second moves it while over it. After them the frame is expected to be
    // hidden.
    tb.MoveMouse(static_cast<int>(rect.left() + 5), static_cast<int>(rect.top() + 5));
    tb.MoveMouse(static_cast<int>(rect.left() + 8), static_cast<int>(rect.top() + 8));
    EXPECT_FALSE(tb.Shown(L"TooltipsFrame"));
    // Hiding clears the goods context.
    EXPECT_EQ(tip->GetGoods().mode, 0);
}

// Showing the chat pop-out gives the tip a second sheet to move to. Passing true reparents the
// tip's root to that sheet and places it in the sheet's coordinates.
TEST(TooltipsFrame, OutsideTipsMoveToThePopOutSheetAndBack) {
    CTestbed tb;
    KZ::CTooltipsFrame* tip = Tip(tb);
    CChatMsgDlg* out = tb.Mgr().GetChatMsgDlg();
    ASSERT_NE(out, nullptr);
    out->Show();
    ASSERT_NE(out->GetSheet(), nullptr);
    CEGUI::Window* root = tip->GetRootWindow();
    root->setSize(CEGUI::USize(CEGUI::UDim(0, 180), CEGUI::UDim(0, 100)));
    // With a 180 x 100 tip at point 150, 100, x is pinned at 10 and y is 100 + 20 = 120, the same
    // gap below the point as on the main sheet.
    tip->SetTipVisible(true, 150, 100);
    EXPECT_EQ(root->getParent(), out->GetSheet());
    EXPECT_FLOAT_EQ(root->getPosition().d_x.d_offset, 10.f);
    EXPECT_FLOAT_EQ(root->getPosition().d_y.d_offset, 120.f);
    // Placed by the pop-out sheet's height: no room below, so above the point.
    const float height = out->GetSheet()->getPixelSize().d_height;
    // Traced: at height - 10 there is no room for 20 + 100 below the point, so top becomes height
    // - 10 - 20 - 100. The room is measured against the pop-out sheet's height, not the screen's.
    tip->SetTipVisible(true, 100, height - 10);
    EXPECT_FLOAT_EQ(root->getPosition().d_y.d_offset, height - 10 - 20 - 100);
    // Passing false moves the root back under the manager's sheet window, where the side rule
    // applies again: x is 100 + 20 = 120.
    tip->SetTipVisible(false, 100, 100);
    EXPECT_EQ(root->getParent(), tb.Wnd().GetSheetWindow());
    EXPECT_FLOAT_EQ(root->getPosition().d_x.d_offset, 120.f);
    // Left outside, the tip goes with the window manager at shutdown, the pop-out after it.
    tip->SetTipVisible(true, 150, 100);
    EXPECT_EQ(root->getParent(), out->GetSheet());
}

TEST(TooltipsFrame, PressesGoThroughTheTipToTheWindowUnderIt) {
    CTestbed tb;
    KZ::CTooltipsFrame* tip = Tip(tb);
    tb.Wnd().ShowFrame(L"TestFrameA", true, true);
    int presses = 0;
    CEGUI::Window* content = tb.Window("TestFrameA/Content");
    ASSERT_NE(content, nullptr);
    // Counts the presses that reach the content; returning true marks each event as handled.
    content->subscribeEvent(CEGUI::Window::EventMouseButtonDown, [&](const CEGUI::EventArgs&) {
        ++presses;
        return true;
    });
    const CEGUI::Rectf rect = content->getUnclippedOuterRect().get();
    // The mouse rests on the point when the tip comes up over it.
    tb.MoveMouse(static_cast<int>(rect.left() + rect.getWidth() / 2), static_cast<int>(rect.top() + rect.getHeight() / 2));
    tb.Wnd().ShowFrame(L"TooltipsFrame", true, true);
    // The tip's corner is put 5 pixels above and to the left of the content's corner, so the tip
    // overlaps the content. Exactly one press is then expected to reach the content's handler.
    tip->GetRootWindow()->setPosition(
        CEGUI::UVector2(CEGUI::UDim(0, rect.left() - 5), CEGUI::UDim(0, rect.top() - 5)));
    ASSERT_TRUE(tb.Shown(L"TooltipsFrame"));
    tb.Click("TestFrameA/Content");
    EXPECT_EQ(presses, 1);
}

TEST(TooltipsFrame, FormatTextTipHasAFixedSize) {
    CTestbed tb;
    KZ::CTooltipsFrame* tip = Tip(tb);
    CFormatText text;
    STRU_FORMAT_TEXT pen;
    pen.colour = 0xFFFFFFFF;
    // The 300 wide characters are far more than the tip can hold, to show that its size does not
    // grow with the text.
    text.AppendString(pen, std::wstring(300, L'长'));
    tip->ShowFormatText(text, 50, 50);
    // The root stays 226 x 144 whatever the text length. The name pane is hidden and the whole
    // text goes into the info pane.
    EXPECT_FLOAT_EQ(tip->GetRootWindow()->getPixelSize().d_width, 226.f);
    EXPECT_FLOAT_EQ(tip->GetRootWindow()->getPixelSize().d_height, 144.f);
    EXPECT_FALSE(tb.Window("TooltipsFrame/NameDesc")->isVisible());
    EXPECT_EQ(Pane(tb, "TootlipsFrame/InfoPane"), std::wstring(300, L'长'));
}

TEST(TooltipsFrame, EquipmentOpensTheComparisonWindows) {
    CTestbed tb;
    quenby::SimItemRecord ring = Sword();
    // Equip position 5 repeats the Sword default. It is set explicitly because the worn items
    // below are compared against it.
    ring.equipPos = 5;
    quenby::BagItems().items[{2, 0}] = quenby::RecordItem(ring);
    quenby::SimItemRecord worn5 = Sword(), worn7 = Sword();
    worn5.equipPos = 5;
    worn7.equipPos = 7;
    // Bag 0 holds the worn items, keyed by slot. Here slots 5 and 7 each hold a sword, and both
    // comparison windows are expected to open.
    quenby::BagItems().items[{0, 5}] = quenby::RecordItem(worn5);
    quenby::BagItems().items[{0, 7}] = quenby::RecordItem(worn7);
    KZ::CTooltipsFrame* tip = Tip(tb);
    // The mouse is placed at the same point the tip is shown for.
    tb.MoveMouse(100, 100);  // the hover point
    // Unlike the bag test, the test does not show the frame itself. With these arguments
    // ShowObjectTip is expected to bring up the tip and both comparison windows.
    tip->ShowObjectTip(GetHero()->GetBagMgr()->GetBag(2)->GetItem(0, 0), 100, 100, 0, false, false);
    EXPECT_TRUE(tb.Shown(L"EquipsCompare1Frame"));
    EXPECT_TRUE(tb.Shown(L"EquipsCompare2Frame"));
    EXPECT_TRUE(tb.Shown(L"TooltipsFrame"));
    // The worn items, in the game logic's records, are described in the windows, which stand level
    // with the tip where it was placed, beside it.
    EXPECT_NE(Pane(tb, "EquipsCompare1Frame/NameDesc").find(L"青锋剑"), std::wstring::npos);
    // The first comparison window labels its item as the one currently worn.
    EXPECT_NE(Pane(tb, "EquipsCompare1Frame/NameDesc").find(L"[当前装备]"), std::wstring::npos);
    EXPECT_NE(Pane(tb, "EquipsCompare2Frame/NameDesc").find(L"青锋剑"), std::wstring::npos);
    const CEGUI::Rectf tipRect = tb.Window("TooltipsFrame")->getUnclippedOuterRect().get();
    const CEGUI::Rectf firstRect = tb.Window("EquipsCompare1Frame")->getUnclippedOuterRect().get();
    // The first comparison window shares the tip's top edge and starts where the tip ends on the
    // right.
    EXPECT_FLOAT_EQ(firstRect.top(), tipRect.top());
    EXPECT_FLOAT_EQ(firstRect.left(), tipRect.right());
    // Both comparison windows go with the tip.
    tb.Wnd().HideFrameByName(L"TooltipsFrame");
    EXPECT_FALSE(tb.Shown(L"EquipsCompare2Frame"));
    // Nothing worn at a matching position: the tip stays alone.
    tb.Wnd().HideFrameByName(L"EquipsCompare2Frame");
    EXPECT_FALSE(tb.Shown(L"EquipsCompare1Frame"));
    quenby::BagItems().items.erase({0, 5});
    quenby::BagItems().items.erase({0, 7});
    // The only worn item now sits in slot 1 with equip position 2, which matches neither 5 nor 7.
    // Showing the sword again should therefore open no comparison window.
    quenby::BagItems().items[{0, 1}] = quenby::RecordItem(worn5);
    quenby::BagItems().items[{0, 1}].equipPos = 2;
    tip->ShowObjectTip(GetHero()->GetBagMgr()->GetBag(2)->GetItem(0, 0), 100, 100, 0, false, false);
    EXPECT_FALSE(tb.Shown(L"EquipsCompare1Frame"));
}

#include "frames/common/HelpDocFrame.h"

namespace {

// Hands the tip one skill-data record by pointer. Tests fill the info fields directly before each
// call.
class FakeSkill : public ISkillData {
public:
    STRU_SKILL_DATA_INFO info;
    const STRU_SKILL_DATA_INFO* GetInfo() const override { return &info; }
};

// A team member with fixed values. Map id -1 yields the empty map line, and job 3 with no job name
// registered in that test yields "无".
class FakeMember : public ITeamMember {
public:
    const wchar_t* GetName() const override { return L"阿明"; }
    uint8_t GetJob() const override { return 3; }
    int32_t GetLevel() const override { return 42; }
    int32_t GetMapId() const override { return -1; }
    uint32_t GetId() const override { return 77; }
    int32_t GetStatus() const override { return 2; }
    int32_t GetHeadId() const override { return 1; }
    bool HasCustomHead() const override { return false; }
};

// The stunt's mana cost is read through GetCostSource, which returns the embedded skill data so
// the test can set its per-level factors.
class FakeStunt : public ISkill {
public:
    FakeSkill data;
    const wchar_t* GetName() const override { return L"横扫"; }
    const wchar_t* GetDesc() const override { return L"攻击一排敌人"; }
    int32_t GetRageCost() const override { return 30; }
    uint32_t GetBaseMpCost() const override { return 5000; }
    int32_t GetLevel() const override { return 3; }
    ISkillData* GetCostSource() override { return &data; }
};

// Fixed worker values: kind 2, content 1, progress 45 and 90 minutes left. The worker tip is
// expected to show the time as "1小时30分".
class FakeWork : public IHomeWork {
public:
    uint8_t GetWorkerKind() const override { return 2; }
    uint8_t GetContentKind() const override { return 1; }
    uint8_t GetProgress() const override { return 45; }
    uint32_t GetRemainingMinutes() const override { return 90; }
};

}  // namespace

// The help link carries only a template id, so the tip has to use the template's stored tip data
// and icon.
TEST(TooltipsFrame, HelpItemLinkShowsTheItemTip) {
    CTestbed tb;
    quenby::SimItemTemplate potion;
    potion.name = L"回春药";
    STRU_GAME_ITEM_DATA data;
    data.attribs = {{131, 40}, {56, 300}, {22, 0}};
    data.templateId = 5001;
    data.name = L"回春药";
    data.description = L"恢复生命";
    potion.tipData = data;
    potion.iconInfo = {5, 0, 0, 32, 32};
    quenby::Items().templates[5001] = potion;
    auto* help = dynamic_cast<KZ::CHelpDocFrame*>(tb.Wnd().GetDlg(L"HelpDocFrame", true));
    tb.Wnd().ShowFrame(L"HelpDocFrame", true, true);
    STRU_FORMAT_ITEM_LINK link;
    link.itemTypeId = 5001;
    link.data = {1, 2, 3};  // a cut record is taken as no record
    // HandleLink returns true for an item link and shows the tooltip frame with the potion
    // described.
    EXPECT_TRUE(help->HandleLink(link, nullptr));
    EXPECT_TRUE(tb.Shown(L"TooltipsFrame"));
    EXPECT_EQ(Pane(tb, "TooltipsFrame/NameDesc"), L"回春药");
    EXPECT_NE(Pane(tb, "TootlipsFrame/InfoPane").find(L"剩余恢复量：300\n"), std::wstring::npos);
    // The sale line reads as not for sale here, in place of a price.
    EXPECT_EQ(Pane(tb, "TooltipsFrame/Desc"), L"售价：不可出售\n恢复生命");
}

TEST(TooltipsFrame, SkillTeamAndWorkTips) {
    CTestbed tb;
    KZ::CTooltipsFrame* tip = Tip(tb);
    FakeSkill skill;
    skill.info.name = L"火球术";
    skill.info.description = L"喷出火球";
    skill.info.kind = 1;
    skill.info.costFlag = 1;
    skill.info.manaCost = 30;
    skill.info.castState = 0x0102;
    quenby::Items().castStates[2] = L"变身";
    // The hero holds 20 mana against a cost of 30, and that is what gives the last info run the
    // colour checked below.
    quenby::Items().heroInfo.nMana = 20;
    // The name pane is checked only at its ends: it starts with the skill name and ends with "F3",
    // so the middle may vary.
    tip->BuildSkillDesc(&skill, 300, 200, 2, nullptr);
    const std::wstring title = Pane(tb, "TooltipsFrame/NameDesc");
    EXPECT_EQ(title.substr(0, 3), L"火球术");
    EXPECT_EQ(title.substr(title.size() - 2), L"F3");
    // The info lines come in a fixed order: an empty first line, the type, the description, the
    // cast state, an empty line, then the mana cost.
    EXPECT_EQ(Pane(tb, "TootlipsFrame/InfoPane"), L"\n类型：主动\n喷出火球\n释放状态：变身\n\n消耗魔法：30");
    const auto& runs = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("TootlipsFrame/InfoPane"))->GetItems();
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(runs.back().colour, 0xFFFF0103u);  // 30 mana asked, 20 held
    EXPECT_FALSE(tb.Window("TooltipsFrame/Desc")->isVisible());
    // Without a cast-state table the tip is left as it was.
    quenby::Items().castTablePresent = false;
    skill.info.name = L"冰箭";
    tip->BuildSkillDesc(&skill, 300, 200, -1, nullptr);
    EXPECT_EQ(Pane(tb, "TooltipsFrame/NameDesc").substr(0, 3), L"火球术");

    FakeMember member;
    tip->ShowTeamMemberTip(&member, 100, 100);
    EXPECT_EQ(Pane(tb, "TootlipsFrame/InfoPane"), L"阿明\n等级：42\n职业：无\n地图：\n");
    // The member tip takes a fixed 211 x 94 size.
    EXPECT_FLOAT_EQ(tip->GetRootWindow()->getPixelSize().d_width, 211.f);
    EXPECT_FLOAT_EQ(tip->GetRootWindow()->getPixelSize().d_height, 94.f);

    FakeWork work;
    tip->ShowWorkerTip(&work, 100, 100);
    EXPECT_EQ(Pane(tb, "TootlipsFrame/InfoPane"), L"工作者 管家\n工作内容 资源收集中\n工作进度 45%\n剩余时间 1小时30分\n");
    // The worker tip's width is 232, wider than the member tip's.
    EXPECT_FLOAT_EQ(tip->GetRootWindow()->getPixelSize().d_width, 232.f);
    tip->ShowPlacementHint(100, 100);
    EXPECT_EQ(Pane(tb, "TootlipsFrame/InfoPane"), L"按空格改变方向,右键取消\n");
    // The third argument goes to the name pane. The first becomes the info line, followed by two
    // newlines because the second argument is empty.
    tip->ShowTextTip(L"玩家昵称 : 小红", L"", L"礼物", 100, 100);
    EXPECT_EQ(Pane(tb, "TooltipsFrame/NameDesc"), L"礼物");
    EXPECT_EQ(Pane(tb, "TootlipsFrame/InfoPane"), L"玩家昵称 : 小红\n\n");
}

TEST(TooltipsFrame, EstateAndStuntTips) {
    CTestbed tb;
    KZ::CTooltipsFrame* tip = Tip(tb);
    quenby::SimHomeElement bed;
    bed.name = L"木床";
    bed.built = true;
    bed.comfort = -5;
    bed.info = STRU_HOME_ELEMENT_INFO{0, L"结实的床"};
    quenby::World().home.elements[7] = bed;
    quenby::SimHomeElement hut;
    hut.name = L"木屋";
    // With a total of 0, the building-work tip is expected to show the remaining time as paused
    // and completion as 0%.
    hut.total = 0;
    quenby::World().home.elements[8] = hut;
    tip->ShowFurnitureTip(7, 100, 100);
    EXPECT_EQ(Pane(tb, "TooltipsFrame/NameDesc"), L"木床");
    EXPECT_EQ(Pane(tb, "TootlipsFrame/InfoPane"), L"舒适度: -5\n描述: 结实的床\n");
    // The furniture tip is at least 157 pixels high, even with only two info lines.
    EXPECT_GE(tip->GetRootWindow()->getPixelSize().d_height, 157.f);
    tip->ShowBuildingWorkTip(nullptr, 8, 100, 100);
    EXPECT_EQ(Pane(tb, "TootlipsFrame/InfoPane"), L"木屋\n剩余时间:暂停\n完成度:0%\n");
    // An element the estate does not know: the tip is sized and placed, the text kept.
    tip->ShowBuildingWorkTip(nullptr, 99, 100, 100);
    EXPECT_EQ(Pane(tb, "TootlipsFrame/InfoPane"), L"木屋\n剩余时间:暂停\n完成度:0%\n");

    quenby::Items().base.level = 10;
    quenby::Items().heroInfo.nRage = 29;
    quenby::Items().heroInfo.nMana = 100;
    FakeStunt stunt;
    // These inputs produce the expected "消耗MP：7": base cost 5000, these two factors, hero level 10
    // and stunt level 3. The rage line shows 30 even though the hero holds 29.
    stunt.data.info.manaPerHeroLevel = 1000;
    stunt.data.info.manaPerSkillLevel = 2;
    tip->ShowStuntTip(&stunt, 300, 300);
    const std::wstring title = Pane(tb, "TooltipsFrame/NameDesc");
    // The title ends with the stunt name followed by "特技：".
    EXPECT_EQ(title.substr(title.size() - 5), L"横扫特技：");
    EXPECT_EQ(Pane(tb, "TootlipsFrame/InfoPane"), L"攻击一排敌人\n消耗怒气：30\n消耗MP：7\n");
}

namespace {

// The friend list's contact tip and the friend centre's player brief.
TEST(TooltipsFrame, FriendAndPlayerBriefTips) {
    CTestbed tb;
    KZ::CTooltipsFrame* tip = Tip(tb);
    quenby::Dialogs().jobs[3] = L"剑客";
    STRU_FRIEND_ENTRY entry;
    // Only the first 12 characters are copied into the entry, and the name pane is expected to
    // show exactly those 12.
    const wchar_t* name = L"一个名字非常非常长的好朋友";
    for (int i = 0; i < 12; ++i)
        entry.name[i] = name[i];
    entry.sex = 1;
    entry.level = 35;
    entry.amity = 120;
    entry.job = 9;  // no name for this job
    tip->ShowFriendTip(&entry, 100, 100);
    EXPECT_EQ(Pane(tb, "TooltipsFrame/NameDesc"), std::wstring(name, 12));
    // Sex 1 shows as 女. Job names are registered only for 3, so job 9 shows as 无职业.
    EXPECT_EQ(Pane(tb, "TootlipsFrame/InfoPane"), L"性别: 女\n等级: 35\n职业: 无职业\n好友度: 120\n");
    // A long name widens nothing: the name pane keeps its width, the root follows the lines.
    EXPECT_FLOAT_EQ(tb.Window("TooltipsFrame/NameDesc")->getPixelSize().d_width, 185.f);
    const float rootWidth = tip->GetRootWindow()->getPixelSize().d_width;
    EXPECT_GT(rootWidth, 30.f);
    EXPECT_LT(rootWidth, 185.f);
    // A null entry is expected to leave the previous text in place.
    tip->ShowFriendTip(nullptr, 100, 100);
    EXPECT_EQ(Pane(tb, "TootlipsFrame/InfoPane"), L"性别: 女\n等级: 35\n职业: 无职业\n好友度: 120\n");

    STRU_PLAYER_BRIEF profile;
    profile.name[0] = L'小';
    profile.name[1] = L'红';
    profile.level = 20;
    profile.job = 3;
    profile.online = 1;
    // The brief is looked up by player id 88 in the chat world's profiles. Job 3 resolves through
    // the job names set above, so 剑客 appears.
    quenby::ChatWorld().profiles[88] = profile;
    tip->ShowPlayerBriefTip(88, 200, 200);
    EXPECT_EQ(Pane(tb, "TooltipsFrame/NameDesc"), L"小红");
    EXPECT_EQ(Pane(tb, "TootlipsFrame/InfoPane"), L"职业：剑客\n等级：20\n在线\n");

    struct Case {
        const char* what;
        int32_t id;
        bool servicePresent;
    };
    // Each case must leave the text and the root size as the previous brief left them. The cases
    // are an id of -1, an id with no profile, and the profile service absent.
    const Case kUnchanged[] = {{"player id -1", -1, true}, {"no profile", 89, true}, {"no service", 88, false}};
    for (const Case& c : kUnchanged) {
        SCOPED_TRACE(c.what);
        // The flag is set in each case, so only the third case runs without the service.
        quenby::ChatWorld().profileServicePresent = c.servicePresent;
        const CEGUI::USize before = tip->GetRootWindow()->getSize();
        tip->ShowPlayerBriefTip(c.id, 500, 400);
        EXPECT_EQ(Pane(tb, "TootlipsFrame/InfoPane"), L"职业：剑客\n等级：20\n在线\n");
        // Comparing USize checks both the scale and the offset parts of the root size.
        EXPECT_EQ(tip->GetRootWindow()->getSize(), before);
    }
}

}  // namespace

namespace {

TEST(TooltipsFrame, CardAlbumTipListsTheSet) {
    CTestbed tb;
    KZ::CTooltipsFrame* tip = Tip(tb);
    // Set 3 lists cards 201 and 202, whose records carry card ids 11 and 12. Only 11 is collected,
    // hence "(1/2)".
    quenby::Cards().sets[3] = STRU_CARD_ALBUM_SET{3, L"五行", 0, L"集齐五行"};
    quenby::Cards().setCards[3] = {201, 202};
    quenby::Cards().cards[201] = STRU_CARD_RECORD{11, L"金", 3};
    quenby::Cards().cards[202] = STRU_CARD_RECORD{12, L"木", 3};
    quenby::Cards().collected = {11};
    // The description pane lists template names, not card record names, one per line, followed by
    // the set's own text.
    quenby::Items().templates[201].name = L"金之卡";
    quenby::Items().templates[201].grade = 1;
    quenby::Items().templates[202].name = L"木之卡";
    quenby::Items().templates[202].grade = 3;
    tip->ShowCardAlbumTip(3);
    EXPECT_EQ(Pane(tb, "TooltipsFrame/NameDesc"), L"五行");
    // For album tips the info pane is empty and the detail image is hidden.
    EXPECT_EQ(Pane(tb, "TootlipsFrame/InfoPane"), L"");
    EXPECT_EQ(Pane(tb, "TooltipsFrame/Desc"), L"五行图鉴套装(1/2)\n金之卡\n木之卡\n集齐五行");
    EXPECT_FALSE(tb.Window("TooltipsFrame/DetailImage")->isVisible());
    // Set 4 has no entry, so the name pane is empty and the description shows a fixed hint.
    tip->ShowCardAlbumTip(4);
    EXPECT_EQ(Pane(tb, "TooltipsFrame/NameDesc"), L"");
    EXPECT_EQ(Pane(tb, "TooltipsFrame/Desc"), L"收集图鉴就能学会制作卡片");
}

}  // namespace

namespace {

TEST(TooltipsFrame, GatheringPointTipReadsThePointAndTheUnit) {
    CTestbed tb;
    KZ::CTooltipsFrame* tip = Tip(tb);
    quenby::SimGatherPoint point;
    point.name = L"铁矿";
    point.level = 2;
    point.baseAmount = 10;
    point.toolCost = 3;
    point.text = L"可以采到铁矿石";
    point.conditions = {{0x00020002, true}, {0x00010005, false}};
    point.requirements = {L"需要矿镐", L"需要等级5", L"没有条件的要求"};
    quenby::GatherWorld().points[42] = point;
    // The resource unit is keyed by the edit scene and unit id 900, the same id passed to
    // SetResourceNpcId before the request.
    quenby::GatherWorld().resourceUnits[{quenby::GatherWorld().editScene, 900}] = STRU_RESOURCE_NPC_STATE{25, 4, 1};
    tip->SetResourceNpcId(900);
    KZ::STRU_GATHER_TIP_REQUEST request;
    // Traced: the low 16 bits of 0x0007002A are 0x002A, which is 42, the key the point was stored
    // under.
    request.pointId = 0x0007002A;  // the low 16 bits name the point
    request.x = 300;
    request.y = 200;
    request.extra = L"右键单击弹出操作菜单";
    tip->ShowGatherNpcTip(request);
    const std::wstring title = Pane(tb, "TooltipsFrame/NameDesc");
    EXPECT_EQ(title.substr(0, 2), L"铁矿");
    // The title starts with the point's name and ends with the "可采集" label.
    EXPECT_EQ(title.substr(title.size() - 3), L"可采集");
    // No tool in the bag: durability 0 is below the cost.
    EXPECT_EQ(Pane(tb, "TootlipsFrame/InfoPane"),
              L"等级 2\n可以采到铁矿石\n需要矿镐\n消耗工具耐久：3\n需要等级5\n剩余资源量：11\n可采集次数:3\n"
              L"右键单击弹出操作菜单\n");
    const auto& runs = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("TooltipsFrame/NameDesc"))->GetItems();
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().colour, 0xFFCFA0FFu);
    // The gathering tip is at least 157 pixels high.
    EXPECT_GE(tip->GetRootWindow()->getPixelSize().d_height, 157.f);

    // A point the hero may not gather: red title; an unknown point keeps the info pane.
    request.pointId = 43;
    // Point 43 has a collect code but no point record. The title therefore has no name, and the
    // info pane keeps the lines written for point 42.
    quenby::GatherWorld().collectCodes[43] = 7;
    tip->ShowGatherNpcTip(request);
    const std::wstring bare = Pane(tb, "TooltipsFrame/NameDesc");
    EXPECT_EQ(bare.front(), L' ');  // no name: the spacing and the label
    EXPECT_EQ(bare.substr(bare.size() - 3), L"可采集");
    EXPECT_EQ(dynamic_cast<CEGUI::CRichEdit*>(tb.Window("TooltipsFrame/NameDesc"))->GetItems().front().colour,
              0xFFFF0103u);
    EXPECT_NE(Pane(tb, "TootlipsFrame/InfoPane").find(L"可以采到铁矿石"), std::wstring::npos);
}

}  // namespace
