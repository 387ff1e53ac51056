/*
 * Evaluates, copies, compares and serializes condition trees and the arguments of game actions. A
 * simple condition reads one value through the caller's IConditionChecker and compares it with its
 * stored reference. A complex condition owns a list of children and combines their Check results
 * by "all" or "any", passing a failing child's code up unchanged. Failure codes pack compare, type
 * and argument, and GetConditionFailText turns them into player text through the attribute-name
 * table. STRU_ACTION_PARM owns either a heap integer or a condition tree, and its flags, not its
 * key, decide how that value is freed, copied and compared.
 */
#include "data/Condition.h"

#include <cstdio>
#include <stdexcept>

#include "data/CondAttribNames.h"
#include "data/DataPool.h"
#include "data/DataSerial.h"

using namespace dataio;

namespace KZ {

// Both condition classes take their memory from their own pools, so Release's delete this hands
// the block back to the pool rather than to the general heap.
DATA_POOLED_CLASS(CCondition, g_Pool_KZ_CCondition)
DATA_POOLED_CLASS(CComplexCondition, g_Pool_KZ_CComplexCondition)

// ---------------------------------------------------------------------------------------------
// Simple condition

bool CCondition::Compare(int8_t compare, int64_t v, int64_t r)
{
    // v is the value read by the checker and r the stored reference, so COND_GE with v 5 and r 3
    // passes.
    switch (compare) {
    case COND_GE: return v >= r;
    case COND_LE: return v <= r;
    case COND_GT: return v > r;
    case COND_LT: return v < r;
    case COND_EQ: return v == r;
    case COND_AND: return v != 0 && r != 0;
    case COND_OR: return v != 0 || r != 0;
    case COND_NOT: return v != r;
    // Both divisibility tests ask whether the reference r is a multiple of the read value v: v 4
    // and r 12 give divisible, so COND_DIVISIBLE passes and COND_NOT_DIVISIBLE fails.
    case COND_DIVISIBLE:
    case COND_NOT_DIVISIBLE: {
        // A zero divisor is a failed check, never a division.
        if (v == 0)
            return false;
        // r % -1 is 0 for every r; computing it overflows for the smallest r.
        bool divisible = (v == -1) ? true : (r % v == 0);
        return compare == COND_DIVISIBLE ? divisible : !divisible;
    }
    default: return false; // arithmetic operators and unknown values never pass
    }
}

// Argument -1 matches every argument of the type. Any other argument is taken as 16 unsigned bits,
// so type 6 with argument 3 must equal 0x00060003, and argument -2 needs low bits 0xFFFE.
bool CCondition::MatchesType(uint32_t code, uint16_t type, int16_t argument)
{
    if (argument == -1)
        return (code >> 16) == type;
    return code == ((static_cast<uint32_t>(type) << 16) + static_cast<uint32_t>(static_cast<uint16_t>(argument)));
}

// A simple condition is a one-node tree: it returns itself or null.
ICondition* CCondition::FindByType(uint16_t type, int16_t argument)
{
    return MatchesType(m_dwCode, type, argument) ? this : nullptr;
}

uint32_t CCondition::Check(IConditionChecker* pChecker, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                           uint32_t c5)
{
    // Value-initialising the context leaves dwUnused at zero. The checker sees the five context
    // values and the reference split into 32-bit halves, so a reference of -1 gives 0xFFFFFFFF in
    // both.
    STRU_COND_CHECK_CONTEXT ctx{};
    ctx.dwContext3 = c3;
    ctx.dwContext4 = c4;
    ctx.dwContext5 = c5;
    ctx.dwContext1 = c1;
    ctx.dwContext2 = c2;
    ctx.dwReferenceLow = static_cast<uint32_t>(static_cast<uint64_t>(m_nValue));
    ctx.dwReferenceHigh = static_cast<uint32_t>(static_cast<uint64_t>(m_nValue) >> 32);

    // The code packs the attribute type in its high 16 bits and the argument in its low 16.
    const uint32_t type = m_dwCode >> 16;
    const uint32_t argument = m_dwCode & 0xFFFFu;
    int64_t actual = 0;
    // A null checker counts as a failed read.
    bool read = pChecker && pChecker->GetValue(&ctx, static_cast<int64_t>(m_dwCode), &actual);
    int64_t reference = m_nValue;

    // A reference of 0x0000000A00000004 names type 10, argument 4, that is code 0x000A0004, and
    // that attribute's value replaces the stored reference.
    if (type == kCondTypeVarCompare) {
        // The reference names a second attribute: its high half the type, its low 16 bits the argument.
        uint32_t second = (static_cast<uint32_t>(static_cast<uint64_t>(m_nValue) >> 32) << 16) +
                          static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(m_nValue & 0xFFFF)));
        int64_t secondValue = 0;
        bool secondRead = pChecker && pChecker->GetValue(&ctx, static_cast<int64_t>(second), &secondValue);
        if (!secondRead)
            return Fail(second >> 16, second & 0xFFu);
        reference = secondValue;
    } else if (!read) {
        return Fail(type, argument);
    }
    if (Compare(m_cCompare, actual, reference))
        return kCondPassed;
    // Fail also saves the stored reference so that GetFailReference can report it.
    return Fail(type, argument);
}

