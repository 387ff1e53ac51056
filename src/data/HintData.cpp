/*
 * Reads and writes guidance hints through the dataio helpers and gives the owning types deep
 * copies. Action lists are vectors of raw STRU_GLOBAL_ACTION pointers: ReleaseActions deletes
 * them, AppendCopies deep-copies them, and SerializeActionList writes a 16-bit count followed by
 * each action. STRU_HINT_INFO::Serialize chains the pieces in archive order: id, name, condition
 * tree, actions, dialogue list and care events. Each list is a 16-bit count followed by its
 * entries, and storing more than 0xFFFF entries calls Fail.
 */
#include "data/HintData.h"

#include "data/IdList.h"

#include <cwchar>
#include <utility>

#include "data/DataSerial.h"

using namespace dataio;

namespace {

// Passed to every action whatever the hint's own version, so the action bytes do not follow the
// hint version.
constexpr int kHintActionVersion = 4;

// The vector owns its pointers; clearing after the deletes leaves no dangling entries for a later
// append.
void ReleaseActions(std::vector<STRU_GLOBAL_ACTION*>& actions)
{
    for (STRU_GLOBAL_ACTION* a : actions)
        delete a;
    actions.clear();
}

void AppendCopies(std::vector<STRU_GLOBAL_ACTION*>& dst, const std::vector<STRU_GLOBAL_ACTION*>& src)
{
    for (const STRU_GLOBAL_ACTION* a : src) {
        // Each copy is pushed before it is filled, so the vector already owns it while the
        // assignment runs; dst keeps its earlier entries and the copies follow them.
        auto* copy = new STRU_GLOBAL_ACTION();
        dst.push_back(copy);
        *copy = *a;
    }
}

// On loading, new actions are appended to whatever the vector already holds, so a caller that
// wants only the archive's actions must empty it first.
int SerializeActionList(ISerialize* s, std::vector<STRU_GLOBAL_ACTION*>& actions)
{
    if (Storing(s) && actions.size() > 0xFFFF)
        Fail();
    uint16_t count = static_cast<uint16_t>(actions.size());
    int n = U16(s, count);
    if (Storing(s)) {
        for (STRU_GLOBAL_ACTION* a : actions)
            n += Child(a->Serialize(s, kHintActionVersion));
        return n;
    }
    CheckCount(s, count, 7);
    for (uint16_t i = 0; i < count; ++i) {
        auto* a = new STRU_GLOBAL_ACTION();
        actions.push_back(a);
        n += Child(a->Serialize(s, kHintActionVersion));
    }
    return n;
}

} // namespace

// ---- dialogue -----------------------------------------------------------------------------------

void STRU_HINT_DIALOG::Reset() { *this = STRU_HINT_DIALOG(); }

STRU_HINT_DIALOG& STRU_HINT_DIALOG::operator=(const STRU_HINT_DIALOG& o)
{
    if (&o == this)
        return *this;
    id = o.id;
    std::wmemcpy(text1, o.text1, 40);
    std::wmemcpy(windowName, o.windowName, 40);
    flag1 = o.flag1;
    std::wmemcpy(text2, o.text2, 100);
    area = o.area;
    rich1 = o.rich1;
    flag2 = o.flag2;
    byte1 = o.byte1;
    rich2 = o.rich2;
    byte2 = o.byte2;
    return *this;
}

bool STRU_HINT_DIALOG::operator==(const STRU_HINT_DIALOG& o) const
{
    // Texts compare with wcsncmp, so characters after a terminator are ignored here, although
    // operator= copies the buffers at full width.
    return id == o.id && std::wcsncmp(text1, o.text1, 40) == 0 && std::wcsncmp(windowName, o.windowName, 40) == 0 &&
           flag1 == o.flag1 && std::wcsncmp(text2, o.text2, 100) == 0 && area == o.area && rich1 == o.rich1 &&
           flag2 == o.flag2 && byte1 == o.byte1 && rich2 == o.rich2 && byte2 == o.byte2;
}

