// The battle state: each phase's windows, cursor and notices; the turn input's aiming, cursors and
// commands; one battle scripted from its start to its end.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/MsgIds.h"
#include "Recorder.h"
#include "StubFrames.h"
#include "behaviour/GuiBattleBehavior.h"
#include "frames/battle/PetBattleBarFrame.h"
#include "moltra/Engine.h"
#include "quenby/SceneDraw.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "quenby/MgrLogic.h"
#include "quenby/SimBattle.h"
#include "quenby/Dialogs.h"
#include "quenby/SimWorld.h"
#include "win32/Win32.h"
#include "wendrel/RichEdit.h"
#include "wnd/WndMgr.h"

namespace {
// Frames handed to WithStubFrames for the testbed, so the battle behaviour can show and hide them
// by name.
const std::vector<std::string> kStubs = {
    "BattleBarFrame", "PetBattleBarFrame", "BattleSkillFrame", "BattleItemFrame", "BattleStuntFrame",
    "PetChooseFrame", "SpectatorFrame", "HeadFrame", "SkillNameFrame", "AutoBattleFrame", "BattleInfoFrame",
    "HomeInfoFrame", "HomeLimitFrame", "HomeFamineInfoFrame", "HeadChangeFrame", "GuildHintFrame", "DuelFrame",
    "TeamHeadFrame", "RollMsgFrame"};

constexpr uint32_t kHero = 10001;
constexpr uint32_t kMate = 20;
constexpr uint32_t kPet = 30;
// The two opposing units have ids at 0xF0000000 and above, the range class 2 accepts in
// TargetChecksByClass; the hero, mate and pet ids are small.
constexpr uint32_t kFoe = 0xF0000001u;
constexpr uint32_t kBeast = 0xF0000002u;

struct Point {
    int x, y;
};
// Each point lies inside one unit's rectangle from the fixture: kAtHero (120,320) is inside
// units[0] (100,300)-(160,380) and kAtFoe (620,120) inside units[0x83]; kAtGround (500,500) is
// inside none.
const Point kAtHero{120, 320}, kAtMate{220, 320}, kAtFoe{620, 120}, kAtBeast{720, 120},
    kAtGround{500, 500};

class BattleBehaviorTest : public ::testing::Test {
protected:
    // Positions 0 and 1 are the hero's side and 0x83 and 0x84 the opposing side; only the beast
    // has its flag set, which the catch cases need. Entering state 1 makes the battle behaviour
    // current.
    BattleBehaviorTest() : tb(WithStubFrames(kStubs)) {
        quenby::SimBattle& b = quenby::Battle();
        b.units[0] = {kHero, 100, 300, 160, 380, false, 0};
        b.units[1] = {kMate, 200, 300, 260, 380, false, 0};
        b.units[0x83] = {kFoe, 600, 100, 660, 180, false, 0};
        b.units[0x84] = {kBeast, 700, 100, 760, 180, true, 0};
        quenby::Sim().State().state = 1;
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, 1);
        // Null when state 1 did not install a CGuiBattleBehavior; the phase test asserts on it
        // first.
        battle = dynamic_cast<CGuiBattleBehavior*>(tb.Mgr().GetCurrentBehavior());
        // The recorder only counts the three notices the tests check; it is subscribed only when a
        // global publisher exists.
        if (GetGlobalMsgPublisherPtr())
            for (uint32_t id : {MSG_20045D, MSG_20045E, MSG_201149})
                GetGlobalMsgPublisherPtr()->Subscribe(id, &recorder);
        // Drops requests made while entering the state, so each test sees only its own.
        quenby::Sim().ClearRequests();
    }
    // The recorder dies with the fixture, so it must leave the publisher before then.
    ~BattleBehaviorTest() override {
        if (GetGlobalMsgPublisherPtr())
            GetGlobalMsgPublisherPtr()->UnsubscribeAll(&recorder);
    }
    // The phase number travels in the l-param of MSG_2007FB.
    void Phase(uint32_t n) { tb.Publish(MSG_2007FB, 0, n); }
    int32_t Cursor() { return tb.Mgr().GetCursorMgr()->GetCursorType(); }
    // Packs a point the way mouse messages carry it, x in the low 16 bits and y in the high:
    // kAtFoe (620,120) gives 120 << 16 | 620 = 0x0078026C.
    static LPARAM At(Point p) { return static_cast<LPARAM>((p.y & 0xFFFF) << 16 | (p.x & 0xFFFF)); }
    void Hover(Point p) { tb.MoveMouse(p.x, p.y); }
    // The move comes first so hover state and cursor match the point before the button goes down
    // and up there.
    void Press(Point p, bool right = false) {
        tb.MoveMouse(p.x, p.y);
        tb.Mgr().WndProc(nullptr, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, At(p));
        tb.Mgr().WndProc(nullptr, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, At(p));
    }
    // Keeps only the recorded requests that start with "IBattleMgr::Submit"; rfind with start 0 is
    // a prefix test.
    std::vector<std::string> Commands() {
        std::vector<std::string> out;
        for (const std::string& r : tb.Requests())
            if (r.rfind("IBattleMgr::Submit", 0) == 0)
                out.push_back(r);
        return out;
    }
    CTestbed tb;
    CGuiBattleBehavior* battle = nullptr;
    CRecorder recorder;
};

