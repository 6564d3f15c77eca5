// The drawing surface: owns the cell matrix and the lists of shapes, keyboard listeners and
// draggable entries, turns cells into pixels, and routes pointer, wheel and key input.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Ereignisse.hpp"
#include "Ganzzahl.hpp"
#include "Matrix.hpp"
#include "Oberflaeche.hpp"

namespace wirkpult {

// Receives the name of every delivered key.
class TastaturInterface {
public:
    virtual ~TastaturInterface() = default;
    virtual void TasteGedrueckt(const std::string& name) = 0;
};

// Decides about taps, grabs, drag steps and releases of a draggable entry. x, y are always
// the position of the entry's shape, never the pointer's.
class MausInterface {
public:
    virtual ~MausInterface() = default;
    virtual bool MitMausAngeklickt(const std::string& name, std::int64_t x, std::int64_t y) = 0;
    virtual bool MitMausLosgelassen(const std::string& name, std::int64_t x, std::int64_t y) = 0;
    virtual bool MitMausVerschoben(const std::string& name, std::int64_t x, std::int64_t y) = 0;
};

struct Verschiebbar;

inline constexpr std::uint16_t Schwarz = 0;
inline constexpr std::uint16_t Weiss = 65535;

// The board cell that a pixel or pointer coordinate shows at a zoom: the quotient in single
// precision, truncated toward zero (saturating, so any zoom value is safe).
inline std::int64_t zelleBei(float koordinate, float zoom) noexcept {
    return ganz::kappe(koordinate / zoom);
}

// The colour of a pixel whose cell is (x, y): set cells black, the frame (cell rows 0 and 499,
// columns 0 and 399, each line running on across the whole raster) black, the rest white.
inline std::uint16_t farbeDerZelle(const Matrix& m, std::int64_t x, std::int64_t y) noexcept {
    if (static_cast<std::uint64_t>(x) < static_cast<std::uint64_t>(Breite) &&
        static_cast<std::uint64_t>(y) < static_cast<std::uint64_t>(Hoehe) &&
        m.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)])
        return Schwarz;
    if (y == Hoehe - 1 || y == 0 || x == Breite - 1 || x == 0) return Schwarz;
    return Weiss;
}

// The render rule for device pixel (xx, yy) at a zoom.
inline std::uint16_t bildpunkt(const Matrix& m, float zoom, std::int64_t xx, std::int64_t yy) noexcept {
    return farbeDerZelle(m, zelleBei(static_cast<float>(xx), zoom), zelleBei(static_cast<float>(yy), zoom));
}

class Malflaeche {
public:
    // Fields in their documented order. The shared ones are guarded by the surface's lock
    // (sperre); user code that reaches into them directly takes that lock itself.
    std::shared_ptr<RasterInterface> Raster;
    std::shared_ptr<wirkpult::Matrix> Matrix;
    std::vector<std::shared_ptr<Geo>> Objekte;
    std::vector<std::shared_ptr<TastaturInterface>> Tasteninteressiert;
    std::vector<std::shared_ptr<Verschiebbar>> Klickbar;
    std::shared_ptr<Verschiebbar> Selektiert;
    bool Dragging = false;
    std::int64_t DragX = 0;
    std::int64_t DragY = 0;
    std::optional<ZiehEreignis> DragEv;
    std::atomic<float> Zoom{1.0f};
    std::shared_ptr<ZoomfeldInterface> Zoomfeld;
    std::atomic<bool> Zeichnen{true};

    // The lock of the fields above; never held while a listener or receiver runs.
    mutable std::mutex sperre;

    void SetzeRaster(std::shared_ptr<RasterInterface> ras);
    void SetzeZoomfeld(std::shared_ptr<ZoomfeldInterface> wis);

    // Appends o to Objekte; while Zeichnen is on, draws it into the current matrix and repaints.
    void Hinzu(std::shared_ptr<Geo> o);
    // Draws Objekte, then the shapes of Klickbar, into the current matrix; no repaint.
    void AlleZeichnen();
    // Empties Objekte and Klickbar, installs a fresh matrix, ends any drag; no repaint.
    void ZureckSetzen();
    // ZureckSetzen, then Repaint. The keyboard listeners stay.
    void Abwischen();
    // Drawing on, a fresh matrix with every shape drawn again, then Repaint.
    void NeuZeichen();
    // One refresh request for the raster; nothing without a raster.
    void Repaint();
    // Appends a keyboard listener (duplicates allowed; none is ever removed).
    void WillTasteninfo(std::shared_ptr<TastaturInterface> o);
    // The key routine: the key's name to every listener registered at this moment, in order.
    void taste(const TastenEreignis& k);

    void NeuerKreis(std::int64_t x, std::int64_t y, std::int64_t r);
    void NeuesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);
    void NeuerText(std::int64_t x, std::int64_t y, std::string text);

    // The per-pixel render callback: 0 black, 65535 white. w and h are not used.
    std::uint16_t zeichnen(std::int64_t xx, std::int64_t yy, std::int64_t w, std::int64_t h) const;

    // A consistent picture state: a copy of the cells and the zoom of one moment.
    struct Schnappschuss {
        wirkpult::Matrix Zellen;
        float Zoom = 1.0f;
    };
    void Schnappe(Schnappschuss& s) const;

    // Generic object operations, answered by the raster (neutral values without one).
    Masse MinSize() const;
    void Move(Ort o);
    Ort Position() const;
    void Resize(Masse m);
    Masse Size() const;
    void Hide();
    void Show();
    bool Visible() const;
    void Refresh();

    // Pointer, wheel, key and focus input.
    void Tapped(const ZeigerEreignis& pe);
    void TappedSecondary(const ZeigerEreignis& pe);
    void Dragged(const ZiehEreignis& pe);
    void DragEnd();
    void Scrolled(const RollEreignis& pe);
    void KeyDown(const TastenEreignis& k);
    void KeyUp(const TastenEreignis& k);
    void TypedKey(const TastenEreignis& k);
    void TypedRune(char32_t r);
    void FocusGained();
    void FocusLost();

private:
    void neuZeichnenGesperrt(); // NeuZeichen's work, with sperre held
};

// A surface in its initial state; usable without a window (Repaint then does nothing).
std::shared_ptr<Malflaeche> NewMalflaeche();

// The render callback of a surface that may be missing: black for every pixel without one.
std::uint16_t zeichnenVon(const Malflaeche* m, std::int64_t xx, std::int64_t yy, std::int64_t w, std::int64_t h);

} // namespace wirkpult