// Moves 13 bytes: the code as 4, the compare as 1 and the reference as 8. The version and the
// failure reference are not used. The code goes through a signed copy only to suit the field
// helper; its bits are kept both ways.
int CCondition::Serialize(ISerialize* s, int /*nVersion*/)
{
    int n = 0;
    int32_t code = static_cast<int32_t>(m_dwCode);
    n += I32(s, code);
    m_dwCode = static_cast<uint32_t>(code);
    n += I8(s, m_cCompare);
    n += I64(s, m_nValue);
    return n;
}

void CCondition::CopyFrom(const ICondition* pOther)
{
    // Copies only from another simple condition; a null, complex or self source leaves this one
    // unchanged, and the failure reference is not copied.
    if (!pOther || pOther->GetKind() != 0 || pOther == this)
        return;
    m_dwCode = pOther->GetCode();
    m_cCompare = pOther->GetCompare();
    m_nValue = pOther->GetValues();
}

// Returns 1 when code, compare and reference all match, 0 when any differs, and -1 for a null or
// complex other.
int CCondition::Equals(const ICondition* pOther) const
{
    if (pOther == this)
        return 1;
    if (!pOther || pOther->GetKind() != 0)
        return -1;
    return (m_dwCode == pOther->GetCode() && m_cCompare == pOther->GetCompare() &&
            m_nValue == pOther->GetValues())
               ? 1
               : 0;
}

// ---------------------------------------------------------------------------------------------
// Complex condition

CComplexCondition::~CComplexCondition()
{
    // The node owns its children, so releasing each one here frees the whole subtree.
    for (ICondition* c : m_children)
        c->Release();
}

CComplexCondition& CComplexCondition::operator=(const CComplexCondition& other)
{
    if (&other == this)
        return *this;
    // A source mode other than AND or OR is copied as AND.
    const uint8_t mode =
        (other.m_byMode == COND_AND || other.m_byMode == COND_OR) ? other.m_byMode : static_cast<uint8_t>(COND_AND);
    // Copy first: the other may be one of our own descendants, freed by the clear below.
    std::vector<ICondition*> copies;
    copies.reserve(other.m_children.size());
    for (const ICondition* child : other.m_children) {
        // Complex children are copied by the non-virtual assignment, which recurses into their own
        // children; simple ones are copied by CopyFrom.
        ICondition* copy = CreateCondition(static_cast<int8_t>(child->GetKind()));
        if (child->GetKind() == 1)
            static_cast<CComplexCondition*>(copy)->CComplexCondition::operator=(
                *static_cast<const CComplexCondition*>(child));
        else
            copy->CopyFrom(child);
        copies.push_back(copy);
    }
    // Clear is called non-virtually, and only after every copy exists, so the old children are
    // released last.
    CComplexCondition::Clear();
    m_byMode = mode;
    for (ICondition* copy : copies)
        Add(copy);
    return *this;
}

// Null is ignored; anything else is owned from now on, duplicates included.
void CComplexCondition::Add(ICondition* pCondition)
{
    if (pCondition)
        m_children.push_back(pCondition);
}

// Duplicates are judged by kind, code and compare, not by value. Two simple conditions on code
// 0x00010005 with GE count as one even with different references, and two complex children with
// the same mode always match since both report 0x00FF00FF. On false the caller keeps ownership.
bool CComplexCondition::AddUnique(ICondition* pCondition)
{
    if (!pCondition)
        return false;
    for (const ICondition* c : m_children) {
        if (c->GetKind() == pCondition->GetKind() && c->GetCode() == pCondition->GetCode() &&
            c->GetCompare() == pCondition->GetCompare())
            return false;
    }
    m_children.push_back(pCondition);
    return true;
}

