// Highlight effects: requests played one after another by the frame tick (the test's clock), held
// at the start, moved along their path one position per tick with their scale, and ended with
// their callbacks; the handlers of the game messages build their requests.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "frames/common/CenterWndFlashFrame.h"
#include "frames/common/SpeUIEffectFrame.h"
#include "frames/skills/FastkeyFrame.h"
#include "quenby/GameCore.h"
#include "quenby/MgrLogic.h"
#include "quenby/Notices.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimBattle.h"
#include "quenby/SimItems.h"
#include "quenby/SimLogin.h"
#include "quenby/SimPets.h"
#include "quenby/SimSkills.h"
#include "quenby/SimWorld.h"
#include "wendrel/WindowExt.h"
#include "wnd/WndMgr.h"

namespace {

using KZ::CSpeUIEffectFrame;
using KZ::STRU_UI_EFFECT;

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
void OnStart(CSpeUIEffectFrame*, uint32_t arg) { Log().push_back("start " + std::to_string(arg)); }
void OnEnd(CSpeUIEffectFrame*, uint32_t arg) { Log().push_back("end " + std::to_string(arg)); }
void OnDropped(CSpeUIEffectFrame*, uint32_t arg) { Log().push_back("dropped " + std::to_string(arg)); }

CEGUI::URect Rect(float l, float t, float r, float b) {
    return CEGUI::URect(CEGUI::UDim(0, l), CEGUI::UDim(0, t), CEGUI::UDim(0, r), CEGUI::UDim(0, b));
}

STRU_UI_EFFECT Line(uint32_t arg, float toX, uint32_t hold, int32_t step = 10) {
    STRU_UI_EFFECT r;
    r.start = Rect(0, 0, 20, 20);
    r.end = Rect(toX, 0, toX + 40, 40);
    r.holdMs = hold;
    r.step = step;
    r.arg = arg;
    r.onStart = &OnStart;
    r.onEnd = &OnEnd;
    r.onDropped = &OnDropped;
    return r;
}

class SpeUIEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        fx = dynamic_cast<CSpeUIEffectFrame*>(tb.Wnd().GetDlg(L"SpeUIEffectFrame", true));
        ASSERT_NE(fx, nullptr);
    }
    void Tick(uint32_t ms = 16) { fx->UpdateScenePosition(ms); }
    // Ticks until the window hides itself (at most 2000 ticks); returns how many.
    int Drain() {
        int n = 0;
        while (tb.Shown(L"SpeUIEffectFrame") && n < 2000) {
            Tick();
            ++n;
        }
        return n;
    }
    CTestbed tb;
    CSpeUIEffectFrame* fx = nullptr;
};

TEST_F(SpeUIEffectTest, ALineHeldThenWalkedAndScaled) {
    fx->AddEffect(Line(7, 35, 40));  // 35 pixels in steps of 10: 3 steps and the end
    ASSERT_TRUE(tb.Shown(L"SpeUIEffectFrame"));
    struct Expect {
        uint32_t ms;
        float x;
        float width;
        std::vector<std::string> log;
    };
    const std::vector<Expect> kTicks{
        {16, 0, 20, {"start 7"}},   // starts and holds: 16 of 40
        {16, 0, 20, {"start 7"}},   // 32 of 40
        {16, 0, 20, {"start 7"}},   // 48: the hold is over on the next tick
        {16, 10, 25, {"start 7"}},  // each step adds (40 / 20 - 1) / 4 to the scale
        {16, 20, 30, {"start 7"}},
        {16, 30, 35, {"start 7"}},
        {16, 35, 40, {"start 7", "end 7"}},  // the end position, full end size, end callback
    };
    for (size_t i = 0; i < kTicks.size(); ++i) {
        Tick(kTicks[i].ms);
        EXPECT_FLOAT_EQ(fx->GetCurrentRect().left(), kTicks[i].x) << "tick " << i;
        EXPECT_FLOAT_EQ(fx->GetCurrentRect().getWidth(), kTicks[i].width) << "tick " << i;
        EXPECT_EQ(Log(), kTicks[i].log) << "tick " << i;
    }
    Tick();
    EXPECT_FALSE(tb.Shown(L"SpeUIEffectFrame")) << "both queues empty: the window closes";
}

