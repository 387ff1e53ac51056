// The head bars: values, tooltips, increment buttons, the level-up notice, the openers, the target
// head with its menus, quick use of medicines and pet food, and the duel request.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/heads/HeadFrame.h"
#include "quenby/Heads.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimItems.h"
#include "quenby/SimPets.h"
#include "quenby/SimSheet.h"
#include "wnd/GuiText.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "wnd/WndMgr.h"

namespace {

class HeadFrameTest : public ::testing::Test {
public:
    // Resets the game state to 0 before the demo data is filled. Other tests set it to 1, 4, 7 or
    // 9 to see how the head behaves in those states.
    void SetUp() override {
        tb.Sim().State().state = 0;
        quenby::FillDemoSheet();
        quenby::FillDemoHeads();
        // These tooltip texts carry %u places that are filled with the numbers in order. Text
        // 100203 has one place, so the MP tooltip shows only the current value, and 100204 has
        // none, so it shows as written.
        tb.Sim().SetText(100202, L"生命:%u/%u");
        tb.Sim().SetText(100203, L"法力:%u");
        tb.Sim().SetText(100204, L"怒气");
        tb.Sim().SetText(100205, L"宠物生命:%u/%u");
        tb.Sim().SetText(100210, L"经验:%u/%u");
        // Hint texts the tests look for: 7018 when no medicine or food is found, 2073 when loyalty
        // is full, 9089 for the level-up notice, and 13014, whose %s takes a player's name in the
        // duel notice.
        tb.Sim().SetHintText(7018, L"没有可用的药品");
        tb.Sim().SetHintText(2073, L"忠诚已满");
        tb.Sim().SetHintText(9089, L"可以升级了");
        tb.Sim().SetHintText(13014, L"%s来了");
        // Player 502 is the one the target head, the player menu and the duel notice look up. Its
        // state flags 0x20 are what the menu test expects to enable Menu10.
        STRU_MENU_PLAYER player;
        player.id = 502;
        player.name = L"白衣剑客";
        player.stateFlags = 0x20;
        quenby::MenuWorld().players[502] = player;
        ShowHead();
    }
    // Shown with both flags true. Tests call ShowFrame with false to hide a menu between cases, so
    // a later check starts from a hidden window.
    void ShowHead() { tb.Wnd().ShowFrame(L"HeadFrame", true, true); }
    KZ::CHeadFrame* Head() { return dynamic_cast<KZ::CHeadFrame*>(tb.Wnd().GetDlg(L"HeadFrame", false)); }
    CEGUI::Window* W(const std::string& name) { return tb.Window(name); }
    // Reads the named progress bar's fraction, from 0 to 1.
    float Bar(const std::string& name) { return dynamic_cast<CEGUI::ProgressBar*>(W(name))->getProgress(); }
    std::wstring Tip(const std::string& name) { return FromGuiString(W(name)->getTooltipText()); }
    std::wstring Text(const std::string& name) { return FromGuiString(W(name)->getText()); }
    bool Requested(const std::string& text) {
        const auto requests = tb.Requests();
        return std::find(requests.begin(), requests.end(), text) != requests.end();
    }
    // Hints are only cleared by ClearHints, so each case clears them first; otherwise an earlier
    // case's hint would satisfy the check.
    bool Hinted(const std::wstring& text) {
        const auto hints = tb.Hints();
        return std::find(hints.begin(), hints.end(), text) != hints.end();
    }
    void ClearHints() { tb.Mgr().GetHintMgr()->ClearShown(); }
    // An item counts as enabled when it is not disabled; its visibility is not looked at.
    bool MenuEnabled(const std::string& item) { return !W("PlayerMenuFrame/" + item)->isDisabled(); }

    CTestbed tb;
};

// Only %u places are replaced, left to right, one number each. A %d stays as written, and a third
// %u with two numbers stays too: "%u%u%u" with {820, 900} gives "820900%u".
TEST(HeadTooltipFill, UnsignedPlacesTakeTheNumbersInOrder) {
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"生命:%u/%u", L"生命:820/900"},
        {L"生命:%u", L"生命:820"},
        {L"生命", L"生命"},
        {L"%d和%u", L"%d和820"},
        {L"%u%u%u", L"820900%u"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KZ::FillUnsignedPlaces(c.text, {820, 900}), c.expected) << c.text;
}

