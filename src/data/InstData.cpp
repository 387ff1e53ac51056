/*
 * Serializes dungeon instance records and their triggers with the dataio helpers, and gives the
 * owning types deep copies and comparisons. Actions are raw STRU_GLOBAL_ACTION pointers, cloned,
 * compared and freed by the helpers in the anonymous namespace and always serialized at
 * kActionVersion. An instance record writes its fields through SerializeFields, whose layout
 * depends on the archive version. Up to version 3 the trigger set sits inside the fields, and from
 * version 4 STRU_INST_INFO appends it after them. Trigger sets keep maxId beside the list, mostly
 * through the idlist helpers.
 */
#include "data/InstData.h"

#include "data/IdList.h"

#include <cwchar>
#include <utility>

#include "data/DataSerial.h"

using namespace dataio;

const wchar_t* const INST_DATA_FILE = L"data/Inst/Inst.dat";
const wchar_t* const INST_CLIENT_FILE = L"data/Inst/InstC.dat";

namespace {

constexpr int kActionVersion = 4; // actions of instance triggers always carry their flag byte

void DeleteActions(std::vector<STRU_GLOBAL_ACTION*>& actions)
{
    for (STRU_GLOBAL_ACTION* a : actions)
        delete a;
    actions.clear();
}

void CloneActions(std::vector<STRU_GLOBAL_ACTION*>& dst, const std::vector<STRU_GLOBAL_ACTION*>& src)
{
    for (const STRU_GLOBAL_ACTION* a : src) {
        // Null entries are skipped, so the copy can hold fewer actions than the source.
        if (!a)
            continue;
        auto* copy = new STRU_GLOBAL_ACTION();
        dst.push_back(copy);
        *copy = *a;
    }
}

// Requires the same length and pairwise Equals in order; the same actions in another order compare
// different.
bool SameActions(const std::vector<STRU_GLOBAL_ACTION*>& a, const std::vector<STRU_GLOBAL_ACTION*>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i]->Equals(*b[i]))
            return false;
    }
    return true;
}

int SerializeActions(ISerialize* s, std::vector<STRU_GLOBAL_ACTION*>& actions)
{
    int n = 0;
    // Counts are 16 bits: a longer list stores its first 65535 entries and says so.
    uint16_t count = static_cast<uint16_t>(actions.size());
    n += U16(s, count);
    if (Storing(s)) {
        for (uint16_t i = 0; i < count; ++i) {
            // A null action calls Fail instead of being written.
            if (!actions[i])
                Fail();
            n += Child(actions[i]->Serialize(s, kActionVersion));
        }
        return n;
    }
    // Loading appends after any actions the vector already holds.
    CheckCount(s, count, 6);
    for (uint16_t i = 0; i < count; ++i) {
        auto* a = new STRU_GLOBAL_ACTION();
        actions.push_back(a);
        n += Child(a->Serialize(s, kActionVersion));
    }
    return n;
}

// T must be default-constructible and copyable; loading serializes each entry into a fresh T and
// appends a copy after any entries already in the list.
template <typename T>
int SerializeValueList(ISerialize* s, std::vector<T>& list, int nVersion, uint32_t minBytes)
{
    int n = 0;
    uint16_t count = static_cast<uint16_t>(list.size());
    n += U16(s, count);
    if (Storing(s)) {
        for (uint16_t i = 0; i < count; ++i)
            n += Child(list[i].Serialize(s, nVersion));
        return n;
    }
    CheckCount(s, count, minBytes);
    for (uint16_t i = 0; i < count; ++i) {
        T e;
        n += Child(e.Serialize(s, nVersion));
        list.push_back(e);
    }
    return n;
}

// The same shape for bare 16-bit values, two bytes each.
int SerializeWords(ISerialize* s, std::vector<uint16_t>& list)
{
    int n = 0;
    uint16_t count = static_cast<uint16_t>(list.size());
    n += U16(s, count);
    if (Storing(s)) {
        for (uint16_t i = 0; i < count; ++i)
            n += U16(s, list[i]);
        return n;
    }
    CheckCount(s, count, 2);
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t v = 0;
        n += U16(s, v);
        list.push_back(v);
    }
    return n;
}

} // namespace

// ---- small records ------------------------------------------------------------------------------

