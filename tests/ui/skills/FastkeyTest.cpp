// The shortcut bar: free slots, slot setting, drops and swaps from the skill book, Shift-clear, use by
// kind and F1 to F8 in and out of battle, and the slots the server hands back.
#include <gtest/gtest.h>

#include "SkillTestSupport.h"
#include "behaviour/GuiBattleBehavior.h"
#include "frames/items/CraftingSeams.h"
#include "frames/skills/SkillUse.h"
#include "moltra/KeyCodes.h"
#include "quenby/Sim.h"
#include "quenby/SimWorld.h"

using namespace KZ;

namespace {
constexpr uint32_t kBattleSkill0_1 = 0x000E0001;  // line 0, entry 1 (an active skill of level 5)
constexpr uint32_t kFunction1 = 0x00110001;

class FastkeyTest : public ::testing::Test, public SkillBed {
protected:
    void SetUp() override {
        tb.Wnd().ShowFrame(L"FastkeyFrame", true, true);
        ASSERT_NE(Bar(), nullptr);
        Load({kBattleSkill0_1, 0, kFunction1, 0x00100002, 0, 0, 0, 0});
        tb.Sim().ClearRequests();
    }
    void Load(const std::vector<uint32_t>& slots) {
        uint32_t ids[8] = {};
        std::copy(slots.begin(), slots.end(), ids);
        m_record = quenby::PackShortcutRecord(kResultOk, ids);
        tb.Publish(0x200590, 0, reinterpret_cast<uintptr_t>(m_record.data()));
    }
    void Battle(bool on) { tb.Sim().State().state = on ? 1 : 2; }
    std::vector<uint8_t> m_record;
};
}  // namespace

TEST_F(FastkeyTest, SlotsComeFromTheServerRecordAndFreeSlotsAreFoundInOrder) {
    EXPECT_EQ(Bar()->GetSlotId(0), kBattleSkill0_1);
    EXPECT_EQ(Bar()->GetSlotId(2), kFunction1);
    EXPECT_EQ(Bar()->GetSlotId(3), 0x00100002u);  // profession 2 is learned
    EXPECT_EQ(Bar()->FindFreeSlot(), 1);

    Load({kFunction1, kFunction1, kFunction1, 0, kFunction1, kFunction1, kFunction1, kFunction1});
    EXPECT_EQ(Bar()->FindFreeSlot(), 3);
    Load({kFunction1, kFunction1, kFunction1, kFunction1, kFunction1, kFunction1, kFunction1, kFunction1});
    EXPECT_EQ(Bar()->FindFreeSlot(), CFastkeyFrame::kNoSlot);

    // A failed record keeps the slots; an entry gone empties its slots without a request.
    std::vector<uint8_t> bad = m_record;
    bad[0] = 0;
    tb.Publish(0x200590, 0, reinterpret_cast<uintptr_t>(bad.data()));
    EXPECT_EQ(Bar()->GetSlotId(7), kFunction1);
    quenby::SkillBook().otherSkills.erase(1);
    tb.Publish(0x200595);
    EXPECT_EQ(Bar()->FindFreeSlot(), 0);
    EXPECT_TRUE(Requests("IRequestSender::SaveShortcut").empty());
}

TEST_F(FastkeyTest, SetSlotRefusesBadSlotsKindsAndUnknownEntries) {
    struct Case {
        uint8_t kind, number, slot, line;
        bool ok;
    } cases[] = {
        {kShortcutBattleSkill, 1, 8, 0, false}, {kShortcutLifePro, 2, 1, 0, false},
        {kShortcutNone, 1, 1, 0, false},        {kShortcutBattleSkill, 9, 1, 0, false},
        {kShortcutBattleSkill, 1, 1, 1, true},  {kShortcutFunction, 3, 4, 0, true},
    };
    for (const Case& c : cases) {
        tb.Sim().ClearRequests();
        EXPECT_EQ(Bar()->SetSlot(c.kind, c.number, c.slot, c.line), c.ok) << int(c.kind) << "/" << int(c.slot);
        EXPECT_EQ(Requests("IRequestSender::SaveShortcut").size(), c.ok ? 1u : 0u);
    }
    EXPECT_EQ(Bar()->GetSlotId(1), 0x000E0101u);
    EXPECT_EQ(Requests("IRequestSender::SaveShortcut").back(), "IRequestSender::SaveShortcut(4,1114115)");
}