ICondition* CComplexCondition::GetAt(uint16_t index) const
{
    return index < m_children.size() ? m_children[index] : nullptr;
}

// n counts from zero among children of the given kind only: for [simple, complex, simple], n 1
// with kind 0 returns the third child. No kind can outnumber the list, so n at or past its size
// returns null at once.
ICondition* CComplexCondition::GetNthOfKind(uint16_t n, int8_t kind) const
{
    if (n >= m_children.size())
        return nullptr;
    uint16_t seen = 0;
    for (ICondition* c : m_children) {
        if (c->GetKind() == kind) {
            if (seen == n)
                return c;
            ++seen;
        }
    }
    return nullptr;
}

// For children [simple A, complex X, simple B] the result is whatever X's own search returns, so B
// is never examined.
ICondition* CComplexCondition::FindByCode(uint32_t code)
{
    for (ICondition* c : m_children) {
        if (c->GetKind() == 1)
            return c->FindByCode(code); // the first complex child ends the walk
        if (c->GetCode() == code)
            return c;
    }
    return nullptr;
}

// Walks like FindByCode but matches with MatchesType, so argument -1 finds any argument of the
// type.
ICondition* CComplexCondition::FindByType(uint16_t type, int16_t argument)
{
    for (ICondition* c : m_children) {
        if (c->GetKind() == 1)
            return c->FindByType(type, argument);
        if (CCondition::MatchesType(c->GetCode(), type, argument))
            return c;
    }
    return nullptr;
}

// Returns the reference of the first matching simple child, or -1 for a negative code, an empty
// node or no match; a stored reference of -1 looks the same as a miss.
int64_t CComplexCondition::FindValues(int32_t code) const
{
    if (code < 0 || m_children.empty())
        return -1;
    for (const ICondition* c : m_children) {
        if (c->GetKind() == 1)
            return c->FindValues(code);
        if (c->GetCode() == static_cast<uint32_t>(code))
            return c->GetValues();
    }
    return -1;
}

// Releases every child and empties the list; the mode is kept.
void CComplexCondition::Clear()
{
    for (ICondition* c : m_children)
        c->Release();
    m_children.clear();
}

// Indices out of range, negatives included, are ignored. The removed child is released, so any
// pointer to it becomes invalid.
void CComplexCondition::RemoveAt(int64_t index)
{
    if (index < 0 || index >= static_cast<int64_t>(m_children.size()))
        return;
    m_children[static_cast<size_t>(index)]->Release();
    m_children.erase(m_children.begin() + static_cast<ptrdiff_t>(index));
}

// Nothing is removed when fewer than n + 1 children of that kind exist.
void CComplexCondition::RemoveNthOfKind(int64_t n, int8_t kind)
{
    if (n < 0)
        return;
    int64_t seen = 0;
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i]->GetKind() != kind)
            continue;
        if (seen == n) {
            m_children[i]->Release();
            m_children.erase(m_children.begin() + static_cast<ptrdiff_t>(i));
            return;
        }
        ++seen;
    }
}

uint32_t CComplexCondition::Check(IConditionChecker* pChecker, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                  uint32_t c5)
{
    // An empty node passes whatever its mode.
    if (m_children.empty())
        return kCondPassed;
    // All: children run in order and the first failure code stops the walk, so later children are
    // never read.
    if (m_byMode == COND_AND) {
        for (ICondition* c : m_children) {
            uint32_t r = c->Check(pChecker, c1, c2, c3, c4, c5);
            if (r != kCondPassed)
                return r;
        }
        return kCondPassed;
    }
    // Any: the first pass wins; if none passes, the last child's failure code is returned.
    if (m_byMode == COND_OR) {
        uint32_t last = kCondPassed;
        for (ICondition* c : m_children) {
            last = c->Check(pChecker, c1, c2, c3, c4, c5);
            if (last == kCondPassed)
                return kCondPassed;
        }
        return last;
    }
    // Any other mode produces its own failure code: mode 7 gives 0x8700FFFF, which
    // GetConditionFailText reads as type 255, argument 255 and reports as an ID error.
    return (static_cast<uint32_t>(m_byMode) << 24) | 0x8000FFFFu;
}

