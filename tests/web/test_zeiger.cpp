// The pointer in the browser, with real mouse events: a drag of a draggable shape (the drag
// example) and a circle placed with the mouse, read back as cells against the reference walks.
#include <thread>

#include "Webtest.hpp"

namespace web {
namespace {

using namespace e2e;

class Zeiger : public Webtest {
protected:
    // The pointer to board cell (x, y), a movement of its own.
    void zuZelle(int x, int y) {
        zeigerAuf(zelleX(x), zelleY(y));
        std::this_thread::sleep_for(30ms);
    }
    ::testing::AssertionResult text(const std::string& soll) {
        return warteAufWert("document.getElementById('wirkpult-text').textContent", "\"" + soll + "\"");
    }
};

TEST_F(Zeiger, EineKisteWirdGezogenUndDerRingMeldetSich) {
    ASSERT_TRUE(oeffne("ziehen"));
    Zellen fest = schrift(10, 20, "Zieh die Formen mit der Maus.");
    fest.mit(rechteck(60, 300, 250, 12));
    const Zellen ring = kreis(200, 150, 40);
    ASSERT_TRUE(warteAufZellen("the first picture", Zellen(fest).mit(ring).mit(rechteck(40, 60, 80, 50))));

    // The box, pressed at cell (50, 70) and dragged by (100, 100): the grab comes with the first
    // movement, at (60, 80), and the box keeps that offset to the pointer.
    zuZelle(50, 70);
    knopf(0, true);
    for (int i = 1; i <= 10; ++i) zuZelle(50 + 10 * i, 70 + 10 * i);
    knopf(0, false);
    ASSERT_TRUE(warteAufZellen("the box at (130, 150)", Zellen(fest).mit(ring).mit(rechteck(130, 150, 80, 50))));

    // The ring's receiver tells of the grab and the release in the bar; the right button drags too.
    // Grabbed at (230, 160), inside the ring and clear of the box, and dragged to (190, 160).
    zuZelle(240, 160);
    knopf(2, true);
    for (int i = 1; i <= 5; ++i) zuZelle(240 - 10 * i, 160);
    ASSERT_TRUE(text("Ring gepackt"));
    knopf(2, false);
    ASSERT_TRUE(text("Ring liegt bei 160 150"));
    EXPECT_TRUE(warteAufZellen("the ring at (160, 150)",
                               Zellen(fest).mit(kreis(160, 150, 40)).mit(rechteck(130, 150, 80, 50))));
}

TEST_F(Zeiger, EinKreisWirdMitDerMausAufgezogen) {
    ASSERT_TRUE(oeffne("kreis"));
    ASSERT_TRUE(text("Zieh einen Kreis auf"));
    // Pressed at the centre (200, 250), dragged out to a radius of 30, released.
    zuZelle(200, 250);
    knopf(0, true);
    for (int x = 205; x <= 230; x += 5) zuZelle(x, 250);
    knopf(0, false);
    ASSERT_TRUE(text("Kreis: 170 220 30"));
    EXPECT_TRUE(warteAufZellen("the circle placed", kreis(170, 220, 30)));
}

} // namespace
} // namespace web
