// What lies on the board: shapes added, moved, changed and removed, the draggable entries, the
// paint layer, the wipe and the full redraw, and the shape at a cell.
#include <algorithm>
#include <utility>

#include "wirkpult/Ganzzahl.hpp"
#include "wirkpult/Kreis.hpp"
#include "wirkpult/Linie.hpp"
#include "wirkpult/Meldung.hpp"
#include "wirkpult/Mittelkreis.hpp"
#include "wirkpult/Punkt.hpp"
#include "wirkpult/Rechteck.hpp"
#include "wirkpult/Text.hpp"
#include "wirkpult/Verschiebbar.hpp"
#include "wirkpult/VollerKreis.hpp"
#include "wirkpult/VollesRechteck.hpp"
#include "wirkpult/Ziehbar.hpp"
#include "wirkpult/flaeche/Aufruf.hpp"
#include "wirkpult/flaeche/Formindex.hpp"
#include "wirkpult/flaeche/Innen.hpp"
#include "wirkpult/flaeche/Wache.hpp"

namespace wirkpult {

using namespace flaeche;

// The bool from hinzu is dropped here; the Neuer... methods below need it, as gelegt turns it into
// either the shape or nullptr.
void Malflaeche::Hinzu(std::shared_ptr<Geo> o) { innen_->hinzu(std::move(o), "Hinzu"); }

// Records the shape in Objekte and, while drawing is on, also draws it, enters it in the index and
// marks its box as changed. True means recorded, not visible: with Zeichnen off the shape waits in
// the list and the answer is still true. False comes back for nullptr and when the Wache refuses,
// and then the list is untouched.
bool Malflaeche::Innen::hinzu(std::shared_ptr<Geo> o, const char* op) {
    if (!o) {
        meldeNull(op); // nothing to record or draw
        return false;
    }
    bool zeige;
    {
        Wache w(*this, op, true);
        if (!w) return false;
        // Asked before the list and stand_ change, because the answer must describe the board that
        // the new shape is added to.
        const bool passte = indexPasst();
        m.Objekte.push_back(o);
        ++stand_;
        zeige = m.Zeichnen.load();
        if (zeige) {
            o->Zeichnen(*m.Matrix);
            const Bereich b = rahmen(*o);
            if (passte) {
                // plaetzeObjekte_ runs parallel to Objekte: the place at position i belongs to the
                // shape at position i. Both grow together, and only while the index matched
                // beforehand.
                plaetzeObjekte_.push_back(index_->fuege(o, b));
            }
            geaendert(b);
        } else {
            // The shape is now in the list but not in the index, so the index may no longer be
            // relied on.
            indexGueltig_ = false;
        }
    }
    // The Wache ended with the block above, so the refresh runs without it.
    if (zeige) auffrischen();
    return true;
}

// Draws over what the matrix already holds, without clearing it first, so cells left by earlier
// drawing stay set. The paint layer is not drawn here, and the board is only marked as changed,
// not refreshed.
void Malflaeche::AlleZeichnen() {
    Innen& innen = *innen_;
    Wache w(innen, "AlleZeichnen", true);
    if (!w) return;
    for (const auto& o : Objekte) o->Zeichnen(*Matrix);
    for (const auto& v : Klickbar)
        if (v && v->Objekt) v->Objekt->Zeichnen(*Matrix);
    innen.geaendert(Bereich::brett());
}

// Lists, places, selection, paint layer and index are emptied under one Wache, so that none of
// them still refers to a shape that another has lost. An empty index fits an empty board, hence it
// counts as valid at once. The refresh is left to the caller, as Abwischen does it.
void Malflaeche::ZureckSetzen() {
    Innen& innen = *innen_;
    Wache w(innen, "ZureckSetzen", true);
    if (!w) return;
    Objekte.clear();
    Klickbar.clear();
    innen.ersetzeMatrix(innen.frischeMatrix(basis));
    Selektiert.reset();
    Dragging = false;
    innen.schicht_.reset(); // the paint layer goes with a wipe
    innen.index_->leere();
    innen.indexGueltig_ = true;
    innen.plaetzeObjekte_.clear();
    innen.plaetzeKlick_.clear();
    innen.geaendert(Bereich::brett(), true);
}

void Malflaeche::Abwischen() {
    Innen& innen = *innen_;
    // Without this test ZureckSetzen would be the one to refuse, under its own name, and the
    // refresh below would still run.
    if (haeltSperre(&innen)) {
        Wache w(innen, "Abwischen"); // refuses, with its message
        return;
    }
    ZureckSetzen();
    innen.auffrischen();
}

// Turns drawing on and rebuilds the picture under the same Wache, so shapes recorded while drawing
// was off appear together. If the Wache refuses, Zeichnen keeps its value.
void Malflaeche::NeuZeichen() {
    Innen& innen = *innen_;
    {
        Wache w(innen, "NeuZeichen");
        if (!w) return;
        Zeichnen = true;
        innen.ganzNeu(w);
    }
    innen.auffrischen();
}

// Switching on needs the full redraw, since changes made meanwhile were only recorded. Switching
// off merely sets the flag, and the matrix keeps its last picture.
void Malflaeche::SetZeichnen(bool an) {
    if (an)
        NeuZeichen();
    else
        Zeichnen.store(false);
}

// Like its siblings below, builds the shape first and hands it to hinzu under its own name. The
// caller gets nullptr if it was refused, so a handle that is not null was recorded on the board.
std::shared_ptr<Kreis> Malflaeche::NeuerKreis(std::int64_t x, std::int64_t y, std::int64_t r) {
    Innen& innen = *innen_;
    auto k = NewKreis(x, y, r);
    return gelegt(k, innen.hinzu(k, "NeuerKreis"));
}

std::shared_ptr<Rechteck> Malflaeche::NeuesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h) {
    Innen& innen = *innen_;
    auto r = NewRechteck(x, y, b, h);
    return gelegt(r, innen.hinzu(r, "NeuesRechteck"));
}

