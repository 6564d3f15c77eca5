// The window as the program opens it, and the close request of a window manager.
#include <sys/wait.h>

#include "Sitzung.hpp"

namespace e2e {
namespace {

using Fenster = SpielSitzung;

TEST_F(Fenster, ZeigtBrettQuadratKreisUndLaufendeZeit) {
    ASSERT_TRUE(starteSpiel()); // found by its title "Wirkpult"
    EXPECT_EQ(fenstergroesse(), std::make_pair(408, 549));

    // The board is exactly frame, square at (50, 50) and one circle on the grid, pixel for
    // pixel at (4, 4): anything else, a second circle or a shifted board included, fails.
    Bild erstes;
    ASSERT_TRUE(ersterStand(&erstes));
    const auto abweichung = vergleiche(erstes, quadratUndKreis({50, 50}, kreis), 1.0f);
    EXPECT_FALSE(abweichung) << abweichung.value_or("");

    // Around the board lies the window's background: the frame is the board's outermost
    // pixels and nothing of the picture spills over.
    for (int i = 0; i < brettBreite; ++i)
        for (const int y : {brettOben - 1, brettOben + brettHoehe}) {
            const auto p = erstes.at(brettLinks + i, y);
            ASSERT_TRUE(p != schwarz && p != weiss)
                << "pixel (" << brettLinks + i << ", " << y << ") next to the board";
        }
    for (int j = 0; j < brettHoehe; ++j)
        for (const int x : {brettLinks - 1, brettLinks + brettBreite}) {
            const auto p = erstes.at(x, brettOben + j);
            ASSERT_TRUE(p != schwarz && p != weiss) << "pixel (" << x << ", " << brettOben + j << ") next to the board";
        }

    // The time label at the bar's left end counts while the game runs.
    EXPECT_TRUE(warteAufLaufendeZeit(erstes));
}

TEST_F(Fenster, SchliessenBeendetDasProgrammAuchBeiLaufenderUhr) {
    ASSERT_TRUE(starteSpiel());
    Bild erstes;
    ASSERT_TRUE(ersterStand(&erstes));
    // Wait until the stopwatch visibly runs, so its display loop is alive.
    ASSERT_TRUE(warteAufLaufendeZeit(erstes));
    schliesseFenster();
    const auto st = warteAufSpielende(1s);
    ASSERT_TRUE(st) << "the program still runs 1 s after the close request";
    EXPECT_TRUE(WIFEXITED(*st) && WEXITSTATUS(*st) == 0) << beschreibe(*st) << "; output: " << spielProtokoll();
}

} // namespace
} // namespace e2e
