// Drawing with the mouse: hold the left button and move, and the pointer leaves a trace on the
// paint layer (cells that stay, without a shape for each stroke); the right button wipes the
// board. The bottom bar shows the cell under the pointer.
#include <wirkpult/Wirkpult.hpp>

#include <memory>
#include <string>

using namespace wirkpult;

// Heard on the event thread, one call after the other in the order of the mouse's events.
struct Stift : ZeigerInterface {
    Wirkpult* wp;
    std::int64_t letztesX = 0, letztesY = 0;
    explicit Stift(Wirkpult* w) : wp(w) {}

    void KnopfGedrueckt(const std::string& knopf, std::int64_t x, std::int64_t y) override {
        if (knopf == "Rechts") wp->Abwischen();
        letztesX = x;
        letztesY = y;
    }
    void MausBewegt(std::int64_t x, std::int64_t y) override {
        wp->TextZeigen("x " + std::to_string(x) + "  y " + std::to_string(y));
        if (wp->MausGedrueckt() && !wp->TasteGehalten("LeftShift")) wp->MaleLinie(letztesX, letztesY, x, y);
        letztesX = x;
        letztesY = y;
    }
};

void lauf(Wirkpult* wp) {
    wp->WillMausinfo(std::make_shared<Stift>(wp));
    wp->NeuerText(10, 20, "Linke Taste: zeichnen, rechte: wischen");
}

// The program's main, which the teacher's test (pruefstand/stift.cpp) leaves out.
WIRKPULT_START(lauf);