// Only a complex source is copied, deeply, through the assignment; a null or simple source leaves
// this node unchanged.
void CComplexCondition::CopyFrom(const ICondition* pOther)
{
    if (!pOther || pOther->GetKind() != 1)
        return;
    CComplexCondition::operator=(*static_cast<const CComplexCondition*>(pOther));
}

// Children are compared pairwise in order, so the same children in another order are unequal.
bool CComplexCondition::TreeEquals(const CComplexCondition& other) const
{
    if (&other == this)
        return true;
    if (m_children.size() != other.m_children.size())
        return false;
    for (size_t i = 0; i < m_children.size(); ++i) {
        const ICondition* a = m_children[i];
        const ICondition* b = other.m_children[i];
        if (a->GetKind() != b->GetKind())
            return false;
        if (a->GetKind() == 0) {
            if (a->Equals(b) != 1)
                return false;
        } else if (!static_cast<const CComplexCondition*>(a)->TreeEquals(*static_cast<const CComplexCondition*>(b))) {
            return false;
        }
    }
    return true;
}

int CComplexCondition::Equals(const ICondition* pOther) const
{
    if (pOther == this)
        return 1;
    if (!pOther || pOther->GetKind() != 1)
        return -1;
    return TreeEquals(*static_cast<const CComplexCondition*>(pOther)) ? 1 : 0;
}

int CComplexCondition::Serialize(ISerialize* s, int nVersion) { return SerializeBody(s, nVersion); }

// The guard raises a thread-local depth that nested children's SerializeBody calls raise further.
// Past 64 levels it throws int -1, and each guard's destructor lowers the depth again as the stack
// unwinds.
int CComplexCondition::SerializeBody(ISerialize* s, int nVersion)
{
    DepthGuard depth(kMaxLoadDepth);
    int n = 0;
    // A marker byte of 1 is written on store and required on load.
    uint8_t marker = 1;
    n += U8(s, marker);
    if (Loading(s) && marker != 1)
        return -1;
    int32_t count = static_cast<int32_t>(m_children.size());
    n += I32(s, count);
    // Storing turns an unknown mode into AND, but loading keeps whatever mode byte it reads, and
    // Check then answers such a node with its mode failure code.
    if (Storing(s) && m_byMode != COND_AND && m_byMode != COND_OR)
        m_byMode = COND_AND;
    int8_t mode = static_cast<int8_t>(m_byMode);
    n += I8(s, mode);
    m_byMode = static_cast<uint8_t>(mode);
    if (Storing(s)) {
        for (ICondition* c : m_children) {
            int8_t kind = static_cast<int8_t>(c->GetKind());
            n += I8(s, kind);
            n += Child(c->Serialize(s, nVersion));
        }
        return n;
    }
    // Loaded children are appended after any already present.
    if (count < 0)
        return -1;
    // A child takes at least its kind byte and a simple condition's 13 bytes.
    CheckCount(s, static_cast<uint64_t>(count), 14);
    for (int32_t i = 0; i < count; ++i) {
        int8_t kind = 0;
        n += I8(s, kind);
        if (kind != 0 && kind != 1)
            throw std::runtime_error("error data");
        // The list owns each child before its body is read, so a throw part-way through still
        // leaves the child to be released with this node.
        ICondition* child = CreateCondition(kind);
        m_children.push_back(child);
        n += Child(child->Serialize(s, nVersion));
    }
    return n;
}

} // namespace KZ

// -------------------------------------------------------------------------------------------------

KZ::ICondition* CreateCondition(int8_t kind)
{
    KZ::ICondition* p = nullptr;
    // Both kinds use their pooled operator new; any other kind throws std::runtime_error.
    if (kind == 0)
        p = new KZ::CCondition();
    else if (kind == 1)
        p = new KZ::CComplexCondition();
    if (!p)
        throw std::runtime_error("invalid codition type");
    return p;
}

