/*
 * Keeps one owner's chat history with one contact in a pair of files in the owner's folder: an
 * index file with a header, a label and a table of data offsets, and a data file with an 8-byte
 * header followed by records appended one after another. The constructor checks both names,
 * derives the label and the hashed file name, then loads an existing pair, or sets a failing pair
 * aside and creates a new one. AppendRecord writes each record at the data file's end and stores
 * its offset in the next slot. ReadRecord and GetPageRecordCount address records by page, and page
 * 0 holds the oldest, possibly short, page.
 */
#include "frames/chat/ChatRecFile.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "public/Trevalle/Basefun.h"

namespace {

constexpr const wchar_t* kRoot = L"cache/chatlog/";

std::wstring Cut(const std::wstring& value, size_t n) { return value.substr(0, std::min(value.size(), n)); }

// Zero-fills the whole buffer and copies at most capacity - 1 characters, so the last character
// always stays a terminator; a 50-character value in a 41-character field keeps its first 40.
void CopyCut(wchar_t* out, size_t capacity, const std::wstring& value) {
    std::wmemset(out, L'\0', capacity);
    const std::wstring cut = Cut(value, capacity - 1);
    std::wmemcpy(out, cut.data(), cut.size());
}

// Success means the file is absent afterwards, so a file that never existed also counts as
// removed.
bool RemoveFile(const std::wstring& path) {
    const std::string local = WidePathToLocal(path);
    std::remove(local.c_str());
    return !FileExists(path);
}

}  // namespace

// A new record is stamped with the current time and starts with empty name and text.
STRU_CHAT_RECORD::STRU_CHAT_RECORD() : time(static_cast<int64_t>(std::time(nullptr))) {
    std::wmemset(name, L'\0', 41);
    std::wmemset(text, L'\0', 118);
}

void STRU_CHAT_RECORD::SetName(const std::wstring& value) { CopyCut(name, 41, value); }
void STRU_CHAT_RECORD::SetText(const std::wstring& value) { CopyCut(text, 118, value); }

// Returns the total the serializer reports for the three fields, or -1 when there is no serializer
// or it throws an int.
int KZ::CChatRecord::Serialize(ISerialize* pSerialize, int /*nVersion*/) {
    if (!pSerialize)
        return -1;
    try {
        CSerializeSum sum;
        sum += pSerialize->Serialize(m_body.time);
        sum += pSerialize->Serialize(m_body.name, 41);
        sum += pSerialize->Serialize(m_body.text, 118);
        // The forced terminators keep a loaded name or text within its buffer even when the stored
        // bytes carry none.
        if (pSerialize->IsLoading()) {
            m_body.name[40] = L'\0';
            m_body.text[117] = L'\0';
        }
        return sum.Result();
    } catch (int) {
        return -1;
    }
}

std::wstring CChatRecFile::OwnerFolder(const std::wstring& owner) {
    // The owner's name becomes a folder: nothing that climbs out of the root or names another drive.
    if (owner.empty() || owner == L"." || owner.find(L"..") != std::wstring::npos)
        return {};
    for (wchar_t c : owner)
        if (c == L'/' || c == L'\\' || c == L':' || c < 0x20)
            return {};
    // For an owner of "abc" this gives "cache/chatlog/abc/".
    return std::wstring(kRoot) + owner + L"/";
}

// The contact's name never appears in a file name. Any contact gives a name of exactly 32 hex
// characters, taken from the MD5 digest of its ANSI form.
std::wstring CChatRecFile::ContactKey(const std::wstring& contact) {
    const std::string ansi = WideToAnsi(contact);
    CMD5 md5;
    char hex[33] = {};
    CMD5::HexDigestA(md5, ansi.size(), hex, reinterpret_cast<const uint8_t*>(ansi.data()));
    return AnsiToWide(std::string(hex, 32));
}

bool CChatRecFile::RemovePair(const std::wstring& indexPath, const std::wstring& dataPath) {
    // Both removals run before their results are combined, so a failure on the index file still
    // leaves an attempt on the data file.
    const bool index = RemoveFile(indexPath);
    const bool data = RemoveFile(dataPath);
    return index && data;
}

