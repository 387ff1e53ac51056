#pragma once
// Serializer over a memory block, attached (the caller's) or owned. Reading
// or writing past the block throws the C string "buff overflow!".

#include "public/Trevalle/SerializerBase.h"

class CMemorySerializer : public CSerializerBase {
public:
    // Attaches a caller's block for loading.
    CMemorySerializer(const void* pBlock, uint32_t nSize);
    // Owns a zeroed block of nSize bytes in the given mode.
    CMemorySerializer(uint32_t nSize, int32_t nMode);
    ~CMemorySerializer() override;

    int GetPos() override { return static_cast<int>(m_nPos); }
    void Seek(int32_t nOffset, int nOrigin) override;
    int GetLength() override { return static_cast<int>(m_nPos); }
    int GetBufferSize() override { return static_cast<int>(m_nSize); }

    bool IsEOF() override { return m_nPos >= m_nSize; }
    int ReadBytes(void* pDest, uint32_t nCount) override;
    int WriteBytes(const void* pSrc, uint32_t nCount) override;

    void SetPos(uint32_t nPos);
    const uint8_t* GetBlock() const { return m_pBlock; }

private:
    bool m_bAttached;
    uint8_t* m_pBlock;
    uint32_t m_nSize;
    uint32_t m_nPos = 0;
};
