// The drawing surface: the store of what lies on the board (the cell matrix and the lists of
// shapes, keyboard listeners and draggable entries), guarded by one lock of its own, with the
// operations that change it, turn it into the picture and route input into it.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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
class Platzierung;
enum class Platzart;
class Bildrechnung;
class Formindex;
struct Bereich;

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
    // The same moment taken straight into the bulk picture computation.
    void Schnappe(Bildrechnung& r) const;
    // Schnappe for the window's painting, which must not wait long: other threads step aside
    // while it tries, and it gives up after geduld. True when r holds the moment. With
    // geaendert, only the cells changed since the painting's last snapshot are taken over (r
    // holds the others from before), and geaendert says where they took another value (the
    // rectangle around them; r.geaenderteTeile() has the parts).
    bool versucheSchnappe(Bildrechnung& r, std::chrono::microseconds geduld, Bereich* geaendert = nullptr) const;
    // Where cells changed since the painting's last snapshot; any thread, never waits for sperre.
    void geaendertBisher(Bereich& b) const;
    // For the benchmarks: measure how long the surface holds its lock from now on (off: not),
    // and how long the share `anteil` of the holds measured at most lasted (0.5: the median,
    // 1.0: the longest; to within a fifth). Costs one load of a flag per hold while off.
    void messeSperre(bool an);
    std::chrono::nanoseconds sperrdauer(double anteil) const;
    // The zoom field and the raster, as last set (none before), read without the surface's
    // lock: the wheel and the repaint requests never wait for a redraw.
    std::shared_ptr<ZoomfeldInterface> zoomfeld() const;
    std::shared_ptr<RasterInterface> raster() const;
    // Where an exception thrown by a listener, a receiver or a shape during input goes: wo names
    // the call ("TasteGedrueckt", ...), was is its message. Without a target it is only told
    // on standard error. The input goes on either way.
    void setzeAusnahmeziel(std::function<void(const std::string& wo, const std::string& was)> ziel);
    // Hands an exception that escaped user code called by `wo` to that target.
    void meldeAusnahme(const std::string& wo, std::exception_ptr e) const;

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

    // The pointer and held keys, as the window's input gives them, on the event thread in
    // input order (internal: the gesture rule and the window call them). A press, movement or
    // release updates the pointer's state and goes to the pointer listeners; a press also
    // anchors a shape being placed. tasteGehalten records a key going down or up; going up, it
    // tells the listeners that hear releases.
    // (The cells of these at the zoom of the moment of the input.)
    void zeigerDruck(const std::string& knopf, const ZeigerEreignis& pe, float zoom);
    void zeigerBewegung(const ZeigerEreignis& pe, float zoom);
    void zeigerLos(const std::string& knopf, const ZeigerEreignis& pe, float zoom);
    // The wheel's notches with the cell the pointer was over when the wheel turned (the turn
    // itself may change the zoom before this runs).
    void zeigerRad(std::int64_t schritte, std::int64_t x, std::int64_t y);
    void tasteGehalten(const std::string& name, bool unten);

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

