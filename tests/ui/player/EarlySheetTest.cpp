// The earlier edition's character sheet and titles, in place of the current ones: three pages, the
// life values and signature line, points put into the shown values and sent four at once, the
// level-up checks, renaming, the frame's own buttons, the eleven worn items and the vehicle, and the
// titles window that lists only the owned titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <CEGUI/CEGUI.h>

#include "EarlyEdition.h"
#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "edition-early/EarlyPlayerInfoFrame.h"
#include "edition-early/EarlyPlayerTitleFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "quenby/Account.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimEarlySheet.h"
#include "quenby/SimItems.h"
#include "quenby/SimSheet.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

using KZ::CEarlyPlayerInfoFrame;

class EarlySheetTest : public ::testing::Test {
public:
    void SetUp() override {
        // Every test starts with state 0; the points test switches to 1 to show allocation also
        // works in battle, and the title button refuses to open under 1.
        tb.Sim().State().state = 0;
        quenby::FillDemoEarlySheet();
        // With answering off, requests are only recorded and the simulated sheet stays as it is;
        // the points test turns answering on to see the game logic spend the points.
        quenby::Sheet().answerRequests = false;
        quenby::EarlySheet().answerRequests = false;
        // Each plain hint reads "text <id>", so a test can tell from LastHint which check fired.
        for (uint32_t id : {1079u, 2029u, 7020u, 7046u, 9050u, 9070u, 9071u, 18013u, 18015u})
            tb.Sim().SetHintText(id, L"text " + std::to_wstring(id));
        // A format hint: the level check fills in the level it needs, so a requirement of 40 reads
        // 需要40级.
        tb.Sim().SetHintText(2036, L"需要%d级");
        // Questions are message boxes whose text "box <id>" also lands in the hint log, which is
        // how LastHint sees that a question was asked.
        quenby::SimHint box;
        box.inRegionA = 0;
        box.msgBoxKind = 2;
        for (uint32_t id : {2037u, 7073u, 9074u}) {
            box.text = L"box " + std::to_wstring(id);
            tb.Sim().SetHint(id, box);
        }
    }
    // Yields null if the frame built under that name is not the earlier edition's class, which the
    // first test asserts against.
    CEarlyPlayerInfoFrame* Sheet() {
        return dynamic_cast<CEarlyPlayerInfoFrame*>(tb.Wnd().GetDlg(L"PlayerInfoFrame", true));
    }
    // Clearing right after showing means requests made while the sheet fills itself are not
    // counted by later checks.
    void Open() {
        tb.Wnd().ShowFrame(L"PlayerInfoFrame", true, true);
        tb.Sim().ClearRequests();
    }
    CEGUI::Window* W(const std::string& name) { return tb.Window("PlayerInfoFrame/" + name); }
    std::wstring Text(const std::string& name) { return FromGuiString(W(name)->getText()); }
    // Exact match on the whole request text, arguments included.
    bool Requested(const std::string& text) {
        const auto requests = tb.Requests();
        return std::find(requests.begin(), requests.end(), text) != requests.end();
    }
    // rfind from position 0 is a starts-with test, so every request of one method counts whatever
    // its arguments.
    size_t Count(const std::string& prefix) {
        const auto requests = tb.Requests();
        return std::count_if(requests.begin(), requests.end(),
                             [&](const std::string& r) { return r.rfind(prefix, 0) == 0; });
    }
    // An empty string when no hint was shown yet.
    std::wstring LastHint() {
        const auto hints = tb.Hints();
        return hints.empty() ? L"" : hints.back();
    }
    // The box is hidden before its answer is published; tags seen here are 2 for level-up, 4 for
    // renaming and 6 for wearing, and answer 2 agrees while 1 declines.
    void Answer(MsgValue tag, MsgValue answer) {
        tb.Wnd().HideFrameByName(L"MessageFrame");
        tb.Publish(MSG_MSGBOX_ANSWER, tag, answer);
    }
    // An item of the main bag in the player's hand, as the bag window hands it over.
    void HoldBagItem(int32_t pos) {
        // Goes through the pickup frame so the item is held exactly as a drag out of the bag
        // leaves it.
        auto* pickup = dynamic_cast<KZ::CPickupCtrlFrame*>(tb.Wnd().GetDlg(L"PickupCtrlFrame", true));
        ASSERT_NE(pickup, nullptr);
        KZ::CPickupCtrlFrame::STRU_ITEM_REQUEST request;
        request.kind = 1;
        request.index = pos;
        pickup->PickupItem(request, 2);
    }
    // A reference to the live pickup state; kind 0 means nothing is held.
    CEGUI::STRU_PICKUP_INFO& Pickup() { return tb.Wnd().GetPickupCtrl()->GetPickupInfo(); }

