/*
 * Implements the quest record: deep copy, comparison, the binary layout read and written by
 * Serialize, and the owning containers for dialogue lines and id lists. Serialize writes the
 * version word, the base fields, m_dwE, the six owned parts, the dialogue map, the two id lists
 * and the item block in that fixed order, and loading reads the same order. Parts and dialogues
 * are heap objects owned by the record; DestroyParts frees them before assignment and in the
 * destructor. Loading replaces each part with a freshly built object, so after a successful load
 * all six part pointers are non-null.
 */
#include "data/TaskData.h"

#include <algorithm>
#include <cwchar>

#include "Mgr/Edition.h"
#include "data/DataSerial.h"
#include "public/Trevalle/KZFSSerialize.h"

using namespace dataio;

const wchar_t* const TASK_INFO_FILE = L"data/task/taskinfo.dat";
const wchar_t* const TASK_DAY_FILE = L"data/task/daytask.dat";
const wchar_t* const TASK_GUILD_FILE = L"data/task/guildtask.dat";
const wchar_t* const TASK_AVAILABLE_FILE = L"data/task/availabletask.dat";
const wchar_t* const TASK_ID_INDEX_FILE = L"data/task/taskidindex.dat";
const wchar_t* const TASK_DIRECTORY = L"data/task";

namespace {

// Writes or reads a fixed block of capacity wide chars. On store the text must leave room for a
// terminating zero: with kTaskNameCapacity 21, a 20-character name fits and a 21-character one
// fails. A missing text writes all zeros. On load a zero first character gives nullopt, so an
// empty string and nullopt store the same and both load as nullopt.
int SerializeOptionalBuffer(ISerialize* s, std::optional<std::wstring>& text, uint16_t capacity)
{
    std::vector<wchar_t> buf(capacity, 0);
    if (Storing(s) && text) {
        if (text->size() >= capacity)
            Fail();
        std::copy(text->begin(), text->end(), buf.begin());
    }
    int n = WBuf(s, buf.data(), capacity);
    if (Loading(s)) {
        if (buf[0])
            text = std::wstring(buf.data());
        else
            text.reset();
    }
    return n;
}

// On load the old part is deleted and replaced by a new one before reading. On store a null part
// writes a default-constructed one, so the stream layout does not depend on which parts exist.
// Such a record loads back with a non-null empty part, which SamePart treats as different from
// null.
template <typename T>
int SerializeRule(ISerialize* s, T*& rule, int nVersion)
{
    if (Loading(s)) {
        delete rule;
        rule = new T();
        return Child(rule->Serialize(s, nVersion));
    }
    if (!rule) {
        T empty; // a record without the part stores an empty one
        return Child(empty.Serialize(s, nVersion));
    }
    return Child(rule->Serialize(s, nVersion));
}

// Deep copy through T's copy constructor; null stays null.
template <typename T>
T* CopyPart(const T* src)
{
    return src ? new T(*src) : nullptr;
}

// Two nulls are equal and one null is not; otherwise T's operator== decides.
template <typename T>
bool SamePart(const T* a, const T* b)
{
    if (!a || !b)
        return a == b;
    return *a == *b;
}

} // namespace

// The pointer members start null from their initializers, so the DestroyParts call inside the
// assignment frees nothing here.
CTaskData::CTaskData(const CTaskData& other) : ISerializeObject(), CBaseTaskData(other)
{
    *this = other;
}

// Frees the current parts first, then builds new copies, so the two records hold separate objects.
// The trigger and display rules are default-built and then assigned. Succeed, failed and award go
// through CopyPart, and the events through CopyTo.
CTaskData& CTaskData::operator=(const CTaskData& other)
{
    if (&other == this)
        return *this;
    DestroyParts();
    CBaseTaskData::operator=(other);
    m_dwE = other.m_dwE;
    if (other.m_pTrigger) {
        m_pTrigger = new CTaskTrigger();
        *m_pTrigger = *other.m_pTrigger;
    }
    if (other.m_pDisp) {
        m_pDisp = new CTaskDispCondition();
        *m_pDisp = *other.m_pDisp;
    }
    m_pSucceed = CopyPart(other.m_pSucceed);
    m_pFailed = CopyPart(other.m_pFailed);
    m_pAward = CopyPart(other.m_pAward);
    if (other.m_pEvents) {
        m_pEvents = new CGameEventSet();
        other.m_pEvents->CopyTo(m_pEvents);
    }
    // Each dialogue line becomes a new object owned by this record's map.
    for (const auto& kv : other.m_dialogs) {
        auto* copy = new CTaskDialogInfo();
        *copy = *kv.second; // assignment keeps the line's pack words
        m_dialogs[kv.first] = copy;
    }
    m_ids16 = other.m_ids16;
    m_dwDataVersion = other.m_dwDataVersion;
    return *this;
}

