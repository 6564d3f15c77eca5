// The redraw (NeuZeichen) of a board with N shapes, half circles of radius 30 and half 60 x 60
// rectangles, against its physical work: one block copy of the template and the same shapes
// drawn into a plain matrix. What the surface adds (its lock, the fresh matrix, the lists, the
// refresh request) should cost next to nothing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "wirkpult/Malflaeche.hpp"

#include "Verhaeltnis.hpp"

namespace {

using wirkpult::Matrix;

// A surface with n shapes at random places on the board, the same on every run.
std::shared_ptr<wirkpult::Malflaeche> flaecheMit(int n) {
    auto mal = wirkpult::NewMalflaeche();
    std::mt19937 zufall(static_cast<unsigned>(n));
    std::uniform_int_distribution<std::int64_t> x(0, wirkpult::Breite - 1), y(0, wirkpult::Hoehe - 1);
    for (int i = 0; i < n; ++i) {
        if (i % 2 == 0)
            mal->NeuerKreis(x(zufall), y(zufall), 30);
        else
            mal->NeuesRechteck(x(zufall), y(zufall), 60, 60);
    }
    return mal;
}

void neuZeichen(benchmark::State& state, int n) {
    auto mal = flaecheMit(n);
    for (auto _ : state) {
        mal->NeuZeichen();
        benchmark::DoNotOptimize(mal->Matrix.get());
        benchmark::ClobberMemory();
    }
}

void kopieUndFormen(benchmark::State& state, int n) {
    auto mal = flaecheMit(n);
    const std::vector<std::shared_ptr<wirkpult::Geo>> formen = mal->Objekte;
    auto m = std::make_unique<Matrix>();
    for (auto _ : state) {
        std::memcpy(static_cast<void*>(m.get()), &wirkpult::basis, sizeof(Matrix));
        for (const auto& f : formen) f->Zeichnen(*m);
        benchmark::DoNotOptimize(m.get());
        benchmark::ClobberMemory();
    }
}

struct Paar {
    std::shared_ptr<wirkpult::Malflaeche> mal;
    std::vector<std::shared_ptr<wirkpult::Geo>> formen;
    std::unique_ptr<Matrix> m = std::make_unique<Matrix>();
    explicit Paar(int n) : mal(flaecheMit(n)), formen(mal->Objekte) {}
    void neuZeichen() {
        mal->NeuZeichen();
        benchmark::DoNotOptimize(mal->Matrix.get());
        benchmark::ClobberMemory();
    }
    void kopieUndFormen() {
        std::memcpy(static_cast<void*>(m.get()), &wirkpult::basis, sizeof(Matrix));
        for (const auto& f : formen) f->Zeichnen(*m);
        benchmark::DoNotOptimize(m.get());
        benchmark::ClobberMemory();
    }
};

} // namespace

int main(int argc, char** argv) {
    bank::Verhaeltnisse bericht;
    for (int n : {10, 100, 1000, 10000}) {
        const std::string zahl = std::to_string(n);
        benchmark::RegisterBenchmark(("NeuZeichen/" + zahl).c_str(), neuZeichen, n);
        benchmark::RegisterBenchmark(("memcpy+Formen/" + zahl).c_str(), kopieUndFormen, n);
        auto paar = std::make_shared<Paar>(n);
        bericht.paar(
            "NeuZeichen " + zahl + " shapes / memcpy + shapes", "NeuZeichen:memcpy+Formen/" + zahl,
            [paar] { paar->neuZeichen(); }, [paar] { paar->kopieUndFormen(); }, 1.2, n >= 10000 ? 200 : 2000);
    }
    return bank::laufe(argc, argv, bericht);
}
