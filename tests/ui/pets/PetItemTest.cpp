// The pet and mount item windows: pages of the listed items, the use rules on a pet (the Use button
// and the quick use alike), the confirmations and their answers, the health-display mode, and the
// mount window's battle refusal and mount-book rule.
#include "PetFixture.h"

#include <cstdio>
#include <functional>

#include "frames/items/ShopSeams.h"
#include "frames/pets/CarItemFrame.h"
#include "frames/pets/PetItemFrame.h"
#include "quenby/HeroSheet.h"
#include "quenby/SimSheet.h"

namespace {

// A kind-6 bag item marked usable on pets, the base item of these tests; cases change single
// fields of it to reach each rule.
quenby::SimBagItem UsableItem(uint32_t typeId, uint16_t count = 1) {
    quenby::SimBagItem item = quenby::MakeBagItem(6, typeId, count, 20);
    item.usableOnPet = true;
    return item;
}

class PetItemTest : public PetFixture {
protected:
    void SetUp() override {
        PetFixture::SetUp();
        // Emptied so that each test lists only the items it places; bag 2 gets room for positions
        // up to 99, enough for the 95 of the paging test.
        quenby::BagItems().items.clear();
        quenby::BagItems().bagSizes[2] = 100;
        // Each id shows "hint <id>", the texts the cases match.
        for (uint32_t id : {7092u, 7001u, 7087u, 7090u, 7094u, 7091u, 2020u, 26014u, 9100u})
            tb.Sim().SetHintText(id, L"hint " + std::to_wstring(id));
        quenby::SimHint box;
        box.inRegionA = 0;
        box.msgBoxKind = 2;
        // Each of these box hints shows "box <id>", so a case can tell which confirmation opened.
        for (uint32_t id : {30008u, 2019u}) {
            box.text = L"box " + std::to_wstring(id);
            tb.Sim().SetHint(id, box);
        }
        // Filled with the pet's name, then the item's name, as the pet egg case checks.
        box.text = L"给%s使用%s？";
        tb.Sim().SetHint(2068, box);
    }
    KZ::CPetItemFrame* Items() { return dynamic_cast<KZ::CPetItemFrame*>(tb.Wnd().GetDlg(L"PetItemFrame", true)); }
    // The pet window's "使用物品" on its row `row` (1: 5002, kind 1, not in battle).
    void OpenOnPet(int row = 1) {
        Open();
        Choose(row);
        tb.Click("PetInfoFrame/ItemBtn");
        ASSERT_TRUE(tb.Shown(L"PetItemFrame"));
        tb.Sim().ClearRequests();
    }
    // Slot(7) gives "PetItemFrame/Slot07"; two digits always fit in the 8-byte buffer.
    std::string Slot(int k) {
        char name[8];
        std::snprintf(name, sizeof name, "%02d", k);
        return "PetItemFrame/Slot" + std::string(name);
    }
    // A slot counts as filled when its Image property is not empty.
    bool HasImage(int k) { return !tb.Window(Slot(k))->getProperty("Image").empty(); }
};

// 95 usable items: the table holds 90, the page bound comes from the bag's usable count.
TEST_F(PetItemTest, PagesShowTwentyEntriesOfTheNinetyEntryTable) {
    // Counts cycle 1, 2, 3 by position, so slot 1 (position 1) shows "2", and slot 0 with a count
    // of 1 shows no text.
    for (int pos = 0; pos < 95; ++pos)
        quenby::BagItems().items[{2, pos}] = UsableItem(106019001, static_cast<uint16_t>(pos % 3 + 1));
    OpenOnPet();
    EXPECT_EQ(Items()->GetListedCount(), 90);
    EXPECT_EQ(FromGuiString(tb.Window("PetItemFrame/Name")->getText()), L"宠物物品");
    EXPECT_EQ(FromGuiString(tb.Window("PetItemFrame/Desc")->getText()), L"请选择欲对青鳞蛟使用的物品");
    EXPECT_EQ(FromGuiString(tb.Window(Slot(1))->getText()), L"2") << "a stack above 1 shows its count";
    EXPECT_EQ(FromGuiString(tb.Window(Slot(0))->getText()), L"");
    // Five presses from page 0: the first four reach pages 1 to 4, and the fifth is refused
    // because page 5 would start at 100.
    for (int page = 1; page <= 5; ++page)
        tb.Click("PetItemFrame/NextPage");
    // The page comment says each page starts at page times 20 and has 20 slots. On page 4, slot k
    // is entry 80 + k, so slot 10 would be entry 90, one past the 90-entry table.
    EXPECT_EQ(Items()->GetPage(), 4) << "page 4 starts at entry 80; 100 is not below 95";
    EXPECT_EQ(tb.Window(Slot(0))->getID(), 80u);
    EXPECT_EQ(tb.Window(Slot(9))->getID(), 89u);
    EXPECT_TRUE(HasImage(9));
    EXPECT_FALSE(HasImage(10)) << "entries past the table leave their slots empty";
    // One page back: page 3 covers entries 60 to 79.
    tb.Click("PetItemFrame/LastPage");
    EXPECT_EQ(Items()->GetPage(), 3);
    EXPECT_EQ(tb.Window(Slot(19))->getID(), 79u);
}

// Each rule gives the same outcome from the Use button and from a right click on the slot.
TEST_F(PetItemTest, UseButtonAndQuickUseRunTheSameRules) {
    // An empty request means no request with the UseItemOnPet prefix at all, and an empty hint or
    // box means none was shown; opensExt expects the pet extension frame.
    struct Case {
        const char* what;
        int row;  // pet window row: 0 is 5001, the battle pet
        std::function<void(quenby::SimBagItem&, STRU_PET_SHOW_INFO&)> set;
        std::string request;  // "" none
        std::wstring hint;    // last hint, "" none
        std::wstring box;     // confirmation text, "" none
        bool opensExt = false;
    };
    auto plain = [](quenby::SimBagItem&, STRU_PET_SHOW_INFO&) {};
    // Sets the values the class-47 cases pass with: a loyalty maximum and value of 120 and
    // experience of 1500. Each failing case lowers one of them to 119 or 1499.
    auto loyal = [](STRU_PET_SHOW_INFO& p) {
        p.byPopularityMax = 120, p.byPopularity = 120, p.wExperience = 1500;
    };
    const std::vector<Case> cases = {
        {"plain", 1, plain, "IRequestSender::UseItemOnPet(5002,3)", L"", L""},
        {"refused on the pet", 1, [](auto& i, auto&) { i.petAllowed = false; }, "", L"hint 7001", L""},
        {"blocked", 1, [](auto& i, auto&) { i.unusableNow = true; }, "", L"hint 7092", L""},
        {"pet equipment", 1, [](auto& i, auto&) { i.equipment = true, i.equipPos = 2; },
         "IRequestSender::UseItemOnPetWithArgument(2,3,5002,2,0)", L"", L""},
        {"pet egg", 1, [](auto& i, auto&) { i.typeId = 106015003, i.hasRecords = true, i.data.name = L"灵兽蛋"; },
         "", L"", L"给青鳞蛟使用灵兽蛋？"},
        {"class 47 on the battle pet", 0, [&](auto& i, auto& p) { i.useClass = 47, loyal(p); }, "", L"hint 7087", L""},
        {"class 47, loyalty 119", 1, [&](auto& i, auto& p) { i.useClass = 47, loyal(p), p.byPopularityMax = 119; },
         "", L"hint 7090", L""},
        {"class 47, byte 41 at 119", 1, [&](auto& i, auto& p) { i.useClass = 47, loyal(p), p.byPopularity = 119; },
         "", L"hint 7094", L""},
        {"class 47, bar 1499", 1, [&](auto& i, auto& p) { i.useClass = 47, loyal(p), p.wExperience = 1499; },
         "", L"hint 7091", L""},
        {"class 47 passing", 1, [&](auto& i, auto& p) { i.useClass = 47, loyal(p); }, "", L"", L"box 30008"},
        {"class 40, no points", 1, [](auto& i, auto& p) {
             // Zeroes every attribute index from kPetConstitution through kPetTenacity; the case
             // expects hint 2020 and box 2019 together.
             i.useClass = 40;
             for (int k = kPetConstitution; k <= kPetTenacity; ++k)
                 p.wAttributes[k] = 0;
         },
         "", L"hint 2020", L"box 2019"},
        {"skill book", 1, [](auto& i, auto&) { i.kind = 59; }, "", L"", L"", true},
        {"skill book refused", 1, [](auto& i, auto&) { i.kind = 59, i.petAllowed = false; }, "", L"hint 7001", L""},
    };
    // Every case runs twice, once through the Use button and once through quick use; path names
    // the run in failure messages.
    for (const Case& c : cases) {
        for (bool quick : {false, true}) {
            const std::string path = std::string(c.what) + (quick ? " (quick use)" : " (Use button)");
            // The windows, pets and bag are reset per run, so the previous run's item, pet edits
            // and open frames do not carry over.
            if (tb.Shown(L"PetItemFrame"))
                tb.Click("PetItemFrame/CloseButton");
            tb.Wnd().HideFrameByName(L"PetInfoFrame");
            quenby::FillDemoPets();
            quenby::BagItems().items.clear();
            quenby::SimBagItem item = UsableItem(106019001);
            // The pet on the case's row is changed before the window opens, so the window reads
            // the changed pet.
            c.set(item, quenby::Pets().carried[static_cast<size_t>(c.row)].show);
            // Position 3 of bag 2, which is why requests carry 3, as in UseItemOnPet(5002,3).
            quenby::BagItems().items[{2, 3}] = item;
            OpenOnPet(c.row);
            // Only hints added after this point count at the find below.
            const size_t hintsBefore = tb.Hints().size();
            if (quick)
                Press(Slot(0), CEGUI::RightButton);
            else
                tb.Click("PetItemFrame/UseBtn");
            if (c.request.empty()) {
                EXPECT_EQ(Count("IRequestSender::UseItemOnPet"), 0u) << path;
            } else {
                EXPECT_TRUE(Requested(c.request)) << path;
            }
            const auto hints = tb.Hints();
            const bool hinted = std::find(hints.begin() + static_cast<long>(hintsBefore), hints.end(), c.hint) != hints.end();
            EXPECT_EQ(hinted, !c.hint.empty()) << path;
            EXPECT_EQ(tb.Shown(L"MessageFrame"), !c.box.empty()) << path;
            if (!c.box.empty()) {
                EXPECT_EQ(BoxText(), c.box) << path;
            }
            EXPECT_EQ(tb.Shown(L"PetExtFrame"), c.opensExt) << path;
            // Hidden so that the next run's Shown checks start from closed frames.
            tb.Wnd().HideFrameByName(L"MessageFrame");
            tb.Wnd().HideFrameByName(L"PetExtFrame");
        }
    }
}


// The pet went away while the window stayed open: both ways of use stop there, handled, and the
// window keeps what it showed (a refresh would list the item that came meanwhile).
TEST_F(PetItemTest, AMissingPetStopsTheUseWithoutARefresh) {
    quenby::BagItems().items[{2, 3}] = UsableItem(106019001);
    // Row 2 is 5003, the last carried pet, so pop_back removes exactly it.
    OpenOnPet(2);
    quenby::Pets().carried.pop_back();
    // This second item shows in slot 1 only if the window refreshes, which is what HasImage(1)
    // tests.
    quenby::BagItems().items[{2, 5}] = UsableItem(106019001);
    // The click still returns true: the window treats the press as handled even though nothing is
    // used.
    EXPECT_TRUE(tb.Click("PetItemFrame/UseBtn"));
    EXPECT_FALSE(HasImage(1)) << "no refresh";
    EXPECT_TRUE(Press(Slot(0), CEGUI::RightButton));
    EXPECT_FALSE(HasImage(1)) << "no refresh";
    EXPECT_EQ(Count("IRequestSender::UseItemOnPet"), 0u);
    // With the pet back the same click uses the item and refreshes.
    quenby::FillDemoPets();
    EXPECT_TRUE(tb.Click("PetItemFrame/UseBtn"));
    EXPECT_TRUE(Requested("IRequestSender::UseItemOnPet(5003,3)"));
    EXPECT_TRUE(HasImage(1));
}

// The confirmation's answer acts once, only for the question this window asked, and only with OK.
TEST_F(PetItemTest, ConfirmationAnswersAreMatchedByTag) {
    quenby::SimBagItem item = UsableItem(106019001);
    item.useClass = 47;
    quenby::BagItems().items[{2, 4}] = item;
    STRU_PET_SHOW_INFO& pet = quenby::Pets().carried[1].show;
    // Loyalty 130 and experience 2000 clear the class-47 checks (120 and 1500), so Use opens box
    // 30008 instead of hinting.
    pet.byPopularityMax = pet.byPopularity = 130;
    pet.wExperience = 2000;
    OpenOnPet();
    tb.Click("PetItemFrame/UseBtn");
    ASSERT_TRUE(tb.Shown(L"MessageFrame"));
    // Tags 2 and 77 belong to other questions; this window's tag is 1, as the later answers show.
    Answer(2, 2);  // another question's tag
    Answer(77, 2);
    EXPECT_EQ(Count("IRequestSender::UseItemOnPet"), 0u);
    // Answer 1 cancels, and the OK that follows on the same tag finds no question pending.
    Answer(1, 1);  // cancel
    EXPECT_EQ(Count("IRequestSender::UseItemOnPet"), 0u);
    Answer(1, 2);
    EXPECT_EQ(Count("IRequestSender::UseItemOnPet"), 0u) << "the cancelled question is answered";
    // A fresh question: the first OK sends and the second finds nothing pending.
    tb.Click("PetItemFrame/UseBtn");
    Answer(1, 2);
    Answer(1, 2);
    EXPECT_EQ(Count("IRequestSender::UseItemOnPet(5002,4)"), 1u) << "one request per question";
    // The item vanishes while the box is up: the refresh drops the selection and nothing is sent.
    Press(Slot(0));
    tb.Click("PetItemFrame/UseBtn");
    quenby::BagItems().items.erase({2, 4});
    tb.Publish(0x200424);
    EXPECT_EQ(Items()->GetSelectedEntry(), -1);
    Answer(1, 2);
    EXPECT_EQ(Count("IRequestSender::UseItemOnPet"), 1u);
}

// Mode 2 lists the health-display items for the spectator bar; a quick use closes the window only
// when the item was used.
TEST_F(PetItemTest, HealthDisplayModeUsesOnTheHandedTarget) {
    // Three kind-55 items at positions 0 to 2, with position 1 not usable on a player. The kind-6
    // pet item at position 5 is not listed in this mode.
    for (int pos = 0; pos < 3; ++pos) {
        quenby::SimBagItem item = quenby::MakeBagItem(55, 106055001, 5, 20);
        item.usableOnPlayer = pos != 1;
        quenby::BagItems().items[{2, pos}] = item;
    }
    quenby::BagItems().items[{2, 5}] = UsableItem(106019001);
    KZ::CPetItemFrame* items = Items();
    // Player id and mode are set before the window shows; the requests carry 880001 as the target.
    items->m_dwPlayerId = 880001;
    items->m_byMode = KZ::CPetItemFrame::kHealthMode;
    tb.Wnd().ShowFrame(L"PetItemFrame", true, true);
    tb.Sim().ClearRequests();
    EXPECT_EQ(items->GetListedCount(), 3) << "only kind 55";
    EXPECT_EQ(FromGuiString(tb.Window("PetItemFrame/Name")->getText()), L"显血物品");
    EXPECT_EQ(FromGuiString(tb.Window("PetItemFrame/UseBtn")->getText()), L"商城");
    EXPECT_EQ(FromGuiString(tb.Window("PetItemFrame/Desc")->getText()), L"显血道具:选择物品右键单击使用");
    EXPECT_TRUE(tb.Window("PetItemFrame/CompanyBtn")->isVisible());
    // Slot 1 holds position 1, the item not usable on a player.
    Press(Slot(1), CEGUI::RightButton);
    EXPECT_TRUE(tb.Shown(L"PetItemFrame")) << "an item not usable leaves the window open";
    EXPECT_EQ(Count("IHero::UseItem"), 0u);
    // A left press only selects; CompanyBtn then uses the item on the handed target and leaves the
    // window open.
    Press(Slot(0));
    tb.Click("PetItemFrame/CompanyBtn");
    EXPECT_TRUE(Requested("IHero::UseItem(2,0,880001)"));
    EXPECT_TRUE(tb.Shown(L"PetItemFrame"));
    // Three entries fill a single page, so NextPage stays on page 0.
    tb.Click("PetItemFrame/NextPage");
    EXPECT_EQ(items->GetPage(), 0);
    // In this mode UseBtn opens the personal shop instead of using an item.
    tb.Click("PetItemFrame/UseBtn");
    EXPECT_TRUE(tb.Shown(L"PersonalShopFrame"));
    // A quick use that goes through sends the request and closes the window, and closing puts the
    // mode back to kUseMode.
    Press(Slot(2), CEGUI::RightButton);
    EXPECT_TRUE(Requested("IHero::UseItem(2,2,880001)"));
    EXPECT_FALSE(tb.Shown(L"PetItemFrame"));
    EXPECT_EQ(items->m_byMode, KZ::CPetItemFrame::kUseMode) << "closing goes back to mode 0";
}

class CarItemTest : public PetItemTest {
protected:
    void SetUp() override {
        PetItemTest::SetUp();
        // Two mounts, ids 7 and 9. Positions 0 (kind 6) and 1 (kind 68) are usable on mounts.
        // Position 2 is a pet-only item and stays unlisted, which gives 2 listed entries.
        STRU_MOUNT_INFO mount;
        mount.nId = 7, mount.strName = L"赤兔";
        quenby::Sheet().mounts[7] = mount;
        mount.nId = 9, mount.strName = L"踏雪";
        quenby::Sheet().mounts[9] = mount;
        for (int pos = 0; pos < 2; ++pos) {
            quenby::SimBagItem item = quenby::MakeBagItem(pos == 0 ? 6 : 68, 106068101, 3, 20);
            item.usableOnMount = true;
            quenby::BagItems().items[{2, pos}] = item;
        }
        quenby::BagItems().items[{2, 2}] = UsableItem(106019001);  // for pets only
    }
    KZ::CCarItemFrame* Cars() { return dynamic_cast<KZ::CCarItemFrame*>(tb.Wnd().GetDlg(L"CarItemFrame", true)); }
    void OpenOnMount(int32_t index) {
        // The target is taken from the index at this point, so the description keeps naming that
        // mount; later uses follow the index as SetMountIndex changes it.
        Cars()->SetMountIndex(index);
        Cars()->SetTargetMount();
        tb.Wnd().ToggleFrame(L"CarItemFrame");
        tb.Sim().ClearRequests();
    }
};

TEST_F(CarItemTest, MountItemsAreUsedOnTheChosenMount) {
    // Index 1 is mount 9, as the description and the request show.
    OpenOnMount(1);
    EXPECT_EQ(Cars()->GetListedCount(), 2);
    EXPECT_EQ(FromGuiString(tb.Window("CarItemFrame/Name")->getText()), L"坐骑物品");
    EXPECT_EQ(FromGuiString(tb.Window("CarItemFrame/Desc")->getText()), L"请选择欲对踏雪使用的物品");
    EXPECT_FALSE(tb.Window("CarItemFrame/CompanyBtn")->isVisible());
    tb.Click("CarItemFrame/UseBtn");
    EXPECT_TRUE(Requested("IRequestSender::UseItemOnMount(9,0)"));
    // The mount window's selection moves on: uses follow it, the description stays.
    Cars()->SetMountIndex(0);
    Press("CarItemFrame/Slot00", CEGUI::RightButton);
    EXPECT_TRUE(Requested("IRequestSender::UseItemOnMount(7,0)"));
    EXPECT_EQ(FromGuiString(tb.Window("CarItemFrame/Desc")->getText()), L"请选择欲对踏雪使用的物品");
    // A mount book opens the mount window instead.
    Press("CarItemFrame/Slot01", CEGUI::RightButton);
    EXPECT_TRUE(tb.Shown(L"CarInfoFrame"));
    EXPECT_EQ(Count("IRequestSender::UseItemOnMount"), 2u);
    // The published message carries a hint id as its first value, and hint 9100 is shown.
    tb.Publish(0x2011B1, 9100, 0);
    EXPECT_EQ(LastHint(), L"hint 9100");
}

TEST_F(CarItemTest, BattleRefusesBothWaysOfUse) {
    OpenOnMount(0);
    // Slot 1 is selected before the battle starts; the refused right press on slot 0 must leave
    // this selection in place.
    Press("CarItemFrame/Slot01");
    tb.Sim().State().state = 1;
    Press("CarItemFrame/Slot00", CEGUI::RightButton);
    EXPECT_EQ(LastHint(), L"hint 26014");
    EXPECT_EQ(Cars()->GetSelectedEntry(), 1) << "refused before the selection moves";
    tb.Click("CarItemFrame/UseBtn");
    EXPECT_EQ(Count("IRequestSender::UseItemOnMount"), 0u);
    EXPECT_FALSE(tb.Shown(L"CarInfoFrame"));
    // Back out of battle; closing the window resets the selection to 0.
    tb.Sim().State().state = 0;
    tb.Click("CarItemFrame/CloseButton");
    EXPECT_FALSE(tb.Shown(L"CarItemFrame"));
    EXPECT_EQ(Cars()->GetSelectedEntry(), 0);
}

}  // namespace