std::shared_ptr<Text> Malflaeche::NeuerText(std::int64_t x, std::int64_t y, std::string text) {
    Innen& innen = *innen_;
    auto t = NewText(x, y, std::move(text));
    return gelegt(t, innen.hinzu(t, "NeuerText"));
}

std::shared_ptr<Punkt> Malflaeche::NeuerPunkt(std::int64_t x, std::int64_t y) {
    Innen& innen = *innen_;
    auto p = std::make_shared<Punkt>(x, y);
    return gelegt(p, innen.hinzu(p, "NeuerPunkt"));
}

std::shared_ptr<Linie> Malflaeche::NeueLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    Innen& innen = *innen_;
    auto l = NewLinie(x1, y1, x2, y2);
    return gelegt(l, innen.hinzu(l, "NeueLinie"));
}

std::shared_ptr<VollesRechteck> Malflaeche::NeuesVollesRechteck(std::int64_t x, std::int64_t y, std::int64_t b,
                                                                std::int64_t h) {
    Innen& innen = *innen_;
    auto r = NewVollesRechteck(x, y, b, h);
    return gelegt(r, innen.hinzu(r, "NeuesVollesRechteck"));
}

std::shared_ptr<VollerKreis> Malflaeche::NeuerVollerKreis(std::int64_t x, std::int64_t y, std::int64_t r) {
    Innen& innen = *innen_;
    auto k = NewVollerKreis(x, y, r);
    return gelegt(k, innen.hinzu(k, "NeuerVollerKreis"));
}

std::shared_ptr<Mittelkreis> Malflaeche::NeuerMittelkreis(std::int64_t mx, std::int64_t my, std::int64_t r) {
    Innen& innen = *innen_;
    auto k = NewMittelkreis(mx, my, r);
    return gelegt(k, innen.hinzu(k, "NeuerMittelkreis"));
}

std::shared_ptr<VollerMittelkreis> Malflaeche::NeuerVollerMittelkreis(std::int64_t mx, std::int64_t my,
                                                                      std::int64_t r) {
    Innen& innen = *innen_;
    auto k = NewVollerMittelkreis(mx, my, r);
    return gelegt(k, innen.hinzu(k, "NeuerVollerMittelkreis"));
}

