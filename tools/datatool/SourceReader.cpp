/*
 * Reads UTF-8 XML source files describing quests, NPCs and instances into in-memory records for
 * the data tool. Each public reader goes through ForEachSourceElement: it loads the file, checks
 * the root tag and passes each matching child to a lambda that fills one record and appends it to
 * `out`. Any bad value throws std::runtime_error through Bad, carrying the element's line, and the
 * error is turned into "path: line N: what". Records appended before the error stay in `out`.
 * Condition trees are built recursively: a cond element becomes a leaf, while all and any become
 * composites whose children are read the same way.
 */
#include "SourceReader.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "public/Trevalle/Basefun.h"

namespace {

[[noreturn]] void Bad(const TiXmlElement* el, const std::string& what)
{
    throw std::runtime_error("line " + std::to_string(el ? el->Row() : 0) + ": " + what);
}

// Presence only: an attribute with an empty value counts as present.
bool Has(const TiXmlElement* el, const char* name) { return el->Attribute(name) != nullptr; }

// strtoll with base 0 accepts "0x10" as 16 and "010" as 8. The whole value must parse, so "12abc"
// or an empty value throws, while a missing attribute yields `def`.
int64_t Num(const TiXmlElement* el, const char* name, int64_t def = 0)
{
    const char* v = el->Attribute(name);
    if (!v)
        return def;
    char* end = nullptr;
    long long n = std::strtoll(v, &end, 0);
    if (end == v || *end)
        Bad(el, std::string("attribute ") + name + " is not a number: " + v);
    return n;
}

uint64_t UNum(const TiXmlElement* el, const char* name, uint64_t def = 0)
{
    const char* v = el->Attribute(name);
    if (!v)
        return def;
    char* end = nullptr;
    unsigned long long n = std::strtoull(v, &end, 0);
    if (end == v || *end)
        Bad(el, std::string("attribute ") + name + " is not a number: " + v);
    return n;
}

// A missing attribute gives an empty string, the same result as an empty value.
std::wstring Wide(const TiXmlElement* el, const char* name)
{
    const char* v = el->Attribute(name);
    return v ? Utf8ToWide(v) : std::wstring();
}

std::wstring Text(const TiXmlElement* el)
{
    const char* t = el->GetText();
    return t ? Utf8ToWide(t) : std::wstring();
}

// `size` counts the terminator, so a size of 41 allows up to 40 characters and exactly 41 throws.
// The memset zeroes the whole array, so everything after the text is zero.
void CopyTo(wchar_t* dst, size_t size, const std::wstring& src, const TiXmlElement* el)
{
    if (src.size() >= size)
        Bad(el, "text longer than " + std::to_string(size - 1) + " characters");
    std::memset(dst, 0, size * sizeof(wchar_t));
    std::copy(src.begin(), src.end(), dst);
}

// Unlike Num, the attribute is required. Each part must be 0–65535. The trailing %c catches extra
// text: "3:4x" scans 3 items and "3" scans 1, so both throw.
uint32_t Code(const TiXmlElement* el, const char* name)
{
    const char* v = el->Attribute(name);
    if (!v)
        Bad(el, std::string("missing ") + name);
    unsigned type = 0, arg = 0;
    char tail = 0;
    if (std::sscanf(v, "%u:%u%c", &type, &arg, &tail) != 2 || type > 0xFFFF || arg > 0xFFFF)
        Bad(el, std::string("a code is written type:argument, not ") + v);
    return MakeCondCode(type, arg);
}

// A name yields its index in kNames, so ">=" is 0 and "不整除" is 13. Anything else goes through Num,
// so plain numbers work and other words throw.
int8_t Compare(const TiXmlElement* el, const char* name, int8_t def)
{
    const char* v = el->Attribute(name);
    if (!v)
        return def;
    static const char* const kNames[] = {">=", "<=", ">", "<", "=", "与", "或", "非",
                                         "加", "减", "乘", "除", "整除", "不整除"};
    for (int i = 0; i < 14; ++i) {
        if (std::strcmp(v, kNames[i]) == 0)
            return static_cast<int8_t>(i);
    }
    return static_cast<int8_t>(Num(el, name));
}

// Declared ahead so that ReadChildren and ReadCondition can call each other.
KZ::ICondition* ReadCondition(const TiXmlElement* el);

void ReadChildren(const TiXmlElement* el, KZ::ICondition* parent)
{
    // Only cond, all and any children become conditions; other tags such as action, arg, desc or
    // care are left for the caller to read.
    for (const TiXmlElement* c = el->FirstChildElement(); c; c = c->NextSiblingElement()) {
        const std::string tag = c->Value();
        if (tag == "cond" || tag == "all" || tag == "any")
            parent->Add(ReadCondition(c));
    }
}

KZ::ICondition* ReadCondition(const TiXmlElement* el)
{
    const std::string tag = el->Value();
    if (tag == "cond") {
        // The code attribute is required, cmp defaults to COND_GE and value to 0.
        KZ::ICondition* c = CreateCondition(0);
        c->SetCode(Code(el, "code"));
        c->SetCompare(Compare(el, "cmp", COND_GE));
        c->SetValues(Num(el, "value"));
        return c;
    }
    // Reached for all and any: any gives COND_OR, all gives COND_AND, and the children are read
    // recursively.
    KZ::ICondition* c = CreateCondition(1);
    c->SetCompare(tag == "any" ? COND_OR : COND_AND);
    ReadChildren(el, c);
    return c;
}

// A rule element: its own attributes, its conditions as children.
template <typename Rule>
Rule* ReadRule(const TiXmlElement* el)
{
    // Rule must accept both SetCompare and Add, since the rule itself is the parent for
    // ReadChildren. A mode of "any" gives OR, any other value gives AND, and with no mode the
    // compare is left untouched.
    auto* rule = new Rule();
    if (Has(el, "mode"))
        rule->SetCompare(static_cast<int8_t>(std::strcmp(el->Attribute("mode"), "any") == 0 ? COND_OR : COND_AND));
    ReadChildren(el, rule);
    return rule;
}

STRU_GLOBAL_ACTION* ReadAction(const TiXmlElement* el)
{
    auto* a = new STRU_GLOBAL_ACTION();
    a->dwKind = static_cast<uint32_t>(UNum(el, "kind"));
    a->byFlag = static_cast<uint8_t>(UNum(el, "flag"));
    for (const TiXmlElement* arg = el->FirstChildElement("arg"); arg; arg = arg->NextSiblingElement("arg")) {
        const uint32_t key = Code(arg, "code");
        // The special argument code takes its child conditions as one composite tree wrapped in an
        // action parameter; every other code takes a value and a width that defaults to 4.
        if (key == kCodeConditionArg) {
            KZ::ICondition* tree = CreateCondition(1);
            ReadChildren(arg, tree);
            auto* p = new STRU_ACTION_PARM();
            p->SetCondition(tree);
            a->args.push_back(p);
        } else {
            a->AddArg(key, Num(arg, "value"), static_cast<uint32_t>(UNum(arg, "width", 4)));
        }
    }
    // Checked after all arguments are added, so an overflow is reported once for the whole action.
    if (a->args.size() > kMaxActionArgs)
        Bad(el, "an action takes at most 64 arguments");
    return a;
}

void ReadEvents(const TiXmlElement* el, CGameEventSet& set)
{
    for (const TiXmlElement* e = el->FirstChildElement("event"); e; e = e->NextSiblingElement("event")) {
        auto* ev = new STRU_GLOBAL_EVENT_INFO();
        // The raw id is passed through MapId before it is stored.
        ev->dwId = STRU_GLOBAL_EVENT_INFO::MapId(static_cast<uint32_t>(UNum(e, "id")));
        ev->byKind = static_cast<uint8_t>(UNum(e, "kind"));
        ev->qwValue = UNum(e, "value");
        // The event name holds at most 40 characters.
        CopyTo(ev->szName, 41, Wide(e, "name"), e);
        for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            const std::string tag = c->Value();
            if (tag == "cond" || tag == "all" || tag == "any") {
                // The composite is created on the first condition child; later condition children
                // join it as siblings.
                if (!ev->pCondition)
                    ev->pCondition = static_cast<KZ::CComplexCondition*>(CreateCondition(1));
                ev->pCondition->Add(ReadCondition(c));
            } else if (tag == "action") {
                ev->actions.push_back(ReadAction(c));
            }
        }
        set.AddEvent(ev);
    }
}