std::wstring GetConditionFailText(uint32_t failCode)
{
    // Decodes the layout of MakeCondFailCode: GE with type 1, argument 5 is 0x80000105, giving
    // compare 0, type 1, argument 5. Only the argument's low byte survives, so argument 300 reads
    // as 44.
    const int compare = static_cast<int>((failCode >> 24) & 0x7Fu);
    const int type = static_cast<int>((failCode >> 8) & 0xFFFFu);
    const int argument = static_cast<int>(failCode & 0xFFu);
    // Types outside 1 to 36, arguments beyond the name table and argument 255 get the error text
    // followed by type:argument.
    if (type < 1 || type > kCondTypeCount || argument >= kCondNameColumns || argument == 255) {
        wchar_t buf[32];
        std::swprintf(buf, sizeof(buf) / sizeof(buf[0]), L"%d:%d", type, argument);
        return std::wstring(L"条件ID错误") + buf;
    }
    // Type 2 has fixed texts for arguments 0 to 2; higher arguments are named from row 2 of the
    // table.
    if (type == 2) {
        if (argument == 0 || argument == 1)
            return L"物品条件不符合";
        if (argument == 2)
            return L"装备条件不符合";
        return std::wstring(L"未装备合适的") + ConditionAttribNames[2][argument];
    }
    // Type 3 has texts only for arguments 0, 2 and 3; any other argument gives an empty string.
    if (type == 3) {
        switch (argument) {
        case 0: return L"需要完成过指定任务才能采集";
        case 2: return L"你已接受不符合要求的任务";
        case 3: return L"你完成过不符合要求的任务";
        default: return std::wstring();
        }
    }
    // Other types give a space, the argument's name and a suffix chosen by compare: GE and GT
    // share one text, LE and LT another, EQ a third, and any other compare adds nothing.
    std::wstring text = L" ";
    text += ConditionAttribNames[type][argument];
    switch (compare) {
    case 0:
    case 2: text += L"没有达到要求"; break;
    case 1:
    case 3: text += L"超过规定"; break;
    case 4: text += L"不符合"; break;
    default: break;
    }
    return text;
}

// Returns a small flag set per type and argument, 0 for unlisted types; this file reads only bit
// 0, in MakeConditionValue.
uint8_t GetConditionValueForm(uint32_t code)
{
    const uint32_t type = code >> 16;
    const uint32_t a = code & 0xFFFFu;
    switch (type) {
    case 1: return ((a >= 88 && a <= 93) || a == 95) ? 3 : 0;
    case 2:
    case 4: return 3;
    case 3: return (a == 4 || a == 7 || a == 8 || a == 13 || a == 14 || a == 15 || a == 17) ? 3 : 2;
    case 7: return (a == 0 || a == 1) ? 3 : 2;
    case 9: return (a == 0 || a == 1) ? 3 : 1;
    case 10: return a == 9 ? 1 : 0;
    case 11: return (a == 0 || a == 1 || a == 9 || a == 10) ? 1 : 2;
    case 23: return a == 25 ? 1 : 0;
    case 34: return 1;
    case 35: return a == 6 ? 1 : 0;
    default: return 0;
    }
}

// With bit 0 set, first fills the high 32 bits and second is added as a signed value: first 3 and
// second 7 give 0x0000000300000007, while first 1 and second -1 give 0x00000000FFFFFFFF. Otherwise
// second is dropped.
int64_t MakeConditionValue(int32_t first, uint32_t code, int32_t second)
{
    if (GetConditionValueForm(code) & 1)
        return static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(first)) << 32) +
               static_cast<int64_t>(second);
    return static_cast<int64_t>(first);
}

std::wstring RaceNames[6] = {L"未知", L"人族", L"魔族", L"仙族", L"神兽", L"兽族"};

// Races 1 to 5 return their own entry; any other value, 0 and negatives included, returns entry 0.
// The pointer stays valid while that string is not modified.
const wchar_t* GetRaceName(int8_t race)
{
    if (race >= 1 && race <= 5)
        return RaceNames[race].c_str();
    return RaceNames[0].c_str();
}

// -------------------------------------------------------------------------------------------------
// Action argument

DATA_POOLED_CLASS(STRU_ACTION_PARM, g_Pool_STRU_ACTION_PARM)

void STRU_ACTION_PARM::FreeValue()
{
    // The flags decide how pValue is freed: a condition is released, and an integer is deleted
    // with its own width.
    if (!pValue)
        return;
    if (m_bCondition)
        static_cast<KZ::ICondition*>(pValue)->Release();
    else if (m_bWide)
        delete static_cast<int64_t*>(pValue);
    else
        delete static_cast<int32_t*>(pValue);
    pValue = nullptr;
}

// Returns 0 when there is no value or the value is a condition.
int64_t STRU_ACTION_PARM::GetInt() const
{
    if (!pValue || m_bCondition)
        return 0;
    return m_bWide ? *static_cast<int64_t*>(pValue) : *static_cast<int32_t*>(pValue);
}

