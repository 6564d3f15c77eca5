#include "wirkpult/flaeche/Platzierung.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "wirkpult/Ganzzahl.hpp"
#include "wirkpult/Kreis.hpp"
#include "wirkpult/Linie.hpp"
#include "wirkpult/Rechteck.hpp"

// Cells come from pointer positions and may lie anywhere in the 64-bit range during a drag.
// Differences are taken exactly (128 bits); what is stored back into a shape's 64-bit fields
// saturates, so a circle or rectangle dragged out to the far ends of the range is as large as
// the range allows instead of wrapping round.

namespace wirkpult {

namespace {

using ganz::i128;
using ganz::u128;

u128 betrag(i128 v) { return v < 0 ? static_cast<u128>(-v) : static_cast<u128>(v); }

// The distance from (0, 0) to (dx, dy), rounded to the nearest whole number (it is never
// exactly midway, as q below is whole), saturating at the largest 64-bit value.
std::int64_t gerundeterAbstand(i128 dx, i128 dy) {
    const u128 ax = betrag(dx), ay = betrag(dy);
    constexpr u128 grenze = u128{1} << 63;
    if (ax >= grenze || ay >= grenze) return std::numeric_limits<std::int64_t>::max();
    const u128 q = ax * ax + ay * ay; // below 2^127
    // floor(sqrt(q)): the estimate is within a step or two of it; the loops make it exact.
    u128 s = static_cast<u128>(std::sqrt(static_cast<long double>(q)));
    while (s * s > q) --s;
    while ((s + 1) * (s + 1) <= q) ++s;
    // sqrt(q) < s + 1/2 exactly when q <= s^2 + s (q is whole).
    if (q > s * s + s) ++s;
    return ganz::saettige(static_cast<i128>(s));
}

bool istZeichenname(char c) {
    constexpr std::string_view satzzeichen = "',-./*`;+=[\\]";
    return satzzeichen.find(c) != std::string_view::npos;
}

} // namespace

std::optional<char> zeichenVon(const std::string& name, bool gross) {
    if (name == "Space") return ' ';
    if (name.size() != 1) return std::nullopt;
    const char c = name[0];
    if (c >= 'A' && c <= 'Z') return gross ? c : static_cast<char>(c - 'A' + 'a');
    if ((c >= '0' && c <= '9') || istZeichenname(c)) return c;
    return std::nullopt;
}

Platzierung::Platzierung(Art art) : art_(art) {
    switch (art) {
    case Art::Punkt: form_ = std::make_shared<Punkt>(); break;
    case Art::Linie: form_ = std::make_shared<Linie>(); break;
    case Art::Kreis: form_ = std::make_shared<Kreis>(); break;
    case Art::Rechteck: form_ = std::make_shared<Rechteck>(); break;
    case Art::Text: form_ = std::make_shared<wirkpult::Text>(); break;
    }
}

void Platzierung::ziehe(std::int64_t x, std::int64_t y) {
    switch (art_) {
    case Art::Punkt:
    case Art::Text:
        form_->X = x;
        form_->Y = y;
        break;
    case Art::Linie: {
        auto& l = static_cast<Linie&>(*form_);
        l.X = ankerX_;
        l.Y = ankerY_;
        l.X2 = x;
        l.Y2 = y;
        break;
    }
    case Art::Kreis: {
        auto& k = static_cast<Kreis&>(*form_);
        k.Radius = gerundeterAbstand(i128{x} - ankerX_, i128{y} - ankerY_);
        k.X = ganz::saettige(i128{ankerX_} - k.Radius);
        k.Y = ganz::saettige(i128{ankerY_} - k.Radius);
        break;
    }
    case Art::Rechteck: {
        auto& r = static_cast<Rechteck&>(*form_);
        r.X = std::min(x, ankerX_);
        r.Y = std::min(y, ankerY_);
        r.Breite = ganz::saettige(static_cast<i128>(betrag(i128{x} - ankerX_)));
        r.Hoehe = ganz::saettige(static_cast<i128>(betrag(i128{y} - ankerY_)));
        break;
    }
    }
    if (art_ == Art::Text) zeigeText();
}

void Platzierung::zeigeText() {
    const auto& t = static_cast<const wirkpult::Text&>(*form_);
    vorschauText_.X = t.X;
    vorschauText_.Y = t.Y;
    vorschauText_.Text = t.Text + "_";
}

void Platzierung::Tipp(std::int64_t x, std::int64_t y) {
    if (phase_ == Phase::Fertig) return;
    if (phase_ == Phase::Wartet) {
        ankerX_ = x;
        ankerY_ = y;
    }
    ziehe(x, y);
    phase_ = art_ == Art::Text ? Phase::Tippt : Phase::Fertig;
}

void Platzierung::Druck(std::int64_t x, std::int64_t y) {
    if (phase_ != Phase::Wartet) return;
    ankerX_ = x;
    ankerY_ = y;
    gedrueckt_ = true;
}

void Platzierung::Zug(std::int64_t x, std::int64_t y) {
    if (phase_ == Phase::Fertig) return;
    if (phase_ == Phase::Wartet) {
        if (!gedrueckt_) {
            ankerX_ = x;
            ankerY_ = y;
        }
        phase_ = Phase::Zieht;
    }
    ziehe(x, y);
}

void Platzierung::ZugEnde() {
    if (phase_ != Phase::Zieht) return;
    phase_ = art_ == Art::Text ? Phase::Tippt : Phase::Fertig;
}

bool Platzierung::Taste(const std::string& name) {
    if (phase_ != Phase::Tippt) return false;
    auto& t = static_cast<wirkpult::Text&>(*form_);
    if (name == "Return" || name == "KP_Enter") {
        phase_ = Phase::Fertig;
        return true;
    }
    if (name == "BackSpace") {
        if (!t.Text.empty()) t.Text.pop_back();
    } else if (name == "LeftShift" || name == "RightShift") {
        einmalGross_ = true;
    } else if (name == "CapsLock") {
        feststell_ = !feststell_;
    } else if (const auto c = zeichenVon(name, einmalGross_ != feststell_)) {
        t.Text.push_back(*c);
        einmalGross_ = false;
    }
    zeigeText();
    return true;
}

const Geo* Platzierung::Vorschau() const {
    switch (phase_) {
    case Phase::Zieht: return art_ == Art::Text ? static_cast<const Geo*>(&vorschauText_) : form_.get();
    case Phase::Tippt: return &vorschauText_;
    default: return nullptr;
    }
}

} // namespace wirkpult
