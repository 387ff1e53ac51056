/*
 * Reads and writes a quest award and manages its entries and items. Serialize both stores and
 * loads through the same sequence of dataio helper calls, which it guards with an exception
 * handler that returns -1. The sequence is: entry count and entries, the flag booleans,
 * version-gated bytes, item count and items, then the optional text. While loading, entries of the
 * optional-item kind are also collected into a separate value list. Assignment and equality
 * operate on the members declared in the header.
 */
#include "data/TaskAward.h"

#include <cstring>
#include <cwchar>

#include "data/DataSerial.h"

using namespace dataio;

// Writes or reads the item id and three bytes in a fixed order and ignores the version; the result
// is the sum of the helper results.
int STRU_AWARD_ITEM_INFO::Serialize(ISerialize* s, int /*nVersion*/)
{
    int n = 0;
    n += U32(s, dwItem);
    n += U8(s, byA);
    n += U8(s, byB);
    n += U8(s, byC);
    return n;
}

// Copies the pack kind and version too, so the copy constructor, which runs this, yields a full
// duplicate.
CTaskAward& CTaskAward::operator=(const CTaskAward& other)
{
    if (&other == this)
        return *this;
    m_wPackKind = other.m_wPackKind;
    m_wPackVersion = other.m_wPackVersion;
    m_entries = other.m_entries;
    m_items = other.m_items;
    m_optionalValues = other.m_optionalValues;
    m_bFlag0 = other.m_bFlag0;
    // All six flags are copied, including slot [0], which the other methods never touch.
    std::memcpy(m_bFlags, other.m_bFlags, sizeof(m_bFlags));
    std::memcpy(m_byBytes, other.m_byBytes, sizeof(m_byBytes));
    m_text = other.m_text;
    return *this;
}

// Only entries, pack fields, m_bFlag0, flags [1] to [5], the three bytes and the text take part;
// items and the optional-value list are left out of the comparison.
bool CTaskAward::operator==(const CTaskAward& o) const
{
    if (&o == this)
        return true;
    return m_entries == o.m_entries && m_wPackKind == o.m_wPackKind && m_wPackVersion == o.m_wPackVersion &&
           m_bFlag0 == o.m_bFlag0 && std::memcmp(m_bFlags + 1, o.m_bFlags + 1, 5) == 0 &&
           std::memcmp(m_byBytes, o.m_byBytes, sizeof(m_byBytes)) == 0 && m_text == o.m_text;
}

// Returns the new entry's index; on an empty award the first call returns 0.
int CTaskAward::AddEntry(const STRU_AWARD_INFO& entry)
{
    m_entries.push_back(entry);
    return static_cast<int>(m_entries.size()) - 1;
}

// The index is int8_t, so only positions 0 to 127 can be reached here even when more entries
// exist.
bool CTaskAward::GetEntry(int8_t index, STRU_AWARD_INFO& out) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        return false;
    out = m_entries[static_cast<size_t>(index)];
    return true;
}

STRU_AWARD_INFO* CTaskAward::GetEntryPtr(int8_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        return nullptr;
    return &m_entries[static_cast<size_t>(index)];
}

int CTaskAward::AddItem(const STRU_AWARD_ITEM_INFO& item)
{
    m_items.push_back(item);
    return static_cast<int>(m_items.size()) - 1;
}

// Later items shift down by one, so an index taken before the call refers to the next item
// afterwards.
bool CTaskAward::RemoveItem(int8_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return false;
    m_items.erase(m_items.begin() + index);
    return true;
}

const STRU_AWARD_ITEM_INFO* CTaskAward::GetItem(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
        return nullptr;
    return &m_items[static_cast<size_t>(index)];
}

// Flags, bytes, text and the optional-value list are left as they are.
void CTaskAward::ClearAward()
{
    m_entries.clear();
    m_items.clear();
}

// Loading clears only the optional-value list; entries and items read from the stream are appended
// to whatever the award already holds.
int CTaskAward::Serialize(ISerialize* s, int nVersion)
{
    try {
        int n = 0;
        if (Storing(s)) {
            // Counts go out as uint16, so anything above 65535 would be truncated; storing refuses
            // instead.
            if (m_entries.size() > 0xFFFF || m_items.size() > 0xFFFF)
                return -1;
        } else {
            m_optionalValues.clear();
        }
        uint16_t count = static_cast<uint16_t>(m_entries.size());
        n += U16(s, count);
        if (Storing(s)) {
            for (STRU_AWARD_INFO& e : m_entries) {
                n += U8(s, e.byKind);
                n += I64(s, e.nValue);
                n += U8(s, e.byDetail);
            }
        } else {
            CheckCount(s, count, 10);
            for (uint16_t i = 0; i < count; ++i) {
                STRU_AWARD_INFO e;
                n += U8(s, e.byKind);
                n += I64(s, e.nValue);
                n += U8(s, e.byDetail);
                m_entries.push_back(e);
                // For example, a loaded entry with byKind 6 and nValue 42 adds 42 to the optional
                // values; entries added with AddEntry never update this list.
                if (e.byKind == kAwardKindOptionalItem)
                    m_optionalValues.push_back(e.nValue);
            }
        }
        n += Bool(s, m_bFlag0);
        for (int i = 1; i <= 5; ++i)
            n += Bool(s, m_bFlags[i]);
        // Streams below version 2 carry no bytes, so m_byBytes keeps its previous contents when
        // such a stream is loaded.
        if (nVersion >= 2) {
            for (uint8_t& b : m_byBytes)
                n += U8(s, b);
        }
        uint16_t items = static_cast<uint16_t>(m_items.size());
        n += U16(s, items);
        if (Storing(s)) {
            for (STRU_AWARD_ITEM_INFO& it : m_items)
                n += Child(it.Serialize(s, nVersion));
        } else {
            CheckCount(s, items, 7);
            for (uint16_t i = 0; i < items; ++i) {
                STRU_AWARD_ITEM_INFO it;
                n += Child(it.Serialize(s, nVersion));
                m_items.push_back(it);
            }
        }
        // Text travels only while flag [2] is set; if the flag is set but no text exists, an
        // all-zero buffer is stored and reads back as an empty string.
        if (m_bFlags[2]) {
            wchar_t buf[kAwardTextCapacity] = {};
            if (Storing(s) && m_text) {
                std::wcsncpy(buf, m_text->c_str(), kAwardTextCapacity - 1);
                // The buffer holds 500 characters plus a terminator, so a 500-character text
                // passes and a 501-character one makes storing fail.
                if (m_text->size() >= kAwardTextCapacity)
                    return -1; // would not fit the stored form
            }
            n += WBuf(s, buf, kAwardTextCapacity);
            // The loaded text ends at the first null in the buffer.
            if (Loading(s))
                m_text = std::wstring(buf);
        }
        return n;
    } catch (...) {
        return -1;
    }
}
