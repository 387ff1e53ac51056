// The skill book's guild, marriage and military-unit pages, its help links and its guide tabs,
// reached through showing, tab switches, clicks and the game's messages.
#include <gtest/gtest.h>

#include <cstring>

#include "SkillTestSupport.h"
#include "Mgr/MsgIds.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/MilitaryTooltipsFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "quenby/Dialogs.h"
#include "quenby/Sim.h"
#include "quenby/SimItems.h"
#include "tolvane/MapMgr.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuideStep.h"

using namespace KZ;

namespace {
const char* const kWhite = "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF";
const char* const kRosy = "tl:FF8E8383 tr:FF8E8383 bl:FF8E8383 br:FF8E8383";
const char* const kGrey = "tl:FF7D7D7D tr:FF7D7D7D bl:FF7D7D7D br:FF7D7D7D";

std::string Row(const char* prefix, int n, const char* part = "") {
    return std::string(prefix) + std::to_string(n) + "PlayerSkillItemFrame/Frame" + part;
}

class SkillPagesTest : public ::testing::Test, public SkillBed {
protected:
    CPlayerSkillFrame* Book() { return Frame<CPlayerSkillFrame>(L"PlayerSkillFrame"); }
    void OpenBook(int page) {
        tb.Wnd().ShowFrame(L"PlayerSkillFrame", true, true);
        tb.Sim().ClearRequests();
        Book()->SelectPage(page);
    }
    std::string Colours(const std::string& path) {
        CEGUI::Window* w = tb.Window(path);
        return w ? std::string(w->getProperty("ImageColours").c_str()) : "<missing>";
    }
    bool Visible(const std::string& path) {
        CEGUI::Window* w = tb.Window(path);
        return w && w->isEffectiveVisible();
    }
    bool ClickLink(const std::string& box, uintptr_t item) {
        CEGUI::Window* w = tb.Window(box);
        if (!w)
            return false;
        CEGUI::STRU_RICH_ITEM run;
        run.type = 2;
        run.user = item;
        CEGUI::RichLinkEventArgs args(w, static_cast<int>(item), run);
        w->fireEvent(CEGUI::CRichEdit::EventRichLink, args, CEGUI::Window::EventNamespace);
        return args.handled > 0;
    }
    quenby::SimSkillEntry Guild(uint16_t id, int32_t level, bool gridB) {
        quenby::SimSkillEntry e;
        e.id = id;
        e.name = L"家族" + std::to_wstring(id);
        e.level = level;
        e.kind = 2;
        if (gridB)
            quenby::SkillBook().guildRecords[id].dwGrid = 1;
        return e;
    }
};
}  // namespace

