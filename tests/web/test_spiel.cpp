// Whole games in the browser, played by the end-to-end kit's bot with real key events by place:
// under the US and the German layout, along both ways a key takes (the board holding the
// keyboard focus, or nothing focused), and at a device pixel ratio of 2, where the page still
// gives one device pixel per unit.
#include "Webtest.hpp"

namespace web {
namespace {

using namespace e2e;

struct Spielart {
    const char* name;
    bool deutsch;    // the keys as a German keyboard sends them, by their place
    bool brettFokus; // a click on the board first; else nothing has the focus
    double skala;    // the device pixel ratio
};

void PrintTo(const Spielart& a, std::ostream* os) { *os << a.name; }

class Spiel : public Webspiel, public ::testing::WithParamInterface<Spielart> {
protected:
    double skala() const override { return GetParam().skala; }
};

TEST_P(Spiel, BotFaengtFuenfmalUndDieZeitSteht) {
    const auto art = GetParam();
    setzeLayout(art.deutsch ? "de" : "us");
    const auto start = Uhr::now();
    ASSERT_TRUE(oeffne("spiel"));
    Bild erstes;
    ASSERT_TRUE(ersterStand(&erstes));
    ASSERT_TRUE(warteAufLaufendeZeit(erstes));
    if (art.brettFokus) klick(zelleX(200), zelleY(250));
    const auto alle = richtungen(art.deutsch);

    // The key that gives "Z" moves nothing; then every key once, round from (50, 50). Then a
    // held key: with nothing focused every repeat reaches the game, with the board focused only
    // the press.
    ASSERT_TRUE(runde(alle, art.deutsch));
    ASSERT_TRUE(gehalten(alle, art.brettFokus)) << "screen: " << sichere("gehalten");

    ASSERT_TRUE(spieleZuEnde(alle));
    const auto seitStart = std::chrono::duration_cast<std::chrono::milliseconds>(Uhr::now() - start).count();
    const auto gespielt = std::chrono::duration_cast<std::chrono::milliseconds>(letzteTaste - *ersteTaste).count();
    EXPECT_GE(zeitKleinst, gespielt - 100) << "the bot played " << gespielt << " ms";
    EXPECT_LE(zeitGroesst, seitStart) << "the page has run " << seitStart << " ms";

    // Over: keys change nothing and the time label stands still.
    Bild ruhig;
    ASSERT_TRUE(warteAufRuhe("the window after the game", 0, 0, fensterBreite, fensterHoehe, 500ms, &ruhig));
    druecke(tasteZ(art.deutsch));
    for (const auto& x : alle) druecke(x.taste);
    EXPECT_TRUE(
        bleibtStill("the window after the game (board or time label)", ruhig, 0, 0, ruhig.breite, ruhig.hoehe, 1500ms));
}

INSTANTIATE_TEST_SUITE_P(Arten, Spiel,
                         ::testing::Values(Spielart{"US_Brett", false, true, 1.0},
                                           Spielart{"US_Fenster", false, false, 1.0},
                                           Spielart{"DE_Brett", true, true, 1.0},
                                           Spielart{"DE_Fenster", true, false, 1.0},
                                           Spielart{"US_Skala2", false, true, 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace web
