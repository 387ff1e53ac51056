/*
 * Implements game events. An action carries a kind, owned argument objects and a flag. An event
 * carries an id, kind, name, value, an optional condition tree and owned actions. The set owns
 * events in insertion order and indexes them by id into slot maps. FireEvent checks each event's
 * condition through an IConditionChecker and passes its actions to an IGameActionExecutor, while
 * AddItemRule turns owned-item conditions into actions on one item-rule event. Serialize writes
 * and reads all three with 16-bit counts; loading appends into the object it is called on, so the
 * set clears itself first.
 */
#include "data/GameEvent.h"

#include <cstring>
#include <cwchar>

#include "data/DataPool.h"
#include "data/DataSerial.h"

using namespace dataio;

DATA_POOLED_CLASS(STRU_ACTION_INPUT_VAL_PARM, g_Pool_STRU_ACTION_INPUT_VAL_PARM)
DATA_POOLED_CLASS(STRU_GLOBAL_ACTION, g_Pool_STRU_GLOBAL_ACTION)
DATA_POOLED_CLASS(STRU_GLOBAL_EVENT_INFO, g_Pool_STRU_GLOBAL_EVENT_INFO)

namespace {

// The caller owns the returned condition; the source's kind, narrowed to 8 bits, picks the type to
// create.
KZ::ICondition* CopyCondition(const KZ::ICondition* src)
{
    KZ::ICondition* copy = CreateCondition(static_cast<int8_t>(src->GetKind()));
    copy->CopyFrom(src);
    return copy;
}

// A null tree and a tree with no children count as equal, and a tree with children never equals an
// empty one; otherwise the trees' own TreeEquals decides.
bool SameTree(const KZ::CComplexCondition* a, const KZ::CComplexCondition* b)
{
    const int na = a ? a->GetCount() : 0;
    const int nb = b ? b->GetCount() : 0;
    if (na == 0 || nb == 0)
        return na == nb;
    return a->TreeEquals(*b);
}

} // namespace

// -------------------------------------------------------------------------------------------------
// Action

STRU_GLOBAL_ACTION::~STRU_GLOBAL_ACTION() { Clear(); }

// The action owns both lists; the destructor and operator= rely on Clear to delete them.
void STRU_GLOBAL_ACTION::Clear()
{
    for (STRU_ACTION_PARM* p : args)
        delete p;
    args.clear();
    for (STRU_ACTION_INPUT_VAL_PARM* p : inputValues)
        delete p;
    inputValues.clear();
}

STRU_GLOBAL_ACTION& STRU_GLOBAL_ACTION::operator=(const STRU_GLOBAL_ACTION& other)
{
    if (&other == this)
        return *this;
    // Clearing first frees the old arguments. Each source argument and input value is then copied
    // into a new object, so the two actions share no pointers.
    Clear();
    dwKind = other.dwKind;
    for (const STRU_ACTION_INPUT_VAL_PARM* v : other.inputValues) {
        auto* copy = new STRU_ACTION_INPUT_VAL_PARM();
        copy->dwValue1 = v->dwValue1;
        copy->dwValue2 = v->dwValue2;
        inputValues.push_back(copy);
    }
    for (const STRU_ACTION_PARM* a : other.args) {
        auto* copy = new STRU_ACTION_PARM();
        *copy = *a;
        args.push_back(copy);
    }
    byFlag = other.byFlag;
    return *this;
}

STRU_ACTION_PARM* STRU_GLOBAL_ACTION::AddArg(uint32_t key, int64_t value, uint32_t width)
{
    auto* p = new STRU_ACTION_PARM();
    p->SetInt(key, value, width);
    args.push_back(p);
    return p;
}

