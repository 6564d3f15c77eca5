// Two players at one keyboard: the left paddle moves with W and S, the right one with the arrow
// keys Up and Down, both at once; the ball bounces off the paddles and the top and bottom edge.
// A ball that gets past a paddle is a point for the other side.
#include <wirkpult/Wirkpult.hpp>

#include <memory>
#include <string>

using namespace wirkpult;

namespace {

constexpr std::int64_t schlaegerHoehe = 80, schlaegerBreite = 8, ballRadius = 6, schritt = 6;

struct Schlaeger {
    std::shared_ptr<Rechteck> form;
    const char* hoch;
    const char* runter;
    void bewege(Wirkpult* wp) {
        std::int64_t y = form->GetY();
        // Both keys of both players are read each round: held keys stay held together.
        if (wp->TasteGehalten(hoch)) y -= schritt;
        if (wp->TasteGehalten(runter)) y += schritt;
        if (y < 30) y = 30;
        if (y > 490 - schlaegerHoehe) y = 490 - schlaegerHoehe;
        if (y != form->GetY()) wp->VerschiebeObjektNach(form, form->GetX(), y);
    }
    bool trifft(std::int64_t ballY) const {
        return ballY + 2 * ballRadius >= form->GetY() && ballY <= form->GetY() + schlaegerHoehe;
    }
};

} // namespace

void lauf(Wirkpult* wp) {
    wp->NeuerText(10, 20, "Links: W und S   Rechts: Pfeil hoch und runter");
    Schlaeger links{NewRechteck(20, 200, schlaegerBreite, schlaegerHoehe), "W", "S"};
    Schlaeger rechts{NewRechteck(372, 200, schlaegerBreite, schlaegerHoehe), "Up", "Down"};
    wp->Hinzu(links.form);
    wp->Hinzu(rechts.form);
    auto ball = NewKreis(194, 244, ballRadius);
    wp->Hinzu(ball);
    std::int64_t x = 194, y = 244, dx = 4, dy = 3, punkteLinks = 0, punkteRechts = 0;
    for (;;) {
        wp->Pause(20);
        links.bewege(wp);
        rechts.bewege(wp);
        x += dx;
        y += dy;
        if (y <= 30 || y + 2 * ballRadius >= 490) dy = -dy;
        if (dx < 0 && x <= 20 + schlaegerBreite && links.trifft(y)) dx = -dx;
        if (dx > 0 && x + 2 * ballRadius >= 372 && rechts.trifft(y)) dx = -dx;
        if (x < 2 || x + 2 * ballRadius > 397) {
            (x < 2 ? punkteRechts : punkteLinks) += 1;
            x = 194;
            y = 244;
            dx = -dx;
        }
        wp->VerschiebeObjektNach(ball, x, y);
        wp->TextZeigen(std::to_string(punkteLinks) + " : " + std::to_string(punkteRechts));
    }
}

// The program's main, which the teacher's test (pruefstand/schlaeger.cpp) leaves out.
WIRKPULT_START(lauf);