    // Members are built in declaration order, so the edition object exists before the testbed is
    // made from its assets.
    CEarlyEdition edition;
    CTestbed tb{CEarlyEdition::Assets()};
};

TEST_F(EarlySheetTest, ThreePagesShowTheHeroAndFollowMessagesOnlyWhileShown) {
    tb.Sim().SetText(100591, L"体力");
    tb.Sim().SetText(100592, L"道德");
    Open();
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_TRUE(W("LivingPage")->isVisible());
    EXPECT_FALSE(W("BattlePage")->isVisible());
    EXPECT_FALSE(W("CarPage")->isVisible());
    // The current edition's extra page and view are absent from this layout.
    EXPECT_EQ(tb.Window("PlayerInfoFrame/GreateLivingPage"), nullptr);
    EXPECT_EQ(tb.Window("PlayerInfoFrame/MasterView"), nullptr);
    EXPECT_EQ(Text("NameDesc"), L"云游侠客");
    EXPECT_EQ(Text("Stamina"), L"86");
    EXPECT_EQ(Text("SocialEthics"), L"52");
    EXPECT_EQ(Text("SignDesc"), L"云游侠客，出生日：三月初七");
    EXPECT_EQ(Text("SignEdit"), L"江湖路远，后会有期。");
    // Strength, constitution, agility, intellect from the record's strength, agility, constitution, intellect.
    EXPECT_EQ(Text("StrengthDesc"), L"58");
    EXPECT_EQ(Text("ConstitutionDesc"), L"44");
    EXPECT_EQ(Text("AgilityDesc"), L"30");
    EXPECT_EQ(Text("IntellectDesc"), L"21");
    EXPECT_EQ(Text("PointCountDesc"), L"15");
    EXPECT_EQ(Text("HP"), L"820/900");
    EXPECT_EQ(Text("Speed"), L"80");  // 75 and a bonus of 5
    // Free points are left: the glow is up; the two life labels carry their tips.
    EXPECT_TRUE(W("EffectImg")->isVisible());
    EXPECT_NE(CEGUI::CWindowExt::GetParticle(W("EffectImg")), nullptr);
    EXPECT_EQ(W("Text0_1")->getTooltipText(), ToGuiString(L"体力"));
    EXPECT_EQ(W("Text0_2")->getTooltipText(), ToGuiString(L"道德"));
    // Tab 2 is the vehicle page.
    Sheet()->SelectTab(2);
    EXPECT_TRUE(W("CarPage")->isVisible());
    EXPECT_FALSE(W("LivingPage")->isVisible());
    Sheet()->SelectTab(0);

    // Whatever the level, a hidden sheet ignores messages, and a low hero's points are left to him.
    struct Case {
        const char* name;
        int level;
        bool shown;
        const wchar_t* speed;
    };
    // Only the shown sheet picks up the new speed: 85 and the bonus of 5 give 90, while hidden
    // sheets keep 80 from the value at opening.
    const Case kCases[] = {{"low, hidden", 5, false, L"80"}, {"high, hidden", 35, false, L"80"},
                           {"high, shown", 35, true, L"90"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Reset to 75 before opening so every case starts from the same shown 80.
        quenby::Sheet().values.nValues[24] = 75;
        tb.Sim().Hero().level = c.level;
        quenby::Sheet().look.byLevel = static_cast<uint8_t>(c.level);
        Open();
        // Hidden cases close the sheet again after opening, so the messages below reach a hidden
        // frame.
        tb.Wnd().ShowFrame(L"PlayerInfoFrame", c.shown, true);
        // Changed after opening, so only a refresh triggered by a message can bring it to the
        // label.
        quenby::Sheet().values.nValues[24] = 85;
        tb.Publish(0x200442, 0, 0);
        tb.Publish(0x20040A, 0, 0);
        EXPECT_EQ(Text("Speed"), c.speed);
        EXPECT_EQ(Count("IEarlySheet::AllocateFourPoints"), 0u);
        EXPECT_EQ(Count("IRequestSender::AllocatePoints"), 0u);
    }
}

TEST_F(EarlySheetTest, PointsGoIntoTheShownValuesAndLeaveFourAtOnceInBattleToo) {
    Open();
    // Two on strength, one on constitution, one on intellect taken back, and one taken from
    // agility that had nothing pending: 15 - 2 - 1 leaves 12 free.
    for (const char* button : {"IncButton1", "IncButton1", "IncButton2", "IncButton4", "DecButton4", "DecButton3"})
        tb.Click(std::string("PlayerInfoFrame/") + button);
    EXPECT_EQ(Text("StrengthDesc"), L"60");
    EXPECT_EQ(Text("ConstitutionDesc"), L"45");
    EXPECT_EQ(Text("AgilityDesc"), L"30");  // nothing to take back
    EXPECT_EQ(Text("IntellectDesc"), L"21");
    EXPECT_EQ(Text("PointCountDesc"), L"12");
    tb.Sim().State().state = 1;
    quenby::EarlySheet().answerRequests = true;
    tb.Click("PlayerInfoFrame/OKBtn");
    // Pending points go out in the shown order strength, constitution, agility, intellect in one
    // request.
    EXPECT_TRUE(Requested("IEarlySheet::AllocateFourPoints(2,1,0,0)"));
    EXPECT_EQ(Count("IHero::SetHeroInfo"), 0u);  // nothing applied locally, nothing queued
    // The game logic spends them and the attributes change: nothing stays pending.
    EXPECT_EQ(quenby::Items().heroInfo.awPrimary[2], 45);
    EXPECT_EQ(Text("StrengthDesc"), L"60");
    EXPECT_EQ(Text("PointCountDesc"), L"12");
    EXPECT_EQ(Sheet()->PendingPoints()[0], 0);

    // No more than the free points; the back button drops what is pending.
    quenby::Items().heroInfo.dwFreePoints = 1;
    tb.Publish(0x20040A, 0, 0);
    // The second click is refused: agility rises once and the free points stop at 0.
    tb.Click("PlayerInfoFrame/IncButton3");
    tb.Click("PlayerInfoFrame/IncButton3");
    EXPECT_EQ(Text("AgilityDesc"), L"31");
    EXPECT_EQ(Text("PointCountDesc"), L"0");
    tb.Click("PlayerInfoFrame/BackBtn");
    EXPECT_EQ(Text("AgilityDesc"), L"30");
    tb.Sim().ClearRequests();
    // With nothing pending the OK button sends no request.
    tb.Click("PlayerInfoFrame/OKBtn");
    EXPECT_EQ(Count("IEarlySheet::AllocateFourPoints"), 0u);
}

TEST_F(EarlySheetTest, TheLevelUpButtonChecksTheCoreTheLevelAndTheExperienceInTurn) {
    struct Case {
        const char* name;
        bool allowed;
        int32_t levelNeeded;
        int64_t experience;
        const wchar_t* hint;
    };
    // The checks run in turn: a core refusal wins even with enough level and experience, then the
    // level, then the experience, where one short of a million is refused and a million reaches
    // the question.
    const Case kCases[] = {{"core refuses", false, 30, 1250000, L"text 1079"},
                           {"level too low", true, 40, 1250000, L"需要40级"},
                           {"experience short", true, 30, 999999, L"text 2029"},
                           {"asks", true, 35, 1000000, L"box 2037"}};
    Open();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        quenby::EarlySheet().levelUpAllowed = c.allowed;
        // Only entry 36 of the requirement table is changed for these cases.
        quenby::EarlySheet().levelRequirement[36] = c.levelNeeded;
        quenby::Items().heroInfo.nExperience = c.experience;
        tb.Click("PlayerInfoFrame/Lv1Colon");
        tb.Click("PlayerInfoFrame/UpBtn");
        EXPECT_EQ(LastHint(), c.hint);
    }
    // Declining the box left by the last case sends nothing; agreeing to a fresh question sends
    // exactly one level-up request.
    Answer(2, 1);
    EXPECT_EQ(Count("IRequestSender::RequestLevelUp"), 0u);
    tb.Click("PlayerInfoFrame/Lv1Colon");
    tb.Click("PlayerInfoFrame/UpBtn");
    Answer(2, 2);
    EXPECT_EQ(Count("IRequestSender::RequestLevelUp"), 1u);
}

