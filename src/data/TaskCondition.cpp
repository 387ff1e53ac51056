/*
 * Implements the four quest rules built on CComplexCondition: trigger, display, success and
 * failure. Each rule writes its own fields first and then the shared condition tree through
 * SerializeBody, with the whole call wrapped by Guarded so that an exception becomes -1. The
 * success and failure rules force the combination mode to COND_AND before handling the tree. The
 * success rule also carries a list of optional description texts, and the failure rule changes
 * Check so that an empty tree never passes.
 */
#include "data/TaskCondition.h"

#include <algorithm>

#include "data/DataPool.h"
#include "data/DataSerial.h"

using namespace dataio;

DATA_POOLED_CLASS(CTaskTrigger, g_Pool_CTaskTrigger)
DATA_POOLED_CLASS(CTaskDispCondition, g_Pool_CTaskDispCondition)
DATA_POOLED_CLASS(CTaskSucceedCondition, g_Pool_CTaskSucceedCondition)
DATA_POOLED_CLASS(CTaskFailedCondition, g_Pool_CTaskFailedCondition)

namespace {
// Counted in wchar_t including the terminator, so a description holds at most 500 characters.
constexpr uint16_t kDescCapacity = 501;

// The rules catch a serializer failure and answer -1 for it.
template <typename F>
int Guarded(F&& body)
{
    try {
        return body();
    } catch (...) {
        return -1;
    }
}
} // namespace

// ---- trigger ------------------------------------------------------------------------------------

CTaskTrigger::CTaskTrigger(const CTaskTrigger& other) : CComplexCondition()
{
    CComplexCondition::operator=(other);
    m_bFlag = other.m_bFlag;
    m_nNumber = other.m_nNumber;
    m_byA = other.m_byA;
    m_byB = other.m_byB;
    m_byC = other.m_byC;
    // pack kind and version stay 0 in a copy of a trigger
}

CTaskTrigger& CTaskTrigger::operator=(const CTaskTrigger& other)
{
    if (&other == this)
        return *this;
    CComplexCondition::operator=(other);
    m_bFlag = other.m_bFlag;
    m_nNumber = other.m_nNumber;
    m_byA = other.m_byA;
    m_byB = other.m_byB;
    m_byC = other.m_byC;
    m_wPackKind = other.m_wPackKind;
    m_wPackVersion = other.m_wPackVersion;
    return *this;
}

// Field order on the stream: three bytes, the flag, the number, then the condition tree.
int CTaskTrigger::Serialize(ISerialize* s, int nVersion)
{
    return Guarded([&] {
        int n = 0;
        n += U8(s, m_byA);
        n += U8(s, m_byB);
        n += U8(s, m_byC);
        n += Bool(s, m_bFlag);
        n += I32(s, m_nNumber);
        n += Child(SerializeBody(s, nVersion));
        return n;
    });
}

// Pack kind and version are left unchanged.
void CTaskTrigger::Clear()
{
    m_bFlag = false;
    m_nNumber = 0;
    m_byA = m_byB = m_byC = 0;
    CComplexCondition::Clear();
}

// Pack kind and version take part, so a copy-constructed trigger, whose pack fields stay 0,
// compares unequal to a source whose pack fields are nonzero.
bool CTaskTrigger::operator==(const CTaskTrigger& o) const
{
    return m_wPackKind == o.m_wPackKind && m_wPackVersion == o.m_wPackVersion && TreeEquals(o) &&
           m_nNumber == o.m_nNumber && m_bFlag == o.m_bFlag && m_byA == o.m_byA && m_byB == o.m_byB &&
           m_byC == o.m_byC;
}

// ---- display rule -------------------------------------------------------------------------------

CTaskDispCondition::CTaskDispCondition(const CTaskDispCondition& other) : CComplexCondition()
{
    CComplexCondition::operator=(other);
    m_bFlagA = other.m_bFlagA;
    m_bFlagB = other.m_bFlagB;
    m_nNumber = other.m_nNumber;
    m_byA = other.m_byA;
    m_byB = other.m_byB;
    m_byC = other.m_byC;
}

CTaskDispCondition& CTaskDispCondition::operator=(const CTaskDispCondition& other)
{
    if (&other == this)
        return *this;
    CComplexCondition::operator=(other);
    m_bFlagA = other.m_bFlagA;
    m_bFlagB = other.m_bFlagB;
    m_nNumber = other.m_nNumber;
    m_byA = other.m_byA;
    m_byB = other.m_byB;
    m_byC = other.m_byC;
    m_wPackKind = other.m_wPackKind;
    m_wPackVersion = other.m_wPackVersion;
    return *this;
}

// Field order on the stream: three bytes, two flags, the number, then the condition tree.
int CTaskDispCondition::Serialize(ISerialize* s, int nVersion)
{
    return Guarded([&] {
        int n = 0;
        n += U8(s, m_byA);
        n += U8(s, m_byB);
        n += U8(s, m_byC);
        n += Bool(s, m_bFlagA);
        n += Bool(s, m_bFlagB);
        n += I32(s, m_nNumber);
        n += Child(SerializeBody(s, nVersion));
        return n;
    });
}

void CTaskDispCondition::Clear()
{
    m_bFlagA = m_bFlagB = false;
    m_nNumber = 0;
    m_byA = m_byB = m_byC = 0;
    CComplexCondition::Clear();
}

bool CTaskDispCondition::operator==(const CTaskDispCondition& o) const
{
    return m_wPackKind == o.m_wPackKind && m_wPackVersion == o.m_wPackVersion && TreeEquals(o) &&
           m_bFlagA == o.m_bFlagA && m_nNumber == o.m_nNumber && m_bFlagB == o.m_bFlagB && m_byA == o.m_byA &&
           m_byB == o.m_byB && m_byC == o.m_byC;
}

