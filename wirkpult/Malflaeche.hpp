// The drawing surface: the store of what lies on the board (the cell matrix and the lists of
// shapes, keyboard listeners and draggable entries), guarded by one lock of its own, with the
// operations that change it, turn it into the picture and route input into it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Ereignisse.hpp"
#include "Hoerer.hpp"
#include "Matrix.hpp"
#include "Oberflaeche.hpp"

namespace wirkpult {

struct Verschiebbar;
struct Punkt;
struct Linie;
struct Kreis;
struct Rechteck;
struct Text;
struct VollesRechteck;
struct VollerKreis;
struct Mittelkreis;
struct VollerMittelkreis;

// A click as MausGeklickt hands it over: the button ("Links", "Rechts", "Mitte") and the board
// cell under the pointer; without a click Knopf is empty and the Klick false.
struct Klick {
    std::string Knopf;
    std::int64_t X = 0;
    std::int64_t Y = 0;
    explicit operator bool() const noexcept { return !Knopf.empty(); }
};

class Malflaeche {
public:
    Malflaeche();
    ~Malflaeche();
    Malflaeche(const Malflaeche&) = delete;
    Malflaeche& operator=(const Malflaeche&) = delete;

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

    // The lock of the fields above; never held while a listener or receiver runs. A shape's
    // own operations (drawing, hit test) run with it held: a call from inside them back into
    // this surface is refused with a message rather than waiting for itself.
    mutable std::mutex sperre;

    void SetzeRaster(std::shared_ptr<RasterInterface> ras);
    void SetzeZoomfeld(std::shared_ptr<ZoomfeldInterface> wis);

    // Appends o to Objekte; while Zeichnen is on, draws it into the current matrix and repaints.
    void Hinzu(std::shared_ptr<Geo> o);
    // Draws Objekte, then the shapes of Klickbar, into the current matrix; no repaint.
    void AlleZeichnen();
    // Empties Objekte and Klickbar, installs a fresh matrix, ends any drag; no repaint. Abwischen:
    // the same, then Repaint (the keyboard listeners stay). NeuZeichen: drawing on, a fresh
    // matrix with every shape drawn again, then Repaint. Repaint: one refresh request for the
    // raster (nothing without one).
    void ZureckSetzen();
    void Abwischen();
    void NeuZeichen();
    void Repaint();
    // Appends a keyboard listener (duplicates allowed; none is ever removed).
    void WillTasteninfo(std::shared_ptr<TastaturInterface> o);
    // The key routine: the key's name to every listener registered at this moment, in order.
    void taste(const TastenEreignis& k);

    // Each makes one shape, passes it to Hinzu and hands it back (nullptr where Hinzu refused
    // it), so that it can be moved, changed or removed later.
    std::shared_ptr<Kreis> NeuerKreis(std::int64_t x, std::int64_t y, std::int64_t r);
    std::shared_ptr<Rechteck> NeuesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);
    std::shared_ptr<Text> NeuerText(std::int64_t x, std::int64_t y, std::string text);

    // The per-pixel render callback: 0 black, 65535 white. w and h are not used.
    std::uint16_t zeichnen(std::int64_t xx, std::int64_t yy, std::int64_t w, std::int64_t h) const;

    // A copy of the cells and the zoom of one moment.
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

    // ---- operations for learners (Wirkpult.hpp forwards to them) ---------------------------

    // A pointer listener (duplicates allowed; none is ever removed).
    void WillMausinfo(std::shared_ptr<ZeigerInterface> o);
    // The cell under the pointer when it was last over the board or moved with a button held
    // (so it may lie off the board), (0, 0) before the first movement; whether one of the
    // three buttons is down; whether the key of this name is held now (any number at once).
    // Any thread.
    std::int64_t MausX() const noexcept;
    std::int64_t MausY() const noexcept;
    bool MausGedrueckt() const noexcept;
    bool TasteGehalten(const std::string& name) const;
    // What polling at its own pace cannot miss: whether the key of this name went down since the
    // last question about it; the oldest click (a button pressed over the board) not yet handed
    // out, of the last 64. Any thread. A small letter names its key ("w" is "W"); another name
    // the window never gives is told once, with the nearest real ones, and is never held.
    bool TasteGetippt(const std::string& name);
    Klick MausGeklickt();
    // true: the wheel is the routine's own, it no longer zooms (RadGedreht hears every notch);
    // false: it zooms again.
    void EigenesRad(bool an = true);

