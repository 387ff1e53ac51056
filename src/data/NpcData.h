/*
 * Declares the records that describe an NPC: combat values, flags, names, goods for sale,
 * teleports, skills, conditional and extra entries, and events. Most entry types carry their own
 * Serialize and operator==, so the owning record can write, read and compare its lists element by
 * element. STRU_NPC_BASE_INFO holds its lists through unique_ptr and cannot be copied, so copies
 * go through CopyFrom and CopyNpcInfoRecord, and comparison goes through SameAs. STRU_NPC_INFO
 * adds five fixed-size wide-text fields on top of the base record.
 */
#pragma once
// NPC definitions: combat values, settings, goods, teleports, skills, conditional entries, events.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "data/Condition.h"
#include "data/GameEvent.h"

// Plain value pair with no serialization; the derived skill record below adds Serialize and
// equality on top of it.
struct STRU_PURE_NPC_SKILL_BASE_INFO {
    uint32_t dwValue1 = 0;
    int32_t nValue2 = 0;
};

// Equality looks only at the two inherited values, since the serialization base adds no data of
// its own here.
struct STRU_NPC_SKILL_BASE_INFO : public STRU_PURE_NPC_SKILL_BASE_INFO, public ISerializeObject {
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool operator==(const STRU_NPC_SKILL_BASE_INFO& o) const { return dwValue1 == o.dwValue1 && nValue2 == o.nValue2; }
};

struct STRU_NPC_TRANS_INFO : public ISerializeObject {
    STRU_NPC_TRANS_INFO() = default;
    // Builds an empty base and then runs operator=, so a copy follows whatever that assignment
    // copies, including the condition tree.
    STRU_NPC_TRANS_INFO(const STRU_NPC_TRANS_INFO& o) : ISerializeObject() { *this = o; }
    STRU_NPC_TRANS_INFO& operator=(const STRU_NPC_TRANS_INFO& o);
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool operator==(const STRU_NPC_TRANS_INFO& o) const;

    uint32_t dwValues[3] = {};
    KZ::CComplexCondition condition;
};

// Not derived from ISerializeObject, so its Serialize is an ordinary member that the owning record
// calls directly rather than through the interface.
struct STRU_NPC_COND_ENTRY {
    STRU_NPC_COND_ENTRY() = default;
    STRU_NPC_COND_ENTRY(const STRU_NPC_COND_ENTRY& o) { *this = o; }
    STRU_NPC_COND_ENTRY& operator=(const STRU_NPC_COND_ENTRY& o);
    int Serialize(ISerialize* pSerialize, int nVersion);
    bool operator==(const STRU_NPC_COND_ENTRY& o) const;

    uint32_t dwValue = 0;
    uint8_t byKind = 0;
    int32_t nNumbers[4] = {};
    KZ::CComplexCondition condition;
};

struct STRU_NPC_EXTRA_ENTRY {
    int Serialize(ISerialize* pSerialize, int nVersion);
    bool operator==(const STRU_NPC_EXTRA_ENTRY& o) const;

    uint16_t wA = 0;
    uint16_t wB = 0;
    int8_t cC = 0;
    uint8_t byD = 0;
    uint8_t byE = 0;
    uint8_t byF = 0;
    uint8_t byG = 255;
    int32_t nH = 0;
    int32_t nI = 999999;
};

struct STRU_NPC_TRIPLE_ENTRY {
    int Serialize(ISerialize* pSerialize, int nVersion);
    bool operator==(const STRU_NPC_TRIPLE_ENTRY& o) const { return dwValue == o.dwValue && nA == o.nA && nB == o.nB; }

    uint32_t dwValue = 0;
    int32_t nA = 0;
    int32_t nB = 0;
};

// The class-specific new and delete are used by every new and delete expression for this type,
// including the articles that the sell groups hold in unique_ptr.
struct STRU_NPC_BASE_SELLITEM_INFO {
    static void* operator new(size_t size);
    static void operator delete(void* p);

    int Serialize(ISerialize* pSerialize, int nVersion);
    bool operator==(const STRU_NPC_BASE_SELLITEM_INFO& o) const;

    uint32_t dwValue1 = 0;
    int8_t cKind = 0;
    uint32_t dwValue2 = 0;
    int8_t cBytes[5] = {};
    int16_t shValue = 0;
    int8_t cLast = 0;
};

struct STRU_NPC_SELL_INFO : public ISerializeObject {
    using Group = std::vector<std::unique_ptr<STRU_NPC_BASE_SELLITEM_INFO>>;
    static constexpr size_t kMaxGroups = 4;

    STRU_NPC_SELL_INFO() = default;
    // A defaulted copy would not compile because each Group holds unique_ptr elements, so copying
    // goes through the user-written operator=.
    STRU_NPC_SELL_INFO(const STRU_NPC_SELL_INFO& o) : ISerializeObject() { *this = o; }
    STRU_NPC_SELL_INFO& operator=(const STRU_NPC_SELL_INFO& o);
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool operator==(const STRU_NPC_SELL_INFO& o) const;

