// Filled shapes, painting and a score: a filled rectangle, a filled circle and a target of two
// circles placed by their centre. Hold the left button and move to paint; a click on the
// target's filled middle counts as a hit. Both counts are texts changed in place.
#include <wirkpult/Wirkpult.hpp>

#include <memory>
#include <string>

using namespace wirkpult;

// Heard on the event thread, one call after the other in the order of the mouse's events.
struct Pinsel : ZeigerInterface {
    Wirkpult* wp;
    std::shared_ptr<Geo> ziel;
    std::shared_ptr<Text> trefferText, stricheText;
    int treffer = 0, striche = 0;
    bool malt = false;
    std::int64_t letztesX = 0, letztesY = 0;

    void KnopfGedrueckt(const std::string& knopf, std::int64_t x, std::int64_t y) override {
        if (knopf != "Links") return;
        // The shape under the pointer, the topmost one: the middle lies above the ring.
        if (wp->ObjektBei(x, y) == ziel) {
            wp->AendereText(trefferText, "Treffer: " + std::to_string(++treffer));
            return;
        }
        malt = true;
        wp->Male(x, y); // a click alone leaves a dot
        letztesX = x;
        letztesY = y;
    }
    void MausBewegt(std::int64_t x, std::int64_t y) override {
        if (!malt) return;
        wp->MaleLinie(letztesX, letztesY, x, y); // the paint stays, without a shape per stroke
        letztesX = x;
        letztesY = y;
    }
    void KnopfLosgelassen(const std::string& knopf, std::int64_t, std::int64_t) override {
        if (knopf != "Links" || !malt) return;
        malt = false;
        wp->AendereText(stricheText, "Striche: " + std::to_string(++striche));
    }
};

void lauf(Wirkpult* wp) {
    wp->NeuerText(10, 20, "Links: malen, Mitte der Scheibe: Treffer");
    wp->NeuesVollesRechteck(30, 50, 100, 60);
    wp->NeuerVollerKreis(200, 40, 40); // by the corner of its square, as NeuerKreis
    wp->NeuerMittelkreis(200, 260, 80);
    auto pinsel = std::make_shared<Pinsel>();
    pinsel->wp = wp;
    pinsel->ziel = wp->NeuerVollerMittelkreis(200, 260, 30);
    pinsel->trefferText = wp->NeuerText(10, 470, "Treffer: 0");
    pinsel->stricheText = wp->NeuerText(10, 490, "Striche: 0");
    wp->WillMausinfo(pinsel);
}

WIRKPULT_START(lauf);
