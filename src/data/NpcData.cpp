/*
 * Serializes, compares and copies the NPC data records: the small entry types, a goods table of
 * sell items grouped by a byte key, the base record with its owned lists and optional condition
 * trees, and the full record, which adds fixed-size text buffers. Each Serialize serves both
 * directions, checking Storing or Loading where they differ, and fields are read in the same order
 * they are written. Lists hold entries through unique_ptr, and loading and copying append to them,
 * so the base record clears its lists first. Counts read from data pass through CheckCount with a
 * minimum per-entry byte size before any entry is built.
 */
#include "data/NpcData.h"

#include <cstring>
#include <cwchar>

#include "data/DataPool.h"
#include "data/DataSerial.h"

using namespace dataio;

DATA_POOLED_CLASS(STRU_NPC_BASE_SELLITEM_INFO, g_Pool_STRU_NPC_BASE_SELLITEM_INFO)

namespace {

// Order-sensitive: equal only when both lists have the same size and each pair of entries is equal
// under the entry's own operator==.
template <typename T>
bool SameList(const std::vector<std::unique_ptr<T>>& a, const std::vector<std::unique_ptr<T>>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!(*a[i] == *b[i]))
            return false;
    }
    return true;
}

// Appends deep copies and does not clear dst, so callers must start from an empty list.
template <typename T>
void CopyList(std::vector<std::unique_ptr<T>>& dst, const std::vector<std::unique_ptr<T>>& src)
{
    for (const auto& e : src)
        dst.push_back(std::make_unique<T>(*e));
}

// An owned list of entries: a 32-bit count, then each entry.
template <typename T>
int SerializeEntries(ISerialize* s, std::vector<std::unique_ptr<T>>& list, int nVersion, uint32_t minBytes)
{
    // When storing, writes the current size and then each entry. When loading, appends new entries
    // after any existing ones, so the caller clears the list first. minBytes is the smallest
    // encoded entry; an extra entry, for example, needs 2+1+2+4+4+1+1+1+1 = 17 bytes.
    int n = 0;
    uint32_t count = static_cast<uint32_t>(list.size());
    n += ULong(s, count);
    if (Storing(s)) {
        for (auto& e : list)
            n += Child(e->Serialize(s, nVersion));
        return n;
    }
    CheckCount(s, count, minBytes);
    for (uint32_t i = 0; i < count; ++i) {
        list.push_back(std::make_unique<T>());
        n += Child(list.back()->Serialize(s, nVersion));
    }
    return n;
}

int SerializeU32List(ISerialize* s, std::vector<uint32_t>& list)
{
    int n = 0;
    uint32_t count = static_cast<uint32_t>(list.size());
    n += ULong(s, count);
    // Loading resizes the list to the count read, then the loop below fills every element.
    if (Loading(s)) {
        CheckCount(s, count, 4);
        list.resize(count);
    }
    for (uint32_t& v : list)
        n += U32(s, v);
    return n;
}

// An optional tree: a bool (present with children), then the tree.
int SerializeOptionalTree(ISerialize* s, KZ::CComplexCondition*& tree, int nVersion)
{
    int n = 0;
    // A tree with no children is written as absent, so an empty tree and a null tree encode the
    // same way.
    bool present = tree && tree->GetCount() > 0;
    n += Bool(s, present);
    if (Storing(s)) {
        if (present)
            n += Child(tree->Serialize(s, nVersion));
        return n;
    }
    // When the data says absent, any existing tree is left in place.
    if (!present)
        return n;
    if (tree)
        tree->Release();
    // Any previous tree is released first, and a fresh one is created with CreateCondition(1) to
    // read into.
    tree = static_cast<KZ::CComplexCondition*>(CreateCondition(1));
    n += Child(tree->Serialize(s, nVersion));
    // A tree that loads with no children is released and set to null, matching how an empty tree
    // is stored.
    if (tree->GetCount() == 0) {
        tree->Release();
        tree = nullptr;
    }
    return n;
}

