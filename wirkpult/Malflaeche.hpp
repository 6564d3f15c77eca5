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

    // Each makes one shape, passes it to Hinzu and hands it back (nullptr where Hinzu refused
    // it), so that it can be moved, changed or removed later.
    std::shared_ptr<Kreis> NeuerKreis(std::int64_t x, std::int64_t y, std::int64_t r);
    std::shared_ptr<Rechteck> NeuesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);
    std::shared_ptr<Text> NeuerText(std::int64_t x, std::int64_t y, std::string text);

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

    // ---- operations for learners ----------------------------------------------------------

    // Registers a pointer listener (duplicates allowed; none is ever removed).
    void WillMausinfo(std::shared_ptr<ZeigerInterface> o);
    // The board cell under the pointer when it was last over the board or moved with a button
    // held (so it may lie off the board); (0, 0) before the first movement. Any thread.
    std::int64_t MausX() const noexcept;
    std::int64_t MausY() const noexcept;
    // Whether one of the pointer's three buttons is down.
    bool MausGedrueckt() const noexcept;
    // Whether the key of this name (as TasteGedrueckt hears it) is held down now. Any number of
    // keys may be held at once; a key held while the repetition of another goes on stays held.
    bool TasteGehalten(const std::string& name) const;

    // Adds a single cell at (x, y), drawn and shown as Hinzu does.
    std::shared_ptr<Punkt> NeuerPunkt(std::int64_t x, std::int64_t y);
    // Adds a Linie from (x1, y1) to (x2, y2), both ends drawn.
    std::shared_ptr<Linie> NeueLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    // Removes every occurrence of o from Objekte and every draggable entry whose Objekt is o
    // (a drag of such an entry ends, as with a wipe); then, while drawing is on, rebuilds the
    // picture and repaints. A shape that is not on the board changes nothing.
    void LoescheObjekt(const std::shared_ptr<Geo>& o);
    // Puts o at (x, y) with SetX, SetY under the surface's lock, so that no redraw sees it half
    // moved; then, while drawing is on, redraws where it was and where it is and repaints (the
    // picture is what a full rebuild gives, at a cost that does not grow with the number of
    // other shapes far from it). o need not be listed.
    void VerschiebeObjektNach(const std::shared_ptr<Geo>& o, std::int64_t x, std::int64_t y);
    // Filled shapes and circles placed by their centre, added and handed back like the others.
    std::shared_ptr<VollesRechteck> NeuesVollesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);
    std::shared_ptr<VollerKreis> NeuerVollerKreis(std::int64_t x, std::int64_t y, std::int64_t r);
    std::shared_ptr<Mittelkreis> NeuerMittelkreis(std::int64_t mx, std::int64_t my, std::int64_t r);
    std::shared_ptr<VollerMittelkreis> NeuerVollerMittelkreis(std::int64_t mx, std::int64_t my, std::int64_t r);
    // Gives the text t new content, redrawn at once (a score that counts up).
    void AendereText(const std::shared_ptr<Text>& t, std::string text);
    // The topmost shape whose hit test contains cell (x, y): the draggable entries' shapes lie
    // above the other shapes, later ones above earlier ones; nullptr where there is none.
    std::shared_ptr<Geo> ObjektBei(std::int64_t x, std::int64_t y) const;
    // The paint layer: cells stamped onto the board that stay until Abwischen, without a shape
    // for each (a drawing program's strokes). Male stamps cell (x, y), MaleLinie the cells of
    // a line from (x1, y1) to (x2, y2); cells off the board are dropped.
    void Male(std::int64_t x, std::int64_t y);
    void MaleLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    // false: drawing off, additions are recorded but not shown. true: NeuZeichen, so everything
    // recorded meanwhile appears in one repaint.
    void SetZeichnen(bool an);
    // The drawn width of a text in cells: 7 per byte less the blank column after the last one,
    // 0 for the empty text (saturating, for texts beyond any real size).
    static std::int64_t Textlaenge(const std::string& text);

    // Appends a draggable entry for o under name to Klickbar and, while drawing is on, draws o
    // and repaints; o does not go into Objekte. Without a receiver (nullptr) the entry gets a
    // Ziehbar of its own, which accepts every step. Returns the entry; none for a missing o.
    std::shared_ptr<Verschiebbar> NeuesElementHinzu(std::string name, std::shared_ptr<Geo> o,
                                                    std::shared_ptr<MausInterface> empfaenger = nullptr);

    // Interactive shapes. Each call waits until the user has placed the shape with the mouse,
    // adds it to Objekte like Hinzu and returns it. While a placing waits, taps, drags and the
    // keys of a text being typed go to it and not to the draggable entries or the listeners;
    // the shape is shown while it is dragged, on top of the board (also while drawing is off:
    // the picture is then rebuilt from everything recorded). A tap places the one-cell form of
    // any shape. Placings from several threads take turns. Called from a keyboard listener or
    // mouse receiver, that is on the thread whose input the placing waits for, the call
    // returns nullptr at once instead of waiting forever.

    // Tap where the point goes, or drag it there and release.
    std::shared_ptr<Punkt> NeuerPunktInteraktiv();
    // Press at one end, drag, release at the other.
    std::shared_ptr<Linie> NeueLinieInteraktiv();
    // Press at the centre and drag: the radius is the distance to the pointer, rounded.
    std::shared_ptr<Kreis> NeuerKreisInteraktiv();
    // Press at one corner, drag to the opposite one (in any direction), release.
    std::shared_ptr<Rechteck> NeuesRechteckInteraktiv();
    // Tap at the start of the baseline (a later tap moves it), then type; Return ends the text.
    // Letters come small, a Shift key before one makes it a capital, CapsLock switches capitals
    // on and off; digits, "Space" and punctuation keys give their character, "BackSpace"
    // removes the last one, other keys are swallowed. While typing, no key reaches a listener.
    std::shared_ptr<Text> NeuerTextInteraktiv();
    // Whether an interactive shape is waiting to be placed.
    bool WartetAufPlatzierung() const;

    // The surface's engine: its lock's helpers, the shape index, the paint layer, the placing
    // waited for, the pointer's and the keys' state, and the operations the window layers and
    // the board object use besides the ones above. Declared in a header the library keeps to
    // itself.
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
