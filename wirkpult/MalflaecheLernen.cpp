// The operations added for learners: more shapes, changes in place, the shape at a cell, the
// paint layer, the clickable list.
#include "Formindex.hpp"
#include "Ganzzahl.hpp"
#include "Linie.hpp"
#include "Malflaeche.hpp"
#include "MalflaecheIntern.hpp"
#include "Mittelkreis.hpp"
#include "Punkt.hpp"
#include "Text.hpp"
#include "Verschiebbar.hpp"
#include "VollerKreis.hpp"
#include "VollesRechteck.hpp"
#include "Ziehbar.hpp"

namespace wirkpult {

using namespace flaeche;

// Like the other makers below, it builds the shape before any lock is taken; hinzu then puts it on
// the board. If hinzu returns false, gelegt turns the result into nullptr, so a caller never holds
// a shape that was not placed.
std::shared_ptr<Punkt> Malflaeche::NeuerPunkt(std::int64_t x, std::int64_t y) {
    auto p = std::make_shared<Punkt>(x, y);
    return gelegt(p, hinzu(p, "NeuerPunkt"));
}

std::shared_ptr<Linie> Malflaeche::NeueLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    auto l = NewLinie(x1, y1, x2, y2);
    return gelegt(l, hinzu(l, "NeueLinie"));
}

std::shared_ptr<VollesRechteck> Malflaeche::NeuesVollesRechteck(std::int64_t x, std::int64_t y, std::int64_t b,
                                                                std::int64_t h) {
    auto r = NewVollesRechteck(x, y, b, h);
    return gelegt(r, hinzu(r, "NeuesVollesRechteck"));
}

std::shared_ptr<VollerKreis> Malflaeche::NeuerVollerKreis(std::int64_t x, std::int64_t y, std::int64_t r) {
    auto k = NewVollerKreis(x, y, r);
    return gelegt(k, hinzu(k, "NeuerVollerKreis"));
}

std::shared_ptr<Mittelkreis> Malflaeche::NeuerMittelkreis(std::int64_t mx, std::int64_t my, std::int64_t r) {
    auto k = NewMittelkreis(mx, my, r);
    return gelegt(k, hinzu(k, "NeuerMittelkreis"));
}

std::shared_ptr<VollerMittelkreis> Malflaeche::NeuerVollerMittelkreis(std::int64_t mx, std::int64_t my, std::int64_t r) {
    auto k = NewVollerMittelkreis(mx, my, r);
    return gelegt(k, hinzu(k, "NeuerVollerMittelkreis"));
}

// Takes the shape out of both lists, every duplicate included. Null entries in either list stay
// where they are.
void Malflaeche::LoescheObjekt(const std::shared_ptr<Geo>& o) {
    if (!o) return meldeNull("LoescheObjekt");
    bool zeige;
    {
        Wache w(*this, "LoescheObjekt", true);
        if (!w) return;
        const bool passte = indexPasst();
        // Read before the index forgets the shape; this is the area to redraw. It stays empty when
        // the index is out of date.
        const auto vorher = passte ? index_->rahmen(o.get()) : std::nullopt;
        // The lists and, where the index holds them, their places, position by position.
        const auto ohne = [&](auto& liste, std::vector<std::uint32_t>& plaetze, auto trifft) {
            // Closes the gaps in one pass and keeps the order. With A, W, B, W, C and W to go, B
            // moves to 1, C to 2, and the list is cut to 3. The places make the same moves, so
            // place i still belongs to entry i.
            std::size_t behalten = 0;
            for (std::size_t i = 0; i < liste.size(); ++i) {
                if (trifft(liste[i])) continue;
                if (behalten != i) {
                    if (passte) plaetze[behalten] = plaetze[i];
                    liste[behalten] = std::move(liste[i]);
                }
                ++behalten;
            }
            liste.resize(behalten);
            if (passte) plaetze.resize(behalten);
        };
        const Geo* weg = o.get(); // o may be an element of a list itself, about to move
        ohne(Objekte, plaetzeObjekte_, [&](const std::shared_ptr<Geo>& x) { return x.get() == weg; });
        ohne(Klickbar, plaetzeKlick_, [&](const std::shared_ptr<Verschiebbar>& v) { return v && v->Objekt.get() == weg; });
        // A drag of the removed shape ends here. Dragged and DragEnd check both fields again after
        // their receiver returns, so a receiver may delete the shape it is called for.
        if (Selektiert && Selektiert->Objekt.get() == weg) {
            Selektiert.reset();
            Dragging = false;
        }
        ++stand_;
        if (passte) index_->entferne(weg);
        zeige = Zeichnen.load();
        // With drawing off, nothing is redrawn and the index counts as out of date. Otherwise the
        // old frame is enough, and the whole board is redrawn only if the index could not supply
        // one.
        if (!zeige)
            indexGueltig_ = false;
        else if (vorher)
            bereichNeu(w, *vorher);
        else if (!passte)
            ganzNeu(w);
    }
    if (zeige) auffrischen();
}

