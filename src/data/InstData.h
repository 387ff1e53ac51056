/*
 * Declares the instance records and their parts. User conditions and entry points are plain value
 * records with a virtual Serialize. The action holder and each trigger own raw STRU_GLOBAL_ACTION
 * pointers, and a trigger also owns a condition. A trigger set keeps its triggers by value beside
 * maxId. STRU_INST_INFO_BASE holds every instance field, and STRU_INST_INFO adds the trigger set,
 * which its Serialize places inside or after the base fields depending on the version.
 */
#pragma once
// Dungeon instance records: identity and limits, entry points, user conditions and triggers.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Condition.h"
#include "data/GameEvent.h"
#include "data/HintCareEvent.h"

extern const wchar_t* const INST_DATA_FILE;   // "data/Inst/Inst.dat"
extern const wchar_t* const INST_CLIENT_FILE; // "data/Inst/InstC.dat"

// Not an ISerializeObject; it serializes itself through its own virtual Serialize as a 32-bit
// value and a 41-wide text.
struct STRU_USER_COND {
    STRU_USER_COND() = default;
    // Copying goes through operator=, which copies the text with CopyWide.
    STRU_USER_COND(const STRU_USER_COND& o) { *this = o; }
    STRU_USER_COND& operator=(const STRU_USER_COND& o);
    virtual ~STRU_USER_COND() = default;
    virtual int Serialize(ISerialize* pSerialize, int nVersion);
    bool operator==(const STRU_USER_COND& o) const;

    uint32_t value = 0;
    wchar_t text[41] = {};
};

// Eight bytes in the archive: two 32-bit values.
struct STRU_ENTER_POINT {
    virtual ~STRU_ENTER_POINT() = default;
    virtual int Serialize(ISerialize* pSerialize, int nVersion);
    void Clear() { value1 = value2 = 0; }
    bool operator==(const STRU_ENTER_POINT& o) const { return value1 == o.value1 && value2 == o.value2; }

    uint32_t value1 = 0;
    uint32_t value2 = 0;
};

struct STRU_INST_ACTS : public ISerializeObject {
    STRU_INST_ACTS() = default;
    STRU_INST_ACTS(const STRU_INST_ACTS& o) : ISerializeObject() { *this = o; }
    STRU_INST_ACTS& operator=(const STRU_INST_ACTS& o);
    ~STRU_INST_ACTS() override { Clear(); }
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    void Clear();

    std::vector<STRU_GLOBAL_ACTION*> actions;
};

struct STRU_INST_TRIGGER : public ISerializeObject {
    STRU_INST_TRIGGER();
    STRU_INST_TRIGGER(const STRU_INST_TRIGGER& o);
    STRU_INST_TRIGGER& operator=(const STRU_INST_TRIGGER& o);
    ~STRU_INST_TRIGGER() override;
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    void Clear();
    void Reset();
    bool operator==(const STRU_INST_TRIGGER& o) const;

    uint16_t id = 0;
    wchar_t name[41] = {};
    // Owned: created by the constructors and operator=, and by Reset and Serialize. Clear releases
    // it only for GetKind 0 or 1 and then nulls it.
    KZ::ICondition* condition = nullptr;
    std::vector<STRU_GLOBAL_ACTION*> actions;
    std::vector<STRU_CARE_EVENT_INFO> careEvents;
};

struct STRU_INST_TRIGGERS : public ISerializeObject {
    STRU_INST_TRIGGERS() = default;
    STRU_INST_TRIGGERS(const STRU_INST_TRIGGERS& o) : ISerializeObject() { *this = o; }
    STRU_INST_TRIGGERS& operator=(const STRU_INST_TRIGGERS& o);
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    // Compares maxId too, so two sets with the same triggers but different maxId differ.
    bool operator==(const STRU_INST_TRIGGERS& o) const { return maxId == o.maxId && triggers == o.triggers; }

    int GetCount() const { return static_cast<int>(triggers.size()); }
    bool SetTrigger(const STRU_INST_TRIGGER& trigger);
    STRU_INST_TRIGGER* FindTrigger(uint16_t id);
    bool RemoveTrigger(uint16_t id);
    bool RemoveTriggerAt(uint16_t index);
    bool SwapTriggers(uint16_t idA, uint16_t idB);
    bool SwapTriggersAt(uint16_t indexA, uint16_t indexB);
    // Decrements with no check, so at maxId 0 it returns 4294967295.
    uint32_t DecreaseMaxId() { return --maxId; }
    void Clear();

    // The highest trigger id given so far, raised by SetTrigger and lowered by the remove methods;
    // it is written before the list.
    uint32_t maxId = 0;
    std::vector<STRU_INST_TRIGGER> triggers;
};

struct STRU_INST_INFO_BASE : public ISerializeObject {
    STRU_INST_INFO_BASE() { Reset(); }
    STRU_INST_INFO_BASE(const STRU_INST_INFO_BASE& o) : ISerializeObject() { *this = o; }
    STRU_INST_INFO_BASE& operator=(const STRU_INST_INFO_BASE& o);
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    void Reset();
    bool SameAs(const STRU_INST_INFO_BASE& o) const;

    // These defaults of 255, and attribL's 1, are the values Reset restores.
    uint8_t attribA = 255;
    uint32_t attribB = 0;
    uint32_t attribC = 0;
    uint8_t attribD = 255;
    uint8_t attribE = 255, attribF = 255, attribG = 255, attribH = 255, attribI = 255;
    std::vector<STRU_ENTER_POINT> enterPoints;
    int32_t attribJ = 0;
    int32_t attribK = 0;
    // Archived only from version 2 on, as 16-bit values.
    std::vector<uint16_t> wordList1;
    std::vector<uint16_t> wordList2;
    // attribL, attribM, attribO, attribP and showProgress are archived only from version 3 on.
    uint8_t attribL = 1;
    uint8_t attribM = 0;
    uint32_t attribN = 0;
    uint32_t attribO = 0;
    int32_t attribP = 0;
    int32_t showProgress = 0;
    // Both are archived as single bytes from version 4 on.
    uint8_t levelLimit = 0;
    uint8_t progressTotal = 0;
    uint16_t instanceId = 0;
    wchar_t name[41] = {};
    std::vector<STRU_USER_COND> userConds1;
    std::vector<STRU_USER_COND> userConds2;
    uint32_t attribQ = 0;
    // Archived only from version 4 on.
    std::wstring text;

protected:
    // The fields in archive order; `triggers` is the set read or written at the spots that carry one.
    int SerializeFields(ISerialize* s, int nVersion, STRU_INST_TRIGGERS* triggers);
};

struct STRU_INST_INFO : public STRU_INST_INFO_BASE {
    STRU_INST_INFO() = default;
    STRU_INST_INFO(const STRU_INST_INFO& o) : STRU_INST_INFO_BASE(o), triggers(o.triggers) {}
    STRU_INST_INFO& operator=(const STRU_INST_INFO& o);
    STRU_INST_INFO& operator=(const STRU_INST_INFO_BASE& o);
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool SameAs(const STRU_INST_INFO& o) const { return STRU_INST_INFO_BASE::SameAs(o) && triggers == o.triggers; }

    // Written inside the base fields up to version 3, and after them from version 4.
    STRU_INST_TRIGGERS triggers;
};