// The starting values come from the demo sheet: HP 820 of 900, MP 300 of 320 and pet HP 420 of
// 600.
TEST_F(HeadFrameTest, BarsAndTooltipsFollowTheHeroAndThePet) {
    EXPECT_FLOAT_EQ(Bar("HeadFrame/HP"), 820.0f / 900.0f);
    EXPECT_FLOAT_EQ(Bar("HeadFrame/MP"), 300.0f / 320.0f);
    EXPECT_EQ(Tip("HeadFrame/HP"), L"生命:820/900");
    EXPECT_EQ(Tip("HeadFrame/MP"), L"法力:300") << "one place takes only the current value";
    EXPECT_EQ(Tip("HeadFrame/Rage"), L"怒气") << "a text without places stays as it is";
    EXPECT_EQ(Text("HeadFrame/Lv"), L"35");
    EXPECT_EQ(Text("HeadFrame/PetLv"), L"12");
    EXPECT_FLOAT_EQ(Bar("HeadFrame/PetHP"), 420.0f / 600.0f);
    EXPECT_FLOAT_EQ(Bar("HeadFrame/PetLoyal"), 0.8f);
    EXPECT_EQ(Tip("HeadFrame/PetHP"), L"宠物生命:420/600");
    EXPECT_TRUE(W("HeadFrame/PetLvbg")->isVisible());
    EXPECT_TRUE(W("HeadFrame/IncButton1")->isVisible()) << "the pet has free points";
    EXPECT_TRUE(W("HeadFrame/IncButton2")->isVisible()) << "the hero has free points";
    EXPECT_FALSE(W("HeadFrame/UplineBtn")->isVisible());

    // One value moves its bar; the tooltip keeps the record's value.
    tb.Publish(0x200450, 0, 450);
    // Message 0x200450 carries a new current HP, and 450 of the maximum 900 gives 0.5. The tooltip
    // is still built from the sheet record, so it keeps 820/900.
    EXPECT_FLOAT_EQ(Bar("HeadFrame/HP"), 0.5f);
    EXPECT_EQ(Tip("HeadFrame/HP"), L"生命:820/900");
    // The first word of 0x200FCD names the pet. Only pet 71, the one shown, moves the bar: 60 of
    // 600 gives 0.1.
    tb.Publish(0x200FCD, 99, 60);  // another pet
    EXPECT_FLOAT_EQ(Bar("HeadFrame/PetHP"), 420.0f / 600.0f);
    tb.Publish(0x200FCD, 71, 60);
    EXPECT_FLOAT_EQ(Bar("HeadFrame/PetHP"), 0.1f);
    EXPECT_EQ(Tip("HeadFrame/PetHP"), L"宠物生命:60/600");

    // A zero maximum leaves the bar as it was.
    quenby::Sheet().values.nValues[0] = 0;
    // With a maximum life of 0, the share 10/0 has no value, so the refresh sent by 0x20040A must
    // leave the bar at 0.5.
    quenby::Items().heroInfo.nLife = 10;
    tb.Publish(0x20040A);
    EXPECT_FLOAT_EQ(Bar("HeadFrame/HP"), 0.5f);

    // The pet is sent away.
    quenby::Pets().shownPetId = -1;
    tb.Publish(0x200FC4, 99);  // not the current pet: nothing
    EXPECT_TRUE(W("HeadFrame/PetLvbg")->isVisible());
    tb.Publish(0x200FC9);
    EXPECT_FALSE(W("HeadFrame/PetLvbg")->isVisible());
    EXPECT_FALSE(W("HeadFrame/IncButton1")->isVisible());
    EXPECT_EQ(Text("HeadFrame/PetLv"), L"");
    EXPECT_FLOAT_EQ(Bar("HeadFrame/PetHP"), 0.0f);
}

