#include "Malflaeche.hpp"

#include <algorithm>

#include "Bildpunkt.hpp"
#include "Bildrechnung.hpp"
#include "Kreis.hpp"
#include "Linie.hpp"
#include "Platzieren.hpp"
#include "Rechteck.hpp"
#include "Text.hpp"
#include "Verschiebbar.hpp"
#include "Ziehbar.hpp"

namespace wirkpult {

using Sperre = std::lock_guard<std::mutex>;

namespace {

// How deep the calling thread is in the surface's input handlers. A listener or receiver runs
// inside one, and a placing started from there would wait for input that its own thread has
// to deliver.
thread_local int eingabeTiefe = 0;

struct ImEingang {
    ImEingang() { ++eingabeTiefe; }
    ~ImEingang() { --eingabeTiefe; }
    ImEingang(const ImEingang&) = delete;
    ImEingang& operator=(const ImEingang&) = delete;
};

} // namespace

std::shared_ptr<Malflaeche> NewMalflaeche() {
    auto m = std::make_shared<Malflaeche>();
    m->Matrix = NewMatrix();
    return m;
}

void Malflaeche::SetzeRaster(std::shared_ptr<RasterInterface> ras) {
    Sperre l(sperre);
    Raster = std::move(ras);
}

void Malflaeche::SetzeZoomfeld(std::shared_ptr<ZoomfeldInterface> wis) {
    Sperre l(sperre);
    Zoomfeld = std::move(wis);
}

void Malflaeche::Hinzu(std::shared_ptr<Geo> o) {
    if (!o) return; // nothing to record or draw
    bool zeige;
    {
        Sperre l(sperre);
        Objekte.push_back(o);
        zeige = Zeichnen.load();
        if (zeige) o->Zeichnen(*Matrix);
    }
    if (zeige) Repaint();
}

void Malflaeche::AlleZeichnen() {
    Sperre l(sperre);
    for (const auto& o : Objekte) o->Zeichnen(*Matrix);
    for (const auto& v : Klickbar)
        if (v && v->Objekt) v->Objekt->Zeichnen(*Matrix);
}

void Malflaeche::ZureckSetzen() {
    Sperre l(sperre);
    Objekte.clear();
    Klickbar.clear();
    Matrix = NewMatrix();
    Selektiert.reset();
    Dragging = false;
}

void Malflaeche::Abwischen() {
    ZureckSetzen();
    Repaint();
}

void Malflaeche::neuZeichnenGesperrt() {
    Zeichnen = true;
    bildNeuGesperrt();
}

void Malflaeche::bildNeuGesperrt() {
    // The fresh matrix is filled before anyone can paint it: readers take the same lock.
    Matrix = NewMatrix();
    for (const auto& o : Objekte) o->Zeichnen(*Matrix);
    for (const auto& v : Klickbar)
        if (v && v->Objekt) v->Objekt->Zeichnen(*Matrix);
    if (platz_)
        if (const Geo* g = platz_->Vorschau()) g->Zeichnen(*Matrix);
}

void Malflaeche::NeuZeichen() {
    {
        Sperre l(sperre);
        neuZeichnenGesperrt();
    }
    Repaint();
}

void Malflaeche::Repaint() {
    if (auto r = raster()) r->Refresh();
}

void Malflaeche::WillTasteninfo(std::shared_ptr<TastaturInterface> o) {
    Sperre l(sperre);
    Tasteninteressiert.push_back(std::move(o));
}

void Malflaeche::taste(const TastenEreignis& k) {
    ImEingang im;
    // The listeners of this moment; one registered during the delivery hears the next key.
    std::vector<std::shared_ptr<TastaturInterface>> hoerer;
    {
        std::unique_lock l(sperre);
        tippSchlucken_ = false;
        if (platz_ && platz_->Taste(k.Name)) return platzWeiter(l);
        hoerer = Tasteninteressiert;
    }
    for (const auto& h : hoerer)
        if (h) h->TasteGedrueckt(k.Name);
}

void Malflaeche::NeuerKreis(std::int64_t x, std::int64_t y, std::int64_t r) { Hinzu(NewKreis(x, y, r)); }

void Malflaeche::NeuesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h) {
    Hinzu(NewRechteck(x, y, b, h));
}

