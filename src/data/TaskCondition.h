/*
 * Declares the quest rule types, each a KZ::CComplexCondition subclass that adds a flag, a number
 * and a few small fields. Each default constructor writes its own kPackKind constant into
 * m_wPackKind. The two-argument constructors delegate to the default one, so the kind is set
 * before the flag and number. CTaskData owns one rule of each type through pointers and serializes
 * them in the order trigger, display, succeed, failed. The succeed rule also keeps an ordered list
 * of description entries.
 */
#pragma once
// The four condition trees of a quest: when it is offered, shown, succeeded and failed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/Condition.h"

// Each rule class's default constructor stores one of these four distinct values in m_wPackKind.
constexpr uint16_t kPackKindSucceed = 1;
constexpr uint16_t kPackKindFailed = 2;
constexpr uint16_t kPackKindTrigger = 3;
constexpr uint16_t kPackKindDisp = 4;

class CTaskTrigger : public KZ::CComplexCondition {
public:
    CTaskTrigger() { m_wPackKind = kPackKindTrigger; }
    // Delegates to the default constructor so m_wPackKind is set before the flag and number are
    // assigned.
    CTaskTrigger(bool flag, int32_t number) : CTaskTrigger() { m_bFlag = flag; m_nNumber = number; }
    CTaskTrigger(const CTaskTrigger& other);
    CTaskTrigger& operator=(const CTaskTrigger& other);

    static void* operator new(size_t size);
    static void operator delete(void* p);

    int Serialize(ISerialize* pSerialize, int nVersion) override;
    void Clear() override;
    bool operator==(const CTaskTrigger& other) const;

    bool m_bFlag = false;
    int32_t m_nNumber = 0;
    uint8_t m_byA = 0;
    uint8_t m_byB = 0;
    uint8_t m_byC = 0; // most times a counted quest may be done
};

class CTaskDispCondition : public KZ::CComplexCondition {
public:
    CTaskDispCondition() { m_wPackKind = kPackKindDisp; }
    // Unlike the other rules, this constructor stores the flag argument in m_bFlagB; m_bFlagA
    // stays false.
    CTaskDispCondition(bool flag, int32_t number) : CTaskDispCondition() { m_bFlagB = flag; m_nNumber = number; }
    CTaskDispCondition(const CTaskDispCondition& other);
    CTaskDispCondition& operator=(const CTaskDispCondition& other);

    static void* operator new(size_t size);
    static void operator delete(void* p);

    int Serialize(ISerialize* pSerialize, int nVersion) override;
    void Clear() override;
    bool operator==(const CTaskDispCondition& other) const;

    bool m_bFlagA = false;
    bool m_bFlagB = false;
    int32_t m_nNumber = 0;
    uint8_t m_byA = 0;
    uint8_t m_byB = 0;
    uint8_t m_byC = 0;
};

// Equality compares bHasText and text separately, so a set flag with no text differs from a
// cleared flag with no text.
struct STRU_SUCCEED_CON_DESC : public ISerializeObject {
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool operator==(const STRU_SUCCEED_CON_DESC& o) const { return bHasText == o.bHasText && text == o.text; }

    bool bHasText = false;
    std::optional<std::wstring> text;
};

class CTaskSucceedCondition : public KZ::CComplexCondition {
public:
    CTaskSucceedCondition() { m_wPackKind = kPackKindSucceed; }
    CTaskSucceedCondition(bool flag, int32_t number) : CTaskSucceedCondition() { m_bFlag = flag; m_nNumber = number; }
    CTaskSucceedCondition(const CTaskSucceedCondition& other);
    CTaskSucceedCondition& operator=(const CTaskSucceedCondition& other);

    static void* operator new(size_t size);
    static void operator delete(void* p);

    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool operator==(const CTaskSucceedCondition& other) const;

    // Appends a copy; indices follow insertion order, and GetDescriptionCount reports the list
    // size.
    void AddDescription(const STRU_SUCCEED_CON_DESC& desc) { m_descs.push_back(desc); }
    void SetDescription(uint16_t index, const STRU_SUCCEED_CON_DESC& desc);
    const STRU_SUCCEED_CON_DESC& GetDescription(uint16_t index) const;
    int GetDescriptionCount() const { return static_cast<int>(m_descs.size()); }

    bool m_bFlag = false;
    int32_t m_nNumber = 0;
    uint8_t m_byA = 0;
    uint8_t m_byB = 0;

private:
    std::vector<STRU_SUCCEED_CON_DESC> m_descs;
};

class CTaskFailedCondition : public KZ::CComplexCondition {
public:
    CTaskFailedCondition() { m_wPackKind = kPackKindFailed; }
    CTaskFailedCondition(bool flag, int32_t number) : CTaskFailedCondition() { m_bFlag = flag; m_nNumber = number; }
    CTaskFailedCondition(const CTaskFailedCondition& other);
    CTaskFailedCondition& operator=(const CTaskFailedCondition& other);

    static void* operator new(size_t size);
    static void operator delete(void* p);

    int Serialize(ISerialize* pSerialize, int nVersion) override;
    uint32_t Check(IConditionChecker* pChecker, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                   uint32_t c5) override;
    bool operator==(const CTaskFailedCondition& other) const;

    bool m_bFlag = false;
    int32_t m_nNumber = 0;
};