// Each case edits pet 71 in the carried list and refreshes with 0x200FC9. The demo table's need is
// 1300 at level 12 and 10000 at level 99, so 300/1300 and 5000/10000 give the shares shown.
TEST_F(HeadFrameTest, PetExperienceShareStopsPastTheLastLevel) {
    tb.Sim().SetText(100208, L"宠物经验:%u/%u");
    struct Case {
        uint8_t level;
        uint64_t exp;
        float share;  // the bar afterwards
        const wchar_t* tip;
    } cases[] = {
        {12, 300, 300.0f / 1300.0f, L"宠物经验:300/1300"},
        {99, 5000, 0.5f, L"宠物经验:5000/10000"},
        // The table gives -1 past level 100: the bar and its tip keep what they showed.
        {100, 7000, 0.5f, L"宠物经验:5000/10000"},
        {12, 650, 0.5f, L"宠物经验:650/1300"},
    };
    // The cases run in order on the same pet, so the level-100 case can only keep the 0.5 left by
    // the level-99 case before it.
    for (const Case& c : cases) {
        auto it = std::find_if(quenby::Pets().carried.begin(), quenby::Pets().carried.end(),
                               [](const quenby::SimPet& p) { return p.show.dwFirstId == 71; });
        ASSERT_NE(it, quenby::Pets().carried.end());
        it->show.byLevel = c.level;
        it->show.qwPoints = c.exp;
        tb.Publish(0x200FC9);
        EXPECT_FLOAT_EQ(Bar("HeadFrame/PetExp"), c.share) << int(c.level);
        EXPECT_EQ(Tip("HeadFrame/PetExp"), c.tip) << int(c.level);
        // Even when the table gives -1, the share never turns negative.
        EXPECT_GE(Bar("HeadFrame/PetExp"), 0.0f);
    }
}

// IncButton3 shows when experience reaches 5000, the need set for level+1. At level 100 it stays
// hidden even with 999999.
TEST_F(HeadFrameTest, LevelUpButtonAndNoticeFollowTheExperienceNeed) {
    struct Case {
        int level;
        int64_t exp;
        bool button;
    } buttons[] = {{99, 5000, true}, {99, 4999, false}, {100, 999999, false}, {35, 5000, true}};
    for (const Case& c : buttons) {
        tb.Sim().Hero().level = c.level;
        // levelExp is keyed by the next level as a uint8_t, so each case sets the need it tests
        // against.
        quenby::Sheet().levelExp[static_cast<uint8_t>(c.level + 1)] = 5000;
        quenby::Items().heroInfo.nExperience = c.exp;
        tb.Publish(0x20040A);
        EXPECT_EQ(W("HeadFrame/IncButton3")->isVisible(), c.button) << c.level << " " << c.exp;
    }

    // gain points to the amount just gained, or is null. With a gain, the notice shows only when
    // the old experience is below 5000 and adding the gain reaches it. So 4950+100 shows, while
    // 4850+100 and an already reached 5000 do not.
    struct Notice {
        int state;
        int level;
        int64_t exp;
        const int64_t* gain;
        bool shown;
    };
    const int64_t gain = 100;
    // In these cases level 9 and level 100 give no notice. With a null gain, the notice follows
    // experience alone: 5000 shows and 4999 does not, in state 0 and in state 7.
    const Notice notices[] = {
        {0, 10, 4950, &gain, true},   {0, 9, 4950, &gain, false},  {0, 100, 4950, &gain, false},
        {0, 50, 4850, &gain, false},  {0, 50, 5000, &gain, false}, {0, 50, 5000, nullptr, true},
        {0, 50, 4999, nullptr, false}, {7, 50, 9000, nullptr, true}, {7, 50, 4999, nullptr, false},
    };
    for (const Notice& n : notices) {
        tb.Sim().State().state = n.state;
        tb.Sim().Hero().level = n.level;
        quenby::Sheet().levelExp[static_cast<uint8_t>(n.level + 1)] = 5000;
        quenby::Items().heroInfo.nExperience = n.exp;
        ClearHints();
        tb.Publish(0x200B7E, 0, reinterpret_cast<uintptr_t>(n.gain));
        EXPECT_EQ(Hinted(L"可以升级了"), n.shown) << n.state << " " << n.level << " " << n.exp;
    }
}