TEST_F(SpeUIEffectTest, EdgeCasesOfPathsAndQueues) {
    // Hold 0: the first step in the starting tick; shorter than a step: straight to the end.
    fx->AddEffect(Line(1, 5, 0));
    Tick();
    EXPECT_EQ(Log(), (std::vector<std::string>{"start 1", "end 1"}));
    EXPECT_FLOAT_EQ(fx->GetCurrentRect().left(), 5.f);
    Drain();

    // Three at once play one after another, each starting after the previous one's end.
    Log().clear();
    for (uint32_t arg : {1u, 2u, 3u})
        fx->AddEffect(Line(arg, 20, 0));
    Drain();
    EXPECT_EQ(Log(), (std::vector<std::string>{"start 1", "end 1", "start 2", "end 2", "start 3", "end 3"}));

    // Step 0 cannot build a path: dropped at the front without callbacks, the next one plays.
    Log().clear();
    fx->AddEffect(Line(4, 20, 0, 0));
    fx->AddEffect(Line(5, 20, 0));
    Drain();
    EXPECT_EQ(Log(), (std::vector<std::string>{"start 5", "end 5"}));

    // A very long way: the path stays bounded (its counter used to wrap at 256 and never end).
    Log().clear();
    STRU_UI_EFFECT far = Line(6, 300000, 0, 1);
    fx->AddEffect(far);
    Tick();
    EXPECT_LE(fx->StepsLeft(), CSpeUIEffectFrame::kMaxPathPoints);
    EXPECT_LT(Drain(), 1100);
    EXPECT_EQ(Log().back(), "end 6");

    // A start of width 0 and a curve whose control point is its end: finite scales.
    STRU_UI_EFFECT odd = Line(8, 100, 0);
    odd.start = Rect(0, 0, 0, 0);
    fx->AddEffect(odd);
    STRU_UI_EFFECT curve = Line(9, 100, 0);
    curve.kind = 3;
    curve.middle = Rect(100, 0, 120, 20);
    fx->AddEffect(curve);
    while (tb.Shown(L"SpeUIEffectFrame")) {
        Tick();
        ASSERT_TRUE(std::isfinite(fx->GetScale()));
    }
}

TEST_F(SpeUIEffectTest, ARequestWhileHiddenDropsTheUnfinishedEffectAndUndoesItsStart) {
    fx->AddEffect(Line(3, 100, 0));
    Tick();
    EXPECT_EQ(Log(), std::vector<std::string>{"start 3"});
    tb.Wnd().ShowFrame(L"SpeUIEffectFrame", false, true);  // hidden from outside: frozen
    fx->AddEffect(Line(4, 10, 0));
    EXPECT_EQ(Log(), (std::vector<std::string>{"start 3", "dropped 3"})) << "the slot it hid is shown again";
    Drain();
    EXPECT_EQ(Log().back(), "end 4");
    // Back to the login screen: everything waiting goes.
    fx->AddEffect(Line(5, 100, 0));
    Tick();
    tb.Publish(0x200403, 2);
    EXPECT_EQ(fx->QueuedEffects(), 0u);
    EXPECT_EQ(Log().back(), "dropped 5");
}

TEST_F(SpeUIEffectTest, RegionImagesOfDigitsThatRunTogetherStayApart) {
    EXPECT_NE(CSpeUIEffectFrame::RegionImageName(L"pic/a.png", 1, 23, 4, 5),
              CSpeUIEffectFrame::RegionImageName(L"pic/a.png", 12, 3, 4, 5));
    const CEGUI::Image* a = CSpeUIEffectFrame::MakeRegionImage(L"datafiles/imagesets/GameLook.png", 1, 23, 4, 5);
    const CEGUI::Image* b = CSpeUIEffectFrame::MakeRegionImage(L"datafiles/imagesets/GameLook.png", 12, 3, 4, 5);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, CSpeUIEffectFrame::MakeRegionImage(L"datafiles/imagesets/GameLook.png", 1, 23, 4, 5))
        << "found again by name";
    EXPECT_EQ(CSpeUIEffectFrame::MakeRegionImage(L"pic/none.png", 0, 0, 1, 1), nullptr);
}