TEST_F(EarlySheetTest, RenamingTakesSevenCharactersThatTheGameCoreAccepts) {
    quenby::Account().refusedNames = {L"坏名字"};
    Open();
    struct Case {
        const wchar_t* typed;
        const char* request;  // null: refused
    };
    // Nine typed characters reach the request as their first seven; a name the account refuses
    // gives hint 18015 and no request.
    const Case kCases[] = {{L"新名字", "IEarlySheet::RenameHero(新名字)"},
                           {L"一二三四五六七八九", "IEarlySheet::RenameHero(一二三四五六七)"},
                           {L"坏名字", nullptr}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.request ? c.request : "refused");
        tb.Sim().ClearRequests();
        tb.Click("PlayerInfoFrame/Lv1Colon");
        tb.Click("PlayerInfoFrame/RenameBtn");
        ASSERT_TRUE(tb.Shown(L"MessageFrame"));
        EXPECT_EQ(FromGuiString(tb.Window("MessageFrame/Text")->getText()), L"box 9074");
        CEGUI::Window* input = tb.Window("MessageFrame/InputText");
        ASSERT_TRUE(input->isVisible());
        // The box's own limit aside, the sheet cuts the name itself.
        input->setProperty("MaxTextLength", "20");
        input->setText(ToGuiString(c.typed));
        // Tag 4 with answer 2 confirms the rename box.
        Answer(4, 2);
        if (c.request) {
            EXPECT_TRUE(Requested(c.request));
        } else {
            EXPECT_EQ(LastHint(), L"text 18015");
        }
        EXPECT_EQ(Count("IEarlySheet::RenameHero"), c.request ? 1u : 0u);
        // The input is emptied after each answer, accepted or refused.
        EXPECT_TRUE(input->getText().empty());
    }
}