CTaskData::~CTaskData() { DestroyParts(); }

// Deletes all six parts and every dialogue line, then nulls the pointers so a later DestroyParts
// sees null and deletes nothing twice. Also empties m_ids16.
void CTaskData::DestroyParts()
{
    delete m_pAward;
    delete m_pTrigger;
    delete m_pDisp;
    delete m_pSucceed;
    delete m_pFailed;
    delete m_pEvents;
    m_pAward = nullptr;
    m_pTrigger = nullptr;
    m_pDisp = nullptr;
    m_pSucceed = nullptr;
    m_pFailed = nullptr;
    m_pEvents = nullptr;
    for (auto& kv : m_dialogs)
        delete kv.second;
    m_dialogs.clear();
    m_ids16.clear();
}

// The field order here is the file layout; moving a field shifts every later field for both
// editions.
int CTaskData::SerializeBase(ISerialize* s)
{
    // The earlier edition's base lacks value B, value C, bytes C and D, words C and D and the
    // fourth rich text.
    const bool current = !Ombrel::IsEarlyEdition();
    int n = U16(s, m_wA);
    n += U16(s, m_wTaskId);
    n += U16(s, m_wB);
    n += U32(s, m_dwFlags);
    if (current)
        n += U32(s, m_dwValueB);
    n += I8(s, m_cA);
    n += I8(s, m_cLogVisibility);
    n += U8(s, m_byLevel);
    n += I8(s, m_cCategory);
    n += I8(s, m_cB);
    n += I32(s, m_nValueA);
    n += I16(s, m_shB);
    n += I16(s, m_shA);
    if (current) {
        n += I32(s, m_nValueC);
        n += I8(s, m_cC);
        n += I8(s, m_cD);
        n += U16(s, m_wC);
        n += U16(s, m_wD);
    }
    n += U16(s, m_wRingGroup);
    n += SerializeOptionalBuffer(s, m_name, kTaskNameCapacity);
    // Loading clears each rich text before reading into it; for the early edition the loop ends
    // after the third text.
    for (CFormatText* text : {&m_description, &m_story, &m_trackerText, &m_trackerTextOther}) {
        if (!current && text == &m_trackerTextOther)
            break;
        if (Loading(s))
            text->Clear();
        n += Child(text->Serialize(s, 0));
    }
    // A presence flag comes before the extra text. An optional holding an empty string stores true
    // and a zero buffer, and that loads back as nullopt.
    bool hasExtra = m_extraText.has_value();
    n += Bool(s, hasExtra);
    if (hasExtra)
        n += SerializeOptionalBuffer(s, m_extraText, kTaskExtraCapacity);
    else if (Loading(s))
        m_extraText.reset();
    return n;
}

int CTaskData::SerializeItems(ISerialize* s)
{
    // On store the block's id is overwritten with the record's task id, so the two match in the
    // stream.
    if (Storing(s))
        m_items.wTaskId = m_wTaskId;
    int n = U16(s, m_items.wTaskId);
    uint8_t count = m_items.byCount;
    n += U8(s, count);
    // A count above kTaskItemSlots returns -1 before any entry is read or written.
    if (count > kTaskItemSlots)
        return -1;
    // Loading appends after the entries already held. With byCount 3 and a stored count of 10, 3 +
    // 10 = 13 exceeds 12 and the call returns -1.
    const uint8_t first = Loading(s) ? m_items.byCount : 0;
    if (Loading(s) && first + count > kTaskItemSlots)
        return -1;
    for (uint8_t i = 0; i < count; ++i) {
        STRU_TASK_ITEM_ENTRY& e = m_items.entries[first + i];
        n += U8(s, e.byKind);
        n += U32(s, e.dwId);
        n += U16(s, e.wCount);
    }
    // byCount grows only after every entry has been read.
    if (Loading(s))
        m_items.byCount = static_cast<uint8_t>(first + count);
    return n;
}

