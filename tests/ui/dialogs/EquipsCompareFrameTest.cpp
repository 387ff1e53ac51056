// The equipped-item comparison windows beside the item tooltip: which equipped items they show,
// where they stand beside the tip in both screen sizes, fitting to their texts, following the tip
// once a second, and the tip hidden when the mouse moves onto them.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "data/ItemData.h"
#include "frames/chat/ChatLinks.h"
#include "public/Trevalle/FormatItem.h"
#include "frames/common/EquipsCompareFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimItems.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// An equipment item with its records, owned by the test.
struct Gear {
    STRU_ITEM_TEMPLATE_INFO tmpl;
    STRU_ITEM_ATTRIB_DATA attribs;
    STRU_ITEM_EXT_INFO ext;
    Gear(const std::wstring& name, uint32_t useKind, int8_t stars) {
        tmpl.name = name;
        attribs.attribs = {{131, useKind}, {2, 0x10}, {10, 1}};
        attribs.tmpl = &tmpl;
        ext.f17 = stars;  // maximum star count
        ext.f16 = stars > 0 ? 1 : 0;
    }
    quenby::SimBagItem Item(uint8_t pos) const {
        quenby::SimBagItem item;
        item.kind = 1;
        item.equipment = true;
        item.equipPos = pos;
        item.attribData = &attribs;
        item.itemData = &tmpl;
        item.extInfo = &ext;
        return item;
    }
};

class EquipsCompareTest : public ::testing::Test {
protected:
    explicit EquipsCompareTest(int width = 1024, int height = 768) : tb(Opts(width, height)) {
        tb.Sim().State().state = 0;  // the once-per-second list runs outside the login scene
    }
    static CTestbed::Options Opts(int width, int height) {
        CTestbed::Options o;
        o.width = width;
        o.height = height;
        return o;
    }
    void Equip(const Gear& hovered, uint8_t hoveredPos) {
        quenby::SimBagItems& items = quenby::BagItems();
        items.items[{0, 5}] = ring5.Item(5);
        items.items[{0, 7}] = ring7.Item(7);
        items.items[{0, 2}] = hat.Item(2);
        items.items[{2, 0}] = hovered.Item(hoveredPos);
    }
    KZ::CTooltipsFrame* Tip() { return dynamic_cast<KZ::CTooltipsFrame*>(tb.Wnd().GetDlg(L"TooltipsFrame", true)); }
    KZ::CEquipsCompare1Frame* First() {
        return dynamic_cast<KZ::CEquipsCompare1Frame*>(tb.Wnd().GetDlg(L"EquipsCompare1Frame", true));
    }
    // The tooltip describing the hovered bag item at a point.
    void Hover(float x, float y, bool onlyMove = false) {
        tb.MoveMouse(static_cast<int>(x), static_cast<int>(y));
        IItem* item = quenby::ItemAt(2, 0);
        Tip()->ShowObjectTip(item, x, y, 0, onlyMove, false);
    }
    std::wstring Text(const std::string& path) {
        return dynamic_cast<CEGUI::CRichEdit*>(tb.Window(path))->StreamOut();
    }
    CEGUI::Rectf Rect(const char* name) { return tb.Window(name)->getUnclippedOuterRect().get(); }

    Gear ring5{L"青玉戒", 1, 3}, ring7{L"赤金戒", 1, 0}, hat{L"铁盔", 1, 0}, newRing{L"紫晶戒", 1, 2};
    CTestbed tb;
};

TEST_F(EquipsCompareTest, PairedPositionsFillBothWindowsAndOnlyTheFirstIsMarked) {
    Equip(newRing, 5);
    Hover(300, 200);
    ASSERT_TRUE(tb.Shown(L"EquipsCompare1Frame"));
    ASSERT_TRUE(tb.Shown(L"EquipsCompare2Frame"));
    EXPECT_TRUE(tb.Shown(L"TooltipsFrame"));
    EXPECT_NE(Text("EquipsCompare1Frame/NameDesc").find(L"青玉戒"), std::wstring::npos);
    EXPECT_NE(Text("EquipsCompare1Frame/NameDesc").find(L"\n[当前装备]"), std::wstring::npos);
    EXPECT_NE(Text("EquipsCompare2Frame/NameDesc").find(L"赤金戒"), std::wstring::npos);
    EXPECT_EQ(Text("EquipsCompare2Frame/NameDesc").find(L"[当前装备]"), std::wstring::npos);
    const auto& runs = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("EquipsCompare1Frame/NameDesc"))->GetItems();
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().colour, 0xFFE7B7F7u);
    // Three stars on the first, none on the second.
    EXPECT_TRUE(tb.Window("EquipsCompare1Frame/Star3")->isVisible());
    EXPECT_FALSE(tb.Window("EquipsCompare1Frame/Star4")->isVisible());
    EXPECT_FALSE(tb.Window("EquipsCompare2Frame/Star1")->isVisible());
}