// For each phase: open the listed frames, set cursor 16, publish the phase, then check frames,
// phase type, notice and cursor.
TEST_F(BattleBehaviorTest, EachPhaseOpensAndClosesItsWindows) {
    ASSERT_NE(battle, nullptr);
    // Entering the battle state alone shows the roll message frame.
    EXPECT_TRUE(tb.Shown(L"RollMsgFrame"));
    struct Case {
        uint32_t phase;
        std::vector<const wchar_t*> openBefore;
        std::vector<const wchar_t*> shown;
        std::vector<const wchar_t*> hidden;
        uint32_t notice;  // sent to the game, 0 none
        // The phase type afterwards; it differs from phase only in the out-of-range case.
        int32_t typeAfter;
    };
    // Cases run in order on one behaviour, so phase 12 meets phase 11 still current, which is why
    // its typeAfter is 11.
    const std::vector<Case> kCases{
        {4, {L"BattleBarFrame", L"HomeInfoFrame", L"HeadChangeFrame"}, {L"SpectatorFrame", L"HeadFrame"},
         {L"BattleBarFrame", L"HomeInfoFrame", L"HeadChangeFrame"}, MSG_20045D, 4},
        {5, {L"SpectatorFrame"}, {L"SpectatorFrame"}, {}, 0, 5},
        {8,
         {L"BattleBarFrame", L"BattleItemFrame", L"BattleSkillFrame", L"BattleStuntFrame", L"TooltipsFrame",
          L"PetBattleBarFrame", L"PetChooseFrame"},
         {},
         {L"BattleBarFrame", L"BattleItemFrame", L"BattleSkillFrame", L"BattleStuntFrame", L"TooltipsFrame",
          L"PetBattleBarFrame", L"PetChooseFrame"},
         0, 8},
        {7, {L"BattleBarFrame"}, {L"BattleBarFrame"}, {}, 0, 7},
        {10, {}, {}, {}, 0, 10},
        {11, {L"SpectatorFrame", L"BattleInfoFrame", L"HeadFrame"}, {L"HeadFrame"},
         {L"SpectatorFrame", L"BattleInfoFrame"}, MSG_20045E, 11},
        // Out of range: the phase stays, the skill name is hidden all the same.
        {12, {L"SkillNameFrame"}, {}, {L"SkillNameFrame"}, 0, 11},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.phase);
        for (const wchar_t* name : c.openBefore)
            tb.Wnd().ShowFrame(name, true, true);
        // Cursor 16 before each phase makes a reset visible: only phases 4, 8 and 11 bring it back
        // to 0.
        tb.Mgr().GetCursorMgr()->SetCursorType(16);
        recorder.got.clear();
        Phase(c.phase);
        for (const wchar_t* name : c.shown)
            EXPECT_TRUE(tb.Shown(name)) << std::string(name, name + wcslen(name));
        for (const wchar_t* name : c.hidden)
            EXPECT_FALSE(tb.Shown(name)) << std::string(name, name + wcslen(name));
        EXPECT_EQ(battle->GetPhase()->GetType(), c.typeAfter);
        if (c.notice) {
            // Exactly one notice is expected, so a phase that sends it twice fails here.
            EXPECT_EQ(recorder.Count(c.notice), 1u);
        }
        const bool resets = c.phase == 4 || c.phase == 8 || c.phase == 11;
        EXPECT_EQ(Cursor(), resets ? 0 : 16);
        // Hiding what the case opened keeps the next case from starting with those frames shown.
        for (const wchar_t* name : c.openBefore)
            tb.Wnd().HideFrameByName(name);
    }
}

// Ending in an estate shows windows by where the hero is: own, another or a guild estate, or none.
TEST_F(BattleBehaviorTest, EndInTheEstateShowsTheEstateWindows) {
    struct Case {
        bool own, other, guild;
        bool info, famine, guildHint, head;
    };
    // Own estate shows info, limit, famine and head change and hides the head; another estate
    // shows famine and head change only; a guild estate shows the guild hint and keeps the head;
    // outside all of them only the head stays.
    for (const Case& c : std::vector<Case>{{true, false, false, true, true, false, false},
                                           {false, true, false, false, true, false, false},
                                           {false, false, true, false, false, true, true},
                                           {false, false, false, false, false, false, true}}) {
        // The trace packs the flags as bits, own 4, other 2, guild 1: the guild case shows 1, the
        // last case 0.
        SCOPED_TRACE(c.own * 4 + c.other * 2 + c.guild);
        // All estate frames start hidden and the head shown, so each result comes from phase 11
        // alone.
        for (const wchar_t* name : {L"HomeInfoFrame", L"HomeLimitFrame", L"HomeFamineInfoFrame", L"HeadChangeFrame",
                                    L"GuildHintFrame"})
            tb.Wnd().HideFrameByName(name);
        tb.Wnd().ShowFrame(L"HeadFrame", true, true);
        quenby::World().inOwnHome = c.own;
        quenby::World().inOtherHome = c.other;
        quenby::World().inGuildHome = c.guild;
        // World flags persist between cases, but each case sets all three before the phase.
        Phase(11);
        EXPECT_EQ(tb.Shown(L"HomeInfoFrame"), c.info);
        EXPECT_EQ(tb.Shown(L"HomeLimitFrame"), c.info);
        EXPECT_EQ(tb.Shown(L"HomeFamineInfoFrame"), c.famine);
        EXPECT_EQ(tb.Shown(L"HeadChangeFrame"), c.famine);
        EXPECT_EQ(tb.Shown(L"GuildHintFrame"), c.guildHint);
        EXPECT_EQ(tb.Shown(L"HeadFrame"), c.head);
    }
}

