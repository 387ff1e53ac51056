// Decodes chat-message format items from arbitrary bytes.
#include "public/Trevalle/FormatItem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy: any read past the end leaves the allocation.
    std::vector<uint8_t> copy(data, data + size);
    FormatItemList items;
    int n = LoadFormatItemsFromBuffer(copy.empty() ? nullptr : copy.data(), copy.size(), items);
    if (n > static_cast<int>(size)) {
        __builtin_trap(); // more bytes reported than there were
    }
    // Round trip what was decoded.
    std::vector<uint8_t> out;
    StoreFormatItemsToBuffer(items, out);
    ClearPointerVector(items);
    return 0;
}
