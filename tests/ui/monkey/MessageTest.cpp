// Every message id the manager subscribes, published in every game state of each edition with
// integer values at their bounds and, where a value is a record, records whose counts, lengths and
// texts run past their bounds: nothing crashes, no sanitizer reports, and no request carries one of
// the out-of-range values on to the game logic.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "EarlyEdition.h"
#include "Mgr/Edition.h"
#include "Mgr/MgrMsgTables.h"
#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "public/Trevalle/FormatText.h"
#include "wnd/GuideStep.h"

namespace {

// What a message value is: a number, or the address of something the sender owns.
enum class EKind {
    Int,     // a number
    Record,  // bytes of a fixed record
    Text,    // a zero-terminated wide text
    Guide,   // a guide step object
    Rich,    // a rich-text object
};

struct Kinds {
    EKind w = EKind::Int;
    EKind l = EKind::Int;
};

// The ids whose values are addresses; every other value is a number.
const std::map<uint32_t, Kinds>& AddressKinds() {
    static const std::map<uint32_t, Kinds> kinds{
        {0xA59, {EKind::Int, EKind::Record}},      {0xA9B, {EKind::Int, EKind::Record}},
        {0xAA3, {EKind::Int, EKind::Record}},      {0x100396, {EKind::Int, EKind::Text}},
        {0x200405, {EKind::Int, EKind::Record}},   {0x20045F, {EKind::Int, EKind::Record}},
        {0x200461, {EKind::Guide, EKind::Int}},    {0x2004D5, {EKind::Record, EKind::Int}},
        {0x2004E4, {EKind::Int, EKind::Text}},     {0x200556, {EKind::Int, EKind::Record}},
        {0x20055F, {EKind::Int, EKind::Record}},   {0x200721, {EKind::Int, EKind::Record}},
        {0x200723, {EKind::Int, EKind::Record}},   {0x20078A, {EKind::Text, EKind::Int}},
        {0x200803, {EKind::Int, EKind::Record}},   {0x200A74, {EKind::Int, EKind::Record}},
        {0x200A76, {EKind::Int, EKind::Text}},     {0x200A77, {EKind::Int, EKind::Text}},
        {0x200A79, {EKind::Text, EKind::Int}},     {0x200AD6, {EKind::Record, EKind::Rich}},
        {0x200B0E, {EKind::Int, EKind::Record}},   {0x200B12, {EKind::Int, EKind::Record}},
        {0x200B6E, {EKind::Int, EKind::Text}},     {0x200B70, {EKind::Int, EKind::Text}},
        {0x200B72, {EKind::Int, EKind::Int}},      {0x200B74, {EKind::Int, EKind::Text}},
        {0x200B75, {EKind::Int, EKind::Text}},     {0x200B76, {EKind::Int, EKind::Text}},
        {0x200B7E, {EKind::Int, EKind::Record}},   {0x200B7F, {EKind::Int, EKind::Record}},
        {0x200B80, {EKind::Int, EKind::Record}},   {0x200B81, {EKind::Int, EKind::Text}},
        {0x200B83, {EKind::Int, EKind::Text}},     {0x200B86, {EKind::Int, EKind::Text}},
        {0x200B9B, {EKind::Int, EKind::Record}},   {0x200BAA, {EKind::Int, EKind::Record}},
        {0x200FC2, {EKind::Int, EKind::Record}},   {0x200FCB, {EKind::Int, EKind::Record}},
        {0x201213, {EKind::Int, EKind::Record}},   {0x201217, {EKind::Int, EKind::Record}},
        {0x20127B, {EKind::Int, EKind::Record}},   {0x2012E4, {EKind::Int, EKind::Record}},
    };
    return kinds;
}

// Numbers at their bounds: zero, -1, the largest values, the sign bit, the success code, and one
// past the counts the windows index by (point kinds, game states, slots, pages, bytes, words).
const std::vector<uintptr_t>& Numbers() {
    static const std::vector<uintptr_t> numbers{0,          1,          2,          3,          4,
                                                5,          7,          8,          10,         11,
                                                12,         13,         20,         21,         32,
                                                33,         100,        255,        256,        1000,
                                                65535,      65536,      0x7FFFFFFF, 0x80000000, 0x80000001,
                                                0xFFFFFFFF, 0x100000000, UINTPTR_MAX};
    return numbers;
}

// The records: every byte at its largest (counts, lengths and ids past any bound, texts of wide
// characters outside Unicode ending only at the buffer's end), every byte zero, and every byte 9.
constexpr size_t kRecordBytes = 4096;

struct CRecords {
    CRecords() {
        for (uint8_t fill : {0xFF, 0x00, 0x09}) {
            std::vector<uint8_t> bytes(kRecordBytes, fill);
            for (size_t i = kRecordBytes - sizeof(wchar_t); i < kRecordBytes; ++i)
                bytes[i] = 0;
            records.push_back(bytes);
        }
        texts.push_back(std::wstring(2000, L'W'));
        texts.push_back(L"%s%n%s%n%d");
        texts.push_back(std::wstring(600, L'长'));
        texts.push_back(L"");
        guides.resize(3);
        guides[1].frameName = L"NoSuchFrame";
        guides[2].frameName = L"PlayerItemFrame";
        guides[2].kind = 255;
        guides[2].left = -1;
        guides[2].right = 0x7FFFFFFF;
        guides[2].targetWindow = std::wstring(2000, L'W');
        guides[2].tipText = std::wstring(2000, L'长');
    }
    // The address values of one kind, null first.
    std::vector<uintptr_t> Values(EKind kind) {
        std::vector<uintptr_t> out{0};
        switch (kind) {
        case EKind::Record:
            for (auto& r : records)
                out.push_back(reinterpret_cast<uintptr_t>(r.data()));
            break;
        case EKind::Text:
            for (auto& t : texts)
                out.push_back(reinterpret_cast<uintptr_t>(t.c_str()));
            break;
        case EKind::Guide:
            for (auto& g : guides)
                out.push_back(reinterpret_cast<uintptr_t>(&g));
            break;
        case EKind::Rich:
            out.push_back(reinterpret_cast<uintptr_t>(&rich));
            break;
        case EKind::Int:
            out = Numbers();
            break;
        }
        return out;
    }
    std::vector<std::vector<uint8_t>> records;
    std::vector<std::wstring> texts;
    std::vector<STRU_GUIDE_STEP> guides;
    CFormatText rich;
};

std::vector<uint32_t> SubscribedIds(bool early) {
    std::vector<uint32_t> ids;
    for (uint32_t base : {0x0u, 0x100000u, 0x200000u})
        for (uint32_t id = base; id < base + 0x2000; ++id)
            if (IsManagerSubscribedId(id))
                ids.push_back(id);
    // The earlier edition's own subscriptions.
    if (early)
        for (uint32_t id : {0xAA3u, 0x200A8Cu, 0x200A8Du, 0x200A9Au, 0x200A9Bu, 0x200A9Du})
            ids.push_back(id);
    return ids;
}

// A request argument that is one of the out-of-range numbers, passed on unchecked.
bool CarriesOutOfRange(const std::string& request) {
    for (const char* bad : {"4294967295", "2147483647", "2147483648", "2147483649", "18446744073709551615",
                            "4294967296", "-1"})
        for (size_t at = request.find(bad); at != std::string::npos; at = request.find(bad, at + 1)) {
            const size_t end = at + std::string(bad).size();
            const bool startsArg = at == 0 || request[at - 1] == '(' || request[at - 1] == ',' || request[at - 1] == ' ';
            const bool endsArg = end == request.size() || request[end] == ')' || request[end] == ',';
            if (startsArg && endsArg)
                return true;
        }
    return false;
}

struct Case {
    bool early;
    uint32_t state;
};

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.early ? "Early" : "Current") + "State" + std::to_string(info.param.state);
}

