#include "Malflaeche.hpp"

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

#include "Bildpunkt.hpp"
#include "Bildrechnung.hpp"
#include "Formindex.hpp"
#include "Kreis.hpp"
#include "MalflaecheIntern.hpp"
#include "Meldung.hpp"
#include "Platzieren.hpp"
#include "Rechteck.hpp"
#include "Text.hpp"

namespace wirkpult {

using namespace flaeche;

thread_local int flaeche::eingabeTiefe = 0;
thread_local const flaeche::Gehalten* flaeche::gehalten = nullptr;

bool flaeche::haeltSperre(const Malflaeche* m) {
    for (const Gehalten* g = gehalten; g; g = g->darunter)
        if (g->flaeche == m) return true;
    return false;
}

void flaeche::meldeNull(const char* op) {
    melde(std::string("nullptr:") + op, std::string(op) + " mit nullptr aufgerufen: es geschieht nichts.");
}

// Classes of a quarter of a power of two each, from 1 ns; the last holds everything longer.
namespace {
constexpr double halteklassenSchritt = 1.189207115; // 2^(1/4)
} // namespace

std::size_t Malflaeche::halteklasse(std::int64_t ns) noexcept {
    std::size_t k = 0;
    for (double grenze = 1.0; k + 1 < anzahlHalteklassen && static_cast<double>(ns) >= grenze; grenze *= halteklassenSchritt)
        ++k;
    return k;
}

void Malflaeche::messeSperre(bool an) {
    for (auto& z : haltezeiten_) z.store(0);
    messen_.store(an);
}

std::chrono::nanoseconds Malflaeche::sperrdauer(double anteil) const {
    std::uint64_t alle = 0;
    for (const auto& z : haltezeiten_) alle += z.load();
    if (alle == 0) return {};
    const auto ziel = std::min(alle - 1, static_cast<std::uint64_t>(anteil * static_cast<double>(alle)));
    std::uint64_t bisher = 0;
    double grenze = 1.0;
    for (const auto& z : haltezeiten_) {
        bisher += z.load();
        if (bisher > ziel) break;
        grenze *= halteklassenSchritt;
    }
    return std::chrono::nanoseconds(static_cast<std::int64_t>(grenze));
}

namespace {

// How many shapes one hold of the lock draws at most: a redraw of more goes in pieces, so that
// the lock is never held much longer than a full redraw of this many shapes takes.
constexpr std::size_t grenze = 100;

// The cells of r back to the paint layer's (or clear without one).
void leereBereich(Matrix& m, const Matrix* schicht, const Bereich& r) {
    if (r.leer()) return;
    const auto n = static_cast<std::size_t>(r.y1 - r.y0 + 1);
    for (std::int64_t x = r.x0; x <= r.x1; ++x) {
        bool* z = &m.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(r.y0)];
        if (schicht)
            std::memcpy(z, &schicht->Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(r.y0)], n);
        else
            std::fill_n(z, n, false);
    }
}

} // namespace

Malflaeche::Malflaeche()
    : index_(std::make_unique<Formindex>()), reserve_(std::make_unique<Formindex>()), vorschau_(std::make_unique<Bereich>()),
                           neu_(std::make_unique<Bereich>()) {}

Malflaeche::~Malflaeche() = default;

std::shared_ptr<Malflaeche> NewMalflaeche() {
    auto m = std::make_shared<Malflaeche>();
    m->Matrix = NewMatrix();
    return m;
}

// ---- the drawing -------------------------------------------------------------------------
//
// The matrix holds the union of the paint layer and every listed shape's cells (shapes only
// ever set cells). A change redraws the part of the board it touched: that part goes back to
// the paint layer, and every shape whose box reaches it draws itself again (in full: its cells
// outside the part are set already). The index says which shapes reach a part; it is built
// anew by each full redraw, and a full redraw replaces a partial one where the index does not
// hold the lists as they are (a learner reached into them) or too many shapes reach the part.

Bereich Malflaeche::rahmen(const Geo& o) {
    if (auto b = rahmenVon(o)) return *b;
    // A learner's own shape: its drawing tells.
    if (!probe_) probe_ = std::make_unique<wirkpult::Matrix>();
    *probe_ = basis;
    o.Zeichnen(*probe_);
    return rahmenDer(*probe_);
}

std::shared_ptr<wirkpult::Matrix> Malflaeche::frischeMatrix(const wirkpult::Matrix& vorlage) {
    return std::make_shared<wirkpult::Matrix>(vorlage);
}

