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
    int Serialize(GUID& guid) override;
    int Serialize(std::wstring& str) override;
    int Serialize(std::string& str) override;
    int Serialize(void* pBuf, uint16_t* pCount, uint16_t nCapacity) override;
    int Serialize(wchar_t* pBuf, uint16_t nSize) override;
    int Serialize(char* pBuf, uint16_t nSize) override;
    int SerializeULong(uint32_t& v) override;
    int SerializeLong(int32_t& v) override;
    int Serialize(double& v) override;
    int Serialize(float& v) override;
    int Serialize(uint64_t& v) override;
    int Serialize(int64_t& v) override;
    int Serialize(unsigned int& v) override;
    int Serialize(int& v) override;
    int Serialize(unsigned short& v) override;
    int Serialize(short& v) override;
    int Serialize(unsigned char& v) override;
    int Serialize(char& v) override;
    int Serialize(bool& v) override;
    int GetLength() override;
    int GetBufferSize() override;

    void SetNetOrder(bool bOn) { m_nNetOrder = bOn ? 1 : 0; }
    bool IsNetOrder() const { return m_nNetOrder != 0; }

private:
    void Require(uint64_t nBytes) const;
    void Advance(uint32_t n);
    int Move16(uint16_t& v);
    int Move32(uint32_t& v);
    int Move64(uint64_t& v);
    int Move8(uint8_t& v);
    uint16_t MovePrefix(uint16_t nStoreValue);

    uint8_t* m_pBuffer;
    uint32_t m_nPos = 0;
    uint32_t m_nLength = 0;
    uint32_t m_nCapacity;
    int32_t m_nNetOrder = 0;
};
