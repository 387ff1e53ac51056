/*
 * Keeps a wide string together with an ordered list of owned format runs, each covering [start,
 * start + length) of that string, and keeps the two in step as text is appended, inserted, deleted
 * or replaced. Edits find runs with FindItemAt, split or merge them, and move the starts of later
 * runs, while m_nLength is adjusted by each edit. The stored form is a run count, each run's type
 * byte and fields, then the text. Only runs that chain without gaps from position 0 are stored or
 * accepted on load. m_rangeItems holds the clones handed out by GetItemsInRange.
 */
#include "public/Trevalle/FormatText.h"

#include "public/Trevalle/DebugLog.h"

#include <algorithm>
#include <memory>

#define FT_ASSERT(cond, fn) DEBUG_ASSERT(cond, fn, "FormatText")

CFormatText::CFormatText() = default;

// CPackBase is default-constructed, and the assignment operator then copies the pack kind and
// version along with the text and runs.
CFormatText::CFormatText(const CFormatText& other) : CPackBase()
{
    *this = other;
}

CFormatText& CFormatText::operator=(const CFormatText& other)
{
    if (this == &other) {
        return *this;
    }
    // Old runs are freed before the deep copy. Runs that cannot be cloned (type above 12) are
    // dropped, and m_rangeItems is left as it was.
    Clear();
    m_wPackKind = other.m_wPackKind;
    m_wPackVersion = other.m_wPackVersion;
    m_strText = other.m_strText;
    m_nLength = other.m_nLength;
    for (const STRU_FORMAT_TEXT* it : other.m_items) {
        PushFormatItemClone(it, m_items);
    }
    return *this;
}

CFormatText::~CFormatText()
{
    ClearPointerVector(m_items);
    ClearPointerVector(m_rangeItems);
}

void CFormatText::Clear()
{
    ClearPointerVector(m_items);
    m_strText.clear();
    m_nLength = 0;
}

bool CFormatText::operator==(const CFormatText& o) const
{
    // Runs compare by base fields only, through STRU_FORMAT_TEXT::operator==, so link targets take
    // no part.
    if (m_nLength != o.m_nLength || m_items.size() != o.m_items.size() || m_strText != o.m_strText) {
        return false;
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (*m_items[i] != *o.m_items[i]) {
            return false;
        }
    }
    return true;
}

// item.start is ignored and the text goes at the end. Example: appending L"ab" and then L"cd" with
// the same plain format yields one run {0, 4}. Link types never report the same format, so they
// always get runs of their own.
void CFormatText::AppendString(const STRU_FORMAT_TEXT& item, const std::wstring& str)
{
    uint32_t n = static_cast<uint32_t>(str.size());
    if (!m_items.empty() && m_items.back()->IsSameFormat(item)) {
        m_strText += str;
        m_nLength += n;
        m_items.back()->length += n;
        return;
    }
    STRU_FORMAT_TEXT* clone = CloneFormatItem(&item);
    // An item that cannot be cloned drops its text as well.
    if (clone == nullptr) {
        return;
    }
    clone->start = m_nLength;
    clone->length = n;
    m_items.push_back(clone);
    m_strText += str;
    m_nLength += n;
}