int STRU_HINT_DIALOG::Serialize(ISerialize* s, int nVersion)
{
    // Archive order differs from declaration order: the three texts first, the rect as left,
    // right, top, bottom, then the flags and bytes, and the two rich texts last.
    int n = U16(s, id);
    n += WBuf(s, text1, 40);
    n += WBuf(s, windowName, 40);
    n += WBuf(s, text2, 100);
    n += I32(s, area.left);
    n += I32(s, area.right);
    n += I32(s, area.top);
    n += I32(s, area.bottom);
    n += Bool(s, flag1);
    n += Bool(s, flag2);
    n += I8(s, byte1);
    n += U8(s, byte2);
    n += Child(rich1.Serialize(s, nVersion));
    n += Child(rich2.Serialize(s, nVersion));
    return n;
}

// ---- dialogue list ------------------------------------------------------------------------------

STRU_HINT_DIALOG* STRU_HINT_DIALOGS::GetDialog(uint16_t index)
{
    // GetDialog looks up by position and FindDialog by id; both return null when nothing matches.
    return index < dialogs.size() ? &dialogs[index] : nullptr;
}

STRU_HINT_DIALOG* STRU_HINT_DIALOGS::FindDialog(uint16_t id)
{
    return idlist::Find(dialogs, id);
}

bool STRU_HINT_DIALOGS::AddDialog(STRU_HINT_DIALOG dialog)
{
    // Put replaces a dialogue with the same id in place, or appends it and raises highestId, so
    // adding twice with one id leaves one entry.
    return idlist::Put(dialogs, highestId, dialog);
}

bool STRU_HINT_DIALOGS::RemoveDialog(uint16_t id)
{
    // Only the first dialogue with this id is erased, and the result is true even when none
    // matches.
    for (size_t i = 0; i < dialogs.size(); ++i) {
        if (dialogs[i].id == id) {
            dialogs.erase(dialogs.begin() + static_cast<ptrdiff_t>(i));
            break;
        }
    }
    // The highest id never wraps below 0 (an empty list or a dialogue with id 0).
    if (id == highestId && highestId > 0)
        --highestId;
    return true;
}

bool STRU_HINT_DIALOGS::RemoveDialogAt(uint16_t index)
{
    return idlist::RemoveAt(dialogs, highestId, index);
}

bool STRU_HINT_DIALOGS::SwapDialogs(uint16_t idA, uint16_t idB)
{
    return idlist::Swap(dialogs, idA, idB);
}

bool STRU_HINT_DIALOGS::SwapDialogsAt(uint16_t indexA, uint16_t indexB)
{
    return idlist::SwapAt(dialogs, indexA, indexB);
}

void STRU_HINT_DIALOGS::Clear()
{
    highestId = 0;
    dialogs.clear();
}

int STRU_HINT_DIALOGS::Serialize(ISerialize* s, int nVersion)
{
    // highestId goes first as 32 bits, then the 16-bit count; loading overwrites highestId with
    // the archived value and appends after any dialogues already present.
    int n = U32(s, highestId);
    if (Storing(s) && dialogs.size() > 0xFFFF)
        Fail();
    uint16_t count = static_cast<uint16_t>(dialogs.size());
    n += U16(s, count);
    if (Storing(s)) {
        for (const STRU_HINT_DIALOG& d : dialogs) {
            // Serialize is not const, so each dialogue is written from a copy.
            STRU_HINT_DIALOG tmp(d);
            n += Child(tmp.Serialize(s, nVersion));
        }
        return n;
    }
    CheckCount(s, count, 2 + 6 + 16 + 4 + 2);
    for (uint16_t i = 0; i < count; ++i) {
        STRU_HINT_DIALOG tmp;
        n += Child(tmp.Serialize(s, nVersion));
        dialogs.push_back(tmp);
    }
    return n;
}

// ---- old action list ----------------------------------------------------------------------------

STRU_HINT_ACTS::STRU_HINT_ACTS(const STRU_HINT_ACTS& o) : ISerializeObject() { AppendCopies(actions, o.actions); }