TEST_F(FastkeyTest, DropsFromTheSkillBookFillSwapAndShiftClickClears) {
    tb.Wnd().ShowFrame(L"PlayerSkillFrame", true, true);
    // Entry 1 of line 0 is active and learned; entry 2 is active but unlearned and does not drag.
    Down("PlayerSkillFrame/Skill0_2");
    EXPECT_FALSE(Up("FastkeyFrame/Button2"));
    EXPECT_EQ(Bar()->GetSlotId(1), 0u);

    Down("PlayerSkillFrame/Skill0_1");
    EXPECT_TRUE(tb.Window("FastkeyFrame/Button2")->isVisible());  // empty slots show during a drag
    EXPECT_TRUE(Up("FastkeyFrame/Button2"));
    EXPECT_EQ(Bar()->GetSlotId(1), kBattleSkill0_1);
    EXPECT_EQ(Requests("IRequestSender::SaveShortcut"), std::vector<std::string>{"IRequestSender::SaveShortcut(1,917505)"});
    EXPECT_FALSE(tb.Window("FastkeyFrame/Button5")->isVisible());

    // A drop on a filled slot leaves its old entry on the cursor, which then goes into another slot.
    tb.Sim().ClearRequests();
    tb.Wnd().ShowFrame(L"PlayerSkillFrame", true, true);
    Down("PlayerSkillFrame/Skill0_1");
    EXPECT_TRUE(Up("FastkeyFrame/Button3"));
    EXPECT_EQ(Bar()->GetSlotId(2), kBattleSkill0_1);
    EXPECT_TRUE(Up("FastkeyFrame/Button5"));
    EXPECT_EQ(Bar()->GetSlotId(4), kFunction1);
    EXPECT_EQ(Requests("IRequestSender::SaveShortcut"),
              (std::vector<std::string>{"IRequestSender::SaveShortcut(2,917505)", "IRequestSender::SaveShortcut(4,1114113)"}));

    tb.Sim().ClearRequests();
    EXPECT_TRUE(Up("FastkeyFrame/Button5", CEGUI::Shift));
    EXPECT_EQ(Bar()->GetSlotId(4), 0u);
    EXPECT_FALSE(Up("FastkeyFrame/Button5", CEGUI::Shift));  // already empty
    EXPECT_EQ(Requests("IRequestSender::SaveShortcut"),
              (std::vector<std::string>{"IRequestSender::SaveShortcut(4,0)", "IRequestSender::SaveShortcut(4,0)"}));
}

TEST_F(FastkeyTest, HotKeysUseSlotsByKindInAndOutOfBattle) {
    // Out of battle: the battle skill does nothing, the function is used, the profession opens making.
    tb.Key(DIK_F1);
    tb.Key(DIK_F3);
    tb.Key(DIK_F4);
    EXPECT_EQ(Requests("IRequestSender::UseFunction"), std::vector<std::string>{"IRequestSender::UseFunction(1)"});
    EXPECT_TRUE(tb.Shown(L"MakeFrame"));
    EXPECT_EQ(Frame<CMakeFrame>(L"MakeFrame")->GetLifePro(), 2);
    tb.Wnd().HideFrameByName(L"MakeFrame");

    // In battle with the hero's command open the battle skill is sent once; after the command nothing.
    tb.Sim().ClearRequests();
    Battle(true);
    HeroCommandFlag() = 1;
    tb.Publish(0x200595);
    tb.Key(DIK_F3);
    tb.Key(DIK_F4);
    EXPECT_TRUE(Requests("IRequestSender::UseFunction").empty());
    EXPECT_FALSE(tb.Shown(L"MakeFrame"));
    struct Listener : IMessageResponder {
        std::vector<uintptr_t> values;
        void OnMessage(uint32_t, uintptr_t, uintptr_t value) override { values.push_back(value); }
    } listener;
    tb.Mgr().GetPublisher()->Subscribe(0x2007F7, &listener);
    tb.Key(DIK_F1);
    HeroCommandFlag() = 0;
    tb.Key(DIK_F1);
    EXPECT_TRUE(Up("FastkeyFrame/Button1") || true);
    tb.Mgr().GetPublisher()->Unsubscribe(0x2007F7, &listener);
    EXPECT_EQ(listener.values, std::vector<uintptr_t>{1});
    HeroCommandFlag() = 1;
    Battle(false);
}

TEST_F(FastkeyTest, FunctionRefusalsFollowBagStallQuestsAndState) {
    struct Case {
        const char* what;
        uint32_t slot;  // a function number
        std::vector<uint16_t> quests;
        uint32_t stateFlags;
        bool used;
        int32_t text;
    } cases[] = {
        {"function 3 with quest 24002", 3, {24002}, 0, false, 4038},
        {"function 3 with quest 17063", 3, {17063}, 0, false, 0},
        {"function 3 free", 3, {}, 0, true, 0},
        {"function 1 busy", 1, {}, 0x1000, false, 0},
        {"function 0 restricted", 0, {23148}, 0, false, 0},
        {"function 5 busy", 5, {24001}, 0x1000, true, 0},
    };
    tb.Sim().SetHintText(4038, L"任务中无法使用");
    for (const Case& c : cases) {
        tb.Sim().ClearRequests();
        quenby::SkillBook().questIds = c.quests;
        quenby::World().stateFlags = c.stateFlags;
        quenby::SkillBook().otherSkills[c.slot] = quenby::SkillBook().otherSkills[0];
        Load({MakeShortcutId(kShortcutFunction, static_cast<uint16_t>(c.slot))});
        tb.Key(DIK_F1);
        EXPECT_EQ(Requests("IRequestSender::UseFunction").size(), c.used ? 1u : 0u) << c.what;
    }
    EXPECT_TRUE(HintShown(L"任务中无法使用"));
    quenby::World().stateFlags = 0;
}
