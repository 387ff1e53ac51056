// Hint routing: the text record's flags send a hint to region A, region B, the chat window and the
// message box; a few ids have meanings of their own.
#include <gtest/gtest.h>

#include "Mgr/MsgIds.h"
#include "MsgSupport.h"
#include "Recorder.h"
#include "data/Condition.h"
#include "wnd/BaseDlg.h"
#include "wnd/WndMgr.h"

namespace {

using ERoute = CGuiHintMsgMgr::ERoute;

// Builds a hint record with one flag per route. The fixed param lets the tests check the value
// that region B and the chat line carry, and hasTemplate false gives a record without text.
quenby::SimHint Record(uint8_t a, uint8_t b, uint8_t chat, uint8_t box, const wchar_t* text, bool hasTemplate = true) {
    quenby::SimHint hint;
    hint.inRegionA = a;
    hint.inRegionB = b;
    hint.inChat = chat;
    hint.msgBoxKind = box;
    hint.param = 0xFF112233u;
    hint.text = text;
    hint.hasTemplate = hasTemplate;
    return hint;
}

// Each case registers its record under a fresh id and clears the shown list, so Shown holds only
// that case's output.
TEST(HintRoute, RecordFlagsChooseTheRoutes) {
    CTestbed tb;
    struct Case {
        const char* what;
        quenby::SimHint record;
        std::vector<ERoute> routes;
        uint32_t boxMask;
    };
    // The message-box value follows the box kind: kind 2 gives 3, kind 7 gives 7, and kind 5 gives
    // 2.
    const std::vector<Case> kCases{
        {"region A only", Record(1, 0, 0, 0, L"甲"), {ERoute::RegionA}, 0},
        {"region B takes the record colour", Record(0, 1, 0, 0, L"乙"), {ERoute::RegionB}, 0},
        {"chat line", Record(0, 0, 1, 0, L"丙"), {ERoute::Chat}, 0},
        {"every route in order", Record(1, 1, 1, 2, L"丁"), {ERoute::RegionA, ERoute::RegionB, ERoute::Chat, ERoute::MsgBox}, 3},
        {"box kind 7 has the input line", Record(0, 0, 0, 7, L"戊"), {ERoute::MsgBox}, 7},
        {"other box kinds confirm only", Record(0, 0, 0, 5, L"己"), {ERoute::MsgBox}, 2},
        {"no route shows nothing", Record(0, 0, 0, 0, L"庚"), {}, 0},
        {"no template shows an empty line", Record(1, 0, 0, 0, L"", false), {ERoute::RegionA}, 0},
    };
    // Pre-increment makes the first id 5001.
    uint32_t id = 5000;
    for (const Case& c : kCases) {
        tb.Sim().SetHint(++id, c.record);
        CGuiHintMsgMgr* hints = tb.Mgr().GetHintMgr();
        hints->ClearShown();
        EXPECT_TRUE(hints->ShowHintNoArgs(id)) << c.what;
        std::vector<ERoute> routes;
        for (const auto& shown : hints->Shown()) {
            routes.push_back(shown.route);
            if (shown.route == ERoute::RegionB) {
                EXPECT_EQ(shown.value, 0xFF112233u) << c.what;
            }
            if (shown.route == ERoute::MsgBox) {
                EXPECT_EQ(shown.value, c.boxMask) << c.what;
            }
        }
        // Routes are compared as a sequence, so their order counts as well as their set.
        EXPECT_EQ(routes, c.routes) << c.what;
    }
    // The chat line crosses to the chat window as a kind-5 record with the record's value.
    ASSERT_FALSE(tb.Mgr().GetHintMgr()->ChatRecords().empty());
    // The last chat record comes from "every route in order", but both chat cases carry the same
    // value.
    const STRU_HINT_MSG_ITEM& chat = tb.Mgr().GetHintMgr()->ChatRecords().back();
    EXPECT_EQ(chat.nKind, 5);
    EXPECT_EQ(static_cast<uint32_t>(chat.nValue), 0xFF112233u);
}

// The shared numbers and strings are set for every case to show that these ids ignore them.
TEST(HintRoute, SpecialIds) {
    CTestbed tb;
    CGuiHintMsgMgr* hints = tb.Mgr().GetHintMgr();
    tb.Sim().SetHint(0x30000100, Record(0, 0, 0, 2, L"原样%d%s"));
    struct Case {
        const char* what;
        uint32_t id;
        std::vector<std::wstring> texts;
    };
    const std::vector<Case> kCases{
        {"screen notice keeps its raw template whatever its flags", 0x30000100, {L"原样%d%s"}},
        {"screen notice without record shows its number", 0x30000200, {L"805306880"}},
        {"an id without record shows its number", 4321, {L"4321"}},
        {"a condition failure code shows its text", 0x81000205, {GetConditionFailText(0x81000205).substr(0, 40)}},
    };
    for (const Case& c : kCases) {
        hints->ClearShown();
        hints->SharedNumbers() = {5};
        hints->SharedStrings() = {L"x"};
        hints->ShowHintIntArgs(c.id);
        EXPECT_EQ(hints->ShownTexts(), c.texts) << c.what;
        ASSERT_FALSE(hints->Shown().empty());
        EXPECT_EQ(hints->Shown()[0].route, ERoute::RegionA) << c.what;
    }
}

TEST(HintRoute, PasswordErrorsOpenTheirWindowExceptFromARequest) {
    CTestbed tb;
    CGuiHintMsgMgr* hints = tb.Mgr().GetHintMgr();
    hints->ShowHintNoArgs(14001);
    EXPECT_TRUE(tb.Shown(L"PasswordErrorFrame"));
    EXPECT_TRUE(hints->ShownTexts().empty());
    // Closing the frame first lets the next check show that the request path does not reopen it.
    tb.Wnd().ShowFrame(L"PasswordErrorFrame", false, true);
    STRU_HINT_REQUEST request;
    request.textId = 14001;
    hints->ShowHintRec(request);
    EXPECT_FALSE(tb.Shown(L"PasswordErrorFrame"));
    // Through a request, id 14001 has no record, so its number is shown instead of the window.
    EXPECT_EQ(hints->ShownTexts(), (std::vector<std::wstring>{L"14001"}));
}

TEST(HintRoute, OwnMessageBoxAsksTheAnswerOfItsAsker) {
    CTestbed tb;
    tb.Sim().SetHint(6100, Record(1, 0, 0, 2, L"确定丢弃%s吗？"));
    CGuiHintMsgMgr* hints = tb.Mgr().GetHintMgr();
    CRecorder asker, box;
    GetGlobalMsgPublisherPtr()->Subscribe(MSG_MSGBOX_CONTEXT, &box);
    hints->SharedStrings() = {L"长剑%s"};
    EXPECT_TRUE(hints->ShowMsgBox(&asker, 6100, 77));
    EXPECT_TRUE(tb.Shown(L"MessageFrame"));
    // The text appears twice, once for the region A flag and once for the box. The %s that comes
    // from the shared string is not expanded a second time.
    EXPECT_EQ(hints->ShownTexts(), (std::vector<std::wstring>{L"确定丢弃长剑%s吗？", L"确定丢弃长剑%s吗？"}));
    EXPECT_TRUE(GetGlobalMsgPublisherPtr()->IsSubscribed(MSG_MSGBOX_ANSWER, &asker));
    EXPECT_EQ(box.Count(MSG_MSGBOX_CONTEXT), 1u);
    // The context message carries the tag given to ShowMsgBox, here 77.
    EXPECT_EQ(box.got.back().l, 77u);
    hints->ClearShown();
    // An id without a record returns false and shows its number.
    EXPECT_FALSE(hints->ShowMsgBox(&asker, 6199, 1));
    EXPECT_EQ(hints->ShownTexts(), (std::vector<std::wstring>{L"6199"}));
    // Both recorders live on this test's stack, so they leave the global publisher before it ends.
    GetGlobalMsgPublisherPtr()->UnsubscribeAll(&asker);
    GetGlobalMsgPublisherPtr()->UnsubscribeAll(&box);
}

TEST(HintRoute, APlainTextWithoutRecordShowsTheUnknownHintForm) {
    CTestbed tb;
    CGuiHintMsgMgr* hints = tb.Mgr().GetHintMgr();
    tb.Sim().SetText(6300, L"只有文字%d");
    hints->ClearShown();
    // A plain text without a hint record is still shown as its bare number.
    EXPECT_TRUE(hints->ShowHint(6300, {4}, {}));
    EXPECT_EQ(hints->ShownTexts(), (std::vector<std::wstring>{L"6300"}));
    std::wstring text = L"x";
    // Formatting such an id empties the output string.
    hints->FormatHint({}, {4}, text, 6300);
    EXPECT_TRUE(text.empty());
}

TEST(HintRoute, RegionLinesAreAdvancedByTheFrameDrive) {
    CTestbed tb;
    CGuiHintMsgMgr* hints = tb.Mgr().GetHintMgr();
    tb.Sim().SetHint(6200, Record(1, 1, 0, 0, L"行"));
    hints->ShowHintNoArgs(6200);
    EXPECT_EQ(hints->RegionA().ActiveLines().size(), 1u);
    EXPECT_EQ(hints->RegionB().ActiveLines().size(), 1u);
    for (int i = 0; i < 300; ++i)
        tb.Tick(16);  // about 5 s: the 2 s line of region B has faded away
    bool lineKept = false;
    for (const STRU_SCREEN_MSG_ITEM* line : hints->RegionA().ActiveLines())
        lineKept |= std::wstring(line->szText) == L"行";
    EXPECT_TRUE(lineKept);
    EXPECT_TRUE(hints->RegionB().ActiveLines().empty());
    // Publishing 0x200811 empties region A, which the ticks alone did not.
    tb.Publish(0x200811);
    EXPECT_TRUE(hints->RegionA().ActiveLines().empty());
}

}  // namespace
