// The surface's engine, which the library keeps to itself: the state behind the documented
// fields and the operations that the window layers, the board's way in and the board object
// use besides the public ones. The files of wirkpult/flaeche/ make up the surface, each one
// job of it.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "wirkpult/Bereich.hpp"
#include "wirkpult/Malflaeche.hpp"
#include "wirkpult/flaeche/Aufpasser.hpp"

namespace wirkpult {

class Bildrechnung;
class Formindex;
class Platzierung;
enum class Platzart;
class Wache;

class Malflaeche::Innen {
public:
    explicit Innen(Malflaeche& flaeche);
    ~Innen();
    Innen(const Innen&) = delete;
    Innen& operator=(const Innen&) = delete;

    Malflaeche& m; // the surface whose documented fields go with this state

    // ---- for the window layers -----------------------------------------------------------

    // The moment's cells and zoom taken straight into the bulk picture computation.
    void schnappe(Bildrechnung& r);
    // schnappe for the window's painting, which must not wait long: other threads step aside
    // while it tries, and it gives up after geduld. True when r holds the moment. With
    // geaendert, only the cells changed since the painting's last snapshot are taken over (r
    // holds the others from before), and geaendert says where they took another value (the
    // rectangle around them; r.geaenderteTeile() has the parts).
    bool versucheSchnappe(Bildrechnung& r, std::chrono::microseconds geduld, Bereich* geaendert = nullptr);
    // The cells of one moment copied into ziel, if the surface comes free by frist (false: it
    // stayed taken, ziel is left alone). For the bench, whose test must not hang on a shape
    // whose drawing never ends.
    bool schnappeBis(wirkpult::Matrix& ziel, std::chrono::steady_clock::time_point frist);
    // Where cells changed since the painting's last snapshot; any thread, never waits for sperre.
    void geaendertBisher(Bereich& b) const;
    // Whether an input handler (and the listeners or receivers it calls) has been at work for
    // less than geduld: then the painting may wait for the rest of its changes rather than show
    // their first half. A true answer asks for a refresh request at the handler's end; the
    // painting looks again by geduld at the latest. Any thread, never blocks.
    bool eingabeImGang(std::chrono::nanoseconds geduld) const noexcept;
    // The zoom field and the raster, as last set (none before), read without the surface's
    // lock: the wheel and the repaint requests never wait for a redraw.
    std::shared_ptr<ZoomfeldInterface> zoomfeld() const;
    std::shared_ptr<RasterInterface> raster() const;

    // ---- for the board object --------------------------------------------------------------

    // Where an exception thrown by a listener, a receiver or a shape during input goes: wo names
    // the call ("TasteGedrueckt", ...), was is its message. Without a target it is only told
    // on standard error. The input goes on either way.
    void setzeAusnahmeziel(std::function<void(const std::string& wo, const std::string& was)> ziel);
    // Hands an exception that escaped user code called by `wo` to that target.
    void meldeAusnahme(const std::string& wo, std::exception_ptr e) const;

    // ---- for the benchmarks --------------------------------------------------------------

    // Measure how long the surface holds its lock from now on (off: not), and how long the
    // share `anteil` of the holds measured at most lasted (0.5: the median, 1.0: the longest;
    // to within a fifth). Costs one load of a flag per hold while off.
    void messeSperre(bool an);
    std::chrono::nanoseconds sperrdauer(double anteil) const;

    // ---- for the board's way in (Eingang), on the event thread in input order ----------------

    // The span of an input handler (Eingabespanne, flaeche/Aufruf.hpp). Its end also makes the
    // clear matrix for the next wipe where one of the handler took the last (frischeMatrix),
    // while the picture of the handler's changes is computed on the window's thread.
    void eingabeBeginnt() noexcept;
    void eingabeEndet();

    // A press, movement or release updates the pointer's state and goes to the pointer
    // listeners; a press also anchors a shape being placed. (The cells of these at the zoom of
    // the moment of the input.)
    void zeigerDruck(const std::string& knopf, const ZeigerEreignis& pe, float zoom);
    void zeigerBewegung(const ZeigerEreignis& pe, float zoom);
    void zeigerLos(const std::string& knopf, const ZeigerEreignis& pe, float zoom);
    // The wheel's notches with the cell the pointer was over when the wheel turned (the turn
    // itself may change the zoom before this runs).
    void zeigerRad(std::int64_t schritte, std::int64_t x, std::int64_t y);
    // A key's name goes down or up; going up, it tells the listeners that heard its press and
    // hear releases.
    void tasteGehalten(const std::string& name, bool unten);
    // The key a learner's name stands for: a small letter its capital; another name the window
    // never gives is told once (op names the call) and answered as it is.
    std::string gesuchteTaste(const std::string& name, const char* op) const;
    // The listeners that the key routine gave a press of this key to (with sperre held).
    void gehoert(const std::string& name, const std::vector<std::shared_ptr<TastaturInterface>>& hoerer);

