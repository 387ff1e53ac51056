/*
 * Tests the condition tree: single comparisons on values read through a checker, "all" and "any"
 * combinations of children, searching and editing children, deep copy and equality, the stored
 * byte layout, and the lookups for fail texts, attribute names and value forms. TableChecker
 * supplies the value each comparison reads and keeps the context that Check passes through. Owned
 * releases a tree when a test's scope ends. The action-parameter test at the end uses the same
 * Store and Load round trip as the tree tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "data/CondAttribNames.h"
#include "data/Condition.h"
#include "DataTestUtil.h"

using namespace datatest;

namespace {

// Answers from a table of codes; codes it does not know are not readable.
class TableChecker : public IConditionChecker {
public:
    // Values keyed by condition code; a code missing from this map makes GetValue report the value
    // as unreadable.
    std::map<int64_t, int64_t> values;
    // Copy of the context from the most recent GetValue call, so a test can see what Check passed
    // to the checker.
    STRU_COND_CHECK_CONTEXT lastContext{};
    // Counts every GetValue call, including calls that find no value.
    int calls = 0;
    // Records the call and its context before the lookup, so a failed read still leaves
    // lastContext set; the context test depends on this.
    bool GetValue(const STRU_COND_CHECK_CONTEXT* ctx, int64_t code, int64_t* out) override
    {
        ++calls;
        lastContext = *ctx;
        auto it = values.find(code);
        if (it == values.end())
            return false;
        *out = it->second;
        return true;
    }
};

// Calls Release on the held condition when it leaves scope; tests use p directly when an API takes
// a raw pointer.
struct Owned {
    explicit Owned(KZ::ICondition* c) : p(c) {}
    ~Owned() { p->Release(); }
    KZ::ICondition* operator->() const { return p; }
    KZ::ICondition* p;
};

} // namespace

// Each case builds one comparison on code 1:1 with a fresh checker that returns the case's actual
// value. A passing case must give kCondPassed; a failing one must give a fail code built from the
// mode and the code, and GetFailReference must return the reference.
TEST(Condition, EveryComparison)
{
    struct Case {
        int8_t cmp;
        int64_t actual;
        int64_t reference;
        bool passes;
    };
    // Modes 12 and 13 test divisibility: {12, 4, 12} passes because 12 is a multiple of 4, and
    // {13, 5, 12} passes because 12 is not a multiple of 5. Modes 8 to 11, 14, -1 and -128 fail
    // even when the two values are equal. The last row requires INT64_MIN divided by -1 to give a
    // result instead of trapping.
    const std::vector<Case> kCases{
        {0, 10, 10, true},  {0, 9, 10, false},  {1, 10, 10, true},  {1, 11, 10, false},
        {2, 11, 10, true},  {2, 10, 10, false}, {3, 9, 10, true},   {3, 10, 10, false},
        {4, 7, 7, true},    {4, 8, 7, false},   {5, 1, 2, true},    {5, 0, 2, false},
        {5, 3, 0, false},   {6, 0, 1, true},    {6, 1, 0, true},    {6, 0, 0, false},
        {7, 1, 2, true},    {7, 2, 2, false},   {8, 1, 1, false},   {9, 1, 1, false},
        {10, 1, 1, false},  {11, 1, 1, false},  {12, 4, 12, true},  {12, 5, 12, false},
        {13, 5, 12, true},  {13, 4, 12, false}, {14, 1, 1, false},  {-1, 1, 1, false},
        {-128, 0, 0, false},
        // A zero divisor is a failed check, not a crash; -1 divides everything.
        {12, 0, 12, false}, {13, 0, 12, false}, {12, -1, INT64_MIN, true}, {13, -1, INT64_MIN, false},
    };
    for (const Case& c : kCases) {
        TableChecker checker;
        checker.values[MakeCondCode(1, 1)] = c.actual;
        Owned cond(Simple(MakeCondCode(1, 1), c.cmp, c.reference));
        // All five context words are zero here; the next test checks how they reach the checker.
        uint32_t r = cond->Check(&checker, 0, 0, 0, 0, 0);
        if (c.passes) {
            EXPECT_EQ(r, kCondPassed) << int(c.cmp) << " " << c.actual << " " << c.reference;
        } else {
            // The streamed mode, actual and reference identify which row failed.
            EXPECT_EQ(r, MakeCondFailCode(c.cmp, 1, 1)) << int(c.cmp) << " " << c.actual << " " << c.reference;
            EXPECT_EQ(cond->GetFailReference(), c.reference);
        }
    }
}

// The checker has no value for 1:1, so the comparison fails with its own code. The checker must
// still receive all five context words and the 64-bit reference split into two halves.
TEST(Condition, CheckerReceivesContextAndUnreadableValueFails)
{
    TableChecker checker;
    Owned cond(Simple(MakeCondCode(1, 1), COND_GE, 0x0000000500000007LL));
    uint32_t r = cond->Check(&checker, 11, 12, 13, 14, 15);
    EXPECT_EQ(r, MakeCondFailCode(COND_GE, 1, 1));
    EXPECT_EQ(checker.lastContext.dwContext1, 11u);
    EXPECT_EQ(checker.lastContext.dwContext2, 12u);
    EXPECT_EQ(checker.lastContext.dwContext3, 13u);
    EXPECT_EQ(checker.lastContext.dwContext4, 14u);
    EXPECT_EQ(checker.lastContext.dwContext5, 15u);
    // 0x0000000500000007 splits into a low half of 7 and a high half of 5.
    EXPECT_EQ(checker.lastContext.dwReferenceLow, 7u);
    EXPECT_EQ(checker.lastContext.dwReferenceHigh, 5u);
}

TEST(Condition, VariableComparisonReadsSecondAttribute)
{
    // Reference: high half type 1, low 16 bits argument 36 -> code 1:36.
    const int64_t ref = (int64_t(1) << 32) | 36;
    TableChecker checker;
    checker.values[MakeCondCode(33, 2)] = 50;
    checker.values[MakeCondCode(1, 36)] = 40;
    Owned cond(Simple(MakeCondCode(33, 2), COND_GE, ref));
    // 50 for 33:2 against 40 for 1:36 passes COND_GE.
    EXPECT_EQ(cond->Check(&checker, 0, 0, 0, 0, 0), kCondPassed);
    checker.values[MakeCondCode(1, 36)] = 60;
    // Against 60 the check fails, and the code names the first attribute, 33:2.
    EXPECT_EQ(cond->Check(&checker, 0, 0, 0, 0, 0), MakeCondFailCode(COND_GE, 33, 2));

    // The second attribute cannot be read: the failure names it.
    checker.values.erase(MakeCondCode(1, 36));
    uint32_t r = cond->Check(&checker, 0, 0, 0, 0, 0);
    EXPECT_EQ(r, MakeCondFailCode(COND_GE, 1, 36));
    EXPECT_EQ(GetConditionFailText(r), L" 力量没有达到要求");
}

// The checker reports 5 for 1:1, so pass is 5 >= 1, failA is 5 >= 9 and failB is 5 <= 1.
TEST(Condition, ComplexCombination)
{
    TableChecker checker;
    checker.values[MakeCondCode(1, 1)] = 5;
    auto pass = [] { return Simple(MakeCondCode(1, 1), COND_GE, 1); };
    auto failA = [] { return Simple(MakeCondCode(1, 1), COND_GE, 9); };
    auto failB = [] { return Simple(MakeCondCode(1, 1), COND_LE, 1); };

    // A complex condition with no children passes.
    Owned empty(CreateCondition(1));
    EXPECT_EQ(empty->Check(&checker, 0, 0, 0, 0, 0), kCondPassed);

    Owned all(CreateCondition(1));
    all->Add(pass());
    all->Add(failA());
    all->Add(failB());
    // In "all" mode failA, the first failing child, decides the result even though failB also
    // fails.
    EXPECT_EQ(all->Check(&checker, 0, 0, 0, 0, 0), MakeCondFailCode(COND_GE, 1, 1));

    Owned any(CreateCondition(1));
    any->SetCompare(COND_OR);
    any->Add(failA());
    any->Add(failB());
    // With every child failing in "any" mode, the result is failB's code, the last failing child.
    EXPECT_EQ(any->Check(&checker, 0, 0, 0, 0, 0), MakeCondFailCode(COND_LE, 1, 1));
    any->Add(pass());
    // One passing child is enough in "any" mode.
    EXPECT_EQ(any->Check(&checker, 0, 0, 0, 0, 0), kCondPassed);

    Owned odd(CreateCondition(1));
    // Mode 9 is unknown. The check gives the fixed code below, whose text reports 255:255.
    odd->SetCompare(9);
    odd->Add(pass());
    uint32_t r = odd->Check(&checker, 0, 0, 0, 0, 0);
    EXPECT_EQ(r, 0x8900FFFFu);
    EXPECT_EQ(GetConditionFailText(r), L"条件ID错误255:255");
}

// Builds root as [1:1 >= 10, inner[18:5 >= 60000], 1:2 >= 20]. Lookups find the nested 18:5 but
// return nullptr for 1:2, so a search descends into the first complex child and does not go on to
// the siblings after it.
TEST(Condition, SearchesStopAtTheFirstComplexChild)
{
    Owned root(CreateCondition(1));
    root->Add(Simple(MakeCondCode(1, 1), COND_GE, 10));
    // Children added to root are not released by the test; only root is wrapped in Owned.
    KZ::ICondition* inner = CreateCondition(1);
    inner->Add(Simple(MakeCondCode(18, 5), COND_GE, 60000));
    root->Add(inner);
    root->Add(Simple(MakeCondCode(1, 2), COND_GE, 20));

    EXPECT_EQ(root->FindByCode(MakeCondCode(1, 1))->GetValues(), 10);
    EXPECT_EQ(root->FindByCode(MakeCondCode(18, 5))->GetValues(), 60000);
    EXPECT_EQ(root->FindByCode(MakeCondCode(1, 2)), nullptr);
    EXPECT_TRUE(root->HasCode(MakeCondCode(18, 5)));
    // FindValues takes the code as int32_t and returns 60000 from the nested node; -1 matches
    // nothing and yields -1.
    EXPECT_EQ(root->FindValues(static_cast<int32_t>(MakeCondCode(18, 5))), 60000);
    EXPECT_EQ(root->FindValues(-1), -1);
    // With -1 as the argument, type 18 alone is enough to reach 18:5.
    EXPECT_EQ(root->FindByType(18, -1)->GetCode(), MakeCondCode(18, 5));
    EXPECT_EQ(root->FindByType(1, 1)->GetValues(), 10);
    // Kind 1 counts complex children and kind 0 simple ones, so the first complex child is inner
    // and the second simple one is 1:2; index 3 is past the end.
    EXPECT_EQ(root->GetNthOfKind(0, 1), inner);
    EXPECT_EQ(root->GetNthOfKind(1, 0)->GetCode(), MakeCondCode(1, 2));
    EXPECT_EQ(root->GetNthOfKind(3, 0), nullptr);
    // With inner removed, no complex child stops the search, so 1:2 is found.
    root->RemoveNthOfKind(0, 1);
    EXPECT_EQ(root->GetCount(), 2);
    EXPECT_EQ(root->FindByCode(MakeCondCode(1, 2))->GetValues(), 20);
    // Out-of-range indices -1 and 2 are ignored, and the count stays at 2.
    root->RemoveAt(-1);
    root->RemoveAt(2);
    EXPECT_EQ(root->GetCount(), 2);
}

// AddUnique refuses a second child with an existing code even when its value differs, and it
// refuses null. A refused node stays with the caller, hence the explicit Release.
TEST(Condition, AddUniqueEqualsAndCopy)
{
    Owned root(CreateCondition(1));
    EXPECT_TRUE(root->AddUnique(Simple(MakeCondCode(1, 1), COND_GE, 1)));
    KZ::ICondition* dup = Simple(MakeCondCode(1, 1), COND_GE, 99);
    EXPECT_FALSE(root->AddUnique(dup));
    dup->Release();
    EXPECT_TRUE(root->AddUnique(Simple(MakeCondCode(1, 2), COND_GE, 1)));
    EXPECT_FALSE(root->AddUnique(nullptr));

    Owned simple(Simple(MakeCondCode(1, 1), COND_GE, 1));
    // Equals gives -1 for a simple node against a complex one, or against null; it gives 1 for
    // equal trees and 0 for the same shape with a different value.
    EXPECT_EQ(simple->Equals(root.p), -1);
    EXPECT_EQ(root->Equals(simple.p), -1);
    EXPECT_EQ(root->Equals(nullptr), -1);

    KZ::ICondition* inner = CreateCondition(1);
    inner->Add(Simple(MakeCondCode(4, 0), COND_EQ, 3));
    root->Add(inner);
    // 42 is not a known mode. The copy stores COND_AND, yet Equals still reports 1 against a root
    // whose mode is 42.
    root->SetCompare(42);
    Owned copy(CreateCondition(1));
    copy->CopyFrom(root.p);
    EXPECT_EQ(copy->Equals(root.p), 1);
    EXPECT_EQ(copy->GetCompare(), COND_AND); // an unknown mode becomes "all"
    // A change deep in the copy must not reach root, which keeps 3.
    copy->GetAt(2)->GetAt(0)->SetValues(4);
    EXPECT_EQ(copy->Equals(root.p), 0);
    EXPECT_EQ(root->GetAt(2)->GetAt(0)->GetValues(), 3); // deep copy

    // A tree may take over one of its own branches: the branch is copied before the old
    // children go.
    KZ::ICondition* branch = CreateCondition(1);
    branch->SetCompare(COND_OR);
    for (int i = 0; i < 6; ++i)
        branch->Add(Simple(MakeCondCode(2, i), COND_EQ, 10 + i));
    KZ::ICondition* twig = CreateCondition(1);
    twig->Add(Simple(MakeCondCode(3, 1), COND_LE, 7));
    branch->Add(twig);
    root->Add(branch);
    Owned expected(CreateCondition(1));
    // expected records branch now, because branch belongs to root and does not survive
    // root->CopyFrom(branch).
    expected->CopyFrom(branch);
    root->CopyFrom(branch);
    EXPECT_EQ(root->Equals(expected.p), 1);
    EXPECT_EQ(root->GetCompare(), COND_OR);
    ASSERT_EQ(root->GetCount(), 7);
    // Child 5 holds 10 + 5 from the loop; child 6 is twig, whose child holds 7.
    EXPECT_EQ(root->GetAt(5)->GetValues(), 15);
    EXPECT_EQ(root->GetAt(6)->GetAt(0)->GetValues(), 7);
    // The same for a branch further down.
    root->CopyFrom(root->GetAt(6));
    // Only twig's single child, 3:1, remains.
    ASSERT_EQ(root->GetCount(), 1);
    EXPECT_EQ(root->GetAt(0)->GetCode(), MakeCondCode(3, 1));
}

// A root with mode 9, one simple child and one complex child in OR mode is stored at offset 0 and
// read back.
TEST(Condition, StoredLayoutAndRoundTrip)
{
    KZ::CComplexCondition root;
    root.SetCompare(9);
    root.Add(Simple(MakeCondCode(1, 1), COND_GE, 10));
    KZ::ICondition* inner = CreateCondition(1);
    inner->SetCompare(COND_OR);
    inner->Add(Simple(MakeCondCode(2, 0), COND_EQ, -5));
    root.Add(inner);
    std::vector<uint8_t> bytes = Store(root, 0);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(root.GetCompare(), COND_AND); // storing mends the mode
    const std::vector<uint8_t> head{1, 2, 0, 0, 0, 5, 0, 1, 0, 1, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 1};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + head.size()), head);
    // The expected size has one term for each piece of the tree: two complex headers of 6 bytes,
    // three one-byte markers and two simple nodes of 13 bytes.
    EXPECT_EQ(bytes.size(), 6u + 1 + 13 + 1 + 6 + 1 + 13);

    KZ::CComplexCondition loaded;
    // Load must consume exactly the stored bytes, and the loaded inner node must keep its OR mode.
    EXPECT_EQ(Load(loaded, bytes, 0), static_cast<int>(bytes.size()));
    EXPECT_EQ(loaded.Equals(&root), 1);
    EXPECT_EQ(loaded.GetAt(1)->GetCompare(), COND_OR);
}

// Each case is loaded directly through Serialize. A throw counts as a refusal, so a case passes
// whether the code returns -1 or throws.
TEST(Condition, CorruptTreesAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> kCases{
        {"bad marker", {2, 0, 0, 0, 0, 5}},
        {"bad child kind", {1, 1, 0, 0, 0, 5, 7}},
        {"count past the data", {1, 0xFF, 0xFF, 0, 0, 5, 0}},
        {"negative count", {1, 0xFF, 0xFF, 0xFF, 0xFF, 5}},
        {"truncated child", {1, 1, 0, 0, 0, 5, 0, 1, 0}},
    };
    for (const Case& c : kCases) {
        KZ::CComplexCondition cond;
        CNetOrderSerialize s(const_cast<uint8_t*>(c.bytes.data()), SERIALIZE_LOAD,
                             static_cast<uint32_t>(c.bytes.size()));
        int r = 0;
        try {
            r = cond.Serialize(&s, 0);
        } catch (...) {
            r = -1;
        }
        EXPECT_EQ(r, -1) << c.what;
    }

    // Nesting deeper than any real tree is refused instead of exhausting the stack.
    std::vector<uint8_t> deep;
    // Each repetition of the seven bytes adds one more level of nesting.
    for (int i = 0; i < 5000; ++i) {
        const std::vector<uint8_t> level{1, 1, 0, 0, 0, 5, 1};
        deep.insert(deep.end(), level.begin(), level.end());
    }
    KZ::CComplexCondition cond;
    EXPECT_EQ(Load(cond, deep, 0), -1);
}

// GetConditionFailText maps a fail code to a message. A type or argument without a name gives the
// generic ID text with type:argument, and some codes of types 2 and 3 have fixed texts of their
// own, one of them empty.
TEST(Condition, FailTexts)
{
    struct Case {
        uint32_t code;
        std::wstring text;
    };
    const std::vector<Case> kCases{
        {MakeCondFailCode(0, 1, 1), L" 等级没有达到要求"},
        {MakeCondFailCode(2, 1, 1), L" 等级没有达到要求"},
        {MakeCondFailCode(1, 5, 1), L" 等级超过规定"},
        {MakeCondFailCode(3, 5, 1), L" 等级超过规定"},
        {MakeCondFailCode(4, 4, 2), L" 对话不符合"},
        {MakeCondFailCode(7, 4, 2), L" 对话"},
        {MakeCondFailCode(0, 15, 3), L" 没有达到要求"},
        {MakeCondFailCode(0, 0, 1), L"条件ID错误0:1"},
        {MakeCondFailCode(0, 37, 1), L"条件ID错误37:1"},
        {MakeCondFailCode(0, 1, 255), L"条件ID错误1:255"},
        {MakeCondFailCode(0, 1, 146), L"条件ID错误1:146"},
        {MakeCondFailCode(0, 2, 0), L"物品条件不符合"},
        {MakeCondFailCode(0, 2, 1), L"物品条件不符合"},
        {MakeCondFailCode(0, 2, 2), L"装备条件不符合"},
        {MakeCondFailCode(0, 2, 3), L"未装备合适的鱼竿"},
        {MakeCondFailCode(0, 3, 0), L"需要完成过指定任务才能采集"},
        {MakeCondFailCode(0, 3, 1), L""},
        {MakeCondFailCode(0, 3, 2), L"你已接受不符合要求的任务"},
        {MakeCondFailCode(0, 3, 3), L"你完成过不符合要求的任务"},
        {MakeCondFailCode(0, 36, 14), L" 身体染色方案没有达到要求"},
    };
    // Hex output identifies the code that gave the wrong text.
    for (const Case& c : kCases)
        EXPECT_EQ(GetConditionFailText(c.code), c.text) << std::hex << c.code;
}

// Both tables are indexed [type][argument]. Types 15, 16, 25 to 28, 32 and 33 have a title in
// column 0 and no argument names, and every column of type 0 is empty.
TEST(Condition, NameTables)
{
    EXPECT_EQ(ConditionAttribNames[1][1], L"等级");
    EXPECT_EQ(ConditionAttribNames[0][145], L"人物的属性");
    EXPECT_EQ(ConditionAttribNames[1][145], L"物品");
    EXPECT_EQ(ConditionAttribNames[36][145], L"");
    EXPECT_EQ(ConditionAttribNames[1][142], L"星座");
    EXPECT_EQ(g_CondAttribNames[2][1], L"拥有");
    EXPECT_EQ(g_CondAttribNames[2][0], L"物品");
    EXPECT_EQ(g_CondAttribNames[1][144], L"");
    EXPECT_EQ(g_CondAttribNames[17][1], L"生命值上限");
    for (int t : {15, 16, 25, 26, 27, 28, 32, 33}) {
        EXPECT_FALSE(g_CondAttribNames[t][0].empty()) << t;
        for (int a = 1; a < kCondNameColumns; ++a)
            EXPECT_TRUE(g_CondAttribNames[t][a].empty()) << t << ":" << a;
    }
    for (int a = 0; a < kCondNameColumns; ++a)
        EXPECT_TRUE(g_CondAttribNames[0][a].empty());
    // An argument past the table (500) or an unknown type (37) gives an empty string.
    EXPECT_EQ(GetCondArgName(20, 138), L"宠物等级限制最大值");
    EXPECT_EQ(GetCondArgName(20, 500), L"");
    EXPECT_EQ(GetCondTypeTitle(37), L"");
}

// The value form depends on both type and argument: 1:88 gives 3 but 1:94 gives 0.
TEST(Condition, ValueFormsAndRaces)
{
    struct Case {
        uint32_t code;
        uint8_t form;
    };
    const std::vector<Case> kCases{
        {MakeCondCode(1, 88), 3}, {MakeCondCode(1, 95), 3}, {MakeCondCode(1, 94), 0}, {MakeCondCode(2, 7), 3},
        {MakeCondCode(3, 4), 3},  {MakeCondCode(3, 5), 2},  {MakeCondCode(7, 1), 3},  {MakeCondCode(7, 2), 2},
        {MakeCondCode(9, 2), 1},  {MakeCondCode(10, 9), 1}, {MakeCondCode(10, 8), 0}, {MakeCondCode(11, 10), 1},
        {MakeCondCode(11, 2), 2}, {MakeCondCode(23, 25), 1}, {MakeCondCode(34, 0), 1}, {MakeCondCode(35, 6), 1},
        {MakeCondCode(36, 0), 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(GetConditionValueForm(c.code), c.form) << std::hex << c.code;
    // For code 2:0 the result, (3 << 32) - 1, combines both numbers; for 3:5 only the first
    // number, -3, comes back.
    EXPECT_EQ(MakeConditionValue(3, MakeCondCode(2, 0), -1), (int64_t(3) << 32) - 1);
    EXPECT_EQ(MakeConditionValue(-3, MakeCondCode(3, 5), 9), -3);
    EXPECT_STREQ(GetRaceName(2), L"魔族");
    // Race ids 0 and 6 give the same fallback name.
    EXPECT_STREQ(GetRaceName(0), L"未知");
    EXPECT_STREQ(GetRaceName(6), L"未知");
}

// Three parameter shapes are checked: a 4-byte integer, an 8-byte integer and a condition tree.
// Each must survive Store and Load and copy assignment and still compare equal.
TEST(ActionParm, RoundTripsAndCopies)
{
    STRU_ACTION_PARM narrow;
    narrow.SetInt(MakeCondCode(6, 9), -7, 4);
    STRU_ACTION_PARM wide;
    wide.SetInt(MakeCondCode(6, 9), int64_t(1) << 40, 8);
    STRU_ACTION_PARM cond;
    KZ::ICondition* tree = CreateCondition(1);
    tree->Add(Simple(MakeCondCode(1, 1), COND_GE, 3));
    // The test does not release tree after handing it to cond.
    cond.SetCondition(tree);
    for (STRU_ACTION_PARM* p : {&narrow, &wide, &cond}) {
        std::vector<uint8_t> bytes = Store(*p, 0);
        ASSERT_FALSE(bytes.empty());
        STRU_ACTION_PARM back;
        EXPECT_EQ(Load(back, bytes, 0), static_cast<int>(bytes.size()));
        EXPECT_TRUE(back.Equals(*p));
        STRU_ACTION_PARM copy;
        copy = *p;
        EXPECT_TRUE(copy.Equals(*p));
    }
    // The stored size is 4 + 2 plus the width passed to SetInt.
    EXPECT_EQ(Store(narrow, 0).size(), 4u + 2 + 4);
    EXPECT_EQ(Store(wide, 0).size(), 4u + 2 + 8);

    STRU_ACTION_PARM empty;
    empty.dwKey = kCodeConditionArg;
    EXPECT_TRUE(Store(empty, 0).empty()); // a condition argument without its condition
    // Kind 1 is accepted in this file; kind 2 throws.
    EXPECT_THROW(CreateCondition(2), std::runtime_error);
}
