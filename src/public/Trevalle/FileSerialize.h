#pragma once
// Serializer over a byte file of the standard library (chat history files).
// Numbers little-endian; wide text prefixed by its BYTE count. Every failure,
// including a read that finds fewer bytes than it needs, throws int -1.

#include "public/Trevalle/Serialize.h"

#include <fstream>

class CFileSerialize : public ISerialize {
public:
    CFileSerialize();
    explicit CFileSerialize(int32_t nMode);
    ~CFileSerialize() override;

    using ISerialize::Serialize;

    bool Open(const wchar_t* path, std::ios::openmode mode);
    bool Open(const wchar_t* path);
    void Close();
    bool IsOpen() const { return m_stream.is_open(); }
    // False when the stream failed to reach the file.
    bool Flush() { m_stream.flush(); return static_cast<bool>(m_stream); }

    int GetPos() override;
    void Seek(int32_t nOffset, int nOrigin) override;
    ISERIALIZE_FIELD_OVERRIDES
    int GetLength() override { return 0; }
    int GetBufferSize() override { return 0; }

private:
    void WriteBytes(const void* p, size_t n);
    void ReadBytes(void* p, size_t n);
    template <typename T>
    int MoveValue(T& v);

    std::fstream m_stream;
};
