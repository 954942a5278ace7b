#pragma once
// A console reporter that ends the usual table with the ratios this program exists for: each line
// divides one benchmark's time per iteration by its reference's, both measured in the same run.
// With --benchmark_repetitions the medians of the repetitions are divided.
//
//     BENCH_RATIO_MAIN({{"frame / plain loop, N=1000", "BM_Frame/1000", "BM_PlainLoop/1000"}});

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Ratio {
    std::string label;
    std::string subject;    // run name, e.g. "BM_Frame/1000"
    std::string reference;  // run name of what it is compared with
};

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // Seconds per iteration, whatever unit the run prints in.
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration)
                seconds_[run.benchmark_name()] = seconds;
            else if (run.aggregate_name == "median")
                medians_[run.run_name.str()] = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, seconds] : medians_) seconds_[name] = seconds;
        std::printf("\n%-58s %12s %12s %8s\n", "ratio", "subject", "reference", "x");
        for (const Ratio& r : ratios_) {
            const auto s = seconds_.find(r.subject);
            const auto f = seconds_.find(r.reference);
            if (s == seconds_.end() || f == seconds_.end()) {
                std::printf("%-58s (not run)\n", r.label.c_str());
                continue;
            }
            std::printf("%-58s %12s %12s %8.2f\n", r.label.c_str(), Format(s->second).c_str(),
                        Format(f->second).c_str(), s->second / f->second);
        }
        std::fflush(stdout);
    }

  private:
    static std::string Format(double seconds) {
        char buf[32];
        if (seconds >= 1e-3)
            std::snprintf(buf, sizeof buf, "%.3f ms", seconds * 1e3);
        else if (seconds >= 1e-6)
            std::snprintf(buf, sizeof buf, "%.3f us", seconds * 1e6);
        else
            std::snprintf(buf, sizeof buf, "%.2f ns", seconds * 1e9);
        return buf;
    }

    std::vector<Ratio> ratios_;
    std::map<std::string, double> seconds_;
    std::map<std::string, double> medians_;  // by run name, when repeated
};

inline int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench

#define BENCH_RATIO_MAIN(...)                                   \
    int main(int argc, char** argv) {                           \
        return ::bench::RunWithRatios(argc, argv, __VA_ARGS__); \
    }