// The change runs with the lock held, between reading the old frame and bewegt, which gets both
// the old frame and the changed shape. So aendern must not call back into this board: Wache would
// refuse it.
template <class Aenderung>
void Malflaeche::aendereAnOrt(const char* op, Geo& o, Aenderung aendern) {
    bool zeige;
    {
        Wache w(*this, op, true);
        if (!w) return;
        const auto vorher = indexPasst() ? index_->rahmen(&o) : std::nullopt;
        aendern();
        bewegt(w, o, vorher);
        zeige = Zeichnen.load();
    }
    if (zeige) auffrischen();
}

void Malflaeche::VerschiebeObjektNach(const std::shared_ptr<Geo>& o, std::int64_t x, std::int64_t y) {
    if (!o) return meldeNull("VerschiebeObjektNach");
    // Both coordinates change under one hold of the lock, so no snapshot shows the shape moved
    // only halfway.
    aendereAnOrt("VerschiebeObjektNach", *o, [&] {
        o->SetX(x);
        o->SetY(y);
    });
}

void Malflaeche::AendereText(const std::shared_ptr<Text>& t, std::string text) {
    if (!t) return meldeNull("AendereText");
    aendereAnOrt("AendereText", *t, [&] { t->Text = std::move(text); });
}

// Clickable entries come first, then the plain shapes, each from the latest added back. A
// clickable shape therefore wins even over a plain one added after it. Nullptr means no hit, or a
// call refused by Wache.
std::shared_ptr<Geo> Malflaeche::ObjektBei(std::int64_t x, std::int64_t y) const {
    Wache w(*this, "ObjektBei");
    if (!w) return nullptr;
    for (auto i = Klickbar.size(); i-- > 0;)
        if (gueltig(Klickbar[i]) && Klickbar[i]->Objekt->IstEnthalten(x, y)) return Klickbar[i]->Objekt;
    for (auto i = Objekte.size(); i-- > 0;)
        if (Objekte[i] && Objekte[i]->IstEnthalten(x, y)) return Objekte[i];
    return nullptr;
}

// The form goes into the paint layer and into no list, so it cannot be found, moved or deleted
// later. With drawing off, only the layer receives it.
void Malflaeche::stemple(const char* op, const Geo& form) {
    {
        Wache w(*this, op, true);
        if (!w) return;
        if (!schicht_) schicht_ = std::make_unique<wirkpult::Matrix>();
        form.Zeichnen(*schicht_);
        ++stand_;
        if (!Zeichnen.load()) return;
        form.Zeichnen(*Matrix);
        geaendert(*rahmenVon(form));
    }
    auffrischen();
}

void Malflaeche::Male(std::int64_t x, std::int64_t y) { stemple("Male", Punkt(x, y)); }

void Malflaeche::MaleLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    stemple("MaleLinie", Linie(x1, y1, x2, y2));
}

void Malflaeche::SetZeichnen(bool an) {
    // Switching off is a bare store without the lock, so the switch can change in the middle of
    // another operation. Switching on goes through NeuZeichen, because changes made meanwhile have
    // left the index out of date.
    if (an)
        NeuZeichen();
    else
        Zeichnen.store(false);
}

std::int64_t Malflaeche::Textlaenge(const std::string& text) {
    // The formula would give -1 for an empty text. For "abc" it gives 7 * 3 - 1 = 20, calculated
    // in 128 bits and then limited to the 64-bit range.
    if (text.empty()) return 0;
    return ganz::saettige(ganz::i128{7} * static_cast<ganz::i128>(text.size()) - 1);
}

std::shared_ptr<Verschiebbar> Malflaeche::NeuesElementHinzu(std::string name, std::shared_ptr<Geo> o,
                                                            std::shared_ptr<MausInterface> empfaenger) {
    if (!o) {
        meldeNull("NeuesElementHinzu"); // every entry has a shape
        return nullptr;
    }
    auto v = std::make_shared<Verschiebbar>();
    v->Objekt = std::move(o);
    v->Name = std::move(name);
    // Without a receiver the entry gets a Ziehbar, since gueltig leaves entries lacking one out of
    // the pointer's routing.
    v->Empfaenger = empfaenger ? std::move(empfaenger) : NewZiehbar();
    bool zeige;
    {
        Wache w(*this, "NeuesElementHinzu", true);
        if (!w) return nullptr;
        const bool passte = indexPasst();
        Klickbar.push_back(v);
        ++stand_;
        zeige = Zeichnen.load();
        if (zeige) {
            v->Objekt->Zeichnen(*Matrix);
            const Bereich b = rahmen(*v->Objekt);
            // A place is added only if the index matched before the push; otherwise plaetzeKlick_
            // would no longer line up with Klickbar.
            if (passte) {
                plaetzeKlick_.push_back(index_->fuege(v->Objekt, b));
            }
            geaendert(b);
        } else {
            indexGueltig_ = false;
        }
    }
    if (zeige) auffrischen();
    return v;
}

} // namespace wirkpult
