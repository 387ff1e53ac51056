/*
 * Reads and writes record fields in a caller's buffer, tracking a position, a length mark and the
 * capacity. Every field operation first calls Require for all the bytes it will touch, so a failed
 * check throws int -1 before anything is copied; it then copies and calls Advance. Numbers go
 * through Move8 or MoveWord, which swap bytes in both directions when net order is set. String
 * prefixes go through MovePrefix in fixed little-endian order. Wide text is turned into UTF-16LE
 * units and back by the local helpers, working directly in the buffer.
 */
#include "public/Trevalle/NetOrderSerialize.h"

#include "public/Trevalle/Basefun.h"

#include <cstring>
#include <cwchar>

namespace {
// Swaps the two bytes of a 16-bit word; the 32- and 64-bit forms use the GCC/Clang byte-swap
// builtins.
uint16_t Swap(uint16_t v)
{
    return static_cast<uint16_t>((v >> 8) | (v << 8));
}
uint32_t Swap(uint32_t v)
{
    return __builtin_bswap32(v);
}
uint64_t Swap(uint64_t v)
{
    return __builtin_bswap64(v);
}

// UTF-16 units of wide text: two for a code point above the basic plane, one otherwise
// (values past U+10FFFF become one replacement unit).
size_t Utf16Units(const wchar_t* text, size_t count)
{
    // Starts at one unit per character and adds one for each character that needs a surrogate
    // pair; L"a" followed by U+1F600 gives 3.
    size_t units = count;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t c = static_cast<uint32_t>(text[i]);
        units += c > 0xFFFF && c <= 0x10FFFF;
    }
    return units;
}

// Writes the text as UTF-16LE straight into the buffer; the text and WideToUtf16 agree unit for unit.
void PutUtf16LE(const wchar_t* text, size_t count, uint8_t* out)
{
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = static_cast<uint32_t>(text[i]);
        if (c > 0xFFFF) {
            if (c <= 0x10FFFF) {
                c -= 0x10000;
                // Example: U+1F600 minus 0x10000 is 0xF600, so the high unit is 0xD800 + 0x3D =
                // 0xD83D. The low unit below is 0xDC00 + 0x200 = 0xDE00, and the bytes written are
                // 3D D8 00 DE.
                const uint32_t high = 0xD800 + (c >> 10);
                out[0] = static_cast<uint8_t>(high);
                out[1] = static_cast<uint8_t>(high >> 8);
                out += 2;
                c = 0xDC00 + (c & 0x3FF);
            } else {
                c = 0xFFFD;
            }
        }
        out[0] = static_cast<uint8_t>(c);
        out[1] = static_cast<uint8_t>(c >> 8);
        out += 2;
    }
}

// Reads count UTF-16LE units into wide text, joining surrogate pairs as Utf16ToWide does. Returns
// the characters written; out has room for count.
size_t GetUtf16LE(const uint8_t* in, size_t count, wchar_t* out)
{
    size_t n = 0;
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = static_cast<uint32_t>(in[2 * i] | (in[2 * i + 1] << 8));
        // A high surrogate is joined only when a next unit exists and is a low surrogate.
        // Otherwise it, like any lone low surrogate, is copied as a single character.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count) {
            const uint32_t low = static_cast<uint32_t>(in[2 * i + 2] | (in[2 * i + 3] << 8));
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // At most one character is produced per unit, so n never exceeds count.
        out[n++] = static_cast<wchar_t>(c);
    }
    return n;
}
} // namespace

CNetOrderSerialize::CNetOrderSerialize(void* pBuffer, int32_t nMode, uint32_t nCapacity)
    : ISerialize(nMode, SERIALIZE_FAMILY_BUFFER), m_pBuffer(static_cast<uint8_t*>(pBuffer)), m_nCapacity(nCapacity)
{
    // With capacity 0, every Require of one byte or more throws.
    if (m_pBuffer == nullptr) {
        m_nCapacity = 0; // nothing can be moved through a missing buffer
    }
}

CNetOrderSerialize::~CNetOrderSerialize()
{
    // The buffer itself is not freed here.
    m_pBuffer = nullptr;
    m_nPos = m_nLength = m_nCapacity = 0;
}

void CNetOrderSerialize::Require(uint64_t nBytes) const
{
    // The sum is taken in 64 bits so a huge request cannot wrap around and pass the check.
    if (static_cast<uint64_t>(m_nPos) + nBytes > m_nCapacity) {
        throw -1;
    }
}

void CNetOrderSerialize::Advance(uint32_t n)
{
    // The length grows only while the position sits at the length mark. After 10 bytes both are
    // 10, and a 4-byte field makes both 14; after Seek(2), the same field gives position 6 and
    // leaves the length at 14.
    if (m_nPos == m_nLength) {
        m_nLength += n;
    }
    m_nPos += n;
}

int CNetOrderSerialize::Move8(uint8_t& v)
{
    Require(1);
    if (IsStoring()) {
        m_pBuffer[m_nPos] = v;
    } else {
        v = m_pBuffer[m_nPos];
    }
    Advance(1);
    return 1;
}

