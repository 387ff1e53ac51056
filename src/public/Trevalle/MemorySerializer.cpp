/*
 * Implements CMemorySerializer over one memory block, either the caller's or one it allocates and
 * frees itself. The position moves only through Seek, SetPos and the byte copies, and every copy
 * is checked against the block size before any byte moves.
 */
#include "public/Trevalle/MemorySerializer.h"

#include "public/Trevalle/DebugLog.h"

#include <cstdlib>
#include <cstring>

// A null block gets size 0, so any read of one or more bytes throws.
CMemorySerializer::CMemorySerializer(const void* pBlock, uint32_t nSize)
    : m_bAttached(true), m_pBlock(static_cast<uint8_t*>(const_cast<void*>(pBlock))), m_nSize(pBlock ? nSize : 0)
{
    m_nMode = SERIALIZE_LOAD;
    m_bOpen = true;
}

// calloc is asked for at least one byte, so a size of 0 still yields a block. If allocation fails,
// the serializer stays closed with size 0.
CMemorySerializer::CMemorySerializer(uint32_t nSize, int32_t nMode)
    : m_bAttached(false), m_pBlock(static_cast<uint8_t*>(std::calloc(nSize ? nSize : 1, 1))), m_nSize(nSize)
{
    m_nMode = nMode;
    m_bOpen = m_pBlock != nullptr;
    if (m_pBlock == nullptr) {
        m_nSize = 0;
    }
}

CMemorySerializer::~CMemorySerializer()
{
    // Only an owned block is freed; an attached block is left to the caller.
    if (!m_bAttached) {
        std::free(m_pBlock);
    }
    m_pBlock = nullptr;
}

void CMemorySerializer::Seek(int32_t nOffset, int nOrigin)
{
    int64_t pos;
    switch (nOrigin) {
    case 0:
        pos = nOffset;
        break;
    case 1:
        pos = static_cast<int64_t>(m_nPos) + nOffset;
        break;
    case 2:
        // From the end, the offset is subtracted: with size 100, Seek(10, 2) gives position 90.
        pos = static_cast<int64_t>(m_nSize) - nOffset;
        break;
    default:
        return;
    }
    if (pos < 0 || pos > static_cast<int64_t>(m_nSize)) {
        DEBUG_ASSERT(false, "CMemorySerializer::Seek", "MemorySerializer");
        return; // the old position stays
    }
    m_nPos = static_cast<uint32_t>(pos);
}

void CMemorySerializer::SetPos(uint32_t nPos)
{
    DEBUG_ASSERT(nPos <= m_nSize, "CMemorySerializer::SetPos", "MemorySerializer");
    m_nPos = nPos;
}

int CMemorySerializer::ReadBytes(void* pDest, uint32_t nCount)
{
    if (nCount == 0) {
        return 0;
    }
    // The sum is taken in 64 bits so a large count cannot wrap past the check. A null destination
    // also throws.
    if (static_cast<uint64_t>(m_nPos) + nCount > m_nSize || pDest == nullptr) {
        throw "buff overflow!";
    }
    std::memcpy(pDest, m_pBlock + m_nPos, nCount);
    // SetPos accepts a position equal to the size, so the last byte of the block can be consumed.
    SetPos(m_nPos + nCount);
    return static_cast<int>(nCount);
}

int CMemorySerializer::WriteBytes(const void* pSrc, uint32_t nCount)
{
    if (nCount == 0) {
        return 0;
    }
    if (static_cast<uint64_t>(m_nPos) + nCount > m_nSize || pSrc == nullptr) {
        throw "buff overflow!";
    }
    std::memcpy(m_pBlock + m_nPos, pSrc, nCount);
    SetPos(m_nPos + nCount);
    return static_cast<int>(nCount);
}