int CTaskData::Serialize(ISerialize* s, int nVersion)
{
    int n = 0;
    // Storing with any version other than kTaskDataVersion first rewrites m_dwDataVersion to it;
    // storing with kTaskDataVersion writes the record's own value.
    if (Storing(s) && nVersion != static_cast<int>(kTaskDataVersion))
        m_dwDataVersion = kTaskDataVersion;
    n += U32(s, m_dwDataVersion);
    n += SerializeBase(s);
    n += U32(s, m_dwE);
    // Parts go in a fixed order; the events always use version 0, whatever nVersion is.
    n += SerializeRule(s, m_pTrigger, nVersion);
    n += SerializeRule(s, m_pDisp, nVersion);
    n += SerializeRule(s, m_pSucceed, nVersion);
    n += SerializeRule(s, m_pFailed, nVersion);
    n += SerializeRule(s, m_pAward, nVersion);
    n += SerializeRule(s, m_pEvents, 0);

    // Dialogue lines are written in ascending key order, which is the map's order.
    if (Storing(s)) {
        int32_t count = static_cast<int32_t>(m_dialogs.size());
        n += I32(s, count);
        for (auto& kv : m_dialogs) {
            int32_t key = kv.first;
            n += I32(s, key);
            n += Child(kv.second->Serialize(s, nVersion));
        }
        // Both id lists are written below with 16-bit counts, so longer lists stop the store here,
        // before those counts are written.
        if (m_ids16.size() > 0xFFFF || m_ids32.size() > 0xFFFF)
            Fail();
    } else {
        int32_t count = 0;
        n += I32(s, count);
        // A negative count stops the load before any line is allocated.
        if (count < 0)
            Fail();
        // A key and the smallest line: numbers, empty texts, an empty rich text, no options.
        CheckCount(s, static_cast<uint64_t>(count), 4 + 22);
        for (int32_t i = 0; i < count; ++i) {
            int32_t key = 0;
            n += I32(s, key);
            // If reading the new line throws, it is deleted and the exception is rethrown, so it
            // does not leak; once read, the map owns it.
            auto* dialog = new CTaskDialogInfo();
            int r = -1;
            try {
                r = dialog->Serialize(s, nVersion);
            } catch (...) {
                delete dialog;
                throw;
            }
            // A key already present, from earlier in the stream or from before the load, has its
            // old line freed and replaced, so the last line read for a key wins.
            auto it = m_dialogs.find(key);
            if (it != m_dialogs.end()) {
                delete it->second;
                it->second = dialog;
            } else {
                m_dialogs.emplace(key, dialog);
            }
            n += Child(r);
        }
    }
    // On store count16 is the list size; on load the stored count overwrites it and the read ids
    // are appended to m_ids16.
    uint16_t count16 = static_cast<uint16_t>(m_ids16.size());
    n += U16(s, count16);
    if (Storing(s)) {
        for (uint16_t& v : m_ids16)
            n += U16(s, v);
    } else {
        // The 2 given to CheckCount is the width of one stored U16.
        CheckCount(s, count16, 2);
        for (uint16_t i = 0; i < count16; ++i) {
            uint16_t v = 0;
            n += U16(s, v);
            m_ids16.push_back(v);
        }
    }
    uint16_t count32 = static_cast<uint16_t>(m_ids32.size());
    n += U16(s, count32);
    if (Storing(s)) {
        for (uint32_t& v : m_ids32)
            n += U32(s, v);
    } else {
        // The 4 given to CheckCount is the width of one stored U32; read ids are appended to
        // m_ids32.
        CheckCount(s, count32, 4);
        for (uint16_t i = 0; i < count32; ++i) {
            uint32_t v = 0;
            n += U32(s, v);
            m_ids32.push_back(v);
        }
    }
    n += Child(SerializeItems(s));
    return n;
}

// Compares every serialized base field plus m_dwE and m_dwDataVersion. It then compares the parts
// by value, the events via Equals, the dialogue lines, both id lists and the used item entries.
bool CTaskData::SameAs(const CTaskData& o) const
{
    if (m_wA != o.m_wA || m_wTaskId != o.m_wTaskId || m_wB != o.m_wB || m_cA != o.m_cA || m_cB != o.m_cB ||
        m_cLogVisibility != o.m_cLogVisibility || m_byLevel != o.m_byLevel || m_cCategory != o.m_cCategory ||
        m_shA != o.m_shA || m_shB != o.m_shB || m_wRingGroup != o.m_wRingGroup || m_nValueA != o.m_nValueA ||
        m_dwFlags != o.m_dwFlags || m_dwValueB != o.m_dwValueB || m_name != o.m_name ||
        m_extraText != o.m_extraText || m_description != o.m_description || m_story != o.m_story ||
        m_trackerText != o.m_trackerText || m_trackerTextOther != o.m_trackerTextOther || m_nValueC != o.m_nValueC ||
        m_cC != o.m_cC || m_cD != o.m_cD || m_wC != o.m_wC || m_wD != o.m_wD || m_dwE != o.m_dwE ||
        m_dwDataVersion != o.m_dwDataVersion)
        return false;
    if (!SamePart(m_pTrigger, o.m_pTrigger) || !SamePart(m_pDisp, o.m_pDisp) ||
        !SamePart(m_pSucceed, o.m_pSucceed) || !SamePart(m_pFailed, o.m_pFailed) || !SamePart(m_pAward, o.m_pAward))
        return false;
    if ((m_pEvents == nullptr) != (o.m_pEvents == nullptr) || (m_pEvents && !m_pEvents->Equals(*o.m_pEvents)))
        return false;
    if (m_dialogs.size() != o.m_dialogs.size())
        return false;
    // Walks both maps together; equal sizes and key ordering make equal maps line up entry for
    // entry.
    for (auto a = m_dialogs.begin(), b = o.m_dialogs.begin(); a != m_dialogs.end(); ++a, ++b) {
        if (a->first != b->first || *a->second != *b->second)
            return false;
    }
    if (m_ids16 != o.m_ids16 || m_ids32 != o.m_ids32 || m_items.byCount != o.m_items.byCount)
        return false;
    // Only the first byCount entries are compared, capped at kTaskItemSlots, so entries past
    // byCount are ignored.
    for (uint8_t i = 0; i < m_items.byCount && i < kTaskItemSlots; ++i) {
        if (!(m_items.entries[i] == o.m_items.entries[i]))
            return false;
    }
    return true;
}

