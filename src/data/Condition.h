#pragma once
// Condition trees: one attribute tested against a reference, or a list combined by "all"/"any".
// Values are read through a checker that the game logic supplies.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "public/Trevalle/Serialize.h"

// Result of a check that passed; any other value is a failure code.
constexpr uint32_t kCondPassed = 0x80000000u;

// Comparisons, shared with the combine modes and the operators of actions.
enum ECondCompare : int8_t {
    COND_GE = 0,
    COND_LE = 1,
    COND_GT = 2,
    COND_LT = 3,
    COND_EQ = 4,
    COND_AND = 5,   // both non-zero; also the combine mode "all"
    COND_OR = 6,    // either non-zero; also the combine mode "any"
    COND_NOT = 7,   // different
    COND_ADD = 8,
    COND_SUB = 9,
    COND_MUL = 10,
    COND_DIV = 11,
    COND_DIVISIBLE = 12,
    COND_NOT_DIVISIBLE = 13,
};

constexpr uint32_t MakeCondCode(uint32_t type, uint32_t argument) { return (type << 16) | (argument & 0xFFFFu); }
constexpr uint32_t kCodeTimeLimitSucceed = MakeCondCode(18, 5); // "超过时间成功"
constexpr uint32_t kCodeTimeLimitFail = MakeCondCode(18, 6);    // "超过时间失败"
constexpr uint32_t kCodeConditionArg = MakeCondCode(6, 3);      // "条件ID"
constexpr uint32_t kCodeItemId = MakeCondCode(6, 9);            // "物品ID"
constexpr uint32_t kCodeOwnItem = MakeCondCode(2, 0);           // "物品" / "拥有"
constexpr uint32_t kCondTypeVarCompare = 33;                    // compares with a second attribute
constexpr uint32_t kComplexCondCode = 0x00FF00FFu;

// Failure code: bit 31, comparison in bits 24-30, type in bits 8-23, argument low byte in 0-7.
constexpr uint32_t MakeCondFailCode(int8_t compare, uint32_t type, uint32_t argument)
{
    return 0x80000000u | ((static_cast<uint32_t>(static_cast<uint8_t>(compare)) & 0x7Fu) << 24) |
           ((type & 0xFFFFu) << 8) | (argument & 0xFFu);
}

// What the checker is handed with every read: the caller's five context values and the reference.
struct STRU_COND_CHECK_CONTEXT {
    uint32_t dwContext3;
    uint32_t dwContext4;
    uint32_t dwContext5;
    uint32_t dwUnused;
    uint32_t dwContext1;
    uint32_t dwContext2;
    uint32_t dwReferenceLow;
    uint32_t dwReferenceHigh;
};

// Supplied by the game logic: reads the value a condition code names.
class IConditionChecker {
public:
    virtual ~IConditionChecker() = default;
    // Returns true when it produced the value of `code` into *pValue.
    virtual bool GetValue(const STRU_COND_CHECK_CONTEXT* pContext, int64_t code, int64_t* pValue) = 0;
};

namespace KZ {

class ICondition : public CPackBase {
public:
    int Serialize(ISerialize* pSerialize, int nVersion) override = 0;
    ~ICondition() override = default;

    virtual uint32_t Check(IConditionChecker* pChecker, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                           uint32_t c5) = 0;
    virtual uint32_t GetCode() const = 0;
    virtual int64_t GetValues() const = 0;
    virtual int8_t GetCompare() const = 0;
    virtual int GetKind() const = 0;
    virtual void SetCode(uint32_t code) = 0;
    virtual void SetValues(int64_t value) = 0;
    virtual void SetCompare(int8_t compare) = 0;
    virtual void Add(ICondition* pCondition) = 0;
    virtual bool AddUnique(ICondition* pCondition) = 0;
    virtual ICondition* GetAt(uint16_t index) const = 0;
    virtual ICondition* GetNthOfKind(uint16_t n, int8_t kind) const = 0;
    virtual ICondition* FindByCode(uint32_t code) = 0;
    virtual ICondition* FindByType(uint16_t type, int16_t argument) = 0;
    virtual int GetCount() const = 0;
    virtual void Clear() = 0;
    virtual void RemoveAt(int64_t index) = 0;
    virtual void RemoveNthOfKind(int64_t n, int8_t kind) = 0;
    virtual int64_t FindValues(int32_t code) const = 0;
    virtual void Release() = 0;
    virtual void CopyFrom(const ICondition* pOther) = 0;
    virtual int Equals(const ICondition* pOther) const = 0;
    virtual int64_t GetFailReference() const = 0;
    virtual bool HasCode(uint32_t code) = 0;
};

class CCondition : public ICondition {
public:
    CCondition() = default;
    ~CCondition() override = default;

    static void* operator new(size_t size);
    static void operator delete(void* p);