// The player picture toggles PlayerInfoFrame, and the pet picture opens and closes PetInfoFrame
// and PetExtFrame together.
TEST_F(HeadFrameTest, HeadPicturesAndButtonsOpenTheirWindows) {
    ASSERT_TRUE(tb.Click("HeadFrame/PlayerIcon"));
    EXPECT_TRUE(tb.Shown(L"PlayerInfoFrame"));
    tb.Click("HeadFrame/PlayerIcon");
    EXPECT_FALSE(tb.Shown(L"PlayerInfoFrame"));
    tb.Click("HeadFrame/DanderButton");
    EXPECT_TRUE(tb.Shown(L"MagicCardFrame"));
    tb.Click("HeadFrame/IncButton2");
    EXPECT_TRUE(tb.Shown(L"PlayerInfoFrame"));
    tb.Click("HeadFrame/HelperButton");
    EXPECT_TRUE(tb.Shown(L"HelpDocFrame"));
    tb.Click("HeadFrame/PetIcon");
    EXPECT_TRUE(tb.Shown(L"PetInfoFrame"));
    EXPECT_TRUE(tb.Shown(L"PetExtFrame"));
    tb.Click("HeadFrame/PetIcon");
    EXPECT_FALSE(tb.Shown(L"PetInfoFrame"));
    EXPECT_FALSE(tb.Shown(L"PetExtFrame"));

    // In the estate instance the head pictures do nothing.
    tb.Sim().State().state = 9;
    // Hidden first, so the estate check cannot pass just because the window was already closed.
    tb.Wnd().ShowFrame(L"PlayerInfoFrame", false, true);
    tb.Click("HeadFrame/PlayerIcon");
    EXPECT_FALSE(tb.Shown(L"PlayerInfoFrame"));
}

