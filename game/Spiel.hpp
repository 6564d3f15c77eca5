// The demo game: a 60 x 60 square, steered by eight letter keys in steps of 20 cells, has to
// catch a circle of the same size that sits at random on a 20-cell grid. The fifth catch
// stops the stopwatch and writes the elapsed milliseconds onto the board.
//
// Header-only, so the rules can be driven without a window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <wirkpult/Wirkpult.hpp>

namespace spiel {

// One movement key and the step it adds to the square's corner. The names follow the key
// labels (a German layout puts Y left of X), so Q W E / A D / Y X C form a ring.
struct Schritt {
    std::string_view taste;
    std::int64_t dx;
    std::int64_t dy;
};

inline constexpr std::array<Schritt, 8> schritte{{
    {"Q", -20, -20},
    {"W", 0, -20},
    {"E", 20, -20},
    {"A", -20, 0},
    {"D", 20, 0},
    {"Y", -20, 20},
    {"X", 0, 20},
    {"C", 20, 20},
}};

// The corner of grid column or row i for the circle: 20 i + 10. Any i is accepted; a product
// past the 64-bit range wraps around (the game itself only passes 0 to 16).
constexpr std::int64_t kreisRaster(std::int64_t i) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(i) * 20u + 10u);
}

// Whether a + b, taken exactly, lies in [lo, hi]: the sum is taken modulo 2^64, which is the
// exact one unless a and b have the same sign and the result has the other (an overflow); an
// exact sum beyond the 64-bit range lies beyond any 64-bit bounds too.
constexpr bool summeZwischen(std::int64_t a, std::int64_t b, std::int64_t lo, std::int64_t hi) noexcept {
    const auto s = static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
    const bool ueberlauf = (a < 0) == (b < 0) && (s < 0) != (a < 0);
    return !ueberlauf && lo <= s && s <= hi;
}

// One game. Set up by NewQuadrat; from then on driven by the keys it hears as a listener.
struct Quadrat : wirkpult::TastaturInterface {
    wirkpult::Wirkpult* wp = nullptr; // the board; it outlives the game
    std::int64_t x = 50;              // the square's top-left corner
    std::int64_t y = 50;
    std::int64_t xkreis = 0; // the top-left corner of the circle's bounding square
    std::int64_t ykreis = 0;
    bool beendet = false;      // the game is over; keys are ignored
    std::int64_t zuFangen = 5; // catches still needed

    // Puts the circle on a random place of the 14 x 17 grid (10..270, 10..330), x drawn
    // first. Draws nothing and may land on the square.
    void kreisPositionieren() {
        xkreis = kreisRaster(wp->Zufall(0, 14));
        ykreis = kreisRaster(wp->Zufall(0, 17));
    }

    // The whole picture anew: wipe, square, circle.
    void zeichnen() {
        wp->Abwischen();
        wp->NeuesRechteck(x, y, 60, 60);
        wp->NeuerKreis(xkreis, ykreis, 30);
    }

    // Only the eight names of the step table, compared exactly; everything else is ignored,
    // and so is every key once the game is over.
    void TasteGedrueckt(const std::string& s) override {
        if (beendet) return;
        for (const auto& sch : schritte) {
            if (s == sch.taste) {
                richtung(sch.dx, sch.dy);
                return;
            }
        }
    }

    // Tries to move the square by (dx, dy), then tests for a catch, whether the move was
    // taken or not: a square pushed against the border onto a circle under it still catches.
    // The new corner is tested exactly, so any step and any position are safe; a move is
    // taken as a whole or not at all.
    void richtung(std::int64_t dx, std::int64_t dy) {
        if (summeZwischen(x, dx, 1, 299) && summeZwischen(y, dy, 10, 379)) {
            x += dx; // both sums lie on the board, so neither overflows
            y += dy;
            zeichnen();
        }
        if (x != xkreis || y != ykreis) return;

        // One less, wrapping below the 64-bit minimum to the maximum.
        zuFangen = static_cast<std::int64_t>(static_cast<std::uint64_t>(zuFangen) - 1u);
        if (zuFangen == 0) {
            // The last picture stays, with the square on the circle; the time goes on top.
            beendet = true;
            const std::int64_t n = wp->StoppeUhr();
            wp->NeuerText(20, 20, "Zeit in ms: " + std::to_string(n));
        } else {
            kreisPositionieren();
            zeichnen();
        }
    }
};

// Sets up a game on wp (not null): the first picture stands before the game hears any key,
// and the stopwatch starts only once it is listening.
inline std::shared_ptr<Quadrat> NewQuadrat(wirkpult::Wirkpult* wp) {
    auto q = std::make_shared<Quadrat>();
    q->wp = wp; // the other fields start as declared: (50, 50), five to catch, playing
    q->kreisPositionieren();
    q->zeichnen();
    wp->WillTasteninfo(q);
    wp->StarteUhr();
    return q;
}

} // namespace spiel
