#include "wirkpult/flaeche/Formindex.hpp"

#include <algorithm>

namespace wirkpult {

namespace {

// Tiles of 8 x 8 cells: 50 across, 63 down (the last row of tiles reaches past the board). A
// small change reads the entries of a few tiles; larger tiles hold more shapes that it misses.
constexpr std::int64_t kachel = 8;
constexpr std::int64_t kachelnQuer = (Breite + kachel - 1) / kachel;
constexpr std::int64_t kachelnHoch = (Hoehe + kachel - 1) / kachel;

} // namespace

Bereich rahmenDer(const Matrix& m) {
    Bereich b;
    for (std::int64_t x = 0; x < Breite; ++x) {
        const auto& spalte = m.Punkte[static_cast<std::size_t>(x)];
        const auto erste = std::find(spalte.begin(), spalte.end(), true);
        if (erste == spalte.end()) continue;
        const auto letzte = std::find(spalte.rbegin(), spalte.rend(), true);
        const std::int64_t y0 = erste - spalte.begin(), y1 = spalte.rend() - letzte - 1;
        b = b.mit({x, y0, x, y1});
    }
    return b;
}

Formindex::Formindex() : kacheln_(static_cast<std::size_t>(kachelnQuer * kachelnHoch)) {}

void Formindex::leere() {
    plaetze_.clear();
    frei_.clear();
    nachForm_.clear();
    for (auto& k : kacheln_) k.clear();
    eintraege_ = lebend_ = 0;
}

namespace {
// How many tiles a box covers.
std::size_t kachelnVon(const Bereich& b) {
    if (b.leer()) return 0;
    return static_cast<std::size_t>((b.y1 / kachel - b.y0 / kachel + 1) * (b.x1 / kachel - b.x0 / kachel + 1));
}
} // namespace

void Formindex::lege(std::uint32_t p) {
    const Platz& pl = plaetze_[p];
    if (pl.rahmen.leer()) return;
    for (std::int64_t ky = pl.rahmen.y0 / kachel; ky <= pl.rahmen.y1 / kachel; ++ky)
        for (std::int64_t kx = pl.rahmen.x0 / kachel; kx <= pl.rahmen.x1 / kachel; ++kx)
            kacheln_[static_cast<std::size_t>(ky * kachelnQuer + kx)].push_back({p, pl.stand});
    const std::size_t n = kachelnVon(pl.rahmen);
    eintraege_ += n;
    lebend_ += n;
    // Stale entries go while a tile is read, but a tile may go unread for long (a search that
    // stops early, a part of the board no change reaches) while shapes move to and fro across
    // it. Once they outnumber the live ones, every tile is swept: the entries stay within twice
    // what the board holds, at a cost spread over the moves that made them.
    if (eintraege_ > 2 * lebend_ + kacheln_.size()) kehre();
}

void Formindex::vergiss(const Platz& pl) { lebend_ -= kachelnVon(pl.rahmen); }

void Formindex::kehre() {
    for (auto& k : kacheln_) {
        const auto weg = std::remove_if(k.begin(), k.end(), [this](const Eintrag& e) {
            const Platz& pl = plaetze_[e.platz];
            return e.stand != pl.stand || !pl.form;
        });
        k.erase(weg, k.end());
        // A tile that once held many shapes gives its room back.
        if (k.capacity() > 2 * k.size() + 16) k.shrink_to_fit();
    }
    eintraege_ = lebend_;
}

std::uint32_t Formindex::fuege(const std::shared_ptr<Geo>& g, const Bereich& b) {
    const auto da = nachForm_.find(g.get());
    if (da != nachForm_.end()) {
        ++plaetze_[da->second].anzahl;
        return da->second;
    }
    std::uint32_t p;
    if (!frei_.empty()) {
        p = frei_.back();
        frei_.pop_back();
    } else {
        p = static_cast<std::uint32_t>(plaetze_.size());
        plaetze_.emplace_back();
    }
    Platz& pl = plaetze_[p];
    pl.form = g;
    pl.rahmen = b;
    ++pl.stand;
    pl.anzahl = 1;
    nachForm_.emplace(g.get(), p);
    lege(p);
    return p;
}

void Formindex::setzePlatz(std::uint32_t p, const Bereich& b) {
    Platz& pl = plaetze_[p];
    if (pl.rahmen == b) return;
    vergiss(pl);
    pl.rahmen = b;
    ++pl.stand;
    lege(p);
}

void Formindex::entferne(const Geo* g) {
    const auto da = nachForm_.find(g);
    if (da == nachForm_.end()) return;
    Platz& pl = plaetze_[da->second];
    vergiss(pl);
    pl.form.reset();
    ++pl.stand; // its entries in the tiles are stale from now on
    pl.anzahl = 0;
    frei_.push_back(da->second);
    nachForm_.erase(da);
}

bool Formindex::setze(const Geo* g, const Bereich& b) {
    const auto da = nachForm_.find(g);
    if (da == nachForm_.end()) return false;
    setzePlatz(da->second, b);
    return true;
}

std::optional<Bereich> Formindex::rahmen(const Geo* g) const {
    const auto da = nachForm_.find(g);
    if (da == nachForm_.end()) return std::nullopt;
    return plaetze_[da->second].rahmen;
}

bool Formindex::in(const Bereich& b, std::vector<std::shared_ptr<Geo>>& aus, std::size_t hoechstens) {
    if (b.leer()) return true;
    std::size_t gefunden = 0;
    const std::uint64_t suche = ++suche_;
    for (std::int64_t ky = b.y0 / kachel; ky <= b.y1 / kachel; ++ky) {
        for (std::int64_t kx = b.x0 / kachel; kx <= b.x1 / kachel; ++kx) {
            auto& k = kacheln_[static_cast<std::size_t>(ky * kachelnQuer + kx)];
            // Stale entries (of shapes moved or removed since) go while the tile is read.
            std::size_t behalten = 0;
            for (const Eintrag& e : k) {
                Platz& pl = plaetze_[e.platz];
                if (e.stand != pl.stand || !pl.form) continue;
                k[behalten++] = e;
                if (gefunden > hoechstens || pl.gesehen == suche || !pl.rahmen.schneidet(b)) continue;
                pl.gesehen = suche;
                if (++gefunden <= hoechstens) aus.push_back(pl.form);
            }
            eintraege_ -= k.size() - behalten;
            k.resize(behalten);
            if (gefunden > hoechstens) return false;
        }
    }
    return true;
}

void Formindex::alle(std::vector<std::shared_ptr<Geo>>& aus) const {
    for (const Platz& pl : plaetze_)
        if (pl.form) aus.push_back(pl.form);
}

} // namespace wirkpult