// The matrix given up is let go only when the lock is (see Wache::lass).
void Malflaeche::ersetzeMatrix(std::shared_ptr<wirkpult::Matrix> neu) { frei_ = std::exchange(Matrix, std::move(neu)); }

bool Malflaeche::indexPasst() const {
    return indexGueltig_ && Objekte.size() == plaetzeObjekte_.size() && Klickbar.size() == plaetzeKlick_.size();
}

void Malflaeche::geaendert(const Bereich& r) {
    {
        std::lock_guard n(neuSperre_);
        *neu_ = neu_->mit(r);
    }
    ++stand_;
}

void Malflaeche::geaendertBisher(Bereich& b) const {
    std::lock_guard n(neuSperre_);
    b = *neu_;
}

void Malflaeche::bereichNeu(Wache& w, const Bereich& r, bool auchOhneZeichnen) {
    if (r.leer()) return;
    std::vector<std::shared_ptr<Geo>> formen;
    if (!indexPasst() || !index_->in(r, formen, grenze)) return ganzNeu(w, auchOhneZeichnen);
    leereBereich(*Matrix, schicht_.get(), r);
    for (const auto& f : formen) f->Zeichnen(*Matrix);
    if (platz_)
        if (const Geo* g = platz_->Vorschau()) g->Zeichnen(*Matrix);
    geaendert(r);
}

void Malflaeche::ganzNeu(Wache& w, bool auchOhneZeichnen) {
    // One redraw in pieces at a time.
    w.lass();
    std::lock_guard zeichnerHalt(zeichner_);
    w.nimm();
    // The operations that change the board wait meanwhile (see Wache); under the lock, also when
    // a shape's drawing throws.
    struct Laeuft {
        Malflaeche& m;
        explicit Laeuft(Malflaeche& mf) : m(mf) {
            m.ganzNeuLaeuft_ = true;
            m.ganzNeuFaden_ = std::this_thread::get_id();
        }
        ~Laeuft() {
            m.ganzNeuLaeuft_ = false;
            m.ganzNeuFertig_.notify_all();
        }
    } laeuft(*this);
    std::shared_ptr<wirkpult::Matrix> neu;
    // The lists are walked by position; between two pieces the lock is free, and any change made
    // meanwhile (it counts in stand_) starts the walk over. After a few tries the last one goes
    // in one hold, so that a routine changing the board all the time cannot keep it from ending.
    // Where the index holds the lists, each shape's box is brought up to date in place (it may
    // have been changed from outside); else they are filed anew in the spare index.
    for (int versuch = 0;; ++versuch) {
        // A routine that switched drawing off meanwhile (while the lock was free) builds its
        // picture unseen; the one who switches it on again redraws everything.
        if (!auchOhneZeichnen && !Zeichnen.load()) return;
        const bool inStuecken = versuch < 3;
        const std::uint64_t anfang = stand_;
        const bool anOrt = indexPasst();
        if (!neu)
            neu = frischeMatrix(schicht_ ? *schicht_ : basis);
        else
            *neu = schicht_ ? *schicht_ : basis;
        // The lock free between two pieces; the walk goes on only over lists that no one changed
        // or switched the drawing off for meanwhile.
        const auto zwischenStuecken = [&] {
            w.lass();
            w.nimm();
            return stand_ == anfang && (auchOhneZeichnen || Zeichnen.load());
        };
        // Filling the fresh matrix counts as a piece of its own.
        if (inStuecken && !zwischenStuecken()) continue;
        std::vector<std::uint32_t> objekte, klick;
        if (!anOrt) {
            reserve_->leere();
            objekte.reserve(Objekte.size());
            klick.reserve(Klickbar.size());
        }
        std::size_t imStueck = 0;
        const auto weiter = [&] {
            if (!inStuecken || ++imStueck < grenze) return true;
            imStueck = 0;
            return zwischenStuecken();
        };
        // Draws the shape at position i of a list and files it; a learner may have put none there.
        const auto lege = [&](const Geo* o, const std::shared_ptr<Geo>* halter, std::vector<std::uint32_t>& alt,
                              std::vector<std::uint32_t>& aufbau, std::size_t i) {
            if (o) o->Zeichnen(*neu);
            if (anOrt) {
                if (o && alt[i] != Formindex::keinPlatz) index_->setzePlatz(alt[i], rahmen(*o));
            } else {
                aufbau.push_back(o ? reserve_->fuege(*halter, rahmen(*o)) : Formindex::keinPlatz);
            }
            return weiter();
        };
        bool gestoert = false;
        for (std::size_t i = 0; i < Objekte.size() && !gestoert; ++i)
            gestoert = !lege(Objekte[i].get(), &Objekte[i], plaetzeObjekte_, objekte, i);
        for (std::size_t i = 0; i < Klickbar.size() && !gestoert; ++i) {
            const Verschiebbar* v = Klickbar[i].get();
            gestoert = !lege(v ? v->Objekt.get() : nullptr, v ? &v->Objekt : nullptr, plaetzeKlick_, klick, i);
        }
        if (gestoert) continue;
        if (!anOrt) {
            std::swap(index_, reserve_);
            plaetzeObjekte_ = std::move(objekte);
            plaetzeKlick_ = std::move(klick);
            indexGueltig_ = true;
        }
        break;
    }
    if (platz_)
        if (const Geo* g = platz_->Vorschau()) g->Zeichnen(*neu);
    // A fresh matrix, complete before anyone can paint it.
    ersetzeMatrix(std::move(neu));
    geaendert(Bereich::brett());
}