    bool AddArticle(uint8_t groupKey, const STRU_NPC_BASE_SELLITEM_INFO& article);
    Group* FindGroup(uint8_t groupKey);
    STRU_NPC_BASE_SELLITEM_INFO* GetArticle(uint8_t groupKey, uint16_t index);
    bool RemoveArticle(uint8_t groupKey, uint16_t index);
    void GetGroupKeys(std::vector<uint8_t>& keys) const;
    // Destroying the map also destroys every article the groups own.
    void Clear() { groups.clear(); }

    std::map<uint8_t, Group> groups;
};

struct STRU_PURE_UNIT_COMBAT_EXT_INFO {
    int32_t nCombat[75] = {};
};

// Copy construction and assignment are deleted because the record owns its lists through
// unique_ptr; use CopyFrom for an explicit copy.
struct STRU_NPC_BASE_INFO : public ISerializeObject, public STRU_PURE_UNIT_COMBAT_EXT_INFO {
    STRU_NPC_BASE_INFO();
    STRU_NPC_BASE_INFO(const STRU_NPC_BASE_INFO&) = delete;
    STRU_NPC_BASE_INFO& operator=(const STRU_NPC_BASE_INFO&) = delete;
    ~STRU_NPC_BASE_INFO() override;

    int Serialize(ISerialize* pSerialize, int nVersion) override;
    void Reset();
    void CopyFrom(const STRU_NPC_BASE_INFO& source);
    // Field-by-field comparison of everything that is stored.
    bool SameAs(const STRU_NPC_BASE_INFO& other) const;

    bool AddTeleport(STRU_NPC_TRANS_INFO* pEntry); // takes ownership when accepted
    bool AddListD(const STRU_NPC_COND_ENTRY& e);
    bool AddListE(const STRU_NPC_COND_ENTRY& e);
    bool AddListF(const STRU_NPC_EXTRA_ENTRY& e);
    bool AddListG(const STRU_NPC_TRIPLE_ENTRY& e);
    bool AddSkill(const STRU_NPC_SKILL_BASE_INFO& e);

    bool bB1 = false, bB2 = false;
    int8_t cC1 = 0;
    uint8_t byC2 = 0;
    int8_t cC3 = 0;
    uint8_t byC4 = 0, byC5 = 0, byC6 = 0, byC7 = 0, byC8 = 0;
    int8_t cC9 = 0;
    uint16_t wW1 = 0;
    int16_t shW2 = 0;
    int32_t nN1 = 0, nN2 = 0, nN3 = 0, nN4 = 0;
    int32_t nN5 = 100;
    int32_t nN6 = 0, nN7 = 0;
    uint32_t dwN8 = 0;
    int32_t nN9 = 0;
    int32_t nN10[5] = {};
    uint64_t qwV1 = 0;
    KZ::CComplexCondition* pSecondCondition = nullptr;
    int16_t shW3 = 0;
    std::vector<int64_t> listC;
    std::vector<std::unique_ptr<STRU_NPC_TRIPLE_ENTRY>> listG;
    std::vector<uint32_t> listA;
    STRU_NPC_SELL_INFO goods;
    std::vector<std::unique_ptr<STRU_NPC_COND_ENTRY>> listD;
    std::vector<std::unique_ptr<STRU_NPC_COND_ENTRY>> listE;
    std::vector<std::unique_ptr<STRU_NPC_EXTRA_ENTRY>> listF;
    std::vector<std::unique_ptr<STRU_NPC_SKILL_BASE_INFO>> skills;
    std::vector<std::unique_ptr<STRU_NPC_TRANS_INFO>> teleports;
    CGameEventSet events;
    wchar_t szName1[21] = {};
    wchar_t szName2[21] = {};
    KZ::CComplexCondition* pFirstCondition = nullptr;
    std::vector<uint32_t> listB;
    wchar_t szName3[21] = {};
    uint8_t byC10 = 0, byC11 = 0;
};

// Reset and SameAs are not virtual in the base, so these hide rather than override them: a call
// through a STRU_NPC_BASE_INFO reference runs the base version and skips the five text fields.
struct STRU_NPC_INFO : public STRU_NPC_BASE_INFO {
    STRU_NPC_INFO() = default;
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    void Reset();
    bool SameAs(const STRU_NPC_INFO& other) const;

    wchar_t szText1[513] = {};
    wchar_t szText2[41] = {};
    wchar_t szText3[21] = {};
    wchar_t szText4[101] = {};
    wchar_t szText5[41] = {};
};

// The record inherits deleted copy operations from its base, so copying a whole NPC record goes
// through this free function.
STRU_NPC_INFO* CopyNpcInfoRecord(const STRU_NPC_INFO* pSource, STRU_NPC_INFO* pTarget);