bool SameOptionalTree(const KZ::CComplexCondition* a, const KZ::CComplexCondition* b)
{
    // Two nulls are equal; a null and a tree are not.
    if (!a || !b)
        return a == b;
    return a->TreeEquals(*b) && a->GetCompare() == b->GetCompare();
}

void CopyOptionalTree(KZ::CComplexCondition*& dst, const KZ::CComplexCondition* src)
{
    // A null source releases dst. Otherwise dst is reused, or created if null, and then copied
    // into.
    if (!src) {
        if (dst)
            dst->Release();
        dst = nullptr;
        return;
    }
    if (!dst)
        dst = static_cast<KZ::CComplexCondition*>(CreateCondition(1));
    dst->CopyFrom(src);
}

} // namespace

// ---- small records ------------------------------------------------------------------------------

int STRU_NPC_SKILL_BASE_INFO::Serialize(ISerialize* s, int)
{
    // Eight bytes, the minimum used when loading skills.
    int n = U32(s, dwValue1);
    n += I32(s, nValue2);
    return n;
}

// Copies the value array and the condition; self-assignment does nothing.
STRU_NPC_TRANS_INFO& STRU_NPC_TRANS_INFO::operator=(const STRU_NPC_TRANS_INFO& o)
{
    if (&o != this) {
        std::memcpy(dwValues, o.dwValues, sizeof(dwValues));
        condition = o.condition;
    }
    return *this;
}

int STRU_NPC_TRANS_INFO::Serialize(ISerialize* s, int nVersion)
{
    int n = 0;
    for (uint32_t& v : dwValues)
        n += U32(s, v);
    n += Child(condition.Serialize(s, nVersion));
    return n;
}

bool STRU_NPC_TRANS_INFO::operator==(const STRU_NPC_TRANS_INFO& o) const
{
    if (&o == this)
        return true;
    return std::memcmp(dwValues, o.dwValues, sizeof(dwValues)) == 0 && condition.TreeEquals(o.condition);
}

STRU_NPC_COND_ENTRY& STRU_NPC_COND_ENTRY::operator=(const STRU_NPC_COND_ENTRY& o)
{
    if (&o != this) {
        dwValue = o.dwValue;
        byKind = o.byKind;
        std::memcpy(nNumbers, o.nNumbers, sizeof(nNumbers));
        condition = o.condition;
    }
    return *this;
}

int STRU_NPC_COND_ENTRY::Serialize(ISerialize* s, int nVersion)
{
    int n = U32(s, dwValue);
    n += U8(s, byKind);
    for (int32_t& v : nNumbers)
        n += I32(s, v);
    n += Child(condition.Serialize(s, nVersion));
    return n;
}

// Besides the tree structure, the condition's GetCompare result must also match.
bool STRU_NPC_COND_ENTRY::operator==(const STRU_NPC_COND_ENTRY& o) const
{
    return dwValue == o.dwValue && byKind == o.byKind && std::memcmp(nNumbers, o.nNumbers, sizeof(nNumbers)) == 0 &&
           condition.TreeEquals(o.condition) && condition.GetCompare() == o.condition.GetCompare();
}

// 17 bytes in this order. The comparison below checks the same fields in a different order, which
// does not affect the result.
int STRU_NPC_EXTRA_ENTRY::Serialize(ISerialize* s, int)
{
    int n = 0;
    n += U16(s, wB);
    n += I8(s, cC);
    n += U16(s, wA);
    n += I32(s, nH);
    n += I32(s, nI);
    n += U8(s, byD);
    n += U8(s, byE);
    n += U8(s, byF);
    n += U8(s, byG);
    return n;
}

bool STRU_NPC_EXTRA_ENTRY::operator==(const STRU_NPC_EXTRA_ENTRY& o) const
{
    return wA == o.wA && wB == o.wB && cC == o.cC && byD == o.byD && byE == o.byE && byF == o.byF && byG == o.byG &&
           nH == o.nH && nI == o.nI;
}

