// What the pointer and the keys tell a routine, written into a record (Mitschrift.hpp) for the
// tests of the bench and of the window alike: one line a call, written on the event thread,
// read once the input has been handled.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wirkpult/Wirkpult.hpp"

#include "Mitschrift.hpp"

namespace mitschrift {

inline std::string zelle(std::int64_t x, std::int64_t y) { return std::to_string(x) + "," + std::to_string(y); }

// The notches of every wheel message in z, in order (from its "rad n x,y" lines).
inline std::vector<std::int64_t> raeder(const Zeilen& z) {
    std::vector<std::int64_t> n;
    for (const std::string& s : z)
        if (s.rfind("rad ", 0) == 0) n.push_back(std::stoll(s.substr(4)));
    return n;
}

// Hears the pointer, with each call whether a button is down (" unten"), and the keys, with
// each press whether it, W and Up are held.
struct Hoerer : wirkpult::ZeigerInterface, wirkpult::LoslassInterface {
    Mitschrift& s;
    wirkpult::Wirkpult* wp;
    Hoerer(Mitschrift& m, wirkpult::Wirkpult* w) : s(m), wp(w) {}

    void zeiger(const std::string& was, std::int64_t x, std::int64_t y) {
        s.schreibe(was + " " + zelle(x, y) + (wp->MausGedrueckt() ? " unten" : ""));
    }
    void KnopfGedrueckt(const std::string& k, std::int64_t x, std::int64_t y) override { zeiger("druck " + k, x, y); }
    void KnopfLosgelassen(const std::string& k, std::int64_t x, std::int64_t y) override { zeiger("los " + k, x, y); }
    void MausBewegt(std::int64_t x, std::int64_t y) override { zeiger("bewegt", x, y); }
    void RadGedreht(std::int64_t n, std::int64_t x, std::int64_t y) override {
        zeiger("rad " + std::to_string(n), x, y);
    }
    void TasteGedrueckt(const std::string& n) override {
        s.schreibe("+" + n + (wp->TasteGehalten(n) ? " gehalten" : "") + (wp->TasteGehalten("W") ? " W" : "") +
                   (wp->TasteGehalten("Up") ? " Up" : ""));
    }
    void TasteLosgelassen(const std::string& n) override { s.schreibe("-" + n); }
};

// A listener of wp's pointer and keys that writes into m.
inline void hoereZu(wirkpult::Wirkpult* wp, Mitschrift& m) {
    auto h = std::make_shared<Hoerer>(m, wp);
    wp->WillMausinfo(h);
    wp->WillTasteninfo(h);
}

} // namespace mitschrift