private:
    class Wache;
    friend class Wache;

    bool hinzu(std::shared_ptr<Geo> o, const char* op);
    // The pointer at pe, with the buttons unten now down and oben up: its state, then each
    // pointer listener told through melde (as the listener operation wo).
    void zeiger(const ZeigerEreignis& pe, float zoom, unsigned unten, unsigned oben, const char* wo,
                const std::function<void(ZeigerInterface&, std::int64_t, std::int64_t)>& melde);
    // The picture's cells anew, with sperre held (through w), the drawing switch left alone:
    // everywhere (ganzNeu, which also files every shape anew), or within r only (bereichNeu,
    // which falls back on ganzNeu where too many shapes reach r or the lists were changed from
    // outside). ganzNeu lets go of the lock between pieces of its work.
    // Both give up where drawing is switched off meanwhile (a routine then builds its picture
    // unseen), unless auchOhneZeichnen (a placing, which is shown in any case).
    void ganzNeu(Wache& w, bool auchOhneZeichnen = false);
    void bereichNeu(Wache& w, const Bereich& r, bool auchOhneZeichnen = false);
    // Where o draws now, from its kind or, for a learner's own shape, from drawing it aside.
    Bereich rahmen(const Geo& o);
    // Whether the index holds the lists as they are (nobody reached into them since).
    bool indexPasst() const;
    // o has moved (or changed), from vorher (where the index had it; none: not listed): files
    // it anew and redraws both places while drawing is on.
    void bewegt(Wache& w, const Geo& o, const std::optional<Bereich>& vorher);
    // Changes o in place (aendern, under the lock) and redraws where it was and is now.
    template <class Aenderung>
    void aendereAnOrt(const char* op, Geo& o, Aenderung aendern);
    // Stamps the cells of form onto the paint layer and, while drawing is on, the board.
    void stemple(const char* op, const Geo& form);
    // Records a change of the cells in r for the next picture (and counts it, for ganzNeu).
    void geaendert(const Bereich& r);
    // The refresh request for the changes recorded (Repaint asks for the whole picture).
    void auffrischen();
    template <class T>
    std::shared_ptr<T> platziere(Platzart art, const char* op);
    // After the placing saw an event: finish it if complete, show the picture, then unlock.
    void platzWeiter(Wache& w);
    // Whether v is a complete entry that is still listed in Klickbar (with sperre held).
    bool gelistet(const std::shared_ptr<Verschiebbar>& v) const;

    std::shared_ptr<Platzierung> platz_; // the placing waited for, if any; guarded by sperre
    std::atomic<bool> platzWartet_{false}; // platz_ is set, readable without the lock
    mutable std::atomic<int> vorrang_{0};  // threads in versucheSchnappe: the others step aside
    mutable std::atomic<int> wartende_{0}; // threads waiting for sperre: who has just had it waits

    // Raster and Zoomfeld as last set, and the exception target, for readers that must not
    // take sperre.
    mutable std::mutex teileSperre_;
    std::shared_ptr<RasterInterface> raster_;
    std::shared_ptr<ZoomfeldInterface> zoomfeld_;
    std::function<void(const std::string&, const std::string&)> ausnahmeZiel_;

    std::vector<std::shared_ptr<ZeigerInterface>> zeigerHoerer_; // guarded by sperre
    std::atomic<std::int64_t> mausX_{0}, mausY_{0};
    std::atomic<unsigned> knoepfe_{0}; // the buttons down, one bit each
    mutable std::mutex tastenSperre_;
    std::vector<std::string> gehalten_; // the keys down, guarded by tastenSperre_
    // The drawing: the shapes filed by where they draw, the paint layer, and a count of the
    // changes, guarded by sperre; zeichner_ lets one redraw in pieces run at a time.
    std::unique_ptr<Formindex> index_, reserve_; // the index, and a spare one to build anew
    bool indexGueltig_ = true;
    // Where the index files each entry of Objekte and of Klickbar, position by position.
    std::vector<std::uint32_t> plaetzeObjekte_, plaetzeKlick_;
    std::unique_ptr<wirkpult::Matrix> schicht_;     // the paint layer; none until the first stamp
    std::unique_ptr<wirkpult::Matrix> probe_;       // for the boxes of learners' own shapes
    std::uint64_t stand_ = 0;
    std::mutex zeichner_;
    mutable std::shared_ptr<wirkpult::Matrix> frei_; // the matrix given up, until the lock is free
    std::shared_ptr<wirkpult::Matrix> frischeMatrix(const wirkpult::Matrix& vorlage);
    void ersetzeMatrix(std::shared_ptr<wirkpult::Matrix> neu);
    mutable std::atomic<bool> messen_{false};
    static constexpr std::size_t anzahlHalteklassen = 160; // up to some 10^12 ns
    static std::size_t halteklasse(std::int64_t ns) noexcept;
    mutable std::array<std::atomic<std::uint64_t>, anzahlHalteklassen> haltezeiten_{};
    bool ganzNeuLaeuft_ = false;            // a full redraw in pieces is under way ...
    std::thread::id ganzNeuFaden_;          // ... on this thread
    mutable std::condition_variable ganzNeuFertig_;
    std::unique_ptr<Bereich> vorschau_;             // where the placing's preview was drawn
    std::unique_ptr<Bereich> neu_;                  // the cells changed since the last picture
    mutable std::mutex neuSperre_;                  // for neu_, besides sperre (the painting reads it)

    bool tippSchlucken_ = false;         // the tap that follows a placing's drag release is its own
    std::condition_variable platzWecker_;
};

// A surface in its initial state; usable without a window (Repaint then does nothing).
std::shared_ptr<Malflaeche> NewMalflaeche();

// The render callback of a surface that may be missing: black for every pixel without one.
std::uint16_t zeichnenVon(const Malflaeche* m, std::int64_t xx, std::int64_t yy, std::int64_t w, std::int64_t h);

} // namespace wirkpult
