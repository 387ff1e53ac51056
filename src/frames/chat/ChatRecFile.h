#pragma once
// Private-talk history of the local player with one partner: an index file of record offsets and a
// data file of records under "cache/chatlog/<owner>/", named by the MD5 digest of the partner's name.

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "public/Trevalle/FileSerialize.h"
#include "public/Trevalle/Serialize.h"

struct STRU_CHAT_RECORD {
    wchar_t name[41];
    wchar_t text[118];
    int64_t time;

    STRU_CHAT_RECORD();
    // Copies cut to 40 and 117 characters.
    void SetName(const std::wstring& value);
    void SetText(const std::wstring& value);
};

namespace KZ {

class CChatRecord : public ISerializeObject {
public:
    CChatRecord() = default;
    explicit CChatRecord(const STRU_CHAT_RECORD& body) : m_body(body) {}
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    const STRU_CHAT_RECORD& Body() const { return m_body; }

private:
    STRU_CHAT_RECORD m_body;
};

}  // namespace KZ

class CChatRecFile {
public:
    static constexpr uint32_t kIndexMagic = 0x58444943;  // "CIDX"
    static constexpr uint32_t kDataMagic = 0x54414443;   // "CDAT"
    static constexpr uint32_t kCapacity = 10001;
    static constexpr uint32_t kVersion = 100;
    static constexpr uint32_t kSlotStep = 50;
    static constexpr uint32_t kMaxSlots = 65535;
    static constexpr int32_t kPageSize = 20;
    static constexpr uint16_t kLabelMask = 0x4000;
    // The stored label holds at most 39 characters.
    static constexpr size_t kMaxLabel = 39;

    // Throws std::runtime_error with the failure text.
    CChatRecFile(const std::wstring& owner, const std::wstring& contact);
    ~CChatRecFile();
    CChatRecFile(const CChatRecFile&) = delete;
    CChatRecFile& operator=(const CChatRecFile&) = delete;

    // The page count after the append, or -1 when the grown index could not be written.
    int32_t AppendRecord(const STRU_CHAT_RECORD& record);
    bool ReadRecord(int32_t page, int32_t index, STRU_CHAT_RECORD& out);
    int32_t GetPageRecordCount(int32_t page) const;
    int32_t GetPageCount() const { return m_nPageCount; }
    int32_t GetRecordCount() const { return static_cast<int32_t>(m_nCount); }

    const std::wstring& GetIndexPath() const { return m_strIndexPath; }
    const std::wstring& GetDataPath() const { return m_strDataPath; }
    // Set when the pair on disk failed its checks and was moved aside (renamed with ".bad<n>").
    bool WasMovedAside() const { return m_bMovedAside; }

    // The folder of an owner's histories, or empty for a name that would leave the history root.
    static std::wstring OwnerFolder(const std::wstring& owner);
    // 32 lower-case hexadecimal digits of the MD5 of the name in the ANSI code page.
    static std::wstring ContactKey(const std::wstring& contact);
    // Deletes both files of a pair; false when either is still there.
    static bool RemovePair(const std::wstring& indexPath, const std::wstring& dataPath);

private:
    bool Load();
    void Create();
    void MoveAside();
    bool WriteWholeIndex();
    void WriteIndexHeader();
    void ClosePair();

    std::wstring m_strOwner;
    std::wstring m_strKey;
    std::wstring m_strIndexPath;
    std::wstring m_strDataPath;
    std::wstring m_strLabel;

    uint32_t m_nIndexMagic = kIndexMagic;
    uint32_t m_nIndexCapacity = kCapacity;
    uint32_t m_nVersion = kVersion;
    uint32_t m_nCount = 0;
    uint32_t m_nDataMagic = kDataMagic;
    uint32_t m_nDataCapacity = kCapacity;
    std::vector<uint32_t> m_slots;  // size T
    int32_t m_nPageCount = 0;
    uint32_t m_nDataEnd = 0;
    uint32_t m_nIndexHeaderSize = 0;
    bool m_bMovedAside = false;

    CFileSerialize m_index;
    CFileSerialize m_data;
};