TEST_F(SkillPagesTest, GuildSkillsFillTwoGridsKeepingTheirIndex) {
    auto& book = quenby::SkillBook();
    book.guildSkills.clear();
    // Indexes 0..11: nine ordinary skills and three of the second grid, mixed. The ninth ordinary
    // one (index 10) gets no row.
    const struct {
        uint32_t k;
        uint16_t id;
        int32_t level;
        bool gridB;
    } skills[] = {{0, 70, 1, false}, {1, 71, 0, true},  {2, 72, 2, false},  {3, 73, 1, false},
                  {4, 74, 1, false}, {5, 75, 1, false}, {6, 76, 3, true},   {7, 77, 1, false},
                  {8, 78, 1, false}, {9, 79, 0, false}, {10, 80, 1, false}, {11, 81, 1, true}};
    for (const auto& s : skills)
        book.guildSkills[s.k] = Guild(s.id, s.level, s.gridB);
    OpenBook(4);
    EXPECT_EQ(Requests("IGuildMgr::RefreshGuildSkills").size(), 1u);

    const struct {
        int row;
        const char* name;
        uint32_t id;
        bool dim;
    } rows[] = {{0, "家族70", 0, false}, {1, "家族72", 2, false}, {2, "家族73", 3, false}, {3, "家族74", 4, false},
                {4, "家族75", 5, false}, {5, "家族77", 7, false}, {6, "家族78", 8, false}, {7, "家族79", 9, true},
                {8, "家族71", 1, true},  {9, "家族76", 6, false}, {10, "家族81", 11, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_TRUE(Visible(Row("Guild", r.row)));
        EXPECT_EQ(Text(Row("Guild", r.row, "/Name")), r.name);
        EXPECT_EQ(tb.Window(Row("Guild", r.row))->getID(), r.id);
        EXPECT_EQ(tb.Window(Row("Guild", r.row, "/Icon"))->getID(), r.id);
        EXPECT_EQ(Colours(Row("Guild", r.row, "/Icon")), r.dim ? kRosy : kWhite);
    }
    EXPECT_FALSE(Visible(Row("Guild", 11)));
    for (int r = 0; r < 12; ++r)
        EXPECT_NE(Text(Row("Guild", r, "/Name")), "家族80");
    EXPECT_EQ(Text(Row("Guild", 7, "/Level")), "0级");
    EXPECT_EQ(Book()->SelectedGuildSkill(), 0);

    // Rows sit in two columns of four, then two by two in the second grid.
    auto at = [&](int row) { return tb.Window("Guild" + std::to_string(row) + "PlayerSkillItemFrame")->getPosition(); };
    EXPECT_EQ(at(0).d_x.d_offset, 15.f);
    EXPECT_EQ(at(0).d_y.d_offset, 10.f);
    EXPECT_EQ(at(3).d_y.d_offset, 10.f + 3 * 40);
    EXPECT_EQ(at(4).d_x.d_offset, 15.f + 125 + 15);
    EXPECT_EQ(at(4).d_y.d_offset, 10.f);
    EXPECT_EQ(at(9).d_x.d_offset, 15.f + 125 + 15);
    EXPECT_EQ(at(10).d_x.d_offset, 15.f);
    EXPECT_EQ(at(10).d_y.d_offset, 5.f + 40);

    // Hovering a row's icon shows the skill of the row's own index, wherever the row landed.
    tb.Wnd().HideFrameByName(L"TooltipsFrame");
    Fire(Row("Guild", 9, "/Icon"), CEGUI::Window::EventMouseMove);
    EXPECT_TRUE(tb.Shown(L"TooltipsFrame"));
    book.guildSkills.erase(6);
    Fire(Row("Guild", 9, "/Icon"), CEGUI::Window::EventMouseMove);
    EXPECT_FALSE(tb.Shown(L"TooltipsFrame"));
    // A switch to another page hides the guild rows' frames again on the next refresh.
    Down(Row("Guild", 9));
    EXPECT_EQ(Book()->SelectedGuildSkill(), 6);
    Book()->SelectPage(0);
    EXPECT_EQ(Book()->SelectedGuildSkill(), -1);
    EXPECT_FALSE(tb.Window(Row("Guild", 0))->isVisible());
}

TEST_F(SkillPagesTest, MarriageLevelsComeFromTheirRecordsAndRuleTheDrag) {
    OpenBook(6);
    // Records 1305 and 1300: levels 5 and 0; rows without skill are hidden.
    EXPECT_EQ(Text(Row("Sociality", 0, "/Level")), "5级");
    EXPECT_EQ(Colours(Row("Sociality", 0, "/Icon")), kWhite);
    EXPECT_EQ(Text(Row("Sociality", 1, "/Level")), "0级");
    EXPECT_EQ(Colours(Row("Sociality", 1, "/Icon")), kRosy);
    EXPECT_FALSE(Visible(Row("Sociality", 2)));
    EXPECT_EQ(Book()->SelectedMarriageSkill(), 0);
    auto* desc = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("PlayerSkillFrame/MarryImageText"));
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->StreamOut(), L"与伴侣一同作战时提高攻击。");

    // Only an active skill whose record level is above zero is dragged.
    auto dragged = [&](int row) {
        Down(Row("Sociality", row, "/Icon"));
        CEGUI::CPickupCtrl* slot = Frame<CPickupCtrlFrame>(L"PickupCtrlFrame")->GetSlot();
        const bool on = slot && slot->GetPickupInfo().kind == 19;
        if (slot)
            Frame<CPickupCtrlFrame>(L"PickupCtrlFrame")->ClearPickup();
        return on;
    };
    EXPECT_TRUE(dragged(0));
    EXPECT_FALSE(dragged(1));
    quenby::SkillBook().marriageSkills[0].kind = 2;
    EXPECT_FALSE(dragged(0));
}