    int Serialize(ISerialize* pSerialize, int nVersion) override;
    uint32_t Check(IConditionChecker* pChecker, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                   uint32_t c5) override;
    uint32_t GetCode() const override { return m_dwCode; }
    int64_t GetValues() const override { return m_nValue; }
    int8_t GetCompare() const override { return m_cCompare; }
    int GetKind() const override { return 0; }
    void SetCode(uint32_t code) override { m_dwCode = code; }
    void SetValues(int64_t value) override { m_nValue = value; }
    void SetCompare(int8_t compare) override { m_cCompare = compare; }
    void Add(ICondition*) override {}
    bool AddUnique(ICondition*) override { return false; }
    ICondition* GetAt(uint16_t) const override { return nullptr; }
    ICondition* GetNthOfKind(uint16_t, int8_t) const override { return nullptr; }
    ICondition* FindByCode(uint32_t code) override { return code == m_dwCode ? this : nullptr; }
    ICondition* FindByType(uint16_t type, int16_t argument) override;
    int GetCount() const override { return 0; }
    void Clear() override {}
    void RemoveAt(int64_t) override {}
    void RemoveNthOfKind(int64_t, int8_t) override {}
    int64_t FindValues(int32_t) const override { return m_nValue; }
    void Release() override { delete this; }
    void CopyFrom(const ICondition* pOther) override;
    int Equals(const ICondition* pOther) const override;
    int64_t GetFailReference() const override { return m_nFailValue; }
    bool HasCode(uint32_t code) override { return FindByCode(code) != nullptr; }

    static bool Compare(int8_t compare, int64_t actual, int64_t reference);
    static bool MatchesType(uint32_t code, uint16_t type, int16_t argument);

private:
    uint32_t Fail(uint32_t type, uint32_t argument)
    {
        m_nFailValue = m_nValue;
        return MakeCondFailCode(m_cCompare, type, argument);
    }

    int64_t m_nFailValue = 0;
    uint32_t m_dwCode = 0;
    int8_t m_cCompare = 0;
    int64_t m_nValue = 0;
};

class CComplexCondition : public ICondition {
public:
    CComplexCondition() = default;
    CComplexCondition(const CComplexCondition& other) : ICondition() { *this = other; }
    CComplexCondition& operator=(const CComplexCondition& other);
    ~CComplexCondition() override;

    static void* operator new(size_t size);
    static void operator delete(void* p);

    int Serialize(ISerialize* pSerialize, int nVersion) override;
    uint32_t Check(IConditionChecker* pChecker, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                   uint32_t c5) override;
    uint32_t GetCode() const override { return kComplexCondCode; }
    int64_t GetValues() const override { return 0; }
    int8_t GetCompare() const override { return static_cast<int8_t>(m_byMode); }
    int GetKind() const override { return 1; }
    void SetCode(uint32_t) override {}
    void SetValues(int64_t) override {}
    void SetCompare(int8_t compare) override { m_byMode = static_cast<uint8_t>(compare); }
    void Add(ICondition* pCondition) override;
    bool AddUnique(ICondition* pCondition) override;
    ICondition* GetAt(uint16_t index) const override;
    ICondition* GetNthOfKind(uint16_t n, int8_t kind) const override;
    ICondition* FindByCode(uint32_t code) override;
    ICondition* FindByType(uint16_t type, int16_t argument) override;
    int GetCount() const override { return static_cast<int>(m_children.size()); }
    void Clear() override;
    void RemoveAt(int64_t index) override;
    void RemoveNthOfKind(int64_t n, int8_t kind) override;
    int64_t FindValues(int32_t code) const override;
    void Release() override { delete this; }
    void CopyFrom(const ICondition* pOther) override;
    int Equals(const ICondition* pOther) const override;
    int64_t GetFailReference() const override { return m_nFailValue; }
    bool HasCode(uint32_t code) override { return FindByCode(code) != nullptr; }

    // Tree equality: same shape, equal simple children; combine modes are not compared.
    bool TreeEquals(const CComplexCondition& other) const;
    const std::vector<ICondition*>& Children() const { return m_children; }

    // Nesting deeper than this is refused when a tree is read from data.
    static constexpr int kMaxLoadDepth = 64;

protected:
    int SerializeBody(ISerialize* pSerialize, int nVersion);

    int64_t m_nFailValue = 0;
    uint8_t m_byMode = COND_AND;
    std::vector<ICondition*> m_children;
};

} // namespace KZ

// Makes an empty condition: kind 0 simple, kind 1 complex (mode "all").
KZ::ICondition* CreateCondition(int8_t kind);

// Text shown to the player for a failure code.
std::wstring GetConditionFailText(uint32_t failCode);

uint8_t GetConditionValueForm(uint32_t code);
int64_t MakeConditionValue(int32_t first, uint32_t code, int32_t second);

extern std::wstring RaceNames[6];
const wchar_t* GetRaceName(int8_t race);

// One argument of a game action: a code naming it and an owned value (integer or condition).
struct STRU_ACTION_PARM {
    STRU_ACTION_PARM() = default;
    STRU_ACTION_PARM(const STRU_ACTION_PARM& other) { *this = other; }
    STRU_ACTION_PARM& operator=(const STRU_ACTION_PARM& other);
    ~STRU_ACTION_PARM() { FreeValue(); }

    static void* operator new(size_t size);
    static void operator delete(void* p);

    int Serialize(ISerialize* pSerialize, int nVersion);

    bool IsCondition() const { return dwKey == kCodeConditionArg; }
    KZ::ICondition* GetCondition() const { return m_bCondition ? static_cast<KZ::ICondition*>(pValue) : nullptr; }
    int64_t GetInt() const;
    void SetInt(uint32_t key, int64_t value, uint32_t width);
    void SetCondition(KZ::ICondition* pCondition); // takes ownership; key becomes 6:3
    bool Equals(const STRU_ACTION_PARM& other) const;

    uint32_t dwKey = 0xFFFEFFFFu;
    void* pValue = nullptr;
    uint32_t dwWidth = 0;

private:
    void FreeValue();

    bool m_bCondition = false; // what pValue points at, whatever the key says
    bool m_bWide = false;
};
