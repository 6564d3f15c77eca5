// Whole games played by the bot: under the US and the German layout, and along both ways a
// key takes (the board holding the keyboard focus, or the window with no focused widget).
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

class Spiel : public SpielSitzung, public ::testing::WithParamInterface<Spielart> {};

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

    // The key that gives "Z" moves nothing; then every key once, round from (50, 50). Then a
    // held key: with nothing focused every repeat reaches the game, with the board focused only
    // the press.
    ASSERT_TRUE(runde(alle, art.deutsch));
    ASSERT_TRUE(gehalten(alle, art.brettFokus)) << "screen: " << sichere("gehalten");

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

// A program that presses a key again right behind its release, within the millisecond the X
// server stamps both with, makes two presses, not a press and its repetition: with the board
// focused the square takes both steps.
TEST_F(SpielSitzung, ZweiDrueckeDichtHintereinanderSindZweiSchritte) {
    ASSERT_TRUE(starteSpiel());
    ASSERT_TRUE(ersterStand());
    fokusAufFenster();
    klick(brettLinks + 200, brettOben + 250);
    for (int i = 0; i < 2; ++i) {
        taste(orte.x, true);
        taste(orte.x, false);
    }
    const Ort ziel{50, 90};
    ASSERT_TRUE(
        warte("two presses of X to move the square to " + text(ziel), 5s, [&](const Bild& b, std::string& warum) {
            auto zellen = leseZellen(b, &warum);
            if (!zellen) return false;
            if (findeKreise(*zellen, ziel).size() == 1) return true; // one circle, wherever a catch put it
            warum = beschreibeFormen(*zellen);
            return false;
        }));
}

INSTANTIATE_TEST_SUITE_P(Arten, Spiel,
                         ::testing::Values(Spielart{"US_Brett", false, true}, Spielart{"US_Fenster", false, false},
                                           Spielart{"DE_Brett", true, true}, Spielart{"DE_Fenster", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