TEST_F(SpeUIEffectTest, MessagesFlyToTheirButtons) {
    tb.Sim().State().state = 0;
    tb.Wnd().ShowFrame(L"FuncBar2Frame", true, true);
    // Centre flashes: both request ids give kind 1; the notice comes when the flight ends.
    auto* flash = dynamic_cast<KZ::CCenterWndFlashFrame*>(tb.Wnd().GetDlg(L"CenterWndFlashFrame", true));
    ASSERT_NE(flash, nullptr);
    tb.Publish(0x201275);
    tb.Publish(0x201276);
    EXPECT_EQ(flash->GetCurrentKind(), 0) << "still flying";
    Drain();
    EXPECT_EQ(flash->GetCurrentKind(), 1);
    EXPECT_EQ(flash->Queue(), (std::deque<int32_t>{1}));
    EXPECT_FLOAT_EQ(fx->GetCurrentRect().left(), 1024 / 2 - 32) << "it ended on the centre, 64 wide";
    EXPECT_NEAR(fx->GetCurrentRect().getWidth(), 64.f, 0.01f);

    // An item to the home button: its end flashes the home button (no longer the dander button).
    quenby::World().bags[2][3] = STRU_ITEM_ICON{L"datafiles/imagesets/GameLook.png", 0, 0, 16, 16};
    tb.Wnd().GetDlg(L"PlayerItemFrame", true);
    tb.Wnd().ShowFrame(L"PlayerItemFrame", true, true);
    STRU_BAG_POS pos;
    pos.byBag = 2;
    pos.byPos = 3;
    tb.Publish(0x20114F, 0, reinterpret_cast<uintptr_t>(&pos));
    ASSERT_TRUE(tb.Shown(L"SpeUIEffectFrame"));
    Drain();
    EXPECT_TRUE(CEGUI::CWindowExt::IsAlarmOn(tb.Window("FuncBar2Frame/HomeButton")));
    CEGUI::Window* home = tb.Window("FuncBar2Frame/HomeButton");
    EXPECT_FLOAT_EQ(fx->GetCurrentRect().left(), home->getUnclippedOuterRect().get().left());

    // The quest button's news and the information button's item flash their buttons.
    tb.Publish(0x201148);
    tb.Publish(0x201152, 0, reinterpret_cast<uintptr_t>(&pos));
    Drain();
    EXPECT_TRUE(CEGUI::CWindowExt::IsAlarmOn(tb.Window("FuncBar2Frame/QuestButton")));
    EXPECT_TRUE(CEGUI::CWindowExt::IsAlarmOn(tb.Window("FuncBar2Frame/InfoButton")));

    // An equipped item moved from bag 2 to bag 1 plays nothing.
    STRU_ITEM_MOVE move;
    move.bySrcBag = 2;
    move.byDstBag = 1;
    tb.Publish(0x200425, 0, reinterpret_cast<uintptr_t>(&move));
    EXPECT_FALSE(tb.Shown(L"SpeUIEffectFrame"));
    tb.Sim().State().state = 7;
}

// An item equipped from the bag flies from its bag slot onto the equipment slot numbered by its
// destination position; that slot stays hidden while the icon is on its way.
TEST_F(SpeUIEffectTest, AnEquippedItemFliesOntoItsSlot) {
    tb.Sim().State().state = 0;
    quenby::World().bags[0][4] = STRU_ITEM_ICON{L"datafiles/imagesets/GameLook.png", 0, 0, 16, 16};
    tb.Wnd().GetDlg(L"PlayerInfoFrame", true);
    tb.Wnd().ShowFrame(L"PlayerItemFrame", true, true);
    CEGUI::Window* head = tb.Window("PlayerInfoFrame/SlotHead");
    ASSERT_NE(head, nullptr);
    ASSERT_EQ(head->getID(), 4u);
    STRU_ITEM_MOVE move;
    move.bySrcBag = 2;
    move.bySrcPos = 23;
    move.byDstBag = 0;
    move.byDstPos = 4;
    tb.Publish(0x200425, 0, reinterpret_cast<uintptr_t>(&move));
    ASSERT_TRUE(tb.Shown(L"SpeUIEffectFrame"));
    Tick();
    EXPECT_FALSE(head->isVisible()) << "hidden while the icon flies";
    EXPECT_TRUE(tb.Window("PlayerInfoFrame/SlotBelt")->isVisible()) << "only the destination";
    const CEGUI::Rectf from = tb.Window("PlayerItemFrame/ItemSlot03")->getUnclippedOuterRect().get();
    EXPECT_FLOAT_EQ(fx->GetCurrentRect().left(), from.left()) << "it starts on the bag slot (source modulo 20)";
    Drain();
    EXPECT_TRUE(head->isVisible());
    const CEGUI::Rectf to = head->getUnclippedOuterRect().get();
    EXPECT_FLOAT_EQ(fx->GetCurrentRect().left(), to.left());
    EXPECT_FLOAT_EQ(fx->GetCurrentRect().top(), to.top());

    // A position no slot carries (0 is every unnumbered window's id), or no item there: nothing.
    for (uint8_t pos : {0, 9}) {
        move.byDstPos = pos;
        tb.Publish(0x200425, 0, reinterpret_cast<uintptr_t>(&move));
        EXPECT_EQ(fx->QueuedEffects(), 0u) << int(pos);
    }
    tb.Sim().State().state = 7;
}