bool STRU_GLOBAL_ACTION::Equals(const STRU_GLOBAL_ACTION& other) const
{
    if (dwKind != other.dwKind || byFlag != other.byFlag || args.size() != other.args.size())
        return false;
    // Arguments are compared in order, so the same arguments in another order differ.
    for (size_t i = 0; i < args.size(); ++i) {
        if (!args[i]->Equals(*other.args[i]))
            return false;
    }
    return true;
}

int STRU_GLOBAL_ACTION::Serialize(ISerialize* s, int nVersion)
{
    try {
        int n = 0;
        n += U32(s, dwKind);
        if (Storing(s)) {
            // At most kMaxActionArgs (64) arguments are written; any beyond that are left out of
            // the stored record.
            uint16_t count = static_cast<uint16_t>(args.size() > kMaxActionArgs ? kMaxActionArgs : args.size());
            n += U16(s, count);
            for (uint16_t i = 0; i < count; ++i)
                n += Child(args[i]->Serialize(s, nVersion));
        } else {
            uint16_t count = 0;
            n += U16(s, count);
            // More arguments than an action may carry: the rest could not be read in step.
            if (count > kMaxActionArgs)
                return -1;
            for (uint16_t i = 0; i < count; ++i) {
                // Each argument is pushed before it is read, so one that fails mid-read is still
                // owned and freed by Clear. Loaded arguments are appended after any already
                // present.
                auto* p = new STRU_ACTION_PARM();
                args.push_back(p);
                n += Child(p->Serialize(s, nVersion));
            }
        }
        // The flag byte exists only from data version 3 on; older data leaves byFlag as it is.
        if (nVersion >= 3)
            n += U8(s, byFlag);
        return n;
    } catch (...) {
        return -1;
    }
}

// -------------------------------------------------------------------------------------------------
// Event

STRU_GLOBAL_EVENT_INFO::STRU_GLOBAL_EVENT_INFO()
{
    // New events start with pack kind 6 and version 4, values that Equals compares.
    m_wPackKind = 6;
    m_wPackVersion = 4;
}

STRU_GLOBAL_EVENT_INFO::~STRU_GLOBAL_EVENT_INFO()
{
    // The condition tree is given back with Release, not delete.
    if (pCondition)
        pCondition->Release();
    for (STRU_GLOBAL_ACTION* a : actions)
        delete a;
}

STRU_GLOBAL_EVENT_INFO& STRU_GLOBAL_EVENT_INFO::operator=(const STRU_GLOBAL_EVENT_INFO& other)
{
    if (&other == this)
        return *this;
    dwId = other.dwId;
    byKind = other.byKind;
    // All 41 wide characters are copied and the last is forced to 0, so the name is terminated
    // even if the source's was not.
    std::wmemcpy(szName, other.szName, 41);
    szName[40] = 0;
    qwValue = other.qwValue;
    // The target gets a complex condition (kind 1) when it has none. Each source child is copied
    // and appended, so a target that already had children keeps them.
    if (other.pCondition) {
        if (!pCondition)
            pCondition = static_cast<KZ::CComplexCondition*>(CreateCondition(1));
        for (const KZ::ICondition* child : other.pCondition->Children())
            pCondition->Add(CopyCondition(child));
    }
    for (const STRU_GLOBAL_ACTION* a : other.actions) {
        auto* copy = new STRU_GLOBAL_ACTION();
        *copy = *a;
        actions.push_back(copy);
    }
    std::memcpy(byExtra, other.byExtra, sizeof(byExtra));
    return *this;
}

bool STRU_GLOBAL_EVENT_INFO::Equals(const STRU_GLOBAL_EVENT_INFO& other) const
{
    if (m_wPackKind != other.m_wPackKind || m_wPackVersion != other.m_wPackVersion || dwId != other.dwId ||
        byKind != other.byKind || qwValue != other.qwValue || std::wcsncmp(szName, other.szName, 41) != 0)
        return false;
    // The three extra bytes count only for kind 6, the only kind that serializes them.
    if (byKind == 6 && std::memcmp(byExtra, other.byExtra, sizeof(byExtra)) != 0)
        return false;
    if (!SameTree(pCondition, other.pCondition) || actions.size() != other.actions.size())
        return false;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]->Equals(*other.actions[i]))
            return false;
    }
    return true;
}

