/*
 * Reads or writes one record's fields through a std::fstream, in the direction fixed at
 * construction (load by default). Every typed Serialize overload ends in WriteBytes or ReadBytes,
 * which throw int -1 on a stream failure or short read, so callers wrap a whole record in one try
 * block. Numbers move as their raw in-memory bytes. Strings carry a 16-bit prefix: a byte count
 * for wide text and a character count for narrow text. Open must succeed before any field is
 * moved.
 */
#include "public/Trevalle/FileSerialize.h"

#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/DebugLog.h"

#include <cstring>
#include <cwchar>
#include <vector>

CFileSerialize::CFileSerialize() : ISerialize(SERIALIZE_LOAD, SERIALIZE_FAMILY_FILE) {}

CFileSerialize::CFileSerialize(int32_t nMode) : ISerialize(nMode, SERIALIZE_FAMILY_FILE) {}

CFileSerialize::~CFileSerialize()
{
    Close();
}

// Reopening closes the old file and clears the error flags, so an earlier failed read or open does
// not leave the new stream unusable. A null path fails without touching the current file.
bool CFileSerialize::Open(const wchar_t* path, std::ios::openmode mode)
{
    if (path == nullptr) {
        return false;
    }
    if (m_stream.is_open()) {
        m_stream.close();
    }
    m_stream.clear();
    m_stream.open(WidePathToLocal(path), mode);
    return m_stream.is_open();
}

bool CFileSerialize::Open(const wchar_t* path)
{
    // With std::ios::out alone the standard library truncates or creates the file, so a storing
    // serializer always starts from an empty file.
    return Open(path, IsStoring() ? std::ios::out : std::ios::in);
}

void CFileSerialize::Close()
{
    if (m_stream.is_open()) {
        m_stream.close();
    }
}

void CFileSerialize::WriteBytes(const void* p, size_t n)
{
    if (n == 0) {
        return;
    }
    m_stream.write(static_cast<const char*>(p), static_cast<std::streamsize>(n));
    // The flags are cleared before throwing so the stream can still be seeked or closed after the
    // caller catches.
    if (!m_stream) {
        m_stream.clear();
        throw -1;
    }
}

void CFileSerialize::ReadBytes(void* p, size_t n)
{
    if (n == 0) {
        return;
    }
    m_stream.read(static_cast<char*>(p), static_cast<std::streamsize>(n));
    if (static_cast<size_t>(m_stream.gcount()) != n) {
        // Short read (end of file): the caller's record is incomplete.
        m_stream.clear();
        throw -1;
    }
}

template <typename T>
int CFileSerialize::MoveValue(T& v)
{
    if (IsStoring()) {
        WriteBytes(&v, sizeof(T));
    } else {
        // Reading into a temporary leaves v unchanged when ReadBytes throws.
        T tmp;
        ReadBytes(&tmp, sizeof(T));
        v = tmp;
    }
    return static_cast<int>(sizeof(T));
}

int CFileSerialize::GetPos()
{
    // An fstream keeps one file position for both reading and writing, so tellp also gives the
    // read position.
    return static_cast<int>(m_stream.tellp());
}

void CFileSerialize::Seek(int32_t nOffset, int nOrigin)
{
    // Origins follow the stdio convention: 1 is current, 2 is end, and anything else is the
    // beginning. clear() first lets a stream that hit end of file seek again, and both the put and
    // get positions end up at the same place.
    std::ios::seekdir dir = nOrigin == 1 ? std::ios::cur : nOrigin == 2 ? std::ios::end : std::ios::beg;
    m_stream.clear();
    m_stream.seekp(nOffset, dir);
    m_stream.seekg(m_stream.tellp());
}

int CFileSerialize::Serialize(GUID& guid)
{
    int n = 0;
    n += MoveValue(guid.Data1);
    n += MoveValue(guid.Data2);
    n += MoveValue(guid.Data3);
    uint16_t count = 8;
    // Data4 goes through the buffer overload with a count of 8, so a GUID always occupies 4 + 2 +
    // 2 + 8 = 16 bytes.
    n += Serialize(guid.Data4, &count, 8);
    return n;
}

int CFileSerialize::Serialize(std::wstring& str)
{
    if (IsStoring()) {
        std::u16string units = WideToUtf16(str);
        if (units.size() * 2 > 0xFFFF) {
            throw -1; // the byte count would not fit its prefix
        }
        // The prefix is a byte count: L"abc" is 3 UTF-16 units, so 6 is written and the call
        // returns 8. The check above allows at most 32767 units.
        uint16_t bytes = static_cast<uint16_t>(units.size() * 2);
        WriteBytes(&bytes, 2);
        std::vector<uint8_t> data(bytes);
        Utf16ToBytesLE(units, data.data());
        WriteBytes(data.data(), bytes);
        return 2 + bytes;
    }
    uint16_t bytes = 0;
    ReadBytes(&bytes, 2);
    // An empty record leaves str as it was rather than clearing it.
    if (bytes == 0) {
        return 2;
    }
    // Two extra zero bytes pad the buffer. An odd trailing byte is dropped by bytes / 2, and the
    // text is cut at the first NUL unit.
    std::vector<uint8_t> data(bytes + 2u, 0);
    ReadBytes(data.data(), bytes);
    std::u16string units = BytesLEToUtf16(data.data(), bytes / 2);
    size_t nul = units.find(u'\0');
    if (nul != std::u16string::npos) {
        units.resize(nul);
    }
    str = Utf16ToWide(units.data(), units.size());
    return 2 + bytes;
}