void CFormatText::InsertString(const STRU_FORMAT_TEXT& item, const std::wstring& str)
{
    const uint32_t P = item.start;
    const uint32_t L = static_cast<uint32_t>(str.size());
    if (P >= m_nLength) {
        AppendString(item, str);
        return;
    }
    size_t e = 0;
    for (; e < m_items.size(); ++e) {
        STRU_FORMAT_TEXT* E = m_items[e];
        // A run ending exactly at P also matches: with runs {0,5} and {5,3} and P = 5, the first
        // run is found, so same-format text there extends it.
        if (E->start == P || (E->start < P && P <= E->start + E->length)) {
            break;
        }
    }
    m_strText.insert(std::min<size_t>(P, m_strText.size()), str);
    m_nLength += L;

    size_t shiftFrom; // first index whose start moves by L
    if (e == m_items.size()) {
        // No run holds P (the list does not cover the text): a run of its own.
        STRU_FORMAT_TEXT* clone = CloneFormatItem(&item);
        if (clone == nullptr) {
            return;
        }
        clone->start = P;
        clone->length = L;
        size_t at = 0;
        while (at < m_items.size() && m_items[at]->start < P) {
            ++at;
        }
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), clone);
        shiftFrom = at + 1;
    } else {
        STRU_FORMAT_TEXT* E = m_items[e];
        if (E->IsSameFormat(item)) {
            E->length += L;
            shiftFrom = e + 1;
        } else if (E->start == P) {
            STRU_FORMAT_TEXT* clone = CloneFormatItem(&item);
            if (clone == nullptr) {
                return;
            }
            clone->start = P;
            clone->length = L;
            m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(e), clone);
            shiftFrom = e + 1;
        } else {
            // Split case. Example: for a run {2,6} ending at 8, inserting 3 characters of another
            // format at P = 4 gives {2,2}, the new run {4,3} and the remainder {7,4}. Runs after
            // these then move by 3.
            const uint32_t eEnd = E->start + E->length;
            E->length = P - E->start;
            size_t at = e + 1;
            bool grewNext = false;
            if (L != 0) {
                STRU_FORMAT_TEXT* clone = CloneFormatItem(&item);
                if (clone != nullptr) {
                    clone->start = P;
                    clone->length = L;
                    // The next run can start at P only when E ends at P. If it has the same format
                    // it grows instead, keeping its start, and is not shifted.
                    if (at < m_items.size() && m_items[at]->start == P && clone->IsSameFormat(*m_items[at])) {
                        m_items[at]->length += L;
                        delete clone;
                        grewNext = true;
                    } else {
                        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), clone);
                    }
                    ++at;
                }
            }
            if (P < eEnd) {
                STRU_FORMAT_TEXT* rest = CloneFormatItem(E);
                if (rest != nullptr) {
                    rest->start = P + L;
                    rest->length = eEnd - P;
                    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), rest);
                    ++at;
                }
            }
            (void)grewNext;
            shiftFrom = at;
        }
    }
    // Runs placed or grown above already have their final start, so shifting begins after them.
    for (size_t i = shiftFrom; i < m_items.size(); ++i) {
        m_items[i]->start += L;
    }
}

void CFormatText::InsertText(uint32_t pos, const std::wstring& str)
{
    STRU_FORMAT_TEXT fmt;
    // Only a plain-text run just before pos passes on its drawing fields. After a link, or at
    // position 0, the text gets the default format.
    if (pos > 0) {
        STRU_FORMAT_TEXT* prev = FindItemAt(pos - 1);
        if (prev != nullptr && prev->type == FORMAT_TEXT) {
            fmt.type = prev->type;
            fmt.colour = prev->colour;
            fmt.size = prev->size;
            fmt.effect = prev->effect;
            fmt.effectColour = prev->effectColour;
        }
    }
    fmt.start = pos;
    fmt.length = static_cast<uint32_t>(str.size());
    InsertString(fmt, str);
}

void CFormatText::AddImage(const STRU_FORMAT_TEXT& item, const std::wstring& str)
{
    FT_ASSERT(item.type == FORMAT_IMAGE, "CFormatText::AddImage");
    InsertString(item, str);
}

void CFormatText::AddNpcLink(const STRU_FORMAT_TEXT& item, const std::wstring& str)
{
    FT_ASSERT(item.type == FORMAT_NPC_LINK, "CFormatText::AddNpcLink");
    InsertString(item, str);
}

void CFormatText::AddMapLink(const STRU_FORMAT_TEXT& item, const std::wstring& str)
{
    FT_ASSERT(item.type == FORMAT_MAP_LINK || item.type == FORMAT_MAP_LINK2, "CFormatText::AddMapLink");
    InsertString(item, str);
}

void CFormatText::AddItemLink(const STRU_FORMAT_TEXT& item, const std::wstring& str)
{
    FT_ASSERT(item.type == FORMAT_ITEM_LINK, "CFormatText::AddItemLink");
    InsertString(item, str);
}

void CFormatText::Append(const CFormatText& other)
{
    // Appending to itself goes through a copy, because the loop below would otherwise read the
    // list it is growing.
    if (&other == this) {
        CFormatText copy(other);
        Append(copy);
        return;
    }
    uint32_t cur = m_nLength;
    bool any = false;
    for (const STRU_FORMAT_TEXT* it : other.m_items) {
        STRU_FORMAT_TEXT* c = CloneFormatItem(it);
        if (c == nullptr) {
            continue;
        }
        // Runs are laid end to end from the current length using only their lengths; their own
        // starts are not kept.
        c->start = cur;
        cur += c->length;
        m_items.push_back(c);
        any = true;
    }
    m_strText += other.m_strText;
    if (any) {
        m_nLength = cur;
    } else {
        // Characters without an item that could be copied still lengthen the text.
        m_nLength += static_cast<uint32_t>(other.m_strText.size());
    }
}

bool CFormatText::SetTextFormat(const STRU_FORMAT_TEXT& item)
{
    if (item.length == 0) {
        return false;
    }
    STRU_FORMAT_TEXT* e = FindItemAt(item.start);
    if (e == nullptr) {
        FT_ASSERT(false, "CFormatText::SetTextFormat");
        return false;
    }
    // CopyBase also copies type, start and length, so the found run takes the item's span as well
    // as its look.
    e->CopyBase(item);
    return true;
}