// 12 bytes, the minimum used when loading listG.
int STRU_NPC_TRIPLE_ENTRY::Serialize(ISerialize* s, int)
{
    int n = U32(s, dwValue);
    n += I32(s, nA);
    n += I32(s, nB);
    return n;
}

int STRU_NPC_BASE_SELLITEM_INFO::Serialize(ISerialize* s, int)
{
    int n = U32(s, dwValue1);
    n += I8(s, cKind);
    n += U32(s, dwValue2);
    for (int8_t& c : cBytes)
        n += I8(s, c);
    n += I16(s, shValue);
    n += I8(s, cLast);
    return n;
}

bool STRU_NPC_BASE_SELLITEM_INFO::operator==(const STRU_NPC_BASE_SELLITEM_INFO& o) const
{
    return dwValue1 == o.dwValue1 && cKind == o.cKind && dwValue2 == o.dwValue2 &&
           std::memcmp(cBytes, o.cBytes, sizeof(cBytes)) == 0 && shValue == o.shValue && cLast == o.cLast;
}

// ---- goods --------------------------------------------------------------------------------------

STRU_NPC_SELL_INFO& STRU_NPC_SELL_INFO::operator=(const STRU_NPC_SELL_INFO& o)
{
    if (&o == this)
        return *this;
    // Deep copy: each group is recreated and each article cloned, so the two tables share no
    // entries.
    groups.clear();
    for (const auto& g : o.groups) {
        Group& dst = groups[g.first];
        for (const auto& a : g.second)
            dst.push_back(std::unique_ptr<STRU_NPC_BASE_SELLITEM_INFO>(new STRU_NPC_BASE_SELLITEM_INFO(*a)));
    }
    return *this;
}

// Walks both tables in step, so groups must pair up in iteration order with equal keys and equal
// article lists.
bool STRU_NPC_SELL_INFO::operator==(const STRU_NPC_SELL_INFO& o) const
{
    if (groups.size() != o.groups.size())
        return false;
    for (auto a = groups.begin(), b = o.groups.begin(); a != groups.end(); ++a, ++b) {
        if (a->first != b->first || !SameList(a->second, b->second))
            return false;
    }
    return true;
}

int STRU_NPC_SELL_INFO::Serialize(ISerialize* s, int nVersion)
{
    int n = 0;
    // The group count goes out as one byte, and the loop stops once that many groups are written,
    // so the reader meets exactly the number announced. The article count is likewise one byte,
    // and exactly that many articles follow.
    if (Storing(s)) {
        uint8_t count = static_cast<uint8_t>(groups.size());
        n += U8(s, count);
        uint8_t written = 0;
        for (auto& g : groups) {
            if (written++ == count)
                break;
            uint8_t key = g.first;
            n += U8(s, key);
            uint8_t articles = static_cast<uint8_t>(g.second.size());
            n += U8(s, articles);
            for (uint8_t i = 0; i < articles; ++i)
                n += Child(g.second[i]->Serialize(s, nVersion));
        }
        return n;
    }
    // Loading replaces the whole table.
    groups.clear();
    uint8_t count = 0;
    n += U8(s, count);
    // Each group needs at least two bytes: its key and its article count.
    CheckCount(s, count, 2);
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t key = 0, articles = 0;
        n += U8(s, key);
        n += U8(s, articles);
        CheckCount(s, articles, 16);
        const bool known = groups.count(key) != 0; // a repeated key keeps the first group
        Group& dst = groups[key];
        // Articles under a repeated key are still read so the stream stays in position, but they
        // are destroyed instead of stored.
        for (uint8_t a = 0; a < articles; ++a) {
            std::unique_ptr<STRU_NPC_BASE_SELLITEM_INFO> item(new STRU_NPC_BASE_SELLITEM_INFO());
            n += Child(item->Serialize(s, nVersion));
            if (!known)
                dst.push_back(std::move(item));
        }
    }
    return n;
}