void Malflaeche::bewegt(Wache& w, const Geo& o, const std::optional<Bereich>& vorher) {
    ++stand_;
    if (!Zeichnen.load()) {
        // Recorded, not shown: the next full redraw files it anew.
        if (vorher) indexGueltig_ = false;
        return;
    }
    if (!vorher) {
        // Not on the board, unless a learner put it into a list directly.
        if (!indexPasst()) ganzNeu(w);
        return;
    }
    const Bereich jetzt = rahmen(o);
    index_->setze(&o, jetzt);
    // Two small parts apart cost less than the box around both.
    if (vorher->mit(jetzt).zellen() <= vorher->zellen() + jetzt.zellen()) {
        bereichNeu(w, vorher->mit(jetzt));
    } else {
        bereichNeu(w, *vorher);
        bereichNeu(w, jetzt);
    }
}

void Malflaeche::SetzeRaster(std::shared_ptr<RasterInterface> ras) {
    Wache w(*this, "SetzeRaster");
    if (!w) return;
    std::lock_guard t(teileSperre_);
    Raster = ras;
    raster_ = std::move(ras);
}

void Malflaeche::SetzeZoomfeld(std::shared_ptr<ZoomfeldInterface> wis) {
    Wache w(*this, "SetzeZoomfeld");
    if (!w) return;
    std::lock_guard t(teileSperre_);
    Zoomfeld = wis;
    zoomfeld_ = std::move(wis);
}

std::shared_ptr<ZoomfeldInterface> Malflaeche::zoomfeld() const {
    std::lock_guard t(teileSperre_);
    return zoomfeld_;
}

std::shared_ptr<RasterInterface> Malflaeche::raster() const {
    std::lock_guard t(teileSperre_);
    return raster_;
}

void Malflaeche::setzeAusnahmeziel(std::function<void(const std::string&, const std::string&)> ziel) {
    std::lock_guard t(teileSperre_);
    ausnahmeZiel_ = std::move(ziel);
}

void Malflaeche::meldeAusnahme(const std::string& wo, std::exception_ptr e) const {
    const std::string was = nachrichtVon(std::move(e));
    std::function<void(const std::string&, const std::string&)> ziel;
    {
        std::lock_guard t(teileSperre_);
        ziel = ausnahmeZiel_;
    }
    if (ziel)
        ziel(wo, was);
    else
        melde("Ausnahme in " + wo, "Ausnahme in " + wo + ": " + was);
}

void Malflaeche::Hinzu(std::shared_ptr<Geo> o) { hinzu(std::move(o), "Hinzu"); }

bool Malflaeche::hinzu(std::shared_ptr<Geo> o, const char* op) {
    if (!o) {
        meldeNull(op); // nothing to record or draw
        return false;
    }
    bool zeige;
    {
        Wache w(*this, op, true);
        if (!w) return false;
        const bool passte = indexPasst();
        Objekte.push_back(o);
        ++stand_;
        zeige = Zeichnen.load();
        if (zeige) {
            o->Zeichnen(*Matrix);
            const Bereich b = rahmen(*o);
            if (passte) {
                plaetzeObjekte_.push_back(index_->fuege(o, b));
            }
            geaendert(b);
        } else {
            indexGueltig_ = false;
        }
    }
    if (zeige) auffrischen();
    return true;
}

