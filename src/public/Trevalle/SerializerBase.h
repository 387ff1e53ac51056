#pragma once
// A serializer reduced to two raw primitives, read bytes and write bytes,
// chosen by the mode. Typed operations return the bytes moved, -2 when the
// serializer is not open and -1 for a mode other than load or store.

#include "public/Trevalle/Serialize.h"

class CSerializerBase : public ISerialize {
public:
    CSerializerBase();
    ~CSerializerBase() override = default;

    using ISerialize::Serialize;

    int Serialize(GUID& guid) override;
    int Serialize(std::wstring& str) override;
    int Serialize(std::string& str) override;
    int Serialize(void* pBuf, uint16_t* pCount, uint16_t nCapacity) override; // throws "unsupported method."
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

    virtual bool IsEOF() { return false; }
    virtual bool QueryStatus() { return false; }
    virtual int ReadBytes(void* pDest, uint32_t nCount) = 0;
    virtual int WriteBytes(const void* pSrc, uint32_t nCount) = 0;

    bool IsOpen() const { return m_bOpen; }

protected:
    int SerializeStringBuffer(wchar_t* pBuf, uint16_t nCapacity);
    int SerializeStringBuffer(char* pBuf, uint16_t nCapacity);
    int Move(void* p, uint32_t n);

    bool m_bOpen = false;
};
