// The surface's input: keys, the pointer's taps and drags on the clickable shapes, the
// pointer's and held keys' listeners, and shapes placed with the mouse.
#include <algorithm>

#include "Bildpunkt.hpp"
#include "Formindex.hpp"
#include "Kreis.hpp"
#include "Linie.hpp"
#include "Malflaeche.hpp"
#include "MalflaecheIntern.hpp"
#include "Meldung.hpp"
#include "Platzieren.hpp"
#include "Punkt.hpp"
#include "Rechteck.hpp"
#include "Text.hpp"
#include "Verschiebbar.hpp"

namespace wirkpult {

using namespace flaeche;

// ---- keys --------------------------------------------------------------------------------

void Malflaeche::WillTasteninfo(std::shared_ptr<TastaturInterface> o) {
    if (!o) meldeNull("WillTasteninfo"); // recorded all the same; a key skips it
    Wache w(*this, "WillTasteninfo");
    if (!w) return;
    Tasteninteressiert.push_back(std::move(o));
}

void Malflaeche::taste(const TastenEreignis& k) {
    alsEingabe(*this, [&] {
        // The listeners of this moment; one registered during the delivery hears the next key.
        std::vector<std::shared_ptr<TastaturInterface>> hoerer;
        {
            Wache w(*this, "taste", true);
            if (!w) return;
            tippSchlucken_ = false;
            if (platz_ && platz_->Taste(k.Name)) return platzWeiter(w);
            hoerer = Tasteninteressiert;
        }
        // One listener's exception does not keep the key from the others.
        for (const auto& h : hoerer)
            if (h) ruf(*this, "TasteGedrueckt", [&] { h->TasteGedrueckt(k.Name); });
    });
}

// ---- pointer routing -------------------------------------------------------------------
//
// The shapes' own operations (hit test, position, move, draw) run with the lock held; the
// receivers are called without it, with the position read just before the call. A receiver
// may change the list meanwhile: an entry it removed (or whose shape or receiver it took
// away) gets no further call, and nothing of it is moved.

namespace {
struct Anruf {
    std::shared_ptr<Verschiebbar> eintrag;
    std::shared_ptr<MausInterface> empfaenger; // kept for the call, whatever the entry does
    std::int64_t x = 0, y = 0;
};

Anruf anrufFuer(const std::shared_ptr<Verschiebbar>& v) {
    return {v, v->Empfaenger, v->Objekt->GetX(), v->Objekt->GetY()};
}

} // namespace

bool Malflaeche::gelistet(const std::shared_ptr<Verschiebbar>& v) const {
    return gueltig(v) && std::find(Klickbar.begin(), Klickbar.end(), v) != Klickbar.end();
}

void Malflaeche::Tapped(const ZeigerEreignis& pe) {
    alsEingabe(*this, [&] {
        Anruf a;
        {
            Wache w(*this, "Tapped", true);
            if (!w) return;
            if (tippSchlucken_) {
                tippSchlucken_ = false; // the release of a placing's drag
                return;
            }
            if (platz_) {
                const float z = Zoom.load();
                platz_->Tipp(zelleBei(pe.X, z), zelleBei(pe.Y, z));
                return platzWeiter(w);
            }
            if (Dragging) {
                Dragging = false; // a tap right after a drag only ends it
                return;
            }
            const float z = Zoom.load();
            const std::int64_t cx = zelleBei(pe.X, z), cy = zelleBei(pe.Y, z);
            for (auto i = Klickbar.size(); i-- > 0;) { // latest-added entry first
                if (gueltig(Klickbar[i]) && Klickbar[i]->Objekt->IstEnthalten(cx, cy)) {
                    a = anrufFuer(Klickbar[i]);
                    break;
                }
            }
            if (!a.eintrag) return;
        }
        const std::string name = a.eintrag->Name;
        ruf(*this, "MitMausAngeklickt", [&] { return a.empfaenger->MitMausAngeklickt(name, a.x, a.y); });
        {
            Wache w(*this, "Tapped");
            if (!w || !gelistet(a.eintrag)) return;
            a = anrufFuer(a.eintrag);
        }
        ruf(*this, "MitMausLosgelassen", [&] { return a.empfaenger->MitMausLosgelassen(name, a.x, a.y); });
    });
}

void Malflaeche::TappedSecondary(const ZeigerEreignis&) {
    Wache w(*this, "TappedSecondary");
    if (!w) return;
    tippSchlucken_ = false;
}

void Malflaeche::Dragged(const ZiehEreignis& pe) {
    alsEingabe(*this, [&] {
        Wache w(*this, "Dragged", true);
        if (!w) return;
        tippSchlucken_ = false;
        if (platz_) {
            const float z = Zoom.load();
            platz_->Zug(zelleBei(pe.X, z), zelleBei(pe.Y, z));
            return platzWeiter(w);
        }
        if (!Dragging) {
            // Grab: every entry is asked, the earliest-added hit wins.
            const float z = Zoom.load();
            const std::int64_t cx = zelleBei(pe.X, z), cy = zelleBei(pe.Y, z);
            std::shared_ptr<Verschiebbar> kandidat;
            for (auto i = Klickbar.size(); i-- > 0;)
                if (gueltig(Klickbar[i]) && Klickbar[i]->Objekt->IstEnthalten(cx, cy)) kandidat = Klickbar[i];
            if (!kandidat) return;
            const Anruf a = anrufFuer(kandidat);
            w.lass();
            if (!ruf(*this, "MitMausAngeklickt",
                     [&] { return a.empfaenger->MitMausAngeklickt(kandidat->Name, a.x, a.y); }))
                return;
            w.nimm();
            if (!gelistet(kandidat)) return; // the receiver took its entry away
            Dragging = true;
            DragEv = pe;
            Selektiert = kandidat;
            DragX = ganz::minusWrap(cx, kandidat->Objekt->GetX());
            DragY = ganz::minusWrap(cy, kandidat->Objekt->GetY());
            // The grab redraws the whole board: what changed unseen is up to date when the
            // drag begins. The switch is left alone: it is on, as just seen under the lock,
            // unless a routine has switched it off since (it writes without the lock), and
            // then it stays off.
            if (!Zeichnen.load()) return;
            ganzNeu(w);
        } else {
            // Drag step: the receiver may refuse it before anything moves.
            auto sel = Selektiert;
            if (!gelistet(sel)) return;
            const Anruf a = anrufFuer(sel);
            w.lass();
            if (!ruf(*this, "MitMausVerschoben", [&] { return a.empfaenger->MitMausVerschoben(sel->Name, a.x, a.y); }))
                return;
            w.nimm();
            // A wipe ended the drag meanwhile, or the receiver took its entry away.
            if (!Dragging || Selektiert != sel || !gelistet(sel)) return;
            const float z = Zoom.load();
            const auto vorher = index_->rahmen(sel->Objekt.get());
            sel->Objekt->SetX(ganz::minusWrap(zelleBei(pe.X, z), DragX));
            sel->Objekt->SetY(ganz::minusWrap(zelleBei(pe.Y, z), DragY));
            DragEv = pe;
            // Where it was and where it is; the switch as at the grab.
            bewegt(w, *sel->Objekt, vorher);
            if (!Zeichnen.load()) return;
        }
        w.lass();
        auffrischen();
    });
}

void Malflaeche::DragEnd() {
    alsEingabe(*this, [&] {
        Wache w(*this, "DragEnd", true);
        if (!w) return;
        tippSchlucken_ = false;
        if (platz_) {
            // A primary release over the board brings a tap right after this; it belongs to the
            // same gesture. (After a release elsewhere the next tap is swallowed instead, as a
            // plain drag's next tap only ends the drag.)
            platz_->ZugEnde();
            tippSchlucken_ = true;
            return platzWeiter(w);
        }
        if (!Dragging || !gelistet(Selektiert) || !DragEv) return;
        auto sel = Selektiert;
        const Anruf a = anrufFuer(sel);
        w.lass();
        if (!ruf(*this, "MitMausLosgelassen", [&] { return a.empfaenger->MitMausLosgelassen(sel->Name, a.x, a.y); }))
            return;
        w.nimm();
        if (!Dragging || Selektiert != sel || !DragEv || !gelistet(sel)) return;
        const float z = Zoom.load();
        const auto vorher = index_->rahmen(sel->Objekt.get());
        sel->Objekt->SetX(ganz::minusWrap(zelleBei(DragEv->X, z), DragX));
        sel->Objekt->SetY(ganz::minusWrap(zelleBei(DragEv->Y, z), DragY));
        bewegt(w, *sel->Objekt, vorher); // as in Dragged: the switch stays as the routine left it
        if (!Zeichnen.load()) return;
        w.lass();
        auffrischen();
    });
}

void Malflaeche::Scrolled(const RollEreignis& pe) {
    ImEingang im;
    const auto feld = zoomfeld();
    if (feld && feld->OnChanged) feld->OnChanged(pe.DY > 0 ? "minus" : "plus");
}

void Malflaeche::KeyDown(const TastenEreignis& k) { taste(k); }
void Malflaeche::KeyUp(const TastenEreignis&) {}
void Malflaeche::TypedKey(const TastenEreignis&) {}
void Malflaeche::TypedRune(char32_t) {}
void Malflaeche::FocusGained() {}
void Malflaeche::FocusLost() {}

// ---- the pointer and held keys ------------------------------------------------------------

namespace {
unsigned knopfBit(const std::string& knopf) {
    if (knopf == "Links") return 1;
    if (knopf == "Rechts") return 2;
    if (knopf == "Mitte") return 4;
    return 0;
}
} // namespace

void Malflaeche::zeiger(const ZeigerEreignis& pe, float z, unsigned unten, unsigned oben, const char* wo,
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

void Malflaeche::zeigerDruck(const std::string& knopf, const ZeigerEreignis& pe, float zoom) {
    zeiger(pe, zoom, knopfBit(knopf), 0, "KnopfGedrueckt",
           [&](ZeigerInterface& h, std::int64_t x, std::int64_t y) { h.KnopfGedrueckt(knopf, x, y); });
}

void Malflaeche::zeigerBewegung(const ZeigerEreignis& pe, float zoom) {
    zeiger(pe, zoom, 0, 0, "MausBewegt", [](ZeigerInterface& h, std::int64_t x, std::int64_t y) { h.MausBewegt(x, y); });
}

void Malflaeche::zeigerLos(const std::string& knopf, const ZeigerEreignis& pe, float zoom) {
    zeiger(pe, zoom, 0, knopfBit(knopf), "KnopfLosgelassen",
           [&](ZeigerInterface& h, std::int64_t x, std::int64_t y) { h.KnopfLosgelassen(knopf, x, y); });
}

void Malflaeche::zeigerRad(std::int64_t schritte, std::int64_t x, std::int64_t y) {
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

void Malflaeche::tasteGehalten(const std::string& name, bool unten) {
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
            hoerer = Tasteninteressiert;
        }
        for (const auto& h : hoerer)
            if (auto* l = dynamic_cast<LoslassInterface*>(h.get()))
                ruf(*this, "TasteLosgelassen", [&] { l->TasteLosgelassen(name); });
    });
}