void Malflaeche::AlleZeichnen() {
    Wache w(*this, "AlleZeichnen", true);
    if (!w) return;
    for (const auto& o : Objekte) o->Zeichnen(*Matrix);
    for (const auto& v : Klickbar)
        if (v && v->Objekt) v->Objekt->Zeichnen(*Matrix);
    geaendert(Bereich::brett());
}

void Malflaeche::ZureckSetzen() {
    Wache w(*this, "ZureckSetzen", true);
    if (!w) return;
    Objekte.clear();
    Klickbar.clear();
    ersetzeMatrix(frischeMatrix(basis));
    Selektiert.reset();
    Dragging = false;
    schicht_.reset(); // the paint layer goes with a wipe
    index_->leere();
    indexGueltig_ = true;
    plaetzeObjekte_.clear();
    plaetzeKlick_.clear();
    geaendert(Bereich::brett());
}

void Malflaeche::Abwischen() {
    if (haeltSperre(this)) {
        Wache w(*this, "Abwischen"); // refuses, with its message
        return;
    }
    ZureckSetzen();
    auffrischen();
}

void Malflaeche::NeuZeichen() {
    {
        Wache w(*this, "NeuZeichen");
        if (!w) return;
        Zeichnen = true;
        ganzNeu(w);
    }
    auffrischen();
}

void Malflaeche::Repaint() {
    // Asked for from outside, perhaps after cells were set in the matrix directly: all of it.
    {
        std::lock_guard n(neuSperre_);
        *neu_ = Bereich::brett();
    }
    auffrischen();
}

void Malflaeche::auffrischen() {
    if (auto r = raster()) r->Refresh();
}


std::shared_ptr<Kreis> Malflaeche::NeuerKreis(std::int64_t x, std::int64_t y, std::int64_t r) {
    auto k = NewKreis(x, y, r);
    return gelegt(k, hinzu(k, "NeuerKreis"));
}

std::shared_ptr<Rechteck> Malflaeche::NeuesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h) {
    auto r = NewRechteck(x, y, b, h);
    return gelegt(r, hinzu(r, "NeuesRechteck"));
}

std::shared_ptr<Text> Malflaeche::NeuerText(std::int64_t x, std::int64_t y, std::string text) {
    auto t = NewText(x, y, std::move(text));
    return gelegt(t, hinzu(t, "NeuerText"));
}

std::uint16_t Malflaeche::zeichnen(std::int64_t xx, std::int64_t yy, std::int64_t, std::int64_t) const {
    Wache w(*this, "zeichnen");
    if (!w) return Schwarz;
    return bildpunkt(*Matrix, Zoom.load(), xx, yy);
}

std::uint16_t zeichnenVon(const Malflaeche* m, std::int64_t xx, std::int64_t yy, std::int64_t w, std::int64_t h) {
    return m ? m->zeichnen(xx, yy, w, h) : Schwarz;
}

void Malflaeche::Schnappe(Schnappschuss& s) const {
    Wache w(*this, "Schnappe");
    if (!w) return;
    s.Zellen = *Matrix;
    s.Zoom = Zoom.load();
}

void Malflaeche::Schnappe(Bildrechnung& r) const {
    Wache w(*this, "Schnappe");
    if (!w) return;
    r.uebernimm(*Matrix, Zoom.load());
}

bool Malflaeche::versucheSchnappe(Bildrechnung& r, std::chrono::microseconds geduld, Bereich* geaendert) const {
    if (haeltSperre(this)) return false;
    // The others see the flag before they next take the lock and wait until it is down again,
    // so a routine that redraws without a pause cannot keep the painting out.
    vorrang_.fetch_add(1, std::memory_order_relaxed);
    const auto frist = std::chrono::steady_clock::now() + geduld;
    std::unique_lock l(sperre, std::defer_lock);
    while (!l.try_lock()) {
        if (std::chrono::steady_clock::now() >= frist) break;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    vorrang_.fetch_sub(1, std::memory_order_relaxed);
    if (!l.owns_lock()) return false;
    std::lock_guard n(neuSperre_);
    if (geaendert) {
        *geaendert = r.uebernimm(*Matrix, Zoom.load(), *neu_);
    } else {
        r.uebernimm(*Matrix, Zoom.load());
    }
    *neu_ = Bereich{};
    return true;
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

} // namespace wirkpult
