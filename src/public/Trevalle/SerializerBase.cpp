/*
 * Implements the field operations of ISerialize for serializers that supply ReadBytes, WriteBytes,
 * GetPos, GetBufferSize and Seek. Each operation returns -2 while the serializer is not open, and
 * -1 for a mode that is neither load nor store. Numbers are copied as their raw in-memory bytes,
 * with no byte swapping. Text fields carry a 16-bit count followed by bytes or UTF-16LE units; the
 * fixed-buffer forms cut loaded text to fit and skip over the rest.
 */
#include "public/Trevalle/SerializerBase.h"

#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/DebugLog.h"

#include <cstring>
#include <cwchar>
#include <vector>

// Starts in load mode in the memory family; derived constructors set the real mode and the open
// state.
CSerializerBase::CSerializerBase() : ISerialize(SERIALIZE_LOAD, SERIALIZE_FAMILY_MEMORY) {}

// Shared by every numeric field; the result is whatever ReadBytes or WriteBytes returns.
int CSerializerBase::Move(void* p, uint32_t n)
{
    if (!m_bOpen) {
        return -2;
    }
    if (m_nMode == SERIALIZE_LOAD) {
        return ReadBytes(p, n);
    }
    if (m_nMode == SERIALIZE_STORE) {
        return WriteBytes(p, n);
    }
    return -1;
}

int CSerializerBase::Serialize(GUID& guid)
{
    if (!m_bOpen) {
        return -2;
    }
    if (m_nMode != SERIALIZE_LOAD && m_nMode != SERIALIZE_STORE) {
        return -1;
    }
    // The four parts move in declaration order, 16 bytes in all.
    int n = Move(&guid.Data1, 4);
    n += Move(&guid.Data2, 2);
    n += Move(&guid.Data3, 2);
    n += Move(guid.Data4, 8);
    return n;
}

int CSerializerBase::Serialize(std::wstring& str)
{
    if (!m_bOpen) {
        return -2;
    }
    if (m_nMode == SERIALIZE_STORE) {
        // Converted to UTF-16 first, so the prefix counts units, not characters.
        std::u16string units = WideToUtf16(str);
        uint16_t n = static_cast<uint16_t>(units.size());
        std::vector<uint8_t> bytes(2u * n);
        units.resize(n);
        Utf16ToBytesLE(units, bytes.data());
        // The prefix is written as its raw host bytes.
        int r = WriteBytes(&n, 2);
        return r + WriteBytes(bytes.data(), 2u * n);
    }
    if (m_nMode == SERIALIZE_LOAD) {
        uint16_t n = 0;
        int r = ReadBytes(&n, 2);
        // The buffer is zero-filled with two spare bytes; only 2n bytes are read into it.
        std::vector<uint8_t> bytes(2u * n + 2u, 0);
        r += ReadBytes(bytes.data(), 2u * n);
        std::u16string units = BytesLEToUtf16(bytes.data(), n);
        str = Utf16ToWide(units.data(), units.size());
        return r;
    }
    return -1;
}

int CSerializerBase::Serialize(std::string& str)
{
    if (!m_bOpen) {
        return -2;
    }
    if (m_nMode == SERIALIZE_STORE) {
        uint16_t n = static_cast<uint16_t>(str.size());
        int r = WriteBytes(&n, 2);
        return r + WriteBytes(str.data(), n);
    }
    if (m_nMode == SERIALIZE_LOAD) {
        uint16_t n = 0;
        int r = ReadBytes(&n, 2);
        // One extra byte keeps &data[0] usable for an empty string; it is cut off again before the
        // assignment.
        std::string data(n + 1u, '\0');
        r += ReadBytes(&data[0], n);
        data.resize(n);
        str = data;
        return r;
    }
    return -1;
}

int CSerializerBase::Serialize(void*, uint16_t*, uint16_t)
{
    // Every call throws this C string, whatever the mode.
    throw "unsupported method.";
}

