/*
 * Reads and writes typed values through an IFileSystem file handle, and saves or loads one
 * fixed-size data-table record. Open picks "wb" or "rb" from the mode, and every Serialize
 * overload funnels through Move, which writes when storing and reads otherwise. Each overload
 * returns the byte count moved, or 0 on a closed handle. String loads go through one static
 * scratch buffer that only grows. The table functions render a record with CNetOrderSerialize into
 * a shared global block, then move that block to or from the file behind a two-byte length.
 */
#include "public/Trevalle/KZFSSerialize.h"

#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/NetOrderSerialize.h"

#include "dunmere/FileSystem.h"

#include <cstring>
#include <cwchar>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {
std::vector<uint8_t>& ScratchVector()
{
    // Function-local static, so the buffer is created on first use and shared by every
    // CKZFSSerialize instance.
    static std::vector<uint8_t> v;
    return v;
}
} // namespace

uint8_t* CKZFSSerialize::Scratch(size_t need)
{
    std::vector<uint8_t>& v = ScratchVector();
    // Regrows only when the request exceeds the current size, and assign zero-fills it and can
    // move it, so pointers from earlier calls must not be kept. For example, need 100 on first use
    // gives 65536 bytes, and need 70000 gives the next power of two, 131072.
    if (v.empty() || need > v.size()) {
        size_t size = 65536;
        if (need > 65535) {
            size = 1;
            while (size < need) {
                size <<= 1;
            }
        }
        // Keeps the buffer from shrinking below its current size.
        if (size < v.size()) {
            size = v.size();
        }
        try {
            v.assign(size, 0);
        } catch (const std::bad_alloc&) {
            throw std::runtime_error("out of memory");
        }
    }
    return v.data();
}

size_t CKZFSSerialize::ScratchSize()
{
    return ScratchVector().size();
}

CKZFSSerialize::CKZFSSerialize(IFileSystem* pFileSystem)
    : ISerialize(SERIALIZE_LOAD, SERIALIZE_FAMILY_FILE), m_pFileSystem(pFileSystem)
{
    if (pFileSystem == nullptr) {
        throw std::invalid_argument("CKZFSSerialize::CKZFSSerialize() - invalid FileSystem pointer.");
    }
}

CKZFSSerialize::~CKZFSSerialize()
{
    Close();
}

bool CKZFSSerialize::Open(const wchar_t* path, int32_t nMode)
{
    // A second Open on an already open serializer fails and keeps the first handle.
    if (m_hFile != 0 || path == nullptr) {
        return false;
    }
    m_nMode = nMode;
    // Any mode other than SERIALIZE_STORE opens for reading.
    m_hFile = m_pFileSystem->Open(path, nMode == SERIALIZE_STORE ? L"wb" : L"rb");
    return m_hFile != 0;
}

bool CKZFSSerialize::Close()
{
    if (m_hFile != 0) {
        m_pFileSystem->Close(m_hFile);
        m_hFile = 0;
    }
    return true;
}

uint32_t CKZFSSerialize::ReadRaw(void* p, uint32_t n)
{
    return m_hFile ? m_pFileSystem->Read(p, n, m_hFile) : 0;
}

uint32_t CKZFSSerialize::WriteRaw(const void* p, uint32_t n)
{
    return m_hFile ? m_pFileSystem->Write(p, n, m_hFile) : 0;
}

int CKZFSSerialize::Move(void* p, uint32_t n)
{
    if (m_hFile == 0) {
        return 0;
    }
    if (IsStoring()) {
        return static_cast<int>(m_pFileSystem->Write(p, n, m_hFile));
    }
    return static_cast<int>(m_pFileSystem->Read(p, n, m_hFile));
}

int CKZFSSerialize::GetPos()
{
    return m_hFile ? m_pFileSystem->Tell(m_hFile) : 0;
}

void CKZFSSerialize::Seek(int32_t nOffset, int nOrigin)
{
    if (m_hFile == 0) {
        return;
    }
    // Origins other than 1 and 2 are passed on as 0.
    m_pFileSystem->Seek(m_hFile, nOffset, nOrigin == 1 || nOrigin == 2 ? nOrigin : 0);
}

