// The battle pickers: which skills fill the skill picker's slots for the hero, the pet, a general and
// the general form, and what a click on each sends; the stunt and item gates; the pet chooser's
// modes; the automatic battle window; one scripted turn with the real command bar.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Recorder.h"
#include "Testbed.h"
#include "behaviour/GuiBattleBehavior.h"
#include "frames/battle/AutoBattleFrame.h"
#include "frames/battle/BattlePropFrame.h"
#include "frames/battle/BattleSkillFrame.h"
#include "frames/battle/BattleStuntFrame.h"
#include "frames/battle/PetChooseFrame.h"
#include "frames/common/SpeUIEffectFrame.h"
#include "quenby/GameCore.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimBattle.h"
#include "quenby/SimBattleCommands.h"
#include "quenby/SimItems.h"
#include "quenby/SimPets.h"
#include "quenby/SimSkills.h"
#include "wnd/FrameRegistry.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

constexpr uint32_t kGeneralSkillMsg = 0x20081E;

quenby::SimSkillEntry Skill(uint16_t id, uint8_t kind = 1) {
    quenby::SimSkillEntry e;
    e.id = id;
    e.kind = kind;
    e.icon = L"datafiles/imagesets/GameLook.png";
    // The tooltip built from its level data sits beside the mouse, clear of the slot.
    e.tip = STRU_SKILL_DATA_INFO{};
    e.tip->name = L"技能";
    e.tip->kind = 1;
    return e;
}

quenby::SimPetSkill PetSkill(uint16_t id, uint8_t kind = 1) {
    quenby::SimPetSkill s;
    s.id = id;
    s.kind = kind;
    s.iconFile = L"datafiles/imagesets/GameLook.png";
    return s;
}

// The aptitude-raise window as the chooser sees it.
class CChooseTarget : public CBaseDlg, public KZ::IPetChooseTarget {
public:
    void SetChosenPet(int32_t place, int32_t petId) override { Log().push_back({place, petId}); }
    void UpdateResultRange() override { ++Ranges(); }
    static std::vector<std::pair<int32_t, int32_t>>& Log() {
        static std::vector<std::pair<int32_t, int32_t>> log;
        return log;
    }
    static int& Ranges() {
        static int n = 0;
        return n;
    }
};

class BattlePickersTest : public ::testing::Test {
protected:
    BattlePickersTest() {
        quenby::FillDemoBattle();
        if (IMessagePublisher* publisher = GetGlobalMsgPublisherPtr())
            for (uint32_t id : {MSG_2007F7, MSG_2007F8, MSG_2007F9, MSG_200818, MSG_20121D, kGeneralSkillMsg, MSG_2007FF})
                publisher->Subscribe(id, &recorder);
        HeroCommandFlag() = 1;
        tb.Sim().ClearRequests();
    }
    ~BattlePickersTest() override {
        if (IMessagePublisher* publisher = GetGlobalMsgPublisherPtr())
            publisher->UnsubscribeAll(&recorder);
        HeroCommandFlag() = 1;
    }
    KZ::CBattleSkillFrame* Picker(uint32_t heroMode, uint8_t step) {
        auto* picker = dynamic_cast<KZ::CBattleSkillFrame*>(tb.Wnd().GetDlg(L"BattleSkillFrame", true));
        picker->SetHeroMode(heroMode);
        picker->SetCommandStep(step);
        picker->Refresh();
        tb.Wnd().ShowFrame(L"BattleSkillFrame", true, true);
        return picker;
    }
    // The slots that show an icon, by position (0-11 list, 12-18 free, 19 special).
    std::vector<int> Drawn(KZ::CBattleSkillFrame* picker) {
        std::vector<int> out;
        for (int i = 0; i < KZ::CBattleSkillFrame::kSlots; ++i)
            if (picker->GetSlot(i) && picker->GetSlot(i)->getProperty("Image") != "")
                out.push_back(i);
        return out;
    }
    static std::string SlotPath(int slot) {
        return slot < 12 ? "BattleSkillFrame/Slot" + std::to_string(slot)
                         : "BattleSkillFrame/FreedomSlot" + std::to_string(slot - 12);
    }

    std::wstring Text(const std::string& path) {
        CEGUI::Window* w = tb.Window(path);
        return w ? FromGuiString(w->getText()) : L"<missing>";
    }

