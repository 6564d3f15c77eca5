// The surface as an object: made, wired to its window's raster and zoom field, telling where
// exceptions go, and answering the generic object operations through its raster.
#include "wirkpult/Malflaeche.hpp"

#include <utility>

#include "wirkpult/Meldung.hpp"
#include "wirkpult/Stufen.hpp"
#include "wirkpult/flaeche/Formindex.hpp"
#include "wirkpult/flaeche/Innen.hpp"
#include "wirkpult/flaeche/Platzierung.hpp"
#include "wirkpult/flaeche/Wache.hpp"

namespace wirkpult {

// Only stores the reference to the surface, which is still being constructed when it passes itself
// in here.
Malflaeche::Innen::Innen(Malflaeche& flaeche)
    : m(flaeche), index_(std::make_unique<Formindex>()), reserve_(std::make_unique<Formindex>()) {}

// Defined here because the header only forward-declares Formindex, and destroying its unique_ptr
// needs the complete type.
Malflaeche::Innen::~Innen() = default;

Malflaeche::Malflaeche() : innen_(std::make_unique<Innen>(*this)) {}

Malflaeche::~Malflaeche() = default;

std::shared_ptr<Malflaeche> NewMalflaeche() {
    auto m = std::make_shared<Malflaeche>();
    m->Matrix = NewMatrix();
    return m;
}

// Sets the documented field and a second copy under teileSperre_, which raster() reads without
// waiting for a redraw. teileSperre_ is taken after the surface's lock; if the guard refuses, both
// copies keep their old value.
void Malflaeche::SetzeRaster(std::shared_ptr<RasterInterface> ras) {
    Innen& innen = *innen_;
    Wache w(innen, "SetzeRaster");
    if (!w) return;
    std::lock_guard t(innen.teileSperre_);
    // Copied first, moved second: the other way round the field would end up null.
    Raster = ras;
    innen.raster_ = std::move(ras);
}

void Malflaeche::SetzeZoomfeld(std::shared_ptr<ZoomfeldInterface> wis) {
    Innen& innen = *innen_;
    Wache w(innen, "SetzeZoomfeld");
    if (!w) return;
    std::lock_guard t(innen.teileSperre_);
    Zoomfeld = wis;
    innen.zoomfeld_ = std::move(wis);
}

std::shared_ptr<ZoomfeldInterface> Malflaeche::Innen::zoomfeld() const {
    std::lock_guard t(teileSperre_);
    return zoomfeld_;
}

// Returns an owning copy, so the raster outlives the call even if SetzeRaster replaces it
// meanwhile.
std::shared_ptr<RasterInterface> Malflaeche::Innen::raster() const {
    std::lock_guard t(teileSperre_);
    return raster_;
}

void Malflaeche::Innen::setzeAusnahmeziel(std::function<void(const std::string&, const std::string&)> ziel) {
    std::lock_guard t(teileSperre_);
    ausnahmeZiel_ = std::move(ziel);
}

// The target is copied under the lock and called after it is released, so it may itself call
// setzeAusnahmeziel or raster() without deadlock.
void Malflaeche::Innen::meldeAusnahme(const std::string& wo, std::exception_ptr e) const {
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

void Malflaeche::Repaint() {
    Innen& innen = *innen_;
    // Asked for from outside, perhaps after cells were set in the matrix directly: all of it.
    {
        std::lock_guard n(innen.neuSperre_);
        // The next snapshot that takes over only changes then compares every cell, including those
        // set unrecorded.
        innen.neu_ = Bereich::brett();
        innen.seitFrisch_ = Bereich::brett();
    }
    // Called with neuSperre_ released, since a snapshot taken during the refresh locks it too.
    innen.auffrischen();
}

// Without a raster the request is dropped, but the recorded changes stay in neu_ until a snapshot
// takes them.
void Malflaeche::Innen::auffrischen() const {
    stufen::merke(stufen::Stufe::Auffrischen);
    if (auto r = raster()) r->Refresh();
}

namespace {
std::shared_ptr<RasterInterface> rasterVon(const Malflaeche& m) { return m.innen().raster(); }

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

// Marks the whole board as changed, unlike auffrischen, which only passes the request on.
void Malflaeche::Refresh() { Repaint(); }

} // namespace wirkpult