// Widths above 4 keep 64 bits and the rest truncate to 32, so value 0x100000001 with width 4
// stores 1.
void STRU_ACTION_PARM::SetInt(uint32_t key, int64_t value, uint32_t width)
{
    FreeValue();
    dwKey = key;
    dwWidth = width;
    m_bCondition = false;
    m_bWide = width > 4;
    if (m_bWide)
        pValue = new int64_t(value);
    else
        pValue = new int32_t(static_cast<int32_t>(value));
}

// The key becomes the condition-argument code even for null, but m_bCondition then stays false and
// no value is held.
void STRU_ACTION_PARM::SetCondition(KZ::ICondition* pCondition)
{
    FreeValue();
    dwKey = kCodeConditionArg;
    m_bCondition = pCondition != nullptr;
    m_bWide = false;
    pValue = pCondition;
}

// A condition is copied deeply through CreateCondition and CopyFrom, and an integer goes into a
// fresh heap cell, so the two objects never share pValue.
STRU_ACTION_PARM& STRU_ACTION_PARM::operator=(const STRU_ACTION_PARM& other)
{
    if (&other == this)
        return *this;
    FreeValue();
    dwKey = other.dwKey;
    dwWidth = other.dwWidth;
    // With no source value this stays empty; the old flags remain, but a null pValue reads as no
    // value everywhere.
    if (!other.pValue)
        return *this;
    if (other.m_bCondition) {
        auto* src = static_cast<const KZ::ICondition*>(other.pValue);
        KZ::ICondition* copy = CreateCondition(static_cast<int8_t>(src->GetKind()));
        copy->CopyFrom(src);
        pValue = copy;
        m_bCondition = true;
        m_bWide = false;
    } else {
        m_bCondition = false;
        m_bWide = other.m_bWide;
        if (m_bWide)
            pValue = new int64_t(*static_cast<const int64_t*>(other.pValue));
        else
            pValue = new int32_t(*static_cast<const int32_t*>(other.pValue));
    }
    return *this;
}

// Key and width must match first; then both values must be absent, or both present and of the same
// type, before conditions or integers are compared.
bool STRU_ACTION_PARM::Equals(const STRU_ACTION_PARM& other) const
{
    if (dwKey != other.dwKey || dwWidth != other.dwWidth)
        return false;
    if ((pValue == nullptr) != (other.pValue == nullptr))
        return false;
    if (!pValue)
        return true;
    if (m_bCondition != other.m_bCondition)
        return false;
    if (m_bCondition)
        return static_cast<KZ::ICondition*>(pValue)->Equals(static_cast<KZ::ICondition*>(other.pValue)) == 1;
    return GetInt() == other.GetInt();
}

// The key is moved as 4 bytes and the width as 2, so a width above 65535 keeps only its low 16
// bits.
int STRU_ACTION_PARM::Serialize(ISerialize* s, int nVersion)
{
    int n = 0;
    n += U32(s, dwKey);
    uint16_t width = static_cast<uint16_t>(dwWidth);
    n += U16(s, width);
    dwWidth = width;
    // The condition-argument key is followed by a kind byte and the tree; storing returns -1 when
    // no condition is held.
    if (dwKey == kCodeConditionArg) {
        if (Storing(s)) {
            if (!m_bCondition || !pValue)
                return -1;
            auto* cond = static_cast<KZ::ICondition*>(pValue);
            int8_t kind = static_cast<int8_t>(cond->GetKind());
            n += I8(s, kind);
            n += Child(cond->Serialize(s, nVersion));
            return n;
        }
        int8_t kind = 0;
        n += I8(s, kind);
        // An unknown kind returns -1 here instead of throwing.
        if (kind != 0 && kind != 1)
            return -1;
        KZ::ICondition* cond = CreateCondition(kind);
        // The new condition is owned before its body is read, so a throw still leaves it to
        // FreeValue.
        SetCondition(cond);
        n += Child(cond->Serialize(s, nVersion));
        return n;
    }
    // Any other key carries 8 bytes when the width is above 4, otherwise 4.
    if (Storing(s)) {
        int64_t v = GetInt();
        if (dwWidth > 4) {
            n += I64(s, v);
        } else {
            int32_t v32 = static_cast<int32_t>(v);
            n += I32(s, v32);
        }
        return n;
    }
    if (dwWidth > 4) {
        int64_t v = 0;
        n += I64(s, v);
        SetInt(dwKey, v, dwWidth);
    } else {
        int32_t v = 0;
        n += I32(s, v);
        SetInt(dwKey, v, dwWidth);
    }
    return n;
}
