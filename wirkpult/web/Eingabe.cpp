#include "Eingabe.hpp"

#include <algorithm>
#include <utility>

#include "wirkpult/Bildpunkt.hpp"

namespace wirkpult::web {

namespace {
unsigned bitVon(Geste::Knopf k) {
    switch (k) {
    case Geste::Knopf::Primaer: return 1;
    case Geste::Knopf::Sekundaer: return 2;
    case Geste::Knopf::Mitte: return 4;
    case Geste::Knopf::Anderer: break;
    }
    return 0;
}
} // namespace

Webeingang::Webeingang(std::shared_ptr<Malflaeche> mal, std::shared_ptr<Ereignisfaden> faden)
    : mal_(std::move(mal)), faden_(std::move(faden)) {}

void Webeingang::Flaeche(float breite, float hoehe) { flaeche_ = {breite, hoehe}; }

bool Webeingang::drueber(Ort p) const { return p.X >= 0 && p.Y >= 0 && p.X < flaeche_.W && p.Y < flaeche_.H; }

void Webeingang::schicke(const std::vector<Geste::Folge>& folgen, Ort p, Ort fenster, Geste::Knopf k) {
    if (folgen.empty()) return;
    ZiehEreignis z;
    z.X = p.X;
    z.Y = p.Y;
    z.FensterX = fenster.X;
    z.FensterY = fenster.Y;
    z.DX = p.X - letzter_.X;
    z.DY = p.Y - letzter_.Y;
    faden_->Schicke([mal = mal_, folgen, z, k, zoom = mal_->Zoom.load()] {
        for (const Geste::Folge f : folgen) meldeFolge(*mal, f, z, k, zoom);
    });
}

void Webeingang::Bewegung(Ort p, Ort fenster) {
    if (p.X == letzter_.X && p.Y == letzter_.Y) return; // no movement
    schicke(geste_.Bewegung(knoepfe_ != 0), p, fenster, Geste::Knopf::Anderer);
    letzter_ = p;
}

void Webeingang::Druck(Geste::Knopf k, Ort p, Ort fenster) {
    knoepfe_ |= bitVon(k);
    schicke(geste_.Druck(k, drueber(p)), p, fenster, k);
    letzter_ = p;
}

void Webeingang::Los(Geste::Knopf k, Ort p, Ort fenster) {
    knoepfe_ &= ~bitVon(k);
    schicke(geste_.Loslassen(k, drueber(p)), p, fenster, k);
}

void Webeingang::Rad(int achtelX, int achtelY, bool shift, Ort p, Ort fenster) {
    if (achtelX == 0 && achtelY == 0) return;
    RollEreignis r;
    r.X = p.X;
    r.Y = p.Y;
    r.FensterX = fenster.X;
    r.FensterY = fenster.Y;
    r.DX = 10.0f * static_cast<float>(achtelX) / 120.0f;
    r.DY = 10.0f * static_cast<float>(achtelY) / 120.0f;
    if (r.DX == 0 && shift) std::swap(r.DX, r.DY);
    // The pointer's listeners hear whole notches, in the order of the other input, with the
    // cell under the pointer before the turn changes the zoom; finer messages add up. (The
    // browser hands over at most a few thousand eighths at a time, far inside int.)
    radRest_ += achtelY;
    const int schritte = radRest_ / 120;
    radRest_ -= schritte * 120;
    if (schritte != 0) {
        const float zoom = mal_->Zoom.load();
        const std::int64_t x = zelleBei(r.X, zoom), y = zelleBei(r.Y, zoom);
        faden_->Schicke([mal = mal_, schritte, x, y] { mal->zeigerRad(schritte, x, y); });
    }
    mal_->Scrolled(r); // on this thread, outside the order of the other input
}

void Webeingang::melde(const std::string& name, bool unten) {
    faden_->Schicke([mal = mal_, name, unten] { mal->tasteGehalten(name, unten); });
}

void Webeingang::TasteRunter(std::uint32_t ort, const std::string& name, bool wiederholung, Zustellung z) {
    // Held from the first press on, told ahead of the key's own delivery.
    const bool schonGehalten =
        std::any_of(gehalten_.begin(), gehalten_.end(), [&](const Gehalten& g) { return g.ort == ort; });
    if (!schonGehalten && !wiederholung) {
        gehalten_.push_back({ort, name});
        melde(name, true);
    }
    switch (z) {
    case Zustellung::Brett:
        if (!wiederholung) faden_->Schicke([mal = mal_, name] { mal->KeyDown({name}); });
        break;
    case Zustellung::Fenster:
        faden_->Schicke([mal = mal_, name] { mal->taste({name}); });
        break;
    case Zustellung::Keine:
        break;
    }
}

void Webeingang::TasteHoch(std::uint32_t ort) {
    const auto g = std::find_if(gehalten_.begin(), gehalten_.end(), [&](const Gehalten& x) { return x.ort == ort; });
    if (g == gehalten_.end()) return;
    melde(g->name, false);
    gehalten_.erase(g);
}

void Webeingang::AlleTastenLos() {
    for (const Gehalten& g : gehalten_) melde(g.name, false);
    gehalten_.clear();
}

} // namespace wirkpult::web
