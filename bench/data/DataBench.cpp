// Game data costs, each beside a reference measured in the same run:
// - checking a condition tree against a flat loop over the same comparisons;
// - reading the shipped quest table against copying its bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "data/DataTables.h"

namespace {

constexpr int kConds = 32;

class ArrayChecker : public IConditionChecker {
public:
    int64_t values[kConds] = {};
    bool GetValue(const STRU_COND_CHECK_CONTEXT*, int64_t code, int64_t* out) override
    {
        *out = values[code & 0xFFFF];
        return true;
    }
};

void ConditionTree(benchmark::State& state)
{
    KZ::CComplexCondition root;
    ArrayChecker checker;
    for (int i = 0; i < kConds; ++i) {
        KZ::ICondition* c = CreateCondition(0);
        c->SetCode(MakeCondCode(1, static_cast<uint32_t>(i)));
        c->SetValues(i);
        root.Add(c);
        checker.values[i] = i + 1;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(root.Check(&checker, 0, 0, 0, 0, 0));
}
BENCHMARK(ConditionTree);

void ConditionReferenceLoop(benchmark::State& state)
{
    int64_t values[kConds];
    int64_t refs[kConds];
    for (int i = 0; i < kConds; ++i) {
        values[i] = i + 1;
        refs[i] = i;
    }
    for (auto _ : state) {
        uint32_t r = kCondPassed;
        for (int i = 0; i < kConds; ++i) {
            benchmark::DoNotOptimize(values[i]);
            if (!(values[i] >= refs[i])) {
                r = MakeCondFailCode(0, 1, static_cast<uint32_t>(i));
                break;
            }
        }
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(ConditionReferenceLoop);

ByteImage QuestTable()
{
    const char* dir = std::getenv("OMBREL_ASSETS");
    std::string path = std::string(dir ? dir : "assets") + "/data/task/taskinfo.dat";
    std::ifstream in(path, std::ios::binary);
    return ByteImage((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void QuestTableLoad(benchmark::State& state)
{
    const ByteImage table = QuestTable();
    for (auto _ : state) {
        std::vector<std::unique_ptr<CTaskData>> quests;
        benchmark::DoNotOptimize(ParseTaskTable(table.data(), table.size(), quests));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(table.size()));
}
BENCHMARK(QuestTableLoad);

void QuestTableCopyReference(benchmark::State& state)
{
    const ByteImage table = QuestTable();
    for (auto _ : state) {
        ByteImage copy(table);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(table.size()));
}
BENCHMARK(QuestTableCopyReference);

} // namespace

BENCHMARK_MAIN();
