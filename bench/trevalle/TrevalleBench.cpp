// Serializer and rich-text throughput, each reported beside a plain memcpy of
// the same bytes measured in the same run ("ratio" = this / memcpy).
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/NetOrderSerialize.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

struct Row {
    int id = 0;
    uint32_t flags = 0;
    short level = 0;
    uint8_t kind = 0;
    double weight = 0;
    std::wstring name;
    int Serialize(ISerialize* s)
    {
        int n = s->Serialize(id);
        n += s->SerializeULong(flags);
        n += s->Serialize(level);
        n += s->Serialize(kind);
        n += s->Serialize(weight);
        n += s->Serialize(name);
        return n;
    }
};

std::vector<Row> MakeTable(size_t rows)
{
    std::vector<Row> t(rows);
    for (size_t i = 0; i < rows; ++i) {
        t[i].id = static_cast<int>(i);
        t[i].flags = static_cast<uint32_t>(i * 7);
        t[i].level = static_cast<short>(i % 100);
        t[i].kind = static_cast<uint8_t>(i);
        t[i].weight = i * 0.5;
        t[i].name = L"任务名称" + std::to_wstring(i);
    }
    return t;
}

// Seconds per call of f, best of a few short rounds.
template <typename F>
double Reference(F&& f)
{
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto t0 = std::chrono::steady_clock::now();
        const int reps = 200;
        for (int i = 0; i < reps; ++i) {
            f();
        }
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
        best = s < best ? s : best;
    }
    return best;
}

void ReportRatio(benchmark::State& state, double seconds, double reference)
{
    state.counters["ratio"] = seconds / state.iterations() / reference;
}

void BM_NetOrderStoreTable(benchmark::State& state)
{
    std::vector<Row> table = MakeTable(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> buf(table.size() * 64);
    std::vector<uint8_t> src(buf.size(), 1);
    size_t bytes = 0;
    {
        CNetOrderSerialize s(buf.data(), SERIALIZE_STORE, static_cast<uint32_t>(buf.size()));
        for (Row& r : table) {
            r.Serialize(&s);
        }
        bytes = static_cast<size_t>(s.GetLength());
    }
    double ref = Reference([&] {
        std::memcpy(buf.data(), src.data(), bytes);
        benchmark::ClobberMemory();
    });
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        CNetOrderSerialize s(buf.data(), SERIALIZE_STORE, static_cast<uint32_t>(buf.size()));
        for (Row& r : table) {
            r.Serialize(&s);
        }
        benchmark::ClobberMemory();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    ReportRatio(state, total, ref);
}
BENCHMARK(BM_NetOrderStoreTable)->Arg(1000);

void BM_NetOrderLoadTable(benchmark::State& state)
{
    std::vector<Row> table = MakeTable(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> buf(table.size() * 64);
    size_t bytes;
    {
        CNetOrderSerialize s(buf.data(), SERIALIZE_STORE, static_cast<uint32_t>(buf.size()));
        for (Row& r : table) {
            r.Serialize(&s);
        }
        bytes = static_cast<size_t>(s.GetLength());
    }
    std::vector<uint8_t> dst(bytes);
    double ref = Reference([&] {
        std::memcpy(dst.data(), buf.data(), bytes);
        benchmark::ClobberMemory();
    });
    std::vector<Row> back(table.size());
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        CNetOrderSerialize s(buf.data(), SERIALIZE_LOAD, static_cast<uint32_t>(bytes));
        for (Row& r : back) {
            r.Serialize(&s);
        }
        benchmark::DoNotOptimize(back.data());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    ReportRatio(state, total, ref);
}
BENCHMARK(BM_NetOrderLoadTable)->Arg(1000);

// 10,000 runs alternating two colours, so none merge.
void BM_FormatTextAppendRuns(benchmark::State& state)
{
    const int runs = static_cast<int>(state.range(0));
    std::wstring piece = L"文字";
    std::vector<wchar_t> src(static_cast<size_t>(runs) * piece.size(), L'x'), dst(src.size());
    double ref = Reference([&] {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(wchar_t));
        benchmark::ClobberMemory();
    });
    STRU_FORMAT_TEXT a, b;
    a.colour = 0xFF000001;
    b.colour = 0xFF000002;
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        CFormatText t;
        for (int i = 0; i < runs; ++i) {
            t.AppendString(i & 1 ? a : b, piece);
        }
        benchmark::DoNotOptimize(t.GetLength());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    ReportRatio(state, total, ref);
}
BENCHMARK(BM_FormatTextAppendRuns)->Arg(10000);

// 10,000 runs inserted at the front: each insert shifts every later run.
void BM_FormatTextInsertRuns(benchmark::State& state)
{
    const int runs = static_cast<int>(state.range(0));
    std::wstring piece = L"ab";
    std::vector<wchar_t> src(static_cast<size_t>(runs) * piece.size(), L'x'), dst(src.size());
    double ref = Reference([&] {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(wchar_t));
        benchmark::ClobberMemory();
    });
    STRU_FORMAT_TEXT a, b;
    a.colour = 0xFF000001;
    b.colour = 0xFF000002;
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        CFormatText t;
        for (int i = 0; i < runs; ++i) {
            STRU_FORMAT_TEXT& f = i & 1 ? a : b;
            f.start = 0;
            f.length = static_cast<uint32_t>(piece.size());
            t.InsertString(f, piece);
        }
        benchmark::DoNotOptimize(t.GetLength());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    ReportRatio(state, total, ref);
}
BENCHMARK(BM_FormatTextInsertRuns)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
