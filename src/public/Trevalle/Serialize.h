#pragma once
// Abstract reader/writer that every stored or transmitted record goes through.
// One Serialize() per record serves both directions; the serializer's mode
// decides whether fields are written (store) or overwritten (load).

#include <cstdint>
#include <string>

#ifndef GUID_DEFINED
#define GUID_DEFINED
typedef struct _GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;
#endif

enum ESerializeMode : int32_t {
    SERIALIZE_LOAD = 0,
    SERIALIZE_STORE = 1,
};

// The second base value: which family a serializer belongs to. Records that
// write their pack header only for one family test it.
enum ESerializeFamily : int32_t {
    SERIALIZE_FAMILY_FILE = 0,
    SERIALIZE_FAMILY_BUFFER = 1,
    SERIALIZE_FAMILY_MEMORY = 2,
};

// The field operations of ISerialize below, declared as overrides; every
// serializer implements them all.
#define ISERIALIZE_FIELD_OVERRIDES \
    int Serialize(GUID& guid) override; \
    int Serialize(std::wstring& str) override; \
    int Serialize(std::string& str) override; \
    int Serialize(void* pBuf, uint16_t* pCount, uint16_t nCapacity) override; \
    int Serialize(wchar_t* pBuf, uint16_t nSize) override; \
    int Serialize(char* pBuf, uint16_t nSize) override; \
    int SerializeULong(uint32_t& v) override; \
    int SerializeLong(int32_t& v) override; \
    int Serialize(double& v) override; \
    int Serialize(float& v) override; \
    int Serialize(uint64_t& v) override; \
    int Serialize(int64_t& v) override; \
    int Serialize(unsigned int& v) override; \
    int Serialize(int& v) override; \
    int Serialize(unsigned short& v) override; \
    int Serialize(short& v) override; \
    int Serialize(unsigned char& v) override; \
    int Serialize(char& v) override; \
    int Serialize(bool& v) override;

class ISerialize;

class ISerializeObject {
public:
    virtual ~ISerializeObject() = default;
    // Returns the bytes moved, or -1 on failure.
    virtual int Serialize(ISerialize* pSerialize, int nVersion) = 0;
};

// The 32-bit "long" fields of the stored layouts have operations of their own
// (SerializeULong / SerializeLong): on this platform long is 64 bits, and the
// int32_t/int overloads would otherwise collapse into one.
class ISerialize {
public:
    explicit ISerialize(int32_t nMode = SERIALIZE_LOAD, int32_t nFamily = SERIALIZE_FAMILY_FILE)
        : m_nMode(nMode), m_nFamily(nFamily) {}
    virtual ~ISerialize() = default;

    ISerialize(const ISerialize&) = delete;
    ISerialize& operator=(const ISerialize&) = delete;

    bool IsStoring() const { return m_nMode == SERIALIZE_STORE; }
    bool IsLoading() const { return m_nMode == SERIALIZE_LOAD; }
    int32_t GetMode() const { return m_nMode; }
    int32_t GetFamily() const { return m_nFamily; }

    // Interface order is binding for every implementation.
    virtual int GetPos() = 0;
    virtual void Seek(int32_t nOffset, int nOrigin) = 0;
    virtual int Serialize(GUID& guid) = 0;
    virtual int Serialize(std::wstring& str) = 0;
    virtual int Serialize(std::string& str) = 0;
    virtual int Serialize(void* pBuf, uint16_t* pCount, uint16_t nCapacity) = 0;
    virtual int Serialize(wchar_t* pBuf, uint16_t nSize) = 0;
    virtual int Serialize(char* pBuf, uint16_t nSize) = 0;
    virtual int SerializeULong(uint32_t& v) = 0;
    virtual int SerializeLong(int32_t& v) = 0;
    virtual int Serialize(double& v) = 0;
    virtual int Serialize(float& v) = 0;
    virtual int Serialize(uint64_t& v) = 0;
    virtual int Serialize(int64_t& v) = 0;
    virtual int Serialize(unsigned int& v) = 0;
    virtual int Serialize(int& v) = 0;
    virtual int Serialize(unsigned short& v) = 0;
    virtual int Serialize(short& v) = 0;
    virtual int Serialize(unsigned char& v) = 0;
    virtual int Serialize(char& v) = 0;
    virtual int Serialize(bool& v) = 0;
    virtual int GetLength() = 0;
    virtual int GetBufferSize() = 0;

    // Signed bytes move like char.
    int Serialize(signed char& v) { return Serialize(reinterpret_cast<char&>(v)); }

public:
    int32_t m_nMode;   // 1 store, 0 load
    int32_t m_nFamily; // ESerializeFamily
};

// Base of records that may carry a pack kind and version ahead of their fields.
class CPackBase : public ISerializeObject {
public:
    CPackBase() = default;
    ~CPackBase() override = default;
    int Serialize(ISerialize* /*pSerialize*/, int /*nVersion*/) override { return 1; }

public:
    uint16_t m_wPackKind = 0;
    uint16_t m_wPackVersion = 0;
};

// Sums byte counts of a record's fields; any failed field (negative) fails the
// whole record instead of being added in.
class CSerializeSum {
public:
    CSerializeSum& operator+=(int n) {
        if (m_nTotal >= 0) {
            m_nTotal = n < 0 ? -1 : m_nTotal + n;
        }
        return *this;
    }
    bool Failed() const { return m_nTotal < 0; }
    int Result() const { return m_nTotal; }
    operator int() const { return m_nTotal; }

private:
    int m_nTotal = 0;
};
