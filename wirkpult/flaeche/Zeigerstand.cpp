// The pointer and the held keys as learners read them (MausX, TasteGehalten, ...) and hear
// them (the pointer listeners, the releases), kept from what the board's way in tells on the
// event thread.
#include <algorithm>

#include "wirkpult/Bildpunkt.hpp"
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
            if (platz_) {
                // A shape being placed starts where the button went down, not where the pointer
                // first moved to. The pointer is the placing's meanwhile.
                if (unten) platz_->Druck(cx, cy);
                return;
            }
            hoerer = zeigerHoerer_;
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
    zeiger(pe, zoom, 0, 0, "MausBewegt", [](ZeigerInterface& h, std::int64_t x, std::int64_t y) { h.MausBewegt(x, y); });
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
        if (unten)
            gehalten_.push_back(name);
        else
            gehalten_.erase(da);
    }
    if (unten) return;
    alsEingabe(*this, [&] {
        std::vector<std::shared_ptr<TastaturInterface>> hoerer;
        {
            Wache w(*this, "tasteGehalten");
            if (!w) return;
            if (platz_) return; // the keys of a text being typed are its own
            hoerer = m.Tasteninteressiert;
        }
        for (const auto& h : hoerer)
            if (auto* l = dynamic_cast<LoslassInterface*>(h.get()))
                ruf(*this, "TasteLosgelassen", [&] { l->TasteLosgelassen(name); });
    });
}

void Malflaeche::WillMausinfo(std::shared_ptr<ZeigerInterface> o) {
    Innen& innen = *innen_;
    if (!o) meldeNull("WillMausinfo"); // recorded all the same, as a keyboard listener is
    Wache w(innen, "WillMausinfo");
    if (!w) return;
    innen.zeigerHoerer_.push_back(std::move(o));
}

std::int64_t Malflaeche::MausX() const noexcept {
    Innen& innen = *innen_; return innen.mausX_.load(); }

std::int64_t Malflaeche::MausY() const noexcept {
    Innen& innen = *innen_; return innen.mausY_.load(); }

bool Malflaeche::MausGedrueckt() const noexcept {
    Innen& innen = *innen_; return innen.knoepfe_.load() != 0; }

bool Malflaeche::TasteGehalten(const std::string& name) const {
    Innen& innen = *innen_;
    std::lock_guard l(innen.tastenSperre_);
    return std::find(innen.gehalten_.begin(), innen.gehalten_.end(), name) != innen.gehalten_.end();
}

} // namespace wirkpult
