#pragma once
// Serializer over a file of the game's file system (tables under data/).
// Numbers little-endian; wide text prefixed by its BYTE count. Failures throw
// standard exceptions; operations on a closed serializer move nothing.

#include "public/Trevalle/Serialize.h"

class IFileSystem;

class CKZFSSerialize : public ISerialize {
public:
    explicit CKZFSSerialize(IFileSystem* pFileSystem);
    ~CKZFSSerialize() override;

    using ISerialize::Serialize;

    bool Open(const wchar_t* path, int32_t nMode);
    bool Close();
    bool IsOpen() const { return m_hFile != 0; }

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
    int GetLength() override { return 0; }
    int GetBufferSize() override { return 0; }

    // Raw access for the data-table block.
    uint32_t ReadRaw(void* p, uint32_t n);
    uint32_t WriteRaw(const void* p, uint32_t n);

    // Size of the shared scratch buffer used for string loads (0 before use).
    static size_t ScratchSize();

private:
    int Move(void* p, uint32_t n);
    static uint8_t* Scratch(size_t need);

    uint32_t m_hFile = 0;
    IFileSystem* m_pFileSystem;
};

// Data tables in block form: 16-bit length L, then L bytes of the record as
// written by CNetOrderSerialize (data version 2). One shared 12228-byte block.
enum { DATA_TABLE_BLOCK_SIZE = 12228 };
// Bytes written, or -1.
int SaveDataTableBlock(const wchar_t* path, ISerializeObject* pRecord);
// The record's byte count, or -1.
int LoadDataTableBlock(const wchar_t* path, ISerializeObject* pRecord);