    CTestbed tb;
    CRecorder recorder;
};

TEST_F(BattlePickersTest, SkillPickerFillsItsSlotsPerList) {
    auto& cmds = quenby::BattleCommands();
    auto& book = quenby::SkillBook();
    // Hero: six codes, free kinds 0, 1 and 9 (9 always in FreedomSlot6), a special skill.
    cmds.specialIndex = 4;
    cmds.specialSkills[4] = Skill(600);
    auto* picker = Picker(1, 0);
    EXPECT_EQ(Drawn(picker), (std::vector<int>{0, 1, 2, 3, 4, 5, 12, 13, 18, 19}));
    EXPECT_EQ(picker->GetEntryCount(), 10);
    EXPECT_EQ(picker->GetSlotId(18), 18u);
    // A disabled skill leaves its slot empty; a free skill of another kind takes no slot.
    cmds.disabledSkills = {101};
    book.freeMoves[0].kind = 2;
    picker = Picker(1, 0);
    EXPECT_EQ(Drawn(picker), (std::vector<int>{0, 2, 3, 4, 5, 12, 18, 19}));
    EXPECT_EQ(picker->GetSlotId(12), 13u);  // kind 1 went to the first free slot
    cmds.disabledSkills.clear();
    book.freeMoves[0].kind = 1;
    // Pet: the fighting pet's type-1 skills.
    quenby::Pets().carried[0].skills = {PetSkill(401), PetSkill(402, 2), PetSkill(403)};
    quenby::Pets().carried[0].skillCount = 3;
    picker = Picker(0, 0);
    EXPECT_EQ(Drawn(picker), (std::vector<int>{0, 1}));
    EXPECT_EQ(picker->GetSlotId(1), 2u);  // the third skill, index 2
    // General: groups by key with the level percent of the hero's level; skills of another type
    // mark the next slot unresolvable; a barred level is left out; FreedomSlot0 takes kind 6.
    STRU_SKILL_SHOW_INFO general;
    general.id = 7;
    general.profession = 3;
    general.skillSet = 0x10022;
    general.skillGroups[0] = {5, 50};
    general.skillGroups[1] = {6, 100};
    quenby::SkillBook().unitCatalogue.push_back(general);
    cmds.generalIds[0] = 7;
    cmds.templateGroups[{3, 5}] = {Skill(501), Skill(502, 2), Skill(503)};
    cmds.templateGroups[{3, 6}] = {Skill(601), Skill(602)};
    cmds.barredLevelSkills = {602};
    book.freeMoves[6] = Skill(206);
    cmds.templateLevels.clear();
    tb.Sim().ClearRequests();
    picker = Picker(0, 1);
    EXPECT_EQ(Drawn(picker), (std::vector<int>{0, 1, 2, 12}));
    EXPECT_EQ(picker->GetSlotId(0), (uint64_t{5} << 32 | 0));
    EXPECT_EQ(picker->GetSlotId(1), (uint64_t{5} << 32 | 2));
    EXPECT_EQ(picker->GetSlotId(2), (uint64_t{6} << 32 | 0));
    EXPECT_EQ(picker->GetSlotId(3), KZ::CBattleSkillFrame::kNoId);
    EXPECT_EQ(tb.Sim().CountRequests("ISkillMgr::SelectSkillSet"), 1u);
    const int32_t level = GetGlobalGameCore()->GetHero()->GetLevel();
    ASSERT_FALSE(cmds.templateLevels.empty());
    EXPECT_EQ(cmds.templateLevels.front(), 50 * level / 100);
    // The arena opponent's higher level counts instead of the hero's.
    cmds.hasArenaOpponent = true;
    cmds.arenaOpponent.level = static_cast<uint8_t>(level + 40);
    cmds.templateLevels.clear();
    Picker(0, 1);
    EXPECT_EQ(cmds.templateLevels.back(), level + 40);
    // Past twelve qualifying skills the list keeps the first twelve.
    std::vector<quenby::SimSkillEntry> many;
    for (uint16_t i = 0; i < 15; ++i)
        many.push_back(Skill(static_cast<uint16_t>(700 + i)));
    cmds.templateGroups[{3, 5}] = many;
    picker = Picker(0, 1);
    EXPECT_EQ(picker->GetEntryCount(), 13);  // twelve list skills and the kind-6 free skill
    EXPECT_EQ(picker->GetSlotId(11), (uint64_t{5} << 32 | 11));
    // General form: levels of the hero's own skills, highest first, for the form groups in order;
    // the kind-6 free skill takes the slot after the other free skills.
    STRU_SKILL_SHOW_INFO form = general;
    form.id = 8;
    form.formGroups[0] = 6;
    form.formGroups[1] = 5;
    quenby::SkillBook().unitCatalogue.push_back(form);
    cmds.formTemplateId = 8;
    cmds.templateGroups[{3, 5}] = {Skill(501)};
    cmds.barredLevelSkills.clear();
    quenby::SimSkillEntry low = Skill(1), high = Skill(2);
    low.level = 3;
    high.level = 9;
    cmds.ownSkills[0] = low;
    cmds.ownSkills[1] = high;
    cmds.templateLevels.clear();
    picker = Picker(1, 3);
    EXPECT_EQ(picker->GetFormCode(0), 6 << 16 | 0);
    EXPECT_EQ(picker->GetFormCode(2), 5 << 16 | 0);
    EXPECT_EQ(cmds.templateLevels, (std::vector<int32_t>{9, 9, 3}));
    EXPECT_EQ(picker->GetFormKind6Slot(), 14);
    // A step past 3 leaves the window empty.
    picker = Picker(1, 4);
    EXPECT_EQ(picker->GetEntryCount(), 0);
}

