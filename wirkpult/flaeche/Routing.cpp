// The pointer's taps and drags routed onto the draggable entries and their receivers, the
// wheel onto the zoom field, and the keys onto the keyboard listeners.
#include <algorithm>

#include "wirkpult/Bildpunkt.hpp"
#include "wirkpult/Ganzzahl.hpp"
#include "wirkpult/Stufen.hpp"
#include "wirkpult/Verschiebbar.hpp"
#include "wirkpult/flaeche/Aufruf.hpp"
#include "wirkpult/flaeche/Formindex.hpp"
#include "wirkpult/flaeche/Innen.hpp"
#include "wirkpult/flaeche/Platzierung.hpp"
#include "wirkpult/flaeche/Wache.hpp"

namespace wirkpult {

using namespace flaeche;

void Malflaeche::WillTasteninfo(std::shared_ptr<TastaturInterface> o) {
    Innen& innen = *innen_;
    if (!o) meldeNull("WillTasteninfo"); // recorded all the same; a key skips it
    Wache w(innen, "WillTasteninfo");
    if (!w) return;
    Tasteninteressiert.push_back(std::move(o));
}

void Malflaeche::taste(const TastenEreignis& k) {
    Innen& innen = *innen_;
    alsEingabe(innen, [&] {
        // The listeners of this moment; one registered during the delivery hears the next key.
        std::vector<std::shared_ptr<TastaturInterface>> hoerer;
        {
            Wache w(innen, "taste", true);
            if (!w) return;
            innen.tippSchlucken_ = false;
            if (innen.platz_ && innen.platz_->Taste(k.Name)) return innen.platzWeiter(w);
            hoerer = Tasteninteressiert;
            innen.gehoert(k.Name, hoerer);
        }
        // One listener's exception does not keep the key from the others.
        for (const auto& h : hoerer)
            if (h) ruf(innen, "TasteGedrueckt", [&] { h->TasteGedrueckt(k.Name); });
        stufen::merke(stufen::Stufe::HoererFertig);
    });
}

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

bool Malflaeche::Innen::gelistet(const std::shared_ptr<Verschiebbar>& v) const {
    return gueltig(v) && std::find(m.Klickbar.begin(), m.Klickbar.end(), v) != m.Klickbar.end();
}

void Malflaeche::Tapped(const ZeigerEreignis& pe) {
    Innen& innen = *innen_;
    alsEingabe(innen, [&] {
        Anruf a;
        {
            Wache w(innen, "Tapped", true);
            if (!w) return;
            if (innen.tippSchlucken_) {
                innen.tippSchlucken_ = false; // the release of a placing's drag
                return;
            }
            if (innen.platz_) {
                const float z = Zoom.load();
                innen.platz_->Tipp(zelleBei(pe.X, z), zelleBei(pe.Y, z));
                return innen.platzWeiter(w);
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
        ruf(innen, "MitMausAngeklickt", [&] { return a.empfaenger->MitMausAngeklickt(name, a.x, a.y); });
        {
            Wache w(innen, "Tapped");
            if (!w || !innen.gelistet(a.eintrag)) return;
            a = anrufFuer(a.eintrag);
        }
        ruf(innen, "MitMausLosgelassen", [&] { return a.empfaenger->MitMausLosgelassen(name, a.x, a.y); });
    });
}

void Malflaeche::TappedSecondary(const ZeigerEreignis&) {
    Innen& innen = *innen_;
    Wache w(innen, "TappedSecondary");
    if (!w) return;
    innen.tippSchlucken_ = false;
}

void Malflaeche::Dragged(const ZiehEreignis& pe) {
    Innen& innen = *innen_;
    alsEingabe(innen, [&] {
        Wache w(innen, "Dragged", true);
        if (!w) return;
        innen.tippSchlucken_ = false;
        if (innen.platz_) {
            const float z = Zoom.load();
            innen.platz_->Zug(zelleBei(pe.X, z), zelleBei(pe.Y, z));
            return innen.platzWeiter(w);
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
            if (!ruf(innen, "MitMausAngeklickt",
                     [&] { return a.empfaenger->MitMausAngeklickt(kandidat->Name, a.x, a.y); }))
                return;
            w.nimm();
            if (!innen.gelistet(kandidat)) return; // the receiver took its entry away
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
            innen.ganzNeu(w);
        } else {
            // Drag step: the receiver may refuse it before anything moves.
            auto sel = Selektiert;
            if (!innen.gelistet(sel)) return;
            const Anruf a = anrufFuer(sel);
            w.lass();
            if (!ruf(innen, "MitMausVerschoben", [&] { return a.empfaenger->MitMausVerschoben(sel->Name, a.x, a.y); }))
                return;
            w.nimm();
            // A wipe ended the drag meanwhile, or the receiver took its entry away.
            if (!Dragging || Selektiert != sel || !innen.gelistet(sel)) return;
            const float z = Zoom.load();
            const auto vorher = innen.index_->rahmen(sel->Objekt.get());
            sel->Objekt->SetX(ganz::minusWrap(zelleBei(pe.X, z), DragX));
            sel->Objekt->SetY(ganz::minusWrap(zelleBei(pe.Y, z), DragY));
            DragEv = pe;
            // Where it was and where it is; the switch as at the grab.
            innen.bewegt(w, *sel->Objekt, vorher);
            if (!Zeichnen.load()) return;
        }
        w.lass();
        innen.auffrischen();
    });
}

void Malflaeche::DragEnd() {
    Innen& innen = *innen_;
    alsEingabe(innen, [&] {
        Wache w(innen, "DragEnd", true);
        if (!w) return;
        innen.tippSchlucken_ = false;
        if (innen.platz_) {
            // A primary release over the board brings a tap right after this; it belongs to the
            // same gesture. (After a release elsewhere the next tap is swallowed instead, as a
            // plain drag's next tap only ends the drag.)
            innen.platz_->ZugEnde();
            innen.tippSchlucken_ = true;
            return innen.platzWeiter(w);
        }
        if (!Dragging || !innen.gelistet(Selektiert) || !DragEv) return;
        auto sel = Selektiert;
        const Anruf a = anrufFuer(sel);
        w.lass();
        if (!ruf(innen, "MitMausLosgelassen", [&] { return a.empfaenger->MitMausLosgelassen(sel->Name, a.x, a.y); }))
            return;
        w.nimm();
        if (!Dragging || Selektiert != sel || !DragEv || !innen.gelistet(sel)) return;
        const float z = Zoom.load();
        const auto vorher = innen.index_->rahmen(sel->Objekt.get());
        sel->Objekt->SetX(ganz::minusWrap(zelleBei(DragEv->X, z), DragX));
        sel->Objekt->SetY(ganz::minusWrap(zelleBei(DragEv->Y, z), DragY));
        innen.bewegt(w, *sel->Objekt, vorher); // as in Dragged: the switch stays as the routine left it
        if (!Zeichnen.load()) return;
        w.lass();
        innen.auffrischen();
    });
}

void Malflaeche::Scrolled(const RollEreignis& pe) {
    Innen& innen = *innen_;
    ImEingang im;
    const auto feld = innen.zoomfeld();
    if (feld && feld->OnChanged) feld->OnChanged(pe.DY > 0 ? "minus" : "plus");
}

void Malflaeche::KeyDown(const TastenEreignis& k) { taste(k); }

void Malflaeche::KeyUp(const TastenEreignis&) {}

void Malflaeche::TypedKey(const TastenEreignis&) {}

void Malflaeche::TypedRune(char32_t) {}

void Malflaeche::FocusGained() {}

void Malflaeche::FocusLost() {}

} // namespace wirkpult
