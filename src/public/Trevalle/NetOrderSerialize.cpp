#include "public/Trevalle/NetOrderSerialize.h"

#include "public/Trevalle/Basefun.h"

#include <cstring>
#include <cwchar>

namespace {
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
} // namespace

CNetOrderSerialize::CNetOrderSerialize(void* pBuffer, int32_t nMode, uint32_t nCapacity)
    : ISerialize(nMode, SERIALIZE_FAMILY_BUFFER), m_pBuffer(static_cast<uint8_t*>(pBuffer)), m_nCapacity(nCapacity)
{
    if (m_pBuffer == nullptr) {
        m_nCapacity = 0; // nothing can be moved through a missing buffer
    }
}

CNetOrderSerialize::~CNetOrderSerialize()
{
    m_pBuffer = nullptr;
    m_nPos = m_nLength = m_nCapacity = 0;
}

void CNetOrderSerialize::Require(uint64_t nBytes) const
{
    if (static_cast<uint64_t>(m_nPos) + nBytes > m_nCapacity) {
        throw -1;
    }
}

void CNetOrderSerialize::Advance(uint32_t n)
{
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
    uint16_t v = nStoreValue;
    if (IsStoring()) {
        p[0] = static_cast<uint8_t>(v & 0xFF);
        p[1] = static_cast<uint8_t>(v >> 8);
    } else {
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
    Require(16);
    uint32_t d1 = guid.Data1;
    uint16_t d2 = guid.Data2, d3 = guid.Data3;
    Serialize(d1);
    Serialize(d2);
    Serialize(d3);
    uint16_t n = 8;
    Serialize(guid.Data4, &n, 8);
    if (IsLoading()) {
        guid.Data1 = d1;
        guid.Data2 = d2;
        guid.Data3 = d3;
    }
    return 16;
}

int CNetOrderSerialize::Serialize(std::wstring& str)
{
    if (IsStoring()) {
        size_t nul = str.find(L'\0');
        std::u16string units = WideToUtf16(str.data(), nul == std::wstring::npos ? str.size() : nul);
        if (units.size() > 0xFFFF) {
            throw -1;
        }
        uint16_t count = static_cast<uint16_t>(units.size());
        Require(2 + 2ull * count);
        MovePrefix(count);
        Utf16ToBytesLE(units, m_pBuffer + m_nPos);
        Advance(2u * count);
        return 2 + 2 * count;
    }
    uint16_t count = MovePrefix(0);
    Require(2ull * count);
    if (count != 0) {
        str = Utf16ToWide(BytesLEToUtf16(m_pBuffer + m_nPos, count).data(), count);
    }
    Advance(2u * count);
    return 2 + 2 * count;
}

int CNetOrderSerialize::Serialize(std::string& str)
{
    if (IsStoring()) {
        uint16_t count = static_cast<uint16_t>(str.size());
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
    if (pCount == nullptr) {
        throw -1;
    }
    uint16_t count = *pCount;
    if (count > nCapacity) {
        throw -1;
    }
    Require(count);
    if (IsLoading() && m_nPos >= m_nCapacity) {
        throw -1;
    }
    if (count == 0) {
        return 0;
    }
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
        size_t len = BoundedLength(pBuf, nSize);
        if (len >= nSize) {
            throw -1;
        }
        std::u16string units = WideToUtf16(pBuf, len);
        if (units.size() >= nSize) {
            throw -1;
        }
        uint16_t count = static_cast<uint16_t>(units.size());
        Require(2 + 2ull * count);
        MovePrefix(count);
        Utf16ToBytesLE(units, m_pBuffer + m_nPos);
        Advance(2u * count);
        return 2 + 2 * count;
    }
    uint16_t count = MovePrefix(0);
    if (count >= nSize) {
        throw -1;
    }
    Require(2ull * count);
    std::wstring text = Utf16ToWide(BytesLEToUtf16(m_pBuffer + m_nPos, count).data(), count);
    std::wmemcpy(pBuf, text.data(), text.size());
    pBuf[text.size()] = L'\0';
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
    return MoveWord(reinterpret_cast<uint32_t&>(v));
}

int CNetOrderSerialize::Serialize(double& v)
{
    uint64_t bits;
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
    std::memcpy(&b, &v, 1);
    int n = Move8(b);
    if (IsLoading()) {
        v = b != 0; // a byte other than 0/1 is not a valid bool value
    }
    return n;
}

int CNetOrderSerialize::GetLength()
{
    return static_cast<int>(m_nLength);
}

int CNetOrderSerialize::GetBufferSize()
{
    return static_cast<int>(m_nCapacity);
}