TEST_F(BattlePickersTest, SkillPickerClicksSendTheirCommands) {
    auto& cmds = quenby::BattleCommands();
    cmds.specialIndex = 4;
    cmds.specialSkills[4] = Skill(600);
    // The first visible index follows the scroll bar: 6 codes at position 1.0 start at the fourth.
    struct Case {
        const char* what;
        uint32_t heroMode;
        uint8_t step;
        int slot;
        float scroll;
        CRecorder::Msg sent;
    };
    const std::vector<Case> kCases = {
        {"hero list slot", 1, 0, 1, 0.0f, {MSG_2007F7, 7, 1}},
        {"hero list after scrolling", 1, 0, 0, 1.0f, {MSG_2007F7, 7, 1u << 16 | 0}},
        {"free slot of kind 1", 1, 0, 13, 0.0f, {MSG_200818, 7, 1}},
        {"kind 9 sits in FreedomSlot6", 1, 0, 18, 0.0f, {MSG_200818, 7, 9}},
        {"special slot", 1, 0, 19, 0.0f, {MSG_20121D, 7, 4}},
        {"pet skill", 0, 0, 0, 0.0f, {MSG_2007F7, 7, 0}},
    };
    for (const Case& c : kCases) {
        tb.Wnd().GetDlg(L"BattleSkillFrame", true);
        auto* scroll = dynamic_cast<CEGUI::Scrollbar*>(tb.Window("BattleSkillFrame/LFScrollbar"));
        ASSERT_NE(scroll, nullptr);
        scroll->setScrollPosition(c.scroll);
        Picker(c.heroMode, c.step);
        tb.Wnd().ShowFrame(L"BattleBarFrame", true, true);
        tb.Wnd().ShowFrame(L"BattleSkillFrame", true, true);
        recorder.got.clear();
        ASSERT_TRUE(tb.Click(SlotPath(c.slot))) << c.what;
        ASSERT_FALSE(recorder.got.empty()) << c.what;
        EXPECT_EQ(recorder.got.back(), c.sent) << c.what;
        EXPECT_FALSE(tb.Shown(L"BattleSkillFrame")) << c.what;
        EXPECT_FALSE(tb.Shown(L"BattleBarFrame")) << c.what;
        scroll->setScrollPosition(0.0f);
    }
    // An empty slot sends nothing and keeps the picker open; a right click does nothing.
    quenby::SkillBook().freeMoves.erase(1);
    Picker(1, 0);
    recorder.got.clear();
    tb.Click(SlotPath(16));
    tb.RightClick(SlotPath(0));
    EXPECT_TRUE(recorder.got.empty());
    EXPECT_TRUE(tb.Shown(L"BattleSkillFrame"));
    // A general's list skill needs the arena opponent; then it sends the skill id and its place.
    STRU_SKILL_SHOW_INFO general;
    general.id = 7;
    general.profession = 3;
    general.skillGroups[0] = {5, 100};
    quenby::SkillBook().unitCatalogue.push_back(general);
    cmds.generalIds[1] = 7;
    cmds.templateGroups[{3, 5}] = {Skill(501), Skill(503)};
    Picker(0, 2);
    recorder.got.clear();
    tb.Click(SlotPath(0));
    EXPECT_TRUE(recorder.got.empty());
    cmds.hasArenaOpponent = true;
    auto* general2 = Picker(0, 2);
    EXPECT_EQ(general2->GetSlotId(1), (uint64_t{5} << 32 | 1));
    EXPECT_TRUE(tb.Shown(L"BattleSkillFrame"));
    tb.Click(SlotPath(1));
    ASSERT_FALSE(recorder.got.empty());
    EXPECT_EQ(recorder.got.back(), (CRecorder::Msg{kGeneralSkillMsg, 503, 5u << 16 | 1}));
    // Closing returns to the bar the hero mode names.
    Picker(0, 0);
    tb.Click("BattleSkillFrame/CloseButton");
    EXPECT_FALSE(tb.Shown(L"BattleSkillFrame"));
    EXPECT_TRUE(tb.Shown(L"PetBattleBarFrame"));
}

