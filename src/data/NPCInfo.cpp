/*
 * Implements an NPC definition as an engine resource. SetSource records where the bytes lie,
 * ReadFileData reads them into a malloc'd buffer, and ParseFileData decodes that buffer into the
 * STRU_NPC_INFO record and frees it, so the three calls must come in that order. The other methods
 * are thin wrappers that copy, add, look up, change or remove parts of the record, with index
 * checks and ownership handling for its lists of heap entries. Loading failures are thrown as
 * string literals.
 */
#include "data/NPCInfo.h"

#include <cstdlib>

#include "data/DataSerial.h"
#include "public/Trevalle/MemorySerializer.h"

using namespace dataio;

namespace {

// Rejects negative values before the unsigned compare, so -1 counts as out of range instead of
// wrapping to a huge index.
template <typename T>
bool ValidIndex(const std::vector<std::unique_ptr<T>>& list, int64_t index)
{
    return index >= 0 && static_cast<uint64_t>(index) < list.size();
}

// Erases and destroys the entry at index. Returns false, with nothing changed, when the index is
// out of range.
template <typename T>
bool RemoveAt(std::vector<std::unique_ptr<T>>& list, int64_t index)
{
    if (!ValidIndex(list, index))
        return false;
    list.erase(list.begin() + static_cast<ptrdiff_t>(index));
    return true;
}

} // namespace

CNPCInfo::CNPCInfo() = default;

// A typed instance starts with number 2; the default constructor keeps the member defaults.
CNPCInfo::CNPCInfo(uint8_t type) : m_byType(type), m_nNumber(2) {}

// m_pRaw comes from malloc, so it is released with free.
CNPCInfo::~CNPCInfo() { std::free(m_pRaw); }

// Does nothing unless background loading is on, and throws while a load is running, so the
// location cannot change under a read in progress. The location record is created on first use and
// reused afterwards. dataVersion goes back to 0 on every call.
void CNPCInfo::SetSource(const std::wstring& path, uint32_t offset, uint32_t size)
{
    if (!IsBackgroundLoaded())
        return;
    if (IsLoading())
        throw "Resource still loading.";
    if (!m_pSource)
        m_pSource.reset(new (std::nothrow) STRU_NPC_SOURCE_LOCATION());
    if (!m_pSource)
        throw "out of memory.";
    m_pSource->path = path;
    m_pSource->offset = offset;
    m_pSource->size = size;
    m_pSource->dataVersion = 0;
}

// Opens the file through the background file operations, seeks to the offset, and reads size
// bytes, or the whole file when size is 0: a size of 0 on a 1000-byte file reads 1000. Returns
// true only when every requested byte arrived.
bool CNPCInfo::ReadFileData()
{
    if (!IsBackgroundLoaded() || !m_pSource)
        return false;
    const STRU_FILE_OP* ops = GetBackgroundFileOp();
    if (!ops)
        return false;
    uint32_t fileSize = 0;
    uintptr_t handle = 0;
    ops->Open(m_pSource->path.c_str(), &fileSize, &handle, 0);
    if (!handle)
        return false;
    if (m_pSource->offset != 0)
        ops->Seek(handle, static_cast<int32_t>(m_pSource->offset), 0);
    const uint32_t count = m_pSource->size != 0 ? m_pSource->size : fileSize;
    uint32_t read = 0;
    if (count > 0) {
        // A buffer left from an earlier read is freed before the new one is allocated.
        std::free(m_pRaw);
        m_pRaw = std::malloc(count);
        if (!m_pRaw) {
            ops->Close(handle, 0);
            // The handle is closed before the throw so that it is not left open.
            throw "out of memory.";
        }
        ops->Read(handle, m_pRaw, count, &read, 0);
    }
    // From here on size holds the bytes actually read, which is the length ParseFileData decodes.
    m_pSource->size = read;
    ops->Close(handle, 0);
    return read == count;
}

// The buffer holds a 16-bit word, which is read and dropped, then the record serialized with the
// source's dataVersion, then the flag byte.
bool CNPCInfo::ParseFileData()
{
    if (!IsBackgroundLoaded() || !m_pRaw || !m_pSource)
        return false;
    {
        // The serializer lives in its own block, so it is destroyed before the buffer it reads is
        // freed.
        CMemorySerializer s(m_pRaw, m_pSource->size);
        uint16_t word = 0;
        U16(&s, word);
        Child(m_info.Serialize(&s, m_pSource->dataVersion));
        U8(&s, m_byFlag);
    }
    // The raw bytes are dropped after decoding, so a second parse returns false until the file is
    // read again.
    std::free(m_pRaw);
    m_pRaw = nullptr;
    return true;
}

bool CNPCInfo::CopyNpcInfoTo(STRU_NPC_INFO* pTarget) const
{
    CopyNpcInfoRecord(&m_info, pTarget);
    return true;
}

bool CNPCInfo::SetNpcInfo(const STRU_NPC_INFO* pSource)
{
    CopyNpcInfoRecord(pSource, &m_info);
    // The flag is taken from the record's byC4 field.
    m_byFlag = m_info.byC4;
    return true;
}

// Copies the type, record, flag and number. The source location and the raw buffer stay with this
// object.
bool CNPCInfo::Assign(const CNPCInfo& other)
{
    if (&other == this)
        return true;
    m_byType = other.m_byType;
    CopyNpcInfoRecord(&other.m_info, &m_info);
    m_byFlag = other.m_byFlag;
    m_nNumber = other.m_nNumber;
    return true;
}

