// A ball that bounces off the board's edges, 50 pictures a second, with the bounces counted in
// the bottom bar. Space stops and starts it.
#include <wirkpult/Wirkpult.hpp>

#include <atomic>
#include <memory>
#include <string>

using namespace wirkpult;

// Heard on the event thread; the routine's loop reads the flag on its own thread.
struct Schalter : TastaturInterface {
    std::atomic<bool> angehalten{false};
    void TasteGedrueckt(const std::string& name) override {
        if (name == "Space") angehalten = !angehalten;
    }
};

void lauf(Wirkpult* wp) {
    auto schalter = std::make_shared<Schalter>();
    wp->WillTasteninfo(schalter);
    wp->NeuerText(10, 20, "Leertaste: anhalten und weiter");

    const std::int64_t r = 15;
    std::int64_t x = 30, y = 60, dx = 3, dy = 2, abpraller = 0;
    auto ball = NewKreis(x, y, r);
    wp->Hinzu(ball);
    wp->StarteUhr();
    for (;;) {
        wp->Pause(20);
        if (schalter->angehalten) continue;
        x += dx;
        y += dy;
        if (x <= 1 || x + 2 * r >= 398) dx = -dx, ++abpraller;
        if (y <= 25 || y + 2 * r >= 498) dy = -dy, ++abpraller;
        wp->VerschiebeObjektNach(ball, x, y); // one redraw, the old place is gone
        wp->TextZeigen(std::to_string(abpraller) + " mal abgeprallt in " + std::to_string(wp->LeseUhr() / 1000) + " s");
    }
}

WIRKPULT_START(lauf);