TEST_F(BattlePickersTest, StuntsAndItemsPassTheirGates) {
    auto& cmds = quenby::BattleCommands();
    // Stunts: a repeat of the one before is shown once; disabled ones leave no gap.
    cmds.stunts[2] = cmds.stunts[1];
    cmds.stunts[3] = cmds.stunts[0];
    cmds.stunts[4] = cmds.stunts[0];
    cmds.stunts[4].entry.id = 309;
    cmds.stunts[4].enabled = false;
    auto* stunts = dynamic_cast<KZ::CBattleStuntFrame*>(tb.Wnd().GetDlg(L"BattleStuntFrame", true));
    tb.Wnd().ShowFrame(L"BattleStuntFrame", true, true);
    EXPECT_EQ(stunts->GetStuntIndex(0), 0);
    EXPECT_EQ(stunts->GetStuntIndex(1), 1);
    EXPECT_EQ(stunts->GetStuntIndex(2), 3);
    EXPECT_EQ(stunts->GetStuntIndex(3), KZ::CBattleStuntFrame::kEmpty);
    // The stunt's item must be usable: else hint 7047 and nothing is sent.
    tb.Sim().SetHintText(7047, L"装备无法使用");
    quenby::BagItems().items[{0, 1}].unusableNow = true;
    recorder.got.clear();
    tb.Click("BattleStuntFrame/Slot1");
    EXPECT_TRUE(recorder.got.empty());
    EXPECT_EQ(tb.Hints().back(), L"装备无法使用");
    EXPECT_TRUE(tb.Shown(L"BattleStuntFrame"));
    tb.Click("BattleStuntFrame/Slot0");
    ASSERT_EQ(recorder.got.size(), 1u);
    EXPECT_EQ(recorder.got[0], (CRecorder::Msg{MSG_2007F8, 5, 0}));
    EXPECT_FALSE(tb.Shown(L"BattleStuntFrame"));

    // Items: stack counts, the green tint of items without a battle use, the use gate.
    auto* items = dynamic_cast<KZ::CBattlePropFrame*>(tb.Wnd().GetDlg(L"BattleItemFrame", true));
    ASSERT_NE(items, nullptr);
    tb.Wnd().ShowFrame(L"BattleItemFrame", true, true);
    EXPECT_EQ(Text("BattleItemFrame/ItemSlot0"), L"");
    EXPECT_EQ(Text("BattleItemFrame/ItemSlot1"), L"2");
    EXPECT_EQ(tb.Window("BattleItemFrame/ItemSlot2")->getProperty("ImageColours"),
              "tl:FF5CA925 tr:FF5CA925 bl:FF5CA925 br:FF5CA925");
    recorder.got.clear();
    tb.Click("BattleItemFrame/ItemSlot2");
    EXPECT_TRUE(recorder.got.empty());
    tb.Sim().SetHintText(7001, L"现在不能使用");
    quenby::BagItems().items[{2, 61}].usable = false;
    tb.Click("BattleItemFrame/ItemSlot1");
    EXPECT_TRUE(recorder.got.empty());
    EXPECT_EQ(tb.Hints().back(), L"现在不能使用");
    tb.Click("BattleItemFrame/ItemSlot0");
    ASSERT_EQ(recorder.got.size(), 1u);
    EXPECT_EQ(recorder.got[0], (CRecorder::Msg{MSG_2007F9, 6, 60}));
    EXPECT_FALSE(tb.Shown(L"BattleItemFrame"));
    // Closing goes back to the bar of the command owner.
    HeroCommandFlag() = 0;
    tb.Wnd().ShowFrame(L"BattleItemFrame", true, true);
    items->OnClose(CEGUI::EventArgs());  // not a left click: nothing
    EXPECT_TRUE(tb.Shown(L"BattleItemFrame"));
    items->Close();
    EXPECT_FALSE(tb.Shown(L"BattleItemFrame"));
    EXPECT_TRUE(tb.Shown(L"PetBattleBarFrame"));
}