// A missing element gives empty text, which is how dialogs without a text child are handled.
// Colour defaults to 0xFFFFFFFF, and all the element text becomes one run, or none if it is empty.
CFormatText Rich(const TiXmlElement* el)
{
    CFormatText t;
    if (!el)
        return t;
    STRU_FORMAT_TEXT run;
    run.colour = static_cast<uint32_t>(UNum(el, "color", 0xFFFFFFFFu));
    const std::wstring text = Text(el);
    if (!text.empty())
        t.AppendString(run, text);
    return t;
}

bool LoadDoc(TiXmlDocument& doc, const std::string& path, std::string& error)
{
    // The file is always parsed as UTF-8, whatever its declaration says.
    if (!doc.LoadFile(path.c_str(), TIXML_ENCODING_UTF8)) {
        error = path + ": " + doc.ErrorDesc() + " (line " + std::to_string(doc.ErrorRow()) + ")";
        return false;
    }
    return true;
}

void ReadQuest(const TiXmlElement* el, CTaskData& q)
{
    // The id is cast to 16 bits before the zero check, so "65536" becomes 0 and is rejected.
    q.m_wTaskId = static_cast<uint16_t>(UNum(el, "id"));
    if (q.m_wTaskId == 0)
        Bad(el, "a quest needs an id");
    if (Has(el, "name")) {
        std::wstring name = Wide(el, "name");
        if (name.size() >= kTaskNameCapacity)
            Bad(el, "a quest name holds at most 20 characters");
        q.m_name = name;
    }
    // The level defaults to 255 when absent.
    q.m_byLevel = static_cast<uint8_t>(UNum(el, "level", 255));
    q.m_cCategory = static_cast<int8_t>(Num(el, "category"));
    q.m_cLogVisibility = static_cast<int8_t>(Num(el, "log"));
    q.m_dwFlags = static_cast<uint32_t>(UNum(el, "flags"));
    q.m_wRingGroup = static_cast<uint16_t>(UNum(el, "ringGroup"));
    // Children are handled in document order; tags not listed here are skipped.
    for (const TiXmlElement* c = el->FirstChildElement(); c; c = c->NextSiblingElement()) {
        const std::string tag = c->Value();
        if (tag == "description")
            q.m_description = Rich(c);
        else if (tag == "story")
            q.m_story = Rich(c);
        else if (tag == "tracker")
            q.m_trackerText = Rich(c);
        else if (tag == "trackerDone")
            q.m_trackerTextOther = Rich(c);
        else if (tag == "extra")
            q.m_extraText = Text(c);
        else if (tag == "trigger") {
            // Beyond the shared rule attributes, a trigger reads flag, number and maxTimes.
            CTaskTrigger* t = ReadRule<CTaskTrigger>(c);
            t->m_bFlag = Num(c, "flag") != 0;
            t->m_nNumber = static_cast<int32_t>(Num(c, "number"));
            t->m_byC = static_cast<uint8_t>(UNum(c, "maxTimes"));
            q.SetTrigger(t);
        } else if (tag == "display") {
            q.SetDispCondition(ReadRule<CTaskDispCondition>(c));
        } else if (tag == "succeed") {
            CTaskSucceedCondition* s = ReadRule<CTaskSucceedCondition>(c);
            // Each desc child adds one description, marked as having text even when its text is
            // empty.
            for (const TiXmlElement* d = c->FirstChildElement("desc"); d; d = d->NextSiblingElement("desc")) {
                STRU_SUCCEED_CON_DESC desc;
                desc.bHasText = true;
                desc.text = Text(d);
                s->AddDescription(desc);
            }
            q.SetSucceedCondition(s);
        } else if (tag == "failed") {
            q.SetFailedCondition(ReadRule<CTaskFailedCondition>(c));
        } else if (tag == "award") {
            // The award is attached to the quest before its entries and items are read.
            auto* award = new CTaskAward();
            q.SetAward(award);
            for (const TiXmlElement* e = c->FirstChildElement("entry"); e; e = e->NextSiblingElement("entry"))
                award->AddEntry({static_cast<uint8_t>(UNum(e, "kind")), static_cast<uint8_t>(UNum(e, "detail")),
                                 Num(e, "value")});
            for (const TiXmlElement* e = c->FirstChildElement("item"); e; e = e->NextSiblingElement("item")) {
                STRU_AWARD_ITEM_INFO item;
                item.dwItem = static_cast<uint32_t>(UNum(e, "id"));
                // An item's chance defaults to 100.
                item.byC = static_cast<uint8_t>(UNum(e, "chance", 100));
                award->AddItem(item);
            }
            // Flag 1 follows showItems; flag 2 is set only when a text attribute exists.
            award->m_bFlags[1] = Num(c, "showItems") != 0;
            if (Has(c, "text")) {
                award->m_bFlags[2] = true;
                award->SetText(Wide(c, "text"));
            }
        } else if (tag == "events") {
            auto* set = new CGameEventSet();
            q.SetEvents(set);
            ReadEvents(c, *set);
        } else if (tag == "dialog") {
            auto* d = new CTaskDialogInfo();
            // Defaults: speaker -1 and display 1; the label holds up to 40 characters.
            d->m_nSpeaker = static_cast<int32_t>(Num(c, "speaker", -1));
            d->m_strSpeaker = Wide(c, "speakerName");
            d->m_byDisplay = static_cast<uint8_t>(UNum(c, "display", 1));
            CopyTo(d->m_szLabel, 41, Wide(c, "label"), c);
            d->m_text = Rich(c->FirstChildElement("text"));
            for (const TiXmlElement* o = c->FirstChildElement("option"); o; o = o->NextSiblingElement("option")) {
                auto* item = new STRU_DIALOG_OPTION_ITEM();
                item->text = Wide(o, "text");
                item->cKind = static_cast<int8_t>(Num(o, "kind"));
                item->qwValue = UNum(o, "value");
                d->AddOption(item);
            }
            const int32_t key = static_cast<int32_t>(Num(c, "key"));
            // AddDialog refuses a key already in use; the dialog is not taken in that case, so it
            // is deleted before throwing.
            if (!q.AddDialog(key, d)) {
                delete d;
                Bad(c, "dialogue key used twice");
            }
        } else if (tag == "item") {
            // Checked before writing, so byCount never passes kTaskItemSlots.
            if (q.m_items.byCount >= kTaskItemSlots)
                Bad(c, "a quest holds at most 12 items");
            STRU_TASK_ITEM_ENTRY& e = q.m_items.entries[q.m_items.byCount++];
            e.byKind = static_cast<uint8_t>(UNum(c, "kind"));
            e.dwId = static_cast<uint32_t>(UNum(c, "id"));
            // The count defaults to 1.
            e.wCount = static_cast<uint16_t>(UNum(c, "count", 1));
        }
    }
    // Every quest carries all its parts, empty where the source names none.
    if (!q.GetTrigger())
        q.SetTrigger(new CTaskTrigger());
    if (!q.GetDispCondition())
        q.SetDispCondition(new CTaskDispCondition());
    if (!q.GetSucceedCondition())
        q.SetSucceedCondition(new CTaskSucceedCondition());
    if (!q.GetFailedCondition())
        q.SetFailedCondition(new CTaskFailedCondition());
    if (!q.GetAward())
        q.SetAward(new CTaskAward());
    if (!q.GetEvents())
        q.SetEvents(new CGameEventSet());
}

