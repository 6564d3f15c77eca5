// The judging line of a benchmark program: after the usual table, one line per ratio of two
// benchmarks of the same run, with its target and PASS or FAIL, in the form bench/run collects:
//
//   RATIO <what>: <value> (target <= <limit>) PASS
//
// Each benchmark counts with its best repetition, so a disturbance during one repetition
// does not decide the result.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bank {

class Verhaeltnisse : public benchmark::ConsoleReporter {
public:
    // The time of `zaehler` over the time of `nenner` (benchmark names as registered), which
    // passes at or below `ziel`.
    void regel(std::string was, std::string zaehler, std::string nenner, double ziel) {
        regeln_.push_back({std::move(was), std::move(zaehler), std::move(nenner), ziel});
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            const double zeit = run.real_accumulated_time / static_cast<double>(run.iterations);
            auto [eintrag, neu] = besteZeit_.emplace(run.run_name.function_name, zeit);
            if (!neu) eintrag->second = std::min(eintrag->second, zeit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& r : regeln_) {
            const auto z = besteZeit_.find(r.zaehler), n = besteZeit_.find(r.nenner);
            if (z == besteZeit_.end() || n == besteZeit_.end() || !(n->second > 0)) {
                std::printf("RATIO %s: not measured (target <= %g) FAIL\n", r.was.c_str(), r.ziel);
                fehler_ = true;
                continue;
            }
            const double v = z->second / n->second;
            const bool gut = v <= r.ziel;
            fehler_ = fehler_ || !gut;
            std::printf("RATIO %s: %.2f (target <= %g) %s\n", r.was.c_str(), v, r.ziel, gut ? "PASS" : "FAIL");
        }
        std::fflush(stdout);
    }

    // Whether a ratio was missed (the program's exit status).
    bool verfehlt() const { return fehler_; }

private:
    struct Regel {
        std::string was, zaehler, nenner;
        double ziel;
    };
    std::vector<Regel> regeln_;
    std::map<std::string, double> besteZeit_;
    bool fehler_ = false;
};

// Runs the registered benchmarks with the reporter; the exit status for main.
inline int laufe(int argc, char** argv, Verhaeltnisse& bericht) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    benchmark::Shutdown();
    return bericht.verfehlt() ? 1 : 0;
}

} // namespace bank
