// The board picture: taking over one snapshot of the cells and computing the 32-bit image from
// it, against a memset of the same image, at the board's own size (zoom 1) and at a full-HD
// raster (zoom 2.7). The per-pixel rule runs alongside for comparison.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "wirkpult/Bildpunkt.hpp"
#include "wirkpult/Bildrechnung.hpp"
#include "wirkpult/Malflaeche.hpp"

#include "Verhaeltnis.hpp"

namespace {

using wirkpult::Matrix;

constexpr std::uint32_t schwarz = 0xff000000u, weiss = 0xffffffffu;

// Random cells: every cell its own colour, the least favourable picture for runs.
const Matrix& zellen() {
    static const auto m = [] {
        auto n = std::make_unique<Matrix>();
        std::mt19937 zufall(7);
        for (auto& spalte : n->Punkte)
            for (bool& b : spalte) b = (zufall() & 1) != 0;
        return n;
    }();
    return *m;
}

struct Raster {
    int breite, hoehe;
    float zoom;
    std::string name;
};

void memsetBild(benchmark::State& state, Raster r) {
    std::vector<std::uint32_t> bild(static_cast<std::size_t>(r.breite) * static_cast<std::size_t>(r.hoehe));
    for (auto _ : state) {
        std::memset(bild.data(), 0xff, bild.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(bild.data());
        benchmark::ClobberMemory();
    }
}

// What the board widget does per recomputation: one snapshot, then the picture.
void bildRechnen(benchmark::State& state, Raster r) {
    std::vector<std::uint32_t> bild(static_cast<std::size_t>(r.breite) * static_cast<std::size_t>(r.hoehe));
    wirkpult::Bildrechnung rechnung;
    const Matrix& m = zellen();
    for (auto _ : state) {
        rechnung.uebernimm(m, r.zoom);
        rechnung.fuelle(bild.data(), static_cast<std::size_t>(r.breite), r.breite, r.hoehe, schwarz, weiss);
        benchmark::DoNotOptimize(bild.data());
        benchmark::ClobberMemory();
    }
}

// The rule asked once per pixel, as a plain loop would.
void proPixel(benchmark::State& state, Raster r) {
    std::vector<std::uint32_t> bild(static_cast<std::size_t>(r.breite) * static_cast<std::size_t>(r.hoehe));
    const Matrix& m = zellen();
    for (auto _ : state) {
        for (int yy = 0; yy < r.hoehe; ++yy)
            for (int xx = 0; xx < r.breite; ++xx)
                bild[static_cast<std::size_t>(yy) * static_cast<std::size_t>(r.breite) + static_cast<std::size_t>(xx)] =
                    wirkpult::bildpunkt(m, r.zoom, xx, yy) == wirkpult::Schwarz ? schwarz : weiss;
        benchmark::DoNotOptimize(bild.data());
        benchmark::ClobberMemory();
    }
}

// The pair that is judged: the same two kinds of work, one call each per round.
struct Paar {
    Raster r;
    std::vector<std::uint32_t> bild, leer;
    wirkpult::Bildrechnung rechnung;
    explicit Paar(Raster raster)
        : r(std::move(raster)), bild(static_cast<std::size_t>(r.breite) * static_cast<std::size_t>(r.hoehe)),
          leer(bild.size()) {}
    void rechne() {
        rechnung.uebernimm(zellen(), r.zoom);
        rechnung.fuelle(bild.data(), static_cast<std::size_t>(r.breite), r.breite, r.hoehe, schwarz, weiss);
        benchmark::DoNotOptimize(bild.data());
        benchmark::ClobberMemory();
    }
    void memset() {
        std::memset(leer.data(), 0xff, leer.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(leer.data());
        benchmark::ClobberMemory();
    }
};

} // namespace

int main(int argc, char** argv) {
    bank::Verhaeltnisse bericht;
    const Raster raster[] = {{400, 500, 1.0f, "400x500/zoom1"}, {1920, 1080, 2.7f, "1920x1080/zoom2.7"}};
    const double ziele[] = {6.0, 3.0};
    for (int i = 0; i < 2; ++i) {
        const Raster& r = raster[i];
        benchmark::RegisterBenchmark(std::string("memset/").append(r.name).c_str(), memsetBild, r);
        benchmark::RegisterBenchmark(std::string("Bild/").append(r.name).c_str(), bildRechnen, r);
        benchmark::RegisterBenchmark(std::string("proPixel/").append(r.name).c_str(), proPixel, r);
        auto paar = std::make_shared<Paar>(r);
        bericht.paar(
            std::string("picture ").append(r.name).append(" / memset"), std::string("Bild:memset/").append(r.name),
            [paar] { paar->rechne(); }, [paar] { paar->memset(); }, ziele[i], 2000);
    }
    return bank::laufe(argc, argv, bericht);
}
