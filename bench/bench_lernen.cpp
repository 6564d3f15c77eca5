// The learners' operations on crowded boards: a small shape moved among many others, a stamp
// of the paint layer on a board stamped all over, and how long another thread must wait for
// the surface's lock while a routine moves a shape and a full redraw goes on at the same time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "wirkpult/Rechteck.hpp"
#include "wirkpult/Wirkpult.hpp"
#include "wirkpult/flaeche/Innen.hpp"

#include "Verhaeltnis.hpp"

namespace {

using Uhr = std::chrono::steady_clock;
using wirkpult::Breite;
using wirkpult::Hoehe;

// Random board cells, the same on every run for the same seed.
std::vector<std::pair<std::int64_t, std::int64_t>> zellen(std::size_t n, unsigned seed) {
    std::mt19937 zufall(seed);
    std::uniform_int_distribution<std::int64_t> x(0, Breite - 1), y(0, Hoehe - 1);
    std::vector<std::pair<std::int64_t, std::int64_t>> z(n);
    for (auto& [a, b] : z) {
        a = x(zufall);
        b = y(zufall);
    }
    return z;
}

// A board (without a window) holding n single points at random places and a 10 x 10
// rectangle that walks over it in rows, one cell per step, ten rows apart.
struct Punktfeld {
    wirkpult::Wirkpult wp;
    std::shared_ptr<wirkpult::Rechteck> quadrat;
    std::int64_t schritt = 0;

    explicit Punktfeld(int n) {
        wp.Mal = wirkpult::NewMalflaeche();
        for (const auto& [x, y] : zellen(static_cast<std::size_t>(n), static_cast<unsigned>(n))) wp.NeuerPunkt(x, y);
        quadrat = wp.NeuesRechteck(1, 1, 10, 10);
    }
    void ziehe() {
        constexpr std::int64_t spalten = Breite - 12, zeilen = (Hoehe - 12) / 10;
        const std::int64_t spalte = schritt % spalten, zeile = schritt / spalten % zeilen;
        ++schritt;
        wp.VerschiebeObjektNach(quadrat, zeile % 2 == 0 ? 1 + spalte : spalten - spalte, 1 + 10 * zeile);
    }
};

// Moves per timed call in the pair: a single move lasts about as long as the clock's readings.
constexpr int zuegeJeRunde = 10;

// The time per move on boards of several sizes, for the INFO lines: the median of single moves.
void verschiebe(benchmark::State& state, bank::Verhaeltnisse* bericht, int n) {
    Punktfeld b(n);
    std::vector<double> zeiten;
    for (auto _ : state) {
        const auto t = Uhr::now();
        b.ziehe();
        const auto d = std::chrono::duration<double>(Uhr::now() - t).count();
        state.SetIterationTime(d);
        zeiten.push_back(d);
    }
    std::sort(zeiten.begin(), zeiten.end());
    char zeile[160];
    std::snprintf(zeile, sizeof zeile,
                  "VerschiebeObjektNach of a 10 x 10 rectangle among %d points: median %.2f us per move", n,
                  zeiten[zeiten.size() / 2] * 1e6);
    bericht->info(zeile);
}

// Male on a board that holds 100,000 stamps already, and NeuerPunkt on an empty one (wiped,
// outside the timed part, whenever it holds 1000 points), at the same random cells.
struct Stempel {
    static constexpr int jeRunde = 100;
    wirkpult::Wirkpult bemalt, leer;
    std::vector<std::pair<std::int64_t, std::int64_t>> orte = zellen(1 << 16, 3);
    std::size_t i = 0, j = 0, punkte = 0;

