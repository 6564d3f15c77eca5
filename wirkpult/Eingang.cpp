#include "Eingang.hpp"

#include <algorithm>

#include "Bildpunkt.hpp"
#include "Ganzzahl.hpp"
#include "Malflaeche.hpp"
#include "Stufen.hpp"
#include "flaeche/Innen.hpp"

namespace wirkpult {

namespace {

unsigned knopfBit(Geste::Knopf k) noexcept { return k == Geste::Knopf::Anderer ? 0u : 1u << static_cast<unsigned>(k); }

// The surface's call that f stands for. z: the pointer where the event came about; k: the
// button of a press or release; zoom: the zoom then, at which the pointer's listeners hear its
// cell (a wheel turned since may have changed the zoom; the taps and drag steps take the zoom
// of the moment they are handled, as they always have).
void rufe(Malflaeche& mal, Geste::Folge f, const ZiehEreignis& z, Geste::Knopf k, float zoom) {
    switch (f) {
    case Geste::Folge::Druck: mal.innen().zeigerDruck(knopfname(k), z, zoom); break;
    case Geste::Folge::Bewegung: mal.innen().zeigerBewegung(z, zoom); break;
    case Geste::Folge::Los: mal.innen().zeigerLos(knopfname(k), z, zoom); break;
    case Geste::Folge::Tap: mal.Tapped(z); break;
    case Geste::Folge::TapSekundaer: mal.TappedSecondary(z); break;
    case Geste::Folge::Zieh: mal.Dragged(z); break;
    case Geste::Folge::ZiehEnde: mal.DragEnd(); break;
    }
}

} // namespace

Eingang::Eingang(std::shared_ptr<Malflaeche> mal, Schicke schicke)
    : mal_(std::move(mal)), schicke_(std::move(schicke)), breite_(static_cast<float>(Breite)),
      hoehe_(static_cast<float>(Hoehe)) {}

void Eingang::Flaeche(float breite, float hoehe) {
    breite_ = breite;
    hoehe_ = hoehe;
}

void Eingang::SetzeTastenhaken(std::function<void(const TastenEreignis&)> haken) { haken_ = std::move(haken); }

// ---- the pointer ---------------------------------------------------------------------------

bool Eingang::drueber() const noexcept {
    return ort_ && ort_->X >= 0 && ort_->Y >= 0 && ort_->X < breite_ && ort_->Y < hoehe_;
}

void Eingang::setze(Ort p, Ort fenster) {
    if (!ort_) ort_.emplace();
    ort_->X = p.X;
    ort_->Y = p.Y;
    ort_->FensterX = fenster.X;
    ort_->FensterY = fenster.Y;
    ort_->DX = p.X - gehoert_.X;
    ort_->DY = p.Y - gehoert_.Y;
}

void Eingang::melde(const std::vector<Geste::Folge>& folgen, Geste::Knopf k) {
    gehoert_ = {ort_->X, ort_->Y};
    if (folgen.empty()) return;
    schicke_([mal = mal_, folgen, z = *ort_, k, zoom = mal_->Zoom.load()] {
        for (const Geste::Folge f : folgen) rufe(*mal, f, z, k, zoom);
    });
}

void Eingang::Bewegung(Ort p, Ort fenster, bool amOrt) {
    if (!amOrt && ort_ && ort_->X == p.X && ort_->Y == p.Y) return; // no movement
    setze(p, fenster);
    const bool gehalten = knoepfe_ != 0;
    if (gehalten ? !amBrett_ : !drueber()) return;
    melde(geste_.Bewegung(gehalten), Geste::Knopf::Primaer);
}

void Eingang::Druck(Geste::Knopf k, Ort p, Ort fenster) {
    setze(p, fenster);
    if (knoepfe_ == 0) amBrett_ = drueber();
    knoepfe_ |= knopfBit(k);
    if (amBrett_) melde(geste_.Druck(k, drueber()), k);
}

void Eingang::Los(Geste::Knopf k, Ort p, Ort fenster) {
    setze(p, fenster);
    knoepfe_ &= ~knopfBit(k);
    if (amBrett_) melde(geste_.Loslassen(k, drueber()), k);
    if (knoepfe_ == 0) amBrett_ = false;
}

bool Eingang::Unten(Geste::Knopf k) const noexcept { return (knoepfe_ & knopfBit(k)) != 0; }

void Eingang::Rad(std::int64_t achtel, std::int64_t querAchtel, bool shift, Ort p, Ort fenster) {
    if (achtel == 0 && querAchtel == 0) return; // scroll phases and pixel-only deltas carry no step
    setze(p, fenster);
    if (!drueber()) return;
    // Whole notches of the vertical turn; the rest waits for the next turn. The sum is taken
    // wide and stays within a notch of the turn, so the quotient fits.
    const ganz::i128 summe = ganz::i128{radRest_} + achtel;
    const auto schritte = static_cast<std::int64_t>(summe / 120);
    radRest_ = static_cast<std::int64_t>(summe - ganz::i128{schritte} * 120);
    float dx = 10.0f * static_cast<float>(querAchtel) / 120.0f;
    float dy = 10.0f * static_cast<float>(achtel) / 120.0f;
    if (dx == 0 && shift) std::swap(dx, dy);
    rolle(schritte, dx, dy);
}

void Eingang::Raststufen(std::int64_t schritte, Ort p, Ort fenster) {
    if (schritte == 0) return;
    setze(p, fenster);
    if (!drueber()) return;
    rolle(schritte, 0.0f, schritte > 0 ? 10.0f : -10.0f);
}

void Eingang::rolle(std::int64_t schritte, float dx, float dy) {
    const float zoom = mal_->Zoom.load();
    if (schritte != 0) {
        // The cell under the pointer before the turn's own zoom step.
        const std::int64_t x = zelleBei(ort_->X, zoom), y = zelleBei(ort_->Y, zoom);
        schicke_([mal = mal_, schritte, x, y] { mal->innen().zeigerRad(schritte, x, y); });
    }
    RollEreignis r;
    static_cast<ZeigerEreignis&>(r) = *ort_;
    r.DX = dx;
    r.DY = dy;
    // On this thread, outside the order of the other input; not while the routine has taken the
    // wheel for its own use.
    if (!mal_->innen().eigenesRad_.load()) mal_->Scrolled(r);
}

// ---- keys ------------------------------------------------------------------------------------

void Eingang::namensWechsel(const std::string& name, bool unten) {
    schicke_([mal = mal_, name, unten] { mal->innen().tasteGehalten(name, unten); });
}

bool Eingang::TasteRunter(std::uint32_t ort, const std::string& name, bool wiederholung, Zustellung z) {
    bool namensWiederholung = false, gehalten = false;
    const auto da = std::find_if(tasten_.begin(), tasten_.end(), [&](const Taste& t) { return t.ort == ort; });
    // A repetition of a key pressed before the board saw it press is not taken as held.
    if (da == tasten_.end() && !wiederholung) {
        namensWiederholung = std::any_of(tasten_.begin(), tasten_.end(),
                                         [&](const Taste& t) { return t.name == name; });
        tasten_.push_back({ort, name});
        gehalten = !namensWiederholung;
    }
    if (z == Zustellung::Brett && (wiederholung || namensWiederholung)) z = Zustellung::Keine;
    if (!gehalten && z == Zustellung::Keine) return false;
    // The name held and the press delivered in one piece of work, in that order: one hand-over
    // to the event thread for a key.
    schicke_([mal = mal_, haken = z == Zustellung::Fenster ? haken_ : nullptr, name, gehalten, z] {
        stufen::merke(stufen::Stufe::Abgeholt);
        if (gehalten) mal->innen().tasteGehalten(name, true);
        switch (z) {
        case Zustellung::Brett: mal->KeyDown({name}); return;
        case Zustellung::Fenster:
            if (haken)
                haken({name});
            else
                mal->taste({name});
            return;
        case Zustellung::Keine: return;
        }
    });
    return true;
}

void Eingang::TasteHoch(std::uint32_t ort) {
    const auto da = std::find_if(tasten_.begin(), tasten_.end(), [&](const Taste& t) { return t.ort == ort; });
    if (da == tasten_.end()) return;
    const std::string name = std::move(da->name);
    tasten_.erase(da);
    if (std::none_of(tasten_.begin(), tasten_.end(), [&](const Taste& t) { return t.name == name; }))
        namensWechsel(name, false);
}

void Eingang::AlleTastenLos() {
    while (!tasten_.empty()) TasteHoch(tasten_.front().ort);
}

bool Eingang::TasteUnten(std::uint32_t ort) const {
    return std::any_of(tasten_.begin(), tasten_.end(), [&](const Taste& t) { return t.ort == ort; });
}

} // namespace wirkpult