TEST_F(EquipsCompareTest, UnpairedPositionShowsOnlyTheFirstAndNothingWithoutAMatch) {
    Equip(newRing, 2);
    Hover(300, 200);
    EXPECT_TRUE(tb.Shown(L"EquipsCompare1Frame"));
    EXPECT_FALSE(tb.Shown(L"EquipsCompare2Frame"));
    EXPECT_NE(Text("EquipsCompare1Frame/NameDesc").find(L"铁盔"), std::wstring::npos);

    tb.Wnd().ShowFrame(L"EquipsCompare1Frame", false, true);
    quenby::BagItems().items[{2, 0}] = newRing.Item(11);  // nothing worn there
    Hover(300, 200);
    EXPECT_FALSE(tb.Shown(L"EquipsCompare1Frame"));
}

// A piece of equipment linked in chat is compared with the piece worn at its position, as a hovered
// bag item is; a linked piece with nothing worn at its position shows no comparison.
TEST_F(EquipsCompareTest, ChatLinkedEquipmentIsComparedWithTheWornPiece) {
    Equip(newRing, 11);
    struct Case {
        uint32_t typeId;
        const wchar_t* name;
        int32_t wornAt;
        const wchar_t* compared;  // null: no comparison
    };
    for (const Case& c : std::vector<Case>{{3005, L"金盔", 2, L"铁盔"}, {3006, L"银靴", 11, nullptr}}) {
        quenby::SimItemTemplate piece;
        piece.name = c.name;
        STRU_GAME_ITEM_DATA tip;
        tip.attribs = {{131, 1}, {2, 0x10}, {10, 1}};
        tip.templateId = static_cast<int32_t>(c.typeId);
        tip.name = c.name;
        piece.tipData = tip;
        piece.equipPos = c.wornAt;
        quenby::Items().templates[static_cast<int32_t>(c.typeId)] = piece;
        tb.Wnd().ShowFrame(L"EquipsCompare1Frame", false, true);
        tb.Wnd().ShowFrame(L"TooltipsFrame", false, true);

        STRU_FORMAT_ITEM_LINK link;
        link.itemTypeId = c.typeId;
        KZ::ClickItemLink(link, false, 300, 200);
        ASSERT_TRUE(tb.Shown(L"TooltipsFrame")) << c.typeId;
        EXPECT_NE(Text("TooltipsFrame/NameDesc").find(c.name), std::wstring::npos) << c.typeId;
        EXPECT_EQ(tb.Shown(L"EquipsCompare1Frame"), c.compared != nullptr) << c.typeId;
        if (c.compared) {
            EXPECT_NE(Text("EquipsCompare1Frame/NameDesc").find(c.compared), std::wstring::npos);
        }
    }
}

