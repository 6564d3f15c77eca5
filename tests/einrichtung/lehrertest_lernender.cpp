// A learner's file, as a teacher's test program takes it in (lehrertest.sh): the score lives
// in a global variable, and each press of Space scores a point.
#include <wirkpult/Wirkpult.hpp>
using namespace wirkpult;

int punkte = 0;

struct Treffer : TastaturInterface {
    Wirkpult* wp;
    explicit Treffer(Wirkpult* w) : wp(w) {}
    void TasteGedrueckt(const std::string& name) override {
        if (name != "Space") return;
        ++punkte;
        wp->TextZeigen("Punkte: " + std::to_string(punkte));
    }
};

void lauf(Wirkpult* wp) {
    wp->TextZeigen("Punkte: " + std::to_string(punkte));
    wp->WillTasteninfo(std::make_shared<Treffer>(wp));
}

WIRKPULT_START(lauf);
