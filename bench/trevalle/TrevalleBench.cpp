// The buffer serializer against cereal's binary archive storing and loading the same table in the
// same iterations; rich-text run building beside a plain memcpy of the same characters.
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/NetOrderSerialize.h"

#include "BenchPair.h"

#include <benchmark/benchmark.h>
#include <cereal/archives/binary.hpp>
#include <cereal/types/string.hpp>

#include <chrono>
#include <cstring>
#include <istream>
#include <ostream>
#include <streambuf>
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

// A memcpy reference measured apart from the loop: shown for information, no target.
void ReportAgainstCopy(benchmark::State& state, double seconds, double reference)
{
    const double n = static_cast<double>(state.iterations());
    state.counters["project_us"] = seconds / n * 1e6;
    state.counters["reference_us"] = reference * 1e6;
    state.counters["ratio"] = seconds / n / reference;
    state.counters["target"] = 0;
}

// The reference serializer writes the same fields into the same kind of caller buffer: a stream
// buffer over fixed memory, so neither side allocates for the bytes.
class CFixedStreamBuf : public std::streambuf {
public:
    CFixedStreamBuf(char* p, size_t n)
    {
        setp(p, p + n);
        setg(p, p, p + n);
    }
    size_t Written() const { return static_cast<size_t>(pptr() - pbase()); }
};

struct CerealRow {
    Row* row;
    template <class Archive>
    void serialize(Archive& ar)
    {
        ar(row->id, row->flags, row->level, row->kind, row->weight, row->name);
    }
};

constexpr double kSerializerTarget = 1.0; // at least cereal's throughput

void StoreOurs(std::vector<Row>& table, std::vector<uint8_t>& buf)
{
    CNetOrderSerialize s(buf.data(), SERIALIZE_STORE, static_cast<uint32_t>(buf.size()));
    for (Row& r : table) {
        r.Serialize(&s);
    }
    benchmark::DoNotOptimize(s.GetLength());
    benchmark::ClobberMemory();
}

void StoreCereal(std::vector<Row>& table, std::vector<char>& buf)
{
    CFixedStreamBuf sb(buf.data(), buf.size());
    std::ostream os(&sb);
    cereal::BinaryOutputArchive ar(os);
    for (Row& r : table) {
        ar(CerealRow{&r});
    }
    benchmark::DoNotOptimize(sb.Written());
    benchmark::ClobberMemory();
}