TEST_F(BattlePickersTest, PetChooserSummonsRecallsAndPicksForThePetWindows) {
    auto* chooser = dynamic_cast<KZ::CPetChooseFrame*>(tb.Wnd().GetDlg(L"PetChooseFrame", true));
    ASSERT_NE(chooser, nullptr);
    // Mode 0: the first pet is preselected; it is the fighting one, so Use recalls.
    chooser->SetMode(0);
    tb.Wnd().ShowFrame(L"PetChooseFrame", true, true);
    EXPECT_EQ(chooser->GetChosenPetId(), 30);
    EXPECT_EQ(Text("PetChooseFrame/UseBtn"), L"收回");
    EXPECT_FALSE(tb.Window("PetChooseFrame/OkBtn")->isVisible());
    EXPECT_EQ(Text("PetChooseFrame/Hp"), L"100");
    tb.Click("PetChooseFrame/UseBtn");
    EXPECT_EQ(tb.Sim().CountRequests("IBattleMgr::SubmitHeroCommand"), 1u);
    EXPECT_EQ(tb.Requests().back(), "IBattleMgr::SubmitHeroCommand(10,65535,0)");
    EXPECT_EQ(HeroCommandFlag(), 0);
    EXPECT_TRUE(tb.Shown(L"PetBattleBarFrame"));
    // The second pet summons into its slot; with no pet able to act and no generals, only the
    // hero's command is set.
    HeroCommandFlag() = 1;
    quenby::BattleCommands().petUnable = true;
    tb.Wnd().HideFrameByName(L"PetBattleBarFrame");
    chooser->SetChosenPetId(31);
    tb.Wnd().ShowFrame(L"PetChooseFrame", true, true);
    EXPECT_EQ(Text("PetChooseFrame/UseBtn"), L"召唤");
    tb.Click("PetChooseFrame/UseBtn");
    EXPECT_EQ(tb.Requests().back(), "IBattleMgr::SubmitHeroCommand(10,1,0)");
    EXPECT_EQ(HeroCommandFlag(), 1);
    EXPECT_FALSE(tb.Shown(L"PetBattleBarFrame"));
    // A pet that may not be summoned disables Use.
    quenby::BattleCommands().summonBarred = {31};
    tb.Wnd().ShowFrame(L"PetChooseFrame", true, true);
    EXPECT_TRUE(tb.Window("PetChooseFrame/UseBtn")->isDisabled());
    // Cancel in mode 0 brings the bar back.
    tb.Click("PetChooseFrame/CloseButton");
    EXPECT_TRUE(tb.Shown(L"BattleBarFrame"));
}