STRU_HINT_ACTS& STRU_HINT_ACTS::operator=(const STRU_HINT_ACTS& o)
{
    if (&o != this) {
        ReleaseActions(actions);
        AppendCopies(actions, o.actions);
    }
    return *this;
}

STRU_HINT_ACTS::~STRU_HINT_ACTS() { ReleaseActions(actions); }

int STRU_HINT_ACTS::Serialize(ISerialize* s, int) { return SerializeActionList(s, actions); }

// ---- hint ---------------------------------------------------------------------------------------

STRU_HINT_INFO::STRU_HINT_INFO(const STRU_HINT_INFO& o) : ISerializeObject()
{
    // Reset gives the new object a condition tree before operator= copies the source's tree into
    // it.
    Reset();
    *this = o;
}

STRU_HINT_INFO::~STRU_HINT_INFO()
{
    if (condition) {
        condition->Clear();
        condition->Release();
    }
    ReleaseActions(actions);
}

void STRU_HINT_INFO::Reset()
{
    id = 0;
    std::wmemset(name, 0, 41);
    if (condition)
        condition->Release();
    // Every reset hint holds a new condition from CreateCondition(1), so condition is non-null
    // after construction.
    condition = static_cast<KZ::CComplexCondition*>(CreateCondition(1));
    dialogs.Clear();
    ReleaseActions(actions);
    careEvents.clear();
}

STRU_HINT_INFO& STRU_HINT_INFO::operator=(const STRU_HINT_INFO& o)
{
    if (&o == this)
        return *this;
    CopyWide(name, 41, o.name, 40);
    id = o.id;
    if (!condition)
        condition = static_cast<KZ::CComplexCondition*>(CreateCondition(1));
    if (o.condition)
        *condition = *o.condition;
    dialogs = o.dialogs;
    // The target's own actions go first: an assignment must not keep them in front of the copies.
    ReleaseActions(actions);
    AppendCopies(actions, o.actions);
    careEvents = o.careEvents;
    return *this;
}

bool STRU_HINT_INFO::SameAs(const STRU_HINT_INFO& o) const
{
    if (id != o.id || std::wcsncmp(name, o.name, 41) != 0 || !(dialogs == o.dialogs) || careEvents != o.careEvents)
        return false;
    if (!condition || !o.condition || !condition->TreeEquals(*o.condition))
        return false;
    if (actions.size() != o.actions.size())
        return false;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]->Equals(*o.actions[i]))
            return false;
    }
    return true;
}

int STRU_HINT_INFO::Serialize(ISerialize* s, int v)
{
    int n = U16(s, id);
    n += WBuf(s, name, 41);
    // The last slot is forced to 0 after reading or writing, so name stays terminated even if the
    // archive filled all 41 characters.
    name[40] = 0;
    if (!condition)
        condition = static_cast<KZ::CComplexCondition*>(CreateCondition(1));
    n += Child(condition->Serialize(s, v));
    // Versions below 2 go through a STRU_HINT_ACTS holder passed to Child: storing copies the
    // actions into it, and loading replaces this hint's actions with what it read. From version 2
    // the list is handled directly, and loading appends.
    if (v < 2) {
        STRU_HINT_ACTS old;
        if (Storing(s))
            AppendCopies(old.actions, actions);
        n += Child(old.Serialize(s, v));
        if (Loading(s)) {
            ReleaseActions(actions);
            AppendCopies(actions, old.actions);
        }
    } else {
        n += SerializeActionList(s, actions);
    }
    n += Child(dialogs.Serialize(s, v));
    if (Storing(s) && careEvents.size() > 0xFFFF)
        Fail();
    uint16_t count = static_cast<uint16_t>(careEvents.size());
    n += U16(s, count);
    if (Storing(s)) {
        for (STRU_CARE_EVENT_INFO& e : careEvents)
            n += Child(e.Serialize(s, v));
        return n;
    }
    // 9 matches the one I8 and two I32 that each care event reads.
    CheckCount(s, count, 9);
    for (uint16_t i = 0; i < count; ++i) {
        STRU_CARE_EVENT_INFO e;
        n += Child(e.Serialize(s, v));
        careEvents.push_back(e);
    }
    return n;
}