// A new key is accepted only while fewer than kMaxGroups groups exist. An existing key takes any
// number of articles.
bool STRU_NPC_SELL_INFO::AddArticle(uint8_t groupKey, const STRU_NPC_BASE_SELLITEM_INFO& article)
{
    auto it = groups.find(groupKey);
    if (it == groups.end()) {
        if (groups.size() >= kMaxGroups)
            return false;
        it = groups.emplace(groupKey, Group()).first;
    }
    it->second.push_back(std::unique_ptr<STRU_NPC_BASE_SELLITEM_INFO>(new STRU_NPC_BASE_SELLITEM_INFO(article)));
    return true;
}

STRU_NPC_SELL_INFO::Group* STRU_NPC_SELL_INFO::FindGroup(uint8_t groupKey)
{
    auto it = groups.find(groupKey);
    return it == groups.end() ? nullptr : &it->second;
}

STRU_NPC_BASE_SELLITEM_INFO* STRU_NPC_SELL_INFO::GetArticle(uint8_t groupKey, uint16_t index)
{
    Group* g = FindGroup(groupKey);
    if (!g || index >= g->size())
        return nullptr;
    return (*g)[index].get();
}

// A missing group counts as success. An index past the end of an existing group returns false.
bool STRU_NPC_SELL_INFO::RemoveArticle(uint8_t groupKey, uint16_t index)
{
    Group* g = FindGroup(groupKey);
    if (!g)
        return true;
    if (index >= g->size())
        return false;
    g->erase(g->begin() + index);
    return true;
}

// Appends keys in iteration order and does not clear keys first.
void STRU_NPC_SELL_INFO::GetGroupKeys(std::vector<uint8_t>& keys) const
{
    for (const auto& g : groups)
        keys.push_back(g.first);
}

// ---- base record --------------------------------------------------------------------------------

STRU_NPC_BASE_INFO::STRU_NPC_BASE_INFO() { Reset(); }

// Releases both condition trees the record owns.
STRU_NPC_BASE_INFO::~STRU_NPC_BASE_INFO()
{
    if (pFirstCondition)
        pFirstCondition->Release();
    if (pSecondCondition)
        pSecondCondition->Release();
}

// Returns every field to its default: zero everywhere except nN5, which becomes 100. All lists and
// the goods are emptied, the names are cleared, and both trees are released and nulled.
void STRU_NPC_BASE_INFO::Reset()
{
    std::memset(nCombat, 0, sizeof(nCombat));
    bB1 = bB2 = false;
    cC1 = 0;
    byC2 = 0;
    cC3 = 0;
    byC4 = byC5 = byC6 = byC7 = byC8 = 0;
    cC9 = 0;
    wW1 = 0;
    shW2 = 0;
    nN1 = nN2 = nN3 = nN4 = 0;
    nN5 = 100;
    nN6 = nN7 = 0;
    dwN8 = 0;
    nN9 = 0;
    std::memset(nN10, 0, sizeof(nN10));
    qwV1 = 0;
    shW3 = 0;
    listC.clear();
    listG.clear();
    listA.clear();
    goods.Clear();
    listD.clear();
    listE.clear();
    listF.clear();
    skills.clear();
    teleports.clear();
    events.Clear();
    std::wmemset(szName1, 0, 21);
    std::wmemset(szName2, 0, 21);
    std::wmemset(szName3, 0, 21);
    if (pFirstCondition)
        pFirstCondition->Release();
    pFirstCondition = nullptr;
    if (pSecondCondition)
        pSecondCondition->Release();
    pSecondCondition = nullptr;
    listB.clear();
    byC10 = byC11 = 0;
}