TEST_F(SkillPagesTest, OtherSkillRowsComeFromTheRowTemplateInTwoColumns) {
    OpenBook(5);
    // Rows 2 and 6 are never placed; the others take the places in order.
    EXPECT_EQ(tb.Window("Other2PlayerSkillItemFrame")->getParent(), nullptr);
    EXPECT_EQ(tb.Window("Other3PlayerSkillItemFrame")->getPosition().d_x.d_offset, 15.f);
    EXPECT_EQ(tb.Window("Other3PlayerSkillItemFrame")->getPosition().d_y.d_offset, 11.f + 40);
    EXPECT_EQ(Text(Row("Other", 3, "/Name")), "采集");
    EXPECT_EQ(Text(Row("Other", 0, "/Level")), "1级");
}

// The figure under the other skills is the hero record's 32-bit value at byte 464, read afresh on
// every refresh of the page; its neighbours are other figures.
TEST_F(SkillPagesTest, OtherPageShowsTheHeroFigureAtByte464) {
    const struct {
        int32_t value;
        const char* shown;
    } cases[] = {{17, "17"}, {0, "0"}, {-5, "-5"}, {2147483647, "2147483647"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        STRU_HERO_INFO& info = quenby::Items().heroInfo;
        for (int i = 1; i < 4; ++i)
            info.anContribution[i] = 900 + i;
        std::memcpy(reinterpret_cast<unsigned char*>(&info) + 464, &c.value, sizeof c.value);
        OpenBook(5);
        EXPECT_EQ(Text("PlayerSkillFrame/OtherSkDesc"), c.shown);
        tb.Wnd().HideFrameByName(L"PlayerSkillFrame");
    }
}

TEST_F(SkillPagesTest, UnitPageShowsTheCatalogueAndPreviewsTheSelectedUnit) {
    auto& book = quenby::SkillBook();
    // Twenty catalogue entries: only eighteen icons exist.
    while (book.unitCatalogue.size() < 20)
        book.unitCatalogue.push_back(book.unitCatalogue[0]);
    OpenBook(2);
    EXPECT_EQ(Book()->SelectedUnit(), 1);
    EXPECT_EQ(Colours("PlayerSkillFrame/MilitarySkill0_0"), kWhite);
    EXPECT_EQ(Colours("PlayerSkillFrame/MilitarySkill2_2"), kGrey);
    EXPECT_EQ(Colours("PlayerSkillFrame/MilitarySkill17_17"), kGrey);
    EXPECT_EQ(Text("PlayerSkillFrame/LivingDodge1"), "120");
    EXPECT_EQ(Text("PlayerSkillFrame/LivingDodge2"), "45");
    EXPECT_EQ(Text("PlayerSkillFrame/LivingDodge"), "虎贲阵");
    // Unit 1 (kind 1): line reference 0 gives two skills, reference 5 one.
    EXPECT_EQ(Book()->UnitSlotId(0), 0);
    EXPECT_EQ(Book()->UnitSlotId(1), 1);
    EXPECT_EQ(Book()->UnitSlotId(2), int64_t(1) << 32);
    EXPECT_EQ(Book()->UnitSlotId(3), -1);
    EXPECT_EQ(Requests("IModelView::SetModel"), std::vector<std::string>{"IModelView::SetModel(30011000)"});

    // A slot left empty shows no tip; a filled one shows the skill's.
    tb.Wnd().HideFrameByName(L"TooltipsFrame");
    EXPECT_FALSE(Fire("PlayerSkillFrame/Slot04", CEGUI::Window::EventMouseMove));
    EXPECT_FALSE(tb.Shown(L"TooltipsFrame"));
    EXPECT_TRUE(Fire("PlayerSkillFrame/Slot03", CEGUI::Window::EventMouseMove));
    EXPECT_TRUE(tb.Shown(L"TooltipsFrame"));

    // Hovering a unit opens the unit tip on it; leaving hides it.
    EXPECT_TRUE(Fire("PlayerSkillFrame/MilitarySkill1_1", CEGUI::Window::EventMouseMove));
    EXPECT_TRUE(tb.Shown(L"MilitaryTooltipsFrame"));
    EXPECT_EQ(Frame<CMilitaryTooltipsFrame>(L"MilitaryTooltipsFrame")->GetSoulId(), 2);
    Fire("PlayerSkillFrame/MilitarySkill1_1", CEGUI::Window::EventMouseLeavesArea);
    EXPECT_FALSE(tb.Shown(L"MilitaryTooltipsFrame"));

    // Clicking unit 3 marks it with the effect and previews its model.
    tb.Sim().ClearRequests();
    Down("PlayerSkillFrame/MilitarySkill2_2");
    EXPECT_EQ(Book()->SelectedUnit(), 3);
    EXPECT_NE(CEGUI::CWindowExt::GetParticle(tb.Window("PlayerSkillFrame/MilitarySkill2_2")), nullptr);
    EXPECT_EQ(Requests("IModelView::SetModel"), std::vector<std::string>{"IModelView::SetModel(30011002)"});
    // Model 30011002 stands ten pixels right of the middle.
    EXPECT_EQ(Requests("IModelView::SetPosition"), std::vector<std::string>{"IModelView::SetPosition(74,118)"});

    Down("PlayerSkillFrame/MilitarySkill0_0");
    EXPECT_EQ(CEGUI::CWindowExt::GetParticle(tb.Window("PlayerSkillFrame/MilitarySkill2_2")), nullptr);
    EXPECT_NE(CEGUI::CWindowExt::GetParticle(tb.Window("PlayerSkillFrame/MilitarySkill0_0")), nullptr);

    // Closing gives the preview back.
    OpenBook(2);
    EXPECT_NE(Book()->UnitPreview().GetView(), nullptr);
    tb.Click("PlayerSkillFrame/Close");
    EXPECT_EQ(Book()->UnitPreview().GetView(), nullptr);
}

TEST_F(SkillPagesTest, UnitSkillsPairLineReferencesWithSixLevels) {
    auto& book = quenby::SkillBook();
    // One battle line at level 12: the levels are 0,0,0,0,0,12, so reference 5 reaches the
    // skill that needs level 6 while reference 0 (level 0) shows none of its level-1 skills.
    book.lines.resize(1);
    OpenBook(2);
    EXPECT_EQ(Book()->UnitSlotId(0), int64_t(1) << 32);
    EXPECT_EQ(Book()->UnitSlotId(1), -1);

    // More than twelve derived skills: the twelve slots take the first ones.
    book.lines = {book.lines[0], book.lines[0], book.lines[0], book.lines[0], book.lines[0], book.lines[0]};
    auto& line0 = book.unitLineSkills[{1, 0}];
    while (line0.size() < 14)
        line0.push_back(line0[0]);
    tb.Publish(0x200595);
    EXPECT_EQ(Book()->UnitSlotId(11), 11);
    // A skill whose tip record is not listed, or of kind 2, takes no slot.
    line0[0].tip->listed = 0;
    line0[1].kind = 2;
    tb.Publish(0x200595);
    EXPECT_EQ(Book()->UnitSlotId(0), 2);
}

TEST_F(SkillPagesTest, UnreadyUnitModelRetriesEachFrameWhileShown) {
    // Without the effect record a click marks nothing.
    quenby::SkillBook().effects.clear();
    OpenBook(2);
    Down("PlayerSkillFrame/MilitarySkill1_1");
    EXPECT_EQ(Book()->SelectedUnit(), 2);
    EXPECT_EQ(CEGUI::CWindowExt::GetParticle(tb.Window("PlayerSkillFrame/MilitarySkill1_1")), nullptr);

    quenby::SkillBook().modelTemplates[500].bReady = false;
    tb.Wnd().HideFrameByName(L"PlayerSkillFrame");
    OpenBook(2);
    EXPECT_EQ(tb.Mgr().QueuedMsgCount(), 1u);
    tb.Tick();
    EXPECT_EQ(tb.Mgr().QueuedMsgCount(), 1u);  // delivered and queued again
    quenby::SkillBook().modelTemplates[500].bReady = true;
    tb.Tick();
    EXPECT_EQ(tb.Mgr().QueuedMsgCount(), 0u);
    // Hidden, the message changes nothing.
    quenby::SkillBook().modelTemplates[500].bReady = false;
    tb.Wnd().HideFrameByName(L"PlayerSkillFrame");
    tb.Publish(0x2005FA);
    EXPECT_EQ(tb.Mgr().QueuedMsgCount(), 0u);
}

TEST_F(SkillPagesTest, HelpLinksWalkToTheirNpcOrOpenHelp) {
    tolvane::AddMap(12, L"洛阳");
    tolvane::PlaceNpc(12, 20062, 88, 120);
    OpenBook(4);
    // The guild help: plain run, the guild administrator's link, plain run.
    EXPECT_TRUE(ClickLink("PlayerSkillFrame/JZImageText", 1));
    EXPECT_EQ(Requests("IHero::WalkToMapNpc"), std::vector<std::string>{"IHero::WalkToMapNpc(12,20062)"});
    EXPECT_EQ(std::string(tb.Window("PlayerSkillFrame/LF1ImageText")->getTooltipText().c_str()), "洛阳(88,120)");
    // Plain runs are no links; the other page's guide text walks to its NPC.
    EXPECT_FALSE(ClickLink("PlayerSkillFrame/JZImageText", 0));
    // The free-move help's merchant link carries its map, NPC and place.
    tolvane::PlaceNpc(12, 20353, 88, 110);
    OpenBook(1);
    EXPECT_TRUE(ClickLink("PlayerSkillFrame/FreeImageText", 1));
    EXPECT_EQ(Requests("IHero::WalkToMapNpc"), std::vector<std::string>{"IHero::WalkToMapNpc(12,20353)"});
    EXPECT_EQ(std::string(tb.Window("PlayerSkillFrame/LF1ImageText")->getTooltipText().c_str()), "洛阳(88,110)");
    OpenBook(5);
    EXPECT_TRUE(Down("PlayerSkillFrame/OtherSkText4"));
    EXPECT_EQ(Requests("IHero::WalkToMapNpc"), std::vector<std::string>{"IHero::WalkToMapNpc(18,20836)"});
    // The battle page's help ends with a map link, handled without a walk.
    OpenBook(0);
    auto* help = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("PlayerSkillFrame/ImageText_0"));
    ASSERT_NE(help, nullptr);
    if (!help->StreamOut().empty()) {
        EXPECT_TRUE(ClickLink("PlayerSkillFrame/ImageText_0", 1));
        EXPECT_TRUE(Requests("IHero::").empty());
    }
}

TEST_F(SkillPagesTest, GuideTabsEndAPendingGuideStep) {
    OpenBook(0);
    for (const char* tab : {"PlayerSkillFrame/FreedomTabPage", "PlayerSkillFrame/LifeTabPage", "PlayerSkillFrame/OtherTabPage"}) {
        SCOPED_TRACE(tab);
        auto* step = new STRU_GUIDE_STEP;
        step->frameName = L"PlayerSkillFrame";
        Book()->StartGuide(step);
        ASSERT_NE(Book()->GetGuideStep(), nullptr);
        ASSERT_NE(tb.Window(tab), nullptr);
        Fire(tab, CEGUI::Window::EventMouseClick);
        EXPECT_EQ(Book()->GetGuideStep(), nullptr);
    }
    // Closing with a step still pending drops it.
    auto* step = new STRU_GUIDE_STEP;
    step->frameName = L"PlayerSkillFrame";
    Book()->StartGuide(step);
    tb.Click("PlayerSkillFrame/Close");
    EXPECT_EQ(Book()->GetGuideStep(), nullptr);
}