TEST_F(EquipsCompareTest, WindowsStandBesideTheTipAwayFromTheCursor) {
    Equip(newRing, 5);
    Hover(300, 200);
    CEGUI::Window* tip = tb.Window("TooltipsFrame");
    const float tipW = tip->getPixelSize().d_width;
    const float w1 = tb.Window("EquipsCompare1Frame")->getPixelSize().d_width;
    const float w2 = tb.Window("EquipsCompare2Frame")->getPixelSize().d_width;
    struct Case {
        const char* what;
        float cursorFromLeft;  // cursor x minus the tip's left edge
        bool left;
    };
    const Case cases[] = {
        {"cursor near the right edge", tipW - 2, true},
        {"cursor exactly halfway", tipW / 2, true},
        {"cursor near the left edge", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float tx = 400, ty = 150;
        tip->setPosition(CEGUI::UVector2(CEGUI::UDim(0, tx), CEGUI::UDim(0, ty)));
        tb.MoveMouse(static_cast<int>(tx + c.cursorFromLeft), 300);
        First()->ShowCompare(nullptr, tx, ty, false);
        dynamic_cast<KZ::CEquipsCompare2Frame*>(tb.Wnd().GetDlg(L"EquipsCompare2Frame", true))
            ->ShowCompare(nullptr, tx, ty, false);
        EXPECT_FLOAT_EQ(Rect("EquipsCompare1Frame").left(), c.left ? tx - w1 : tx + tipW);
        EXPECT_FLOAT_EQ(Rect("EquipsCompare2Frame").left(), c.left ? tx - w1 - w2 : tx + tipW + w1);
        EXPECT_FLOAT_EQ(Rect("EquipsCompare1Frame").top(), ty);
        EXPECT_FLOAT_EQ(Rect("EquipsCompare2Frame").top(), ty);
    }
}

TEST_F(EquipsCompareTest, FollowsTheTipAndOnlyMoveKeepsTheText) {
    Equip(newRing, 5);
    Hover(300, 200);
    const std::wstring before = Text("EquipsCompare1Frame/InfoPane");
    ring5.tmpl.name = L"换了名字";
    ring5.attribs.tmpl = &ring5.tmpl;
    Hover(500, 300, true);
    EXPECT_EQ(Text("EquipsCompare1Frame/InfoPane"), before);
    EXPECT_EQ(Text("EquipsCompare1Frame/NameDesc").find(L"换了名字"), std::wstring::npos);

    // The tip moves; within a second both windows stand level with it again.
    tb.Window("TooltipsFrame")->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 420), CEGUI::UDim(0, 260)));
    for (int i = 0; i < 70; ++i)
        tb.Tick(16);
    EXPECT_FLOAT_EQ(Rect("EquipsCompare1Frame").top(), 260.f);
    EXPECT_FLOAT_EQ(Rect("EquipsCompare2Frame").top(), 260.f);
}

TEST_F(EquipsCompareTest, FitsItsTextAndHidesTheTipWhenTheMouseComesOver) {
    Equip(newRing, 5);
    Hover(300, 200);
    CEGUI::Window* root = tb.Window("EquipsCompare1Frame");
    CEGUI::Window* desc = tb.Window("EquipsCompare1Frame/Desc");
    EXPECT_FLOAT_EQ(root->getPixelSize().d_height,
                    desc->getPosition().d_y.d_offset + desc->getPixelSize().d_height);
    // The second has no stars: its text moves up into the star row.
    EXPECT_FLOAT_EQ(tb.Window("EquipsCompare2Frame/InfoPane")->getPosition().d_y.d_offset,
                    tb.Window("EquipsCompare2Frame/Star1")->getPosition().d_y.d_offset);

    const CEGUI::Rectf r = Rect("EquipsCompare1Frame");
    tb.MoveMouse(static_cast<int>(r.left() + 4), static_cast<int>(r.top() + 4));
    tb.MoveMouse(static_cast<int>(r.left() + 6), static_cast<int>(r.top() + 6));
    EXPECT_FALSE(tb.Shown(L"TooltipsFrame"));
    // The comparison windows never hide themselves; the tooltip, once hidden, takes both with it
    // (a second ring's comparison left alone would stay on screen).
    EXPECT_FALSE(tb.Shown(L"EquipsCompare1Frame"));
    EXPECT_FALSE(tb.Shown(L"EquipsCompare2Frame"));
}

TEST_F(EquipsCompareTest, ItemsWithoutRecordsOrDescriptionKeepTheWindowSane) {
    Equip(newRing, 2);
    Hover(300, 200);
    auto markers = [&] {
        const std::wstring text = Text("EquipsCompare1Frame/NameDesc");
        int n = 0;
        for (size_t at = text.find(L"[当前装备]"); at != std::wstring::npos; at = text.find(L"[当前装备]", at + 1))
            ++n;
        return n;
    };
    quenby::SimBagItem bare;  // no template, no instance record: nothing changes, not even the place
    bare.equipment = true;
    quenby::BagItems().items[{0, 9}] = bare;
    const CEGUI::Rectf before = Rect("EquipsCompare1Frame");
    First()->ShowCompare(quenby::ItemAt(0, 9), 10, 10, false);
    EXPECT_NE(Text("EquipsCompare1Frame/NameDesc").find(L"铁盔"), std::wstring::npos);
    EXPECT_EQ(markers(), 1) << "the marker line is not added twice";
    EXPECT_FLOAT_EQ(Rect("EquipsCompare1Frame").top(), before.top());

    // A use kind without a description: empty panes, still placed, still marked.
    Gear odd{L"怪东西", 7, 0};
    quenby::BagItems().items[{0, 10}] = odd.Item(2);
    First()->ShowCompare(quenby::ItemAt(0, 10), 10, 10, false);
    EXPECT_EQ(Text("EquipsCompare1Frame/InfoPane"), L"");
    EXPECT_EQ(Text("EquipsCompare1Frame/NameDesc"), L"\n[当前装备]");
    EXPECT_FLOAT_EQ(Rect("EquipsCompare1Frame").top(), 10.f);
}