int STRU_CARE_EVENT_INFO::Serialize(ISerialize* s, int)
{
    // Nine bytes: the I8 kind, then the two 32-bit values, matching the 9 passed wherever
    // care-event lists load.
    int n = I8(s, cKind);
    n += I32(s, nValue1);
    n += I32(s, nValue2);
    return n;
}

STRU_USER_COND& STRU_USER_COND::operator=(const STRU_USER_COND& o)
{
    if (&o != this) {
        value = o.value;
        CopyWide(text, 41, o.text, 40);
    }
    return *this;
}

int STRU_USER_COND::Serialize(ISerialize* s, int)
{
    int n = U32(s, value);
    n += WBuf(s, text, 41);
    return n;
}

bool STRU_USER_COND::operator==(const STRU_USER_COND& o) const
{
    return value == o.value && std::wcsncmp(text, o.text, 41) == 0;
}

int STRU_ENTER_POINT::Serialize(ISerialize* s, int)
{
    // Two 32-bit values, the 8 bytes passed when enter-point lists load.
    int n = U32(s, value1);
    n += U32(s, value2);
    return n;
}

// ---- action list --------------------------------------------------------------------------------

STRU_INST_ACTS& STRU_INST_ACTS::operator=(const STRU_INST_ACTS& o)
{
    if (&o != this) {
        // Clear deletes the current actions first, so assignment replaces the list rather than
        // appending to it.
        Clear();
        CloneActions(actions, o.actions);
    }
    return *this;
}

void STRU_INST_ACTS::Clear() { DeleteActions(actions); }

int STRU_INST_ACTS::Serialize(ISerialize* s, int) { return SerializeActions(s, actions); }

// ---- trigger ------------------------------------------------------------------------------------

STRU_INST_TRIGGER::STRU_INST_TRIGGER() : condition(CreateCondition(1)) {}

// The copy starts like a default trigger; operator= then clears that and rebuilds everything from
// o.
STRU_INST_TRIGGER::STRU_INST_TRIGGER(const STRU_INST_TRIGGER& o) : ISerializeObject(), condition(CreateCondition(1))
{
    *this = o;
}

STRU_INST_TRIGGER::~STRU_INST_TRIGGER() { Clear(); }

void STRU_INST_TRIGGER::Clear()
{
    // Only a condition whose GetKind is 0 or 1 is cleared and released; the pointer is nulled
    // either way.
    if (condition && (condition->GetKind() == 0 || condition->GetKind() == 1)) {
        condition->Clear();
        condition->Release();
    }
    condition = nullptr;
    DeleteActions(actions);
    careEvents.clear();
}

// Reset zeroes the id and name and rebuilds the condition, but leaves actions and care events as
// they are.
void STRU_INST_TRIGGER::Reset()
{
    id = 0;
    std::wmemset(name, 0, 41);
    if (condition) {
        condition->Clear();
        condition->Release();
    }
    condition = CreateCondition(1);
}

STRU_INST_TRIGGER& STRU_INST_TRIGGER::operator=(const STRU_INST_TRIGGER& o)
{
    if (&o == this)
        return *this;
    // Clear frees the old condition and actions first; a new condition is then made even when o
    // has none, so the copy never has a null condition.
    Clear();
    CopyWide(name, 41, o.name, 40);
    id = o.id;
    condition = CreateCondition(1);
    if (o.condition)
        condition->CopyFrom(o.condition);
    CloneActions(actions, o.actions);
    careEvents = o.careEvents;
    return *this;
}

bool STRU_INST_TRIGGER::operator==(const STRU_INST_TRIGGER& o) const
{
    // When either side lacks a condition, the two match only if both lack one; Equals must return
    // exactly 1.
    const bool sameCondition = (condition && o.condition) ? condition->Equals(o.condition) == 1
                                                          : condition == o.condition;
    return id == o.id && std::wcsncmp(name, o.name, 41) == 0 && sameCondition && SameActions(actions, o.actions) &&
           careEvents == o.careEvents;
}

int STRU_INST_TRIGGER::Serialize(ISerialize* s, int nVersion)
{
    int n = U16(s, id);
    n += WBuf(s, name, 41);
    if (!condition)
        condition = CreateCondition(1);
    n += Child(condition->Serialize(s, nVersion));
    n += SerializeActions(s, actions);
    n += SerializeValueList(s, careEvents, nVersion, 9);
    return n;
}