TEST_F(BattleBehaviorTest, SkillNameIsCutShownAndClosedAfterASecond) {
    Phase(9);
    const std::wstring longName(50, L'x');
    // The w-param is the caster and the l-param a pointer to the name; longName outlives the call.
    tb.Publish(0x200596, kFoe, reinterpret_cast<uintptr_t>(longName.c_str()));
    auto* playing = CGuiBattleTurnPlayingBehavior::GetInstance();
    // A 50-character name is cut to its first 40 characters.
    EXPECT_EQ(playing->GetSkillName(), std::wstring(40, L'x'));
    EXPECT_TRUE(tb.Shown(L"SkillNameFrame"));
    // After 600 ms the name is still up; 400 ms more, 1000 in all, closes it and clears IsShowing.
    tb.Tick(600);
    EXPECT_TRUE(tb.Shown(L"SkillNameFrame"));
    tb.Tick(400);
    EXPECT_FALSE(tb.Shown(L"SkillNameFrame"));
    EXPECT_FALSE(playing->IsShowing());
    // A null name only remembers the caster.
    tb.Publish(0x200596, kFoe, 0);
    EXPECT_FALSE(tb.Shown(L"SkillNameFrame"));
    // The next phase change closes a shown name at once.
    tb.Publish(0x200596, kFoe, reinterpret_cast<uintptr_t>(L"Fire"));
    EXPECT_TRUE(tb.Shown(L"SkillNameFrame"));
    Phase(10);
    EXPECT_FALSE(tb.Shown(L"SkillNameFrame"));
}

// Each of the two notices drains the whole pending list at once and sends one gain notice.
TEST_F(BattleBehaviorTest, ItemGainsAreDrainedByKind) {
    quenby::MgrWorld().itemTypes[700] = L"兽皮";
    quenby::MgrWorld().itemTypes[701] = L"灵石";
    auto& gains = quenby::Battle().pendingGains;
    // 703 has no template: no line and no gain notice.
    gains = {{1, 0x2F, 700, 2}, {1, 3, 701, 1}, {0, 3, 702, 1}, {1, 3, 703, 1}};
    tb.Publish(MSG_20043B, 0, 0);
    EXPECT_EQ(recorder.Count(MSG_201149), 1u);
    EXPECT_TRUE(gains.empty());
    // The late notice's kind, drained by the first notice, is written to the log, not lost unseen.
    bool logged = false;
    // The expected line carries item 700 and count 2, the first queued gain's values.
    for (const std::string& line : tb.LogLines())
        logged = logged || line.find("battle item gain not shown: item 700, count 2") != std::string::npos;
    EXPECT_TRUE(logged);
    // The same gains under the second notice, 0x200460, give the same one notice and empty list.
    gains = {{1, 0x2F, 700, 2}, {1, 3, 701, 1}};
    recorder.got.clear();
    tb.Publish(0x200460, 0, 0);
    EXPECT_EQ(recorder.Count(MSG_201149), 1u);
    EXPECT_TRUE(gains.empty());
}

// Of two gains only item 701, queued with the same second field as the shown gains above, reaches
// the chat line; the 700 entry with 0x2F leaves no hint.
TEST_F(BattleBehaviorTest, ItemGainsReachTheChatLine) {
    quenby::MgrWorld().itemTypes[700] = L"兽皮";
    quenby::MgrWorld().itemTypes[701] = L"灵石";
    quenby::Battle().pendingGains = {{1, 0x2F, 700, 2}, {1, 3, 701, 4}};
    tb.Publish(MSG_20043B, 0, 0);
    EXPECT_TRUE(HasHint(tb, L"你获得【灵石】4个"));
    EXPECT_FALSE(HasHint(tb, L"兽皮"));
}

