// Whole games played by the bot: under the US and the German layout, and along both ways a
// key takes (the board holding the keyboard focus, or the window with no focused widget).
#include <algorithm>
#include <cstring>

#include <sys/wait.h>

#include "Sitzung.hpp"

namespace e2e {
namespace {

struct Spielart {
    const char* name;
    bool deutsch;    // setxkbmap de, keys pressed by their place
    bool brettFokus; // a click on the board first; else only the window has the X focus
};

void PrintTo(const Spielart& a, std::ostream* os) { *os << a.name; }

class Spiel : public SpielSitzung, public ::testing::WithParamInterface<Spielart> {
protected:
    const Richtung& nach(const std::vector<Richtung>& alle, const char* name) const {
        return *std::find_if(alle.begin(), alle.end(),
                             [&](const Richtung& r) { return std::strcmp(r.name, name) == 0; });
    }
};

TEST_P(Spiel, BotFaengtFuenfmalUndDieZeitSteht) {
    const auto art = GetParam();
    if (art.deutsch) {
        ASSERT_TRUE(setzeLayout("de"));
    }
    ASSERT_TRUE(starteSpiel());
    ASSERT_TRUE(ersterStand());
    fokusAufFenster();
    if (art.brettFokus) klick(brettLinks + 200, brettOben + 250);
    const auto alle = richtungen(art.deutsch);

    // The key that produces "Z" (right of T under German, left of X under US) moves nothing:
    // the next move is the only one that shows. Then every key once, round from (50, 50).
    taste(tasteZ(art.deutsch));
    for (const char* name : {"E", "C", "X", "Y", "A", "Q", "W", "D"}) ASSERT_TRUE(zug(nach(alle, name)));

    // The way a key took shows when it is held: with no widget focused every repeat is a key
    // for the game, with the board focused only the press is. Held towards the border, the
    // square, back at (50, 50) after the round, stops there after two or more steps, or
    // moves one step.
    const bool nachOben = kreis != Ort{50, 30} && kreis != Ort{50, 10};
    const auto& r = nach(alle, nachOben ? "W" : "A");
    const Ort einSchritt{50 + r.dx, 50 + r.dy};
    const Ort amRand{nachOben ? 50 : 10, nachOben ? 10 : 50};
    const Ort k = kreis;
    // Where the board shows the square after the held key: one step or at the border.
    const auto wohin = [&](const Bild& b, std::string& warum) -> std::optional<Ort> {
        auto z = leseZellen(b, &warum);
        if (!z) return std::nullopt;
        for (const Ort o : {einSchritt, amRand})
            if (findeKreise(*z, o) == std::vector<Ort>{k}) return o;
        warum = "expected the square at " + text(einSchritt) + " or " + text(amRand) + ", " + beschreibeFormen(*z);
        return std::nullopt;
    };
    halte(r.taste, 500ms);
    ASSERT_TRUE(warte("the held key " + std::string(r.name) + " to move the square", 5s,
                      [&](const Bild& b, std::string& warum) { return wohin(b, warum).has_value(); }));
    Bild danach;
    ASSERT_TRUE(
        warteAufRuhe("the board after the held key", brettLinks, brettOben, brettBreite, brettHoehe, 300ms, &danach));
    std::string warum;
    const auto gesehen = wohin(danach, warum);
    ASSERT_TRUE(gesehen) << warum;
    EXPECT_EQ(*gesehen, art.brettFokus ? einSchritt : amRand)
        << (art.brettFokus ? "with the board focused a held key must count once"
                           : "with no widget focused every repeat of a held key must reach the game")
        << "; screen: " << sichere("gehalten");
    quadrat = *gesehen;

    ASSERT_TRUE(spieleZuEnde(alle));
    const auto seitStart = std::chrono::duration_cast<std::chrono::milliseconds>(Uhr::now() - spielStart).count();
    const auto gespielt = std::chrono::duration_cast<std::chrono::milliseconds>(letzteTaste - *ersteTaste).count();
    // The clock starts before the first picture shows and stops at the last catch, so it
    // spans the bot's first to last key (less a little for the start racing the first key)
    // and lies within the program's lifetime.
    EXPECT_GE(zeitKleinst, gespielt - 100) << "the bot played " << gespielt << " ms";
    EXPECT_LE(zeitGroesst, seitStart) << "the program has run " << seitStart << " ms";

    // Over: keys change nothing and the time label stands still (it may write once more
    // right after the stop, so first let the window settle).
    Bild ruhig;
    ASSERT_TRUE(warteAufRuhe("the window after the game", 0, 0, 408, 549, 500ms, &ruhig));
    taste(tasteZ(art.deutsch));
    for (const auto& r : alle) taste(r.taste);
    EXPECT_TRUE(
        bleibtStill("the window after the game (board or time label)", ruhig, 0, 0, ruhig.breite, ruhig.hoehe, 1500ms));

    // Closing the window after the game ends the program cleanly.
    schliesseFenster();
    const auto st = warteAufSpielende(1s);
    ASSERT_TRUE(st) << "the program still runs 1 s after the close request";
    EXPECT_TRUE(WIFEXITED(*st) && WEXITSTATUS(*st) == 0) << beschreibe(*st) << "; output: " << spielProtokoll();
}

INSTANTIATE_TEST_SUITE_P(Arten, Spiel,
                         ::testing::Values(Spielart{"US_Brett", false, true}, Spielart{"US_Fenster", false, false},
                                           Spielart{"DE_Brett", true, true}, Spielart{"DE_Fenster", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