// ---- trigger set --------------------------------------------------------------------------------

STRU_INST_TRIGGERS& STRU_INST_TRIGGERS::operator=(const STRU_INST_TRIGGERS& o)
{
    if (&o != this) {
        maxId = o.maxId;
        triggers = o.triggers;
    }
    return *this;
}

// Replaces a trigger with the same id, or appends it and raises maxId.
bool STRU_INST_TRIGGERS::SetTrigger(const STRU_INST_TRIGGER& trigger)
{
    return idlist::Put(triggers, maxId, trigger);
}

STRU_INST_TRIGGER* STRU_INST_TRIGGERS::FindTrigger(uint16_t id)
{
    return idlist::Find(triggers, id);
}

bool STRU_INST_TRIGGERS::RemoveTrigger(uint16_t id)
{
    // Only the first match is erased, and the result is true even when none is found; maxId drops
    // by one only when the removed id equals it.
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].id == id) {
            triggers.erase(triggers.begin() + static_cast<ptrdiff_t>(i));
            if (id == maxId)
                --maxId;
            break;
        }
    }
    return true;
}

bool STRU_INST_TRIGGERS::RemoveTriggerAt(uint16_t index)
{
    return idlist::RemoveAt(triggers, maxId, index);
}

bool STRU_INST_TRIGGERS::SwapTriggers(uint16_t idA, uint16_t idB)
{
    return idlist::Swap(triggers, idA, idB);
}

bool STRU_INST_TRIGGERS::SwapTriggersAt(uint16_t indexA, uint16_t indexB)
{
    return idlist::SwapAt(triggers, indexA, indexB);
}

void STRU_INST_TRIGGERS::Clear()
{
    maxId = 0;
    triggers.clear();
}

int STRU_INST_TRIGGERS::Serialize(ISerialize* s, int nVersion)
{
    int n = U32(s, maxId);
    uint16_t count = static_cast<uint16_t>(triggers.size());
    n += U16(s, count);
    if (Storing(s)) {
        for (uint16_t i = 0; i < count; ++i)
            n += Child(triggers[i].Serialize(s, nVersion));
        return n;
    }
    CheckCount(s, count, 2 + 2 + 6 + 2 + 2);
    for (uint16_t i = 0; i < count; ++i) {
        // Each trigger loads into a fresh object, and a copy is appended; the copy constructor
        // builds its own condition and clones the actions, and fresh's are freed when it goes out
        // of scope.
        STRU_INST_TRIGGER fresh;
        n += Child(fresh.Serialize(s, nVersion));
        triggers.push_back(fresh);
    }
    return n;
}

// ---- instance -----------------------------------------------------------------------------------

void STRU_INST_INFO_BASE::Reset()
{
    // These values match the member initializers; Reset leaves enterPoints and the two word lists
    // as they are.
    attribA = 255;
    attribB = attribC = 0;
    attribD = attribE = attribF = attribG = attribH = attribI = 255;
    attribJ = attribK = 0;
    attribL = 1;
    attribM = 0;
    attribN = attribO = 0;
    attribP = 0;
    showProgress = 0;
    levelLimit = progressTotal = 0;
    instanceId = 0;
    std::wmemset(name, 0, 41);
    userConds1.clear();
    userConds2.clear();
    attribQ = 0;
    text.clear();
}

STRU_INST_INFO_BASE& STRU_INST_INFO_BASE::operator=(const STRU_INST_INFO_BASE& o)
{
    if (&o == this)
        return *this;
    attribA = o.attribA;
    attribB = o.attribB;
    attribC = o.attribC;
    attribD = o.attribD;
    attribE = o.attribE;
    attribF = o.attribF;
    attribG = o.attribG;
    attribH = o.attribH;
    attribI = o.attribI;
    enterPoints = o.enterPoints;
    attribJ = o.attribJ;
    attribK = o.attribK;
    wordList1 = o.wordList1;
    wordList2 = o.wordList2;
    attribL = o.attribL;
    attribM = o.attribM;
    attribN = o.attribN;
    attribO = o.attribO;
    attribP = o.attribP;
    showProgress = o.showProgress;
    levelLimit = o.levelLimit;
    progressTotal = o.progressTotal;
    instanceId = o.instanceId;
    CopyWide(name, 41, o.name, 40);
    userConds1 = o.userConds1;
    userConds2 = o.userConds2;
    attribQ = o.attribQ;
    text = o.text;
    return *this;
}