    Stempel() {
        bemalt.Mal = wirkpult::NewMalflaeche();
        leer.Mal = wirkpult::NewMalflaeche();
        for (const auto& [x, y] : zellen(100'000, 5)) bemalt.Male(x, y);
    }
    void male() {
        for (int k = 0; k < jeRunde; ++k, i = (i + 1) % orte.size()) bemalt.Male(orte[i].first, orte[i].second);
        benchmark::ClobberMemory();
    }
    void punkt() {
        for (int k = 0; k < jeRunde; ++k, j = (j + 1) % orte.size())
            benchmark::DoNotOptimize(leer.NeuerPunkt(orte[j].first, orte[j].second));
        punkte += jeRunde;
        benchmark::ClobberMemory();
    }
    void wische() {
        if (punkte < 1000) return;
        leer.Abwischen();
        punkte = 0;
    }
};

// The median time of NeuZeichen on a board of n points.
double neuZeichenZeit(int n) {
    Punktfeld b(n);
    std::vector<double> zeiten;
    for (int k = 0; k < 500; ++k) {
        const auto t = Uhr::now();
        b.wp.Mal->NeuZeichen();
        zeiten.push_back(std::chrono::duration<double>(Uhr::now() - t).count());
    }
    std::sort(zeiten.begin(), zeiten.end());
    return zeiten[zeiten.size() / 2];
}

// How long a thread waits for the surface's lock, taken over and over (lock, note the wait,
// unlock, sleep 100 us) for three seconds, while on a board of n points one thread moves the
// rectangle without a pause and, with redraws, another calls StarteZeichnen (a full redraw)
// without a pause. The waits, sorted.
struct Wartezeiten {
    std::vector<double> warten;
    std::int64_t zuege = 0, bilder = 0;
    double halten99 = 0, halten999 = 0, laengstesHalten = 0; // the holds of the lock meanwhile, s
    double anteil(double p) const {
        return warten[std::min(warten.size() - 1, static_cast<std::size_t>(p * static_cast<double>(warten.size())))];
    }
};

Wartezeiten warteAufSperre(int n, bool mitNeuZeichnen) {
    Punktfeld b(n);
    std::atomic<bool> halt{false};
    std::atomic<std::int64_t> zuege{0}, bilder{0};
    std::thread routine([&] {
        while (!halt.load()) {
            b.ziehe();
            zuege.fetch_add(1, std::memory_order_relaxed);
        }
    });
    std::thread zeichner([&] {
        while (mitNeuZeichnen && !halt.load()) {
            b.wp.StarteZeichnen();
            bilder.fetch_add(1, std::memory_order_relaxed);
        }
    });
    Wartezeiten w;
    b.wp.Mal->innen().messeSperre(true);
    const auto ende = Uhr::now() + std::chrono::seconds(3);
    while (Uhr::now() < ende) {
        // An input handler's wait: a secondary tap takes the surface's lock and does nothing
        // else, as every handler of the event thread takes it first.
        const auto t = Uhr::now();
        b.wp.Mal->TappedSecondary({});
        const auto d = Uhr::now() - t;
        w.warten.push_back(std::chrono::duration<double>(d).count());
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    halt = true;
    routine.join();
    zeichner.join();
    w.halten99 = std::chrono::duration<double>(b.wp.Mal->innen().sperrdauer(0.99)).count();
    w.halten999 = std::chrono::duration<double>(b.wp.Mal->innen().sperrdauer(0.999)).count();
    w.laengstesHalten = std::chrono::duration<double>(b.wp.Mal->innen().sperrdauer(1.0)).count();
    b.wp.Mal->innen().messeSperre(false);
    std::sort(w.warten.begin(), w.warten.end());
    w.zuege = zuege.load();
    w.bilder = bilder.load();
    return w;
}

std::string beschreibe(const Wartezeiten& w) {
    char zeile[240];
    std::snprintf(
        zeile, sizeof zeile,
        "holds p99 %.1f us, p99.9 %.1f us, longest %.1f us; %zu waits, p50 %.1f us, p99 %.1f us, p99.9 %.1f us, "
        "max %.1f us; meanwhile %lld moves",
        w.halten99 * 1e6, w.halten999 * 1e6, w.laengstesHalten * 1e6, w.warten.size(), w.anteil(0.5) * 1e6,
        w.anteil(0.99) * 1e6, w.anteil(0.999) * 1e6, w.warten.back() * 1e6, static_cast<long long>(w.zuege));
    return zeile;
}

// The holds of the surface's lock with a full redraw and a move going on, held against a full
// redraw of a board with 100 points (its median): one hold during a redraw in pieces should last
// no longer. The surface measures its holds itself (messeSperre); judged by the 99th percentile
// of the holds (a million of them and more in a run: a holder preempted on a busy machine
// stretches the last thousandth, whatever it holds; the 99.9th and the longest are shown). The waits of an input
// handler that meanwhile takes the lock every 100 us are shown with it: they add the time a woken thread takes to run,
// which a busy machine stretches.
void sperrzeit(benchmark::State& state, bank::Verhaeltnisse* bericht, int n) {
    const double mass = neuZeichenZeit(100);
    Wartezeiten w;
    for (auto _ : state) {
        const auto t = Uhr::now();
        w = warteAufSperre(n, true);
        state.SetIterationTime(std::chrono::duration<double>(Uhr::now() - t).count());
    }
    char zeile[120];
    std::snprintf(zeile, sizeof zeile, " and %lld full redraws; NeuZeichen of 100 points: %.1f us",
                  static_cast<long long>(w.bilder), mass * 1e6);
    bericht->info("lock wait with " + std::to_string(n) +
                  " points, a moving rectangle and full redraws: " + beschreibe(w) + zeile);
    bericht->grenze("hold of the lock p99 with " + std::to_string(n) + " shapes / NeuZeichen 100 shapes",
                    w.halten99 / mass, 1.5, "", true);
}

// The same without the redraws: every hold is one move of about a microsecond, so what the
// waits show beyond that is the lock's handing over, not how long anyone holds it.
void sperrzeitOhneNeuZeichnen(benchmark::State& state, bank::Verhaeltnisse* bericht, int n) {
    Wartezeiten w;
    for (auto _ : state) {
        const auto t = Uhr::now();
        w = warteAufSperre(n, false);
        state.SetIterationTime(std::chrono::duration<double>(Uhr::now() - t).count());
    }
    bericht->info("lock wait with " + std::to_string(n) + " points and a moving rectangle only: " + beschreibe(w));
}

} // namespace

int main(int argc, char** argv) {
    bank::Verhaeltnisse bericht;

    for (int n : {10, 1000, 10000, 50000})
        benchmark::RegisterBenchmark(("VerschiebeObjektNach/" + std::to_string(n)).c_str(), verschiebe, &bericht, n)
            ->Iterations(5000)
            ->UseManualTime();
    auto viele = std::make_shared<Punktfeld>(10000), wenige = std::make_shared<Punktfeld>(10);
    bericht.paar(
        "VerschiebeObjektNach among 10000 shapes / among 10", "VerschiebeObjektNach:10000/10",
        [viele] {
            for (int k = 0; k < zuegeJeRunde; ++k) viele->ziehe();
            benchmark::ClobberMemory();
        },
        [wenige] {
            for (int k = 0; k < zuegeJeRunde; ++k) wenige->ziehe();
            benchmark::ClobberMemory();
        },
        3, 2000);

    auto stempel = std::make_shared<Stempel>();
    bericht.paar(
        "Male on 100000 stamps / NeuerPunkt on an empty board", "Male:NeuerPunkt", [stempel] { stempel->male(); },
        [stempel] { stempel->punkt(); }, 2, 2000, [stempel] { stempel->wische(); });

    for (int n : {10000, 50000})
        benchmark::RegisterBenchmark(("Sperre/" + std::to_string(n)).c_str(), sperrzeit, &bericht, n)
            ->Iterations(1)
            ->UseManualTime();
    benchmark::RegisterBenchmark("Sperre/10000/ohne-NeuZeichen", sperrzeitOhneNeuZeichnen, &bericht, 10000)
        ->Iterations(1)
        ->UseManualTime();

    return bank::laufe(argc, argv, bericht);
}