void Malflaeche::WillMausinfo(std::shared_ptr<ZeigerInterface> o) {
    if (!o) meldeNull("WillMausinfo"); // recorded all the same, as a keyboard listener is
    Wache w(*this, "WillMausinfo");
    if (!w) return;
    zeigerHoerer_.push_back(std::move(o));
}

std::int64_t Malflaeche::MausX() const noexcept { return mausX_.load(); }
std::int64_t Malflaeche::MausY() const noexcept { return mausY_.load(); }
bool Malflaeche::MausGedrueckt() const noexcept { return knoepfe_.load() != 0; }

bool Malflaeche::TasteGehalten(const std::string& name) const {
    std::lock_guard l(tastenSperre_);
    return std::find(gehalten_.begin(), gehalten_.end(), name) != gehalten_.end();
}

// ---- placing shapes with the mouse --------------------------------------------------------

void Malflaeche::platzWeiter(Wache& w) {
    const Bereich vorher = *vorschau_;
    ++stand_;
    if (platz_->Fertig()) {
        const std::shared_ptr<Geo> form = platz_->Form();
        const bool passte = indexPasst();
        Objekte.push_back(form);
        if (passte) {
            plaetzeObjekte_.push_back(index_->fuege(form, rahmen(*form)));
        }
        platz_.reset(); // the waiting call holds the placing and takes the shape from it
        platzWartet_.store(false);
        platzWecker_.notify_all();
        *vorschau_ = rahmen(*form);
    } else {
        const Geo* g = platz_->Vorschau();
        *vorschau_ = g ? rahmen(*g) : Bereich{};
    }
    // Shown whatever the drawing switch says: the user has to see what they place. (With
    // drawing off the index is out of date, and the whole picture is rebuilt from everything
    // recorded.)
    bereichNeu(w, vorher.mit(*vorschau_), true);
    if (!platz_) *vorschau_ = Bereich{};
    w.lass();
    auffrischen();
}