// Compares every base field, with name read only up to its terminator.
bool STRU_INST_INFO_BASE::SameAs(const STRU_INST_INFO_BASE& o) const
{
    return attribA == o.attribA && attribB == o.attribB && attribC == o.attribC && attribD == o.attribD &&
           attribE == o.attribE && attribF == o.attribF && attribG == o.attribG && attribH == o.attribH &&
           attribI == o.attribI && enterPoints == o.enterPoints && attribJ == o.attribJ && attribK == o.attribK &&
           wordList1 == o.wordList1 && wordList2 == o.wordList2 && attribL == o.attribL && attribM == o.attribM &&
           attribN == o.attribN && attribO == o.attribO && attribP == o.attribP && showProgress == o.showProgress &&
           levelLimit == o.levelLimit && progressTotal == o.progressTotal && instanceId == o.instanceId &&
           std::wcsncmp(name, o.name, 41) == 0 && userConds1 == o.userConds1 && userConds2 == o.userConds2 &&
           attribQ == o.attribQ && text == o.text;
}

int STRU_INST_INFO_BASE::Serialize(ISerialize* s, int nVersion)
{
    // Up to version 3, loading reads the archived set into this local and drops it, and storing
    // writes an empty set there.
    STRU_INST_TRIGGERS discarded; // a base record carries no triggers of its own
    return SerializeFields(s, nVersion, &discarded);
}

// Version 3 writes the id, name, both user-condition lists, attribQ, the trigger set, the fixed
// block, attribL to showProgress, the enter points and the word lists. Version 4 drops the inline
// trigger set and adds levelLimit, progressTotal and text. Version 1 has neither the attribL block
// nor the word lists.
int STRU_INST_INFO_BASE::SerializeFields(ISerialize* s, int v, STRU_INST_TRIGGERS* triggers)
{
    int n = U16(s, instanceId);
    n += WBuf(s, name, 41);
    n += SerializeValueList(s, userConds1, v, 6);
    n += SerializeValueList(s, userConds2, v, 6);
    n += U32(s, attribQ);
    // triggers must be non-null here for versions up to 3.
    if (v <= 3)
        n += Child(triggers->Serialize(s, v));
    // Archive order is not declaration order: attribN follows attribC and attribD follows attribI,
    // so keep this sequence when adding fields.
    n += U8(s, attribA);
    n += U32(s, attribB);
    n += U32(s, attribC);
    n += U32(s, attribN);
    n += U8(s, attribE);
    n += U8(s, attribF);
    n += U8(s, attribG);
    n += U8(s, attribH);
    n += U8(s, attribI);
    n += U8(s, attribD);
    n += I32(s, attribJ);
    n += I32(s, attribK);
    if (v >= 3) {
        n += U8(s, attribL);
        n += U8(s, attribM);
        n += U32(s, attribO);
        n += I32(s, attribP);
        n += I32(s, showProgress);
    }
    if (v >= 4) {
        n += U8(s, levelLimit);
        n += U8(s, progressTotal);
        n += WStr(s, text);
    }
    n += SerializeValueList(s, enterPoints, v, 8);
    if (v >= 2) {
        n += SerializeWords(s, wordList1);
        n += SerializeWords(s, wordList2);
    }
    return n;
}

STRU_INST_INFO& STRU_INST_INFO::operator=(const STRU_INST_INFO& o)
{
    if (&o != this) {
        // Copies the base fields through the base operator=, then makes a deep copy of the trigger
        // set.
        STRU_INST_INFO_BASE::operator=(o);
        triggers = o.triggers;
    }
    return *this;
}

STRU_INST_INFO& STRU_INST_INFO::operator=(const STRU_INST_INFO_BASE& o)
{
    STRU_INST_INFO_BASE::operator=(o);
    // Assigning a plain base record empties the triggers, since the base carries none.
    triggers.Clear();
    return *this;
}

int STRU_INST_INFO::Serialize(ISerialize* s, int nVersion)
{
    int n = SerializeFields(s, nVersion, &triggers);
    // From version 4 the triggers come last, after the word lists; earlier versions read them
    // inside SerializeFields.
    if (nVersion >= 4)
        n += Child(triggers.Serialize(s, nVersion));
    return n;
}
