// The reformation window beside the bag: its kernels, placing and releasing items (held in the bag
// they came from), each page's checks and requests, the answer to its own request only, the progress
// runs, closing, and the stone confirmation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BagFixture.h"
#include "Recorder.h"
#include "frames/items/ReformationFrame.h"
#include "quenby/SimHelp.h"
#include "quenby/SimItemOps.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowExt.h"

namespace {

using KZ::CReformationFrame;

TEST(ReformationKernels, RatesCostsAndLimits) {
    struct Rate {
        int rowRate, level, essence;
        float rate;
    };
    // q = e x 10 / L; p = q^0.2 to one decimal.
    for (const Rate& c : std::vector<Rate>{{60, 50, 5, 60.f}, {60, 40, 4, 60.f}, {50, 100, 3, 40.f}, {60, 10, 10, 96.f},
                                          {40, 80, 2, 32.f}})
        EXPECT_FLOAT_EQ(CReformationFrame::CalcStarSmashRate(static_cast<int8_t>(c.rowRate),
                                                             static_cast<uint8_t>(c.level),
                                                             static_cast<uint8_t>(c.essence)),
                        c.rate)
            << c.rowRate << " " << c.level << " " << c.essence;
    // Bought success point number 0 costs 9. Number 14, the fifteenth, is 905, the same total that
    // StarSmashCostCheckAndBoughtPoints spends on fifteen points before its counter reads 0.
    EXPECT_EQ(CReformationFrame::SuccessPointCost(0), 9);
    EXPECT_EQ(CReformationFrame::SuccessPointCost(14), 905);

    // Each row expects the smaller of ganjiang / perG and moye / perM. {10, 2, 3, 1} gives min(3,
    // 2) = 2, and {9, 9, 3, 1} gives min(3, 9) = 3. A zero per-unit count, as in {5, 5, 0, 1},
    // gives 0 rather than dividing by zero.
    struct Max {
        int ganjiang, moye, perG, perM, most;
    };
    for (const Max& c : std::vector<Max>{{10, 2, 3, 1, 2}, {10, 0, 3, 1, 0}, {9, 9, 3, 1, 3}, {5, 5, 0, 1, 0}})
        EXPECT_EQ(CReformationFrame::MaxSynthesisCount(static_cast<uint16_t>(c.ganjiang), static_cast<uint16_t>(c.moye),
                                                       static_cast<uint8_t>(c.perG), static_cast<uint8_t>(c.perM)),
                  c.most)
            << c.ganjiang << "/" << c.perG << " " << c.moye << "/" << c.perM;

    // The most Moye allowed for a rate and a level difference. The rows include the step from 9 at
    // a difference of 19 to 17 at 20, so a change of one in the difference can move the limit by
    // more than one.
    struct Moye {
        int rate, diff, most;
    };
    for (const Moye& c : std::vector<Moye>{{60, 19, 9}, {60, 20, 17}, {100, 0, 1}, {80, 45, 13}})
        EXPECT_EQ(CReformationFrame::CalcMaxMoyeCount(static_cast<uint8_t>(c.rate), c.diff), c.most) << c.rate << " " << c.diff;
    // Two Moye at 15 give 5.714. Three give 5.714 x 3 / 2 ≈ 8.57, the figure the transfer page
    // shows in StarTransferOrderBoxesAndMoye. Zero Moye gives no bonus at all.
    EXPECT_NEAR(CReformationFrame::MoyeBonus(15, 2), 5.714, 0.001);
    EXPECT_EQ(CReformationFrame::MoyeBonus(15, 0), 0.0);

    // The results come back through the two out-pointers. The first call gives the level 4 and
    // count 13 that the transfer page prints for a level-35 receiver and a six-star giver.
    int32_t level = 0, count = 0;
    CReformationFrame::TransferNeeds(35, 6, 15, &level, &count);
    EXPECT_EQ(level, 4);
    EXPECT_EQ(count, 13);
    CReformationFrame::TransferNeeds(30, 2, 0, &level, &count);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(count, 3);

    // Codes with no part index, such as 1, give -1.
    for (auto [code, index] : std::vector<std::pair<int, int>>{{58, 0}, {60, 4}, {61, 12}, {185, 11}, {1, -1}})
        EXPECT_EQ(CReformationFrame::PartIndexOf(static_cast<uint8_t>(code)), index) << code;
    // Each page maps to the operation number that leads its request string: page 0 to 4, page 1 to
    // 6, page 2 to 2 and page 5 to 3. Pages 3 and 255 have no operation and give 0.
    for (auto [page, op] : std::vector<std::pair<int, int>>{{0, 4}, {1, 6}, {2, 2}, {5, 3}, {3, 0}, {255, 0}})
        EXPECT_EQ(CReformationFrame::OperationOfPage(static_cast<uint8_t>(page)), op) << page;
}

// Builds on BagFixture's bag and adds helpers for the reformation window. Every placement or press
// starts with a click on the window's caption.
class ReformFixture : public BagFixture {
protected:
    void SetUp() override {
        BagFixture::SetUp();
        // This answers the free-position lookup with position 30, so the main bag counts as having
        // room. ActionRefusals sets it to -1 to make the bag manager look for space itself.
        quenby::BagItems().managerPlace = 30;
        quenby::HelpWorld().gold = 5000;
        quenby::HelpWorld().crystal = 5000;
        // These hint ids are registered so that a refusal shows up in LastHint() under its id.
        for (uint32_t id : {7046u, 7108u, 7037u, 7035u, 8005u, 7021u, 7109u, 8007u, 9050u, 21003u})
            Hint(id);
        // Message-box hints of kind 2. 7096 formats %s, and
        // StarTransferAsksWhenTheReceiverLacksTheStarFlag expects the receiver's name in that
        // place.
        quenby::SimHint box;
        box.msgBoxKind = 2;
        box.text = L"box7095";
        tb.Sim().SetHint(7095, box);
        box.text = L"box7096:%s";
        tb.Sim().SetHint(7096, box);
    }
    CReformationFrame* Reform() {
        return dynamic_cast<CReformationFrame*>(tb.Wnd().GetDlg(L"ReformationFrame", true));
    }
    // The bag's way: the page, then the window shown.
    void OpenAt(uint8_t page) {
        Open();
        Reform()->SetPage(page);
        tb.Wnd().ShowFrame(L"ReformationFrame", true, true);
    }
    // A one-count kind-1 item. Equipment kind and first attribute kind are both 58: code 58 maps
    // to part index 0, and 58 is also the part field in the smash-row keys {1, level, 58, star}.
    // The star limit is 12.
    quenby::SimBagItem& Equip(int32_t pos, uint32_t typeId, int32_t level, uint8_t quality = 2, uint8_t star = 0,
                              int32_t bag = 2) {
        quenby::SimBagItem& item = Put(bag, pos, 1, 1, typeId);
        item.level = level;
        item.qualityKey = quality;
        item.starLevel = star;
        item.starLimit = 12;
        item.equipmentKind = 58;
        item.attribKind1 = 58;
        item.name = L"玄铁重剑";
        item.pictureNumber = 12;
        return item;
    }
    // The essence level goes into both level and attribs[0], so whichever of the two the window
    // reads sees the same value.
    quenby::SimBagItem& Essence(int32_t pos, int32_t kind, uint16_t count, uint32_t level, uint32_t typeId,
                                int32_t bag = 2) {
        quenby::SimBagItem& item = Put(bag, pos, kind, count, typeId);
        item.level = static_cast<int32_t>(level);
        item.attribs.attribs[0] = level;
        return item;
    }
    // Indexed by the current page. Empty strings mark slots that page lacks, and pages 3 and 4
    // have none, so call this only on pages 0, 1, 2 and 5.
    std::string SlotPath(int slot) {
        static const char* const pages[6][4] = {
            {"ReformationFrame/EnhanceItem1", "ReformationFrame/EnhanceItem2", "ReformationFrame/EnhanceItem3",
             "ReformationFrame/EnhanceItem4"},
            {"ReformationFrame/AlchemyItem1", "ReformationFrame/AlchemyItem2", "ReformationFrame/AlchemyItem3", ""},
            {"ReformationFrame/HEnhanceItem0", "ReformationFrame/HEnhanceItem1", "ReformationFrame/HEnhanceItem2", ""},
            {},
            {},
            {"ReformationFrame/ZEnhanceItem0", "ReformationFrame/ZEnhanceItem1", "ReformationFrame/ZEnhanceItem2",
             "ReformationFrame/ZEnhanceItem3"}};
        return pages[Reform()->GetPage()][slot];
    }
    // Picks up the item at (bag, pos) and clicks the window's slot with it.
    void Place(int slot, int32_t pos, int32_t bag = 2) {
        CEGUI::STRU_PICKUP_INFO& info = Pickup();
        info.kind = 1;
        info.container = bag;
        info.index = pos;
        tb.Click("ReformationFrame/Name");
        tb.Click(SlotPath(slot));
        // The pickup is reset afterwards, so later clicks don't carry the item into another slot.
        info = CEGUI::STRU_PICKUP_INFO();
    }
    // A press on the caption first keeps each button press a click of its own.
    void Press(const std::string& path) {
        tb.Click("ReformationFrame/Name");
        tb.Click(path);
    }
    // Right-clicks are used for releasing; the caption gets a right-click first, matching the
    // click pattern in Place.
    void Release(int slot) {
        tb.RightClick("ReformationFrame/Name");
        tb.RightClick(SlotPath(slot));
    }
    // The held set is keyed by (bag, position). A position in it is locked by some window, and
    // placing it again gets 7046.
    bool Held(int32_t bag, int32_t pos) { return quenby::BagItems().held.count({bag, pos}) != 0; }
    bool IsSlotFilledAt(int s) { return KZ::IsSlotFilled(Reform()->GetSlot(s)); }
    std::string Text(const std::string& path) { return tb.Window(path)->getText().c_str(); }
    std::wstring Rich(const std::string& path) {
        auto* edit = dynamic_cast<CEGUI::CRichEdit*>(tb.Window(path));
        return edit ? edit->StreamOut() : L"(no rich edit)";
    }
    // Only requests whose text starts with the operation call are kept. rfind with a start of 0 is
    // a prefix check.
    std::vector<std::string> ItemRequests() {
        std::vector<std::string> out;
        for (const auto& r : tb.Requests())
            if (r.rfind("IHero::RequestItemOperation", 0) == 0)
                out.push_back(r);
        return out;
    }
    void Result(int32_t code, int8_t op) { quenby::PublishItemOpResult(code, op); }
    // One tick of 1000 per second. Run requests go out on later update calls, not at the press
    // itself.
    void Seconds(int n) {
        for (int i = 0; i < n; ++i)
            tb.Tick(1000);
    }
    // Star smashing ready: sword (level 40, star 2) at 0, essence level 4 at 1, luck stone at 2.
    void StockSmash() {
        Equip(0, 401001, 40, 3, 2);
        Essence(1, 20, 6, 4, 410004);
        // Kind 23 with attribute 57 set to 10 adds 10 points to the rate, which is why the shown
        // rate goes from 60.0% to 70.0%.
        quenby::SimBagItem& luck = Put(2, 2, 23, 3, 420001);
        luck.attribs.attribs[57] = 10;
        // The key matches the sword: level 40, part 58 and star 2. The fourth field is the cost,
        // since StarSmashCostCheckAndBoughtPoints changes it through .cost and CurCoin shows 1500.
        quenby::ItemOps().smashRows[{1, 40, 58, 2}] = STRU_STAR_SMASH_ROW{60, 24, 12, 1500};
    }
};

TEST_F(ReformFixture, PagesAcceptTheirKindsAndHoldItemsInTheirOwnBag) {
    struct Case {
        uint8_t page;
        int slot;
        int32_t kind;
        bool mainFilled;  // slot 0 (and slot 1 on page 5) filled first
        bool accepted;
    };
    // Page 0: slot 0 takes kind 5 or 49 at slot 3. Slot 1 takes essence kind 20, and slot 2 takes
    // stones 23 or 24, both only after the main item. Page 1 takes kind 20, then 21, then 5. Page
    // 2 takes equipment, then more equipment and a kind-17 stone behind it. Page 5 needs both
    // items before its Moye slot 2 and essence slot 3.
    const std::vector<Case> cases = {
        {0, 0, 5, false, true},  {0, 1, 20, true, true},  {0, 1, 21, true, false}, {0, 1, 20, false, false},
        {0, 2, 23, true, true},  {0, 2, 24, true, true},  {0, 2, 23, false, false}, {0, 3, 49, false, true},
        {1, 0, 20, false, true}, {1, 0, 21, false, false}, {1, 1, 21, false, true}, {1, 2, 5, false, true},
        {2, 0, 1, false, true},  {2, 0, 20, false, false}, {2, 1, 1, true, true},  {2, 1, 1, false, false},
        {2, 2, 17, true, true},  {2, 2, 17, false, false}, {5, 0, 1, false, true}, {5, 2, 21, true, true},
        {5, 2, 21, false, false}, {5, 3, 20, true, true}, {5, 3, 21, true, false},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty bag and a fresh fixture, so a hold left by one case can't
        // refuse the next.
        quenby::ResetBagItems();
        SetUp();
        // A row for level 40 at star 0, so the quality-2, star-0 sword used as the main item is
        // accepted on page 0.
        quenby::ItemOps().smashRows[{1, 40, 58, 0}] = STRU_STAR_SMASH_ROW{60, 1, 1, 10};
        OpenAt(c.page);
        if (c.mainFilled) {
            // Page 5 needs a giver in slot 1 as well. It is given three stars so it has something
            // to transfer.
            Equip(10, 500, 40);
            Place(0, 10);
            if (c.page == 5) {
                Equip(11, 501, 30, 2, 3);
                Place(1, 11);
            }
        }
        // From the warehouse-side bag 3: the hold is taken there, not in the main bag.
        Essence(4, c.kind, 2, 9, 600, 3);
        // The slot has to record both the position and bag 3. If it kept the position alone, it
        // would point at the main bag's cell 4.
        Place(c.slot, 4, 3);
        const STRU_ITEM_SLOT_REF& slot = Reform()->GetSlot(c.slot);
        EXPECT_EQ(slot.position == 4 && slot.bagId == 3, c.accepted) << int(c.page) << " " << c.slot << " " << c.kind;
        EXPECT_EQ(Held(3, 4), c.accepted) << int(c.page) << " " << c.slot << " " << c.kind;
        EXPECT_FALSE(Held(2, 4));
        // OnClose is called directly, so the release is checked apart from any frame hiding.
        Reform()->OnClose(CEGUI::EventArgs());
        EXPECT_FALSE(Held(3, 4)) << "closing releases in the item's own bag";
    }
}

TEST_F(ReformFixture, PlacingRefusalsAndRightClicks) {
    StockSmash();
    Equip(5, 401002, 40);
    // The essence has to be at least a tenth of the equipment's level: level 4 fits a level-40
    // sword and level 3 does not.
    Essence(6, 20, 2, 3, 410003);  // level 3 is below a tenth of level 40
    OpenAt(0);
    Place(0, 0);
    ASSERT_TRUE(Held(2, 0));
    Place(1, 6);
    EXPECT_FALSE(IsSlotFilledAt(1));
    Place(1, 1);
    EXPECT_EQ(Reform()->GetSlot(1).position, 1);
    // A filled slot keeps its item and the new one is not held.
    Place(0, 5);
    EXPECT_EQ(Reform()->GetSlot(0).position, 0);
    EXPECT_FALSE(Held(2, 5));
    // A position some window holds already is refused with 7046.
    quenby::BagItems().held.insert({2, 2});
    Place(2, 2);
    EXPECT_EQ(LastHint(), L"7046");
    EXPECT_FALSE(IsSlotFilledAt(2));
    quenby::BagItems().held.erase({2, 2});
    Place(2, 2);
    ASSERT_TRUE(IsSlotFilledAt(2));
    // Right-clicking the essence releases only it; right-clicking the sword releases all.
    Release(1);
    EXPECT_FALSE(IsSlotFilledAt(1));
    EXPECT_FALSE(Held(2, 1));
    EXPECT_TRUE(Held(2, 0) && Held(2, 2));
    Release(0);
    for (int s = 0; s < 4; ++s)
        EXPECT_FALSE(IsSlotFilledAt(s)) << s;
    EXPECT_FALSE(Held(2, 0) || Held(2, 2));
}

// Without a smashRows entry for the sword's level, part and star, placing it gets 7108 and the
// slot stays empty.
TEST_F(ReformFixture, EquipmentWithoutAStarRowIsRefused) {
    Equip(0, 401001, 40, 3, 2);
    OpenAt(0);
    Place(0, 0);
    EXPECT_EQ(LastHint(), L"7108");
    EXPECT_FALSE(IsSlotFilledAt(0));
}

TEST_F(ReformFixture, InUseMarkerShowsOnThePlacedItemsOwnCell) {
    StockSmash();
    // A second sword at cell 5 shows that the lock image follows the item's own cell (LockImg05),
    // not the cell the slot number would suggest.
    Equip(5, 401001, 40, 3, 2);
    quenby::ItemOps().smashRows[{1, 40, 58, 2}] = STRU_STAR_SMASH_ROW{60, 24, 12, 1500};
    OpenAt(0);
    Place(0, 5);
    EXPECT_TRUE(tb.Window("PlayerItemFrame/LockImg05")->isVisible());
    EXPECT_FALSE(tb.Window("PlayerItemFrame/LockImg02")->isVisible());
    Release(0);
    EXPECT_FALSE(tb.Window("PlayerItemFrame/LockImg05")->isVisible());
}

TEST_F(ReformFixture, StarSmashRatesRunsAndAnswers) {
    StockSmash();
    OpenAt(0);
    Place(0, 0);
    Place(1, 1);
    // Essence 4 on a level-40 sword gives q = 1, so the row's own 60 is shown to one decimal.
    EXPECT_EQ(Text("ReformationFrame/Percentage4"), "60.0%");
    EXPECT_EQ(Text("ReformationFrame/CurCoin"), "1500");
    Place(2, 2);
    EXPECT_EQ(Text("ReformationFrame/Percentage4"), "70.0%");
    EXPECT_FALSE(tb.Window("ReformationFrame/StarBtn")->isDisabled());

    // The request goes out at the second update call after the start.
    tb.Sim().ClearRequests();
    Press("ReformationFrame/StarBtn");
    EXPECT_TRUE(Reform()->IsRunning());
    Seconds(3);
    ASSERT_EQ(ItemRequests().size(), 1u);
    // Records come in slot order as bag:position x count # type, followed by two zeros. Operation
    // 4 is page 0's, as OperationOfPage says.
    EXPECT_EQ(ItemRequests()[0],
              "IHero::RequestItemOperation(4,2:0x1#401001,2:1x6#410004,2:2x3#420001,0,0)");

    // Another operation's answer is not this window's.
    Result(KZ::kItemOpSuccess, KZ::kItemOpDecompose);
    // An answer for another operation leaves the stack of three stones as it was and plays no
    // effect.
    EXPECT_EQ(Reform()->GetSlot(2).count, 3);
    EXPECT_EQ(CEGUI::CWindowExt::GetParticle(tb.Window("ReformationFrame/EffectSuccess")), nullptr);

    // Its own answer: the success effect plays and one stone is used.
    Result(KZ::kItemOpSuccess, KZ::kItemOpStarSmash);
    EXPECT_NE(CEGUI::CWindowExt::GetParticle(tb.Window("ReformationFrame/EffectSuccess")), nullptr);
    EXPECT_EQ(Reform()->GetSlot(2).count, 2);
    // After the answer the items stay placed and held for another run. Only the running state
    // ends.
    EXPECT_TRUE(Held(2, 0) && Held(2, 1) && Held(2, 2));
    EXPECT_FALSE(Reform()->IsRunning());
    // A second answer with no request out changes nothing.
    Result(KZ::kItemOpSuccess, KZ::kItemOpStarSmash);
    EXPECT_EQ(Reform()->GetSlot(2).count, 2);
}

TEST_F(ReformFixture, StarSmashCostCheckAndBoughtPoints) {
    StockSmash();
    // Gold 100 plus crystal 50 pay 150 together. A cost of 151 is refused with 7035 and 150 is
    // enough, so the check adds both currencies.
    quenby::ItemOps().smashRows[{1, 40, 58, 2}].cost = 151;
    quenby::HelpWorld().gold = 100;
    quenby::HelpWorld().crystal = 50;
    OpenAt(0);
    Place(0, 0);
    Place(1, 1);
    tb.Sim().ClearRequests();
    Press("ReformationFrame/StarBtn");
    EXPECT_EQ(LastHint(), L"7035");
    EXPECT_FALSE(Reform()->IsRunning());
    quenby::ItemOps().smashRows[{1, 40, 58, 2}].cost = 150;
    Press("ReformationFrame/StarBtn");
    EXPECT_TRUE(Reform()->IsRunning());

    // Fifteen points cost 905 in all; the sixteenth is refused.
    quenby::ItemOps().successPoints = 905;
    for (int i = 0; i < 15; ++i) {
        tb.Click("ReformationFrame/Name");
        tb.Click("ReformationFrame/AddSucBtn");
    }
    EXPECT_EQ(Reform()->GetAddedPoints(), 15);
    // The bought points show as a whole percent beside the rate.
    EXPECT_EQ(Text("ReformationFrame/Percentage4_1"), "15%");
    EXPECT_EQ(Text("ReformationFrame/Percentage4CurCoin"), "0");
    tb.Click("ReformationFrame/Name");
    tb.Click("ReformationFrame/AddSucBtn");
    EXPECT_EQ(Reform()->GetAddedPoints(), 15);
}

TEST_F(ReformFixture, SynthesisCountsRunsAndStops) {
    Essence(0, 20, 10, 3, 410003);
    Essence(1, 21, 2, 1, 411001);
    // The recipe takes three level-3 essences and one Moye per synthesis. The max button gives 0
    // while the Moye slot is empty. With it filled it gives min(10 / 3, 2 / 1) = 2.
    quenby::ItemOps().recipes[410003] = STRU_SYNTHESIS_RECIPE{3, 1};
    OpenAt(1);
    Place(0, 0);
    Press("ReformationFrame/Page4Max");
    EXPECT_EQ(Text("ReformationFrame/Percentage5"), "0");
    Place(1, 1);
    Press("ReformationFrame/Page4Max");
    EXPECT_EQ(Text("ReformationFrame/Percentage5"), "2");
    // A typed count above the most is cut back on the next key.
    tb.Window("ReformationFrame/Percentage5")->setText("5");
    // The cap is applied in the key-down handler, so setText alone leaves the 5 in place until a
    // key event fires.
    CEGUI::KeyEventArgs key(tb.Window("ReformationFrame/Percentage5"));
    tb.Window("ReformationFrame/Percentage5")->fireEvent(CEGUI::Window::EventKeyDown, key);
    EXPECT_EQ(Text("ReformationFrame/Percentage5"), "2");

    // Three runs: each request waits for the answer to the one before.
    quenby::ItemOps().recipes[410003] = STRU_SYNTHESIS_RECIPE{1, 1};
    tb.Window("ReformationFrame/Percentage5")->setText("3");
    tb.Sim().ClearRequests();
    Press("ReformationFrame/GoldBtn");
    Seconds(3);
    ASSERT_EQ(ItemRequests().size(), 1u);
    // Operation 6 is synthesis. The ganjiang stack of 10 comes first, then the Moye stack of 2.
    EXPECT_EQ(ItemRequests()[0], "IHero::RequestItemOperation(6,2:0x10#410003,2:1x2#411001,0,0)");
    Seconds(3);
    // While the first answer is outstanding, more time sends nothing.
    EXPECT_EQ(ItemRequests().size(), 1u);
    Result(KZ::kItemOpSuccess, KZ::kItemOpSynthesis);
    Seconds(3);
    EXPECT_EQ(ItemRequests().size(), 2u);
    // A failure ends the run instead of counting as a synthesis done.
    Result(5, KZ::kItemOpSynthesis);
    EXPECT_FALSE(Reform()->IsRunning());
    Seconds(3);
    EXPECT_EQ(ItemRequests().size(), 2u);

    // A typed count above 255 is cut to 255, not wrapped to 44.
    dynamic_cast<CEGUI::Editbox*>(tb.Window("ReformationFrame/Percentage5"))->setMaxTextLength(5);
    tb.Window("ReformationFrame/Percentage5")->setText("300");
    Press("ReformationFrame/GoldBtn");
    EXPECT_EQ(Reform()->GetRepeatsWanted(), 255);
}

TEST_F(ReformFixture, SynthesisDescription) {
    struct Case {
        uint32_t level;
        const wchar_t* text;
    };
    // Level 3 gets the recipe sentence with the next level, 4. Level 10 gets the sentence saying
    // it can't be raised. Both begin with the same run of spaces.
    for (const Case& c : std::vector<Case>{{3, L"       3个3级干将精华和1个莫邪精华合成一个4级干将精华"},
                                           {10, L"       10级干将精华无法在提升等级"}}) {
        Essence(0, 20, 10, c.level, 410003);
        Essence(1, 21, 2, 1, 411001);
        quenby::ItemOps().recipes[410003] = STRU_SYNTHESIS_RECIPE{3, 1};
        OpenAt(1);
        Place(0, 0);
        Place(1, 1);
        EXPECT_TRUE(tb.Window("ReformationFrame/Page4Desc")->isVisible());
        EXPECT_EQ(Rich("ReformationFrame/Page4Desc"), c.text);
        // Closing between cases releases the holds, so the next case can place cells 0 and 1
        // again.
        Reform()->OnClose(CEGUI::EventArgs());
    }
}

TEST_F(ReformFixture, RecastChecksTextsAndResult) {
    struct Case {
        uint8_t quality, materialQuality;
        uint32_t materialType;
        bool stone;
        const wchar_t* hint;  // empty: the request goes out
    };
    // Each row is main quality, material quality, material type and whether a kind-17 stone is
    // placed. 7021 marks a material refused for its quality or type, 8005 a missing stone, and an
    // empty hint means the operation-2 request goes out.
    const std::vector<Case> cases = {
        {2, 1, 401001, true, L""},     {2, 0, 401001, true, L"7021"}, {3, 2, 401002, true, L"7021"},
        {4, 3, 401001, true, L""},     {2, 2, 401001, false, L"8005"},
    };
    for (const Case& c : cases) {
        // The bag is reset and the fixture rebuilt for each row, as in
        // PagesAcceptTheirKindsAndHoldItemsInTheirOwnBag.
        quenby::ResetBagItems();
        SetUp();
        Equip(0, 401001, 35, c.quality);
        Equip(1, c.materialType, 35, c.materialQuality);
        if (c.stone)
            Put(2, 2, 17, 1, 430003);
        OpenAt(2);
        Place(0, 0);
        Place(1, 1);
        if (c.stone)
            Place(2, 2);
        tb.Sim().ClearRequests();
        Press("ReformationFrame/ChangeBtn");
        // An empty hint string means the request should be sent.
        if (*c.hint) {
            EXPECT_EQ(LastHint(), c.hint) << int(c.quality) << " " << int(c.materialQuality);
            EXPECT_TRUE(ItemRequests().empty());
        } else {
            ASSERT_EQ(ItemRequests().size(), 1u) << int(c.quality);
            EXPECT_EQ(ItemRequests()[0].substr(0, 30), "IHero::RequestItemOperation(2,");
        }
        Reform()->OnClose(CEGUI::EventArgs());
    }

    // Texts by quality, and the slots empty themselves on the result.
    Equip(0, 401001, 35, 4);
    Equip(1, 401001, 35, 3);
    Put(2, 2, 17, 1, 430003);
    OpenAt(2);
    // Before anything is placed, the first line asks for the equipment. Placing it changes all
    // three lines to texts about this item.
    EXPECT_EQ(Rich("ReformationFrame/HDesc1"), L"请放入需要重铸的装备（品质至少为蓝色）");
    Place(0, 0);
    EXPECT_EQ(Rich("ReformationFrame/HDesc1"), L"该装备属性将会被重铸");
    EXPECT_EQ(Rich("ReformationFrame/HDesc2"), L"至少需要紫色品质以上的玄铁重剑");
    EXPECT_EQ(Rich("ReformationFrame/HDesc3"), L"需要消耗一块3等级以上的紫光萤石");
    Place(1, 1);
    Place(2, 2);
    Press("ReformationFrame/ChangeBtn");
    // A recast success empties and releases all three slots, and the first line goes back to its
    // empty-window text.
    Result(KZ::kItemOpSuccess, KZ::kItemOpRecast);
    for (int s = 0; s < 3; ++s)
        EXPECT_FALSE(IsSlotFilledAt(s)) << s;
    EXPECT_FALSE(Held(2, 0) || Held(2, 1) || Held(2, 2));
    EXPECT_EQ(Rich("ReformationFrame/HDesc1"), L"请放入需要重铸的装备（品质至少为蓝色）");
}

TEST_F(ReformFixture, StarTransferOrderBoxesAndMoye) {
    // Rates are looked up by star count. The giver has 6 stars and shows 60%. Rate 0 covers a
    // giver with no stars.
    quenby::ItemOps().transferRates[6] = 60;
    quenby::ItemOps().transferRates[0] = 60;
    // starFlag is set on the receiver here. StarTransferAsksWhenTheReceiverLacksTheStarFlag shows
    // that without it the window asks with box 7096 first.
    Equip(0, 402001, 35, 2, 0).starFlag = true;
    Equip(1, 402002, 20, 2, 6);
    Essence(2, 21, 3, 1, 411001);
    Essence(3, 20, 20, 4, 410004);
    OpenAt(5);
    // The page's text explains the operation until both items are in. Then it states the essence
    // level and count from TransferNeeds.
    EXPECT_EQ(FromGuiString(tb.Window("ReformationFrame/ZText0")->getText()), L"转星可以将一件装备上的星级转入另一件");
    Place(0, 0);
    Place(1, 1);
    EXPECT_EQ(FromGuiString(tb.Window("ReformationFrame/ZText0")->getText()), L"本次转星需要4级的干将精华13个");
    EXPECT_EQ(Text("ReformationFrame/ZNum"), "60%");
    Place(3, 3);
    EXPECT_FALSE(tb.Window("ReformationFrame/ConversionBtn")->isDisabled());
    // Only slots 0, 1 and 3: three records in that order.
    tb.Sim().ClearRequests();
    Press("ReformationFrame/ConversionBtn");
    ASSERT_EQ(ItemRequests().size(), 1u);
    EXPECT_EQ(ItemRequests()[0], "IHero::RequestItemOperation(3,2:0x1#402001,2:1x1#402002,2:3x20#410004,0,0)");
    // The op is 0, which belongs to no request, so nothing clears.
    Result(KZ::kItemOpStarTransfer, 0);  // not an answer to anything
    // The Moye stack: Inc stops at the stack's 3 below the limit of 9; the records go 0, 1, 3, 2.
    Place(2, 2);
    for (int i = 0; i < 5; ++i) {
        tb.Click("ReformationFrame/Name");
        tb.Click("ReformationFrame/IncButton1");
    }
    EXPECT_EQ(Reform()->GetMoyeCount(), 3);
    // 8.57% is three Moye at the receiver/giver level gap of 35 - 20 = 15.
    EXPECT_EQ(Text("ReformationFrame/ZNum1"), "8.57%");
    tb.Click("ReformationFrame/Name");
    tb.Click("ReformationFrame/DecButton1");
    EXPECT_EQ(Reform()->GetMoyeCount(), 2);
    tb.Sim().ClearRequests();
    Press("ReformationFrame/ConversionBtn");
    ASSERT_EQ(ItemRequests().size(), 1u);
    // The Moye record comes last even though its slot is 2, and its count is the chosen 2, not the
    // stack's 3.
    EXPECT_EQ(ItemRequests()[0],
              "IHero::RequestItemOperation(3,2:0x1#402001,2:1x1#402002,2:3x20#410004,2:2x2#411001,0,0)");
    // A transfer success keeps the receiver, empties the other slots and resets the Moye count.
    Result(KZ::kItemOpSuccess, KZ::kItemOpStarTransfer);
    EXPECT_TRUE(IsSlotFilledAt(0));
    for (int s = 1; s < 4; ++s)
        EXPECT_FALSE(IsSlotFilledAt(s)) << s;
    EXPECT_EQ(Reform()->GetMoyeCount(), 0);
}

TEST_F(ReformFixture, StarTransferConfirmationBoxes) {
    quenby::ItemOps().transferRates[6] = 60;
    // A receiver that already has a star makes the window ask with box 7095 instead of sending.
    Equip(0, 402001, 35, 2, 1);  // the receiver has a star already
    Equip(1, 402002, 20, 2, 6);
    Essence(3, 20, 20, 4, 410004);
    OpenAt(5);
    Place(0, 0);
    Place(1, 1);
    Place(3, 3);
    tb.Sim().ClearRequests();
    Press("ReformationFrame/ConversionBtn");
    EXPECT_TRUE(ItemRequests().empty());
    EXPECT_EQ(LastHint(), L"box7095");
    // OK sends anyway.
    tb.Publish(MSG_MSGBOX_ANSWER, 1, 2);
    EXPECT_EQ(ItemRequests().size(), 1u);
    // The message frame is hidden between answers so the next press can show the box again.
    tb.Wnd().HideFrameByName(L"MessageFrame");
    // Cancel keeps the receiver and releases the rest.
    Press("ReformationFrame/ConversionBtn");
    tb.Publish(MSG_MSGBOX_ANSWER, 1, 1);
    EXPECT_TRUE(IsSlotFilledAt(0) && Held(2, 0));
    EXPECT_FALSE(IsSlotFilledAt(1) || IsSlotFilledAt(3) || Held(2, 1) || Held(2, 3));
    // A slot whose item the bag does not release keeps it.
    tb.Wnd().HideFrameByName(L"MessageFrame");
    Place(1, 1);
    Place(3, 3);
    Press("ReformationFrame/ConversionBtn");
    EXPECT_EQ(LastHint(), L"box7095");
    // With the hold already gone, the bag has nothing to release for cell 3, so that slot stays
    // filled while the giver is cleared.
    quenby::BagItems().held.erase({2, 3});
    tb.Publish(MSG_MSGBOX_ANSWER, 1, 1);
    EXPECT_FALSE(IsSlotFilledAt(1) || Held(2, 1));
    EXPECT_TRUE(IsSlotFilledAt(3));
}

TEST_F(ReformFixture, StarTransferAsksWhenTheReceiverLacksTheStarFlag) {
    quenby::ItemOps().transferRates[6] = 60;
    Equip(0, 402001, 35, 2, 0);
    Equip(1, 402002, 20, 2, 6);
    Equip(2, 402003, 20, 2, 0);
    Essence(3, 20, 20, 4, 410004);
    OpenAt(5);
    Place(0, 0);
    // The star-0 item at cell 2 goes in as the giver, and the press is refused with 8007.
    Place(1, 2);  // no stars to give
    Place(3, 3);
    Press("ReformationFrame/ConversionBtn");
    EXPECT_EQ(LastHint(), L"8007");
    Release(1);
    Place(1, 1);
    Place(3, 3);
    Press("ReformationFrame/ConversionBtn");
    // The receiver has no starFlag, so the window asks with 7096 and puts the item name into %s.
    // Nothing is sent yet.
    EXPECT_EQ(LastHint(), L"box7096:玄铁重剑");
    EXPECT_TRUE(ItemRequests().empty());
}

TEST_F(ReformFixture, AnAnswerArrivingAfterATabSwitchIsNotTheNewPagesOwn) {
    StockSmash();
    // Items at cells 3 and 4, quality 2 and 1, fill the recast page's first two slots after the
    // tab switch.
    Equip(3, 401001, 35, 2);
    Equip(4, 401001, 35, 1);
    OpenAt(0);
    Place(0, 0);
    Place(1, 1);
    Press("ReformationFrame/StarBtn");
    Seconds(3);
    ASSERT_EQ(ItemRequests().size(), 1u);
    // The player moves on to the recast page and fills it before the answer comes.
    auto* tabs = dynamic_cast<CEGUI::TabControl*>(tb.Window("ReformationFrame/TabBag"));
    ASSERT_NE(tabs, nullptr);
    tabs->setSelectedTabAtIndex(2);
    // Tab index 2 is page 2. Tab 3 maps to page 5 in ClosingTabsAndHiddenMessagesReleaseSlots.
    ASSERT_EQ(Reform()->GetPage(), 2);
    Place(0, 3);
    Place(1, 4);
    ASSERT_TRUE(Held(2, 3) && Held(2, 4));
    // The star smash's late answer is not the recast's: its slots stay placed and held.
    Result(KZ::kItemOpSuccess, KZ::kItemOpStarSmash);
    EXPECT_TRUE(IsSlotFilledAt(0) && IsSlotFilledAt(1));
    EXPECT_TRUE(Held(2, 3) && Held(2, 4));
}

TEST_F(ReformFixture, ClosingTabsAndHiddenMessagesReleaseSlots) {
    StockSmash();
    OpenAt(0);
    Place(0, 0);
    Place(1, 1);
    // A tab switch releases the slots.
    auto* tabs = dynamic_cast<CEGUI::TabControl*>(tb.Window("ReformationFrame/TabBag"));
    ASSERT_NE(tabs, nullptr);
    // The fourth tab selects page 5, whose panel is Page6.
    tabs->setSelectedTabAtIndex(3);
    EXPECT_EQ(Reform()->GetPage(), 5);
    EXPECT_FALSE(Held(2, 0) || Held(2, 1));
    EXPECT_TRUE(tb.Window("ReformationFrame/Page6")->isVisible());
    EXPECT_FALSE(tb.Window("ReformationFrame/Page0")->isVisible());

    // Closing releases every slot and tells the NPC windows.
    tabs->setSelectedTabAtIndex(0);
    Place(0, 0);
    Place(1, 1);
    CRecorder recorder;
    // The recorder counts each MSG_NPC_SUBWINDOW_CLOSED so the test can check the close sends one.
    tb.Mgr().GetPublisher()->Subscribe(MSG_NPC_SUBWINDOW_CLOSED, &recorder);
    Press("ReformationFrame/Close");
    EXPECT_FALSE(tb.Shown(L"ReformationFrame"));
    EXPECT_FALSE(Held(2, 0) || Held(2, 1));
    // Page 255 marks a closed window. OperationOfPage gives it no operation.
    EXPECT_EQ(Reform()->GetPage(), 255);
    EXPECT_EQ(recorder.Count(MSG_NPC_SUBWINDOW_CLOSED), 1u);
    tb.Mgr().GetPublisher()->Unsubscribe(MSG_NPC_SUBWINDOW_CLOSED, &recorder);

    // Hidden: only MSG_20041F acts, and it releases the slots.
    OpenAt(0);
    Place(0, 0);
    tb.Wnd().HideFrameByName(L"ReformationFrame");
    // While the frame is hidden, MSG_200423 leaves the hold in place and MSG_20041F releases it.
    tb.Publish(MSG_200423);
    EXPECT_TRUE(Held(2, 0));
    tb.Publish(MSG_20041F);
    EXPECT_FALSE(Held(2, 0));
}

TEST_F(ReformFixture, ActionRefusals) {
    StockSmash();
    OpenAt(0);
    Place(0, 0);
    tb.Sim().ClearRequests();
    Press("ReformationFrame/StarBtn");  // slot 1 empty: nothing
    EXPECT_FALSE(Reform()->IsRunning());
    Place(1, 1);
    // Without a scenario's answer the bag manager looks at the main bag itself: full, 21003.
    quenby::BagItems().managerPlace = -1;
    // Every free cell from 0 to 89 is filled with a kind-5 item and listed so it can be erased
    // afterwards.
    std::vector<int32_t> filled;
    for (int32_t p = 0; p < 90; ++p)
        if (!quenby::BagItems().items.count({2, p})) {
            Put(2, p, 5);
            filled.push_back(p);
        }
    tb.Sim().ClearRequests();
    Press("ReformationFrame/StarBtn");
    EXPECT_EQ(LastHint(), L"21003");
    EXPECT_FALSE(Reform()->IsRunning());
    // The free-position query is made with argument 0.
    EXPECT_TRUE(Requested("IBagMgr::FindFreePos(0)")) << "asked over all the bags";
    for (int32_t p : filled)
        quenby::BagItems().items.erase({2, p});
    // Action 64 refused by the bag gives 9050.
    quenby::BagItems().refusedActions.insert(64);
    Press("ReformationFrame/StarBtn");
    EXPECT_EQ(LastHint(), L"9050");
    quenby::BagItems().refusedActions.clear();
    // At the star limit the button does nothing.
    quenby::BagItems().items[{2, 0}].starLimit = 2;
    Press("ReformationFrame/StarBtn");
    EXPECT_FALSE(Reform()->IsRunning());
    // Below it, with room in the main bag and still no scenario answer, the smash starts.
    quenby::BagItems().items[{2, 0}].starLimit = 9;
    Press("ReformationFrame/StarBtn");
    EXPECT_TRUE(Reform()->IsRunning());
}

TEST_F(ReformFixture, StoneConfirmationRunsThePagesChecks) {
    StockSmash();
    OpenAt(0);
    Place(0, 0);
    Place(1, 1);
    // Each button is expected to hide the stone frame, whichever answer it gives.
    auto stone = [&](const char* button) {
        tb.Wnd().ShowFrame(L"StoneMenageFrame", true, true);
        tb.Click(std::string("StoneMenageFrame/") + button);
        EXPECT_FALSE(tb.Shown(L"StoneMenageFrame")) << button;
    };
    tb.Sim().ClearRequests();
    stone("CancelButton");
    EXPECT_TRUE(ItemRequests().empty());
    // Both OK buttons go through page 0's own checks before sending.
    stone("OKButton1");
    ASSERT_EQ(ItemRequests().size(), 1u);
    EXPECT_EQ(ItemRequests()[0].substr(0, 30), "IHero::RequestItemOperation(4,");
    // Too poor for the row's cost: the page's own check refuses, and so does the confirmation.
    quenby::HelpWorld().gold = quenby::HelpWorld().crystal = 0;
    stone("OKButton2");
    EXPECT_EQ(ItemRequests().size(), 1u);
    EXPECT_EQ(LastHint(), L"7035");
    // With nothing placed nothing is sent.
    Reform()->SetPage(0);
    stone("OKButton1");
    EXPECT_EQ(ItemRequests().size(), 1u);
}

TEST_F(ReformFixture, BagButtonsCloseTheWindowThroughItsOwnClose) {
    StockSmash();
    Open();
    // The enhance button opens the window at page 0 and the gold button at page 1.
    tb.Click("PlayerItemFrame/EnhanceBtn");
    ASSERT_TRUE(tb.Shown(L"ReformationFrame"));
    EXPECT_EQ(Reform()->GetPage(), 0);
    Place(0, 0);
    ASSERT_TRUE(Held(2, 0));
    // Another page's button: the window closes itself (its items released) and opens at that page.
    tb.Click("PlayerItemFrame/GoldBtn");
    EXPECT_TRUE(tb.Shown(L"ReformationFrame"));
    EXPECT_EQ(Reform()->GetPage(), 1);
    EXPECT_FALSE(Held(2, 0));
    Place(0, 1);
    ASSERT_TRUE(Held(2, 1));
    // The same page's button closes it.
    tb.Click("PlayerItemFrame/Title");
    tb.Click("PlayerItemFrame/GoldBtn");
    EXPECT_FALSE(tb.Shown(L"ReformationFrame"));
    EXPECT_FALSE(Held(2, 1));
    // The inset and decomposition buttons close it the same way.
    for (const char* button : {"PlayerItemFrame/InsetBtn", "PlayerItemFrame/DecomBtn"}) {
        tb.Click("PlayerItemFrame/Title");
        tb.Click("PlayerItemFrame/EnhanceBtn");
        Place(0, 0);
        ASSERT_TRUE(Held(2, 0)) << button;
        tb.Click("PlayerItemFrame/Title");
        tb.Click(button);
        EXPECT_FALSE(tb.Shown(L"ReformationFrame")) << button;
        EXPECT_FALSE(Held(2, 0)) << button;
        // Both buttons leave the window closed with page 255.
        EXPECT_EQ(Reform()->GetPage(), 255) << button;
        // The inset button can show its own frame, which is hidden before the next round.
        if (tb.Shown(L"InsetFrame"))
            tb.Wnd().HideFrameByName(L"InsetFrame");
        // The decomposition cursor goes back with a second press.
        if (std::string(button) == "PlayerItemFrame/DecomBtn") {
            tb.Click("PlayerItemFrame/Title");
            tb.Click(button);
        }
    }
}

}  // namespace
