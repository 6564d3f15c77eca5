// The example with filled shapes in the real window: the screen shows the filled circle, the
// filled rectangle and the target's filled middle cell for cell as the reference walks fill
// them, a real click on the middle changes the score text in place, and a stroke with the
// real pointer stays on the paint layer.
#include <string>
#include <thread>

#include "Sitzung.hpp"
#include "referenz/Formen.hpp"

// Built only with the examples.
#ifdef WIRKPULT_BEISPIEL_FORMEN

namespace e2e {
namespace {

// The outline walk around (mx, my), filled row by row.
Zellen gefuellterKreis(std::int64_t mx, std::int64_t my, std::int64_t r) {
    Zellen z;
    referenz::gefuellt([&](auto besucht) { referenz::mittelkreis(mx, my, r, besucht); },
                       [&z](std::int64_t x, std::int64_t y) { z.setze(x, y); });
    return z;
}

Zellen mittelkreis(std::int64_t mx, std::int64_t my, std::int64_t r) {
    Zellen z;
    referenz::mittelkreis(mx, my, r, referenz::aufsBrett([&z](std::int64_t x, std::int64_t y) { z.setze(x, y); }));
    return z;
}

Zellen vollesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h) {
    Zellen z;
    referenz::vollesRechteckAufDemBrett(x, y, b, h, [&z](std::int64_t i, std::int64_t j) { z.setze(i, j); });
    return z;
}

// What examples/formen.cpp shows with these two counts, the board's frame included (it reads
// like any black cell).
Zellen formenBild(int treffer, int striche) {
    Zellen z = rechteck(0, 0, brettBreite - 1, brettHoehe - 1);
    z.mit(schrift(10, 20, "Links: malen, Mitte der Scheibe: Treffer"))
        .mit(vollesRechteck(30, 50, 100, 60))
        .mit(gefuellterKreis(240, 80, 40)) // NeuerVollerKreis(200, 40, 40): by its square's corner
        .mit(mittelkreis(200, 260, 80))
        .mit(gefuellterKreis(200, 260, 30))
        .mit(schrift(10, 470, "Treffer: " + std::to_string(treffer)))
        .mit(schrift(10, 490, "Striche: " + std::to_string(striche)));
    return z;
}

// For a failure message: how many cells differ, and the first few of them.
std::string unterschied(const Zellen& ist, const Zellen& soll) {
    std::string s;
    int n = 0;
    for (std::int64_t y = 0; y < brettHoehe; ++y)
        for (std::int64_t x = 0; x < brettBreite; ++x)
            if (ist.an(x, y) != soll.an(x, y) && n++ < 10)
                s += " (" + std::to_string(x) + ", " + std::to_string(y) + (ist.an(x, y) ? ") extra" : ") missing");
    return std::to_string(n) + " cells differ:" + s;
}

class Formen : public Sitzung {
protected:
    void SetUp() override {
        Sitzung::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(alsAssertion(Buehne::starteSpiel(WIRKPULT_BEISPIEL_FORMEN)));
        fokusAufFenster();
    }
    // Board cell (x, y) in window coordinates, moved to with a pause, so that the program sees
    // each movement on its own (X folds movements that queue up into one).
    void zeigerAufZelle(int x, int y) {
        zeigerAuf(brettLinks + x, brettOben + y);
        std::this_thread::sleep_for(150ms);
    }
    ::testing::AssertionResult zeigt(const std::string& was, const Zellen& soll) {
        return warte(was, 5s, [&](const Bild& b, std::string& warum) {
            const auto z = leseZellen(b, &warum);
            if (!z) return false;
            if (*z == soll) return true;
            warum = unterschied(*z, soll);
            return false;
        });
    }
};

TEST_F(Formen, TheFilledShapesAreTheReferencesCellsAndAClickAndAStrokeChangeWhatTheyShould) {
    ASSERT_TRUE(zeigt("the first picture", formenBild(0, 0)));
    zeigerAufZelle(200, 260);
    knopf(1, true);
    knopf(1, false);
    EXPECT_TRUE(zeigt("the score text with one hit", formenBild(1, 0)));
    // A press beside the target starts a stroke, painted for as long as the button is held.
    zeigerAufZelle(300, 400);
    knopf(1, true);
    zeigerAufZelle(380, 420);
    zeigerAufZelle(380, 440);
    knopf(1, false);
    Zellen soll = formenBild(1, 1);
    soll.mit(linie(300, 400, 380, 420)).mit(linie(380, 420, 380, 440));
    EXPECT_TRUE(zeigt("the stroke and one stroke counted", soll));
}

} // namespace
} // namespace e2e

#endif