int CFileSerialize::Serialize(std::string& str)
{
    if (IsStoring()) {
        if (str.size() > 0xFFFF) {
            throw -1;
        }
        uint16_t count = static_cast<uint16_t>(str.size());
        WriteBytes(&count, 2);
        WriteBytes(str.data(), count);
        return 2 + count;
    }
    uint16_t count = 0;
    ReadBytes(&count, 2);
    if (count == 0) {
        return 2;
    }
    std::string data(count, '\0');
    ReadBytes(&data[0], count);
    str = data;
    return 2 + count;
}

int CFileSerialize::Serialize(void* pBuf, uint16_t* pCount, uint16_t nCapacity)
{
    // A zero count is refused too, so callers must skip empty blocks themselves.
    if (pBuf == nullptr || pCount == nullptr || *pCount == 0 || *pCount > nCapacity) {
        throw -1;
    }
    if (IsStoring()) {
        WriteBytes(pBuf, *pCount);
    } else {
        ReadBytes(pBuf, *pCount);
    }
    return *pCount;
}

int CFileSerialize::Serialize(wchar_t* pBuf, uint16_t nSize)
{
    if (pBuf == nullptr) {
        DEBUG_ASSERT(false, "CFileSerialize::Serialize", "FileSerialize");
        return 0;
    }
    if (IsStoring()) {
        size_t len = BoundedLength(pBuf, nSize);
        // A length that reaches nSize leaves no room for a terminator inside the buffer, so the
        // field is refused.
        if (len >= nSize) {
            throw -1;
        }
        std::u16string units = WideToUtf16(pBuf, len);
        if (units.size() * 2 > 0xFFFF) {
            throw -1;
        }
        uint16_t bytes = static_cast<uint16_t>(units.size() * 2);
        WriteBytes(&bytes, 2);
        std::vector<uint8_t> data(bytes);
        Utf16ToBytesLE(units, data.data());
        WriteBytes(data.data(), bytes);
        return 2 + bytes;
    }
    uint16_t bytes = 0;
    ReadBytes(&bytes, 2);
    // The bound keeps room for a terminator: with nSize 16, at most 30 bytes (15 units) are
    // accepted. The buffer is zeroed first, so the decoded text is followed by L'\0'.
    if (static_cast<uint32_t>(bytes) + 2 > 2u * nSize) {
        throw -1;
    }
    std::wmemset(pBuf, L'\0', nSize);
    std::vector<uint8_t> data(bytes);
    ReadBytes(data.data(), bytes);
    std::u16string units = BytesLEToUtf16(data.data(), bytes / 2);
    std::wstring text = Utf16ToWide(units.data(), units.size());
    std::wmemcpy(pBuf, text.data(), text.size());
    return 2 + bytes;
}

int CFileSerialize::Serialize(char* pBuf, uint16_t nSize)
{
    if (pBuf == nullptr) {
        DEBUG_ASSERT(false, "CFileSerialize::Serialize", "FileSerialize");
        return 0;
    }
    if (IsStoring()) {
        size_t len = BoundedLength(pBuf, nSize);
        if (len >= nSize) {
            throw -1;
        }
        uint16_t count = static_cast<uint16_t>(len);
        WriteBytes(&count, 2);
        WriteBytes(pBuf, count);
        return 2 + count;
    }
    uint16_t count = 0;
    ReadBytes(&count, 2);
    // count must be below nSize so that the zeroed byte after the text terminates it: with nSize
    // 32, up to 31 characters load.
    if (count >= nSize) {
        throw -1;
    }
    std::memset(pBuf, 0, count + 1u);
    ReadBytes(pBuf, count);
    return 2 + count;
}

int CFileSerialize::SerializeULong(uint32_t& v)
{
    return MoveValue(v);
}
int CFileSerialize::SerializeLong(int32_t& v)
{
    return MoveValue(v);
}
int CFileSerialize::Serialize(double& v)
{
    return MoveValue(v);
}
int CFileSerialize::Serialize(float& v)
{
    return MoveValue(v);
}
int CFileSerialize::Serialize(uint64_t& v)
{
    return MoveValue(v);
}
int CFileSerialize::Serialize(int64_t& v)
{
    return MoveValue(v);
}
int CFileSerialize::Serialize(unsigned int& v)
{
    return MoveValue(v);
}
int CFileSerialize::Serialize(int& v)
{
    return MoveValue(v);
}
int CFileSerialize::Serialize(unsigned short& v)
{
    return MoveValue(v);
}
int CFileSerialize::Serialize(short& v)
{
    return MoveValue(v);
}
int CFileSerialize::Serialize(unsigned char& v)
{
    return MoveValue(v);
}
int CFileSerialize::Serialize(char& v)
{
    return MoveValue(v);
}
int CFileSerialize::Serialize(bool& v)
{
    uint8_t b;
    // The bool travels as one byte, and on load any nonzero byte becomes true.
    std::memcpy(&b, &v, 1);
    MoveValue(b);
    if (IsLoading()) {
        v = b != 0;
    }
    return 1;
}