int CKZFSSerialize::Serialize(GUID& guid)
{
    if (m_hFile == 0) {
        return 0;
    }
    int n = Move(&guid.Data1, 4);
    n += Move(&guid.Data2, 2);
    n += Move(&guid.Data3, 2);
    uint16_t count = 8;
    // Data4 goes through the buffer overload with count and capacity both 8, so its range check
    // always passes.
    n += Serialize(guid.Data4, &count, 8);
    return n;
}

int CKZFSSerialize::Serialize(std::wstring& str)
{
    if (m_hFile == 0) {
        return 0;
    }
    if (IsStoring()) {
        // The length prefix counts bytes, not characters, so "abc" is written as prefix 6 followed
        // by 6 bytes. Text longer than 32767 UTF-16 units would need a prefix above 0xFFFF and
        // throws instead.
        std::u16string units = WideToUtf16(str);
        if (units.size() * 2 > 0xFFFF) {
            throw std::length_error("CKZFSSerialize::Serialize(wstring) - string too long.");
        }
        uint16_t bytes = static_cast<uint16_t>(units.size() * 2);
        int n = Move(&bytes, 2);
        std::vector<uint8_t> data(bytes);
        Utf16ToBytesLE(units, data.data());
        if (bytes != 0) {
            n += Move(data.data(), bytes);
        }
        return n;
    }
    uint16_t bytes = 0;
    if (Move(&bytes, 2) != 2) {
        return 0;
    }
    // Two extra zero bytes beyond the payload, so a short read still leaves the buffer zero-filled
    // after the data.
    uint8_t* buf = Scratch(bytes + 2u);
    std::memset(buf, 0, bytes + 2u);
    uint32_t got = bytes ? m_pFileSystem->Read(buf, bytes, m_hFile) : 0;
    // got / 2 drops a trailing odd byte, and the string is cut at the first NUL unit.
    std::u16string units = BytesLEToUtf16(buf, got / 2);
    size_t nul = units.find(u'\0');
    if (nul != std::u16string::npos) {
        units.resize(nul);
    }
    str = Utf16ToWide(units.data(), units.size());
    // The count reflects the bytes actually read, which can be fewer than the prefix says at end
    // of file.
    return 2 + static_cast<int>(got);
}

int CKZFSSerialize::Serialize(std::string& str)
{
    if (m_hFile == 0) {
        return 0;
    }
    if (IsStoring()) {
        // The prefix is the byte count, so at most 65535 bytes can be stored.
        if (str.size() > 0xFFFF) {
            throw std::length_error("CKZFSSerialize::Serialize(string) - string too long.");
        }
        uint16_t count = static_cast<uint16_t>(str.size());
        int n = Move(&count, 2);
        if (count != 0) {
            n += Move(&str[0], count);
        }
        return n;
    }
    uint16_t count = 0;
    if (Move(&count, 2) != 2) {
        return 0;
    }
    uint8_t* buf = Scratch(count + 1u);
    std::memset(buf, 0, count + 1u);
    uint32_t got = count ? m_pFileSystem->Read(buf, count, m_hFile) : 0;
    str.assign(reinterpret_cast<const char*>(buf), got);
    return 2 + static_cast<int>(got);
}

int CKZFSSerialize::Serialize(void* pBuf, uint16_t* pCount, uint16_t nCapacity)
{
    if (m_hFile == 0) {
        return 0;
    }
    // A zero count is rejected, so callers must skip this overload for empty payloads, as
    // SaveDataTableBlock does.
    if (pBuf == nullptr || pCount == nullptr || *pCount == 0 || *pCount > nCapacity) {
        throw std::invalid_argument("CKZFSSerialize::Serialize(), invalid param.");
    }
    return Move(pBuf, *pCount);
}

