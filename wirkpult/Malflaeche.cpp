#include "Malflaeche.hpp"

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

#include "Bildpunkt.hpp"
#include "Bildrechnung.hpp"
#include "Formindex.hpp"
#include "Kreis.hpp"
#include "Linie.hpp"
#include "Mittelkreis.hpp"
#include "Meldung.hpp"
#include "Platzieren.hpp"
#include "Rechteck.hpp"
#include "Text.hpp"
#include "Verschiebbar.hpp"
#include "VollerKreis.hpp"
#include "VollesRechteck.hpp"
#include "Ziehbar.hpp"

namespace wirkpult {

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

// The surfaces whose lock this thread holds, innermost first: a shape drawn on one board may
// well use another one, only not its own.
struct Gehalten {
    const Malflaeche* flaeche;
    const Gehalten* darunter;
};
thread_local const Gehalten* gehalten = nullptr;

bool haeltSperre(const Malflaeche* m) {
    for (const Gehalten* g = gehalten; g; g = g->darunter)
        if (g->flaeche == m) return true;
    return false;
}

void meldeNull(const char* op) {
    melde(std::string("nullptr:") + op, std::string(op) + " mit nullptr aufgerufen: es geschieht nichts.");
}

} // namespace

// The surface's lock, taken by the surface alone. It steps aside for a painting that tries to
// take a snapshot (versucheSchnappe), and it refuses a thread that holds it already: that is a
// shape calling back into its own board from its drawing or hit test, which would wait for
// itself forever.
class Malflaeche::Wache {
public:
    // aendert: the operation changes what the board shows. While a full redraw goes on in
    // pieces (letting go of the lock between them), such an operation waits for its end rather
    // than have it start over; the others (the painting's snapshot, a tap that reaches nothing)
    // go on between the pieces.
    Wache(const Malflaeche& m, const char* op, bool aendert = false) : m_(m), eintrag_{&m, gehalten} {
        if (haeltSperre(&m)) {
            melde(std::string("Rueckruf:") + op,
                  std::string(op) +
                      " aus einer Form heraus abgelehnt: eine Form darf beim Zeichnen und in IstEnthalten "
                      "nichts mit ihrem eigenen Brett tun, sonst wartet das Brett auf sich selbst.");
            return;
        }
        nimm();
        if (aendert && m.ganzNeuLaeuft_ && m.ganzNeuFaden_ != std::this_thread::get_id()) {
            m.ganzNeuFertig_.wait(l_, [&m] { return !m.ganzNeuLaeuft_; });
            if (m_.messen_.load(std::memory_order_relaxed)) seit_ = std::chrono::steady_clock::now();
        }
    }
    ~Wache() {
        if (l_.owns_lock()) lass();
    }
    Wache(const Wache&) = delete;
    Wache& operator=(const Wache&) = delete;

    explicit operator bool() const noexcept { return l_.owns_lock(); }
    // Lets go, for a call of user code or a repaint request; nimm takes the lock again.
    void lass() {
        gemessen();
        gehalten = eintrag_.darunter;
        // A matrix given up is freed once the lock is free: 200 KB back to the system cost more
        // than a hold of the lock should.
        const std::shared_ptr<wirkpult::Matrix> weg = std::move(m_.frei_);
        l_.unlock();
    }
    // The lock is handed on in turn: a mutex lets a thread that has just let go take it again
    // before a waiting one wakes up, so a routine moving shapes without a pause, or a full
    // redraw between its pieces, could keep an input handler waiting for ever. A thread that
    // finds others waiting lets them go first (for a while at the most: a waiter descheduled
    // for long does not stop the board).
    void nimm() {
        while (m_.vorrang_.load(std::memory_order_relaxed) > 0) std::this_thread::yield();
        for (int i = 0; i < 2000 && m_.wartende_.load(std::memory_order_relaxed) > 0; ++i) std::this_thread::yield();
        if (!l_.mutex()) l_ = std::unique_lock(m_.sperre, std::defer_lock);
        if (!l_.try_lock()) {
            m_.wartende_.fetch_add(1, std::memory_order_relaxed);
            l_.lock();
            m_.wartende_.fetch_sub(1, std::memory_order_relaxed);
        }
        gehalten = &eintrag_;
        if (m_.messen_.load(std::memory_order_relaxed)) seit_ = std::chrono::steady_clock::now();
    }
    std::unique_lock<std::mutex>& sperre() noexcept { return l_; }

private:
    // With the measurement on (for the benchmarks): each hold of the lock, counted by its length.
    void gemessen() {
        if (!m_.messen_.load(std::memory_order_relaxed) || seit_ == std::chrono::steady_clock::time_point{}) return;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - seit_).count();
        m_.haltezeiten_[Malflaeche::halteklasse(ns)].fetch_add(1, std::memory_order_relaxed);
        seit_ = {};
    }

    const Malflaeche& m_;
    Gehalten eintrag_;
    std::unique_lock<std::mutex> l_;
    std::chrono::steady_clock::time_point seit_{};
};

// Classes of a quarter of a power of two each, from 1 ns; the last holds everything longer.
std::size_t Malflaeche::halteklasse(std::int64_t ns) noexcept {
    std::size_t k = 0;
    for (double grenze = 1.0; k + 1 < anzahlHalteklassen && static_cast<double>(ns) >= grenze; grenze *= 1.189207115)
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
        grenze *= 1.189207115;
    }
    return std::chrono::nanoseconds(static_cast<std::int64_t>(grenze));
}