// A right click on a bar uses a usable item in bag 2 of the bar's kind: 2 for HP and pet HP, 3 for
// MP. The smallest useOrder wins, and on a tie the first position wins. The request is
// UseItem(bag, position, 10001) or UseItemOnPet(71, position).
TEST_F(HeadFrameTest, MedicineOfTheSmallestOrderIsUsedFromTheBars) {
    struct Item {
        int32_t pos;
        uint8_t kind;
        uint32_t order;
        bool usable;
        int32_t charges;
    };
    struct Case {
        const char* name;
        std::vector<Item> items;
        const char* bar;
        std::string expected;  // the request, or "" when hint 7018 shows
    } cases[] = {
        {"smaller order wins", {{0, 2, 5, true, 0}, {1, 2, 3, true, 0}}, "HeadFrame/HP", "IHero::UseItem(2,1,10001)"},
        {"equal orders keep the first", {{0, 2, 3, true, 0}, {1, 2, 3, true, 0}}, "HeadFrame/HP",
         "IHero::UseItem(2,0,10001)"},
        {"other kind is skipped", {{0, 3, 1, true, 0}, {4, 2, 9, true, 0}}, "HeadFrame/HP",
         "IHero::UseItem(2,4,10001)"},
        {"MP bar takes kind 3", {{0, 2, 1, true, 0}, {2, 3, 9, true, 0}}, "HeadFrame/MP", "IHero::UseItem(2,2,10001)"},
        {"unusable is skipped", {{0, 2, 1, false, 0}}, "HeadFrame/HP", ""},
        {"pet bar uses on the pet", {{0, 2, 4, true, 0}, {1, 2, 2, true, 0}}, "HeadFrame/PetHP",
         "IRequestSender::UseItemOnPet(71,1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quenby::BagItems().items.clear();
        quenby::BagItems().pending.clear();
        for (const Item& item : c.items) {
            quenby::SimBagItem record;
            // Type 1000+position keeps every record distinct.
            record.typeId = 1000 + static_cast<uint32_t>(item.pos);
            record.useKind = item.kind;
            record.useOrder = item.order;
            record.usable = item.usable;
            // usableOnPet follows usable, so the pet bar case uses the same table.
            record.usableOnPet = item.usable;
            record.charges = item.charges;
            quenby::BagItems().items[{2, item.pos}] = record;
        }
        tb.Sim().ClearRequests();
        ClearHints();
        tb.RightClick(c.bar);
        if (c.expected.empty()) {
            EXPECT_TRUE(Hinted(L"没有可用的药品"));
        } else {
            EXPECT_TRUE(Requested(c.expected)) << ::testing::PrintToString(tb.Requests());
            // pending was cleared before the case, so exactly one entry shows that a single item
            // was used.
            EXPECT_EQ(quenby::BagItems().pending.size(), 1u);
        }
    }
    // A spent medicine is not used and shows nothing; a left click and battle do nothing.
    quenby::BagItems().items.clear();
    // A record with one charge left is expected to give neither a request nor a hint.
    quenby::SimBagItem spent;
    spent.useKind = 2;
    spent.charges = 1;
    quenby::BagItems().items[{2, 0}] = spent;
    tb.Sim().ClearRequests();
    ClearHints();
    tb.RightClick("HeadFrame/HP");
    EXPECT_TRUE(tb.Requests().empty());
    EXPECT_TRUE(tb.Hints().empty());
    // With charges back at 0, the left click and the right click in state 1 must still ask
    // nothing.
    quenby::BagItems().items[{2, 0}].charges = 0;
    tb.Click("HeadFrame/HP");
    tb.Sim().State().state = 1;
    tb.RightClick("HeadFrame/HP");
    EXPECT_TRUE(tb.Requests().empty());
}

// EatButton feeds pet 71 from the smallest stack the pet can use, and the first stack wins on
// equal counts. In these cases types 106019001 and 106019002 are fed, while 105019001 and
// 106018001 are not.
TEST_F(HeadFrameTest, TheSmallestStackOfPetFoodIsFed) {
    auto food = [](uint32_t type, uint16_t count, bool pet) {
        quenby::SimBagItem record;
        record.typeId = type;
        record.count = count;
        record.usableOnPet = pet;
        return record;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, quenby::SimBagItem>> items;
        std::string expected;
    } cases[] = {
        {"smaller stack first", {{0, food(106019001, 4, true)}, {3, food(106019002, 2, true)}},
         "IRequestSender::UseItemOnPet(71,3)"},
        {"equal stacks keep the first", {{1, food(106019001, 2, true)}, {3, food(106019002, 2, true)}},
         "IRequestSender::UseItemOnPet(71,1)"},
        {"not food", {{0, food(105019001, 1, true)}, {2, food(106018001, 1, true)}}, ""},
        {"not for pets", {{0, food(106019001, 1, false)}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quenby::BagItems().items.clear();
        for (const auto& [pos, record] : c.items)
            quenby::BagItems().items[{2, pos}] = record;
        tb.Sim().ClearRequests();
        ClearHints();
        tb.Click("HeadFrame/EatButton");
        if (c.expected.empty())
            EXPECT_TRUE(Hinted(L"没有可用的药品"));
        else
            EXPECT_TRUE(Requested(c.expected)) << ::testing::PrintToString(tb.Requests());
    }
    // With byPopularity at its maximum, feeding shows hint 2073 instead of a request.
    STRU_PET_SHOW_INFO& pet = quenby::FindCarriedPet(71)->show;
    pet.byPopularity = pet.byPopularityMax;
    ClearHints();
    tb.Click("HeadFrame/EatButton");
    EXPECT_TRUE(Hinted(L"忠诚已满"));
}

TEST_F(HeadFrameTest, APickedPlayerShowsTheTargetHeadAndItsMenu) {
    // The first word packs 200 in its high 16 bits and 150 in its low ones. The second word is
    // player 502, which makes a kind-0 target that shows the head and PlayerMenuFrame.
    tb.Publish(0x200802, (200u << 16) | 150u, 502);
    KZ::CHeadFrame* head = Head();
    EXPECT_EQ(head->m_byTargetKind, 0);
    EXPECT_TRUE(W("HeadFrame/PlayerTargetIcon")->isVisible());
    EXPECT_FALSE(W("HeadFrame/PlayerTargetIconBG")->isVisible());
    ASSERT_TRUE(tb.Shown(L"PlayerMenuFrame"));
    EXPECT_TRUE(MenuEnabled("Menu10")) << "state flags 0x20";
    EXPECT_TRUE(MenuEnabled("Menu15"));
    EXPECT_FALSE(MenuEnabled("Menu11")) << "the hero has no guild";

    // Hovering names the target; a right click on the bare screen clears it.
    CEGUI::MouseEventArgs move(W("HeadFrame/PlayerTargetIcon"));
    // The hover handler sets the target icon's tooltip to the name stored for player 502.
    head->OnTargetHover(move);
    EXPECT_EQ(Tip("HeadFrame/PlayerTargetIcon"), L"白衣剑客");
    // A right-button press with no window counts as the bare screen. It resets the kind to 255 and
    // reports the event handled even when no target is left.
    CEGUI::MouseEventArgs right(nullptr);
    right.button = CEGUI::RightButton;
    EXPECT_TRUE(head->OnSheetPressed(right));
    EXPECT_EQ(head->m_byTargetKind, 255);
    EXPECT_FALSE(W("HeadFrame/PlayerTargetIcon")->isVisible());
    EXPECT_TRUE(head->OnSheetPressed(right)) << "no target: still handled";

    // The hero himself: the player-only items stay off.
    tb.Wnd().ShowFrame(L"PlayerMenuFrame", false, true);
    // 10001 is the hero's own id, the same one used in the UseItem requests.
    tb.Publish(0x200802, (10u << 16) | 10u, 10001);
    EXPECT_FALSE(MenuEnabled("Menu10"));
    EXPECT_FALSE(MenuEnabled("Menu11"));

    // A player who has left clears the target and opens no menu.
    tb.Wnd().ShowFrame(L"PlayerMenuFrame", false, true);
    // Player 999 is not in the menu world, so the target is dropped.
    tb.Publish(0x200802, 0, 999);
    EXPECT_EQ(head->m_byTargetKind, 255);
    EXPECT_FALSE(tb.Shown(L"PlayerMenuFrame"));

    // An estate owner's model is kept without a head; a negative owner is ignored.
    tb.Publish(0x200801, 1, 502);
    EXPECT_EQ(head->m_byTargetKind, 1);
    EXPECT_EQ(head->m_dwTargetId, 502u);
    EXPECT_FALSE(W("HeadFrame/PlayerTargetIcon")->isVisible());
    tb.Publish(0x200800, 0x80000000u);
    tb.Publish(0x200801, 1, static_cast<uint32_t>(-5));
    EXPECT_EQ(head->m_byTargetKind, 255);
}

// The record holds a number and a 20-character name. The requester is cut to 12 characters; 13 are
// given here.
TEST_F(HeadFrameTest, DuelRequestsAndNoticesArriveOnTheHeadBars) {
    struct Record {
        uint32_t value;
        wchar_t name[20];
    } record{};
    std::wcscpy(record.name, L"一二三四五六七八九十甲乙丙");
    tb.Publish(0x200806, 0, reinterpret_cast<uintptr_t>(&record));
    auto* duel = dynamic_cast<KZ::CDuelFrame*>(tb.Wnd().GetDlg(L"DuelFrame", false));
    ASSERT_NE(duel, nullptr);
    EXPECT_EQ(std::wstring(duel->m_szRequester), L"一二三四五六七八九十甲乙") << "cut to 12";
    // In state 4 the name is still stored, but DuelFrame is not shown.
    tb.Sim().State().state = 4;
    std::wcscpy(record.name, L"阿明");
    tb.Publish(0x200806, 0, reinterpret_cast<uintptr_t>(&record));
    EXPECT_EQ(std::wstring(duel->m_szRequester), L"阿明");
    EXPECT_FALSE(tb.Shown(L"DuelFrame"));

    // The second word names the player. For 502, the name fills hint 13014's %s, while 999, an
    // unknown player, gives no hint.
    const uint32_t notice[2] = {0, 502};
    tb.Publish(0x200807, 0, reinterpret_cast<uintptr_t>(notice));
    EXPECT_TRUE(Hinted(L"白衣剑客来了"));
    ClearHints();
    const uint32_t stranger[2] = {0, 999};
    tb.Publish(0x200807, 0, reinterpret_cast<uintptr_t>(stranger));
    EXPECT_TRUE(tb.Hints().empty());
}

}  // namespace
