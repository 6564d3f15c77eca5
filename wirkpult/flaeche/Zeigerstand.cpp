// The pointer and the held keys as learners read them (MausX, TasteGehalten, ...) and hear
// them (the pointer listeners, the releases), kept from what the board's way in tells on the
// event thread.
#include <algorithm>
#include <utility>

#include "wirkpult/Bildpunkt.hpp"
#include "wirkpult/Meldung.hpp"
#include "wirkpult/Tastenverzeichnis.hpp"
#include "wirkpult/flaeche/Aufruf.hpp"
#include "wirkpult/flaeche/Innen.hpp"
#include "wirkpult/flaeche/Platzierung.hpp"
#include "wirkpult/flaeche/Wache.hpp"

namespace wirkpult {

using namespace flaeche;

namespace {
unsigned knopfBit(const std::string& knopf) {
    if (knopf == "Links") return 1;
    if (knopf == "Rechts") return 2;
    if (knopf == "Mitte") return 4;
    return 0;
}

// The place of a button's bit among the three, and its name.
std::size_t knopfStelle(unsigned bit) { return bit == 1 ? 0 : bit == 2 ? 1 : 2; }
const char* knopfName(unsigned bit) { return bit == 1 ? "Links" : bit == 2 ? "Rechts" : "Mitte"; }
} // namespace

void Malflaeche::Innen::zeiger(const ZeigerEreignis& pe, float z, unsigned unten, unsigned oben, const char* wo,
                               const std::function<void(ZeigerInterface&, std::int64_t, std::int64_t)>& melde) {
    alsEingabe(*this, [&] {
        std::vector<std::shared_ptr<ZeigerInterface>> hoerer;
        std::int64_t cx, cy;
        {
            Wache w(*this, wo);
            if (!w) return;
            cx = zelleBei(pe.X, z);
            cy = zelleBei(pe.Y, z);
            mausX_ = cx;
            mausY_ = cy;
            knoepfe_ = (knoepfe_ | unten) & ~oben;
            if (oben) {
                // A release goes to the listeners that heard its press, whatever came between
                // (a placing that began meanwhile): a press heard is released once.
                hoerer = std::exchange(knopfHoerer_[knopfStelle(oben)], {});
            } else if (platz_) {
                // A shape being placed starts where the button went down, not where the pointer
                // first moved to. The pointer is the placing's meanwhile.
                if (unten) platz_->Druck(cx, cy);
                return;
            } else {
                hoerer = zeigerHoerer_;
                if (unten) {
                    knopfHoerer_[knopfStelle(unten)] = hoerer;
                    std::lock_guard t(tastenSperre_);
                    if (klicks_.size() == meisteKlicks) klicks_.pop_front();
                    klicks_.push_back({knopfName(unten), cx, cy});
                }
            }
        }
        for (const auto& h : hoerer)
            if (h) ruf(*this, wo, [&] { melde(*h, cx, cy); });
    });
}

void Malflaeche::Innen::zeigerDruck(const std::string& knopf, const ZeigerEreignis& pe, float zoom) {
    zeiger(pe, zoom, knopfBit(knopf), 0, "KnopfGedrueckt",
           [&](ZeigerInterface& h, std::int64_t x, std::int64_t y) { h.KnopfGedrueckt(knopf, x, y); });
}

void Malflaeche::Innen::zeigerBewegung(const ZeigerEreignis& pe, float zoom) {
    zeiger(pe, zoom, 0, 0, "MausBewegt",
           [](ZeigerInterface& h, std::int64_t x, std::int64_t y) { h.MausBewegt(x, y); });
}

void Malflaeche::Innen::zeigerLos(const std::string& knopf, const ZeigerEreignis& pe, float zoom) {
    zeiger(pe, zoom, 0, knopfBit(knopf), "KnopfLosgelassen",
           [&](ZeigerInterface& h, std::int64_t x, std::int64_t y) { h.KnopfLosgelassen(knopf, x, y); });
}

void Malflaeche::Innen::zeigerRad(std::int64_t schritte, std::int64_t x, std::int64_t y) {
    alsEingabe(*this, [&] {
        std::vector<std::shared_ptr<ZeigerInterface>> hoerer;
        {
            Wache w(*this, "zeigerRad");
            if (!w) return;
            if (platz_) return;
            hoerer = zeigerHoerer_;
        }
        for (const auto& h : hoerer)
            if (h) ruf(*this, "RadGedreht", [&] { h->RadGedreht(schritte, x, y); });
    });
}

void Malflaeche::Innen::tasteGehalten(const std::string& name, bool unten) {
    {
        std::lock_guard l(tastenSperre_);
        const auto da = std::find(gehalten_.begin(), gehalten_.end(), name);
        if (unten == (da != gehalten_.end())) return; // no change: a repetition, or a release unseen
        if (unten) {
            gehalten_.push_back(name);
            if (std::find(getippt_.begin(), getippt_.end(), name) == getippt_.end()) getippt_.push_back(name);
        } else {
            gehalten_.erase(da);
        }
    }
    if (unten) return;
    alsEingabe(*this, [&] {
        // Those that heard the key's press hear its release, also while a shape is being placed
        // (the keys of a text being typed, its own, were heard by none).
        std::vector<std::shared_ptr<TastaturInterface>> hoerer;
        {
            Wache w(*this, "tasteGehalten");
            if (!w) return;
            const auto da = std::find_if(tastenHoerer_.begin(), tastenHoerer_.end(),
                                         [&](const auto& e) { return e.first == name; });
            if (da == tastenHoerer_.end()) return;
            hoerer = std::move(da->second);
            tastenHoerer_.erase(da);
        }
        for (const auto& h : hoerer)
            if (auto* l = dynamic_cast<LoslassInterface*>(h.get()))
                ruf(*this, "TasteLosgelassen", [&] { l->TasteLosgelassen(name); });
    });
}

void Malflaeche::Innen::gehoert(const std::string& name,
                                const std::vector<std::shared_ptr<TastaturInterface>>& hoerer) {
    {
        // Only a key that is down comes up again (a name handed to the key routine alone has no
        // release to wait for).
        std::lock_guard l(tastenSperre_);
        if (std::find(gehalten_.begin(), gehalten_.end(), name) == gehalten_.end()) return;
    }
    auto da = std::find_if(tastenHoerer_.begin(), tastenHoerer_.end(), [&](const auto& e) { return e.first == name; });
    if (da == tastenHoerer_.end()) da = tastenHoerer_.insert(tastenHoerer_.end(), {name, {}});
    // A repetition may reach listeners registered since; each hears the release once.
    for (const auto& h : hoerer)
        if (h && std::find(da->second.begin(), da->second.end(), h) == da->second.end()) da->second.push_back(h);
}

void Malflaeche::WillMausinfo(std::shared_ptr<ZeigerInterface> o) {
    Innen& innen = *innen_;
    if (!o) meldeNull("WillMausinfo"); // recorded all the same, as a keyboard listener is
    Wache w(innen, "WillMausinfo");
    if (!w) return;
    innen.zeigerHoerer_.push_back(std::move(o));
}

std::int64_t Malflaeche::MausX() const noexcept { return innen_->mausX_.load(); }

std::int64_t Malflaeche::MausY() const noexcept { return innen_->mausY_.load(); }

bool Malflaeche::MausGedrueckt() const noexcept { return innen_->knoepfe_.load() != 0; }

std::string Malflaeche::Innen::gesuchteTaste(const std::string& name, const char* op) const {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return std::string(1, static_cast<char>(name[0] - 'a' + 'A'));
    if (!tastenverzeichnis::gibt(name))
        melde(std::string("Tastenname:") + op + ":" + name,
              std::string(op) + "(\"" + name +
                  "\"): diesen Tastennamen gibt das Fenster nie, die Antwort ist immer false; " + "gemeint ist wohl " +
                  tastenverzeichnis::vorschlag(name));
    return name;
}

bool Malflaeche::TasteGehalten(const std::string& name) const {
    Innen& innen = *innen_;
    const std::string gesucht = innen.gesuchteTaste(name, "TasteGehalten");
    std::lock_guard l(innen.tastenSperre_);
    return std::find(innen.gehalten_.begin(), innen.gehalten_.end(), gesucht) != innen.gehalten_.end();
}

bool Malflaeche::TasteGetippt(const std::string& name) {
    Innen& innen = *innen_;
    const std::string gesucht = innen.gesuchteTaste(name, "TasteGetippt");
    std::lock_guard l(innen.tastenSperre_);
    const auto da = std::find(innen.getippt_.begin(), innen.getippt_.end(), gesucht);
    if (da == innen.getippt_.end()) return false;
    innen.getippt_.erase(da);
    return true;
}

Klick Malflaeche::MausGeklickt() {
    Innen& innen = *innen_;
    std::lock_guard l(innen.tastenSperre_);
    if (innen.klicks_.empty()) return {};
    Klick k = std::move(innen.klicks_.front());
    innen.klicks_.pop_front();
    return k;
}

void Malflaeche::EigenesRad(bool an) { innen_->eigenesRad_.store(an); }

} // namespace wirkpult