bool CFormatText::DelString(uint32_t P, uint32_t N)
{
    if (N == 0) {
        FT_ASSERT(false, "CFormatText::DelString");
        return false;
    }
    if (P >= m_nLength) {
        FT_ASSERT(false, "CFormatText::DelString");
        return false;
    }
    if (N > m_nLength) {
        FT_ASSERT(false, "CFormatText::DelString");
    }
    // Example: with a text of 12, P = 10 and N = 5, N is clipped to 2.
    if (N > m_nLength - P) {
        N = m_nLength - P; // to the end of the text
    }
    if (P == 0 && N == m_nLength) {
        Clear();
        return true;
    }
    const uint32_t End = P + N;
    uint32_t removed = 0;
    FormatItemList kept;
    kept.reserve(m_items.size());
    // Example: for runs {0,4},{4,4},{8,4}, deleting P = 2, N = 4 (End 6) cuts the first to {0,2}.
    // The second keeps its tail as {2,2} and the third moves to {4,4}. removed is 4, and the
    // length drops from 12 to 8.
    for (STRU_FORMAT_TEXT* it : m_items) {
        const uint32_t s = it->start;
        const uint32_t e = it->start + it->length;
        if (e <= P) {
            kept.push_back(it);
        } else if (s >= End) {
            it->start -= N;
            kept.push_back(it);
        } else if (s < P) {
            uint32_t cut = std::min(e, End) - P;
            it->length -= cut;
            removed += cut;
            kept.push_back(it);
        } else if (e > End) {
            removed += End - s;
            it->start = P;
            it->length = e - End;
            kept.push_back(it);
        } else {
            removed += it->length;
            delete it;
        }
    }
    m_items.swap(kept);
    if (P < m_strText.size()) {
        m_strText.erase(P, N);
    }
    // m_nLength falls by what the runs lost, which is less than N when some deleted characters lay
    // outside every run.
    m_nLength -= std::min(removed, m_nLength);
    return true;
}

bool CFormatText::ModifyString(uint32_t pos, const std::wstring& str)
{
    if (str.empty()) {
        return false;
    }
    STRU_FORMAT_TEXT* e = FindItemAt(pos);
    if (e == nullptr) {
        FT_ASSERT(false, "CFormatText::ModifyString");
        return false;
    }
    if (pos <= m_strText.size()) {
        // Characters are replaced from pos, not from the run's start, for the run's old length.
        // Only this run is updated; m_nLength and the starts of later runs stay as they were.
        m_strText.replace(pos, e->length, str);
    }
    e->start = pos;
    e->length = static_cast<uint32_t>(str.size());
    return true;
}

bool CFormatText::DelCtrlChar(uint32_t pos)
{
    STRU_FORMAT_TEXT* e = FindItemAt(pos);
    if (e == nullptr) {
        FT_ASSERT(false, "CFormatText::DelCtrlChar");
        return false;
    }
    size_t from = std::min<size_t>(e->start, m_strText.size());
    size_t to = std::min<size_t>(static_cast<size_t>(e->start) + e->length, m_strText.size());
    size_t i = from;
    // Each removed newline shortens this run, while m_nLength and later runs are not changed.
    while (i < to) {
        if (m_strText[i] == L'\n') {
            m_strText.erase(i, 1);
            --to;
            --e->length;
        } else {
            ++i;
        }
    }
    return true;
}

STRU_FORMAT_TEXT* CFormatText::FindItemAt(uint32_t pos) const
{
    for (STRU_FORMAT_TEXT* it : m_items) {
        // The 64-bit sum keeps a run near the top of the range from wrapping. Empty runs never
        // match.
        if (it->start <= pos && static_cast<uint64_t>(it->start) + it->length > pos) {
            return it;
        }
    }
    return nullptr;
}

STRU_FORMAT_TEXT* CFormatText::GetItem(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return nullptr;
    }
    return m_items[static_cast<size_t>(index)];
}

std::wstring CFormatText::GetFirstItemString() const
{
    STRU_FORMAT_TEXT* e = FindItemAt(0);
    if (e == nullptr || e->start >= m_strText.size()) {
        return std::wstring();
    }
    return m_strText.substr(e->start, e->length);
}

const FormatItemList& CFormatText::GetItemsInRange(uint32_t start, uint32_t count)
{
    // The clones of the previous call are freed first, so the returned list stays valid only until
    // the next call or destruction.
    ClearPointerVector(m_rangeItems);
    const uint64_t end = static_cast<uint64_t>(start) + count;
    for (const STRU_FORMAT_TEXT* it : m_items) {
        // Only runs wholly inside [start, start + count) are taken.
        if (it->start >= start && static_cast<uint64_t>(it->start) + it->length <= end) {
            PushFormatItemClone(it, m_rangeItems);
        }
    }
    return m_rangeItems;
}