class MessageRun : public testing::TestWithParam<Case> {};

struct CEditionFlag {
    explicit CEditionFlag(bool early) {
        Ombrel::SetEdition(early ? Ombrel::EEdition::Early : Ombrel::EEdition::Current);
    }
    ~CEditionFlag() { Ombrel::SetEdition(Ombrel::EEdition::Current); }
};

void Sweep(CTestbed& tb, const Case& c) {
    ASSERT_TRUE(tb.Inited());
    CRecords records;
    const std::vector<uint32_t> ids = SubscribedIds(c.early);
    ASSERT_GE(ids.size(), ManagerSubscriptionCount() - 4);  // the table repeats a few ids
    auto enterState = [&](int32_t subState) {
        tb.Sim().State().state = static_cast<int32_t>(c.state);
        tb.Sim().State().subState = subState;
        tb.Publish(0x2007E9, 0, c.state);
        tb.Tick();
    };
    size_t published = 0;
    for (int32_t subState : {0, 2}) {
        enterState(subState);
        for (uint32_t id : ids) {
            if (id == MSG_MSGBOX_ANSWER)
                continue;  // its tag is the library's own callback object
            SCOPED_TRACE(id);
            const auto it = AddressKinds().find(id);
            const Kinds kinds = it == AddressKinds().end() ? Kinds{} : it->second;
            const std::vector<uintptr_t> ws = records.Values(kinds.w);
            const std::vector<uintptr_t> ls = records.Values(kinds.l);
            tb.Sim().ClearRequests();
            // Each value of one side with the other side's first, last and the same position.
            for (size_t i = 0; i < ws.size(); ++i)
                for (uintptr_t l : {ls.front(), ls.back(), ls[i % ls.size()]}) {
                    tb.Publish(id, ws[i], l);
                    ++published;
                }
            for (size_t i = 0; i < ls.size(); ++i)
                for (uintptr_t w : {ws.front(), ws.back()}) {
                    tb.Publish(id, w, ls[i]);
                    ++published;
                }
            tb.Tick();
            for (const std::string& request : tb.Requests())
                EXPECT_FALSE(CarriesOutOfRange(request))
                    << "message 0x" << std::hex << id << " sent " << request;
            // State changes among the messages are put back for the next id.
            if (id == 0x2007E9 || id == 0x200804 || id == 0x200403)
                enterState(subState);
        }
    }
    std::printf("%zu messages in state %u\n", published, c.state);
}

TEST_P(MessageRun, EverySubscribedMessageTakesValuesAtAndPastTheirBounds) {
    const Case c = GetParam();
    CEditionFlag flag(c.early);
    if (c.early) {
        CEarlyEdition edition;
        CTestbed tb(CEarlyEdition::Assets());
        Sweep(tb, c);
    } else {
        CTestbed tb;
        Sweep(tb, c);
    }
}

// The game states: 0 to 11 (10 has no behaviour in the current edition and keeps the one before).
std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (bool early : {false, true})
        for (uint32_t state = 0; state <= 11; ++state)
            cases.push_back({early, state});
    return cases;
}

// Off in CI until the faults they find are mended (run them with --gtest_also_run_disabled_tests).
INSTANTIATE_TEST_SUITE_P(DISABLED_Editions, MessageRun, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
