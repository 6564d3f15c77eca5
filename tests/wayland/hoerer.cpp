// A board that tells on standard output what its listeners hear, one line each and at once:
// "Taste <name>" for every delivered key and "Knopf <knopf> <x> <y>" for every press of a
// pointer button with the cell under the pointer. The Wayland tests read its lines, and the
// Windows build's under Wine (tests/wine).
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>

#include "wirkpult/Wirkpult.hpp"

namespace {

struct Hoerer : wirkpult::TastaturInterface, wirkpult::ZeigerInterface {
    void TasteGedrueckt(const std::string& name) override { std::cout << "Taste " << name << std::endl; }
    void KnopfGedrueckt(const std::string& knopf, std::int64_t x, std::int64_t y) override {
        std::cout << "Knopf " << knopf << ' ' << x << ' ' << y << std::endl;
    }
};

} // namespace

int main() {
    wirkpult::NewWirkpult([](wirkpult::Wirkpult* wp) {
        auto h = std::make_shared<Hoerer>();
        wp->WillTasteninfo(h);
        wp->WillMausinfo(h);
        std::cout << "bereit" << std::endl;
    });
    return 0;
}