void BM_NetOrderStoreTable_vs_Cereal(benchmark::State& state)
{
    std::vector<Row> table = MakeTable(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> buf(table.size() * 64);
    std::vector<char> cbuf(table.size() * 128);
    CBenchPair pair;
    for (auto _ : state) {
        pair.Project([&] { StoreOurs(table, buf); });
        pair.Reference([&] { StoreCereal(table, cbuf); });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    pair.Report(state, kSerializerTarget);
}
BENCHMARK(BM_NetOrderStoreTable_vs_Cereal)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_NetOrderLoadTable_vs_Cereal(benchmark::State& state)
{
    std::vector<Row> table = MakeTable(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> buf(table.size() * 64);
    std::vector<char> cbuf(table.size() * 128);
    StoreOurs(table, buf);
    StoreCereal(table, cbuf);
    std::vector<Row> back(table.size()), cback(table.size());
    CBenchPair pair;
    for (auto _ : state) {
        pair.Project([&] {
            CNetOrderSerialize s(buf.data(), SERIALIZE_LOAD, static_cast<uint32_t>(buf.size()));
            for (Row& r : back) {
                r.Serialize(&s);
            }
            benchmark::DoNotOptimize(back.data());
            benchmark::ClobberMemory();
        });
        pair.Reference([&] {
            CFixedStreamBuf sb(cbuf.data(), cbuf.size());
            std::istream is(&sb);
            cereal::BinaryInputArchive ar(is);
            for (Row& r : cback) {
                ar(CerealRow{&r});
            }
            benchmark::DoNotOptimize(cback.data());
            benchmark::ClobberMemory();
        });
    }
    if (back.back().name != table.back().name || cback.back().name != table.back().name) {
        state.SkipWithError("loaded rows differ");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    pair.Report(state, kSerializerTarget);
}
BENCHMARK(BM_NetOrderLoadTable_vs_Cereal)->Arg(1000)->Unit(benchmark::kMicrosecond);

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
    ReportAgainstCopy(state, total, ref);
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
    ReportAgainstCopy(state, total, ref);
}
BENCHMARK(BM_FormatTextInsertRuns)->Arg(10000)->Unit(benchmark::kMillisecond);

// The reference for inserting runs: a plain vector of runs beside the text, doing the same merges
// and shifts in the same iterations.
struct PlainRun {
    uint32_t start, length, colour;
};
struct PlainRichText {
    std::wstring text;
    std::vector<PlainRun> runs;
    void InsertAtEnd(uint32_t colour, const std::wstring& s)
    {
        const auto n = static_cast<uint32_t>(s.size());
        if (!runs.empty() && runs.back().colour == colour)
            runs.back().length += n;
        else
            runs.push_back(PlainRun{static_cast<uint32_t>(text.size()), n, colour});
        text += s;
    }
    void InsertAtFront(uint32_t colour, const std::wstring& s)
    {
        const auto n = static_cast<uint32_t>(s.size());
        text.insert(0, s);
        size_t shiftFrom = 1;
        if (!runs.empty() && runs.front().colour == colour)
            runs.front().length += n;
        else
            runs.insert(runs.begin(), PlainRun{0, n, colour});
        for (size_t i = shiftFrom; i < runs.size(); ++i)
            runs[i].start += n;
    }
};

// The chat and talk inputs insert each run at the caret, which is the end of the text but for
// edits: inserting there must cost the same per run whatever the text's length (no walk or copy
// of the text). Each run is a heap item of its own against a flat record whose cost per run
// still falls with the count, so the bound is a constant factor that holds at 10,000 runs;
// a walk of the text would put the ratio in the hundreds there (see the front pair).
constexpr double kInsertAtEndTarget = 8.0;

void BM_FormatTextInsertAtEnd_vs_Vector(benchmark::State& state)
{
    const int runs = static_cast<int>(state.range(0));
    const std::wstring piece = L"文字";
    CBenchPair pair;
    for (auto _ : state) {
        pair.Project([&] {
            CFormatText t;
            STRU_FORMAT_TEXT f;
            for (int i = 0; i < runs; ++i) {
                f.colour = i & 1 ? 0xFF000001 : 0xFF000002;
                f.start = t.GetLength();
                f.length = static_cast<uint32_t>(piece.size());
                t.InsertString(f, piece);
            }
            benchmark::DoNotOptimize(t.GetItemCount());
        });
        pair.Reference([&] {
            PlainRichText t;
            for (int i = 0; i < runs; ++i)
                t.InsertAtEnd(i & 1 ? 0xFF000001 : 0xFF000002, piece);
            benchmark::DoNotOptimize(t.runs.size());
        });
    }
    pair.Report(state, kInsertAtEndTarget);
}
BENCHMARK(BM_FormatTextInsertAtEnd_vs_Vector)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Inserting before everything moves the whole text and every later run on both sides: shown for
// information, no window does it run by run.
void BM_FormatTextInsertAtFront_vs_Vector(benchmark::State& state)
{
    const int runs = static_cast<int>(state.range(0));
    const std::wstring piece = L"ab";
    CBenchPair pair;
    for (auto _ : state) {
        pair.Project([&] {
            CFormatText t;
            STRU_FORMAT_TEXT f;
            for (int i = 0; i < runs; ++i) {
                f.colour = i & 1 ? 0xFF000001 : 0xFF000002;
                f.start = 0;
                f.length = static_cast<uint32_t>(piece.size());
                t.InsertString(f, piece);
            }
            benchmark::DoNotOptimize(t.GetItemCount());
        });
        pair.Reference([&] {
            PlainRichText t;
            for (int i = 0; i < runs; ++i)
                t.InsertAtFront(i & 1 ? 0xFF000001 : 0xFF000002, piece);
            benchmark::DoNotOptimize(t.runs.size());
        });
    }
    pair.Report(state, 0);
}
BENCHMARK(BM_FormatTextInsertAtFront_vs_Vector)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

OMBREL_BENCH_PAIR_MAIN()