void Malflaeche::NeuerText(std::int64_t x, std::int64_t y, std::string text) { Hinzu(NewText(x, y, std::move(text))); }

std::uint16_t Malflaeche::zeichnen(std::int64_t xx, std::int64_t yy, std::int64_t, std::int64_t) const {
    Sperre l(sperre);
    return bildpunkt(*Matrix, Zoom.load(), xx, yy);
}

std::uint16_t zeichnenVon(const Malflaeche* m, std::int64_t xx, std::int64_t yy, std::int64_t w, std::int64_t h) {
    return m ? m->zeichnen(xx, yy, w, h) : Schwarz;
}

void Malflaeche::Schnappe(Schnappschuss& s) const {
    Sperre l(sperre);
    s.Zellen = *Matrix;
    s.Zoom = Zoom.load();
}

void Malflaeche::Schnappe(Bildrechnung& r) const {
    Sperre l(sperre);
    r.uebernimm(*Matrix, Zoom.load());
}

std::shared_ptr<ZoomfeldInterface> Malflaeche::zoomfeld() const {
    Sperre l(sperre);
    return Zoomfeld;
}

std::shared_ptr<RasterInterface> Malflaeche::raster() const {
    Sperre l(sperre);
    return Raster;
}

namespace {
std::shared_ptr<RasterInterface> rasterVon(const Malflaeche& m) { return m.raster(); }
} // namespace

Masse Malflaeche::MinSize() const {
    auto r = rasterVon(*this);
    return r ? r->MinSize() : Masse{1, 1};
}
void Malflaeche::Move(Ort o) {
    if (auto r = rasterVon(*this)) r->Move(o);
}
Ort Malflaeche::Position() const {
    auto r = rasterVon(*this);
    return r ? r->Position() : Ort{};
}
void Malflaeche::Resize(Masse m) {
    if (auto r = rasterVon(*this)) r->Resize(m);
}
Masse Malflaeche::Size() const {
    auto r = rasterVon(*this);
    return r ? r->Size() : Masse{};
}
void Malflaeche::Hide() {
    if (auto r = rasterVon(*this)) r->Hide();
}
void Malflaeche::Show() {
    if (auto r = rasterVon(*this)) r->Show();
}
bool Malflaeche::Visible() const {
    auto r = rasterVon(*this);
    return r && r->Visible();
}
void Malflaeche::Refresh() { Repaint(); }

// ---- pointer routing -------------------------------------------------------------------
//
// The shapes' own operations (hit test, position, move, draw) run with the lock held; the
// receivers are called without it, with the position read just before the call.

namespace {
struct Anruf {
    std::shared_ptr<Verschiebbar> eintrag;
    std::int64_t x = 0, y = 0;
};

Anruf anrufFuer(const std::shared_ptr<Verschiebbar>& v) {
    return {v, v->Objekt->GetX(), v->Objekt->GetY()};
}

bool gueltig(const std::shared_ptr<Verschiebbar>& v) { return v && v->Objekt && v->Empfaenger; }
} // namespace

