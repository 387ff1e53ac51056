#pragma once
// A benchmark pair times the project and its reference in the same iterations, one after the other,
// and reports four counters: the project's and the reference's time per iteration (microseconds),
// their ratio and the target ratio. Counters survive aggregation, so they also print under
// --benchmark_report_aggregates_only. The reporter below adds one table of every pair at the end;
// scripts/bench gathers the tables of all benchmark programs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class CBenchPair {
public:
    template <class F>
    void Project(F&& f) {
        m_project += Time(f);
    }
    template <class F>
    void Reference(F&& f) {
        m_reference += Time(f);
    }
    double ProjectSeconds() const { return m_project; }
    double ReferenceSeconds() const { return m_reference; }

    // Ratio = project / reference time; a pair meets its target when the ratio is at most the target.
    // Times are per unit: an iteration, or `unitsPerIteration` parts of one (frames, calls).
    void Report(benchmark::State& state, double target, int unitsPerIteration = 1) const {
        const double n = (state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0) *
                         (unitsPerIteration > 0 ? unitsPerIteration : 1);
        state.counters["project_us"] = m_project / n * 1e6;
        state.counters["reference_us"] = m_reference / n * 1e6;
        state.counters["ratio"] = m_reference > 0 ? m_project / m_reference : 0;
        state.counters["target"] = target;
    }

private:
    template <class F>
    static double Time(F& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    double m_project = 0;
    double m_reference = 0;
};

// The usual console output, then "pair" lines: name, project us, reference us, ratio, target.
// With repetitions the median aggregate stands for the pair (the mean when there is no median).
class CBenchPairReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                m_failed.push_back(run.run_name.str() + ": " + run.error_message);
                continue;
            }
            if (!run.counters.count("ratio"))
                continue;
            const std::string name = run.run_name.str();
            int rank = 1;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median")
                    rank = 3;
                else if (run.aggregate_name == "mean")
                    rank = 2;
                else
                    continue;
            }
            Row& row = m_rows[name];
            if (row.rank > rank)
                continue;
            if (row.rank == 0)
                m_order.push_back(name);
            row.rank = rank;
            row.project = run.counters.at("project_us");
            row.reference = run.counters.at("reference_us");
            row.ratio = run.counters.at("ratio");
            row.target = run.counters.count("target") ? double(run.counters.at("target")) : 0.0;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n");
        for (const std::string& name : m_order) {
            const Row& r = m_rows[name];
            // Target 0: a pair shown for information, with no target of its own.
            if (r.target <= 0)
                std::printf("pair %-58s %12.2f %12.2f %7.2f %7s -\n", name.c_str(), r.project, r.reference, r.ratio,
                            "-");
            else
                std::printf("pair %-58s %12.2f %12.2f %7.2f %7.2f %s\n", name.c_str(), r.project, r.reference,
                            r.ratio, r.target, r.ratio <= r.target ? "met" : "NOT-MET");
        }
        for (const std::string& failed : m_failed)
            std::fprintf(stderr, "did not run to its end: %s\n", failed.c_str());
        std::fflush(stdout);
    }
    // A pair that stopped with an error fails the program; a missed target does not.
    bool AllRan() const { return m_failed.empty(); }

private:
    struct Row {
        int rank = 0;
        double project = 0, reference = 0, ratio = 0, target = 0;
    };
    std::map<std::string, Row> m_rows;
    std::vector<std::string> m_order;
    std::vector<std::string> m_failed;
};

// main() of a benchmark program whose pairs print through CBenchPairReporter.
#define OMBREL_BENCH_PAIR_MAIN()                      \
    int main(int argc, char** argv) {                 \
        benchmark::Initialize(&argc, argv);           \
        CBenchPairReporter reporter;                  \
        benchmark::RunSpecifiedBenchmarks(&reporter); \
        benchmark::Shutdown();                        \
        return reporter.AllRan() ? 0 : 1;             \
    }