    // More shapes, each added as Hinzu adds and handed back: a cell, a line with both ends,
    // filled shapes, and circles placed by their centre.
    std::shared_ptr<Punkt> NeuerPunkt(std::int64_t x, std::int64_t y);
    std::shared_ptr<Linie> NeueLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    std::shared_ptr<VollesRechteck> NeuesVollesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);
    std::shared_ptr<VollerKreis> NeuerVollerKreis(std::int64_t x, std::int64_t y, std::int64_t r);
    std::shared_ptr<Mittelkreis> NeuerMittelkreis(std::int64_t mx, std::int64_t my, std::int64_t r);
    std::shared_ptr<VollerMittelkreis> NeuerVollerMittelkreis(std::int64_t mx, std::int64_t my, std::int64_t r);
    // Removes every occurrence of o from Objekte and every draggable entry whose Objekt is o
    // (a drag of it ends, as with a wipe), then redraws while drawing is on.
    void LoescheObjekt(const std::shared_ptr<Geo>& o);
    // Puts o at (x, y) under the surface's lock, so that no redraw sees it half moved, and
    // redraws where it was and is while drawing is on (at a cost that does not grow with the
    // shapes far from it). o need not be listed.
    void VerschiebeObjektNach(const std::shared_ptr<Geo>& o, std::int64_t x, std::int64_t y);
    // Gives the text t new content, redrawn at once.
    void AendereText(const std::shared_ptr<Text>& t, std::string text);
    // The topmost shape whose hit test contains cell (x, y) (the draggable entries' shapes lie
    // above the others, later ones above earlier ones), or nullptr.
    std::shared_ptr<Geo> ObjektBei(std::int64_t x, std::int64_t y) const;
    // The paint layer: cells stamped onto the board until Abwischen, without a shape for each: a
    // cell, a line of cells, a filled circle around (mx, my) (a brush; radius 0 is one cell).
    void Male(std::int64_t x, std::int64_t y);
    void MaleLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    void MaleKreis(std::int64_t mx, std::int64_t my, std::int64_t r);
    // false: additions are recorded, not shown; true: NeuZeichen, all of it in one repaint.
    void SetZeichnen(bool an);
    // 7 cells per byte less the blank column after the last one; 0 for "" (saturating).
    static std::int64_t Textlaenge(const std::string& text);
    // Appends a draggable entry for o (not to Objekte) and draws it while drawing is on; without
    // a receiver the entry gets a Ziehbar, which accepts every step. None for a missing o.
    std::shared_ptr<Verschiebbar> NeuesElementHinzu(std::string name, std::shared_ptr<Geo> o,
                                                    std::shared_ptr<MausInterface> empfaenger = nullptr);

    // Interactive shapes: each waits until the user has placed the shape with the mouse, adds it
    // like Hinzu and returns it. Meanwhile taps, drags and a text's keys go to the placing, which
    // is shown on top of the board (also while drawing is off); a tap places the one-cell form;
    // placings from several threads take turns. From a listener or receiver (the thread whose
    // input it would wait for) nullptr at once. Point: tap, or drag and release. Line: press at
    // one end, drag to the other. Circle: press at the centre, drag out the radius (rounded).
    // Rectangle: corner to corner. Text: tap at the baseline's start (again to move it), type,
    // Return ends; letters small, a Shift before one makes a capital, CapsLock toggles, digits,
    // "Space" and punctuation give their character, "BackSpace" removes one, other keys are
    // swallowed, and no key reaches a listener while typing.
    std::shared_ptr<Punkt> NeuerPunktInteraktiv();
    std::shared_ptr<Linie> NeueLinieInteraktiv();
    std::shared_ptr<Kreis> NeuerKreisInteraktiv();
    std::shared_ptr<Rechteck> NeuesRechteckInteraktiv();
    std::shared_ptr<Text> NeuerTextInteraktiv();
    // Whether an interactive shape waits to be placed.
    bool WartetAufPlatzierung() const;

    // The surface's engine (the index, the paint layer, the placing, the pointer's and keys'
    // state, what the window layers use besides the above), in a header the library keeps.
    class Innen;
    Innen& innen() const noexcept { return *innen_; }

private:
    std::unique_ptr<Innen> innen_;
};

// A surface in its initial state; usable without a window (Repaint then does nothing).
std::shared_ptr<Malflaeche> NewMalflaeche();

// The render callback of a surface that may be missing: black for every pixel without one.
std::uint16_t zeichnenVon(const Malflaeche* m, std::int64_t xx, std::int64_t yy, std::int64_t w, std::int64_t h);

} // namespace wirkpult
