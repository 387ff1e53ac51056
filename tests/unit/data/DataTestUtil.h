#pragma once
// Round trips through the buffer serializer and small builders for the data record tests.
#include <cstdint>
#include <vector>

#include "data/Condition.h"
#include "public/Trevalle/NetOrderSerialize.h"

namespace datatest {

// Stores `rec` with `version` into a fresh buffer; the bytes written (empty on failure).
template <typename R>
std::vector<uint8_t> Store(R& rec, int version, uint32_t capacity = 65536)
{
    std::vector<uint8_t> buf(capacity);
    CNetOrderSerialize s(buf.data(), SERIALIZE_STORE, capacity);
    int n = -1;
    try {
        n = rec.Serialize(&s, version);
    } catch (...) {
        n = -1;
    }
    if (n < 0)
        return {};
    buf.resize(static_cast<size_t>(s.GetLength()));
    return buf;
}

// Loads `rec` from the bytes; the record's result, -1 when it threw.
template <typename R>
int Load(R& rec, std::vector<uint8_t> bytes, int version)
{
    CNetOrderSerialize s(bytes.data(), SERIALIZE_LOAD, static_cast<uint32_t>(bytes.size()));
    try {
        return rec.Serialize(&s, version);
    } catch (...) {
        return -1;
    }
}

inline std::vector<uint8_t> Le32(uint32_t v)
{
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// A plain condition: the value under `code` compared with `ref` by `cmp`. The caller owns it.
inline KZ::ICondition* Simple(uint32_t code, int8_t cmp, int64_t ref)
{
    KZ::ICondition* c = CreateCondition(0);
    c->SetCode(code);
    c->SetCompare(cmp);
    c->SetValues(ref);
    return c;
}

} // namespace datatest
