/*
 * Two implementations of one byte-stream interface that the image code reads and writes through:
 * CxIOFile forwards to a C stdio stream, and CxMemFile works on a byte buffer in memory. CxIOFile
 * closes only a stream it opened itself, so a stream handed to its constructor stays open for the
 * caller. CxMemFile either reads a caller's fixed buffer or, after Open, owns a buffer that it
 * grows with realloc and that GetBuffer can hand over. GetC and PutC are built on Read and Write,
 * so they work on either kind.
 */
#include "ximage/XImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

int32_t CxFile::GetC()
{
    uint8_t c = 0;
    // Returning the byte widened to int keeps the values 0 to 255 apart from EOF, as fgetc does.
    return Read(&c, 1, 1) == 1 ? c : EOF;
}

bool CxFile::PutC(uint8_t c)
{
    return Write(&c, 1, 1) == 1;
}

// ---------------------------------------------------------------------------

CxIOFile::CxIOFile(FILE* fp) : m_fp(fp), m_owned(false) {}

CxIOFile::~CxIOFile()
{
    Close();
}

bool CxIOFile::Open(const char* filename, const char* mode)
{
    if (m_fp != nullptr || filename == nullptr || mode == nullptr)
        return false;
    m_fp = std::fopen(filename, mode);
    // Only a stream opened here is closed by Close; a FILE given to the constructor belongs to the
    // caller.
    m_owned = m_fp != nullptr;
    return m_fp != nullptr;
}

bool CxIOFile::Close()
{
    bool ok = true;
    if (m_fp != nullptr && m_owned)
        ok = std::fclose(m_fp) == 0;
    m_fp = nullptr;
    m_owned = false;
    return ok;
}

size_t CxIOFile::Read(void* buffer, size_t size, size_t count)
{
    return m_fp != nullptr && size != 0 ? std::fread(buffer, size, count, m_fp) : 0;
}

size_t CxIOFile::Write(const void* buffer, size_t size, size_t count)
{
    return m_fp != nullptr && size != 0 ? std::fwrite(buffer, size, count, m_fp) : 0;
}

bool CxIOFile::Seek(int64_t offset, int origin)
{
    return m_fp != nullptr && fseeko(m_fp, static_cast<off_t>(offset), origin) == 0;
}

int64_t CxIOFile::Tell()
{
    return m_fp != nullptr ? static_cast<int64_t>(ftello(m_fp)) : -1;
}

int64_t CxIOFile::Size()
{
    if (m_fp == nullptr)
        return -1;
    // The current position is saved and restored, so asking for the size does not move the next
    // read.
    const off_t pos = ftello(m_fp);
    if (pos < 0 || fseeko(m_fp, 0, SEEK_END) != 0)
        return -1;
    const off_t size = ftello(m_fp);
    fseeko(m_fp, pos, SEEK_SET);
    return static_cast<int64_t>(size);
}

bool CxIOFile::Flush()
{
    return m_fp != nullptr && std::fflush(m_fp) == 0;
}

bool CxIOFile::Eof()
{
    return m_fp == nullptr || std::feof(m_fp) != 0;
}

// ---------------------------------------------------------------------------

CxMemFile::CxMemFile(uint8_t* buffer, uint32_t size)
    : m_buffer(buffer), m_size(size), m_capacity(size), m_pos(0), m_owned(false)
{
}

CxMemFile::~CxMemFile()
{
    Close();
}

bool CxMemFile::Open()
{
    if (m_buffer != nullptr)
        return false;
    // Open works only on a file built without a buffer; it starts an empty owned buffer that Write
    // grows.
    m_size = m_capacity = m_pos = 0;
    m_owned = true;
    return true;
}

bool CxMemFile::Close()
{
    if (m_owned)
        std::free(m_buffer);
    m_buffer = nullptr;
    m_size = m_capacity = m_pos = 0;
    m_owned = false;
    return true;
}

size_t CxMemFile::Read(void* buffer, size_t size, size_t count)
{
    if (m_buffer == nullptr || buffer == nullptr || size == 0 || m_pos >= m_size)
        return 0;
    // Only whole items are read: with 10 bytes left, size 4 and count 3, two items and 8 bytes are
    // copied.
    const size_t items = std::min(count, (m_size - m_pos) / size);
    std::memcpy(buffer, m_buffer + m_pos, items * size);
    m_pos += items * size;
    return items;
}

bool CxMemFile::Alloc(size_t size)
{
    if (!m_owned)
        return false;
    if (size <= m_capacity)
        return true;
    // Capacity starts at 4096 and doubles until it covers the request, so many small writes cost
    // few reallocations; near the top of size_t it jumps straight to the size asked for.
    size_t grown = m_capacity < 4096 ? 4096 : m_capacity;
    while (grown < size)
        grown = grown > SIZE_MAX / 2 ? size : grown * 2;
    auto* p = static_cast<uint8_t*>(std::realloc(m_buffer, grown));
    if (p == nullptr)
        return false;
    m_buffer = p;
    m_capacity = grown;
    return true;
}

size_t CxMemFile::Write(const void* buffer, size_t size, size_t count)
{
    if (!m_owned || buffer == nullptr || size == 0 || count > SIZE_MAX / size)
        return 0;
    const size_t bytes = size * count;
    if (bytes == 0)
        return 0;
    if (m_pos > SIZE_MAX - bytes || !Alloc(m_pos + bytes))
        return 0;
    if (m_pos > m_size) // a seek past the end leaves a hole of zeros
        std::memset(m_buffer + m_size, 0, m_pos - m_size);
    std::memcpy(m_buffer + m_pos, buffer, bytes);
    m_pos += bytes;
    m_size = std::max(m_size, m_pos);
    return count;
}

bool CxMemFile::Seek(int64_t offset, int origin)
{
    int64_t base = 0;
    switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<int64_t>(m_pos); break;
    case SEEK_END: base = static_cast<int64_t>(m_size); break;
    default: return false;
    }
    const int64_t target = base + offset;
    if (target < 0)
        return false;
    // A caller's buffer cannot grow, so a seek past its end is refused; an owned buffer may move
    // past the end, and the next Write fills the gap.
    if (!m_owned && static_cast<uint64_t>(target) > m_size)
        return false;
    m_pos = static_cast<size_t>(target);
    return true;
}

int64_t CxMemFile::Tell()
{
    return static_cast<int64_t>(m_pos);
}

int64_t CxMemFile::Size()
{
    return static_cast<int64_t>(m_size);
}

bool CxMemFile::Flush()
{
    return true;
}

bool CxMemFile::Eof()
{
    return m_pos >= m_size;
}

uint8_t* CxMemFile::GetBuffer(bool detach)
{
    uint8_t* p = m_buffer;
    // Only a buffer of our own can be handed over; a caller's stays theirs.
    if (detach && m_owned) {
        m_buffer = nullptr;
        m_size = m_capacity = m_pos = 0;
        m_owned = false;
    }
    return p;
}