TEST_F(EarlySheetTest, TheSignatureIsSavedThroughTheMessageTest) {
    quenby::Sheet().refusedMessages = {L"脏话"};
    Open();
    auto sign = [&](const std::wstring& text) {
        // The edit's own limit is raised to 100 so any cut to 40 comes from the sheet, not the
        // widget.
        W("SignEdit")->setProperty("MaxTextLength", "100");
        W("SignEdit")->setText(ToGuiString(text));
        tb.Click("PlayerInfoFrame/Lv1Colon");
        tb.Click("PlayerInfoFrame/SignButton");
    };
    // A signature refused by the message test shows hint 18013 and is not saved.
    sign(L"脏话");
    EXPECT_EQ(LastHint(), L"text 18013");
    EXPECT_EQ(Count("IEarlySheet::SaveSignature"), 0u);
    // A longer text is cut to the line's 40 characters.
    sign(std::wstring(50, L'长'));
    std::string saved;
    // Requests are narrow strings, so the expected signature is built from 40 UTF-8 copies of the
    // character.
    for (int i = 0; i < 40; ++i)
        saved += "长";
    EXPECT_TRUE(Requested("IEarlySheet::SaveSignature(" + saved + ")"));
}

TEST_F(EarlySheetTest, FrameButtonsOpenTheirWindowsAndTheVehicleTellsWhyItCannotBeRidden) {
    Open();
    tb.Click("PlayerInfoFrame/SkillBtn");
    EXPECT_TRUE(tb.Shown(L"PlayerSkillFrame"));
    tb.Click("PlayerInfoFrame/BuyBtn");
    EXPECT_TRUE(tb.Shown(L"PersonalShopFrame"));
    tb.Wnd().ShowFrame(L"PersonalShopFrame", false, true);
    tb.Wnd().ShowFrame(L"PlayerSkillFrame", false, true);
    // In state 1 the title button opens nothing.
    tb.Sim().State().state = 1;
    tb.Click("PlayerInfoFrame/TitleButton");
    EXPECT_FALSE(tb.Shown(L"PlayerTitleFrame"));
    tb.Sim().State().state = 0;
    tb.Click("PlayerInfoFrame/Lv1Colon");
    tb.Click("PlayerInfoFrame/TitleButton");
    EXPECT_TRUE(tb.Shown(L"PlayerTitleFrame"));
    EXPECT_NE(dynamic_cast<KZ::CEarlyPlayerTitleFrame*>(tb.Wnd().GetDlg(L"PlayerTitleFrame", false)), nullptr);
    tb.Wnd().ShowFrame(L"PlayerTitleFrame", false, true);

    struct Case {
        const char* name;
        bool riding;
        ERideRefusal refusal;
        const char* request;
        const wchar_t* hint;
    };
    // A hero who is riding always gets a dismount request, even with a refusal set; refusals only
    // stop mounting, each with its own hint.
    const Case kCases[] = {{"gets off", true, ERideRefusal::NotHere, "IEarlySheet::RequestRide(0)", nullptr},
                           {"gets on", false, ERideRefusal::None, "IEarlySheet::RequestRide(1)", nullptr},
                           {"no vehicle", false, ERideRefusal::NoVehicle, nullptr, L"text 9070"},
                           {"not here", false, ERideRefusal::NotHere, nullptr, L"text 9071"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        quenby::EarlySheet().riding = c.riding;
        quenby::EarlySheet().refusal = c.refusal;
        tb.Sim().ClearRequests();
        // Snapshot of the hint count so the no-hint cases prove nothing was added.
        const size_t hints = tb.Hints().size();
        tb.Click("PlayerInfoFrame/Lv1Colon");
        tb.Click("PlayerInfoFrame/CarTriggerBtn");
        EXPECT_EQ(Count("IEarlySheet::RequestRide"), c.request ? 1u : 0u);
        if (c.request) {
            EXPECT_TRUE(Requested(c.request));
        }
        if (c.hint) {
            EXPECT_EQ(LastHint(), c.hint);
        } else {
            EXPECT_EQ(tb.Hints().size(), hints);
        }
    }
}

TEST_F(EarlySheetTest, ElevenWornSlotsPutOnAfterAskingUnlessBoundAndSwapOnlyInPairs) {
    quenby::SimItemRecord record;
    // Binding 0 marks the sword as not yet bound, so wearing it needs the question; binding 2
    // below marks one already bound.
    record.ext.binding = 0;
    quenby::SimBagItem sword = quenby::RecordItem(record);
    sword.equipment = true;
    // Kind 53 routes the piece to worn position 8, which is why the moves below target 0,8.
    sword.equipmentKind = 53;  // worn at position 8, the weapon
    sword.icon = STRU_ITEM_ICON{L"datafiles/imagesets/GameLook.png", 13, 0, 49, 36};
    quenby::BagItems().items[{2, 0}] = sword;
    record.ext.binding = 2;
    quenby::SimBagItem bound = quenby::RecordItem(record);
    bound.equipment = true;
    bound.equipmentKind = 53;
    quenby::BagItems().items[{2, 1}] = bound;
    // A copy of the hand piece at position 5 fills the second hand slot so the pair swap below has
    // two pieces.
    quenby::BagItems().items[{0, 5}] = quenby::BagItems().items[{0, 4}];  // a hand piece
    Open();
    Sheet()->SelectTab(1);
    EXPECT_FALSE(W("SlotHead")->getProperty("Image").empty());  // position 4
    EXPECT_TRUE(W("SlotNeck")->getProperty("Image").empty());
    EXPECT_EQ(tb.Window("PlayerInfoFrame/Car"), nullptr);

    // Not yet bound: the player is asked first; no on the question sends nothing.
    HoldBagItem(0);
    tb.Click("PlayerInfoFrame/SlotWeapon");
    EXPECT_EQ(LastHint(), L"box 7073");
    EXPECT_EQ(Count("IRequestSender::MoveItem"), 0u);
    Answer(6, 1);
    EXPECT_EQ(Count("IRequestSender::MoveItem"), 0u);
    HoldBagItem(0);
    tb.Click("PlayerInfoFrame/SlotWeapon");
    Answer(6, 2);
    // The move reads as bag 2 position 0 to worn container 0 position 8.
    EXPECT_TRUE(Requested("IRequestSender::MoveItem(2,0,0,8,0)"));
    quenby::BagItems().pending.clear();
    // Already bound: on at once. A slot of another kind refuses it.
    tb.Sim().ClearRequests();
    HoldBagItem(1);
    // The head slot takes another kind, so hint 7020 and no move.
    tb.Click("PlayerInfoFrame/SlotHead");
    EXPECT_EQ(LastHint(), L"text 7020");
    HoldBagItem(1);
    tb.Click("PlayerInfoFrame/SlotWeapon");
    EXPECT_TRUE(Requested("IRequestSender::MoveItem(2,1,0,8,0)"));
    quenby::BagItems().pending.clear();

    // Worn pieces change places only within a pair; the right button does nothing here.
    tb.Sim().ClearRequests();
    // Clicking a worn slot picks its piece up; the pickup kind becomes 2.
    tb.Click("PlayerInfoFrame/SlotHander1");
    EXPECT_EQ(Pickup().kind, 2u);
    tb.Click("PlayerInfoFrame/SlotBody");
    EXPECT_EQ(Count("IRequestSender::MoveItem"), 0u);
    EXPECT_EQ(Pickup().kind, 2u);  // still in hand
    tb.Click("PlayerInfoFrame/SlotHander2");
    // Hand slots 5 and 7 form a pair, so dropping on the other one sends the swap.
    EXPECT_TRUE(Requested("IRequestSender::MoveItem(0,5,0,7,0)"));
    // The game's successful result message empties the hand.
    tb.Publish(0x200425, 0x80000000u, 0);
    EXPECT_EQ(Pickup().kind, 0u);
    quenby::BagItems().pending.clear();
    tb.Sim().ClearRequests();
    // A right click neither moves nor picks up a worn piece.
    tb.RightClick("PlayerInfoFrame/SlotHead");
    EXPECT_EQ(Count("IRequestSender::MoveItem"), 0u);
    EXPECT_EQ(Pickup().kind, 0u);

    // The vehicle's parts, its portrait and its fuel.
    Sheet()->SelectTab(2);
    EXPECT_FALSE(W("CarSlot0")->getProperty("Image").empty());
    EXPECT_TRUE(W("CarSlot2")->getProperty("Image").empty());
    EXPECT_FALSE(W("CarPortaritSlot")->getProperty("Image").empty());
    EXPECT_FALSE(W("CarOilSlot")->getProperty("Image").empty());
}

// --- Titles ----------------------------------------------------------------------------------

TEST_F(EarlySheetTest, TitlesListOnlyTheOwnedOnesAndChangeByTheirPlace) {
    // Three owned titles, one without a record in the game data.
    quenby::Items().heroInfo.byTitleCount = 3;
    // Title 77 has no record in the game data and is left out, so three owned titles give two
    // rows.
    quenby::Items().heroInfo.titles[2] = {77, 0};
    quenby::Items().heroInfo.titles[1] = {5, 0};
    tb.Wnd().ShowFrame(L"PlayerTitleFrame", true, true);
    auto* list = dynamic_cast<CEGUI::Listbox*>(tb.Window("PlayerTitleFrame/Listbox"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItemCount(), 2u);
    EXPECT_EQ(list->getListboxItemFromIndex(1)->getText(), ToGuiString(L"侠义之士"));
    // The current edition's tab control and exchange button are absent from this window.
    EXPECT_EQ(tb.Window("PlayerTitleFrame/TabCtrl"), nullptr);
    EXPECT_EQ(tb.Window("PlayerTitleFrame/ExChgButton"), nullptr);
    // The window keeps its layout place: centred in either screen mode.
    const CEGUI::Window* root = tb.Window("PlayerTitleFrame");
    // Horizontal scale 0.5 is the layout's centred placement, kept whatever the screen mode.
    EXPECT_FLOAT_EQ(root->getPosition().d_x.d_scale, 0.5f);

    // Before a choice the button does nothing.
    tb.Sim().ClearRequests();
    // With no row selected the change button sends nothing and the window stays open.
    tb.Click("PlayerTitleFrame/ChgButton");
    EXPECT_EQ(Count("IHero::SetShownTitle"), 0u);
    EXPECT_TRUE(tb.Shown(L"PlayerTitleFrame"));
    // Selecting row 1 puts its name into the text line.
    list->setItemSelectState(1, true);
    EXPECT_EQ(FromGuiString(tb.Window("PlayerTitleFrame/Text")->getText()), L"侠义之士");
    tb.Click("PlayerTitleFrame/Text");
    tb.Click("PlayerTitleFrame/ChgButton");
    // The request carries the title's place 1 in the owned list, 0 and its id 5, and the window
    // closes after sending.
    EXPECT_TRUE(Requested("IHero::SetShownTitle(1,0,5)"));
    EXPECT_FALSE(tb.Shown(L"PlayerTitleFrame"));
    // Showing again forgets the choice; the cancel button closes.
    tb.Wnd().ShowFrame(L"PlayerTitleFrame", true, true);
    tb.Sim().ClearRequests();
    tb.Click("PlayerTitleFrame/ChgButton");
    EXPECT_EQ(Count("IHero::SetShownTitle"), 0u);
    // Cancel closes without a request.
    tb.Click("PlayerTitleFrame/CancelButton");
    EXPECT_FALSE(tb.Shown(L"PlayerTitleFrame"));
}

}  // namespace