// On battle end every bag item is checked against its durability and a hint is shown for low or
// broken ones.
TEST_F(BattleBehaviorTest, BattleEndWarnsOfWornItems) {
    struct Case {
        int32_t current, full, kind;
        const wchar_t* hint;  // null: none
    };
    // 9 of 100 warns and 10 of 100 does not; 0 of 100 is broken; kind 62 or a full value of 0
    // gives no hint.
    const std::vector<Case> kCases{{9, 100, 0, L"铁剑耐久9"}, {10, 100, 0, nullptr}, {0, 100, 0, L"铁剑已损坏铁剑"},
                                   {0, 100, 62, nullptr},     {5, 0, 0, nullptr}};
    // The worked hints: "%s耐久%d" with the name and 9 gives 铁剑耐久9, and "%s已损坏%s" with the name
    // twice gives 铁剑已损坏铁剑.
    tb.Sim().SetHintText(12006, L"%s已损坏%s");
    tb.Sim().SetHintText(12050, L"%s耐久%d");
    for (const Case& c : kCases) {
        // The trace key is current * 1000 + kind: the kind 62 case shows 62, the first case 9000.
        SCOPED_TRACE(c.current * 1000 + c.kind);
        tb.Mgr().GetHintMgr()->ClearShown();
        // Bag 0 holds one item, at position 2, whose record is replaced for each case.
        quenby::World().bags[0] = {{2, {}}};
        quenby::World().itemInfo[0][2] = quenby::SimItemInfo{L"铁剑", true, c.current, c.full, c.kind, 0};
        Phase(11);
        if (c.hint) {
            EXPECT_TRUE(HasHint(tb, c.hint));
        } else {
            EXPECT_TRUE(tb.Mgr().GetHintMgr()->ShownTexts().empty());
        }
    }
    // Several worn items warn in position order.
    tb.Mgr().GetHintMgr()->ClearShown();
    // Items at positions 1 and 3 must warn in that order, the worn one before the broken one.
    quenby::World().bags[0] = {{1, {}}, {3, {}}};
    quenby::World().itemInfo[0][1] = quenby::SimItemInfo{L"甲", true, 1, 100, 0, 0};
    quenby::World().itemInfo[0][3] = quenby::SimItemInfo{L"乙", true, 0, 100, 0, 0};
    Phase(11);
    EXPECT_EQ(tb.Mgr().GetHintMgr()->ShownTexts(), (std::vector<std::wstring>{L"甲耐久1", L"乙已损坏乙"}));
}

// Hovering a unit fills the tip with the opposing formation's effect and the unit's statuses with
// their remaining turns.
TEST_F(BattleBehaviorTest, HoveringAUnitShowsItsFormationAndStatuses) {
    auto& b = quenby::Battle();
    b.enemyFormation = 7;
    // Formation 7 gives effect 55 at index 3, the hovered foe's column, whose name is the
    // formation line.
    b.formations[7].effects[3] = 55;
    b.effectNames[55] = L"锋矢";
    // The key {1, 3} matches the foe at position 0x83 hovered below, which the status lines
    // require.
    b.statuses[{1, 3}] = {{1, 3, L"中毒"}, {2, 2, L"混乱"}};
    b.round = 2;
    Phase(5);
    // A move off every unit first makes the move onto the foe a change of target.
    Hover(kAtGround);
    Hover(kAtFoe);  // position 0x83: index 3 of the opposing side, column 3
    ASSERT_TRUE(tb.Shown(L"TooltipsFrame"));
    auto* info = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("TootlipsFrame/InfoPane"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->StreamOut(), L"阵: 锋矢\n状: 中毒\n剩余2回合\n混乱\n剩余2回合\n");
    // Switched off in the settings: no tooltip.
    tb.Wnd().HideFrameByName(L"TooltipsFrame");
    // With the setting 0 the same hover opens no tip.
    quenby::World().battleTipSetting = 0;
    Hover(kAtGround);
    Hover(kAtFoe);
    EXPECT_FALSE(tb.Shown(L"TooltipsFrame"));
}

// With the hero's command given, a chosen skill is read from the pet's own record and aims at the
// pet's side.
TEST_F(BattleBehaviorTest, PetTurnTakesThePetsOwnSkill) {
    auto& b = quenby::Battle();
    b.heroCommandGiven = true;
    b.petId = static_cast<int32_t>(kPet);
    b.heroBattlePetId = static_cast<int32_t>(kPet);
    quenby::SimBattleSkill onSelfSide;
    onSelfSide.targetKind = 4;
    // The pet's skills are keyed by the pet id shifted 8 bits with the skill in the low byte: kPet
    // 30 and skill 2 give 30 << 8 | 2 = 7682.
    b.skills[{17, kPet << 8 | 2}] = onSelfSide;
    Phase(6);
    // Flag 0 shows the hero's turn is done, so the input now belongs to the pet.
    ASSERT_EQ(HeroCommandFlag(), 0);
    tb.Publish(MSG_2007F7, 5, 2);
    Hover(kAtGround);
    Hover(kAtFoe);
    EXPECT_EQ(Cursor(), 19) << "the pet's skill aims at its own side";
    Hover(kAtMate);
    EXPECT_EQ(Cursor(), 18);
    Press(kAtMate);
    // The last argument is the target's position, 1 for the mate.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"IBattleMgr::SubmitPetCommand(5,2,1)"}));
}

// ---- turn input ----

TEST_F(BattleBehaviorTest, EnteringTurnInputShowsTheRightBar) {
    // Which bar phase 6 opens depends on who still has a command to give and on the observer mode.
    struct Case {
        bool heroGiven;
        int32_t pet;
        bool petGiven;
        uint8_t mode;
        bool bar, petBar;
        int32_t flag;
    };
    // No command given shows the hero's bar, unless mode 0x14 makes an observer; hero given with a
    // pet shows the pet bar; both given shows neither.
    const std::vector<Case> kCases{
        {false, -1, false, 0, true, false, 1},
        {false, -1, false, 0x14, false, false, 1},  // an observer only watches
        {true, kPet, false, 0, false, true, 0},
        {true, kPet, true, 0, false, false, 1},
    };
    // Both bars start hidden each case, so a shown bar comes from phase 6.
    for (const Case& c : kCases) {
        tb.Wnd().HideFrameByName(L"BattleBarFrame");
        tb.Wnd().HideFrameByName(L"PetBattleBarFrame");
        auto& b = quenby::Battle();
        b.heroCommandGiven = c.heroGiven;
        b.petId = c.pet;
        b.petCommandGiven = c.petGiven;
        b.modeFlags = c.mode;
        Phase(6);
        EXPECT_EQ(tb.Shown(L"BattleBarFrame"), c.bar);
        EXPECT_EQ(tb.Shown(L"PetBattleBarFrame"), c.petBar);
        EXPECT_EQ(HeroCommandFlag(), c.flag);
        EXPECT_EQ(Cursor(), 0);
    }
}