// Modes 1 to 4 show aptitudes and leave the other place's pet out; OK writes the pick into the
// aptitude-raise window (modes 1 to 4) or the evolution window (mode 5).
TEST(BattlePetChooser, OkWritesThePickIntoThePetWindows) {
    CFrameRegistry::Instance().Register(L"PetNaturalUpFrame", &MakeFrame<CChooseTarget>);
    CFrameRegistry::Instance().Register(L"PetEvolutionFrame", &MakeFrame<CChooseTarget>);
    CTestbed tb;
    quenby::FillDemoBattle();
    auto* chooser = dynamic_cast<KZ::CPetChooseFrame*>(tb.Wnd().GetDlg(L"PetChooseFrame", true));
    ASSERT_NE(chooser, nullptr);
    auto* list = dynamic_cast<CEGUI::Listbox*>(tb.Window("PetChooseFrame/ChoosePet"));
    ASSERT_NE(list, nullptr);
    struct Case {
        int32_t mode;
        size_t rows;
        std::pair<int32_t, int32_t> written;
    };
    for (const Case& c : std::vector<Case>{{3, 1, {0, 31}}, {4, 1, {1, 31}}, {5, 2, {0, 30}}}) {
        CChooseTarget::Log().clear();
        chooser->SetMode(c.mode);
        chooser->SetExcludedPets(30, 30);
        chooser->SetChosenPetId(-1);
        tb.Wnd().HideFrameByName(L"PetChooseFrame");
        tb.Wnd().ShowFrame(L"PetChooseFrame", true, true);
        EXPECT_EQ(list->getItemCount(), c.rows) << c.mode;
        EXPECT_TRUE(tb.Window("PetChooseFrame/OkBtn")->isVisible());
        EXPECT_FALSE(tb.Window("PetChooseFrame/UseBtn")->isVisible());
        EXPECT_EQ(FromGuiString(tb.Window("PetChooseFrame/Tit1")->getText()), c.mode == 5 ? L"生命" : L"生命资质");
        tb.Click("PetChooseFrame/OkBtn");
        ASSERT_EQ(CChooseTarget::Log().size(), 1u) << c.mode;
        EXPECT_EQ(CChooseTarget::Log()[0], c.written) << c.mode;
        EXPECT_FALSE(tb.Shown(L"PetChooseFrame"));
    }
    EXPECT_EQ(CChooseTarget::Ranges(), 2);
}

TEST_F(BattlePickersTest, AutoBattleCountsTurnsAndSwitchesContinuousBattle) {
    auto& cmds = quenby::BattleCommands();
    auto* window = dynamic_cast<KZ::CAutoBattleFrame*>(tb.Wnd().GetDlg(L"AutoBattleFrame", true));
    ASSERT_NE(window, nullptr);
    cmds.continuousRounds = 12;
    cmds.answerContinuous = false;  // the window's own texts, without the game's answer
    tb.Wnd().ShowFrame(L"AutoBattleFrame", true, true);
    EXPECT_EQ(Text("AutoBattleFrame/DescLabel"), L"剩余30回合");
    EXPECT_EQ(Text("AutoBattleFrame/DescLabel1"), L"剩余12回合");
    auto* fix = dynamic_cast<CEGUI::ToggleButton*>(tb.Window("AutoBattleFrame/Fix"));
    ASSERT_NE(fix, nullptr);
    auto tick = [&](bool on) {
        fix->setSelected(on);
        window->OnContinuousClick(CEGUI::EventArgs());
    };
    // Turns left: on at once. Unticked: off and "00".
    tick(true);
    EXPECT_EQ(tb.Requests().back(), "IRequestSender::SetContinuousAuto(1)");
    tick(false);
    EXPECT_EQ(tb.Requests().back(), "IRequestSender::SetContinuousAuto(0)");
    EXPECT_EQ(Text("AutoBattleFrame/DescLabel1"), L"剩余00回合");
    // No turns: the questions 9145 (no item) and 9150 (an item), answered by tag.
    struct Case {
        const char* what;
        bool item;
        uint32_t answer;
        std::vector<std::string> requests;
        bool tickedAfter;
        bool shopShown;
    };
    const std::vector<Case> kCases = {
        {"item: confirm uses it and switches on", true, 2,
         {"IHero::UseItem(2,5," + std::to_string(GetGlobalGameCore()->GetHero()->GetId()) + ")",
          "IRequestSender::SetContinuousAuto(1)"},
         true, false},
        {"item: cancel unticks", true, 1, {}, false, false},
        {"no item: confirm with few turns opens the shop", false, 2, {}, false, true},
        {"no item: cancel unticks", false, 1, {}, false, false},
    };
    for (const Case& c : kCases) {
        cmds.continuousRounds = 0;
        cmds.continuousAuto = false;
        cmds.autoRoundsLeft = 20;
        quenby::BagItems().items.erase({2, 5});
        if (c.item) {
            quenby::SimBagItem ticket;
            ticket.typeId = KZ::CAutoBattleFrame::kContinuousItem;
            quenby::BagItems().items[{2, 5}] = ticket;
        }
        tb.Wnd().HideFrameByName(L"PersonalShopFrame");
        tb.Wnd().HideFrameByName(L"MessageFrame");
        tb.Sim().ClearRequests();
        tick(true);
        tb.Sim().ClearRequests();
        tb.Publish(MSG_MSGBOX_ANSWER, c.item ? KZ::CAutoBattleFrame::TAG_WITH_ITEM : KZ::CAutoBattleFrame::TAG_NO_ITEM,
                   c.answer);
        std::vector<std::string> requests;
        for (const std::string& r : tb.Requests())
            if (r.rfind("IHero::UseItem", 0) == 0 || r.rfind("IRequestSender::", 0) == 0)
                requests.push_back(r);
        EXPECT_EQ(requests, c.requests) << c.what;
        EXPECT_EQ(fix->isSelected(), c.tickedAfter) << c.what;
        EXPECT_EQ(tb.Shown(L"PersonalShopFrame"), c.shopShown) << c.what;
    }
    // Collapse and expand.
    tb.Click("AutoBattleFrame/MinButton");
    EXPECT_FLOAT_EQ(tb.Window("AutoBattleFrame")->getHeight().d_offset, 30.0f);
    EXPECT_TRUE(tb.Window("AutoBattleFrame/MaxButton")->isVisible());
    tb.Click("AutoBattleFrame/MaxButton");
    EXPECT_FLOAT_EQ(tb.Window("AutoBattleFrame")->getHeight().d_offset, 143.0f);
    // Cancelling stops automatic battle and closes the window through 0x2007FF.
    tb.Sim().ClearRequests();
    recorder.got.clear();
    tb.Click("AutoBattleFrame/AtkButton");
    EXPECT_EQ(recorder.Count(MSG_2007FF), 1u);
    EXPECT_EQ(tb.Sim().CountRequests("IBattleMgr::StopAutoBattle"), 1u);
    EXPECT_FALSE(tb.Shown(L"AutoBattleFrame"));
}