// --- stored form ----------------------------------------------------------------

int CFormatText::StoreTo(ISerialize* s)
{
    // Drop empty runs, clip the first run that passes the text's end and
    // everything after it.
    FormatItemList kept;
    for (STRU_FORMAT_TEXT* it : m_items) {
        if (it->length == 0) {
            delete it;
        } else {
            kept.push_back(it);
        }
    }
    m_items.swap(kept);
    const uint32_t textLen = static_cast<uint32_t>(m_strText.size());
    for (size_t i = 0; i < m_items.size(); ++i) {
        STRU_FORMAT_TEXT* it = m_items[i];
        if (static_cast<uint64_t>(it->start) + it->length > textLen) {
            it->length = it->start < textLen ? textLen - it->start : 0;
            size_t firstGone = it->length == 0 ? i : i + 1;
            for (size_t j = firstGone; j < m_items.size(); ++j) {
                delete m_items[j];
            }
            m_items.resize(firstGone);
            break;
        }
    }
    // Example: a 10-character text with runs {0,4},{4,3},{8,2} stores a count of 2 and the first 7
    // characters, because the gap at 7 ends the chain. The text itself is cut to 7 characters,
    // while the third run stays in the list.
    int32_t count = 0;
    uint32_t covered = 0;
    for (STRU_FORMAT_TEXT* it : m_items) {
        if (it->start != covered) {
            break;
        }
        covered += it->length;
        ++count;
    }
    CSerializeSum sum;
    sum += s->SerializeLong(count);
    for (int32_t i = 0; i < count && !sum.Failed(); ++i) {
        STRU_FORMAT_TEXT* it = m_items[static_cast<size_t>(i)];
        uint8_t type = it->type;
        // The type byte goes before each run so LoadFrom can create the right class.
        sum += s->Serialize(type);
        sum += it->Serialize(s, 0);
    }
    m_strText.resize(covered);
    m_nLength = covered;
    sum += s->Serialize(m_strText);
    return sum;
}

int CFormatText::LoadFrom(ISerialize* s)
{
    ClearPointerVector(m_items);
    m_strText.clear();
    m_nLength = 0;
    CSerializeSum sum;
    int32_t count = 0;
    sum += s->SerializeLong(count);
    // A negative count, or one above kMaxStoredItems, is refused before any item is read.
    if (sum.Failed() || count < 0 || count > kMaxStoredItems) {
        return -1;
    }
    uint32_t covered = 0;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t type = 0;
        sum += s->Serialize(type);
        std::unique_ptr<STRU_FORMAT_TEXT> item(CreateFormatItem(type));
        if (!item) {
            FT_ASSERT(false, "CFormatText::Serialize");
            // The byte count of an unknown type cannot be known, so reading throws here rather
            // than trying to skip the item.
            throw -1;
        }
        sum += item->Serialize(s, 0); // may throw: the item is freed on the way out
        if (sum.Failed()) {
            return -1;
        }
        // Runs that break the chain from 0, are empty or are longer than 0xFFFF are still read, so
        // the stream advances, but they are dropped.
        if (item->start == covered && item->length > 0 && item->length <= 0xFFFF) {
            covered += item->length;
            m_items.push_back(item.release());
        }
    }
    sum += s->Serialize(m_strText);
    if (sum.Failed()) {
        return -1;
    }
    const uint32_t textLen = static_cast<uint32_t>(m_strText.size());
    // Example: runs {0,8},{8,4} over a 10-character text clip the second run to {8,2}. When the
    // runs cover less than the text, the text is cut to what they cover.
    if (covered > textLen) {
        for (size_t i = 0; i < m_items.size(); ++i) {
            STRU_FORMAT_TEXT* it = m_items[i];
            if (it->start + it->length > textLen) {
                it->length = it->start < textLen ? textLen - it->start : 0;
                for (size_t j = i + 1; j < m_items.size(); ++j) {
                    delete m_items[j];
                }
                m_items.resize(i + 1);
                break;
            }
        }
    } else {
        m_strText.resize(covered);
    }
    m_nLength = static_cast<uint32_t>(m_strText.size());
    return sum;
}

int CFormatText::Serialize(ISerialize* pSerialize, int /*nVersion*/)
{
    if (pSerialize == nullptr) {
        return -1;
    }
    // nVersion is not used; the direction of the serializer picks the branch.
    return pSerialize->IsStoring() ? StoreTo(pSerialize) : LoadFrom(pSerialize);
}
