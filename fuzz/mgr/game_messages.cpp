// Game-message records as the game logic publishes them to the manager and its hint, screen and
// rolling-notice managers (item-chat groups and fixed text fields included), then a few frames.
// Input: u16 message choice, u32 wparam, a flags byte (bit 0: lparam null, bits 1-2: frames),
// then the record. Most messages carry the record in lparam and an integer in wparam; those whose
// wparam is a record or a text get it from the record's bytes instead (see WParamKind). The record
// lies in a zeroed buffer far larger than any record, so a text field without its terminator still
// ends inside it, as on the sender's side.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "FuzzTestbed.h"
#include "Mgr/MgrMsgTables.h"
#include "Mgr/MsgIds.h"
#include "public/Trevalle/FormatText.h"

namespace {

// The game logic's messages with byte records. Left out: the message-box answer (its tag is the
// library's own callback object) and 0x200461 (its wparam is a typed guide step in memory).
std::vector<uint32_t> MessageIds()
{
    std::vector<uint32_t> ids{MSG_SCROLL_MSG_LIST, MSG_SCROLL_MSG_CHANGE};
    for (uint32_t base : {0x0u, 0x100000u, 0x200000u})
        for (uint32_t id = base; id < base + 0x2000; ++id)
            if (IsManagerSubscribedId(id) && id != MSG_MSGBOX_ANSWER && id != 0x200461)
                ids.push_back(id);
    return ids;
}

// What a message's wparam carries when it is not an integer.
enum class WParam { Integer, Text, Record };

WParam WParamKind(uint32_t id)
{
    switch (id) {
    case 0x20078A:  // hint texts: a sender-owned wide string
    case 0x200A79:
        return WParam::Text;
    case 0x200AD6:  // the speech bubble: the speaker's chat record; lparam is the line as rich text
        return WParam::Record;
    default:
        return WParam::Integer;
    }
}

constexpr size_t kRecordSpace = 64 * 1024;
constexpr size_t kMaxRecord = 16 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CTestbed* bed = &ombrel_fuzz::KeptTestbed();
    static const std::vector<uint32_t> ids = MessageIds();
    static auto* record = new (std::align_val_t(16)) uint8_t[kRecordSpace];
    if (size < 7 || size - 7 > kMaxRecord)
        return 0;
    const uint32_t id = ids[(data[0] | (data[1] << 8)) % ids.size()];
    uint32_t wParam = 0;
    std::memcpy(&wParam, data + 2, 4);
    const uint8_t flags = data[6];
    std::memset(record, 0, kRecordSpace);
    std::memcpy(record, data + 7, size - 7);
    const size_t half = (size - 7) / 2 & ~size_t{3};
    const uintptr_t lValue = (flags & 1) ? 0 : reinterpret_cast<uintptr_t>(record);
    switch (WParamKind(id)) {
    case WParam::Integer:
        bed->Publish(id, wParam, lValue);
        break;
    case WParam::Text:
        // The text lies at the record's second half; an odd wparam sends none.
        bed->Publish(id, (wParam & 1) ? 0 : reinterpret_cast<uintptr_t>(record + half), lValue);
        break;
    case WParam::Record: {
        // The record is the wparam; the rich text in lparam is the game's object, made here of one
        // run in the wparam's colour holding the text at the record's second half.
        static auto* rich = new CFormatText;
        rich->Clear();
        STRU_FORMAT_TEXT run;
        run.colour = wParam;
        const auto* text = reinterpret_cast<const wchar_t*>(record + half);
        rich->AppendString(run, std::wstring(text, wcsnlen(text, kMaxRecord / sizeof(wchar_t))));
        bed->Publish(id, reinterpret_cast<uintptr_t>(record), (flags & 1) ? 0 : reinterpret_cast<uintptr_t>(rich));
        break;
    }
    }
    for (int i = 0; i < ((flags >> 1) & 3); ++i)
        bed->Tick(16);
    return 0;
}

extern "C" void OmbrelFuzzFinish() { ombrel_fuzz::ReleaseKeptTestbed(); }
