// Game data costs, each paired with a reference in the same iterations (shown for information):
// - checking a condition tree against a flat loop over the same comparisons;
// - reading the shipped quest table against copying its bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "BenchPair.h"
#include "data/DataTables.h"

namespace {

// Number of leaf conditions under the root, and the length of every array below;
// ArrayChecker::GetValue indexes its array by the low 16 bits of the code, so any code it is asked
// about must keep those bits below kConds.
constexpr int kConds = 32;

class ArrayChecker : public IConditionChecker {
public:
    int64_t values[kConds] = {};
    // Always reports that the value was found, so a check never stops early for want of a value.
    bool GetValue(const STRU_COND_CHECK_CONTEXT*, int64_t code, int64_t* out) override
    {
        *out = values[code & 0xFFFF];
        return true;
    }
};

void BM_ConditionTree_vs_FlatLoop(benchmark::State& state)
{
    KZ::CComplexCondition root;
    ArrayChecker checker;
    int64_t values[kConds];
    int64_t refs[kConds];
    // In the reference, value i + 1 is always at least ref i: for i = 5, 6 >= 5. The flat loop
    // therefore never breaks and compares all 32 entries on each pass.
    for (int i = 0; i < kConds; ++i) {
        KZ::ICondition* c = CreateCondition(0);
        c->SetCode(MakeCondCode(1, static_cast<uint32_t>(i)));
        c->SetValues(i);
        root.Add(c);
        checker.values[i] = i + 1;
        values[i] = i + 1;
        refs[i] = i;
    }
    // Single checks are too short to time one by one: each side checks a batch.
    constexpr int kBatch = 256;
    CBenchPair pair;
    for (auto _ : state) {
        pair.Project([&] {
            for (int n = 0; n < kBatch; ++n)
                benchmark::DoNotOptimize(root.Check(&checker, 0, 0, 0, 0, 0));
        });
        pair.Reference([&] {
            for (int n = 0; n < kBatch; ++n) {
                uint32_t r = kCondPassed;
                for (int i = 0; i < kConds; ++i) {
                    // The arrays do not change between iterations, so this stops the compiler from
                    // folding or hoisting the comparisons out of the timed loop.
                    benchmark::DoNotOptimize(values[i]);
                    if (!(values[i] >= refs[i])) {
                        r = MakeCondFailCode(0, 1, static_cast<uint32_t>(i));
                        break;
                    }
                }
                benchmark::DoNotOptimize(r);
            }
        });
    }
    // Passing kBatch as the units makes project_us and reference_us the time of one check rather
    // than of a batch of 256.
    pair.Report(state, 0, kBatch);
}
BENCHMARK(BM_ConditionTree_vs_FlatLoop);

// Reads from $OMBREL_ASSETS, or from "assets" when it is unset; if the file cannot be opened, the
// stream yields nothing and the image comes back empty.
ByteImage QuestTable()
{
    const char* dir = std::getenv("OMBREL_ASSETS");
    std::string path = std::string(dir ? dir : "assets") + "/data/task/taskinfo.dat";
    std::ifstream in(path, std::ios::binary);
    return ByteImage((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_QuestTableLoad_vs_Copy(benchmark::State& state)
{
    // Loaded once, before the loop, so file reading is not part of either side's time.
    const ByteImage table = QuestTable();
    CBenchPair pair;
    for (auto _ : state) {
        pair.Project([&] {
            // Made inside the lambda, so each parse starts from an empty list and freeing the
            // parsed tasks is counted in the project's time.
            std::vector<std::unique_ptr<CTaskData>> quests;
            benchmark::DoNotOptimize(ParseTaskTable(table.data(), table.size(), quests));
        });
        pair.Reference([&] {
            ByteImage copy(table);
            benchmark::DoNotOptimize(copy.data());
        });
    }
    // Lets the library print a throughput figure: every iteration goes over the whole table once.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(table.size()));
    pair.Report(state, 0);
}
BENCHMARK(BM_QuestTableLoad_vs_Copy)->Unit(benchmark::kMicrosecond);

} // namespace

OMBREL_BENCH_PAIR_MAIN()
