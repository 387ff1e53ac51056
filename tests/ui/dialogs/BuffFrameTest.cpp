// The buff icons: filled from the game data's templates as buffs are announced and refreshed from
// the hero's list, packed rows after a removal, and the right-click cancel request.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/common/BuffFrame.h"
#include "quenby/Buffs.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace {

// Every test starts with eight buff kinds, four buff records, partner bonus 5 active, and the
// frame shown with an empty request log.
class BuffFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        tb.Sim().State().state = 0;  // the once-per-second list runs outside the login scene
        quenby::SimBuffs& b = quenby::Buffs();
        // Each kind has an icon and a tooltip template. Per TemplatesFilledByKind, kinds 1, 15 and
        // 27 print their value as a duration, and kind 6 takes the active partner bonus.
        b.kinds[1] = {L"set:GameLook image:ItemSlotFrame", L"双倍经验剩余%d"};
        b.kinds[2] = {L"set:GameLook image:ItemSlotBack", L"三倍经验剩余%d"};
        b.kinds[6] = {L"set:GameLook image:ItemSlotBack", L"%s加成%d"};
        b.kinds[15] = {L"set:GameLook image:ItemSlotBack", L"护盾%d，剩余%d"};
        b.kinds[19] = {L"set:GameLook image:ItemSlotBack", L"攻击+%d"};
        b.kinds[27] = {L"set:GameLook image:ItemSlotBack", L"剩余%s"};
        b.kinds[30] = {L"set:GameLook image:ItemSlotBack", L"年龄%d加成%d"};
        b.kinds[263] = {L"set:GameLook image:ItemSlotBack", L"次数%d"};
        // Each record maps a buff id to a kind and two further fields. Buffs 11 and 12 differ in
        // the second field, and the right-click test treats 11 as cancellable and 12 not. Buff
        // 14's third field puts it in the pet row.
        b.buffs[11] = {1, 1, 0};
        b.buffs[12] = {2, 0, 0};
        b.buffs[13] = {19, 1, 0};
        b.buffs[14] = {19, 1, 1};
        b.partnerBonuses[5] = {L"伙伴", 12};
        b.hero.wPartnerBonusId = 5;
        ASSERT_NE(Frame(), nullptr);
        tb.Wnd().ShowFrame(L"BuffFrame", true, true);
        tb.Sim().ClearRequests();
    }
    KZ::CBuffFrame* Frame() { return dynamic_cast<KZ::CBuffFrame*>(tb.Wnd().GetDlg(L"BuffFrame", true)); }
    std::wstring Tip(const std::string& path) { return FromGuiString(tb.Window(path)->getTooltipText()); }

    CTestbed tb;
};

// Durations split seconds into units: 3725 is 1小时2分5秒, 90 is 1分30秒 and 61 is 1分1秒. Kind 15 puts 0
// before the duration.
TEST_F(BuffFrameTest, TemplatesFilledByKind) {
    struct Case { uint16_t kind; uint32_t value; std::wstring text; };
    const Case cases[] = {
        {1, 3725, L"双倍经验剩余1小时2分5秒"},
        {6, 0, L"伙伴加成12%"},
        {15, 90, L"护盾0，剩余1分30秒"},
        {19, 40, L"攻击+40"},
        {27, 61, L"剩余1分1秒"},
        {263, 0, L"次数0"},
    };
    KZ::CBuffFrame* f = Frame();
    for (const Case& c : cases)
        EXPECT_EQ(f->FillTemplate(c.kind, c.value, quenby::Buffs().kinds[c.kind].tooltip), c.text) << c.kind;
}

// 0x200B8E announces a buff id with a value. Buff 14 fills the pet row, and buff 99 has no record,
// so nothing changes.
TEST_F(BuffFrameTest, AnnouncedBuffsFillRowsAndCountDownFromTheHeroList) {
    tb.Publish(0x200B8E, 11, 3725);
    tb.Publish(0x200B8E, 14, 25);  // the pet's
    tb.Publish(0x200B8E, 99, 1);   // no record: ignored
    EXPECT_TRUE(tb.Window("BuffFrame/Button1")->isVisible());
    EXPECT_EQ(Tip("BuffFrame/Button1"), L"双倍经验剩余1小时2分5秒");
    EXPECT_NE(GetStaticImageName(tb.Window("BuffFrame/Button1")).find(L"ItemSlotFrame"), std::wstring::npos);
    EXPECT_FALSE(tb.Window("BuffFrame/Button2")->isVisible());
    EXPECT_TRUE(tb.Window("BuffFrame/PetButton1")->isVisible());
    EXPECT_EQ(Tip("BuffFrame/PetButton1"), L"攻击+25");

    // After the announcement, the value comes from the hero's list. The 16 ms ticks add up to 1120
    // ms, then the 1000 ms tick runs the once-per-second update, and 3000 seconds reads 50分 with
    // no zero seconds part.
    quenby::Buffs().hero.entries[0] = {11, 3000};
    for (int i = 0; i < 70; ++i)
        tb.Tick(16);
    tb.Tick(1000);
    EXPECT_EQ(Tip("BuffFrame/Button1"), L"双倍经验剩余50分");
}