int STRU_GLOBAL_EVENT_INFO::Serialize(ISerialize* s, int nVersion)
{
    try {
        int n = 0;
        n += U16(s, m_wPackKind);
        // Storing always writes version 4; loading takes whatever the data holds.
        if (Storing(s))
            m_wPackVersion = 4;
        n += U16(s, m_wPackVersion);
        uint32_t id = MapId(dwId); // the record keeps its own id: the set indexes it by that
        n += U32(s, id);
        if (Loading(s))
            dwId = MapId(id);
        n += U8(s, byKind);
        n += WBuf(s, szName, 41);
        n += U64(s, qwValue);
        if (byKind == 6) {
            for (uint8_t& b : byExtra)
                n += U8(s, b);
        }
        if (Storing(s)) {
            size_t children = pCondition ? pCondition->Children().size() : 0;
            // Both counts are written as 16 bits, so more than 0xFFFF of either fails before any
            // count is written.
            if (children > 0xFFFF || actions.size() > 0xFFFF)
                return -1;
            uint16_t count = static_cast<uint16_t>(children);
            n += U16(s, count);
            for (size_t i = 0; i < children; ++i) {
                KZ::ICondition* c = pCondition->Children()[i];
                // Each child is preceded by its kind byte so loading can create the matching type.
                uint8_t kind = static_cast<uint8_t>(c->GetKind());
                n += U8(s, kind);
                n += Child(c->Serialize(s, nVersion));
            }
            uint16_t actionCount = static_cast<uint16_t>(actions.size());
            n += U16(s, actionCount);
            for (STRU_GLOBAL_ACTION* a : actions)
                n += Child(a->Serialize(s, nVersion));
            return n;
        }
        uint16_t count = 0;
        n += U16(s, count);
        CheckCount(s, count, 14);
        // A zero count leaves any existing condition untouched; otherwise it is released and
        // replaced by a new complex condition.
        if (count > 0) {
            if (pCondition)
                pCondition->Release();
            pCondition = static_cast<KZ::CComplexCondition*>(CreateCondition(1));
            for (uint16_t i = 0; i < count; ++i) {
                uint8_t kind = 0;
                n += U8(s, kind);
                // Any nonzero kind byte loads as kind 1 and zero as kind 0. The child joins the
                // tree before it is read, so a failed read leaves it owned by the tree.
                KZ::ICondition* c = CreateCondition(kind != 0 ? 1 : 0);
                pCondition->Add(c);
                n += Child(c->Serialize(s, nVersion));
            }
        }
        uint16_t actionCount = 0;
        n += U16(s, actionCount);
        CheckCount(s, actionCount, 6);
        for (uint16_t i = 0; i < actionCount; ++i) {
            // Loaded actions are appended after any already present, each pushed before it is
            // read.
            auto* a = new STRU_GLOBAL_ACTION();
            actions.push_back(a);
            n += Child(a->Serialize(s, nVersion));
        }
        return n;
    } catch (...) {
        return -1;
    }
}

// -------------------------------------------------------------------------------------------------
// Event set

CGameEventSet::CGameEventSet()
{
    m_wPackKind = 0;
    m_wPackVersion = 4;
}

// Delegating to the default constructor sets the pack header before CopyTo fills in the events.
CGameEventSet::CGameEventSet(const CGameEventSet& other) : CGameEventSet() { other.CopyTo(this); }

CGameEventSet& CGameEventSet::operator=(const CGameEventSet& other)
{
    // CopyTo ignores self-assignment and otherwise clears this set before copying.
    other.CopyTo(this);
    return *this;
}

CGameEventSet::~CGameEventSet() { Clear(); }

