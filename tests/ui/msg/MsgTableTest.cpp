// The manager's message table: each game message gives its hint, window or state, and the ids the
// manager does not handle reach the current behaviour unchanged.
#include <gtest/gtest.h>

#include <functional>

#include "Mgr/MgrMsgRecords.h"
#include "Mgr/MgrMsgTables.h"
#include "Mgr/MsgIds.h"
#include "MsgSupport.h"
#include "wnd/WndMgr.h"

namespace {

// One row of the table: the message id and its two parameters, the hints expected afterwards in
// order (an empty list means no hint at all), an optional frame that must be shown afterwards, and
// an optional setup run after the world reset and before the message is published.
struct Case {
    const char* what;
    uint32_t id;
    uintptr_t w;
    uintptr_t l;
    std::vector<std::wstring> hints;
    const wchar_t* opens = nullptr;  // a frame shown afterwards
    // Most rows leave setup null; the loop tests it before calling, so only rows that need world
    // state supply one.
    std::function<void(CTestbed&)> setup = nullptr;
};

// Registers the format texts the hints are built from, keyed by text id. Most expected hints in
// the table are one of these filled in, such as 23048 with one minute giving "1分钟后开启". Rows
// expecting a bare number such as "1234" or "27011" show an id that has no text here.
void SetTexts(CTestbed& tb) {
    auto& sim = tb.Sim();
    sim.SetHintText(7055, L"背包满了");
    sim.SetHintText(3028, L"对方拒绝");
    sim.SetHintText(23048, L"%d分钟后开启");
    sim.SetHintText(9116, L"获得%d点%s");
    sim.SetHintText(9117, L"失去%d点%s");
    sim.SetHintText(23064, L"减少%d");
    sim.SetHintText(23065, L"增加%d");
    sim.SetHintText(4028, L"剩余%s");
    sim.SetHintText(4444, L"%s！");
    sim.SetHintText(1228, L"[%s]");
    sim.SetHintText(1041, L"扣除%d");
    sim.SetHintText(9001, L"获得金钱%s");
    sim.SetHintText(9007, L"%s奖励%s");
    sim.SetHintText(4013, L"%s和%s:%d,%d");
    sim.SetHintText(4012, L"%s和%s:%u,%u");
    sim.SetHintText(21124, L"%s减少%d");
    sim.SetHintText(21123, L"%s增加%d");
    sim.SetHintText(10018, L"固定提示");
    sim.SetHintText(21500, L"开");
    sim.SetHintText(21516, L"关");
    sim.SetHintText(9108, L"得%u");
    sim.SetHintText(9109, L"无%u");
    sim.SetHintText(3002, L"好友%s上线");
    sim.SetHintText(2041, L"物品%s");
}

// These constants live at namespace scope, so the addresses passed as lparam through Ptr stay
// valid for the whole test.
const std::wstring kText = L"冒险者";
// Holds a literal %s, so its row checks that a text substituted into format 4444 is not scanned
// for fields again.
const std::wstring kPercent = L"A%sB";
// kMoney needs more than 32 bits, so its hint proves the whole 64-bit value is read through the
// pointer. kDebt is negative, and its row expects format 1041 filled with 25, the value negated.
const int64_t kMoney = 1234567890123LL;
const int64_t kDebt = -25;

TEST(MsgTable, MessagesGiveTheirHintsAndWindows) {
    // Passed by address. dwSecond is all ones, so the signed id 0x200B7F shows it as -1, and
    // 0x200B80 shows it as 4294967295 from the same record.
    STRU_MSG_TWO_TEXTS two{};
    std::wcscpy(two.szFirst, L"甲");
    std::wcscpy(two.szSecond, L"乙");
    two.dwFirst = 3;
    two.dwSecond = 0xFFFFFFFFu;
    // The second field, 77, is the key the keyed row's setup maps to L"金币" in gameData, giving
    // "物品金币" through format 2041.
    STRU_MSG_KEYED keyed{0, 77};

    // Worked values: 59 seconds give no hint and 60 give one minute, so only whole minutes count.
    // 3661 seconds become 1 hour 1 minute 1 second. Under 0x200471 a wparam of 2 with an lparam of
    // -3 reads as three points lost.
    const std::vector<Case> kCases{
        {"success code shows nothing", 0x200404, RESULT_SUCCESS, 0, {}},
        {"result code without text shows its number", 0x200404, 1234, 0, {L"1234"}},
        {"small codes of 0x200422 are ignored", 0x200422, 0x0FFFFFFF, 0, {}},
        {"0x200422 special code", 0x200422, 0x30000643, 0, {L"背包满了"}},
        {"0x200B6D success shows nothing", 0x200B6D, RESULT_SUCCESS, 0, {}},
        {"0x200B6D value 1 shows nothing", 0x200B6D, 1, 0, {}},
        {"0x200B6D masked special code", 0x200B6D, 0x30000D4B | 0x80000000u, 0, {L"对方拒绝"}},
        {"59 seconds give no minute", 0x200440, 0, 59, {}},
        {"60 seconds give one minute", 0x200440, 0, 60, {L"1分钟后开启"}},
        {"points named by an unknown kind", 0x200471, 7, 5, {L"获得5点先天功德"}},
        {"points lost", 0x200471, 2, static_cast<uint32_t>(-3), {L"失去3点竞技点"}},
        {"no points change shows nothing", 0x200471, 1, 0, {}},
        {"signed low word", 0x200442, 0xFFFB, 0, {L"减少5"}},
        {"time span", 0x2004D6, 3661, 0, {L"剩余1小时1分1秒"}},
        {"a text holding %s is not filled again", 0x2004E4, 4444, Ptr(kPercent.c_str()), {L"A%sB！"}},
        {"a missing text becomes a space", 0x2004E4, 4444, 0, {L" ！"}},
        {"text at lparam", 0x100396, 0, Ptr(kText.c_str()), {L"[冒险者]"}},
        {"64-bit money", 0x200B7E, 0, Ptr(&kMoney), {L"获得金钱1234567890123"}},
        {"a debt shows the negated low word", 0x200B7E, 0, Ptr(&kDebt), {L"扣除25"}},
        {"answered quiz", 0x200B7E, 10, Ptr(&kMoney), {L"回答正确奖励1234567890123"}},
        {"null record is skipped", 0x200B7F, 0, 0, {}},
        {"two texts and signed numbers", 0x200B7F, 0, Ptr(&two), {L"甲和乙:3,-1"}},
        {"two texts and unsigned numbers", 0x200B80, 0, Ptr(&two), {L"甲和乙:3,4294967295"}},
        {"estate funds fall", 0x200CEB, 1, static_cast<uint32_t>(-20), {L"资金减少20"}},
        {"estate value of an unknown kind", 0x200CEB, 5, 20, {}},
        {"fixed hint", 0x200410, 0, 0, {L"固定提示"}},
        {"switch hint on", 0x200CEA, 1, 0, {L"开"}},
        {"switch hint off", 0x200CEA, 0, 0, {L"关"}},
        {"unsigned zero counts as none", 0x200BAC, 0, 0, {L"无0"}},
        {"friend online", 0x200B13, 0, 42, {L"好友阿明上线"},
         nullptr, [](CTestbed&) {
             // The friend entry needs its player id as well as its name. The next row asks for 43,
             // which has no entry, and expects no hint.
             quenby::MenuWorld().friends[42].playerId = 42;
             std::wcsncpy(quenby::MenuWorld().friends[42].name, L"阿明", 12);
         }},
        {"unknown friend shows nothing", 0x200B13, 0, 43, {}},
        {"keyed record", 0x200FC2, 0, Ptr(&keyed), {L"物品金币"},
         nullptr, [](CTestbed&) { quenby::MgrWorld().gameData[77] = L"金币"; }},
        {"friend application window", 0x200B0C, 0, 0, {}, L"AddFriendAppFrame"},
        {"team window by number", 0x200BAB, 0, 3, {}, L"TeamFrame"},
        {"bag window", 0x200B7A, 0, 0, {}, L"PlayerItemFrame"},
        {"guide map outside maps 20 and 21", 0x200B79, 0, 0, {}, L"GuideMapFrame"},
        {"arena sign-up", 0x2012E7, 0, 0, {}, L"SignArenaFrame"},
        {"marriage success opens the marriage window", 0x201214, 0, RESULT_SUCCESS, {L"27011"}, L"MarryFrame"},
    };
    // One testbed serves every row. FreshWorld resets the world, requests and shown hints before
    // each row, but the hint texts set once here stay for all rows.
    CTestbed tb;
    SetTexts(tb);
    for (const Case& c : kCases) {
        FreshWorld(tb);
        if (c.setup)
            c.setup(tb);
        tb.Publish(c.id, c.w, c.l);
        // The whole hint list is compared, so an extra hint, a missing one or a wrong order fails
        // the row, with its description printed.
        EXPECT_EQ(tb.Hints(), c.hints) << c.what;
        // Only rows that name a frame check a window; the other rows assert nothing about which
        // windows stay closed.
        if (c.opens) {
            EXPECT_TRUE(tb.Shown(c.opens)) << c.what;
        }
    }
}

// The counterpart of the guide map row: on map 20 the same message leaves the guide map closed.
TEST(MsgTable, GuideMapStaysClosedOnMapsTwentyAndTwentyOne) {
    CTestbed tb;
    FreshWorld(tb);
    quenby::MgrWorld().currentMapId = 20;
    tb.Publish(0x200B79);
    EXPECT_FALSE(tb.Shown(L"GuideMapFrame"));
}

TEST(MsgTable, UnhandledIdsReachTheBehaviourUnchanged) {
    CTestbed tb;
    FreshWorld(tb);
    CRecordingBehavior behavior;
    tb.Mgr().SetCurrentBehavior(&behavior);
    // The ids the manager subscribes to but passes on to the current behaviour untouched.
    const uint32_t kHanded[] = {0xA4F,    0x20042A, 0x20043B, 0x200441, 0x20045C, 0x200460, 0x200464, 0x200465,
                                0x20053D, 0x200596, 0x200659, 0x20065A, 0x20065B, 0x200788, 0x20078F, 0x2007F2,
                                0x2007F4, 0x2007F6, 0x2007F7, 0x2007F8, 0x2007F9, 0x2007FA, 0x2007FB, 0x2007FC,
                                0x2007FD, 0x2007FF, 0x20080D, 0x200816, 0x200817, 0x200818, 0x20081C, 0x20081D,
                                0x20081E, 0x200978, 0x200AA6, 0x200BD3, 0x20121D};
    // Pins the length of the literal list. The next two checks compare it with the manager's
    // forwarded count and its total of 188 subscriptions, so a change to either table shows up
    // here.
    ASSERT_EQ(std::size(kHanded), 37u);
    EXPECT_EQ(HandedToBehaviorCount(), 37u);
    EXPECT_EQ(ManagerSubscriptionCount(), 188u);
    for (uint32_t id : kHanded) {
        // A forwarded id must also be subscribed, or Publish would never reach the manager.
        EXPECT_TRUE(IsManagerSubscribedId(id));
        behavior.got.clear();
        // The two parameters differ from each other, so a swap or a truncation of either one fails
        // the checks below.
        tb.Publish(id, 0x1234, 0xABCD);
        // Exactly one delivery: a dropped forward and a doubled one both fail, and the id is
        // printed in hex.
        ASSERT_EQ(behavior.got.size(), 1u) << std::hex << id;
        EXPECT_EQ(behavior.got[0].w, 0x1234u);
        EXPECT_EQ(behavior.got[0].l, 0xABCDu);
    }
    // Named ids and the ignored ones stay with the manager; unsubscribed ids never arrive.
    behavior.got.clear();
    // 0x200410 is the fixed hint from the table above: the manager handles it itself. The list
    // mixes handled, ignored and unsubscribed ids, and none of them may reach the behaviour.
    for (uint32_t id : {0x200410u, 0x200593u, 0x200B77u, 0x200D70u, 0x200B9Fu, 0x200501u})
        tb.Publish(id, 1, 2);
    EXPECT_TRUE(behavior.got.empty());
    // Detaches the stack behaviour, which is destroyed before the testbed, so the manager holds no
    // dangling pointer.
    tb.Mgr().SetCurrentBehavior(nullptr);
}

// MSG_2007E9 takes the state type from lparam, and 0x200804 takes the current behaviour's
// sub-state from lparam.
TEST(MsgTable, StateMessagesSwitchTheBehaviour) {
    CTestbed tb;
    FreshWorld(tb);
    tb.Publish(MSG_2007E9, 0, 1);
    EXPECT_EQ(tb.Mgr().GetStateType(), 1u);
    tb.Publish(0x200804, 0, 6);
    EXPECT_EQ(tb.Mgr().GetCurrentBehavior()->GetSubState(), 6u);
    tb.Publish(MSG_2007E9, 0, 0);
    EXPECT_EQ(tb.Mgr().GetStateType(), 0u);
    // Type 10 keeps the behaviour and enters it again.
    CRecordingBehavior behavior(4);
    tb.Mgr().SetCurrentBehavior(&behavior);
    tb.Publish(MSG_2007E9, 0, 10);
    EXPECT_EQ(behavior.left, 1);
    EXPECT_EQ(behavior.entered, 1);
    EXPECT_EQ(tb.Mgr().GetCurrentBehavior(), &behavior);
    tb.Publish(MSG_2007E9, 0, 4);
    EXPECT_EQ(behavior.left, 1);
    tb.Mgr().SetCurrentBehavior(nullptr);
    // Runs a state switch with no current behaviour. There is no expectation, so the call only has
    // to return.
    tb.Publish(MSG_2007E9, 0, 7);
}

TEST(MsgTable, CountdownsAndPickupClears) {
    CTestbed tb;
    FreshWorld(tb);
    const uint32_t seconds = 300;
    // 0x200405 reads the seconds through the pointer in lparam, so the value must outlive the
    // call; a stack local is enough.
    tb.Publish(0x200405, 0, Ptr(&seconds));
    EXPECT_EQ(tb.Mgr().GetCountdown(), 300);
    // Published with no parameters, this message starts the request countdown.
    tb.Publish(0x2006C1);
    EXPECT_TRUE(tb.Mgr().IsRequestCountdownActive());
}

}  // namespace