// A pet's skill flies to the pet icon only when the pet has that skill.
TEST_F(BattlePickersTest, PetSkillEffectNeedsThePetsSkill) {
    auto* fx = dynamic_cast<KZ::CSpeUIEffectFrame*>(tb.Wnd().GetDlg(L"SpeUIEffectFrame", true));
    ASSERT_NE(fx, nullptr);
    fx->ClearEffects();
    tb.Publish(0x201153, 400, 30);
    EXPECT_EQ(fx->QueuedEffects(), 1u);
    fx->ClearEffects();
    tb.Publish(0x201153, 999, 30);
    tb.Publish(0x201153, 400, 77);
    EXPECT_EQ(fx->QueuedEffects(), 0u);
}

// One turn of the simulation's scripted battle, commanded with the real bars.
TEST_F(BattlePickersTest, ScriptedTurnWithTheRealCommandBar) {
    quenby::battle_script::Begin();
    quenby::battle_script::TurnToInput();
    EXPECT_TRUE(tb.Shown(L"BattleBarFrame"));
    EXPECT_TRUE(tb.Shown(L"BattleSkillFrame"));
    EXPECT_EQ(HeroCommandFlag(), 1);
    tb.Click("BattleBarFrame/DefenseButton");
    EXPECT_EQ(HeroCommandFlag(), 0);
    EXPECT_TRUE(tb.Shown(L"PetBattleBarFrame"));
    tb.Click("PetBattleBarFrame/DefenseButton");
    std::vector<std::string> commands;
    for (const std::string& r : tb.Requests())
        if (r.rfind("IBattleMgr::Submit", 0) == 0)
            commands.push_back(r);
    EXPECT_EQ(commands, (std::vector<std::string>{"IBattleMgr::SubmitHeroCommand(2,0,0)",
                                                  "IBattleMgr::SubmitPetCommand(2,0,0)"}));
    quenby::battle_script::PlayTurn(10001, L"防御");
    quenby::battle_script::EndTurn();
    quenby::battle_script::End();
    EXPECT_FALSE(tb.Shown(L"BattleBarFrame"));
    EXPECT_FALSE(tb.Shown(L"PetBattleBarFrame"));
}

}  // namespace