// Rejects null and keys already present; on false the caller still owns pDialog.
bool CTaskData::AddDialog(int32_t key, CTaskDialogInfo* pDialog)
{
    if (!pDialog || m_dialogs.count(key))
        return false;
    m_dialogs.emplace(key, pDialog);
    return true;
}

// Replaces only an existing key. The old line is freed unless it is pDialog itself, which would
// otherwise be deleted while being installed. On false the caller keeps ownership.
bool CTaskData::SetDialog(int32_t key, CTaskDialogInfo* pDialog)
{
    auto it = m_dialogs.find(key);
    if (it == m_dialogs.end() || !pDialog)
        return false;
    if (it->second != pDialog) {
        delete it->second;
        it->second = pDialog;
    }
    return true;
}

// Frees the line; a missing key is ignored.
void CTaskData::RemoveDialog(int32_t key)
{
    auto it = m_dialogs.find(key);
    if (it == m_dialogs.end())
        return;
    delete it->second;
    m_dialogs.erase(it);
}

// Returns the owned line without handing over ownership, or null for a missing key.
CTaskDialogInfo* CTaskData::FindMapEntry(int32_t key) const
{
    if (m_dialogs.empty())
        return nullptr;
    auto it = m_dialogs.find(key);
    return it == m_dialogs.end() ? nullptr : it->second;
}

// The index counts in ascending key order: with keys 5, 9 and 20, index 1 returns the line for key
// 9. The walk is linear in index.
CTaskDialogInfo* CTaskData::GetDialogAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_dialogs.size())
        return nullptr;
    auto it = m_dialogs.begin();
    std::advance(it, index);
    return it->second;
}

// Keeps the list free of repeats by a linear scan.
void CTaskData::AddId16(uint16_t v)
{
    if (!HasId16(v))
        m_ids16.push_back(v);
}

// Removes only the first match.
void CTaskData::RemoveId16(uint16_t v)
{
    auto it = std::find(m_ids16.begin(), m_ids16.end(), v);
    if (it != m_ids16.end())
        m_ids16.erase(it);
}

bool CTaskData::HasId16(uint16_t v) const { return std::find(m_ids16.begin(), m_ids16.end(), v) != m_ids16.end(); }

// Same no-repeat rule as AddId16, applied to the 32-bit list.
void CTaskData::AddId32(uint32_t v)
{
    if (std::find(m_ids32.begin(), m_ids32.end(), v) == m_ids32.end())
        m_ids32.push_back(v);
}

// Null when there is no succeed rule or it holds no condition with kCodeTimeLimitSucceed;
// otherwise that condition's GetValues result.
std::optional<int64_t> CTaskData::FindCode120005Values() const
{
    if (!m_pSucceed)
        return std::nullopt;
    KZ::ICondition* c = m_pSucceed->FindByCode(kCodeTimeLimitSucceed);
    return c ? std::optional<int64_t>(c->GetValues()) : std::nullopt;
}

// Same lookup as above, applied to the failed rule with kCodeTimeLimitFail.
std::optional<int64_t> CTaskData::FindCode120006Values() const
{
    if (!m_pFailed)
        return std::nullopt;
    KZ::ICondition* c = m_pFailed->FindByCode(kCodeTimeLimitFail);
    return c ? std::optional<int64_t>(c->GetValues()) : std::nullopt;
}

// Both file calls return the data-table block helper's result unchanged.
int CTaskData::SaveToFile(const wchar_t* path) { return SaveDataTableBlock(path, this); }

int CTaskData::LoadFromFile(CTaskData& record, const wchar_t* path) { return LoadDataTableBlock(path, &record); }

// An empty name is treated like a missing one: a quest with id 42 and no name gives L"42".
std::wstring GetTaskDisplayName(const CTaskData& record)
{
    if (record.m_name && !record.m_name->empty())
        return *record.m_name;
    return std::to_wstring(record.m_wTaskId);
}