CChatRecFile::CChatRecFile(const std::wstring& owner, const std::wstring& contact)
    : m_index(SERIALIZE_LOAD), m_data(SERIALIZE_LOAD) {
    if (owner.empty() || contact.empty())
        throw std::runtime_error("invalid CChatRecFile construct param.");
    const std::wstring folder = OwnerFolder(owner);
    if (folder.empty())
        throw std::runtime_error("invalid CChatRecFile construct param.");
    m_strOwner = owner;
    // The label keeps at most 39 characters: the stored form has no room for a 40th.
    m_strLabel = Cut(owner, kMaxLabel);
    // Padding to four characters gives the masking loop four characters to change even for a short
    // owner name.
    if (m_strLabel.size() < 4)
        m_strLabel.resize(4, L'\0');
    for (size_t i = 0; i < 4; ++i)
        m_strLabel[i] = static_cast<wchar_t>(m_strLabel[i] | kLabelMask);
    m_strKey = ContactKey(contact);
    m_strIndexPath = folder + m_strKey + L".idx";
    m_strDataPath = folder + m_strKey + L".dat";

    // Only a complete pair is loaded. If just one of the two files exists, Create truncates both.
    // A pair that exists but cannot be opened throws instead of being replaced.
    if (FileExists(m_strIndexPath) && FileExists(m_strDataPath)) {
        if (!m_index.Open(m_strIndexPath.c_str(), std::ios::in | std::ios::out | std::ios::binary) ||
            !m_data.Open(m_strDataPath.c_str(), std::ios::in | std::ios::out | std::ios::app | std::ios::binary))
            throw std::runtime_error("invalid chat record file.");
        if (Load())
            return;
        // A pair that fails its checks is kept for inspection, and a fresh pair takes its place.
        ClosePair();
        MoveAside();
    }
    Create();
}

CChatRecFile::~CChatRecFile() { ClosePair(); }

void CChatRecFile::ClosePair() {
    m_index.Close();
    m_data.Close();
}