template <typename T>
int CNetOrderSerialize::MoveWord(T& v)
{
    Require(sizeof(T));
    uint8_t* p = m_pBuffer + m_nPos;
    if (IsStoring()) {
        // memcpy avoids unaligned word access. Storing swaps a copy, so the caller's value is left
        // as it was.
        T w = m_nNetOrder ? Swap(v) : v;
        std::memcpy(p, &w, sizeof(T));
    } else {
        T w;
        std::memcpy(&w, p, sizeof(T));
        v = m_nNetOrder ? Swap(w) : w;
    }
    Advance(sizeof(T));
    return sizeof(T);
}

// Length prefixes are host (little-endian) order whatever the flag says.
uint16_t CNetOrderSerialize::MovePrefix(uint16_t nStoreValue)
{
    Require(2);
    uint8_t* p = m_pBuffer + m_nPos;
    // When storing, the value passed in is written and returned. When loading, it is ignored
    // (callers pass 0) and the value read is returned instead.
    uint16_t v = nStoreValue;
    if (IsStoring()) {
        p[0] = static_cast<uint8_t>(v & 0xFF);
        p[1] = static_cast<uint8_t>(v >> 8);
    } else {
        // Built from the two bytes, so the result does not depend on the host's byte order.
        v = static_cast<uint16_t>(p[0] | (p[1] << 8));
    }
    Advance(2);
    return v;
}

int CNetOrderSerialize::GetPos()
{
    return static_cast<int>(m_nPos);
}

void CNetOrderSerialize::Seek(int32_t nOffset, int /*nOrigin*/)
{
    // The origin is not consulted; an offset past the capacity makes the next
    // move throw.
    m_nPos = static_cast<uint32_t>(nOffset);
}

int CNetOrderSerialize::Serialize(GUID& guid)
{
    // All 16 bytes are checked up front, so a short buffer fails before Data1 is written.
    Require(16);
    uint32_t d1 = guid.Data1;
    uint16_t d2 = guid.Data2, d3 = guid.Data3;
    Serialize(d1);
    Serialize(d2);
    Serialize(d3);
    uint16_t n = 8;
    // Data4 goes through the raw byte overload with a count of 8, so its bytes are never swapped.
    Serialize(guid.Data4, &n, 8);
    // Loaded words are copied back; when storing, the GUID is left untouched.
    if (IsLoading()) {
        guid.Data1 = d1;
        guid.Data2 = d2;
        guid.Data3 = d3;
    }
    return 16;
}

int CNetOrderSerialize::Serialize(std::wstring& str)
{
    // Converted in place: no text copy is made per field.
    if (IsStoring()) {
        // The text stops at the first embedded L'\0'.
        size_t nul = str.find(L'\0');
        const size_t chars = nul == std::wstring::npos ? str.size() : nul;
        const size_t units = Utf16Units(str.data(), chars);
        // The unit count must fit in the 16-bit prefix.
        if (units > 0xFFFF) {
            throw -1;
        }
        uint16_t count = static_cast<uint16_t>(units);
        // The prefix and the units are checked together, so on failure nothing is written.
        Require(2 + 2ull * count);
        MovePrefix(count);
        // Writes exactly the count units that Utf16Units counted.
        PutUtf16LE(str.data(), chars, m_pBuffer + m_nPos);
        Advance(2u * count);
        return 2 + 2 * count;
    }
    uint16_t count = MovePrefix(0);
    Require(2ull * count);
    if (count != 0) {
        // Sized to count characters first, then shrunk to the characters GetUtf16LE produced,
        // which is fewer when surrogate pairs were joined.
        str.resize(count);
        str.resize(GetUtf16LE(m_pBuffer + m_nPos, count, &str[0]));
    }
    Advance(2u * count);
    return 2 + 2 * count;
}

int CNetOrderSerialize::Serialize(std::string& str)
{
    if (IsStoring()) {
        uint16_t count = static_cast<uint16_t>(str.size());
        // The prefix and the bytes are checked together before anything is written.
        Require(2ull + count);
        MovePrefix(count);
        std::memcpy(m_pBuffer + m_nPos, str.data(), count);
        Advance(count);
        return 2 + count;
    }
    uint16_t count = MovePrefix(0);
    Require(count);
    if (count != 0) {
        str.assign(reinterpret_cast<const char*>(m_pBuffer + m_nPos), count);
    }
    Advance(count);
    return 2 + count;
}

int CNetOrderSerialize::Serialize(void* pBuf, uint16_t* pCount, uint16_t nCapacity)
{
    // In both directions the byte count comes from *pCount, which may not exceed nCapacity.
    if (pCount == nullptr) {
        throw -1;
    }
    uint16_t count = *pCount;
    if (count > nCapacity) {
        throw -1;
    }
    Require(count);
    // When loading, a position at or past the capacity throws even for a count of 0.
    if (IsLoading() && m_nPos >= m_nCapacity) {
        throw -1;
    }
    if (count == 0) {
        return 0;
    }
    // A null buffer is accepted only for a count of 0.
    if (pBuf == nullptr) {
        throw -1;
    }
    if (IsStoring()) {
        std::memcpy(m_pBuffer + m_nPos, pBuf, count);
    } else {
        std::memcpy(pBuf, m_pBuffer + m_nPos, count);
    }
    Advance(count);
    return count;
}

