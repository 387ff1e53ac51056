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
    ISERIALIZE_FIELD_OVERRIDES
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