// ---- success rule -------------------------------------------------------------------------------

int STRU_SUCCEED_CON_DESC::Serialize(ISerialize* s, int /*nVersion*/)
{
    int n = Bool(s, bHasText);
    if (!bHasText)
        return n;
    wchar_t buf[kDescCapacity] = {};
    if (Storing(s) && text) {
        // Too long a text is passed to Fail() before the buffer is filled.
        if (text->size() >= kDescCapacity)
            Fail();
        std::copy(text->begin(), text->end(), buf);
    }
    n += WBuf(s, buf, kDescCapacity);
    if (Loading(s))
        text = std::wstring(buf);
    return n;
}

// Runs operator=, so unlike the trigger and display copies, this copy also takes the pack kind and
// version.
CTaskSucceedCondition::CTaskSucceedCondition(const CTaskSucceedCondition& other) : CComplexCondition()
{
    *this = other;
}

CTaskSucceedCondition& CTaskSucceedCondition::operator=(const CTaskSucceedCondition& other)
{
    if (&other == this)
        return *this;
    CComplexCondition::operator=(other);
    m_bFlag = other.m_bFlag;
    m_nNumber = other.m_nNumber;
    m_byA = other.m_byA;
    m_byB = other.m_byB;
    // Assignment replaces the descriptions; appending onto existing ones would leave a != b.
    m_descs = other.m_descs;
    m_wPackKind = other.m_wPackKind;
    m_wPackVersion = other.m_wPackVersion;
    return *this;
}

int CTaskSucceedCondition::Serialize(ISerialize* s, int nVersion)
{
    return Guarded([&] {
        int n = 0;
        n += Bool(s, m_bFlag);
        n += I32(s, m_nNumber);
        n += U8(s, m_byA);
        n += U8(s, m_byB);
        // Set on both store and load, so any mode set before is replaced by AND before the tree is
        // handled.
        m_byMode = COND_AND;
        n += Child(SerializeBody(s, nVersion));
        if (Storing(s) && m_descs.size() > 0xFFFF)
            return -1;
        uint16_t count = static_cast<uint16_t>(m_descs.size());
        n += U16(s, count);
        if (Storing(s)) {
            for (STRU_SUCCEED_CON_DESC& d : m_descs)
                n += Child(d.Serialize(s, nVersion));
        } else {
            CheckCount(s, count, 1);
            for (uint16_t i = 0; i < count; ++i) {
                STRU_SUCCEED_CON_DESC d;
                n += Child(d.Serialize(s, nVersion));
                m_descs.push_back(d);
            }
        }
        return n;
    });
}

// An index beyond the list is ignored, so this cannot grow the list.
void CTaskSucceedCondition::SetDescription(uint16_t index, const STRU_SUCCEED_CON_DESC& desc)
{
    if (index < m_descs.size())
        m_descs[index] = desc;
}

// An out-of-range index yields a shared static empty description that lives for the whole program.
const STRU_SUCCEED_CON_DESC& CTaskSucceedCondition::GetDescription(uint16_t index) const
{
    static const STRU_SUCCEED_CON_DESC kEmpty;
    return index < m_descs.size() ? m_descs[index] : kEmpty;
}

// m_byA and m_byB are not compared, so rules that differ only in those bytes compare equal.
bool CTaskSucceedCondition::operator==(const CTaskSucceedCondition& o) const
{
    return m_descs == o.m_descs && m_wPackKind == o.m_wPackKind && m_wPackVersion == o.m_wPackVersion &&
           TreeEquals(o) && m_nNumber == o.m_nNumber && m_bFlag == o.m_bFlag;
}

// ---- failure rule -------------------------------------------------------------------------------

CTaskFailedCondition::CTaskFailedCondition(const CTaskFailedCondition& other) : CComplexCondition()
{
    *this = other;
}

CTaskFailedCondition& CTaskFailedCondition::operator=(const CTaskFailedCondition& other)
{
    if (&other == this)
        return *this;
    CComplexCondition::operator=(other);
    m_bFlag = other.m_bFlag;
    m_nNumber = other.m_nNumber;
    m_wPackKind = other.m_wPackKind;
    m_wPackVersion = other.m_wPackVersion;
    return *this;
}

int CTaskFailedCondition::Serialize(ISerialize* s, int nVersion)
{
    return Guarded([&] {
        int n = 0;
        n += Bool(s, m_bFlag);
        n += I32(s, m_nNumber);
        // As in the success rule, the mode is forced to AND on both store and load.
        m_byMode = COND_AND;
        n += Child(SerializeBody(s, nVersion));
        return n;
    });
}

// With an empty tree the result places the mode in the high byte and ORs in a constant, without
// asking the checker; otherwise the base Check decides.
uint32_t CTaskFailedCondition::Check(IConditionChecker* pChecker, uint32_t c1, uint32_t c2, uint32_t c3,
                                     uint32_t c4, uint32_t c5)
{
    // Without children a failure rule never passes.
    if (m_children.empty())
        return (static_cast<uint32_t>(m_byMode) << 24) | 0x8000FFFFu;
    return CComplexCondition::Check(pChecker, c1, c2, c3, c4, c5);
}

bool CTaskFailedCondition::operator==(const CTaskFailedCondition& o) const
{
    return m_wPackKind == o.m_wPackKind && m_wPackVersion == o.m_wPackVersion && TreeEquals(o) &&
           m_nNumber == o.m_nNumber && m_bFlag == o.m_bFlag;
}