// The wire order below differs from the declaration order. A new field must go in the same
// position for both directions.
int STRU_NPC_BASE_INFO::Serialize(ISerialize* s, int nVersion)
{
    int n = 0;
    for (int32_t& v : nCombat)
        n += I32(s, v);
    n += U16(s, wW1);
    n += I8(s, cC1);
    n += I32(s, nN1);
    n += I32(s, nN2);
    n += U8(s, byC2);
    n += I32(s, nN3);
    n += I32(s, nN4);
    n += U8(s, byC11);
    n += I32(s, nN5);
    n += I16(s, shW2);
    n += I8(s, cC3);
    n += I32(s, nN6);
    n += I32(s, nN7);
    n += U64(s, qwV1);
    n += U8(s, byC4);
    n += U8(s, byC5);
    n += U8(s, byC6);
    n += U8(s, byC7);
    n += I8(s, cC9);
    n += U8(s, byC10);
    n += I32(s, nN9);
    n += Bool(s, bB2);
    n += U8(s, byC8);
    n += Bool(s, bB1);
    n += I16(s, shW3);
    for (int32_t& v : nN10)
        n += I32(s, v);
    n += Child(events.Serialize(s, nVersion));
    n += Child(goods.Serialize(s, nVersion));

    if (Loading(s)) {
        listD.clear();
        listE.clear();
        listF.clear();
        skills.clear();
        teleports.clear();
        listA.clear();
        listB.clear();
        listC.clear();
        listG.clear(); // a reload must not add to what an earlier load left
    } else if (listA.empty()) {
        // listA is never written empty: an empty list goes out as a single zero, and this also
        // changes the record being stored.
        listA.push_back(0);
    }
    n += SerializeU32List(s, listA);
    // The same rule after loading, so an empty listA in the data reads back as one zero.
    if (Loading(s) && listA.empty())
        listA.push_back(0);
    n += SerializeU32List(s, listB);
    {
        // listC is written inline as a count followed by 64-bit values, 8 bytes each, which is the
        // minimum checked.
        uint32_t count = static_cast<uint32_t>(listC.size());
        n += ULong(s, count);
        if (Loading(s)) {
            CheckCount(s, count, 8);
            listC.resize(count);
        }
        for (int64_t& v : listC)
            n += I64(s, v);
    }
    n += SerializeEntries(s, listD, nVersion, 4 + 1 + 16 + 6);
    n += SerializeEntries(s, listE, nVersion, 4 + 1 + 16 + 6);
    n += SerializeEntries(s, listF, nVersion, 17);
    n += SerializeEntries(s, skills, nVersion, 8);
    n += SerializeEntries(s, teleports, nVersion, 12 + 6);
    n += SerializeEntries(s, listG, nVersion, 12);
    n += WBuf(s, szName1, 21);
    n += WBuf(s, szName2, 21);
    n += U32(s, dwN8);
    // The two trees come last, each behind its own presence flag.
    n += SerializeOptionalTree(s, pFirstCondition, nVersion);
    n += SerializeOptionalTree(s, pSecondCondition, nVersion);
    return n;
}

