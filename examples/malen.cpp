// A small drawing program: drag lines one after another; C wipes the board.
#include <wirkpult/Wirkpult.hpp>

#include <memory>
#include <string>

using namespace wirkpult;

// Runs on the event thread, between the drags.
struct Wischer : TastaturInterface {
    Wirkpult* wp;
    explicit Wischer(Wirkpult* w) : wp(w) {}
    void TasteGedrueckt(const std::string& name) override {
        if (name == "C") wp->Abwischen();
    }
};

void lauf(Wirkpult* wp) {
    wp->WillTasteninfo(std::make_shared<Wischer>(wp));
    for (int n = 1;; ++n) {
        wp->TextZeigen("Linie " + std::to_string(n) + " ziehen, C wischt");
        wp->NeueLinieInteraktiv(); // waits here until the line is drawn
    }
}

WIRKPULT_START(lauf);