bool CNPCInfo::AddArticle(uint8_t group, const STRU_NPC_BASE_SELLITEM_INFO& article)
{
    return m_info.goods.AddArticle(group, article);
}

STRU_NPC_SELL_INFO::Group* CNPCInfo::FindGroup(uint8_t group) { return m_info.goods.FindGroup(group); }

bool CNPCInfo::GetArticle(uint8_t group, uint16_t index, STRU_NPC_BASE_SELLITEM_INFO& out)
{
    STRU_NPC_BASE_SELLITEM_INFO* a = m_info.goods.GetArticle(group, index);
    if (!a)
        return false;
    out = *a;
    return true;
}

bool CNPCInfo::SetArticle(uint8_t group, uint16_t index, const STRU_NPC_BASE_SELLITEM_INFO& article)
{
    STRU_NPC_BASE_SELLITEM_INFO* a = m_info.goods.GetArticle(group, index);
    if (!a)
        return false;
    *a = article;
    return true;
}

bool CNPCInfo::RemoveArticle(uint8_t group, uint16_t index) { return m_info.goods.RemoveArticle(group, index); }

void CNPCInfo::GetGroupKeys(std::vector<uint8_t>& keys) const { m_info.goods.GetGroupKeys(keys); }

bool CNPCInfo::SetGoods(const STRU_NPC_SELL_INFO& goods)
{
    m_info.goods = goods;
    return true;
}

void CNPCInfo::ClearGoods() { m_info.goods.Clear(); }

// Generates Get and Set for one list. Both check the index with ValidIndex, copy by value out of
// or into the owned entry, and return false when the index is out of range. ListF takes a 16-bit
// unsigned index; the others take a signed 32-bit one.
#define NPC_LIST_OPS(Name, list, Entry, IndexT)                                                              \
    bool CNPCInfo::Get##Name(IndexT index, Entry& out) const                                                 \
    {                                                                                                        \
        if (!ValidIndex(m_info.list, index))                                                                 \
            return false;                                                                                    \
        out = *m_info.list[static_cast<size_t>(index)];                                                      \
        return true;                                                                                         \
    }                                                                                                        \
    bool CNPCInfo::Set##Name(IndexT index, const Entry& e)                                                   \
    {                                                                                                        \
        if (!ValidIndex(m_info.list, index))                                                                 \
            return false;                                                                                    \
        *m_info.list[static_cast<size_t>(index)] = e;                                                        \
        return true;                                                                                         \
    }

NPC_LIST_OPS(ListD, listD, STRU_NPC_COND_ENTRY, int32_t)
NPC_LIST_OPS(ListE, listE, STRU_NPC_COND_ENTRY, int32_t)
NPC_LIST_OPS(ListF, listF, STRU_NPC_EXTRA_ENTRY, uint16_t)
NPC_LIST_OPS(Skill, skills, STRU_NPC_SKILL_BASE_INFO, int32_t)
#undef NPC_LIST_OPS

bool CNPCInfo::RemoveListD(int32_t index) { return RemoveAt(m_info.listD, index); }
bool CNPCInfo::RemoveListE(int32_t index) { return RemoveAt(m_info.listE, index); }
bool CNPCInfo::RemoveListF(int32_t index) { return RemoveAt(m_info.listF, index); }
bool CNPCInfo::RemoveSkill(int32_t index) { return RemoveAt(m_info.skills, index); }

// The record keeps the copy only if its AddTeleport accepts it. On rejection the copy is deleted
// here so it does not leak.
bool CNPCInfo::AddTeleport(const STRU_NPC_TRANS_INFO& e)
{
    auto* copy = new STRU_NPC_TRANS_INFO(e);
    if (m_info.AddTeleport(copy))
        return true;
    delete copy;
    return false;
}

// Returns the first teleport whose first two values match. The record still owns the returned
// entry.
STRU_NPC_TRANS_INFO* CNPCInfo::FindTeleport(uint32_t first, uint32_t second)
{
    for (auto& t : m_info.teleports) {
        if (t->dwValues[0] == first && t->dwValues[1] == second)
            return t.get();
    }
    return nullptr;
}

STRU_NPC_TRANS_INFO* CNPCInfo::GetTeleport(uint16_t index)
{
    return index < m_info.teleports.size() ? m_info.teleports[index].get() : nullptr;
}

// Removes the first teleport that matches both values. Returns true whether or not a match was
// found.
bool CNPCInfo::TakeTeleport(uint32_t first, uint32_t second)
{
    for (size_t i = 0; i < m_info.teleports.size(); ++i) {
        if (m_info.teleports[i]->dwValues[0] == first && m_info.teleports[i]->dwValues[1] == second) {
            m_info.teleports.erase(m_info.teleports.begin() + static_cast<ptrdiff_t>(i));
            break;
        }
    }
    return true;
}

// If copying throws, the new entry is deleted and the exception passed on; otherwise the pointer
// is handed to the record's event set.
bool CNPCInfo::AddEvent(const STRU_GLOBAL_EVENT_INFO& e)
{
    auto* copy = new STRU_GLOBAL_EVENT_INFO();
    try {
        *copy = e;
    } catch (...) {
        delete copy;
        throw;
    }
    return m_info.events.AddEvent(copy);
}