// Takes out each occurrence of this very object from both lists, compared by address, so an equal
// but separate shape stays. The remaining entries keep their order.
void Malflaeche::LoescheObjekt(const std::shared_ptr<Geo>& o) {
    Innen& innen = *innen_;
    if (!o) return meldeNull("LoescheObjekt");
    bool zeige;
    {
        Wache w(innen, "LoescheObjekt", true);
        if (!w) return;
        const bool passte = innen.indexPasst();
        // The box has to be fetched before the index forgets the shape; it tells afterwards which
        // part of the board to redraw.
        const auto vorher = passte ? innen.index_->rahmen(o.get()) : std::nullopt;
        // The lists and, where the index holds them, their places, position by position.
        const auto ohne = [&](auto& liste, std::vector<std::uint32_t>& plaetze, auto trifft) {
            // Kept entries close up to the front, and their places make the same moves. With A to
            // be removed from A, B, A, C, B goes to 0 and C to 1, behalten ends at 2 and the list
            // is cut to B, C.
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
        ohne(Objekte, innen.plaetzeObjekte_, [&](const std::shared_ptr<Geo>& x) { return x.get() == weg; });
        ohne(Klickbar, innen.plaetzeKlick_,
             [&](const std::shared_ptr<Verschiebbar>& v) { return v && v->Objekt.get() == weg; });
        // A drag must not go on with an entry that has just left the list; a selection of another
        // shape is left alone.
        if (Selektiert && Selektiert->Objekt.get() == weg) {
            Selektiert.reset();
            Dragging = false;
        }
        ++innen.stand_;
        if (passte) innen.index_->entferne(weg);
        zeige = Zeichnen.load();
        // A known box is redrawn alone, and an index that did not fit calls for the whole board.
        // If the index fitted but did not hold the shape, nothing of it was shown and no redraw is
        // needed.
        if (!zeige)
            innen.indexGueltig_ = false;
        else if (vorher)
            innen.bereichNeu(w, *vorher);
        else if (!passte)
            innen.ganzNeu(w);
    }
    if (zeige) innen.auffrischen();
}

// The common path for changing a shape in place: note its old box, run aendern, then let bewegt
// deal with the old and the new position. If the Wache refuses, aendern is not run and the shape
// stays as it was.
template <class Aenderung>
void Malflaeche::Innen::aendereAnOrt(const char* op, Geo& o, Aenderung aendern) {
    bool zeige;
    {
        Wache w(*this, op, true);
        if (!w) return;
        const bool passt = indexPasst();
        const auto vorher = passt ? index_->rahmen(&o) : std::nullopt;
        // A handle of a shape that a wipe or LoescheObjekt took away: the change is made, but
        // the learner sees nothing of it; said once per call.
        const auto gelistet = [&] {
            return std::any_of(m.Objekte.begin(), m.Objekte.end(), [&](const auto& x) { return x.get() == &o; }) ||
                   std::any_of(m.Klickbar.begin(), m.Klickbar.end(),
                               [&](const auto& v) { return v && v->Objekt.get() == &o; });
        };
        // A fitting index answers alone whether the shape is on the board. Only when it does not
        // fit are both lists searched, which takes time in proportion to their length.
        if (!vorher && (passt || !gelistet()))
            melde(std::string("nichtAufDemBrett:") + op,
                  std::string(op) + ": diese Form liegt nicht (mehr) auf dem Brett, etwa nach Abwischen oder "
                                    "LoescheObjekt; sie wird geaendert, zu sehen ist sie aber erst wieder nach Hinzu.");
        aendern();
        // The old box must come from before the change: once a shape has moved from x = 10 to x =
        // 50, it can no longer say which cells it left.
        bewegt(w, o, vorher);
        zeige = m.Zeichnen.load();
    }
    if (zeige) auffrischen();
}

void Malflaeche::VerschiebeObjektNach(const std::shared_ptr<Geo>& o, std::int64_t x, std::int64_t y) {
    Innen& innen = *innen_;
    if (!o) return meldeNull("VerschiebeObjektNach");
    // Both coordinates change within one call, so the board never shows the shape with the new x
    // and the old y.
    innen.aendereAnOrt("VerschiebeObjektNach", *o, [&] {
        o->SetX(x);
        o->SetY(y);
    });
}

void Malflaeche::AendereText(const std::shared_ptr<Text>& t, std::string text) {
    Innen& innen = *innen_;
    if (!t) return meldeNull("AendereText");
    innen.aendereAnOrt("AendereText", *t, [&] { t->Text = std::move(text); });
}

// Searches from the newest entry to the oldest, the clickable entries before the plain shapes, so
// the shape added last wins where several overlap. Clickable entries without a shape or receiver
// are passed over. The cheaper hit test comes first, as zeichnet may have to draw the shape.
std::shared_ptr<Geo> Malflaeche::ObjektBei(std::int64_t x, std::int64_t y) const {
    Innen& innen = *innen_;
    Wache w(innen, "ObjektBei");
    if (!w) return nullptr;
    // A shape is where its hit test says and on every cell it drew: a text's hit test covers the
    // cells below its glyphs, an outline's may miss cells of its own.
    const auto hier = [&](const Geo& o) { return o.IstEnthalten(x, y) || innen.zeichnet(o, x, y); };
    for (auto i = Klickbar.size(); i-- > 0;)
        if (gueltig(Klickbar[i]) && hier(*Klickbar[i]->Objekt)) return Klickbar[i]->Objekt;
    for (auto i = Objekte.size(); i-- > 0;)
        if (Objekte[i] && hier(*Objekte[i])) return Objekte[i];
    return nullptr;
}

// Finds out whether the shape sets this cell by drawing it into the scratch matrix probe_, never
// into the board's own. Cells outside the board are turned away first, because a negative
// coordinate would become a huge index in the casts below.
bool Malflaeche::Innen::zeichnet(const Geo& o, std::int64_t x, std::int64_t y) {
    if (x < 0 || x >= Breite || y < 0 || y >= Hoehe) return false;
    const auto eigen = rahmenVon(o);
    const Bereich b = eigen ? *eigen : rahmen(o); // a learner's own shape: now drawn in probe_
    if (!(b.x0 <= x && x <= b.x1 && b.y0 <= y && y <= b.y1)) return false;
    const auto sx = static_cast<std::size_t>(x), sy = static_cast<std::size_t>(y);
    if (!eigen) return probe_->Punkte[sx][sy];
    // One of the library's shapes draws within its box alone: that part of probe_ cleared is
    // enough.
    if (!probe_) probe_ = std::make_unique<wirkpult::Matrix>();
    // Both ends of the box belong to it: y0 = 3 and y1 = 5 clear the cells 3, 4 and 5. The corners
    // index Punkte directly, so the box must lie within the board. Without the clearing, cells of
    // a shape probed earlier would count as this one's.
    for (std::int64_t i = b.x0; i <= b.x1; ++i) {
        auto& spalte = probe_->Punkte[static_cast<std::size_t>(i)];
        std::fill(spalte.begin() + b.y0, spalte.begin() + b.y1 + 1, false);
    }
    o.Zeichnen(*probe_);
    return probe_->Punkte[sx][sy];
}

// Paints a shape without recording it: the cells go into schicht_, made at the first stroke, and
// the form itself is not kept. So ObjektBei does not find paint, and LoescheObjekt cannot remove
// it. With drawing off the layer still takes the stroke, but the board's matrix does not.
void Malflaeche::Innen::stemple(const char* op, const Geo& form) {
    {
        Wache w(*this, op, true);
        if (!w) return;
        if (!schicht_) schicht_ = std::make_unique<wirkpult::Matrix>();
        form.Zeichnen(*schicht_);
        ++stand_;
        if (!m.Zeichnen.load()) return;
        form.Zeichnen(*m.Matrix);
        // The box is used unchecked, so stemple may only be given shapes for which rahmenVon has
        // one; a learner's own shape has none.
        geaendert(*rahmenVon(form));
    }
    auffrischen();
}

void Malflaeche::Male(std::int64_t x, std::int64_t y) { innen_->stemple("Male", Punkt(x, y)); }

void Malflaeche::MaleLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    Innen& innen = *innen_;
    innen.stemple("MaleLinie", Linie(x1, y1, x2, y2));
}