void STRU_NPC_BASE_INFO::CopyFrom(const STRU_NPC_BASE_INFO& src)
{
    if (&src == this)
        return;
    // Reset empties every list first, so the appends below produce a mirror of src instead of a
    // merge.
    Reset();
    std::memcpy(nCombat, src.nCombat, sizeof(nCombat));
    bB1 = src.bB1;
    bB2 = src.bB2;
    cC1 = src.cC1;
    byC2 = src.byC2;
    cC3 = src.cC3;
    byC4 = src.byC4;
    byC5 = src.byC5;
    byC6 = src.byC6;
    byC7 = src.byC7;
    byC8 = src.byC8;
    cC9 = src.cC9;
    byC10 = src.byC10;
    byC11 = src.byC11;
    wW1 = src.wW1;
    shW2 = src.shW2;
    shW3 = src.shW3;
    nN1 = src.nN1;
    nN2 = src.nN2;
    nN3 = src.nN3;
    nN4 = src.nN4;
    nN5 = src.nN5;
    nN6 = src.nN6;
    nN7 = src.nN7;
    dwN8 = src.dwN8;
    nN9 = src.nN9;
    std::memcpy(nN10, src.nN10, sizeof(nN10));
    qwV1 = src.qwV1;
    CopyWide(szName3, 21, src.szName3, 20);
    src.events.CopyTo(&events);
    goods = src.goods;
    listA = src.listA;
    listB = src.listB;
    listC = src.listC;
    CopyOptionalTree(pFirstCondition, src.pFirstCondition);
    CopyOptionalTree(pSecondCondition, src.pSecondCondition);
    CopyList(listD, src.listD);
    CopyList(listE, src.listE);
    CopyList(listF, src.listF);
    CopyList(skills, src.skills);
    CopyList(listG, src.listG);
    // Teleports go through AddTeleport, so an entry whose first two values repeat an earlier one
    // is rejected and its copy deleted.
    for (const auto& t : src.teleports) {
        auto* copy = new STRU_NPC_TRANS_INFO(*t);
        if (!AddTeleport(copy))
            delete copy;
    }
    CopyWide(szName1, 21, src.szName1, 20);
    CopyWide(szName2, 21, src.szName2, 20);
}

// Field-by-field equality, covering goods, every list, events, names 1 and 2 over 21 characters,
// and both optional trees.
bool STRU_NPC_BASE_INFO::SameAs(const STRU_NPC_BASE_INFO& o) const
{
    return std::memcmp(nCombat, o.nCombat, sizeof(nCombat)) == 0 && bB1 == o.bB1 && bB2 == o.bB2 && cC1 == o.cC1 &&
           byC2 == o.byC2 && cC3 == o.cC3 && byC4 == o.byC4 && byC5 == o.byC5 && byC6 == o.byC6 &&
           byC7 == o.byC7 && byC8 == o.byC8 && cC9 == o.cC9 && byC10 == o.byC10 && byC11 == o.byC11 &&
           wW1 == o.wW1 && shW2 == o.shW2 && shW3 == o.shW3 && nN1 == o.nN1 && nN2 == o.nN2 && nN3 == o.nN3 &&
           nN4 == o.nN4 && nN5 == o.nN5 && nN6 == o.nN6 && nN7 == o.nN7 && dwN8 == o.dwN8 && nN9 == o.nN9 &&
           std::memcmp(nN10, o.nN10, sizeof(nN10)) == 0 && qwV1 == o.qwV1 && events.Equals(o.events) &&
           goods == o.goods && listA == o.listA && listB == o.listB && listC == o.listC &&
           SameList(listD, o.listD) && SameList(listE, o.listE) && SameList(listF, o.listF) &&
           SameList(skills, o.skills) && SameList(teleports, o.teleports) && SameList(listG, o.listG) &&
           std::wcsncmp(szName1, o.szName1, 21) == 0 && std::wcsncmp(szName2, o.szName2, 21) == 0 &&
           SameOptionalTree(pFirstCondition, o.pFirstCondition) &&
           SameOptionalTree(pSecondCondition, o.pSecondCondition);
}

// Takes ownership only on success. Rejects null, the same pointer, an equal entry, or an entry
// whose first two values match an existing teleport; the caller keeps a rejected entry and must
// free it.
bool STRU_NPC_BASE_INFO::AddTeleport(STRU_NPC_TRANS_INFO* pEntry)
{
    if (!pEntry)
        return false;
    for (const auto& t : teleports) {
        if (t.get() == pEntry || *t == *pEntry ||
            (t->dwValues[0] == pEntry->dwValues[0] && t->dwValues[1] == pEntry->dwValues[1]))
            return false;
    }
    teleports.emplace_back(pEntry);
    return true;
}