int CNetOrderSerialize::Serialize(wchar_t* pBuf, uint16_t nSize)
{
    if (pBuf == nullptr) {
        throw -1;
    }
    if (IsStoring()) {
        // A length of nSize or more throws, so the text and its terminator must fit in nSize
        // characters.
        size_t len = BoundedLength(pBuf, nSize);
        if (len >= nSize) {
            throw -1;
        }
        const size_t units = Utf16Units(pBuf, len);
        // The unit count must also stay below nSize, so a reader using the same size can hold the
        // units plus a terminator.
        if (units >= nSize) {
            throw -1;
        }
        uint16_t count = static_cast<uint16_t>(units);
        Require(2 + 2ull * count);
        MovePrefix(count);
        PutUtf16LE(pBuf, len, m_pBuffer + m_nPos);
        Advance(2u * count);
        return 2 + 2 * count;
    }
    uint16_t count = MovePrefix(0);
    // Checked before reading, so the count characters and the terminator after them fit in pBuf.
    if (count >= nSize) {
        throw -1;
    }
    Require(2ull * count);
    // The terminator goes after the characters actually produced, which may be fewer than count.
    pBuf[GetUtf16LE(m_pBuffer + m_nPos, count, pBuf)] = L'\0';
    Advance(2u * count);
    return 2 + 2 * count;
}

int CNetOrderSerialize::Serialize(char* pBuf, uint16_t nSize)
{
    if (pBuf == nullptr) {
        throw -1;
    }
    if (IsStoring()) {
        size_t len = BoundedLength(pBuf, nSize);
        if (len >= nSize) {
            throw -1;
        }
        uint16_t count = static_cast<uint16_t>(len);
        Require(2ull + count);
        MovePrefix(count);
        std::memcpy(m_pBuffer + m_nPos, pBuf, count);
        Advance(count);
        return 2 + count;
    }
    uint16_t count = MovePrefix(0);
    // Since count stays below nSize, pBuf[count] below is still inside the buffer.
    if (count >= nSize) {
        throw -1;
    }
    Require(count);
    std::memcpy(pBuf, m_pBuffer + m_nPos, count);
    pBuf[count] = '\0';
    Advance(count);
    return 2 + count;
}

int CNetOrderSerialize::SerializeULong(uint32_t& v)
{
    return MoveWord(v);
}

int CNetOrderSerialize::SerializeLong(int32_t& v)
{
    // The same bytes are viewed as unsigned, so signed values pass through the unsigned path
    // unchanged.
    return MoveWord(reinterpret_cast<uint32_t&>(v));
}

int CNetOrderSerialize::Serialize(double& v)
{
    uint64_t bits;
    // The double's bits move as one 64-bit word, swapped like any other word in net order; v is
    // written back only when loading.
    std::memcpy(&bits, &v, 8);
    int n = MoveWord(bits);
    if (IsLoading()) {
        std::memcpy(&v, &bits, 8);
    }
    return n;
}

int CNetOrderSerialize::Serialize(float& v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    int n = MoveWord(bits);
    if (IsLoading()) {
        std::memcpy(&v, &bits, 4);
    }
    return n;
}

int CNetOrderSerialize::Serialize(uint64_t& v)
{
    return MoveWord(v);
}

int CNetOrderSerialize::Serialize(int64_t& v)
{
    return MoveWord(reinterpret_cast<uint64_t&>(v));
}

int CNetOrderSerialize::Serialize(unsigned int& v)
{
    return MoveWord(v);
}

int CNetOrderSerialize::Serialize(int& v)
{
    return MoveWord(reinterpret_cast<uint32_t&>(v));
}

int CNetOrderSerialize::Serialize(unsigned short& v)
{
    return MoveWord(v);
}

int CNetOrderSerialize::Serialize(short& v)
{
    return MoveWord(reinterpret_cast<uint16_t&>(v));
}

int CNetOrderSerialize::Serialize(unsigned char& v)
{
    return Move8(v);
}

int CNetOrderSerialize::Serialize(char& v)
{
    return Move8(reinterpret_cast<uint8_t&>(v));
}

int CNetOrderSerialize::Serialize(bool& v)
{
    uint8_t b;
    // The bool's byte is copied raw so it can be stored as is.
    std::memcpy(&b, &v, 1);
    int n = Move8(b);
    if (IsLoading()) {
        v = b != 0; // a byte other than 0/1 is not a valid bool value
    }
    return n;
}

int CNetOrderSerialize::GetLength()
{
    // The length mark kept by Advance, not the current position.
    return static_cast<int>(m_nLength);
}

int CNetOrderSerialize::GetBufferSize()
{
    // The capacity given at construction, or 0 for a null buffer.
    return static_cast<int>(m_nCapacity);
}
