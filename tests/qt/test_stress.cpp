// The board's state shared between threads under load.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "wirkpult/Wirkpult.hpp"

namespace {

using namespace wirkpult;
using Uhr = std::chrono::steady_clock;

// ---- the drawing switch between threads ---------------------------------------------------------

// A drag redraws only while drawing is on, and must leave it as it finds it: a routine that
// switches drawing off while a drag step is redrawing keeps it off, or its next shapes would
// be drawn one by one onto the old picture. The step's test of the switch and the routine's
// write meet only rarely, so the two threads try many times.
TEST(Zeichenschalter, EinZugSchaltetEsNichtWiederEin) {
    auto mal = NewMalflaeche();
    auto v = std::make_shared<Verschiebbar>();
    v->Objekt = NewRechteck(10, 10, 20, 20);
    v->Name = "z";
    v->Empfaenger = NewZiehbar();
    mal->Klickbar.push_back(v);
    ZiehEreignis zug;
    zug.X = zug.Y = 15;
    mal->Dragged(zug); // the grab

    std::atomic<bool> fertig{false};
    std::thread zieher([&] {
        for (int i = 0; !fertig.load(); ++i) {
            zug.X = static_cast<float>(15 + i % 2);
            mal->Dragged(zug);
        }
    });
    int wiederAn = 0;
    const auto schluss = Uhr::now() + std::chrono::seconds(1);
    for (std::uint64_t i = 0; Uhr::now() < schluss && wiederAn == 0; ++i) {
        mal->Zeichnen.store(true);
        for (std::uint64_t k = 0; k < i % 64; ++k) std::atomic_signal_fence(std::memory_order_seq_cst); // a varying pause
        mal->Zeichnen.store(false);
        std::lock_guard l(mal->sperre); // a step under way has ended
        wiederAn += mal->Zeichnen.load();
    }
    fertig.store(true);
    zieher.join();
    EXPECT_EQ(wiederAn, 0) << "a drag step switched drawing back on";
}

} // namespace