// The chosen command kind and the unit under the pointer give the cursor, and a press either
// submits one command or nothing.
TEST_F(BattleBehaviorTest, CommandKindAndTargetGiveCursorAndCommand) {
    quenby::SimBattleSkill onFoes;
    onFoes.targetKind = 3;
    onFoes.checkClass = 3;
    quenby::SimBattleSkill onSelf = onFoes;
    onSelf.targetKind = 1;
    // The cases pick these by the l-param of MSG_2007F7: 5 on foes, 6 on self, 7 on the partner, 9
    // unknown.
    quenby::Battle().skills[{8, 5}] = onFoes;
    quenby::Battle().skills[{8, 6}] = onSelf;
    // A partner skill no check class passes: only the partner is taken.
    quenby::SimBattleSkill onPartner = onFoes;
    onPartner.targetKind = 8;
    onPartner.checkClass = 5;
    quenby::Battle().skills[{8, 7}] = onPartner;
    // The partner's unit is kMate, so the partner skill allows the mate only.
    quenby::Dialogs().partner.nUnitId = static_cast<int32_t>(kMate);
    // Items in the main bag: one casting a skill on the hero's side, one on foes, one casting none.
    quenby::World().bags[2] = {{3, {}}, {4, {}}, {5, {}}};
    quenby::World().itemInfo[2][4].castSkillId = 300;
    quenby::World().itemInfo[2][5].castSkillId = 301;
    quenby::SimBattleSkill heal = onFoes;
    heal.targetKind = 4;
    quenby::Battle().skills[{5, 300}] = heal;
    quenby::Battle().skills[{5, 301}] = onFoes;
    struct Case {
        const char* name;
        uint32_t msg;
        uintptr_t w, l;
        Point at;
        int32_t cursor;
        std::string sent;  // "" when the click gives nothing
    };
    // The third argument is the target position: 131 is 0x83 the foe, 132 is 0x84 the beast, 1 the
    // mate, 0 the hero.
    const std::vector<Case> kCases{
        {"none on foe", 0, 0, 0, kAtFoe, 16, "IBattleMgr::SubmitHeroCommand(0,0,131)"},
        {"none on mate", 0, 0, 0, kAtMate, 0, ""},
        {"none on ground", 0, 0, 0, kAtGround, 0, ""},
        {"attack on foe", MSG_2007F6, 0, 0, kAtFoe, 16, "IBattleMgr::SubmitHeroCommand(0,0,131)"},
        {"attack on self", MSG_2007F6, 0, 0, kAtHero, 17, ""},
        {"attack on ground", MSG_2007F6, 0, 0, kAtGround, 16, ""},
        {"foe skill on foe", MSG_2007F7, 5, 5, kAtFoe, 18, "IBattleMgr::SubmitHeroCommand(5,5,131)"},
        {"foe skill on mate", MSG_2007F7, 5, 5, kAtMate, 19, ""},
        {"self skill on self", MSG_2007F7, 5, 6, kAtHero, 18, "IBattleMgr::SubmitHeroCommand(5,6,0)"},
        {"self skill on mate", MSG_2007F7, 5, 6, kAtMate, 19, ""},
        {"unknown skill", MSG_2007F7, 5, 9, kAtFoe, 19, ""},
        {"skill on ground", MSG_2007F7, 5, 5, kAtGround, 20, ""},
        {"protect mate", 0x200817, 8, 0, kAtMate, 40, "IBattleMgr::SubmitHeroCommand(8,0,1)"},
        {"protect self", 0x200817, 8, 0, kAtHero, 39, ""},
        {"protect foe", 0x200817, 8, 0, kAtFoe, 39, ""},
        {"catch beast", 0x200816, 9, 0, kAtBeast, 41, "IBattleMgr::SubmitHeroCommand(9,0,132)"},
        {"catch foe", 0x200816, 9, 0, kAtFoe, 42, ""},
        {"item casting nothing", MSG_2007F9, 6, 3, kAtFoe, 23, ""},
        {"heal item on mate", MSG_2007F9, 6, 4, kAtMate, 22, "IBattleMgr::SubmitHeroCommand(6,4,1)"},
        {"heal item on self", MSG_2007F9, 6, 4, kAtHero, 22, "IBattleMgr::SubmitHeroCommand(6,4,0)"},
        {"heal item on foe", MSG_2007F9, 6, 4, kAtFoe, 23, ""},
        {"bomb item on beast", MSG_2007F9, 6, 5, kAtBeast, 22, "IBattleMgr::SubmitHeroCommand(6,5,132)"},
        {"bomb item on foe", MSG_2007F9, 6, 5, kAtFoe, 22, "IBattleMgr::SubmitHeroCommand(6,5,131)"},
        {"bomb item on self", MSG_2007F9, 6, 5, kAtHero, 23, ""},
        {"item on ground", MSG_2007F9, 6, 4, kAtGround, 22, ""},
        {"partner skill on partner", MSG_2007F7, 5, 7, kAtMate, 18, "IBattleMgr::SubmitHeroCommand(5,7,1)"},
        {"partner skill on foe", MSG_2007F7, 5, 7, kAtFoe, 19, ""},
        {"partner skill on self", MSG_2007F7, 5, 7, kAtHero, 19, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Clearing the flag lets phase 6 open the hero's input again, and each case clears the
        // requests after it.
        quenby::Battle().heroCommandGiven = false;
        Phase(6);
        quenby::Sim().ClearRequests();
        if (c.msg)
            tb.Publish(c.msg, c.w, c.l);
        // Hovering the ground first makes the move onto the target a change, so the cursor is
        // worked out anew.
        Hover(kAtGround);
        Hover(c.at);
        EXPECT_EQ(Cursor(), c.cursor);
        Press(c.at);
        const std::vector<std::string> sent = Commands();
        if (c.sent.empty()) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], c.sent);
        }
    }
}

