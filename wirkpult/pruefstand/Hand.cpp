#include "wirkpult/pruefstand/Hand.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "wirkpult/Tastenverzeichnis.hpp"

namespace wirkpult::bank {

namespace {
// The board's corner in the window, in units.
constexpr float brettRand = 4;
// The most wheel messages one turn gives.
constexpr std::uint64_t meisteRadnachrichten = 1024;
Ort imFenster(Ort p) { return {p.X + brettRand, p.Y + brettRand}; }
} // namespace

Hand::Hand(Teile& t) : e_(*t.eingang), zoom_(t.wp->Mal->Zoom.load()) {}

Ort Hand::ort(std::int64_t x, std::int64_t y) const {
    return {Pruefstand::Zeigerort(x, zoom_), Pruefstand::Zeigerort(y, zoom_)};
}

void Hand::gehe(std::int64_t x, std::int64_t y, bool amOrt) {
    const Ort p = ort(x, y);
    e_.Bewegung(p, imFenster(p), amOrt);
}

void Hand::druck(std::int64_t x, std::int64_t y, Geste::Knopf k) {
    gehe(x, y, false);
    const Ort p = ort(x, y);
    e_.Druck(k, p, imFenster(p));
}

void Hand::los(std::int64_t x, std::int64_t y, Geste::Knopf k) {
    gehe(x, y, false);
    const Ort p = ort(x, y);
    e_.Los(k, p, imFenster(p));
}

void Hand::rad(std::int64_t schritte, std::int64_t x, std::int64_t y) {
    if (schritte == 0) return;
    gehe(x, y, false);
    const Ort p = ort(x, y);
    const std::int64_t richtung = schritte > 0 ? 1 : -1;
    // |schritte|, also of the lowest value, in unsigned arithmetic.
    const std::uint64_t alle = schritte > 0 ? static_cast<std::uint64_t>(schritte)
                                            : 0 - static_cast<std::uint64_t>(schritte);
    const std::uint64_t nachrichten = std::min(alle, meisteRadnachrichten);
    for (std::uint64_t i = 1; i <= nachrichten; ++i) {
        // The last carries the rest: between richtung and schritte, so within the range.
        const std::int64_t n = i < nachrichten ? richtung
                                               : schritte - static_cast<std::int64_t>(nachrichten - 1) * richtung;
        e_.Raststufen(n, p, imFenster(p));
    }
}

// The key a name stands for on the bench's keyboard: one key per name.
std::uint32_t tastenort(const std::string& name) {
    const auto& alle = tastenverzeichnis::alle();
    return static_cast<std::uint32_t>(std::find(alle.begin(), alle.end(), name) - alle.begin()) + 1;
}

namespace {
// 'Pruefstand::Taste("Leertaste"): ...; gemeint ist wohl "Space"', with up to three names.
std::string unbekannteTaste(const char* wer, const std::string& name) {
    return std::string("Pruefstand::") + wer + "(\"" + name +
           "\"): diesen Tastennamen gibt das Fenster nie; gemeint ist wohl " + tastenverzeichnis::vorschlag(name);
}
} // namespace

void pruefeTaste(const char* wer, const std::string& name) {
    if (!tastenverzeichnis::gibt(name)) throw std::invalid_argument(unbekannteTaste(wer, name));
}

Geste::Knopf knopfNamens(const char* wer, const std::string& knopf) {
    for (const Geste::Knopf k : {Geste::Knopf::Primaer, Geste::Knopf::Sekundaer, Geste::Knopf::Mitte})
        if (knopf == knopfname(k)) return k;
    throw std::invalid_argument(std::string("Pruefstand::") + wer + "(\"" + knopf +
                                "\"): diesen Knopf hat die Maus nicht; sie hat \"Links\", \"Rechts\" und \"Mitte\"");
}

// What the window never gives: a press of a button that is down, a release of one that is up.
void pruefeKnopf(const Teile& t, const char* wer, Geste::Knopf k, bool sollUnten) {
    if (t.eingang->Unten(k) == sollUnten) return;
    throw std::logic_error(
        std::string("Pruefstand::") + wer + ": der Knopf \"" + knopfname(k) + "\" ist " +
        (sollUnten ? "nicht gedrueckt (MausDruecken fehlt)" : "schon gedrueckt (MausLoslassen fehlt)"));
}

bool gehalten(const Teile& t, const std::string& name) { return t.eingang->TasteUnten(tastenort(name)); }

} // namespace wirkpult::bank