// Removing the middle icon with 0x200B8F moves the third icon into the second's area and to index
// 1 of the row. Announcing buff 12 again appends it at index 2.
TEST_F(BuffFrameTest, RemovalPacksTheRow) {
    tb.Publish(0x200B8E, 11, 60);
    tb.Publish(0x200B8E, 12, 60);
    tb.Publish(0x200B8E, 13, 5);
    KZ::CBuffFrame* f = Frame();
    CEGUI::Window* third = f->GetKindIcon(19);
    const CEGUI::URect secondArea = f->GetKindIcon(2)->getArea();
    tb.Sim().SetHintText(7061, L"三倍经验结束");
    tb.Publish(0x200B8F, 12);
    EXPECT_EQ(f->GetKindIcon(2), nullptr);
    EXPECT_EQ(third->getArea(), secondArea);
    EXPECT_EQ(f->Row(false)[1], third);
    EXPECT_FALSE(tb.Hints().empty());
    quenby::Buffs().kinds[2].tooltip = L"又一次%d";
    tb.Publish(0x200B8E, 12, 60);
    EXPECT_EQ(f->Row(false)[2], f->GetKindIcon(2));
}

// A cancel request needs both a cancellable record and the buff in the hero's list, and the left
// click sends none.
TEST_F(BuffFrameTest, RightClickCancelsOnlyListedCancellableBuffs) {
    tb.Publish(0x200B8E, 11, 60);  // cancellable
    tb.Publish(0x200B8E, 12, 60);  // not cancellable
    quenby::Buffs().hero.entries[0] = {12, 60};
    tb.RightClick("BuffFrame/Button1");  // buff 11 is not in the hero's list
    tb.RightClick("BuffFrame/Button2");
    tb.Click("BuffFrame/Button1");
    EXPECT_TRUE(tb.Requests().empty());
    quenby::Buffs().hero.entries[1] = {11, 60};
    tb.RightClick("BuffFrame/Button1");
    EXPECT_EQ(tb.Requests(), (std::vector<std::string>{"RequestCancelBuff(11)"}));
}

// Kind 263 is shown by 0x200BB1 with the hero's count, and removed by 0x200BB2 once the count is
// 0.
TEST_F(BuffFrameTest, MessageOnlyKinds) {
    KZ::CBuffFrame* f = Frame();
    quenby::Buffs().hero.dwKind263Count = 3;
    tb.Publish(0x200BB1);
    ASSERT_NE(f->GetKindIcon(263), nullptr);
    EXPECT_EQ(FromGuiString(f->GetKindIcon(263)->getTooltipText()), L"次数3");
    quenby::Buffs().hero.dwKind263Count = 0;
    tb.Publish(0x200BB2);
    EXPECT_EQ(f->GetKindIcon(263), nullptr);

    // Kind 30 waits for the hero's age.
    f->ShowBuff(30, 4, 0, false);
    // The template stays unfilled while byAge is 0. With value 4 and byAge 2, the next update
    // writes 年龄4加成8.
    EXPECT_EQ(FromGuiString(f->GetKindIcon(30)->getTooltipText()), L"年龄%d加成%d");
    quenby::Buffs().hero.byAge = 2;
    f->OnUpdate();
    EXPECT_EQ(FromGuiString(f->GetKindIcon(30)->getTooltipText()), L"年龄4加成8");
    const uint8_t off = 0;
    // Publishing 0x20041D with a pointer to a zero byte removes the kind 30 icon.
    tb.Publish(0x20041D, 0, reinterpret_cast<uintptr_t>(&off));
    EXPECT_EQ(f->GetKindIcon(30), nullptr);
}

}  // namespace