// Loads a source file, checks its root element and hands each child of the
// given name to `read`; any error comes back as "path: what".
template <typename ReadOne>
bool ForEachSourceElement(const std::string& path, const char* rootName, const char* childName, std::string& error,
                          ReadOne read)
{
    TiXmlDocument doc;
    if (!LoadDoc(doc, path, error))
        return false;
    try {
        const TiXmlElement* root = doc.RootElement();
        if (!root || std::strcmp(root->Value(), rootName) != 0)
            Bad(root, std::string("the root element is <") + rootName + ">");
        // Only direct children with the given tag are read; other children are ignored.
        for (const TiXmlElement* el = root->FirstChildElement(childName); el; el = el->NextSiblingElement(childName))
            read(el);
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    return true;
}

} // namespace

bool ReadQuestSource(const std::string& path, std::vector<SourceQuest>& out, std::string& error)
{
    return ForEachSourceElement(path, "tasks", "task", error, [&](const TiXmlElement* el) {
        SourceQuest q;
        q.record = std::make_unique<CTaskData>();
        ReadQuest(el, *q.record);
        // daily and guild default to off, available to on.
        q.daily = Num(el, "daily") != 0;
        q.guild = Num(el, "guild") != 0;
        q.available = Num(el, "available", 1) != 0;
        out.push_back(std::move(q));
    });
}

