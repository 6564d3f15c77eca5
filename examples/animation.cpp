// A ball that bounces off the board's edges, 50 pictures a second, with the bounces counted in
// the bottom bar. Space stops and starts it: the loop asks in each round whether it was pressed
// since the last round, so even a tap between two rounds counts.
#include <wirkpult/Wirkpult.hpp>

#include <string>

using namespace wirkpult;

void lauf(Wirkpult* wp) {
    wp->NeuerText(10, 20, "Leertaste: anhalten und weiter");
    bool angehalten = false;

    const std::int64_t r = 15;
    std::int64_t x = 30, y = 60, dx = 3, dy = 2, abpraller = 0;
    auto ball = NewKreis(x, y, r);
    wp->Hinzu(ball);
    wp->StarteUhr();
    for (;;) {
        wp->Pause(20);
        if (wp->TasteGetippt("Space")) angehalten = !angehalten;
        if (angehalten) continue;
        x += dx;
        y += dy;
        if (x <= 1 || x + 2 * r >= 398) dx = -dx, ++abpraller;
        if (y <= 25 || y + 2 * r >= 498) dy = -dy, ++abpraller;
        wp->VerschiebeObjektNach(ball, x, y); // one redraw, the old place is gone
        wp->TextZeigen(std::to_string(abpraller) + " mal abgeprallt in " + std::to_string(wp->LeseUhr() / 1000) + " s");
    }
}

WIRKPULT_START(lauf);
