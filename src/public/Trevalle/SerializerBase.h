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

    // The counted raw buffer throws "unsupported method."
    ISERIALIZE_FIELD_OVERRIDES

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
