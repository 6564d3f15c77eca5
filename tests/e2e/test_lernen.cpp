// The learner's input in the real programs, with real X input: the pointer moved with its button
// held draws in the mouse drawing example, and two keys held at once move both paddles of the
// two-player example.
#include <thread>

#include "Sitzung.hpp"

// Built only with the examples.
#ifdef WIRKPULT_BEISPIEL_ZEICHNEN

namespace e2e {
namespace {

class LernEingabe : public Sitzung {
protected:
    ::testing::AssertionResult starte(const char* pfad) {
        auto ok = alsAssertion(Buehne::starteSpiel(pfad));
        if (ok) fokusAufFenster();
        return ok;
    }
    // Board cell (x, y) in window coordinates, moved to with a pause, so that the program sees
    // each movement on its own (X folds movements that queue up into one).
    void zeigerAufZelle(int x, int y) {
        zeigerAuf(brettLinks + x, brettOben + y);
        std::this_thread::sleep_for(150ms);
    }
    ::testing::AssertionResult warteAufZellen(const std::string& was, const std::function<bool(const Zellen&)>& passt) {
        return warte(was, 5s, [&](const Bild& b, std::string& warum) {
            const auto z = leseZellen(b, &warum);
            if (!z) return false;
            if (passt(*z)) return true;
            warum = beschreibeFormen(*z);
            return false;
        });
    }
};

TEST_F(LernEingabe, TheRealPointerDrawsWhileItsButtonIsHeldAndNotWhileItHovers) {
    ASSERT_TRUE(starte(WIRKPULT_BEISPIEL_ZEICHNEN));
    const Zellen rahmen = rechteck(0, 0, brettBreite - 1, brettHoehe - 1); // read like any black cell
    Zellen text = schrift(10, 20, "Linke Taste: zeichnen, rechte: wischen");
    text.mit(rahmen);
    ASSERT_TRUE(warteAufZellen("the first picture", [&](const Zellen& z) { return z == text; }));
    zeigerAufZelle(50, 100);
    knopf(1, true);
    zeigerAufZelle(150, 100);
    zeigerAufZelle(150, 200);
    knopf(1, false);
    zeigerAufZelle(250, 300); // hovering draws nothing
    Zellen erwartet = text;
    erwartet.mit(linie(50, 100, 150, 100)).mit(linie(150, 100, 150, 200));
    EXPECT_TRUE(warteAufZellen("the two strokes and nothing else", [&](const Zellen& z) { return z == erwartet; }));
    // The right button wipes.
    zeigerAufZelle(200, 250);
    knopf(3, true);
    knopf(3, false);
    EXPECT_TRUE(warteAufZellen("the wiped board", [&](const Zellen& z) { return z == rahmen; }));
}

TEST_F(LernEingabe, TwoRealKeysHeldAtOnceMoveBothPaddles) {
    ASSERT_TRUE(starte(WIRKPULT_BEISPIEL_ZWEISPIELER));
    const Zellen unten = rechteck(20, 200, 8, 80).mit(rechteck(372, 200, 8, 80));
    ASSERT_TRUE(warteAufZellen("both paddles at their start", [&](const Zellen& z) { return enthaelt(z, unten); }));
    // X repeats only the key pressed last; W, held first, must still count as held.
    taste(orte.w, true);
    taste(orte.hoch, true);
    const Zellen oben = rechteck(20, 30, 8, 80).mit(rechteck(372, 30, 8, 80));
    EXPECT_TRUE(warteAufZellen("both paddles at the top", [&](const Zellen& z) { return enthaelt(z, oben); }));
    taste(orte.hoch, false);
    taste(orte.w, false);
}

} // namespace
} // namespace e2e

#endif