bool ReadNpcSource(const std::string& path, std::vector<SourceNpc>& out, std::string& error)
{
    return ForEachSourceElement(path, "npcs", "npc", error, [&](const TiXmlElement* el) {
        SourceNpc n;
        n.record = std::make_unique<STRU_NPC_INFO>();
        STRU_NPC_INFO& npc = *n.record;
        // After the cast to 16 bits, a missing id or an id of 0 is rejected.
        npc.wW1 = static_cast<uint16_t>(UNum(el, "id"));
        if (npc.wW1 == 0)
            Bad(el, "an NPC needs an id");
        npc.cC1 = static_cast<int8_t>(Num(el, "kind"));
        npc.byC4 = static_cast<uint8_t>(UNum(el, "flag"));
        // The flag is also kept on the source entry alongside the record.
        n.flag = npc.byC4;
        // Scale defaults to 100. Name and title hold up to 20 characters and the greeting up to
        // 40.
        npc.nN5 = static_cast<int32_t>(Num(el, "scale", 100));
        CopyTo(npc.szName1, 21, Wide(el, "name"), el);
        CopyTo(npc.szName2, 21, Wide(el, "title"), el);
        CopyTo(npc.szText2, 41, Wide(el, "greeting"), el);
        for (const TiXmlElement* c = el->FirstChildElement(); c; c = c->NextSiblingElement()) {
            const std::string tag = c->Value();
            if (tag == "text")
                CopyTo(npc.szText1, 513, Text(c), c);
            else if (tag == "combat") {
                int i = 0;
                // At most 75 values are read; further v children are dropped without error.
                for (const TiXmlElement* v = c->FirstChildElement("v"); v && i < 75; v = v->NextSiblingElement("v"))
                    npc.nCombat[i++] = static_cast<int32_t>(Num(v, "value"));
            } else if (tag == "article") {
                STRU_NPC_BASE_SELLITEM_INFO a;
                a.dwValue1 = static_cast<uint32_t>(UNum(c, "id"));
                a.dwValue2 = static_cast<uint32_t>(UNum(c, "price"));
                // AddArticle refuses a group it cannot take, which becomes an error here.
                if (!npc.goods.AddArticle(static_cast<uint8_t>(UNum(c, "group")), a))
                    Bad(c, "an NPC sells from at most 4 groups");
            } else if (tag == "teleport") {
                auto* t = new STRU_NPC_TRANS_INFO();
                t->dwValues[0] = static_cast<uint32_t>(UNum(c, "map"));
                t->dwValues[1] = static_cast<uint32_t>(UNum(c, "point"));
                t->dwValues[2] = static_cast<uint32_t>(UNum(c, "cost"));
                ReadChildren(c, &t->condition);
                // A refused teleport is not taken by the NPC, so it is deleted before throwing.
                if (!npc.AddTeleport(t)) {
                    delete t;
                    Bad(c, "the same teleport twice");
                }
            } else if (tag == "skill") {
                STRU_NPC_SKILL_BASE_INFO s;
                s.dwValue1 = static_cast<uint32_t>(UNum(c, "id"));
                s.nValue2 = static_cast<int32_t>(Num(c, "level"));
                npc.AddSkill(s);
            } else if (tag == "show") {
                // The show element's condition children become members of one composite.
                npc.pFirstCondition = static_cast<KZ::CComplexCondition*>(CreateCondition(1));
                ReadChildren(c, npc.pFirstCondition);
            } else if (tag == "events") {
                ReadEvents(c, npc.events);
            }
        }
        out.push_back(std::move(n));
    });
}

