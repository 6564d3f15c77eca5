// Drawing costs of the board model: the cell write, a fresh matrix, and each shape.
//
// After the table, one line gives the time of NewMatrix over that of a plain memcpy of the
// same 200,000 bytes; a fresh matrix should cost about one block copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "wirkpult/Kreis.hpp"
#include "wirkpult/Rechteck.hpp"
#include "wirkpult/Text.hpp"

namespace {

using wirkpult::Matrix;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

void BM_setzePunkt(benchmark::State& state) {
    auto m = std::make_unique<Matrix>();
    std::int64_t x = 0, y = 0;
    for (auto _ : state) {
        m->setzePunkt(x, y);
        benchmark::DoNotOptimize(m->Punkte.data());
        x = x == 409 ? -9 : x + 1; // some cells off the board, on both sides
        y = y >= 507 ? -9 : y + 3;
    }
}
BENCHMARK(BM_setzePunkt);

void BM_NewMatrix(benchmark::State& state) {
    for (auto _ : state) {
        auto m = wirkpult::NewMatrix();
        benchmark::DoNotOptimize(m.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(sizeof(Matrix)));
}
BENCHMARK(BM_NewMatrix);

void BM_memcpy200000(benchmark::State& state) {
    std::vector<unsigned char> von(sizeof(Matrix), 0), nach(sizeof(Matrix));
    for (auto _ : state) {
        benchmark::DoNotOptimize(von.data());
        std::memcpy(nach.data(), von.data(), von.size());
        benchmark::DoNotOptimize(nach.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(sizeof(Matrix)));
}
BENCHMARK(BM_memcpy200000);

// Draws one shape into the same matrix again and again; setting set cells costs the same.
void zeichneImmerWieder(benchmark::State& state, const wirkpult::Geo& form) {
    auto m = std::make_unique<Matrix>();
    for (auto _ : state) {
        form.Zeichnen(*m);
        benchmark::DoNotOptimize(m->Punkte.data());
        benchmark::ClobberMemory();
    }
}

void BM_Kreis30(benchmark::State& state) { zeichneImmerWieder(state, wirkpult::Kreis(10, 10, 30)); }
BENCHMARK(BM_Kreis30);

void BM_Rechteck60x60(benchmark::State& state) { zeichneImmerWieder(state, wirkpult::Rechteck(50, 50, 60, 60)); }
BENCHMARK(BM_Rechteck60x60);

void BM_Text15(benchmark::State& state) { zeichneImmerWieder(state, *wirkpult::NewText(20, 20, "ZEIT 1234 ABCDE")); }
BENCHMARK(BM_Text15);

// Radius 10^15 whose rightmost point is cell (200, 250): a line down the whole board.
void BM_RiesigerKreisSenkrecht(benchmark::State& state) {
    const std::int64_t r = 1'000'000'000'000'000;
    zeichneImmerWieder(state, wirkpult::Kreis(200 - 2 * r, 250 - r, r));
}
BENCHMARK(BM_RiesigerKreisSenkrecht);

// The largest radius, its arc crossing the board diagonally through (200, 250).
void BM_RiesigerKreisDiagonal(benchmark::State& state) {
    const std::int64_t t = 6'521'908'912'666'391'105; // floor(sqrt(kMax^2 / 2))
    zeichneImmerWieder(state, wirkpult::Kreis(200 + t - kMax, 250 + t - kMax, kMax));
}
BENCHMARK(BM_RiesigerKreisDiagonal);

void BM_RiesigesRechteck(benchmark::State& state) {
    zeichneImmerWieder(state, wirkpult::Rechteck(-5, 10, 1'000'000'000'000'000'000, 300));
}
BENCHMARK(BM_RiesigesRechteck);

// The console table, then the NewMatrix : memcpy line.
class MitVerhaeltnis : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string name = run.benchmark_name();
            auto [eintrag, neu] = besteZeit_.emplace(name, run.GetAdjustedRealTime());
            if (!neu) eintrag->second = std::min(eintrag->second, run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto neu = besteZeit_.find("BM_NewMatrix"), kopie = besteZeit_.find("BM_memcpy200000");
        if (neu != besteZeit_.end() && kopie != besteZeit_.end() && kopie->second > 0)
            std::printf("NewMatrix / memcpy of 200000 bytes: %.2f\n", neu->second / kopie->second);
    }

private:
    std::map<std::string, double> besteZeit_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MitVerhaeltnis bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    benchmark::Shutdown();
    return 0;
}
