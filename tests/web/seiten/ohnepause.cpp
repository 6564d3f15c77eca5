// A routine that never pauses: it moves a square back and forth for ever. Its listener shows
// every key in the text label, from the event thread, while the routine goes on.
#include <wirkpult/Wirkpult.hpp>

#include <cstdint>
#include <memory>
#include <string>

using namespace wirkpult;

struct Ansage : TastaturInterface {
    Wirkpult* wp;
    explicit Ansage(Wirkpult* w) : wp(w) {}
    void TasteGedrueckt(const std::string& name) override { wp->TextZeigen("Taste " + name); }
};

void lauf(Wirkpult* wp) {
    wp->WillTasteninfo(std::make_shared<Ansage>(wp));
    auto q = wp->NeuesRechteck(10, 100, 20, 20);
    for (std::int64_t i = 0;; ++i) wp->VerschiebeObjektNach(q, 10 + i % 300, 100);
}

WIRKPULT_START(lauf);