IGameEventSet::SlotMap* CGameEventSet::FindEvents(uint32_t id)
{
    auto it = m_index.find(id);
    // The pointer stays valid until Clear or until this id's entry is erased from m_index.
    return it == m_index.end() ? nullptr : &it->second;
}

STRU_GLOBAL_EVENT_INFO* CGameEventSet::GetEvent(uint32_t index) const
{
    return index < m_events.size() ? m_events[index] : nullptr;
}

void CGameEventSet::Clear()
{
    // Only m_events owns the events; m_index holds the same pointers, so it is cleared without
    // deleting.
    for (STRU_GLOBAL_EVENT_INFO* e : m_events)
        delete e;
    m_events.clear();
    m_index.clear();
}

bool CGameEventSet::AddEvent(STRU_GLOBAL_EVENT_INFO* pEvent)
{
    if (!pEvent)
        return false;
    // The slot key is the event's position at insertion, cast to 8 bits; slots order the events of
    // one id for firing.
    const uint8_t slot = static_cast<uint8_t>(m_events.size());
    m_events.push_back(pEvent);
    m_index[pEvent->dwId].emplace(slot, pEvent); // an occupied slot keeps its event
    return true;
}

bool CGameEventSet::RemoveEvent(uint32_t index)
{
    if (index >= m_events.size())
        return false;
    // Only the slot holding this exact pointer is erased. The id's entry stays even when it
    // becomes empty, which FireEvent treats as no events.
    STRU_GLOBAL_EVENT_INFO* ev = m_events[index];
    const uint32_t id = ev->dwId;
    m_events.erase(m_events.begin() + index);
    auto it = m_index.find(id);
    if (it != m_index.end()) {
        for (auto slot = it->second.begin(); slot != it->second.end(); ++slot) {
            if (slot->second == ev) {
                it->second.erase(slot);
                break;
            }
        }
    }
    delete ev;
    return true;
}

uint32_t CGameEventSet::FireEvent(uint32_t id, uint32_t context, IConditionChecker* pChecker,
                                  IGameActionExecutor* pExecutor)
{
    auto it = m_index.find(id);
    if (it == m_index.end() || it->second.empty())
        return kCondPassed;
    // Events of the id run in slot order. An event whose condition does not pass is skipped; one
    // without a condition always runs. Within an event, actions run until the executor returns
    // something other than kCondPassed. That value becomes the result and the event's remaining
    // actions are skipped, but later events still run. Example: if event A's first action returns
    // 7 and event B's returns 9, the result is 9.
    uint32_t result = kCondPassed;
    // Walk a snapshot of the slots: an executor may add events of this id while it runs (it must
    // not remove them).
    std::vector<STRU_GLOBAL_EVENT_INFO*> events;
    for (auto& slot : it->second)
        events.push_back(slot.second);
    for (STRU_GLOBAL_EVENT_INFO* ev : events) {
        if (ev->pCondition && ev->pCondition->Check(pChecker, 0, 0, context, 0, 0) != kCondPassed)
            continue;
        for (STRU_GLOBAL_ACTION* a : ev->actions) {
            // Without an executor no action runs and the result stays kCondPassed.
            if (!pExecutor)
                break;
            uint32_t r = pExecutor->Execute(a->dwKind, 0, &a->args);
            if (r != kCondPassed) {
                result = r;
                break;
            }
        }
    }
    return result;
}

