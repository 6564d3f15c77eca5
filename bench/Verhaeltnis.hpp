// The judging lines of a benchmark program: after the usual table, one line per ratio and one
// per value measured against a fixed limit, each with its target and PASS or FAIL, in the form
// bench/run collects:
//
//   RATIO <what>: <value> (target <= <limit>) PASS
//   LIMIT <what>: <value> <unit> (target < <limit> <unit>) FAIL
//
// and INFO lines with what goes with them but is not judged.
//
// A ratio is measured in pairs: the operation and its yardstick run alternately, one call each
// per round (the order swapped every round), and the median of the rounds' quotients counts.
// Load on the machine that drifts during the run then touches both sides of a quotient alike.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bank {

class Verhaeltnisse : public benchmark::ConsoleReporter {
public:
    // Registers the benchmark `name`: `messung` and `mass` in `runden` rounds; the median of
    // time(messung) / time(mass) passes at or below `ziel`. Each call must do its whole work
    // (DoNotOptimize and ClobberMemory included). `zwischen`, if given, runs before every
    // round, untimed: for upkeep that belongs to neither side (a board wiped now and then).
    void paar(const std::string& was, const std::string& name, std::function<void()> messung,
              std::function<void()> mass, double ziel, int runden = 400, std::function<void()> zwischen = {}) {
        const std::size_t i = paare_.size();
        paare_.push_back({was, ziel, -1});
        benchmark::RegisterBenchmark(name.c_str(),
                                     [this, i, messung, mass, zwischen](benchmark::State& state) {
                                         using Uhr = std::chrono::steady_clock;
                                         std::vector<double> quotienten;
                                         bool messungZuerst = true;
                                         for (auto _ : state) {
                                             if (zwischen) zwischen();
                                             Uhr::duration a{}, b{};
                                             const auto zeit = [](const std::function<void()>& f) {
                                                 const auto t = Uhr::now();
                                                 f();
                                                 return Uhr::now() - t;
                                             };
                                             if (messungZuerst) {
                                                 a = zeit(messung);
                                                 b = zeit(mass);
                                             } else {
                                                 b = zeit(mass);
                                                 a = zeit(messung);
                                             }
                                             messungZuerst = !messungZuerst;
                                             state.SetIterationTime(std::chrono::duration<double>(a).count());
                                             if (b.count() > 0)
                                                 quotienten.push_back(static_cast<double>(a.count()) /
                                                                      static_cast<double>(b.count()));
                                         }
                                         if (quotienten.empty()) return;
                                         std::sort(quotienten.begin(), quotienten.end());
                                         paare_[i].quotient = quotienten[quotienten.size() / 2];
                                         state.counters["ratio"] = paare_[i].quotient;
                                     })
            ->Iterations(runden)
            ->Repetitions(1)
            ->UseManualTime();
    }

    // A value that a benchmark measured itself, which passes below `ziel` (or, with
    // `hoechstens`, at or below it). Call it from the benchmark; it is judged at the end.
    void grenze(std::string was, double wert, double ziel, std::string einheit, bool hoechstens = false) {
        grenzen_.push_back({std::move(was), wert, ziel, std::move(einheit), hoechstens});
    }

    // A line shown with the results, not judged.
    void info(std::string text) { infos_.push_back(std::move(text)); }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& i : infos_) std::printf("INFO %s\n", i.c_str());
        for (const auto& p : paare_) {
            if (p.quotient < 0) {
                std::printf("RATIO %s: not measured (target <= %g) FAIL\n", p.was.c_str(), p.ziel);
                fehler_ = true;
                continue;
            }
            const bool gut = p.quotient <= p.ziel;
            fehler_ = fehler_ || !gut;
            std::printf("RATIO %s: %.2f (target <= %g) %s\n", p.was.c_str(), p.quotient, p.ziel, gut ? "PASS" : "FAIL");
        }
        for (const auto& g : grenzen_) {
            const bool gut = g.hoechstens ? g.wert <= g.ziel : g.wert < g.ziel;
            fehler_ = fehler_ || !gut;
            const std::string e = g.einheit.empty() ? "" : " " + g.einheit;
            // Three digits, without an exponent for the large values.
            std::printf(
                g.wert < 1000 ? "LIMIT %s: %.3g%s (target %s %g%s) %s\n" : "LIMIT %s: %.0f%s (target %s %g%s) %s\n",
                g.was.c_str(), g.wert, e.c_str(), g.hoechstens ? "<=" : "<", g.ziel, e.c_str(), gut ? "PASS" : "FAIL");
        }
        std::fflush(stdout);
    }

    // Whether a target was missed (the program's exit status).
    bool verfehlt() const { return fehler_; }

private:
    struct Paar {
        std::string was;
        double ziel;
        double quotient; // negative until measured
    };
    struct Grenze {
        std::string was;
        double wert, ziel;
        std::string einheit;
        bool hoechstens;
    };
    std::vector<Paar> paare_;
    std::vector<Grenze> grenzen_;
    std::vector<std::string> infos_;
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