namespace {

// Runs an input handler's body. An exception from a shape's own operations (a learner's Geo)
// ends the handler; it is reported, and the input goes on with the next event.
template <class F>
void alsEingabe(const Malflaeche& m, F&& f) {
    ImEingang im;
    try {
        f();
    } catch (...) {
        m.meldeAusnahme("einer Form", std::current_exception());
    }
}

// Calls a listener or receiver. An exception it throws is reported under its name, and the
// call then counts as refused.
template <class F>
bool ruf(const Malflaeche& m, const char* wo, F&& f) {
    try {
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            return true;
        } else {
            return f();
        }
    } catch (...) {
        m.meldeAusnahme(wo, std::current_exception());
        return false;
    }
}

} // namespace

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
        // Filling the fresh matrix counts as a piece of its own.
        if (inStuecken) {
            w.lass();
            w.nimm();
            if (stand_ != anfang) continue;
        }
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
            w.lass();
            w.nimm();
            return stand_ == anfang && (auchOhneZeichnen || Zeichnen.load());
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

namespace {
// Hands the shape back once it is on the board.
template <class T>
std::shared_ptr<T> gelegt(std::shared_ptr<T> form, bool ok) {
    return ok ? std::move(form) : nullptr;
}
} // namespace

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
        *geaendert = *neu_;
        r.uebernimm(*Matrix, Zoom.load(), *neu_);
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

bool gueltig(const std::shared_ptr<Verschiebbar>& v) { return v && v->Objekt && v->Empfaenger; }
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

// ---- operations for learners -------------------------------------------------------------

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

void Malflaeche::LoescheObjekt(const std::shared_ptr<Geo>& o) {
    if (!o) return meldeNull("LoescheObjekt");
    bool zeige;
    {
        Wache w(*this, "LoescheObjekt", true);
        if (!w) return;
        const bool passte = indexPasst();
        const auto vorher = passte ? index_->rahmen(o.get()) : std::nullopt;
        // The lists and, where the index holds them, their places, position by position.
        const auto ohne = [&](auto& liste, std::vector<std::uint32_t>& plaetze, auto trifft) {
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
        if (Selektiert && Selektiert->Objekt.get() == weg) {
            Selektiert.reset();
            Dragging = false;
        }
        ++stand_;
        if (passte) index_->entferne(weg);
        zeige = Zeichnen.load();
        if (!zeige)
            indexGueltig_ = false;
        else if (vorher)
            bereichNeu(w, *vorher);
        else if (!passte)
            ganzNeu(w);
    }
    if (zeige) auffrischen();
}

void Malflaeche::VerschiebeObjektNach(const std::shared_ptr<Geo>& o, std::int64_t x, std::int64_t y) {
    if (!o) return meldeNull("VerschiebeObjektNach");
    bool zeige;
    {
        Wache w(*this, "VerschiebeObjektNach", true);
        if (!w) return;
        const auto vorher = indexPasst() ? index_->rahmen(o.get()) : std::nullopt;
        o->SetX(x);
        o->SetY(y);
        bewegt(w, *o, vorher);
        zeige = Zeichnen.load();
    }
    if (zeige) auffrischen();
}

void Malflaeche::AendereText(const std::shared_ptr<Text>& t, std::string text) {
    if (!t) return meldeNull("AendereText");
    bool zeige;
    {
        Wache w(*this, "AendereText", true);
        if (!w) return;
        const auto vorher = indexPasst() ? index_->rahmen(t.get()) : std::nullopt;
        t->Text = std::move(text);
        bewegt(w, *t, vorher);
        zeige = Zeichnen.load();
    }
    if (zeige) auffrischen();
}

std::shared_ptr<Geo> Malflaeche::ObjektBei(std::int64_t x, std::int64_t y) const {
    Wache w(*this, "ObjektBei");
    if (!w) return nullptr;
    for (auto i = Klickbar.size(); i-- > 0;)
        if (gueltig(Klickbar[i]) && Klickbar[i]->Objekt->IstEnthalten(x, y)) return Klickbar[i]->Objekt;
    for (auto i = Objekte.size(); i-- > 0;)
        if (Objekte[i] && Objekte[i]->IstEnthalten(x, y)) return Objekte[i];
    return nullptr;
}

void Malflaeche::Male(std::int64_t x, std::int64_t y) {
    bool zeige;
    {
        Wache w(*this, "Male", true);
        if (!w) return;
        if (!schicht_) schicht_ = std::make_unique<wirkpult::Matrix>();
        schicht_->setzePunkt(x, y);
        ++stand_;
        zeige = Zeichnen.load();
        if (!zeige) return;
        Matrix->setzePunkt(x, y);
        geaendert(*rahmenVon(Punkt(x, y)));
    }
    auffrischen();
}

void Malflaeche::MaleLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    const Linie strich(x1, y1, x2, y2);
    bool zeige;
    {
        Wache w(*this, "MaleLinie", true);
        if (!w) return;
        if (!schicht_) schicht_ = std::make_unique<wirkpult::Matrix>();
        strich.Zeichnen(*schicht_);
        ++stand_;
        zeige = Zeichnen.load();
        if (!zeige) return;
        strich.Zeichnen(*Matrix);
        geaendert(*rahmenVon(strich));
    }
    auffrischen();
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
    if (!o) {
        meldeNull("NeuesElementHinzu"); // every entry has a shape
        return nullptr;
    }
    auto v = std::make_shared<Verschiebbar>();
    v->Objekt = std::move(o);
    v->Name = std::move(name);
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
