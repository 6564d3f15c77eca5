// The Windows build's game under Wine, played by the bot to its end with keys pressed by their
// place under the US and the German layout; then the zoom typed into its field and stepped by
// the wheel, and the window manager's close ending the program with exit status 0.
#include <algorithm>
#include <cstring>

#include "Winebuehne.hpp"

namespace wine {
namespace {

using e2e::Bild;

struct Belegung {
    const char* name;
    bool deutsch;
};

void PrintTo(const Belegung& b, std::ostream* os) { *os << b.name; }

class Spiel : public Winebuehne, public ::testing::WithParamInterface<Belegung> {
protected:
    void SetUp() override {
        Winebuehne::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Wine takes the layout of the X server when the program starts.
        if (GetParam().deutsch) {
            ASSERT_TRUE(setzeLayout("de"));
        }
        starte(aufruf.spiel);
    }

    // Waits until the board shows `zellen` at `zoom`, pixel for pixel.
    ::testing::AssertionResult zeigt(const std::string& wodurch, const e2e::Zellen& zellen, float zoom) {
        return warte("zoom " + std::to_string(zoom) + " after " + wodurch, 5s, e2e::zeigtZellen(zellen, zoom));
    }
};

TEST_P(Spiel, NachPlatzZuEndeGespieltGezoomtUndGeschlossen) {
    const bool deutsch = GetParam().deutsch;
    ASSERT_TRUE(ersterStand());
    klick(e2e::brettLinks + 200, e2e::brettOben + 250); // the board takes the keys
    const auto alle = richtungen(deutsch);
    const auto nach = [&](const char* name) -> const e2e::Richtung& {
        return *std::find_if(alle.begin(), alle.end(),
                             [&](const e2e::Richtung& r) { return std::strcmp(r.name, name) == 0; });
    };

    // The key that produces "Z" (right of T under German, left of X under US) moves nothing:
    // the next move is the only one that shows. Then every key once, round from (50, 50).
    taste(tasteZ(deutsch));
    for (const char* name : {"E", "C", "X", "Y", "A", "Q", "W", "D"}) ASSERT_TRUE(zug(nach(name)));
    ASSERT_TRUE(spieleZuEnde(alle));
    // The game's clock on Windows: it spans the bot's first to last key (less a little for
    // the start racing the first key) and lies within the program's lifetime.
    const auto seitStart = std::chrono::duration_cast<std::chrono::milliseconds>(e2e::Uhr::now() - spielStart).count();
    const auto gespielt = std::chrono::duration_cast<std::chrono::milliseconds>(letzteTaste - *ersteTaste).count();
    EXPECT_GE(zeitKleinst, gespielt - 100) << "the bot played " << gespielt << " ms";
    EXPECT_LE(zeitGroesst, seitStart) << "the program has run " << seitStart << " ms";

    // The board at the end, magnified by the zoom typed into the field with the digits' keys.
    Bild ende;
    ASSERT_TRUE(warteAufRuhe("the board after the game", e2e::brettLinks, e2e::brettOben, e2e::brettBreite,
                             e2e::brettHoehe, 300ms, &ende));
    std::string warum;
    const auto zellen = e2e::leseZellen(ende, &warum);
    ASSERT_TRUE(zellen) << warum;
    // The zoom field at the bar's right end. Under Wine a key pressed right behind the click
    // still reaches the widget that had the focus before (a key a tenth of a second later
    // reaches the field): the field takes the keys once it shows the focus.
    constexpr int feldX = e2e::brettLinks + e2e::brettBreite - 40, feldY = 508, feldB = 40, feldH = 37;
    klick(feldX + 32, feldY + 18);
    ASSERT_TRUE(warte("the zoom field to show the focus", 5s, [&](const Bild& b, std::string& warum) {
        warum = "it looks as before the click";
        return !b.gleicherAusschnitt(ende, feldX, feldY, feldB, feldH);
    }));
    taste(orte.ziffer[2]);
    ASSERT_TRUE(zeigt("typing 2", *zellen, 2.0f));
    taste(orte.ziffer[5]);
    ASSERT_TRUE(zeigt("typing 5 after it", *zellen, 25.0f));
    // A further 0 would make 250, out of range: the zoom stays at 25, which a wheel step
    // towards the user then makes 25.1.
    const auto bei25 = bild();
    taste(orte.ziffer[0]);
    EXPECT_TRUE(bleibtStill("the board after typing 0", bei25, e2e::brettLinks, e2e::brettOben, e2e::brettBreite,
                            e2e::brettHoehe, 500ms));
    rad(5, e2e::brettLinks + 200, e2e::brettOben + 250);
    EXPECT_TRUE(zeigt("a wheel step after 0", *zellen, static_cast<float>(25.1)));

    EXPECT_TRUE(schliessenEndetMitNull());
}

INSTANTIATE_TEST_SUITE_P(Belegungen, Spiel, ::testing::Values(Belegung{"US", false}, Belegung{"DE", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace wine