// The index is checked in full before any member changes, so a failed load leaves the object as it
// was, ready for MoveAside and Create.
bool CChatRecFile::Load() {
    try {
        m_index.m_nMode = SERIALIZE_LOAD;
        m_index.Seek(0, 2);
        // The file length is read before parsing so that the slot table can be checked against the
        // bytes actually present.
        const int64_t indexLength = m_index.GetPos();
        m_index.Seek(0, 0);
        uint32_t magic = 0, capacity = 0, version = 0, count = 0, slots = 0;
        m_index.SerializeULong(magic);
        m_index.SerializeULong(capacity);
        m_index.SerializeULong(version);
        m_index.SerializeULong(count);
        wchar_t label[kMaxLabel + 1] = {};
        const int labelBytes = m_index.Serialize(label, static_cast<uint16_t>(kMaxLabel + 1));
        m_index.SerializeULong(slots);
        if (magic != kIndexMagic || capacity > kCapacity)
            return false;
        if (std::wstring(label, BoundedLength(label, kMaxLabel + 1)) != std::wstring(m_strLabel.c_str()))
            return false;
        // A table that does not fit its stated size, or a count past it, is corrupt: appending
        // would write outside the table.
        if (slots > kMaxSlots || count > slots)
            return false;
        // The table must be all there; bytes after it are left alone, as stored files may carry them.
        const int64_t headerSize = 16 + labelBytes + 4;
        if (indexLength < headerSize + 4 * static_cast<int64_t>(slots))
            return false;
        std::vector<uint32_t> table(slots, 0);
        for (uint32_t& slot : table)
            m_index.SerializeULong(slot);

        m_data.m_nMode = SERIALIZE_LOAD;
        m_data.Seek(0, 0);
        uint32_t dataMagic = 0, dataCapacity = 0;
        m_data.SerializeULong(dataMagic);
        m_data.SerializeULong(dataCapacity);
        if (dataMagic != kDataMagic || dataCapacity > kCapacity)
            return false;
        m_data.Seek(0, 2);
        const int64_t dataEnd = m_data.GetPos();
        // An end of 0x7FFFFFFF or less fits both the 32-bit offsets in the slots and the signed
        // seeks used by ReadRecord.
        if (dataEnd < 8 || dataEnd > 0x7FFFFFFF)
            return false;

        m_nIndexMagic = magic;
        m_nIndexCapacity = capacity;
        // The store writes its own version back, whatever version the file was written with.
        (void)version;
        m_nVersion = kVersion;
        m_nCount = count;
        m_nDataMagic = dataMagic;
        m_nDataCapacity = dataCapacity;
        m_slots.swap(table);
        m_nIndexHeaderSize = static_cast<uint32_t>(headerSize);
        m_nDataEnd = static_cast<uint32_t>(dataEnd);
        // Rounds up: with a page size of 10, 23 records make 3 pages.
        m_nPageCount = static_cast<int32_t>((m_nCount + kPageSize - 1) / kPageSize);
        return true;
    } catch (int) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void CChatRecFile::MoveAside() {
    // Picks the first suffix from .bad1 to .bad999 that neither file uses yet, so earlier failing
    // pairs are kept. If all are taken, the pair is deleted instead.
    for (int n = 1; n < 1000; ++n) {
        const std::wstring suffix = L".bad" + std::to_wstring(n);
        if (FileExists(m_strIndexPath + suffix) || FileExists(m_strDataPath + suffix))
            continue;
        std::rename(WidePathToLocal(m_strIndexPath).c_str(), WidePathToLocal(m_strIndexPath + suffix).c_str());
        std::rename(WidePathToLocal(m_strDataPath).c_str(), WidePathToLocal(m_strDataPath + suffix).c_str());
        m_bMovedAside = true;
        return;
    }
    RemovePair(m_strIndexPath, m_strDataPath);
}

void CChatRecFile::Create() {
    // Everything before the last '/' is the owner's folder. It is created only when shorter than
    // 260 characters.
    std::wstring folder = m_strIndexPath.substr(0, m_strIndexPath.rfind(L'/'));
    if (folder.size() < 260)
        CreateDirectoryTree(folder);
    m_nIndexMagic = kIndexMagic;
    m_nIndexCapacity = kCapacity;
    m_nVersion = kVersion;
    m_nCount = 0;
    m_nPageCount = 0;
    try {
        m_slots.assign(kSlotStep, 0);
    } catch (const std::bad_alloc&) {
        RemovePair(m_strIndexPath, m_strDataPath);
        throw std::runtime_error("out of memory!");
    }
    {
        std::ofstream index(WidePathToLocal(m_strIndexPath), std::ios::out | std::ios::trunc | std::ios::binary);
        std::ofstream data(WidePathToLocal(m_strDataPath), std::ios::out | std::ios::trunc | std::ios::binary);
        if (!index.is_open() || !data.is_open()) {
            index.close();
            data.close();
            RemovePair(m_strIndexPath, m_strDataPath);
            throw std::runtime_error("can NOT create chat record file.");
        }
    }
    if (!m_index.Open(m_strIndexPath.c_str(), std::ios::in | std::ios::out | std::ios::binary) ||
        !m_data.Open(m_strDataPath.c_str(), std::ios::in | std::ios::out | std::ios::app | std::ios::binary)) {
        ClosePair();
        RemovePair(m_strIndexPath, m_strDataPath);
        throw std::runtime_error("can NOT create chat record file.");
    }
    bool written = WriteWholeIndex() && m_index.Flush();
    if (written) {
        try {
            m_data.m_nMode = SERIALIZE_STORE;
            m_nDataMagic = kDataMagic;
            m_nDataCapacity = kCapacity;
            m_data.SerializeULong(m_nDataMagic);
            m_data.SerializeULong(m_nDataCapacity);
            written = m_data.Flush();
        } catch (int) {
            written = false;
        }
    }
    // Any failure while writing the fresh headers removes both files, so no half-created pair is
    // left behind.
    if (!written) {
        ClosePair();
        RemovePair(m_strIndexPath, m_strDataPath);
        throw std::runtime_error("error to create chat record file.");
    }
    m_nDataEnd = 8;
}

void CChatRecFile::WriteIndexHeader() {
    m_index.m_nMode = SERIALIZE_STORE;
    m_index.Seek(0, 0);
    m_index.SerializeULong(m_nIndexMagic);
    m_index.SerializeULong(m_nIndexCapacity);
    m_index.SerializeULong(m_nVersion);
    m_index.SerializeULong(m_nCount);
    // Capacity 40: a label of 40 characters or more is refused (thrown).
    std::vector<wchar_t> label(m_strLabel.begin(), m_strLabel.end());
    label.resize(kMaxLabel + 1, L'\0');
    m_index.Serialize(label.data(), static_cast<uint16_t>(kMaxLabel + 1));
}

bool CChatRecFile::WriteWholeIndex() {
    if (m_slots.size() > kMaxSlots)
        return false;
    try {
        WriteIndexHeader();
        // The position after the header plus the 4-byte slot count is the offset of slot 0, which
        // AppendRecord uses to find slot i.
        m_nIndexHeaderSize = static_cast<uint32_t>(m_index.GetPos()) + 4;
        uint32_t slots = static_cast<uint32_t>(m_slots.size());
        m_index.SerializeULong(slots);
        for (uint32_t& slot : m_slots)
            m_index.SerializeULong(slot);
        return m_index.Flush();
    } catch (int) {
        return false;
    }
}

// Returns the page count after the append. A refused or failed data write returns the unchanged
// count, and -1 means the index could not be rewritten after the table grew.
int32_t CChatRecFile::AppendRecord(const STRU_CHAT_RECORD& record) {
    if (!m_index.IsOpen() || !m_data.IsOpen())
        return m_nPageCount;
    KZ::CChatRecord body(record);
    // A record whose texts the store refuses must not leave half its bytes in the data file.
    if (BoundedLength(record.name, 41) >= 41 || BoundedLength(record.text, 118) >= 118)
        return m_nPageCount;
    m_data.m_nMode = SERIALIZE_STORE;
    m_data.Seek(0, 2);
    // The record's offset is the data file's length before the write, and it is what the slot will
    // hold.
    const uint32_t offset = static_cast<uint32_t>(m_data.GetPos());
    const int moved = body.Serialize(&m_data, 0);
    if (moved < 0 || !m_data.Flush())
        return m_nPageCount;
    const uint32_t i = m_nCount;
    m_nDataEnd = offset + static_cast<uint32_t>(moved);
    ++m_nCount;
    // The table grows by kSlotStep slots at a time. The whole index is rewritten because the slot
    // count in the header and the new zero slots change together.
    if (m_nCount > m_slots.size()) {
        try {
            m_slots.resize(m_slots.size() + kSlotStep, 0);
        } catch (const std::bad_alloc&) {
            throw std::runtime_error("out of memory!");
        }
        if (!WriteWholeIndex())
            return -1;
    }
    m_slots[i] = offset;
    try {
        m_index.m_nMode = SERIALIZE_STORE;
        m_index.Seek(static_cast<int32_t>(m_nIndexHeaderSize + 4 * i), 0);
        uint32_t slot = offset;
        m_index.SerializeULong(slot);
        // Rewriting the header stores the new count next to the new slot. Errors in this index
        // write are dropped and the in-memory count stays increased.
        WriteIndexHeader();
        m_index.Flush();
    } catch (int) {
    }
    m_nPageCount = static_cast<int32_t>((m_nCount + kPageSize - 1) / kPageSize);
    return m_nPageCount;
}

int32_t CChatRecFile::GetPageRecordCount(int32_t page) const {
    if (m_nPageCount == 0 || page < 0)
        return 0;
    const int32_t rest = static_cast<int32_t>(m_nCount % kPageSize);
    // Page 0 takes the remainder. With a page size of 10 and 23 records, page 0 holds 3 and pages
    // 1 and 2 hold 10 each.
    if (page == 0)
        return rest == 0 ? kPageSize : rest;
    return m_nPageCount < 2 ? static_cast<int32_t>(m_nCount) : kPageSize;
}

bool CChatRecFile::ReadRecord(int32_t page, int32_t index, STRU_CHAT_RECORD& out) {
    if (page < 0 || index < 0 || !m_data.IsOpen())
        return false;
    const int32_t rest = static_cast<int32_t>(m_nCount % kPageSize);
    const int32_t first = rest == 0 ? kPageSize : rest;
    // Pages after 0 start after page 0's records. With a page size of 10 and 23 records, page 2
    // index 4 is slot 3 + 10 + 4 = 17.
    const int64_t at = page == 0 ? index : first + int64_t(kPageSize) * (page - 1) + index;
    // Slots from N on hold no record.
    if (at >= static_cast<int64_t>(m_slots.size()) || at >= static_cast<int64_t>(m_nCount))
        return false;
    const uint32_t offset = m_slots[static_cast<size_t>(at)];
    // An offset below 8 would fall inside the data file's header, and one at or past the end
    // points at no record.
    if (offset < 8 || offset >= m_nDataEnd)
        return false;
    m_data.m_nMode = SERIALIZE_LOAD;
    m_data.Seek(static_cast<int32_t>(offset), 0);
    KZ::CChatRecord record;
    if (record.Serialize(&m_data, 0) < 0)
        return false;
    out = record.Body();
    return true;
}