template <class T>
std::shared_ptr<T> Malflaeche::platziere(Platzart art, const char* op) {
    if (eingabeTiefe > 0) {
        melde(std::string("Platzieren:") + op,
              std::string(op) + " in einem Tasten- oder Maus-Empfaenger gibt nullptr: die Form wartet auf die "
                                "Maus, deren Eingabe erst nach diesem Empfaenger kommt. Rufe es in lauf auf.");
        return nullptr;
    }
    auto p = std::make_shared<Platzierung>(art);
    Wache w(*this, op);
    if (!w) return nullptr;
    platzWecker_.wait(w.sperre(), [&] { return !platz_; }); // one placing at a time
    platz_ = p;
    platzWartet_.store(true);
    platzWecker_.wait(w.sperre(), [&] { return p->Fertig(); });
    return std::static_pointer_cast<T>(p->Form());
}

bool Malflaeche::WartetAufPlatzierung() const { return platzWartet_.load(); }

std::shared_ptr<Punkt> Malflaeche::NeuerPunktInteraktiv() {
    return platziere<Punkt>(Platzart::Punkt, "NeuerPunktInteraktiv");
}
std::shared_ptr<Linie> Malflaeche::NeueLinieInteraktiv() {
    return platziere<Linie>(Platzart::Linie, "NeueLinieInteraktiv");
}
std::shared_ptr<Kreis> Malflaeche::NeuerKreisInteraktiv() {
    return platziere<Kreis>(Platzart::Kreis, "NeuerKreisInteraktiv");
}
std::shared_ptr<Rechteck> Malflaeche::NeuesRechteckInteraktiv() {
    return platziere<Rechteck>(Platzart::Rechteck, "NeuesRechteckInteraktiv");
}
std::shared_ptr<Text> Malflaeche::NeuerTextInteraktiv() { return platziere<Text>(Platzart::Text, "NeuerTextInteraktiv"); }

} // namespace wirkpult
