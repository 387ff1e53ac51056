// Game-message records as the game logic publishes them to the manager and its hint, screen and
// rolling-notice managers (item-chat groups and fixed text fields included), then a few frames.
// Input: u16 message choice, u32 wparam, a flags byte (bit 0: lparam null, bits 1-2: frames),
// then the record (text for the two messages with a text in wparam lies at its second half). The record lies in a zeroed buffer far larger than any record, so a text
// field without its terminator still ends inside it, as on the sender's side.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Mgr/MgrMsgTables.h"
#include "Mgr/MsgIds.h"
#include "Testbed.h"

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

constexpr size_t kRecordSpace = 64 * 1024;
constexpr size_t kMaxRecord = 16 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One manager for the whole run, released before the toolkit's own exit-time teardown.
    static CTestbed* bed = [] {
        auto* made = new CTestbed;
        std::atexit([] { delete bed; });
        return made;
    }();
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
    // These two carry a sender-owned text in wparam: it points at the record's second half.
    const uintptr_t wValue = (id == 0x20078A || id == 0x200A79)
                                 ? ((wParam & 1) ? 0 : reinterpret_cast<uintptr_t>(record + ((size - 7) / 2 & ~size_t{3})))
                                 : wParam;
    bed->Publish(id, wValue, (flags & 1) ? 0 : reinterpret_cast<uintptr_t>(record));
    for (int i = 0; i < ((flags >> 1) & 3); ++i)
        bed->Tick(16);
    return 0;
}