int CKZFSSerialize::Serialize(wchar_t* pBuf, uint16_t nSize)
{
    if (m_hFile == 0) {
        return 0;
    }
    if (pBuf == nullptr || nSize == 0) {
        throw std::invalid_argument("CKZFSSerialize::Serialize(wchar_t*) - error buffer length.");
    }
    if (IsStoring()) {
        // Stores at most nSize characters, stopping earlier where BoundedLength finds the end.
        size_t len = BoundedLength(pBuf, nSize);
        std::u16string units = WideToUtf16(pBuf, len);
        if (units.size() * 2 > 0xFFFF) {
            throw std::length_error("CKZFSSerialize::Serialize(wchar_t*) - error buffer length.");
        }
        uint16_t bytes = static_cast<uint16_t>(units.size() * 2);
        Move(&bytes, 2);
        std::vector<uint8_t> data(bytes);
        Utf16ToBytesLE(units, data.data());
        uint32_t written = bytes ? m_pFileSystem->Write(data.data(), bytes, m_hFile) : 0;
        return 2 + static_cast<int>(written);
    }
    uint16_t bytes = 0;
    // A failed prefix read or a zero length leaves an empty string and reports the two prefix
    // bytes.
    if (Move(&bytes, 2) != 2 || bytes == 0) {
        pBuf[0] = L'\0';
        return 2;
    }
    // Room is needed for the text plus a NUL. With nSize 10 the prefix may be at most 18 bytes (9
    // units). Clearing the whole buffer first leaves the terminator in place.
    if (static_cast<uint32_t>(bytes) + 2 > 2u * nSize) {
        throw std::length_error("CKZFSSerialize::Serialize(wchar_t*) - error buffer length.");
    }
    std::wmemset(pBuf, L'\0', nSize);
    std::vector<uint8_t> data(bytes);
    uint32_t got = m_pFileSystem->Read(data.data(), bytes, m_hFile);
    std::u16string units = BytesLEToUtf16(data.data(), got / 2);
    std::wstring text = Utf16ToWide(units.data(), units.size());
    std::wmemcpy(pBuf, text.data(), text.size());
    return 2 + static_cast<int>(got);
}

int CKZFSSerialize::Serialize(char* pBuf, uint16_t nSize)
{
    if (m_hFile == 0) {
        return 0;
    }
    if (pBuf == nullptr || nSize == 0) {
        throw std::invalid_argument("CKZFSSerialize::Serialize(char*) - error buffer length.");
    }
    if (IsStoring()) {
        size_t len = BoundedLength(pBuf, nSize);
        uint16_t count = static_cast<uint16_t>(len);
        int n = Move(&count, 2);
        if (count != 0) {
            n += static_cast<int>(m_pFileSystem->Write(pBuf, count, m_hFile));
        }
        return n;
    }
    uint16_t count = 0;
    if (Move(&count, 2) != 2) {
        return 0;
    }
    // The count must leave room for a terminator, so with nSize 8 at most 7 characters load. The
    // memset below then supplies the NUL.
    if (count >= nSize) {
        throw std::length_error("CKZFSSerialize::Serialize(char*) - error buffer length.");
    }
    if (count == 0) {
        return 2;
    }
    std::memset(pBuf, 0, nSize);
    uint32_t got = m_pFileSystem->Read(pBuf, count, m_hFile);
    return 2 + static_cast<int>(got);
}