// IsTargetAllowed is called directly with a class and a unit id; class 4 also reads extraUnits.
TEST_F(BattleBehaviorTest, TargetChecksByClass) {
    struct Case {
        uint8_t cls;
        uint32_t id;
        bool extra, allowed;
    };
    // Class 1 takes 5 but not 0x80000000; class 2 takes 0xF0000000 and not 0xEFFFFFFF; class 3
    // takes 0xFFFFFFFF; class 4 takes 0x80000000, takes 0xF0000000 only with extra units and
    // refuses 0xC0000000 with them; class 5 refuses 1.
    for (const Case& c : std::vector<Case>{{1, 5, false, true}, {1, 0x80000000u, false, false},
                                           {2, 0xF0000000u, false, true}, {2, 0xEFFFFFFFu, false, false},
                                           {3, 0xFFFFFFFFu, false, true}, {4, 0x80000000u, false, true},
                                           {4, 0xC0000000u, true, false}, {4, 0xF0000000u, false, false},
                                           {4, 0xF0000000u, true, true}, {5, 1, false, false}}) {
        quenby::Battle().extraUnits = c.extra;
        EXPECT_EQ(CGuiBattleTurnInputBehavior::IsTargetAllowed(c.cls, c.id), c.allowed)
            << int(c.cls) << " " << std::hex << c.id;
    }
}

TEST_F(BattleBehaviorTest, HeroThenPetCommands) {
    auto& b = quenby::Battle();
    b.petId = kPet;
    b.heroBattlePetId = kPet;
    // The pet stands at position 2, so it is a unit on the hero's side.
    b.units[2] = {kPet, 300, 300, 360, 380, false, 0};
    Phase(6);
    EXPECT_TRUE(tb.Shown(L"BattleBarFrame"));
    tb.Publish(MSG_2007F6, 0, 0);
    Hover(kAtFoe);
    Press(kAtFoe);
    // Once the hero's command is sent, the flag drops to 0 and the pet bar takes the hero bar's
    // place.
    EXPECT_EQ(HeroCommandFlag(), 0);
    EXPECT_FALSE(tb.Shown(L"BattleBarFrame"));
    EXPECT_TRUE(tb.Shown(L"PetBattleBarFrame"));
    // The pet's command goes to the pet's own submission.
    tb.Publish(MSG_2007F6, 0, 0);
    Hover(kAtBeast);
    Press(kAtBeast);
    EXPECT_FALSE(tb.Shown(L"PetBattleBarFrame"));
    // The hero attacks the foe (0x83 = 131), the pet the beast (0x84 = 132).
    const std::vector<std::string> expected{"IBattleMgr::SubmitHeroCommand(0,0,131)",
                                            "IBattleMgr::SubmitPetCommand(0,0,132)"};
    EXPECT_EQ(Commands(), expected);
}

