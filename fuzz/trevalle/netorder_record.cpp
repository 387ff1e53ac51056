// Loads records through the buffer serializer from arbitrary bytes: every
// failure must be a thrown -1 or a -1 result, never a read outside the input.
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/NetOrderSerialize.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// One field of every kind the buffer serializer moves.
struct Mixed : public ISerializeObject {
    int i = 0;
    uint32_t ul = 0;
    int64_t big = 0;
    double d = 0;
    bool flag = false;
    std::wstring w;
    std::string a;
    wchar_t wb[16] = {};
    char cb[16] = {};
    uint8_t raw[8] = {};
    GUID g{};
    int Serialize(ISerialize* s, int) override
    {
        CSerializeSum sum;
        sum += s->Serialize(i);
        sum += s->SerializeULong(ul);
        sum += s->Serialize(big);
        sum += s->Serialize(d);
        sum += s->Serialize(flag);
        sum += s->Serialize(w);
        sum += s->Serialize(a);
        sum += s->Serialize(wb, 16);
        sum += s->Serialize(cb, 16);
        uint16_t n = static_cast<uint16_t>(i & 7);
        sum += s->Serialize(raw, &n, 8);
        sum += s->Serialize(g);
        return sum;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 65536) {
        return 0;
    }
    // The first byte picks the record and the byte order; the rest is its image.
    const uint8_t selector = data[0];
    std::vector<uint8_t> image(data + 1, data + size);
    try {
        CNetOrderSerialize s(image.data(), SERIALIZE_LOAD, static_cast<uint32_t>(image.size()));
        s.SetNetOrder(selector & 1);
        if (selector & 2) {
            Mixed m;
            m.Serialize(&s, 0);
        } else {
            CFormatText t;
            if (t.Serialize(&s, 0) >= 0) {
                // A loaded text is well formed: its runs stay inside its text.
                for (const STRU_FORMAT_TEXT* it : t.GetItems()) {
                    if (static_cast<uint64_t>(it->start) + it->length > t.GetText().size()) {
                        __builtin_trap();
                    }
                }
                // Storing it again must fit a buffer of a sane size.
                std::vector<uint8_t> out(image.size() * 2 + 64);
                CNetOrderSerialize o(out.data(), SERIALIZE_STORE, static_cast<uint32_t>(out.size()));
                t.Serialize(&o, 0);
            }
        }
    } catch (int) {
    }
    return 0;
}