// Fixed widths follow, and values move as their in-memory bytes.
int CKZFSSerialize::SerializeULong(uint32_t& v)
{
    return Move(&v, 4);
}
int CKZFSSerialize::SerializeLong(int32_t& v)
{
    return Move(&v, 4);
}
int CKZFSSerialize::Serialize(double& v)
{
    return Move(&v, 8);
}
int CKZFSSerialize::Serialize(float& v)
{
    return Move(&v, 4);
}
int CKZFSSerialize::Serialize(uint64_t& v)
{
    return Move(&v, 8);
}
int CKZFSSerialize::Serialize(int64_t& v)
{
    return Move(&v, 8);
}
int CKZFSSerialize::Serialize(unsigned int& v)
{
    return Move(&v, 4);
}
int CKZFSSerialize::Serialize(int& v)
{
    return Move(&v, 4);
}
int CKZFSSerialize::Serialize(unsigned short& v)
{
    return Move(&v, 2);
}
int CKZFSSerialize::Serialize(short& v)
{
    return Move(&v, 2);
}
int CKZFSSerialize::Serialize(unsigned char& v)
{
    return Move(&v, 1);
}
int CKZFSSerialize::Serialize(char& v)
{
    return Move(&v, 1);
}
int CKZFSSerialize::Serialize(bool& v)
{
    // Moved as one byte; on load any nonzero byte becomes true, and v is untouched if the read
    // fails.
    uint8_t b;
    std::memcpy(&b, &v, 1);
    int n = Move(&b, 1);
    if (IsLoading() && n == 1) {
        v = b != 0;
    }
    return n;
}

// --- Data-table block -----------------------------------------------------

namespace {
// Shared by save and load; each call clears it before use.
uint8_t g_tableBlock[DATA_TABLE_BLOCK_SIZE];
}

int SaveDataTableBlock(const wchar_t* path, ISerializeObject* pRecord)
{
    if (path == nullptr || path[0] == L'\0' || pRecord == nullptr) {
        return -1;
    }
    try {
        // The image is built before the file is opened, so a record that
        // fails leaves the table on disk as it was.
        std::memset(g_tableBlock, 0, sizeof(g_tableBlock));
        CNetOrderSerialize image(g_tableBlock, SERIALIZE_STORE, DATA_TABLE_BLOCK_SIZE);
        // The record is rendered with data version 2, and its result must fit the block, from 0 to
        // 12228 bytes.
        int result = pRecord->Serialize(&image, 2);
        if (result < 0 || result > DATA_TABLE_BLOCK_SIZE) {
            return -1;
        }
        CKZFSSerialize file(GetFileSystem());
        if (!file.Open(path, SERIALIZE_STORE)) {
            return -1;
        }
        uint16_t length = static_cast<uint16_t>(result);
        // The length is written low byte first whatever the host order, so 528 becomes 0x10, 0x02.
        uint8_t prefix[2] = {static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8)};
        int written = static_cast<int>(file.WriteRaw(prefix, 2));
        if (length != 0) {
            written += file.Serialize(g_tableBlock, &length, DATA_TABLE_BLOCK_SIZE);
        }
        file.Close();
        // Prefix bytes plus payload bytes, for example 2 + 528 = 530. Any exception along the way
        // is turned into -1.
        return written;
    } catch (...) {
        return -1;
    }
}

int LoadDataTableBlock(const wchar_t* path, ISerializeObject* pRecord)
{
    if (path == nullptr || path[0] == L'\0' || pRecord == nullptr) {
        return -1;
    }
    try {
        CKZFSSerialize file(GetFileSystem());
        if (!file.Open(path, SERIALIZE_LOAD)) {
            return -1;
        }
        std::memset(g_tableBlock, 0, sizeof(g_tableBlock));
        uint8_t prefix[2] = {0, 0};
        if (file.ReadRaw(prefix, 2) != 2) {
            return -1;
        }
        // Rebuilt low byte first, so the bytes 0x10, 0x02 give 528. A zero length, or one above
        // the block size, is rejected before any payload is read.
        uint16_t length = static_cast<uint16_t>(prefix[0] | (prefix[1] << 8));
        if (length == 0 || length > DATA_TABLE_BLOCK_SIZE) {
            return -1;
        }
        if (file.Serialize(g_tableBlock, &length, DATA_TABLE_BLOCK_SIZE) != length) {
            return -1; // the file ends inside the record image
        }
        CNetOrderSerialize image(g_tableBlock, SERIALIZE_LOAD, DATA_TABLE_BLOCK_SIZE);
        // The record parses from the block, not from the file, so bytes after the stated length
        // are never seen.
        int result = pRecord->Serialize(&image, 2);
        file.Close();
        return result < 0 ? -1 : result;
    } catch (...) {
        return -1;
    }
}
