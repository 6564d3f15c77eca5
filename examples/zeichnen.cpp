// Drawing with the mouse: hold the left button and move, and the pointer leaves a trace on the
// paint layer (cells that stay, without a shape for each stroke); the wheel makes the brush
// larger or smaller; the right button wipes the board. The bottom bar shows the cell under the
// pointer and the brush's size.
#include <wirkpult/Wirkpult.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

using namespace wirkpult;

// Heard on the event thread, one call after the other in the order of the mouse's events.
struct Stift : ZeigerInterface {
    Wirkpult* wp;
    std::int64_t letztesX = 0, letztesY = 0;
    std::int64_t pinsel = 0; // the brush's radius: 0 is a line of single cells
    explicit Stift(Wirkpult* w) : wp(w) {}

    void zeige(std::int64_t x, std::int64_t y) {
        std::string s = "x " + std::to_string(x) + "  y " + std::to_string(y);
        if (pinsel > 0) s += "  Pinsel " + std::to_string(pinsel);
        wp->TextZeigen(s);
    }
    // From the last place to this one: a line, or with a larger brush a circle at every cell
    // of the way, so that a quick stroke leaves no gaps.
    void strich(std::int64_t x, std::int64_t y) {
        if (pinsel == 0) return wp->MaleLinie(letztesX, letztesY, x, y);
        const std::int64_t schritte = std::max(std::abs(x - letztesX), std::abs(y - letztesY));
        for (std::int64_t i = 0; i <= schritte; ++i) {
            const std::int64_t t = schritte == 0 ? 0 : i;
            const std::int64_t n = schritte == 0 ? 1 : schritte;
            wp->MaleKreis(letztesX + (x - letztesX) * t / n, letztesY + (y - letztesY) * t / n, pinsel);
        }
    }

    void KnopfGedrueckt(const std::string& knopf, std::int64_t x, std::int64_t y) override {
        if (knopf == "Rechts") wp->Abwischen();
        letztesX = x;
        letztesY = y;
    }
    void MausBewegt(std::int64_t x, std::int64_t y) override {
        zeige(x, y);
        if (wp->MausGedrueckt() && !wp->TasteGehalten("LeftShift")) strich(x, y);
        letztesX = x;
        letztesY = y;
    }
    // The wheel is the brush's, not the zoom's (EigenesRad below): away from you larger.
    void RadGedreht(std::int64_t schritte, std::int64_t x, std::int64_t y) override {
        pinsel = std::clamp<std::int64_t>(pinsel + schritte, 0, 20);
        zeige(x, y);
    }
};

void lauf(Wirkpult* wp) {
    wp->WillMausinfo(std::make_shared<Stift>(wp));
    wp->EigenesRad();
    wp->NeuerText(10, 20, "Linke Taste: zeichnen, rechte: wischen");
}

// The program's main, which the teacher's test (pruefstand/stift.cpp) leaves out.
WIRKPULT_START(lauf);
