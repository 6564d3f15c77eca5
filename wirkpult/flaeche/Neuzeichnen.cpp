// The drawing: the matrix holds the union of the paint layer and every listed shape's cells
// (shapes only ever set cells). A change redraws the part of the board it touched: that part
// goes back to the paint layer, and every shape whose box reaches it draws itself again (in
// full: its cells outside the part are set already). The index says which shapes reach a part;
// it is built anew by each full redraw, and a full redraw replaces a partial one where the
// index does not hold the lists as they are (a learner reached into them) or too many shapes
// reach the part.
#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

#include "wirkpult/Verschiebbar.hpp"
#include "wirkpult/flaeche/Formindex.hpp"
#include "wirkpult/flaeche/Innen.hpp"
#include "wirkpult/flaeche/Platzierung.hpp"
#include "wirkpult/flaeche/Wache.hpp"

namespace wirkpult {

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

// A full redraw in pieces under way: the operations that change the board wait for its end.
struct Laeuft {
    Malflaeche::Innen& i;
    explicit Laeuft(Malflaeche::Innen& innen) : i(innen) {
        i.ganzNeuLaeuft_ = true;
        i.ganzNeuFaden_ = std::this_thread::get_id();
    }
    ~Laeuft() {
        i.ganzNeuLaeuft_ = false;
        i.ganzNeuFertig_.notify_all();
    }
    Laeuft(const Laeuft&) = delete;
    Laeuft& operator=(const Laeuft&) = delete;
};

} // namespace

Bereich Malflaeche::Innen::rahmen(const Geo& o) {
    if (auto b = rahmenVon(o)) return *b;
    // A learner's own shape: its drawing tells.
    if (!probe_) probe_ = std::make_unique<wirkpult::Matrix>();
    *probe_ = basis;
    o.Zeichnen(*probe_);
    return rahmenDer(*probe_);
}

std::shared_ptr<wirkpult::Matrix> Malflaeche::Innen::frischeMatrix(const wirkpult::Matrix& vorlage) {
    if (&vorlage != &basis) return std::make_shared<wirkpult::Matrix>(vorlage);
    ersatzFehlt_.store(true);
    {
        std::lock_guard l(ersatzSperre_);
        if (ersatz_) return std::move(ersatz_);
    }
    // The clear template is all zeros: written as such, it need not be read.
    return std::make_shared<wirkpult::Matrix>();
}

// The matrix given up is let go only when the lock is (see Wache::lass).
void Malflaeche::Innen::ersetzeMatrix(std::shared_ptr<wirkpult::Matrix> neu) {
    frei_ = std::exchange(m.Matrix, std::move(neu));
}

bool Malflaeche::Innen::indexPasst() const {
    return indexGueltig_ && m.Objekte.size() == plaetzeObjekte_.size() && m.Klickbar.size() == plaetzeKlick_.size();
}

void Malflaeche::Innen::geaendert(const Bereich& r, bool frisch) {
    {
        std::lock_guard n(neuSperre_);
        neu_ = neu_.mit(r);
        seitFrisch_ = frisch ? Bereich{} : seitFrisch_.mit(r);
    }
    ++stand_;
}

void Malflaeche::Innen::bereichNeu(Wache& w, const Bereich& r, bool auchOhneZeichnen) {
    if (r.leer()) return;
    std::vector<std::shared_ptr<Geo>> formen;
    if (!indexPasst() || !index_->in(r, formen, grenze)) return ganzNeu(w, auchOhneZeichnen);
    leereBereich(*m.Matrix, schicht_.get(), r);
    for (const auto& f : formen) f->Zeichnen(*m.Matrix);
    if (platz_)
        if (const Geo* g = platz_->Vorschau()) g->Zeichnen(*m.Matrix);
    geaendert(r);
}

void Malflaeche::Innen::ganzNeu(Wache& w, bool auchOhneZeichnen) {
    // One redraw in pieces at a time.
    w.lass();
    std::lock_guard zeichnerHalt(zeichner_);
    w.nimm();
    // The operations that change the board wait meanwhile (see Wache); under the lock, also when
    // a shape's drawing throws.
    Laeuft laeuft(*this);
    std::shared_ptr<wirkpult::Matrix> neu;
    // After a few tries the last one goes in one hold, so that a routine changing the board all
    // the time cannot keep it from ending.
    for (int versuch = 0;; ++versuch) {
        // A routine that switched drawing off meanwhile (while the lock was free) builds its
        // picture unseen; the one who switches it on again redraws everything.
        if (!auchOhneZeichnen && !m.Zeichnen.load()) return;
        if (!neu)
            neu = frischeMatrix(schicht_ ? *schicht_ : basis);
        else
            *neu = schicht_ ? *schicht_ : basis;
        if (ganzNeuDurchgang(w, *neu, versuch < 3, auchOhneZeichnen)) break;
    }
    if (platz_)
        if (const Geo* g = platz_->Vorschau()) g->Zeichnen(*neu);
    // A fresh matrix, complete before anyone can paint it.
    ersetzeMatrix(std::move(neu));
    geaendert(Bereich::brett());
}

bool Malflaeche::Innen::ganzNeuDurchgang(Wache& w, wirkpult::Matrix& neu, bool inStuecken, bool auchOhneZeichnen) {
    // The lists are walked by position; between two pieces the lock is free, and any change made
    // meanwhile (it counts in stand_) starts the walk over. Where the index holds the lists,
    // each shape's box is brought up to date in place (it may have been changed from outside);
    // else they are filed anew in the spare index.
    const std::uint64_t anfang = stand_;
    const bool anOrt = indexPasst();
    // The lock free between two pieces; the walk goes on only over lists that no one changed
    // or switched the drawing off for meanwhile.
    const auto zwischenStuecken = [&] {
        w.lass();
        w.nimm();
        return stand_ == anfang && (auchOhneZeichnen || m.Zeichnen.load());
    };
    // Filling the fresh matrix counts as a piece of its own.
    if (inStuecken && !zwischenStuecken()) return false;
    std::vector<std::uint32_t> objekte, klick;
    if (!anOrt) {
        reserve_->leere();
        objekte.reserve(m.Objekte.size());
        klick.reserve(m.Klickbar.size());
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
        if (o) o->Zeichnen(neu);
        if (anOrt) {
            if (o && alt[i] != Formindex::keinPlatz) index_->setzePlatz(alt[i], rahmen(*o));
        } else {
            aufbau.push_back(o ? reserve_->fuege(*halter, rahmen(*o)) : Formindex::keinPlatz);
        }
        return weiter();
    };
    for (std::size_t i = 0; i < m.Objekte.size(); ++i)
        if (!lege(m.Objekte[i].get(), &m.Objekte[i], plaetzeObjekte_, objekte, i)) return false;
    for (std::size_t i = 0; i < m.Klickbar.size(); ++i) {
        const Verschiebbar* v = m.Klickbar[i].get();
        if (!lege(v ? v->Objekt.get() : nullptr, v ? &v->Objekt : nullptr, plaetzeKlick_, klick, i)) return false;
    }
    if (!anOrt) {
        std::swap(index_, reserve_);
        plaetzeObjekte_ = std::move(objekte);
        plaetzeKlick_ = std::move(klick);
        indexGueltig_ = true;
    }
    return true;
}

void Malflaeche::Innen::bewegt(Wache& w, const Geo& o, const std::optional<Bereich>& vorher) {
    ++stand_;
    if (!m.Zeichnen.load()) {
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

} // namespace wirkpult
