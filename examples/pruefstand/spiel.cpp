// A teacher's test of the demo game: a player that only looks at the board finds the square
// and the circle, steers the square onto the circle with the letter keys, and plays the game
// to its fifth catch, a quarter of a second of thought before each key.
#include <wirkpult/Pruefstand.hpp>
#include <wirkpult/Wirkpult.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Spiel.hpp"

using namespace wirkpult;

namespace {

constexpr std::int64_t bedenkzeit = 250; // ms before each key

bool gesetzt(const Matrix& m, std::int64_t x, std::int64_t y) {
    return x >= 0 && x < Breite && y >= 0 && y < Hoehe &&
           m.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

// The square: the grid corner from which all four 61-cell edges are drawn.
std::optional<Zelle> findeQuadrat(const Matrix& m) {
    for (std::int64_t x = 10; x <= 290; x += 20)
        for (std::int64_t y = 10; y <= 370; y += 20) {
            bool ganz = true;
            for (std::int64_t i = 0; i <= 60 && ganz; ++i)
                ganz = gesetzt(m, x + i, y) && gesetzt(m, x + i, y + 60) && gesetzt(m, x, y + i) &&
                       gesetzt(m, x + 60, y + i);
            if (ganz) return Zelle{x, y};
        }
    return std::nullopt;
}

// The circle: the grid corner where every cell of a circle of radius 30 is drawn.
std::optional<Zelle> findeKreis(const Matrix& m) {
    static const std::vector<Zelle> form = [] {
        Matrix probe = basis;
        NewKreis(0, 0, 30)->Zeichnen(probe);
        std::vector<Zelle> z;
        for (std::int64_t x = 0; x <= 60; ++x)
            for (std::int64_t y = 0; y <= 60; ++y)
                if (gesetzt(probe, x, y)) z.push_back({x, y});
        return z;
    }();
    for (std::int64_t x = 10; x <= 270; x += 20)
        for (std::int64_t y = 10; y <= 330; y += 20) {
            bool ganz = true;
            for (const Zelle& z : form) ganz = ganz && gesetzt(m, x + z.X, y + z.Y);
            if (ganz) return Zelle{x, y};
        }
    return std::nullopt;
}

int vorzeichen(std::int64_t v) { return (v > 0) - (v < 0); }

// The key that moves the square one step towards the circle: the eight keys Q W E / A D /
// Y X C by the direction they move in.
std::string tasteNach(const Zelle& von, const Zelle& nach) {
    static const char* const tasten[3][3] = {{"Q", "A", "Y"}, {"W", "", "X"}, {"E", "D", "C"}};
    return tasten[vorzeichen(nach.X - von.X) + 1][vorzeichen(nach.Y - von.Y) + 1];
}

} // namespace

TEST(Spiel, FiveCatchesEndTheGameWithTheTimeOnTheBoard) {
    Pruefstand stand([](Wirkpult* wp) { spiel::NewQuadrat(wp); });
    stand.Zufallsstart(2024);

    int faenge = 0, tasten = 0;
    while (faenge < 5) {
        ASSERT_LT(tasten, 500) << "the square never gets there";
        const Matrix m = stand.Brett();
        const auto quadrat = findeQuadrat(m), kreis = findeKreis(m);
        ASSERT_TRUE(quadrat && kreis) << stand.AlsText(0, 0, 399, 399);
        // On the circle already (a new circle may land right there): one step off and back.
        std::string taste = tasteNach(*quadrat, *kreis);
        if (taste.empty()) taste = quadrat->X < 290 ? "D" : "A";
        ASSERT_TRUE(stand.Uhr(bedenkzeit));
        stand.Taste(taste);
        ++tasten;
        const auto danach = findeQuadrat(stand.Brett());
        ASSERT_TRUE(danach);
        if (*danach == *kreis) ++faenge;
    }

    // Over: the square on the circle and, on top, the milliseconds since the start.
    const Matrix ende = stand.Brett();
    EXPECT_EQ(findeQuadrat(ende), findeKreis(ende));
    Matrix text = basis;
    NewText(20, 20, "Zeit in ms: " + std::to_string(tasten * bedenkzeit))->Zeichnen(text);
    for (std::int64_t x = 0; x < Breite; ++x)
        for (std::int64_t y = 0; y < Hoehe; ++y)
            if (gesetzt(text, x, y)) {
                ASSERT_TRUE(gesetzt(ende, x, y)) << Zelle{x, y};
            }

    // Further keys change nothing, and the stopwatch label stands still.
    const std::string zeit = stand.ZeitLabel();
    ASSERT_TRUE(stand.Uhr(5'000));
    for (const char* t : {"D", "X", "Q"}) stand.Taste(t);
    EXPECT_TRUE(stand.Brett().Punkte == ende.Punkte);
    EXPECT_EQ(stand.ZeitLabel(), zeit);
    EXPECT_EQ(stand.Ausgabe(), ""); // the game writes nothing to the console
}