class EquipsCompareSmallScreenTest : public EquipsCompareTest {
protected:
    EquipsCompareSmallScreenTest() : EquipsCompareTest(800, 600) {}
};

TEST_F(EquipsCompareSmallScreenTest, BothWindowsOnScreenBesideATipNearTheRightEdge) {
    Equip(newRing, 5);
    Hover(770, 120);  // the tip goes left of the cursor, the windows left of the tip
    for (const char* name : {"EquipsCompare1Frame", "EquipsCompare2Frame"}) {
        SCOPED_TRACE(name);
        const CEGUI::Rectf r = Rect(name);
        EXPECT_GE(r.left(), 0.f);
        EXPECT_LE(r.right(), 800.f);
        EXPECT_LE(r.bottom(), 600.f);
    }
}

}  // namespace

namespace {

// The colour of the run holding a text in a pane (0 when no run holds it).
uint32_t RunColour(CTestbed& tb, const std::string& pane, const std::wstring& text) {
    auto* edit = dynamic_cast<CEGUI::CRichEdit*>(tb.Window(pane));
    const std::wstring all = edit->StreamOut();
    const size_t at = all.find(text);
    if (at == std::wstring::npos)
        return 0;
    for (const CEGUI::STRU_RICH_ITEM& run : edit->GetItems())
        if (at >= run.start && at < run.start + run.length)
            return run.colour;
    return 0;
}

}  // namespace

// The lines that need the game's tables (gems, type names, strengthening, repair prices) and the
// hero's own record (age, race, gender) come from the game logic.
TEST_F(EquipsCompareTest, LinesFromTheGameTablesAndTheHerosRecord) {
    quenby::Items().typeNames[4711] = L"戒指";
    quenby::SimItemTemplate gem;
    gem.name = L"红宝石";
    gem.iconFile = L"datafiles/imagesets/GameLook.png";
    gem.right = gem.bottom = 20;
    gem.gemAttribType = 58;
    gem.attribs = {{58, 12}};
    quenby::Items().templates[9001] = gem;
    quenby::Items().classCodes[60001] = 60;  // a ring: position 5
    quenby::Items().starBonuses[{5, 30, 58, 1}] = STRU_STAR_BONUS{30, 0};
    quenby::Items().base.age = 3;
    quenby::Items().base.race = 2;
    quenby::Items().base.sex = 1;
    ring5.tmpl.nId = 4711;
    ring5.attribs.attribs = {{131, 1}, {2, 0x10}, {0, 30}, {23, 58}, {6, 5}, {13, 1}, {12, 2}};
    ring5.ext.dwValue2 = 60001;
    ring5.ext.f16 = 2;  // strengthened twice
    ring5.ext.f25 = 9001;
    ring5.ext.pairs[0] = {3, 120};  // physical attack
    ring5.ext.byPairCount = 1;
    Equip(newRing, 5);
    Hover(300, 200);
    ASSERT_TRUE(tb.Shown(L"EquipsCompare1Frame"));
    const std::wstring info = Text("EquipsCompare1Frame/InfoPane");
    EXPECT_NE(info.find(L"类型：戒指\n"), std::wstring::npos) << info;
    EXPECT_NE(info.find(L"强化\n"), std::wstring::npos) << info;
    EXPECT_NE(info.find(L" + 30\n"), std::wstring::npos) << info;
    EXPECT_EQ(tb.Window("EquipsCompare1Frame/Socket1Desc")->getText(), ToGuiString(L"攻击+12"));
    EXPECT_TRUE(tb.Window("EquipsCompare1Frame/Socket1")->isVisible());
    // The hero's age 3 is below the item's 5, his race differs; the item is for women, as he is.
    EXPECT_EQ(RunColour(tb, "EquipsCompare1Frame/InfoPane", L"宠龄要求：5"), 0xFFFF0103u);
    EXPECT_EQ(RunColour(tb, "EquipsCompare1Frame/InfoPane", L"种族：人类"), 0xFFFF0103u);
    EXPECT_EQ(RunColour(tb, "EquipsCompare1Frame/InfoPane", L"性别：女"), 0xFFFFFFFFu);
}