void Malflaeche::Tapped(const ZeigerEreignis& pe) {
    ImEingang im;
    Anruf a;
    {
        std::unique_lock l(sperre);
        if (tippSchlucken_) {
            tippSchlucken_ = false; // the release of a placing's drag
            return;
        }
        if (platz_) {
            const float z = Zoom.load();
            platz_->Tipp(zelleBei(pe.X, z), zelleBei(pe.Y, z));
            return platzWeiter(l);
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
    const auto& v = *a.eintrag;
    v.Empfaenger->MitMausAngeklickt(v.Name, a.x, a.y);
    {
        Sperre l(sperre);
        a = anrufFuer(a.eintrag);
    }
    v.Empfaenger->MitMausLosgelassen(v.Name, a.x, a.y);
}

void Malflaeche::TappedSecondary(const ZeigerEreignis&) {
    Sperre l(sperre);
    tippSchlucken_ = false;
}

void Malflaeche::Dragged(const ZiehEreignis& pe) {
    ImEingang im;
    std::unique_lock l(sperre);
    tippSchlucken_ = false;
    if (platz_) {
        const float z = Zoom.load();
        platz_->Zug(zelleBei(pe.X, z), zelleBei(pe.Y, z));
        return platzWeiter(l);
    }
    if (!Dragging) {
        // Grab: every entry is asked, the earliest-added hit wins.
        const float z = Zoom.load();
        const std::int64_t cx = zelleBei(pe.X, z), cy = zelleBei(pe.Y, z);
        std::shared_ptr<Verschiebbar> kandidat;
        for (auto i = Klickbar.size(); i-- > 0;)
            if (gueltig(Klickbar[i]) && Klickbar[i]->Objekt->IstEnthalten(cx, cy)) kandidat = Klickbar[i];
        if (!kandidat) return;
        Anruf a = anrufFuer(kandidat);
        l.unlock();
        if (!kandidat->Empfaenger->MitMausAngeklickt(kandidat->Name, a.x, a.y)) return;
        l.lock();
        Dragging = true;
        DragEv = pe;
        Selektiert = kandidat;
        DragX = ganz::minusWrap(cx, kandidat->Objekt->GetX());
        DragY = ganz::minusWrap(cy, kandidat->Objekt->GetY());
    } else {
        // Drag step: the receiver may refuse it before anything moves.
        auto sel = Selektiert;
        if (!gueltig(sel)) return;
        Anruf a = anrufFuer(sel);
        l.unlock();
        if (!sel->Empfaenger->MitMausVerschoben(sel->Name, a.x, a.y)) return;
        l.lock();
        if (!Dragging || Selektiert != sel) return; // a wipe ended the drag meanwhile
        const float z = Zoom.load();
        sel->Objekt->SetX(ganz::minusWrap(zelleBei(pe.X, z), DragX));
        sel->Objekt->SetY(ganz::minusWrap(zelleBei(pe.Y, z), DragY));
        DragEv = pe;
    }
    // The redraw of NeuZeichen, but leaving the switch alone: it is on, as just seen under the
    // lock, unless a routine has switched it off since (it writes without the lock), and then
    // it stays off.
    if (!Zeichnen.load()) return;
    bildNeuGesperrt();
    l.unlock();
    Repaint();
}

void Malflaeche::DragEnd() {
    ImEingang im;
    std::unique_lock l(sperre);
    tippSchlucken_ = false;
    if (platz_) {
        // A primary release over the board brings a tap right after this; it belongs to the
        // same gesture. (After a release elsewhere the next tap is swallowed instead, as a
        // plain drag's next tap only ends the drag.)
        platz_->ZugEnde();
        tippSchlucken_ = true;
        return platzWeiter(l);
    }
    if (!Dragging || !gueltig(Selektiert) || !DragEv) return;
    auto sel = Selektiert;
    Anruf a = anrufFuer(sel);
    l.unlock();
    if (!sel->Empfaenger->MitMausLosgelassen(sel->Name, a.x, a.y)) return;
    l.lock();
    if (!Dragging || Selektiert != sel || !DragEv) return;
    const float z = Zoom.load();
    sel->Objekt->SetX(ganz::minusWrap(zelleBei(DragEv->X, z), DragX));
    sel->Objekt->SetY(ganz::minusWrap(zelleBei(DragEv->Y, z), DragY));
    if (!Zeichnen.load()) return;
    bildNeuGesperrt(); // as in Dragged: the switch stays as the routine left it
    l.unlock();
    Repaint();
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

// ---- operations for learners -------------------------------------------------------------

void Malflaeche::NeuerPunkt(std::int64_t x, std::int64_t y) { Hinzu(std::make_shared<Punkt>(x, y)); }

void Malflaeche::NeueLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    Hinzu(NewLinie(x1, y1, x2, y2));
}

void Malflaeche::LoescheObjekt(const std::shared_ptr<Geo>& o) {
    if (!o) return;
    bool zeige;
    {
        Sperre l(sperre);
        std::erase(Objekte, o);
        std::erase_if(Klickbar, [&](const std::shared_ptr<Verschiebbar>& v) { return v && v->Objekt == o; });
        if (Selektiert && Selektiert->Objekt == o) {
            Selektiert.reset();
            Dragging = false;
        }
        zeige = Zeichnen.load();
        if (zeige) bildNeuGesperrt();
    }
    if (zeige) Repaint();
}

void Malflaeche::VerschiebeObjektNach(const std::shared_ptr<Geo>& o, std::int64_t x, std::int64_t y) {
    if (!o) return;
    bool zeige;
    {
        Sperre l(sperre);
        o->SetX(x);
        o->SetY(y);
        zeige = Zeichnen.load();
        if (zeige) bildNeuGesperrt();
    }
    if (zeige) Repaint();
}

void Malflaeche::SetZeichnen(bool an) {
    if (an)
        NeuZeichen();
    else
        Zeichnen.store(false);
}

std::int64_t Malflaeche::Textlaenge(const std::string& text) {
    if (text.empty()) return 0;
    return ganz::saettige(ganz::i128{7} * static_cast<ganz::i128>(text.size()) - 1);
}

std::shared_ptr<Verschiebbar> Malflaeche::NeuesElementHinzu(std::string name, std::shared_ptr<Geo> o,
                                                            std::shared_ptr<MausInterface> empfaenger) {
    if (!o) return nullptr; // every entry has a shape
    auto v = std::make_shared<Verschiebbar>();
    v->Objekt = std::move(o);
    v->Name = std::move(name);
    v->Empfaenger = empfaenger ? std::move(empfaenger) : NewZiehbar();
    bool zeige;
    {
        Sperre l(sperre);
        Klickbar.push_back(v);
        zeige = Zeichnen.load();
        if (zeige) v->Objekt->Zeichnen(*Matrix);
    }
    if (zeige) Repaint();
    return v;
}

// ---- placing shapes with the mouse --------------------------------------------------------

void Malflaeche::platzWeiter(std::unique_lock<std::mutex>& l) {
    if (platz_->Fertig()) {
        Objekte.push_back(platz_->Form());
        platz_.reset(); // the waiting call holds the placing and takes the shape from it
        platzWecker_.notify_all();
    }
    // Shown whatever the drawing switch says: the user has to see what they place.
    bildNeuGesperrt();
    l.unlock();
    Repaint();
}

template <class T>
std::shared_ptr<T> Malflaeche::platziere(Platzart art) {
    if (eingabeTiefe > 0) return nullptr;
    auto p = std::make_shared<Platzierung>(art);
    std::unique_lock l(sperre);
    platzWecker_.wait(l, [&] { return !platz_; }); // one placing at a time
    platz_ = p;
    platzWecker_.wait(l, [&] { return p->Fertig(); });
    return std::static_pointer_cast<T>(p->Form());
}

bool Malflaeche::WartetAufPlatzierung() const {
    Sperre l(sperre);
    return platz_ != nullptr;
}

std::shared_ptr<Punkt> Malflaeche::NeuerPunktInteraktiv() { return platziere<Punkt>(Platzart::Punkt); }
std::shared_ptr<Linie> Malflaeche::NeueLinieInteraktiv() { return platziere<Linie>(Platzart::Linie); }
std::shared_ptr<Kreis> Malflaeche::NeuerKreisInteraktiv() { return platziere<Kreis>(Platzart::Kreis); }
std::shared_ptr<Rechteck> Malflaeche::NeuesRechteckInteraktiv() { return platziere<Rechteck>(Platzart::Rechteck); }
std::shared_ptr<Text> Malflaeche::NeuerTextInteraktiv() { return platziere<Text>(Platzart::Text); }

} // namespace wirkpult
