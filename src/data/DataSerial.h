#pragma once
// Field helpers shared by the game data records. Every helper returns the bytes moved and
// turns a failed move (a negative result) into the serializers' own failure, int -1, so a
// child's failure can never be summed into its parent's byte count.
#include <cstdint>
#include <string>

#include "public/Trevalle/Serialize.h"

namespace dataio {

[[noreturn]] inline void Fail() { throw -1; }

inline int Checked(int n)
{
    if (n < 0)
        Fail();
    return n;
}

inline bool Storing(ISerialize* s) { return s->m_nMode == SERIALIZE_STORE; }
inline bool Loading(ISerialize* s) { return s->m_nMode != SERIALIZE_STORE; }

inline int U8(ISerialize* s, uint8_t& v) { return Checked(s->Serialize(v)); }
inline int I8(ISerialize* s, int8_t& v) { return Checked(s->Serialize(v)); }
inline int Char(ISerialize* s, char& v) { return Checked(s->Serialize(v)); }
inline int Bool(ISerialize* s, bool& v)
{
    // A stored byte other than 0 or 1 must not reach a bool object.
    uint8_t b = v ? 1 : 0;
    int n = Checked(s->Serialize(b));
    if (Loading(s))
        v = b != 0;
    return n;
}
inline int U16(ISerialize* s, uint16_t& v) { return Checked(s->Serialize(v)); }
inline int I16(ISerialize* s, int16_t& v) { return Checked(s->Serialize(v)); }
inline int U32(ISerialize* s, uint32_t& v) { return Checked(s->Serialize(v)); }
inline int I32(ISerialize* s, int32_t& v) { return Checked(s->Serialize(v)); }
inline int ULong(ISerialize* s, uint32_t& v) { return Checked(s->SerializeULong(v)); }
inline int Long(ISerialize* s, int32_t& v) { return Checked(s->SerializeLong(v)); }
inline int U64(ISerialize* s, uint64_t& v) { return Checked(s->Serialize(v)); }
inline int I64(ISerialize* s, int64_t& v) { return Checked(s->Serialize(v)); }
inline int WBuf(ISerialize* s, wchar_t* buf, uint16_t size) { return Checked(s->Serialize(buf, size)); }
inline int WStr(ISerialize* s, std::wstring& str) { return Checked(s->Serialize(str)); }
inline int Raw(ISerialize* s, void* buf, uint16_t* count, uint16_t cap) { return Checked(s->Serialize(buf, count, cap)); }
inline int Child(int n) { return Checked(n); }

// Hard ceiling for any count read from data, whatever the serializer.
constexpr uint64_t kMaxCount = 65535;

// Before looping over a count read from data: refuse counts that cannot be backed by the
// bytes left (when the serializer knows its size) or that pass the hard ceiling.
inline void CheckCount(ISerialize* s, uint64_t count, uint32_t minBytesEach, uint64_t cap = kMaxCount)
{
    if (!Loading(s))
        return;
    if (count > cap)
        Fail();
    int size = s->GetBufferSize();
    int pos = s->GetPos();
    if (size > 0 && pos >= 0 && pos <= size && minBytesEach > 0) {
        uint64_t left = static_cast<uint64_t>(size - pos);
        if (count > left / minBytesEach)
            Fail();
    }
}

// Copies at most max characters of src into dst[max + 1], zero-filling the rest.
inline void CopyWide(wchar_t* dst, size_t dstSize, const wchar_t* src, size_t max)
{
    size_t i = 0;
    if (src) {
        for (; i < max && i + 1 < dstSize && src[i]; ++i)
            dst[i] = src[i];
    }
    for (; i < dstSize; ++i)
        dst[i] = 0;
}

// Guards the nesting depth of condition trees read from data.
class DepthGuard {
public:
    explicit DepthGuard(int limit)
    {
        if (++Depth() > limit) {
            --Depth();
            Fail();
        }
    }
    ~DepthGuard() { --Depth(); }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    static int& Depth()
    {
        static thread_local int depth = 0;
        return depth;
    }
};

} // namespace dataio