int CSerializerBase::SerializeStringBuffer(wchar_t* pBuf, uint16_t nCapacity)
{
    if (!m_bOpen) {
        return -2;
    }
    // A zero capacity is refused because loading keeps one slot for the terminator.
    if (pBuf == nullptr || nCapacity == 0 || (m_nMode != SERIALIZE_LOAD && m_nMode != SERIALIZE_STORE)) {
        return -1;
    }
    if (m_nMode == SERIALIZE_STORE) {
        size_t len = std::wcslen(pBuf);
        std::u16string units = WideToUtf16(pBuf, len);
        // This is only a debug check; a longer text is still written, capped at 0xFFFF units.
        DEBUG_ASSERT(units.size() <= nCapacity, "CSerializerBase::SerializeStringBuffer",
                     "public/Trevalle/SerializerBase");
        uint16_t n = static_cast<uint16_t>(units.size() > 0xFFFF ? 0xFFFF : units.size());
        units.resize(n);
        std::vector<uint8_t> bytes(2u * n);
        Utf16ToBytesLE(units, bytes.data());
        int r = WriteBytes(&n, 2);
        return r + WriteBytes(bytes.data(), 2u * n);
    }
    // Cleared first so the loaded text always ends in a terminator, whatever ReadBytes copies.
    std::wmemset(pBuf, L'\0', nCapacity);
    uint16_t n = 0;
    ReadBytes(&n, 2);
    // Example: with capacity 8 and a stored count of 12, 7 units are taken and 5 are left to skip
    // (10 bytes), and the call returns 2 + 24 = 26.
    uint32_t take = n < nCapacity ? n : nCapacity - 1u;
    std::vector<uint8_t> bytes(2u * take);
    int got = ReadBytes(bytes.data(), 2u * take);
    std::u16string units = BytesLEToUtf16(bytes.data(), take);
    std::wstring text = Utf16ToWide(units.data(), units.size());
    std::wmemcpy(pBuf, text.data(), text.size());
    if (n < nCapacity) {
        // Text that fits returns the prefix plus the bytes read.
        return 2 + got;
    }
    uint32_t skip = 2u * (n - take);
    // Checked here because Seek only asserts on an out-of-range position.
    if (static_cast<uint64_t>(GetPos()) + skip > static_cast<uint64_t>(GetBufferSize())) {
        throw "buff overflow!"; // the stored text runs past the block
    }
    Seek(static_cast<int32_t>(skip), 1);
    return 2 + 2 * n;
}

int CSerializerBase::SerializeStringBuffer(char* pBuf, uint16_t nCapacity)
{
    if (!m_bOpen) {
        return -2;
    }
    if (pBuf == nullptr || nCapacity == 0 || (m_nMode != SERIALIZE_LOAD && m_nMode != SERIALIZE_STORE)) {
        return -1;
    }
    if (m_nMode == SERIALIZE_STORE) {
        size_t len = std::strlen(pBuf);
        // As in the wide form, this is only a debug check; the length is capped at 0xFFFF.
        DEBUG_ASSERT(len <= nCapacity, "CSerializerBase::SerializeStringBuffer", "public/Trevalle/SerializerBase");
        uint16_t n = static_cast<uint16_t>(len > 0xFFFF ? 0xFFFF : len);
        int r = WriteBytes(&n, 2);
        return r + WriteBytes(pBuf, n);
    }
    std::memset(pBuf, 0, nCapacity);
    uint16_t n = 0;
    ReadBytes(&n, 2);
    // The same cut as the wide form, in bytes: with capacity 4 and a count of 6, 3 bytes are read
    // and 3 skipped.
    uint32_t take = n < nCapacity ? n : nCapacity - 1u;
    int got = ReadBytes(pBuf, take);
    if (n < nCapacity) {
        return 2 + got;
    }
    uint32_t skip = n - take;
    if (static_cast<uint64_t>(GetPos()) + skip > static_cast<uint64_t>(GetBufferSize())) {
        throw "buff overflow!";
    }
    Seek(static_cast<int32_t>(skip), 1);
    return 2 + n;
}

int CSerializerBase::Serialize(wchar_t* pBuf, uint16_t nSize)
{
    return SerializeStringBuffer(pBuf, nSize);
}

int CSerializerBase::Serialize(char* pBuf, uint16_t nSize)
{
    return SerializeStringBuffer(pBuf, nSize);
}

int CSerializerBase::SerializeULong(uint32_t& v)
{
    // Numeric fields move their raw host bytes, with no swapping.
    return Move(&v, 4);
}
int CSerializerBase::SerializeLong(int32_t& v)
{
    return Move(&v, 4);
}
int CSerializerBase::Serialize(double& v)
{
    return Move(&v, 8);
}
int CSerializerBase::Serialize(float& v)
{
    return Move(&v, 4);
}
int CSerializerBase::Serialize(uint64_t& v)
{
    return Move(&v, 8);
}
int CSerializerBase::Serialize(int64_t& v)
{
    return Move(&v, 8);
}
int CSerializerBase::Serialize(unsigned int& v)
{
    return Move(&v, 4);
}
int CSerializerBase::Serialize(int& v)
{
    return Move(&v, 4);
}
int CSerializerBase::Serialize(unsigned short& v)
{
    return Move(&v, 2);
}
int CSerializerBase::Serialize(short& v)
{
    return Move(&v, 2);
}
int CSerializerBase::Serialize(unsigned char& v)
{
    return Move(&v, 1);
}
int CSerializerBase::Serialize(char& v)
{
    return Move(&v, 1);
}
int CSerializerBase::Serialize(bool& v)
{
    uint8_t b;
    std::memcpy(&b, &v, 1);
    int n = Move(&b, 1);
    // v is written back only after a full byte was loaded; any nonzero byte reads as true.
    if (m_nMode == SERIALIZE_LOAD && n == 1) {
        v = b != 0;
    }
    return n;
}
