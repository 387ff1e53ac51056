/*
 * Declares the game event data types: actions with owned argument lists, and events holding an id,
 * name, value, optional condition tree and owned actions. It also declares an event set that owns
 * events and finds them by id. IGameEventSet is the interface the game logic uses, and
 * CGameEventSet implements it, adding editing, copying, comparing and serialization.
 * IGameActionExecutor receives each action that FireEvent runs.
 */
#pragma once
// Game events: a trigger number, an optional condition tree and actions handed to the game logic.
#include <cstdint>
#include <map>
#include <vector>

#include "data/Condition.h"

// Two values copied by action assignment; action serialization does not write them.
struct STRU_ACTION_INPUT_VAL_PARM {
    static void* operator new(size_t size);
    static void operator delete(void* p);

    uint32_t dwValue1 = 0;
    uint32_t dwValue2 = 0;
};

// Runs actions for the event sets; supplied by the game logic.
class IGameActionExecutor {
public:
    virtual ~IGameActionExecutor() = default;
    // Returns kCondPassed (0x80000000) when it did not handle the action.
    virtual uint32_t Execute(uint32_t kind, int reserved, std::vector<STRU_ACTION_PARM*>* pArgs) = 0;
};

// Loading rejects an action with more arguments than this; storing writes at most this many.
constexpr uint16_t kMaxActionArgs = 64;

struct STRU_GLOBAL_ACTION : public CPackBase {
    STRU_GLOBAL_ACTION() = default;
    // Copying goes through operator=, which deep-copies the argument and input-value objects.
    STRU_GLOBAL_ACTION(const STRU_GLOBAL_ACTION& other) : CPackBase() { *this = other; }
    STRU_GLOBAL_ACTION& operator=(const STRU_GLOBAL_ACTION& other);
    ~STRU_GLOBAL_ACTION() override;

    static void* operator new(size_t size);
    static void operator delete(void* p);

    int Serialize(ISerialize* pSerialize, int nVersion) override;
    void Clear();
    bool Equals(const STRU_GLOBAL_ACTION& other) const;
    // Appends an integer argument.
    STRU_ACTION_PARM* AddArg(uint32_t key, int64_t value, uint32_t width = 4);

    uint32_t dwKind = 0;
    // Both lists are owned by the action and freed by Clear.
    std::vector<STRU_ACTION_INPUT_VAL_PARM*> inputValues;
    std::vector<STRU_ACTION_PARM*> args;
    uint8_t byFlag = 0;
};

constexpr uint32_t kOldEventIdLimit = 1407;     // ids below it belong to the old numbering
constexpr uint32_t kOldEventIdOffset = 0x100000;
// Id of the single event that collects item rules from condition trees. It is above
// kOldEventIdLimit, so MapId leaves it as is.
constexpr uint32_t kItemRuleEventId = 0x100069;
constexpr uint32_t kItemRuleActionKind = 4;

struct STRU_GLOBAL_EVENT_INFO : public CPackBase {
    STRU_GLOBAL_EVENT_INFO();
    STRU_GLOBAL_EVENT_INFO(const STRU_GLOBAL_EVENT_INFO&) = delete;
    // Deep copy; meant for a freshly created event (conditions and actions are appended).
    STRU_GLOBAL_EVENT_INFO& operator=(const STRU_GLOBAL_EVENT_INFO& other);
    ~STRU_GLOBAL_EVENT_INFO() override;

    static void* operator new(size_t size);
    static void operator delete(void* p);

    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool Equals(const STRU_GLOBAL_EVENT_INFO& other) const;

    // Example: 1406 maps to 0x10057E, while 1407 stays 1407. Mapping an already mapped id changes
    // nothing.
    static uint32_t MapId(uint32_t id) { return id < kOldEventIdLimit ? id + kOldEventIdOffset : id; }

    uint32_t dwId = 0;
    uint8_t byKind = 0;
    // At most 40 characters plus a terminator; copying forces the last element to 0.
    wchar_t szName[41] = {};
    uint64_t qwValue = 0;
    // Owned and given back with Release; when null, the event runs without a condition check when
    // fired.
    KZ::CComplexCondition* pCondition = nullptr;
    std::vector<STRU_GLOBAL_ACTION*> actions;
    // Serialized and compared only when byKind is 6.
    uint8_t byExtra[3] = {};
};

class IGameEventSet {
public:
    using SlotMap = std::map<uint8_t, STRU_GLOBAL_EVENT_INFO*>;

    virtual ~IGameEventSet() = default;
    virtual int GetEventCount() const = 0;
    virtual SlotMap* FindEvents(uint32_t id) = 0;
    virtual STRU_GLOBAL_EVENT_INFO* GetEvent(uint32_t index) const = 0;
    virtual void Clear() = 0;
    virtual bool AddConditionEvents(KZ::ICondition* pTree) = 0;
    virtual uint32_t FireEvent(uint32_t id, uint32_t context, IConditionChecker* pChecker,
                               IGameActionExecutor* pExecutor) = 0;
};

class CGameEventSet : public IGameEventSet, public CPackBase {
public:
    CGameEventSet();
    CGameEventSet(const CGameEventSet& other);
    CGameEventSet& operator=(const CGameEventSet& other);
    ~CGameEventSet() override;

    int GetEventCount() const override { return static_cast<int>(m_events.size()); }
    SlotMap* FindEvents(uint32_t id) override;
    STRU_GLOBAL_EVENT_INFO* GetEvent(uint32_t index) const override;
    void Clear() override;
    bool AddConditionEvents(KZ::ICondition* pTree) override;
    uint32_t FireEvent(uint32_t id, uint32_t context, IConditionChecker* pChecker,
                       IGameActionExecutor* pExecutor) override;

    bool AddEvent(STRU_GLOBAL_EVENT_INFO* pEvent);
    bool RemoveEvent(uint32_t index);
    CGameEventSet* CopyTo(CGameEventSet* pTarget) const;
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    // Same events, in order, with equal contents.
    bool Equals(const CGameEventSet& other) const;

private:
    void AddItemRule(KZ::ICondition* pTree);

    // Maps id to slots; holds the same pointers as m_events without owning them.
    std::map<uint32_t, SlotMap> m_index;
    // Owns the events; a position here is the index that GetEvent and RemoveEvent take.
    std::vector<STRU_GLOBAL_EVENT_INFO*> m_events;
};