// Two quick presses on one foe are two commands, not a double click: the pet's follows the hero's.
// A press on a window still goes to the window, not to the battle field under it.
TEST_F(BattleBehaviorTest, EveryPressOnTheFieldIsAPress) {
    auto& b = quenby::Battle();
    b.petId = kPet;
    b.heroBattlePetId = kPet;
    Phase(6);
    Hover(kAtFoe);
    // A down followed by a double-click message at one point must still count as two presses, the
    // second going to the pet.
    for (int i = 0; i < 2; ++i)
        tb.Mgr().WndProc(nullptr, i == 0 ? WM_LBUTTONDOWN : WM_LBUTTONDBLCLK, 0, At(kAtFoe));
    const std::vector<std::string> expected{"IBattleMgr::SubmitHeroCommand(0,0,131)",
                                            "IBattleMgr::SubmitPetCommand(0,0,131)"};
    EXPECT_EQ(Commands(), expected);
    quenby::Sim().ClearRequests();
    // Reset both flags and reenter the phase to run the same two commands with full presses.
    b.heroCommandGiven = b.petCommandGiven = false;
    Phase(6);
    Press(kAtFoe);
    Press(kAtFoe);
    EXPECT_EQ(Commands(), expected);
    // Over a shown window the press is the window's.
    quenby::Sim().ClearRequests();
    b.heroCommandGiven = b.petCommandGiven = false;
    Phase(6);
    // The bar is moved over the foe's rectangle (600,100)-(680,180) and made to take the mouse, so
    // the press lands on it.
    CEGUI::Window* bar = tb.Wnd().GetDlg(L"BattleBarFrame", true)->GetRootWindow();
    bar->setArea(CEGUI::URect(CEGUI::UDim(0, 600), CEGUI::UDim(0, 100), CEGUI::UDim(0, 680), CEGUI::UDim(0, 180)));
    bar->setMousePassThroughEnabled(false);
    tb.Wnd().ShowFrame(L"BattleBarFrame", true, true);
    Press(kAtFoe);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(BattleBehaviorTest, RightClickCancels) {
    // A right press takes back one step of the input, from the picker or the chosen command to the
    // bar.
    Phase(6);
    // No command and no picker open: nothing happens.
    tb.Wnd().HideFrameByName(L"BattleBarFrame");
    Press({40, 420}, true);
    EXPECT_FALSE(tb.Shown(L"BattleBarFrame"));
    // With the item picker open, it closes and the command bar comes back.
    // Each press lands elsewhere, off the picker, or the toolkit takes the second for a double click.
    tb.Wnd().ShowFrame(L"BattleItemFrame", true, true);
    Press({80, 460}, true);
    EXPECT_FALSE(tb.Shown(L"BattleItemFrame"));
    EXPECT_TRUE(tb.Shown(L"BattleBarFrame"));
    // A chosen attack is taken back at once: hovering a foe then shows the plain cursor.
    tb.Publish(MSG_2007F6, 0, 0);
    tb.Wnd().HideFrameByName(L"BattleBarFrame");
    Press({120, 500}, true);
    EXPECT_TRUE(tb.Shown(L"BattleBarFrame"));
    // Command kind -1 means none is chosen, so no aiming cursor follows.
    EXPECT_EQ(CGuiBattleTurnInputBehavior::GetInstance()->GetCommandKind(), -1);
    Hover(kAtMate);
    EXPECT_EQ(Cursor(), 0);
}

TEST_F(BattleBehaviorTest, ObserverAndAutomaticBattle) {
    // Observer mode 0x14 sends nothing from the press nor from the later 0x20081C notice for
    // position 0x83, and no bar opens.
    quenby::Battle().modeFlags = 0x14;
    Phase(6);
    tb.Publish(MSG_2007F6, 0, 0);
    Hover(kAtFoe);
    Press(kAtFoe);
    tb.Publish(0x20081C, 0, 0x83);
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(tb.Shown(L"BattleBarFrame"));

    quenby::Battle().modeFlags = 0;
    quenby::World().autoBattle = true;
    // Automatic battle sends nothing in round 1; from round 2 phase 6 submits command (11,0,128)
    // alone.
    quenby::Battle().round = 1;
    Phase(6);
    EXPECT_TRUE(Commands().empty());
    quenby::Battle().round = 2;
    Phase(6);
    const std::vector<std::string> expected{"IBattleMgr::SubmitHeroCommand(11,0,128)"};
    EXPECT_EQ(Commands(), expected);
    // Switching automatic battle off brings the bar back for the next command.
    quenby::Battle().heroCommandGiven = false;
    // MSG_2007FF turns automatic battle off and, the hero's command not given, reopens the bar.
    tb.Publish(MSG_2007FF, 0, 0);
    EXPECT_FALSE(quenby::World().autoBattle);
    EXPECT_TRUE(tb.Shown(L"BattleBarFrame"));
}

TEST_F(BattleBehaviorTest, ScriptedBattleFromBeginToEnd) {
    // Starting from state 0 lets Begin drive the switch to battle; the battle behaviour must be
    // the fixture's object again.
    quenby::Sim().State().state = 0;
    tb.Publish(MSG_CHANGE_GUI_STATE, 0, 0);
    quenby::battle_script::Begin();
    ASSERT_EQ(tb.Mgr().GetCurrentBehavior(), battle);
    EXPECT_TRUE(tb.Shown(L"SpectatorFrame"));
    EXPECT_TRUE(tb.Shown(L"HeadFrame"));
    quenby::battle_script::TurnToInput();
    EXPECT_TRUE(tb.Shown(L"BattleBarFrame"));
    tb.Publish(MSG_2007F6, 0, 0);
    Hover(kAtFoe);
    Press(kAtFoe);
    EXPECT_EQ(Commands(), std::vector<std::string>{"IBattleMgr::SubmitHeroCommand(0,0,131)"});
    quenby::battle_script::PlayTurn(kHero, L"Slash");
    EXPECT_FALSE(tb.Shown(L"BattleBarFrame"));
    EXPECT_TRUE(tb.Shown(L"SkillNameFrame"));
    quenby::battle_script::EndTurn();
    EXPECT_FALSE(tb.Shown(L"SkillNameFrame"));
    // After the turn ends the phase type is 10.
    EXPECT_EQ(battle->GetPhase()->GetType(), 10);
    quenby::battle_script::End();
    EXPECT_FALSE(tb.Shown(L"SpectatorFrame"));
    // End returns the manager to state 0.
    EXPECT_EQ(tb.Mgr().GetStateType(), 0u);
}
}  // namespace