bool ReadInstSource(const std::string& path, std::vector<std::unique_ptr<STRU_INST_INFO>>& out, std::string& error)
{
    return ForEachSourceElement(path, "instances", "instance", error, [&](const TiXmlElement* el) {
        auto inst = std::make_unique<STRU_INST_INFO>();
        inst->instanceId = static_cast<uint16_t>(UNum(el, "id"));
        CopyTo(inst->name, 41, Wide(el, "name"), el);
        inst->levelLimit = static_cast<uint8_t>(UNum(el, "levelLimit"));
        inst->progressTotal = static_cast<uint8_t>(UNum(el, "progressTotal"));
        inst->showProgress = static_cast<int32_t>(Num(el, "showProgress"));
        // The player count defaults to 255.
        inst->attribA = static_cast<uint8_t>(UNum(el, "players", 255));
        for (const TiXmlElement* c = el->FirstChildElement(); c; c = c->NextSiblingElement()) {
            const std::string tag = c->Value();
            if (tag == "text") {
                inst->text = Text(c);
            } else if (tag == "enter") {
                STRU_ENTER_POINT p;
                p.value1 = static_cast<uint32_t>(UNum(c, "map"));
                p.value2 = static_cast<uint32_t>(UNum(c, "point"));
                inst->enterPoints.push_back(p);
            } else if (tag == "userCond") {
                STRU_USER_COND u;
                u.value = static_cast<uint32_t>(UNum(c, "value"));
                CopyTo(u.text, 41, Wide(c, "name"), c);
                inst->userConds1.push_back(u);
            } else if (tag == "trigger") {
                STRU_INST_TRIGGER t;
                t.id = static_cast<uint16_t>(UNum(c, "id"));
                CopyTo(t.name, 41, Wide(c, "name"), c);
                // Only cond, all and any children enter the condition; the action and care
                // children are read by the two loops below.
                ReadChildren(c, t.condition);
                for (const TiXmlElement* a = c->FirstChildElement("action"); a; a = a->NextSiblingElement("action"))
                    t.actions.push_back(ReadAction(a));
                for (const TiXmlElement* w = c->FirstChildElement("care"); w; w = w->NextSiblingElement("care")) {
                    STRU_CARE_EVENT_INFO ev;
                    ev.cKind = static_cast<int8_t>(Num(w, "kind"));
                    ev.nValue1 = static_cast<int32_t>(Num(w, "a"));
                    ev.nValue2 = static_cast<int32_t>(Num(w, "b"));
                    t.careEvents.push_back(ev);
                }
                // A repeated trigger id is rejected before SetTrigger is called.
                if (inst->triggers.FindTrigger(t.id))
                    Bad(c, "trigger id used twice");
                inst->triggers.SetTrigger(t);
            }
        }
        out.push_back(std::move(inst));
    });
}