// These append a copy and always return true.
bool STRU_NPC_BASE_INFO::AddListD(const STRU_NPC_COND_ENTRY& e)
{
    listD.push_back(std::make_unique<STRU_NPC_COND_ENTRY>(e));
    return true;
}
bool STRU_NPC_BASE_INFO::AddListE(const STRU_NPC_COND_ENTRY& e)
{
    listE.push_back(std::make_unique<STRU_NPC_COND_ENTRY>(e));
    return true;
}
bool STRU_NPC_BASE_INFO::AddListF(const STRU_NPC_EXTRA_ENTRY& e)
{
    listF.push_back(std::make_unique<STRU_NPC_EXTRA_ENTRY>(e));
    return true;
}
bool STRU_NPC_BASE_INFO::AddListG(const STRU_NPC_TRIPLE_ENTRY& e)
{
    listG.push_back(std::make_unique<STRU_NPC_TRIPLE_ENTRY>(e));
    return true;
}
bool STRU_NPC_BASE_INFO::AddSkill(const STRU_NPC_SKILL_BASE_INFO& e)
{
    skills.push_back(std::make_unique<STRU_NPC_SKILL_BASE_INFO>(e));
    return true;
}

// ---- full record --------------------------------------------------------------------------------

void STRU_NPC_INFO::Reset()
{
    // Clears the base record, then the five text buffers over their full lengths, including the
    // terminator slot.
    STRU_NPC_BASE_INFO::Reset();
    std::wmemset(szText1, 0, 513);
    std::wmemset(szText2, 0, 41);
    std::wmemset(szText3, 0, 21);
    std::wmemset(szText4, 0, 101);
    std::wmemset(szText5, 0, 41);
}

int STRU_NPC_INFO::Serialize(ISerialize* s, int nVersion)
{
    int n = STRU_NPC_BASE_INFO::Serialize(s, nVersion);
    std::wstring text;
    if (Storing(s)) {
        // The stored text holds real line feeds where the editor wrote backslash-n.
        for (const wchar_t* p = szText1; *p; ++p) {
            // Each backslash followed by n becomes one line feed: the four characters a,
            // backslash, n, b become three, a, line feed, b.
            if (p[0] == L'\\' && p[1] == L'n') {
                text += L'\n';
                // Steps past the n so that it is not copied as well.
                ++p;
            } else {
                text += *p;
            }
        }
    }
    n += WStr(s, text);
    // Loaded text keeps its real line feeds, and at most 512 characters go into szText1.
    if (Loading(s))
        CopyWide(szText1, 513, text.c_str(), 512);
    n += WBuf(s, szText2, 41);
    n += WBuf(s, szText3, 21);
    n += WBuf(s, szText4, 101);
    n += WBuf(s, szText5, 41);
    return n;
}

bool STRU_NPC_INFO::SameAs(const STRU_NPC_INFO& o) const
{
    // Base equality plus each text buffer compared over its full length.
    return STRU_NPC_BASE_INFO::SameAs(o) && std::wcsncmp(szText1, o.szText1, 513) == 0 &&
           std::wcsncmp(szText2, o.szText2, 41) == 0 && std::wcsncmp(szText3, o.szText3, 21) == 0 &&
           std::wcsncmp(szText4, o.szText4, 101) == 0 && std::wcsncmp(szText5, o.szText5, 41) == 0;
}

STRU_NPC_INFO* CopyNpcInfoRecord(const STRU_NPC_INFO* pSource, STRU_NPC_INFO* pTarget)
{
    // Returns pTarget unchanged when either pointer is null or both are the same. Otherwise it
    // copies the base record through CopyFrom, then each text buffer, each limited to one
    // character less than its size.
    if (!pSource || !pTarget || pSource == pTarget)
        return pTarget;
    pTarget->CopyFrom(*pSource);
    CopyWide(pTarget->szText1, 513, pSource->szText1, 512);
    CopyWide(pTarget->szText2, 41, pSource->szText2, 40);
    CopyWide(pTarget->szText3, 21, pSource->szText3, 20);
    CopyWide(pTarget->szText4, 101, pSource->szText4, 100);
    CopyWide(pTarget->szText5, 41, pSource->szText5, 40);
    return pTarget;
}
