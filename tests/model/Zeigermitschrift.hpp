// A record of what the pointer and the keys tell a routine, for the tests of the bench and of
// the window alike: one line a call, written on the event thread, read once the input has been
// handled.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "wirkpult/Wirkpult.hpp"

namespace mitschrift {

using Zeilen = std::vector<std::string>;

inline std::string zelle(std::int64_t x, std::int64_t y) { return std::to_string(x) + "," + std::to_string(y); }

class Mitschrift {
public:
    void schreibe(std::string s) {
        std::lock_guard l(m_);
        zeilen_.push_back(std::move(s));
    }
    void rad(std::int64_t n) {
        std::lock_guard l(m_);
        raeder_.push_back(n);
    }
    Zeilen zeilen() const {
        std::lock_guard l(m_);
        return zeilen_;
    }
    // The notches of every wheel message, in order.
    std::vector<std::int64_t> raeder() const {
        std::lock_guard l(m_);
        return raeder_;
    }
    void leere() {
        std::lock_guard l(m_);
        zeilen_.clear();
    }

private:
    mutable std::mutex m_;
    Zeilen zeilen_;
    std::vector<std::int64_t> raeder_;
};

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
        s.rad(n);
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