// Every frame of the normal and battle states: the device check, the game window as target again
// after the pop-out chat, the scene, and the empty frames while a screen-mode change settles.
TEST(StateFrameDraw, SceneDrawsOnlyOnceTheModeChangeHasSettled) {
    // Each case names the state, whether a mode change is in progress, the render ops expected and
    // the scenes drawn.
    struct Case {
        const char* what;
        uint32_t state;
        bool paused;
        std::vector<std::string> ops;
        uint32_t scenes;
    };
    // In battle a device check comes first; during a mode change one more device check comes and
    // no scene is drawn, though the frame is still cleared and ended.
    const std::vector<Case> cases = {
        {"walking", 0, false, {"SetWindowTarget 0", "Clear ff000000", "BeginScene ", "EndScene 1"}, 1},
        {"walking, mode changed", 0, true,
         {"CheckDevice ", "SetWindowTarget 0", "Clear ff000000", "BeginScene ", "EndScene 1"}, 0},
        {"battle", 1, false,
         {"CheckDevice ", "SetWindowTarget 0", "Clear ff000000", "BeginScene ", "EndScene 1"}, 1},
        {"battle, mode changed", 1, true,
         {"CheckDevice ", "CheckDevice ", "SetWindowTarget 0", "Clear ff000000", "BeginScene ", "EndScene 1"}, 0},
    };
    // A new testbed for each case keeps render calls and state from crossing cases.
    for (const Case& c : cases) {
        CTestbed tb;
        quenby::Sim().State().state = static_cast<int32_t>(c.state);
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, c.state);
        // The first tick settles the state change before counting.
        tb.Tick();
        if (c.paused)
            tb.Mgr().StartModeChangeGuard();
        moltra::ClearRenderCalls();
        const uint32_t before = quenby::SceneDrawCount();
        tb.Tick();
        std::vector<std::string> ops;
        // Only the five listed ops are compared, with their arguments; other render calls are
        // ignored.
        for (const moltra::RenderCall& call : moltra::RenderCalls())
            if (call.op == "CheckDevice" || call.op == "SetWindowTarget" || call.op == "Clear" ||
                call.op == "BeginScene" || call.op == "EndScene")
                ops.push_back(call.op + " " + call.args);
        EXPECT_EQ(ops, c.ops) << c.what;
        EXPECT_EQ(quenby::SceneDrawCount() - before, c.scenes) << c.what;
        if (c.scenes) {
            // A drawn scene uses view -1.
            EXPECT_EQ(quenby::LastSceneDrawView(), -1) << c.what;
        }
        // A second later the scene is back.
        tb.Tick(1001);
        EXPECT_GT(quenby::SceneDrawCount(), before) << c.what;
    }
}

// The pet bar learns which unit it commands once the hero's command is given: the fighting pet's
// record, or the unit of the next command step.
TEST(BattleTurnInputPetBar, TakesTheCommandedUnit) {
    // picture and step are what the pet bar must hold after the hero's command.
    struct Case {
        const char* what;
        int32_t pet;
        bool extra;
        uint32_t picture;
        uint8_t step;
    };
    // With a pet the bar takes the pet's record, picture 0 and step 0; without one but with extra
    // units it takes step unit 0x77 and step 1.
    const std::vector<Case> cases = {
        {"pet", static_cast<int32_t>(kPet), false, 0, 0},
        {"first extra unit", -1, true, 0x77, 1},
    };
    for (const Case& c : cases) {
        CTestbed tb;
        quenby::SimBattle& b = quenby::Battle();
        b.units[0] = {kHero, 100, 300, 160, 380, false, 0};
        b.units[0x83] = {kFoe, 600, 100, 660, 180, false, 0};
        b.petId = c.pet;
        b.heroBattlePetId = c.pet;
        b.extraUnits = c.extra;
        // 0x77 is the picture the extra-unit case expects, so the bar must read it from step 0.
        b.stepUnits[0] = 0x77;
        quenby::Sim().State().state = 1;
        tb.Publish(MSG_CHANGE_GUI_STATE, 0, 1);
        auto* bar = dynamic_cast<KZ::CPetBattleBarFrame*>(tb.Wnd().GetDlg(L"PetBattleBarFrame", true));
        ASSERT_NE(bar, nullptr);
        // A stale picture 5 shows that the hero's command replaces it.
        bar->SetPictureId(5);  // the unit of an earlier turn
        tb.Publish(MSG_2007FB, 0, 6);
        tb.Publish(MSG_2007F6, 0, 0);
        tb.MoveMouse(620, 120);
        // The foe's point (620,120) packed as At does: y in the high 16 bits, x in the low.
        const LPARAM at = static_cast<LPARAM>(120 << 16 | 620);
        tb.Mgr().WndProc(nullptr, WM_LBUTTONDOWN, 0, at);
        tb.Mgr().WndProc(nullptr, WM_LBUTTONUP, 0, at);
        EXPECT_TRUE(tb.Shown(L"PetBattleBarFrame")) << c.what;
        EXPECT_EQ(bar->GetPictureId(), c.picture) << c.what;
        EXPECT_EQ(bar->GetCommandStep(), c.step) << c.what;
    }
}