void Malflaeche::MaleKreis(std::int64_t mx, std::int64_t my, std::int64_t r) {
    innen_->stemple("MaleKreis", VollerMittelkreis(mx, my, r));
}

// Seven columns for each char, less one at the end: "abc" gives 7 * 3 - 1 = 20. The empty text is
// answered apart, as the formula would give -1. The product is formed in 128 bits, so it cannot
// overflow before saettige brings it into the result's range.
std::int64_t Malflaeche::Textlaenge(const std::string& text) {
    if (text.empty()) return 0;
    return ganz::saettige(ganz::i128{7} * static_cast<ganz::i128>(text.size()) - 1);
}

std::shared_ptr<Verschiebbar> Malflaeche::NeuesElementHinzu(std::string name, std::shared_ptr<Geo> o,
                                                            std::shared_ptr<MausInterface> empfaenger) {
    Innen& innen = *innen_;
    if (!o) {
        meldeNull("NeuesElementHinzu"); // every entry has a shape
        return nullptr;
    }
    auto v = std::make_shared<Verschiebbar>();
    v->Objekt = std::move(o);
    v->Name = std::move(name);
    // With no receiver given, the entry gets one that accepts everything and can be dragged
    // anywhere. An entry made here therefore passes gueltig, which demands both shape and
    // receiver.
    v->Empfaenger = empfaenger ? std::move(empfaenger) : NewZiehbar();
    bool zeige;
    {
        Wache w(innen, "NeuesElementHinzu", true);
        if (!w) return nullptr;
        const bool passte = innen.indexPasst();
        // The shape goes into Klickbar alone, not into Objekte as well, and the caller shares the
        // entry with the list.
        Klickbar.push_back(v);
        ++innen.stand_;
        zeige = Zeichnen.load();
        if (zeige) {
            v->Objekt->Zeichnen(*Matrix);
            const Bereich b = innen.rahmen(*v->Objekt);
            if (passte) {
                // Both lists use the same index, but each keeps its own places, here in step with
                // Klickbar.
                innen.plaetzeKlick_.push_back(innen.index_->fuege(v->Objekt, b));
            }
            innen.geaendert(b);
        } else {
            innen.indexGueltig_ = false;
        }
    }
    if (zeige) innen.auffrischen();
    return v;
}

} // namespace wirkpult
