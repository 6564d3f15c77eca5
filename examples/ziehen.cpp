// Shapes to drag around with the mouse. The box and the bar take the ready receiver, which lets
// them go anywhere; the ring has a receiver of its own that reports in the bottom bar.
#include <wirkpult/Wirkpult.hpp>

#include <memory>
#include <string>

using namespace wirkpult;

// Says in the bar what happens to the entry. Runs on the event thread, one call at a time.
struct Melder : MausInterface {
    Wirkpult* wp;
    explicit Melder(Wirkpult* w) : wp(w) {}

    bool MitMausAngeklickt(const std::string& name, std::int64_t, std::int64_t) override {
        wp->TextZeigen(name + " gepackt");
        return true; // false would refuse the grab
    }
    bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override { return true; }
    bool MitMausLosgelassen(const std::string& name, std::int64_t x, std::int64_t y) override {
        wp->TextZeigen(name + " liegt bei " + std::to_string(x) + " " + std::to_string(y));
        return true;
    }
};

void lauf(Wirkpult* wp) {
    wp->NeuerText(10, 20, "Zieh die Formen mit der Maus.");
    wp->NeuesElementHinzu("Kiste", NewRechteck(40, 60, 80, 50));
    wp->NeuesElementHinzu("Balken", NewRechteck(60, 300, 250, 12));
    wp->NeuesElementHinzu("Ring", NewKreis(200, 150, 40), std::make_shared<Melder>(wp));
    // The routine may end here: the window stays open and the entries stay draggable.
}

WIRKPULT_START(lauf);