    // ---- the surface's own work -----------------------------------------------------------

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
    // One walk of ganzNeu over the lists, drawing into neu and filing the boxes; false when a
    // change between two pieces (inStuecken: the lock let go between them) spoilt it.
    bool ganzNeuDurchgang(Wache& w, wirkpult::Matrix& neu, bool inStuecken, bool auchOhneZeichnen);
    // Where o draws now, from its kind or, for a learner's own shape, from drawing it aside.
    Bereich rahmen(const Geo& o);
    // Whether o draws cell (x, y) (drawn aside, with sperre held).
    bool zeichnet(const Geo& o, std::int64_t x, std::int64_t y);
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
    // frisch: the matrix was made fresh from the clear template (a wipe), r the whole board.
    void geaendert(const Bereich& r, bool frisch = false);
    // The refresh request for the changes recorded (Repaint asks for the whole picture).
    void auffrischen() const;
    template <class T>
    std::shared_ptr<T> platziere(Platzart art, const char* op);
    // After the placing saw an event: finish it if complete, show the picture, then unlock.
    void platzWeiter(Wache& w);
    // Whether v is a complete entry that is still listed in Klickbar (with sperre held).
    bool gelistet(const std::shared_ptr<Verschiebbar>& v) const;
    // A matrix with the cells of vorlage; for the clear template the one made ahead, if any.
    std::shared_ptr<wirkpult::Matrix> frischeMatrix(const wirkpult::Matrix& vorlage);
    void ersetzeMatrix(std::shared_ptr<wirkpult::Matrix> neu);

    // ---- the state ----------------------------------------------------------------------

    std::shared_ptr<Platzierung> platz_;   // the placing waited for, if any; guarded by sperre
    std::atomic<bool> platzWartet_{false}; // platz_ is set, readable without the lock
    std::atomic<int> vorrang_{0};          // threads in versucheSchnappe: the others step aside
    std::atomic<int> wartende_{0};         // threads waiting for sperre: who has just had it waits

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
    // Since the last question: the keys that went down, and the clicks (oldest first); guarded
    // by tastenSperre_.
    std::vector<std::string> getippt_;
    std::deque<Klick> klicks_;
    static constexpr std::size_t meisteKlicks = 64;
    std::atomic<bool> eigenesRad_{false}; // the wheel is the routine's, it does not zoom
    // Who heard the press of each key and of each button not yet released: they hear the
    // release. Guarded by sperre.
    std::vector<std::pair<std::string, std::vector<std::shared_ptr<TastaturInterface>>>> tastenHoerer_;
    std::array<std::vector<std::shared_ptr<ZeigerInterface>>, 3> knopfHoerer_;
    // The drawing: the shapes filed by where they draw, the paint layer, and a count of the
    // changes, guarded by sperre; zeichner_ lets one redraw in pieces run at a time.
    std::unique_ptr<Formindex> index_, reserve_; // the index, and a spare one to build anew
    bool indexGueltig_ = true;
    // Where the index files each entry of Objekte and of Klickbar, position by position.
    std::vector<std::uint32_t> plaetzeObjekte_, plaetzeKlick_;
    std::unique_ptr<wirkpult::Matrix> schicht_; // the paint layer; none until the first stamp
    std::unique_ptr<wirkpult::Matrix> probe_;   // for the boxes of learners' own shapes
    std::uint64_t stand_ = 0;
    std::mutex zeichner_;
    std::shared_ptr<wirkpult::Matrix> frei_; // the matrix given up, until the lock is free
    std::atomic<bool> messen_{false};
    static constexpr std::size_t anzahlHalteklassen = 160; // up to some 10^12 ns
    static std::size_t halteklasse(std::int64_t ns) noexcept;
    std::array<std::atomic<std::uint64_t>, anzahlHalteklassen> haltezeiten_{};
    bool ganzNeuLaeuft_ = false;   // a full redraw in pieces is under way ...
    std::thread::id ganzNeuFaden_; // ... on this thread
    std::condition_variable ganzNeuFertig_;
    Bereich vorschau_; // where the placing's preview was drawn
    Bereich neu_;      // the cells changed since the last picture
    // Where the matrix may hold set cells: the cells changed since a wipe made it fresh from the
    // clear template (the whole board after a change not recorded, or a full redraw). The
    // picture's snapshot of a wipe compares only there and where its own cells may be set.
    Bereich seitFrisch_ = Bereich::brett();
    mutable std::mutex neuSperre_; // for neu_ and seitFrisch_, besides sperre (the painting reads them)

    mutable Aufpasser aufpasser_; // watches the listeners' calls (switched on by the window)

    // When the input handler at work began (ns of steady_clock; 0: none), and whether the
    // painting waits for its end (eingabeImGang).
    std::atomic<std::int64_t> eingabeSeit_{0};
    mutable std::atomic<bool> eingabeErwartet_{false};
    // A clear matrix made ahead for the next wipe, and whether one is to be made.
    std::mutex ersatzSperre_;
    std::shared_ptr<wirkpult::Matrix> ersatz_;
    std::atomic<bool> ersatzFehlt_{false};

    bool tippSchlucken_ = false; // the tap that follows a placing's drag release is its own
    std::condition_variable platzWecker_;
};

} // namespace wirkpult