// An item to the dander button, an activity picture into the rolling notice and a pet skill onto
// the pet icon: each ends where its target lies, and the first two leave their mark when done.
TEST_F(SpeUIEffectTest, ItemPictureAndPetSkillFlyToTheirTargets) {
    tb.Sim().State().state = 0;
    for (const wchar_t* frame : {L"HeadFrame", L"RollMsgFrame"})
        tb.Wnd().GetDlg(frame, true);
    tb.Wnd().ShowFrame(L"PlayerItemFrame", true, true);
    const wchar_t* file = L"datafiles/imagesets/GameLook.png";
    quenby::World().bags[2][5] = STRU_ITEM_ICON{file, 0, 0, 16, 16};
    STRU_BAG_POS pos;
    pos.byBag = 2;
    pos.byPos = 5;
    quenby::SimPet pet;
    pet.show.dwFirstId = 41;
    quenby::SimPetSkill skill;
    skill.id = 300;
    skill.iconFile = file;
    pet.skills = {quenby::SimPetSkill{}, skill};
    pet.skillCount = 2;
    quenby::Pets().carried.push_back(pet);

    struct Case {
        const char* what;
        uint32_t msg;
        uintptr_t first, second;
        const char* target;
        float dx, dy;  // the end's offset from the target's corner
        float width;   // the end's width, 0: the target's own
        std::function<void()> after;
    };
    const std::vector<Case> kCases = {
        {"bag item to the dander button", 0x20114E, 0, reinterpret_cast<uintptr_t>(&pos), "HeadFrame/DanderButton", 0,
         0, 0,
         [&] { EXPECT_TRUE(CEGUI::CWindowExt::IsAlarmOn(tb.Window("HeadFrame/DanderButton"))); }},
        {"activity picture into the rolling notice", 0x201150, 0, reinterpret_cast<uintptr_t>(file),
         "RollMsgFrame/Content", 0, 0, 100,
         [&] {
             CEGUI::Window* bg = tb.Window("RollMsgFrame/bg");
             const auto* particle = CEGUI::CWindowExt::GetParticle(bg);
             ASSERT_NE(particle, nullptr);
             EXPECT_EQ(particle->script, "data/particle/scene/ty_jm05.pscript");
             EXPECT_EQ(particle->width, static_cast<int16_t>(bg->getPixelSize().d_width));
             EXPECT_EQ(particle->height, static_cast<int16_t>(bg->getPixelSize().d_height));
         }},
        {"pet skill onto the pet icon", 0x201153, 300, 41, "HeadFrame/PetIcon", 4, 4, 34, [] {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        fx->ClearEffects();
        tb.Publish(c.msg, c.first, c.second);
        ASSERT_TRUE(tb.Shown(L"SpeUIEffectFrame"));
        Drain();
        const CEGUI::Rectf to = tb.Window(c.target)->getUnclippedOuterRect().get();
        EXPECT_FLOAT_EQ(fx->GetCurrentRect().left(), to.left() + c.dx);
        EXPECT_FLOAT_EQ(fx->GetCurrentRect().top(), to.top() + c.dy);
        EXPECT_NEAR(fx->GetCurrentRect().getWidth(), c.width ? c.width : to.getWidth(), 0.01f);
        c.after();
    }

    // An unknown pet or skill, an empty bag position, no picture name: nothing flies.
    fx->ClearEffects();
    tb.Publish(0x201153, 300, 99);
    tb.Publish(0x201153, 301, 41);
    pos.byPos = 6;
    tb.Publish(0x20114E, 0, reinterpret_cast<uintptr_t>(&pos));
    tb.Publish(0x201150, 0, 0);
    EXPECT_EQ(fx->QueuedEffects(), 0u);
    tb.Sim().State().state = 7;
}

// Gains that fly to where the player finds them: a gift item, a new skill and a function into the
// first free shortcut slot (kept hidden while the icon flies), a new pet's picture, a helper's image.
TEST_F(SpeUIEffectTest, GainsFlyToTheirPlaces) {
    tb.Sim().State().state = 0;
    for (const wchar_t* frame : {L"FuncBar2Frame", L"FastkeyFrame", L"HeadFrame"})
        tb.Wnd().GetDlg(frame, true);
    auto* fastkey = dynamic_cast<KZ::CFastkeyFrame*>(tb.Wnd().GetDlg(L"FastkeyFrame", true));
    ASSERT_NE(fastkey, nullptr);
    const wchar_t* icon = L"datafiles/imagesets/GameLook.png";
    quenby::SimSkillEntry skill;
    skill.id = 120;
    skill.icon = icon;
    auto& book = quenby::SkillBook();
    book.lines.resize(2);
    book.lines[1].skills = {skill, skill};
    book.newSkill = {1, 0, 1, 0};  // number 1 of line 1
    book.otherSkills[5] = skill;
    quenby::SimItemTemplate gift;
    gift.iconFile = icon;
    gift.right = gift.bottom = 32;
    quenby::Items().templates[77] = gift;
    IItemData* giftData = GetGlobalGameCore()->GetItemDataMgr()->GetItemData(77);
    ASSERT_NE(giftData, nullptr);
    quenby::SimPet pet;
    pet.show.dwFirstId = 41;
    pet.lookId = 9;
    quenby::Pets().carried.push_back(pet);
    STRU_LOOK_RECORD look{};
    look.dwLookId = 9;
    const std::u16string picture = u"\\datafiles/imagesets/GameLook.png";
    std::copy(picture.begin(), picture.end(), look.szPicture);
    look.nPictureRight = 48;
    look.nPictureBottom = 40;
    quenby::LoginSim().looks[9] = look;
    quenby::World().helpers[3] = STRU_HELPER_RECORD{12};
    quenby::World().imageNames[12] = L"set:GameMessage image:FX_Normal";

    auto corner = [&](const char* path) { return tb.Window(path)->getUnclippedOuterRect().get(); };
    struct Case {
        const char* what;
        uint32_t msg;
        uintptr_t first, second;
        const char* target;  // where the flight ends (its left edge)
        bool below;          // ends below the target (the helper)
        int slot;            // the shortcut slot it takes, -1 none
    };
    const std::vector<Case> kCases = {
        {"gift item to the bag button", 0x20114A, 0, reinterpret_cast<uintptr_t>(giftData), "FuncBar2Frame/BagButton",
         false, -1},
        {"new skill into the first free slot", 0x20114B, 0, 0, "FastkeyFrame/Button1", false, 0},
        {"function into the next free slot", 0x201151, 5, 0, "FastkeyFrame/Button2", false, 1},
        {"new pet to the pet icon", 0x20114C, 0, 41, "HeadFrame/PetIcon", false, -1},
        {"helper below its button", 0x20114D, 0, 3, "HeadFrame/HelperButton", true, -1},
    };
    for (const Case& c : kCases) {
        fx->ClearEffects();
        tb.Publish(c.msg, c.first, c.second);
        ASSERT_TRUE(tb.Shown(L"SpeUIEffectFrame")) << c.what;
        Tick();  // the effect starts
        if (c.slot >= 0) {
            EXPECT_NE(fastkey->GetSlotId(c.slot), 0u) << c.what;
            EXPECT_FALSE(tb.Window(c.target)->isVisible()) << c.what << ": hidden while flying";
        }
        Drain();
        const CEGUI::Rectf to = corner(c.target);
        EXPECT_FLOAT_EQ(fx->GetCurrentRect().left(), to.left()) << c.what;
        EXPECT_FLOAT_EQ(fx->GetCurrentRect().top(), c.below ? to.bottom() : to.top()) << c.what;
        if (c.slot >= 0) {
            EXPECT_TRUE(tb.Window(c.target)->isVisible()) << c.what << ": shown again";
        }
    }
    EXPECT_TRUE(CEGUI::CWindowExt::IsAlarmOn(tb.Window("HeadFrame/HelperButton")));

    // Nothing to show: unknown pet, helper or template-less gift, or every shortcut slot taken.
    fx->ClearEffects();
    tb.Publish(0x20114C, 0, 99);
    tb.Publish(0x20114D, 0, 4);
    tb.Publish(0x20114A, 0, 0);
    for (int slot = 2; slot < KZ::CFastkeyFrame::kSlots; ++slot)
        fastkey->SetSlot(17, 5, static_cast<uint8_t>(slot), 0);
    tb.Publish(0x20114B);
    tb.Publish(0x201151, 5);
    EXPECT_EQ(fx->QueuedEffects(), 0u);
    tb.Sim().State().state = 7;
}

// Items won in a battle: the battle's gain notice sends each gain, and one that went to the main
// bag flies from above the bag button into its centre, shrinking to 0.4 of its icon. A gain left
// out of the bag, or a bag position without an item, plays nothing.
TEST_F(SpeUIEffectTest, BattleLootFliesIntoTheBagButton) {
    quenby::Sim().State().state = 1;
    tb.Publish(MSG_CHANGE_GUI_STATE, 0, 1);
    tb.Wnd().GetDlg(L"FuncBar2Frame", true);
    quenby::SimBagItem herb;
    herb.icon = STRU_ITEM_ICON{L"datafiles/imagesets/GameLook.png", 0, 0, 40, 40};
    herb.iconInfo.icon = 7;
    herb.iconInfo.left = 8;
    herb.iconInfo.right = 48;
    herb.iconInfo.bottom = 40;
    quenby::BagItems().items[{2, 4}] = herb;
    quenby::MgrWorld().itemTypes[700] = L"止血草";  // a gain is told only for an item with a template
    const CEGUI::Rectf bag = tb.Window("FuncBar2Frame/BagButton")->getUnclippedOuterRect().get();
    const float cx = bag.left() + bag.getWidth() / 2, cy = bag.top() + bag.getWidth() / 2;
    struct Case {
        const char* what;
        uint8_t pos;
        uint32_t result;
        bool flies;
    };
    const Case kCases[] = {
        {"stored in the bag", 4, 0x80000000u, true},
        {"left out of the bag", 4, 0x30000001u, false},
        {"no item at the position", 5, 0x80000000u, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        fx->ClearEffects();
        quenby::Battle().pendingGains = {{1, 3, 700, 2, c.pos, c.result}};
        tb.Publish(MSG_20043B, 0, 0);
        if (!c.flies) {
            EXPECT_EQ(fx->QueuedEffects(), 0u);
            continue;
        }
        const STRU_UI_EFFECT* loot = fx->FrontEffect();
        ASSERT_NE(loot, nullptr);
        EXPECT_EQ(loot->imageFile, L"pic/item/007h.png");
        EXPECT_EQ(std::vector<int32_t>(loot->region, loot->region + 4), (std::vector<int32_t>{8, 0, 48, 40}));
        EXPECT_EQ(loot->step, 20);
        EXPECT_EQ(loot->holdMs, 1000u);
        EXPECT_FLOAT_EQ(loot->start.d_min.d_x.d_offset, cx - 44);
        EXPECT_FLOAT_EQ(loot->start.d_min.d_y.d_offset, cy - 124);
        EXPECT_FLOAT_EQ(loot->start.d_max.d_x.d_offset - loot->start.d_min.d_x.d_offset, 48.f);
        Drain();
        const CEGUI::Rectf end = fx->GetCurrentRect();
        EXPECT_NEAR(end.getWidth(), 16.f, 0.01f) << "0.4 of the 40-pixel icon";
        EXPECT_NEAR(end.left() + end.getWidth() / 2, cx, 0.01f);
        EXPECT_NEAR(end.top() + end.getHeight() / 2, cy, 0.01f);
    }
    quenby::Sim().State().state = 7;
}

}  // namespace
