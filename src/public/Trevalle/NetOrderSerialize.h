#pragma once
// Serializer over a caller's memory buffer (message bodies, table images).
// Every failed check throws int -1; callers catch around a whole record.
// Wide text: 16-bit prefix counting UTF-16 code units, then the units.

#include "public/Trevalle/Serialize.h"

class CNetOrderSerialize : public ISerialize {
public:
    CNetOrderSerialize(void* pBuffer, int32_t nMode, uint32_t nCapacity);
    ~CNetOrderSerialize() override;

    using ISerialize::Serialize;

    int GetPos() override;
    void Seek(int32_t nOffset, int nOrigin) override;
    ISERIALIZE_FIELD_OVERRIDES
    int GetLength() override;
    int GetBufferSize() override;

    void SetNetOrder(bool bOn) { m_nNetOrder = bOn ? 1 : 0; }
    bool IsNetOrder() const { return m_nNetOrder != 0; }

private:
    void Require(uint64_t nBytes) const;
    void Advance(uint32_t n);
    // 16-, 32- or 64-bit word, byte-swapped when net order is on.
    template <typename T>
    int MoveWord(T& v);
    int Move8(uint8_t& v);
    uint16_t MovePrefix(uint16_t nStoreValue);

    uint8_t* m_pBuffer;
    uint32_t m_nPos = 0;
    uint32_t m_nLength = 0;
    uint32_t m_nCapacity;
    int32_t m_nNetOrder = 0;
};