void CGameEventSet::AddItemRule(KZ::ICondition* pTree)
{
    // Complex children (kind 1) are walked recursively; only leaves with code kCodeOwnItem and a
    // positive value add anything.
    for (int i = 0; i < pTree->GetCount(); ++i) {
        KZ::ICondition* child = pTree->GetAt(static_cast<uint16_t>(i));
        if (!child)
            continue;
        if (child->GetKind() == 1) {
            AddItemRule(child);
            continue;
        }
        if (child->GetCode() != kCodeOwnItem || child->GetValues() <= 0)
            continue;
        STRU_GLOBAL_EVENT_INFO* ev = nullptr;
        SlotMap* slots = FindEvents(kItemRuleEventId);
        // All item rules go to one event with id kItemRuleEventId. It is created with kind 1 on
        // first need; later rules use the event in the lowest slot.
        if (!slots || slots->empty()) {
            ev = new STRU_GLOBAL_EVENT_INFO();
            ev->dwId = kItemRuleEventId;
            ev->byKind = 1;
            AddEvent(ev);
        } else {
            ev = slots->begin()->second;
        }
        auto* action = new STRU_GLOBAL_ACTION();
        action->dwKind = kItemRuleActionKind;
        // The item id goes in as an 8-byte argument under kCodeItemId, on an action of kind
        // kItemRuleActionKind.
        action->AddArg(kCodeItemId, child->GetValues(), 8);
        ev->actions.push_back(action);
    }
}

bool CGameEventSet::AddConditionEvents(KZ::ICondition* pTree)
{
    // A null tree is ignored; the result is always true.
    if (pTree)
        AddItemRule(pTree);
    return true;
}

CGameEventSet* CGameEventSet::CopyTo(CGameEventSet* pTarget) const
{
    if (!pTarget || pTarget == this)
        return pTarget;
    // The target is cleared first. Each event is then deep-copied into a new one in the same
    // order, so the copy's slots match.
    pTarget->Clear();
    for (const STRU_GLOBAL_EVENT_INFO* e : m_events) {
        auto* copy = new STRU_GLOBAL_EVENT_INFO();
        try {
            *copy = *e;
        } catch (...) {
            // If a copy throws, the half-built event is deleted and the exception propagates,
            // leaving the target with the events copied so far.
            delete copy;
            throw;
        }
        pTarget->AddEvent(copy);
    }
    return pTarget;
}

bool CGameEventSet::Equals(const CGameEventSet& other) const
{
    if (m_events.size() != other.m_events.size())
        return false;
    for (size_t i = 0; i < m_events.size(); ++i) {
        if (!m_events[i]->Equals(*other.m_events[i]))
            return false;
    }
    return true;
}

int CGameEventSet::Serialize(ISerialize* s, int /*nVersion*/)
{
    try {
        int n = 0;
        // The pack header is written only for file-family serializers. Other families leave
        // m_wPackVersion as it is, and records are then read at that version.
        if (s->m_nFamily == SERIALIZE_FAMILY_FILE) {
            n += U16(s, m_wPackKind);
            if (Storing(s))
                m_wPackVersion = 4;
            n += U16(s, m_wPackVersion);
        }
        if (Storing(s)) {
            if (m_events.size() > 0xFFFF)
                return -1;
            uint16_t count = static_cast<uint16_t>(m_events.size());
            n += U16(s, count);
            for (STRU_GLOBAL_EVENT_INFO* e : m_events) {
                // Each record is preceded by its mapped id, although the record also carries its
                // own.
                uint32_t id = STRU_GLOBAL_EVENT_INFO::MapId(e->dwId);
                n += U32(s, id);
                n += Child(e->Serialize(s, m_wPackVersion));
            }
            return n;
        }
        // Loading replaces the whole set.
        Clear();
        uint16_t count = 0;
        n += U16(s, count);
        CheckCount(s, count, 4 + 21);
        for (uint16_t i = 0; i < count; ++i) {
            uint32_t id = 0;
            // The id read here is not kept; dwId comes from the record's own copy.
            n += U32(s, id);
            auto* e = new STRU_GLOBAL_EVENT_INFO();
            // The event joins the set before its result is checked, so a failed read still leaves
            // it owned and freed by Clear.
            int r = e->Serialize(s, m_wPackVersion);
            AddEvent(e); // what was read stays in the set
            n += Child(r);
        }
        return n;
    } catch (...) {
        return -1;
    }
}
