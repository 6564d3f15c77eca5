#include "Pruefstand.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "Ausgabefang.hpp"
#include "Bankuhr.hpp"
#include "Bilddatei.hpp"
#include "Bildpunkt.hpp"
#include "Brettbau.hpp"
#include "Ereignisfaden.hpp"
#include "Eingang.hpp"
#include "Ganzzahl.hpp"
#include "Geste.hpp"
#include "Malflaeche.hpp"
#include "Meldung.hpp"
#include "flaeche/Innen.hpp"
#include "Oberflaeche.hpp"
#include "Tastennamen.hpp"
#include "Wirkpult.hpp"

namespace wirkpult {

using Kern = Pruefstand::Kern;
using Teile = Pruefstand::Teile;
using ganz::i128;
using Sperre = std::unique_lock<std::mutex>;
using Uhrzeit = std::chrono::steady_clock;

namespace {

using namespace std::chrono_literals;

// The longest way a drag takes step by step, and the most wheel messages one turn gives.
constexpr i128 meisteZugschritte = 1024;
constexpr std::uint64_t meisteRadnachrichten = 1024;
constexpr float brettRand = 4; // the board's corner in the window, in units
// How often a wait looks again at what the bench is not told of: a placing that began.
constexpr auto nachsehen = 1ms;
constexpr auto hoechsteGeduld = std::chrono::milliseconds(std::chrono::hours(24));
// The events the end gives to placings (a tap, a Return, by turns) before it leaves the routine
// waiting in the next one: as many placings as pauses return at once at the end.
constexpr int abschiedsEingaben = 2 * Uhrwerk::abschiedsPausen;

// The routine's course; while it runs it may also sleep on the clock (Uhrwerk::routineSchlaeft).
enum class Lauf { Wartet, Laeuft, Fertig };

} // namespace

// ---- the shared state -----------------------------------------------------------------------

// The clock's state, and under its lock the routine's course and the event thread's work.
struct Pruefstand::Kern : Uhrwerk {
    Lauf lauf = Lauf::Wartet;
    std::int64_t offen = 0; // events handed over and not yet handled
    std::vector<std::string> ausnahmen; // the messages, in the order they came

    // With m held.
    void merke(std::exception_ptr e) {
        if (e) ausnahmen.push_back(nachrichtVon(e));
    }
    bool routineFrei() const { return lauf == Lauf::Wartet || lauf == Lauf::Fertig; }
    bool routineRuht(bool platzWartet) const {
        return routineFrei() || routineSchlaeft || (lauf == Lauf::Laeuft && platzWartet);
    }
    bool ereignisRuht() const { return offen == 0 || ereignisSchlaeft; }
    // Whether the board rests, given what was read outside the lock: whether a placing waits,
    // whether the stopwatch runs and the count of readings at its start.
    bool ruhig(bool platzWartet, bool uhrLaeuft, std::int64_t startLesung) const {
        return routineRuht(platzWartet) && ereignisRuht() && anzeigenRuhig(uhrLaeuft, startLesung);
    }
    // Who keeps the board from resting, for a learner's message.
    const char* unruhig(bool platzWartet) const {
        if (!routineRuht(platzWartet)) return "die Routine (oder eine Form, die sie zeichnet)";
        if (!ereignisRuht()) return "ein Tastenhoerer oder Mausempfaenger (oder eine Form, die er zeichnet)";
        return "ein Faden, den die Uhr weckte (die Anzeige der Stoppuhr oder ein eigener Faden der Routine)";
    }
};

// What the bench owns.
struct Pruefstand::Teile {
    Routine routine;
    std::unique_ptr<Wirkpult> wp;
    std::unique_ptr<Ereignisfaden> ereignisse;
    std::thread faden;
    std::unique_ptr<Eingang> eingang; // the board's way in, as the window's mouse and keys feed it
    bool gestartet = false;
    std::optional<std::uint64_t> saat;
    std::chrono::milliseconds geduld = grundgeduld;
    std::int64_t ausgabeAb = -1; // -1: no capture
    Ausgabestrecken strecken;     // the routine's part of the capture
    int rufe = 0;                 // the calls under way, nested ones included
    bool ruht = true;             // whether the call under way leaves the board resting, so far
};

namespace {

// One call of the bench as the capture sees it: the outermost of nested calls begins a
// stretch of the routine's output and ends it, unless the call leaves the board busy. What
// happened last in the call says which: a wait that found the board resting or gave up
// (warteBis), or work handed to the event thread or a start, which make it busy; a call that
// did none of these leaves the board as the call before left it.
class Ruf {
public:
    explicit Ruf(Teile& t) : t_(t), aussen_(t.rufe++ == 0) {
        if (!aussen_ || t_.ausgabeAb < 0) return;
        t_.ruht = !t_.strecken.offen();
        t_.strecken.beginne(Ausgabefang::eins().stelle());
    }
    ~Ruf() {
        --t_.rufe;
        if (!aussen_ || t_.ausgabeAb < 0) return;
        try {
            t_.strecken.ende(Ausgabefang::eins().stelle(), t_.ruht);
        } catch (const std::bad_alloc&) {
            // No memory to note the stretch: its output is left out of Ausgabe(), not lost.
        }
    }
    Ruf(const Ruf&) = delete;
    Ruf& operator=(const Ruf&) = delete;

private:
    Teile& t_;
    bool aussen_;
};

// Hands f to the event thread, which leaves the board busy. It counts as open until it has
// run; an exception it throws is kept as the bench's.
void schickeAn(Teile& t, const std::shared_ptr<Kern>& k, std::function<void()> f) {
    t.ruht = false;
    Ereignisfaden& faden = *t.ereignisse;
    {
        std::lock_guard l(k->m);
        ++k->offen;
        k->geaendert();
    }
    faden.Schicke([k, f = std::move(f)] {
        std::exception_ptr fehler;
        try {
            f();
        } catch (...) {
            fehler = std::current_exception();
        }
        std::lock_guard l(k->m);
        k->merke(fehler);
        --k->offen;
        k->geaendert();
    });
}

// ---- the window's parts ---------------------------------------------------------------------

// A label of the bottom bar. The time label also tells the clock when a display loop wrote it.
class BankLabel final : public LabelInterface {
public:
    BankLabel(std::string text, std::shared_ptr<Uhrwerk> uhr) : uhr_(std::move(uhr)), text_(std::move(text)) {}

    std::string Text() const override {
        std::lock_guard l(m_);
        return text_;
    }
    void SetText(const std::string& s) override {
        {
            std::lock_guard l(m_);
            text_ = s;
        }
        if (uhr_) uhr_->labelGeschrieben();
    }

private:
    std::shared_ptr<Uhrwerk> uhr_;
    mutable std::mutex m_;
    std::string text_;
};

// The zoom field: as the window's, a changed text calls the change handler before SetText returns.
class BankZoomfeld final : public ZoomfeldInterface {
public:
    std::string Text() const override {
        std::lock_guard l(m_);
        return text_;
    }
    void SetText(const std::string& s) override {
        {
            std::lock_guard l(m_);
            if (s == text_) return;
            text_ = s;
        }
        if (OnChanged) OnChanged(s);
    }

private:
    mutable std::mutex m_;
    std::string text_;
};

// The bench's hand over board cells at the zoom of one call: the pointer goes to the middle of a
// cell, as the window's mouse would put it there, and presses, releases and turns the wheel
// where it is, all through the board's way in, as the window's board widget tells it.
class Hand {
public:
    explicit Hand(Teile& t) : e_(*t.eingang), zoom_(t.wp->Mal->Zoom.load()) {}

    // To the middle of cell (x, y). amOrt: also when the pointer is there already, as a
    // movement within the cell; otherwise that is no movement, as in the window.
    void gehe(std::int64_t x, std::int64_t y, bool amOrt) {
        const Ort p = ort(x, y);
        e_.Bewegung(p, fenster(p), amOrt);
    }
    void druck(std::int64_t x, std::int64_t y, Geste::Knopf k) {
        gehe(x, y, false);
        const Ort p = ort(x, y);
        e_.Druck(k, p, fenster(p));
    }
    void los(std::int64_t x, std::int64_t y, Geste::Knopf k) {
        gehe(x, y, false);
        const Ort p = ort(x, y);
        e_.Los(k, p, fenster(p));
    }
    // One wheel message a notch, beyond 1024 the last one with all the rest.
    void rad(std::int64_t schritte, std::int64_t x, std::int64_t y) {
        if (schritte == 0) return;
        gehe(x, y, false);
        const Ort p = ort(x, y);
        const std::int64_t richtung = schritte > 0 ? 1 : -1;
        // |schritte|, also of the lowest value, in unsigned arithmetic.
        const std::uint64_t alle = schritte > 0 ? static_cast<std::uint64_t>(schritte)
                                                : 0 - static_cast<std::uint64_t>(schritte);
        const std::uint64_t nachrichten = std::min(alle, meisteRadnachrichten);
        for (std::uint64_t i = 1; i <= nachrichten; ++i) {
            // The last carries the rest: between richtung and schritte, so within the range.
            const std::int64_t n =
                i < nachrichten ? richtung : schritte - static_cast<std::int64_t>(nachrichten - 1) * richtung;
            e_.Raststufen(n, p, fenster(p));
        }
    }

private:
    Ort ort(std::int64_t x, std::int64_t y) const {
        return {Pruefstand::Zeigerort(x, zoom_), Pruefstand::Zeigerort(y, zoom_)};
    }
    static Ort fenster(Ort p) { return {p.X + brettRand, p.Y + brettRand}; }

    Eingang& e_;
    float zoom_;
};

// The key a name stands for on the bench's keyboard: one key per name.
std::uint32_t tastenort(const std::string& name) {
    const auto& alle = tastennamen::alle();
    return static_cast<std::uint32_t>(std::find(alle.begin(), alle.end(), name) - alle.begin()) + 1;
}

// ---- what is kept until the process ends ----------------------------------------------------

struct Halde {
    std::mutex m;
    std::vector<std::unique_ptr<Wirkpult>> pulte;
    std::vector<std::unique_ptr<Ereignisfaden>> faeden;
};

Halde& halde() {
    static Halde* const h = new Halde;
    return *h;
}

template <class T>
void bewahre(std::vector<std::unique_ptr<T>> Halde::*liste, std::unique_ptr<T> p) {
    if (!p) return;
    auto& h = halde();
    std::lock_guard l(h.m);
    (h.*liste).push_back(std::move(p));
}

// ---- the end, step by step ------------------------------------------------------------------

// The stopwatch stops, so that its loops end when they wake, and every sleeper wakes; from
// now on the sleeps of the routine and the event thread return at once.
void halteAn(Wirkpult& wp, Kern& k) {
    {
        std::lock_guard l(wp.uhrSperre);
        wp.TimerLaeuft.store(false);
    }
    std::lock_guard l(k.m);
    k.beginneAbschied();
}

// The routine gets until frist to finish, or until it sleeps for good (Uhrwerk::Abschied); a
// placing it waits for gets a tap at cell (1, 1), then a Return, and so on by turns, each once
// the one before is handled, up to abschiedsEingaben.
void lasseAuslaufen(Teile& t, const std::shared_ptr<Kern>& kern, Uhrzeit::time_point frist) {
    Kern& k = *kern;
    bool tippen = true;
    for (int eingaben = 0;;) {
        const bool platz = t.wp->Mal->WartetAufPlatzierung();
        Sperre l(k.m);
        if (k.routineFrei() || k.routineVerharrt || Uhrzeit::now() >= frist) return;
        if (platz && k.offen == 0) {
            // A routine that places for ever waits on in its next placing, as in a pause.
            if (eingaben++ == abschiedsEingaben) return;
            l.unlock();
            if (tippen) {
                // A primary button left down by the test is released there instead.
                Hand hand(t);
                if (!t.eingang->Unten(Geste::Knopf::Primaer)) hand.druck(1, 1, Geste::Knopf::Primaer);
                hand.los(1, 1, Geste::Knopf::Primaer);
            } else {
                // A Return left held by the test stays held.
                const std::uint32_t ort = tastenort("Return");
                const bool gehalten = t.eingang->TasteUnten(ort);
                t.eingang->TasteRunter(ort, "Return", false, Zustellung::Brett);
                if (!gehalten) t.eingang->TasteHoch(ort);
            }
            tippen = !tippen;
            continue;
        }
        const auto stand = k.aenderung;
        k.cv.wait_for(l, nachsehen, [&] { return k.aenderung != stand; });
    }
}

// Frees what no thread can use any more and keeps the rest until the process ends: the
// routine's thread is joined once it has returned, the event thread once it is idle (waited
// for until frist, or until it sleeps for good), and the board only when both are gone and
// no thread of the routine's own that slept on the clock is left.
void gibFrei(Teile& t, Kern& k, Uhrzeit::time_point frist) {
    bool routineFrei, ereignisFrei, eigene;
    {
        Sperre l(k.m);
        k.cv.wait_until(l, frist, [&] { return k.offen == 0 || k.ereignisVerharrt; });
        routineFrei = k.routineFrei();
        ereignisFrei = k.offen == 0;
        eigene = k.eigeneFaedenLeben();
        k.abschied = Uhrwerk::Abschied::Vorbei;
    }
    if (routineFrei && t.faden.joinable()) t.faden.join();
    if (ereignisFrei) t.ereignisse.reset(); // joins the idle event thread

    if (!routineFrei || !ereignisFrei || eigene) {
        if (t.faden.joinable()) t.faden.detach();
        bewahre(&Halde::faeden, std::move(t.ereignisse));
        bewahre(&Halde::pulte, std::move(t.wp));
        return;
    }
    // Only stopwatch display loops can still reach the board object now; there was one if the
    // stopwatch ever started (the bench's clock gives every start a monotonic reading).
    Wirkpult& wp = *t.wp;
    bool gelaufen;
    {
        std::lock_guard l(wp.uhrSperre);
        wp.TimerLaeuft.store(false);
        gelaufen = wp.Startzeit.HatMono;
    }
    if (!gelaufen) {
        t.wp.reset();
        return;
    }
    // A loop reads only the stopwatch's fields and the time label; the rest goes now.
    wp.Mal.reset();
    wp.LabelText.reset();
    bewahre(&Halde::pulte, std::move(t.wp));
}

} // namespace

std::ostream& operator<<(std::ostream& o, const Zelle& z) { return o << '(' << z.X << ", " << z.Y << ')'; }

// ---- building and ending ----------------------------------------------------------------

Pruefstand::Pruefstand(Routine routine) : kern_(std::make_shared<Kern>()), teile_(std::make_unique<Teile>()) {
    Teile& t = *teile_;
    t.routine = std::move(routine);
    t.wp = neuesBrett();
    Brettteile teile;
    teile.zoomfeld = std::make_shared<BankZoomfeld>();
    teile.zeit = std::make_shared<BankLabel>(zeitAnfang, kern_);
    teile.text = std::make_shared<BankLabel>(textAnfang, nullptr);
    teile.uhr = std::make_shared<BankUhr>(kern_);
    // What the board catches of user code during input (a listener, a receiver, a shape).
    teile.beiAusnahme = [k = kern_](const std::string&, const std::string& was) {
        std::lock_guard l(k->m);
        k->ausnahmen.push_back(was);
        k->geaendert();
    };
    verdrahte(*t.wp, std::move(teile));

    t.ereignisse = std::make_unique<Ereignisfaden>();
    t.eingang = std::make_unique<Eingang>(t.wp->Mal, [&t, k = kern_](std::function<void()> f) { schickeAn(t, k, std::move(f)); });
    // The event thread's id, to tell its sleeps from the routine's.
    schicke([k = kern_] {
        gibNotstapel();
        std::lock_guard l(k->m);
        k->ereignisFaden = std::this_thread::get_id();
    });
    t.ausgabeAb = Ausgabefang::eins().an();
}

// Nothing is destroyed while a thread may still use it (Pruefstand.hpp says what is kept).
Pruefstand::~Pruefstand() {
    const auto frist = Uhrzeit::now() + abschiedsfrist;
    halteAn(*teile_->wp, *kern_);
    lasseAuslaufen(*teile_, kern_, frist);
    gibFrei(*teile_, *kern_, frist);
    Ausgabefang::eins().ab();
}

// ---- the start ----------------------------------------------------------------------------

void Pruefstand::Zufallsstart(std::uint64_t seed) {
    if (teile_->gestartet)
        SaeeZufall(seed);
    else
        teile_->saat = seed;
}

void Pruefstand::Start() {
    Teile& t = *teile_;
    if (t.gestartet) return;
    Ruf ruf(t);
    saeeZumStart(t.saat);
    {
        // Before the thread exists, which may be done before this line would come after it.
        std::lock_guard l(kern_->m);
        kern_->lauf = Lauf::Laeuft;
        kern_->geaendert();
    }
    try {
        t.faden = std::thread([k = kern_, f = t.routine, wp = t.wp.get()] {
            gibNotstapel();
            {
                std::lock_guard l(k->m);
                k->routineFaden = std::this_thread::get_id();
            }
            std::exception_ptr fehler;
            try {
                if (f) f(wp);
            } catch (...) {
                fehler = std::current_exception();
            }
            std::lock_guard l(k->m);
            k->merke(fehler);
            k->lauf = Lauf::Fertig;
            k->geaendert();
        });
    } catch (...) {
        std::lock_guard l(kern_->m);
        kern_->lauf = Lauf::Wartet;
        throw; // no thread to spare: the start can be tried again
    }
    t.gestartet = true;
    t.routine = nullptr;
    t.ruht = false;
}

// ---- waiting -------------------------------------------------------------------------------

void Pruefstand::Geduld(std::chrono::milliseconds d) {
    teile_->geduld = std::clamp(d, std::chrono::milliseconds::zero(), hoechsteGeduld);
}

bool Pruefstand::Warte() {
    Ruf ruf(*teile_);
    Start();
    return warteBis(Uhrzeit::now() + teile_->geduld);
}

namespace {

std::string geduldText(std::chrono::milliseconds d) { return std::to_string(d.count()) + " ms"; }

} // namespace

bool Pruefstand::warteBis(Uhrzeit::time_point frist) {
    Wirkpult& wp = pult();
    Kern& k = *kern_;
    for (;;) {
        std::uint64_t stand;
        {
            std::lock_guard l(k.m);
            stand = k.aenderung;
        }
        const bool platz = wp.Mal->WartetAufPlatzierung();
        bool uhrLaeuft;
        std::int64_t startLesung;
        {
            std::lock_guard l(wp.uhrSperre);
            uhrLaeuft = wp.TimerLaeuft.load();
            startLesung = Uhrwerk::lesungBei(wp.Startzeit);
        }
        Sperre l(k.m);
        // Nothing changed while the three were read: they hold together with the rest.
        if (k.aenderung == stand && k.ruhig(platz, uhrLaeuft, startLesung)) {
            teile_->ruht = true;
            return true;
        }
        const auto jetzt = Uhrzeit::now();
        if (jetzt >= frist) {
            const std::string wer = k.unruhig(platz);
            l.unlock();
            teile_->ruht = false;
            if (teile_->geduld > std::chrono::milliseconds::zero())
                melde("Pruefstand:Geduld", "Pruefstand: das Brett kam in " + geduldText(teile_->geduld) +
                                               " (Geduld) nicht zur Ruhe: " + wer +
                                               " laeuft wohl in einer Schleife ohne Pause oder wartet auf eigene "
                                               "Weise (nicht in Pause oder einer interaktiven Form). Der Test geht "
                                               "mit dem Brett weiter, wie es gerade ist.");
            return false;
        }
        k.cv.wait_until(l, std::min(frist, jetzt + nachsehen), [&] { return k.aenderung != stand; });
    }
}

bool Pruefstand::Uhr(std::int64_t ms) {
    Ruf ruf(*teile_);
    Start();
    const auto frist = Uhrzeit::now() + teile_->geduld;
    if (!warteBis(frist)) return false;
    if (ms <= 0) return true;
    const std::int64_t ziel = kern_->zielIn(ms);
    while (kern_->schritt(ziel))
        if (!warteBis(frist)) return false;
    return true;
}

// ---- input ---------------------------------------------------------------------------------

void Pruefstand::schicke(std::function<void()> f) { schickeAn(*teile_, kern_, std::move(f)); }

namespace {

// 'Pruefstand::Taste("Leertaste"): ...; gemeint ist wohl "Space"', with up to three names.
std::string unbekannteTaste(const char* wer, const std::string& name) {
    std::string s = std::string("Pruefstand::") + wer + "(\"" + name +
                    "\"): diesen Tastennamen gibt das Fenster nie; gemeint ist wohl ";
    const std::vector<std::string> namen = tastennamen::naechste(name);
    for (std::size_t i = 0; i < namen.size(); ++i) {
        if (i > 0) s += i + 1 == namen.size() ? " oder " : ", ";
        s += '"' + namen[i] + '"';
    }
    return s;
}

void pruefeTaste(const char* wer, const std::string& name) {
    if (!tastennamen::gibt(name)) throw std::invalid_argument(unbekannteTaste(wer, name));
}

Geste::Knopf knopfNamens(const char* wer, const std::string& knopf) {
    for (const Geste::Knopf k : {Geste::Knopf::Primaer, Geste::Knopf::Sekundaer, Geste::Knopf::Mitte})
        if (knopf == knopfname(k)) return k;
    throw std::invalid_argument(std::string("Pruefstand::") + wer + "(\"" + knopf +
                                "\"): diesen Knopf hat die Maus nicht; sie hat \"Links\", \"Rechts\" und \"Mitte\"");
}

// What the window never gives: a press of a button that is down, a release of one that is up.
void pruefeKnopf(const Teile& t, const char* wer, Geste::Knopf k, bool sollUnten) {
    if (t.eingang->Unten(k) == sollUnten) return;
    throw std::logic_error(std::string("Pruefstand::") + wer + ": der Knopf \"" + knopfname(k) + "\" ist " +
                           (sollUnten ? "nicht gedrueckt (MausDruecken fehlt)"
                                      : "schon gedrueckt (MausLoslassen fehlt)"));
}

bool gehalten(const Teile& t, const std::string& name) { return t.eingang->TasteUnten(tastenort(name)); }

} // namespace

// As on the focused board: the held state goes before the key's delivery, once; a press of a
// key that is held is delivered all the same (the bench's keys do not repeat by themselves).
void Pruefstand::halte(const std::string& name) {
    teile_->eingang->TasteRunter(tastenort(name), name, false, Zustellung::Brett);
}

void Pruefstand::lasseLos(const std::string& name) { teile_->eingang->TasteHoch(tastenort(name)); }

// Taste waits for the rest once, before the press: a listener that does not come to rest
// delays nothing, and its release follows it on the event thread all the same.
void Pruefstand::Taste(const std::string& name) {
    pruefeTaste("Taste", name);
    Ruf ruf(*teile_);
    Warte();
    halte(name);
    lasseLos(name);
}

void Pruefstand::TasteHalten(const std::string& name) {
    pruefeTaste("TasteHalten", name);
    Ruf ruf(*teile_);
    Warte();
    halte(name);
}

void Pruefstand::TasteLoslassen(const std::string& name) {
    pruefeTaste("TasteLoslassen", name);
    if (!gehalten(*teile_, name))
        throw std::logic_error("Pruefstand::TasteLoslassen(\"" + name +
                               "\"): die Taste ist nicht gehalten (TasteHalten fehlt)");
    Ruf ruf(*teile_);
    Warte();
    lasseLos(name);
}

void Pruefstand::MausDruecken(std::int64_t x, std::int64_t y, const std::string& knopf) {
    const Geste::Knopf k = knopfNamens("MausDruecken", knopf);
    pruefeKnopf(*teile_, "MausDruecken", k, false);
    Ruf ruf(*teile_);
    Warte();
    Hand(*teile_).druck(x, y, k);
}

void Pruefstand::MausBewegen(std::int64_t x, std::int64_t y) {
    Ruf ruf(*teile_);
    Warte();
    Hand(*teile_).gehe(x, y, true);
}

void Pruefstand::MausLoslassen(std::int64_t x, std::int64_t y, const std::string& knopf) {
    const Geste::Knopf k = knopfNamens("MausLoslassen", knopf);
    pruefeKnopf(*teile_, "MausLoslassen", k, true);
    Ruf ruf(*teile_);
    Warte();
    Hand(*teile_).los(x, y, k);
}

void Pruefstand::Rad(std::int64_t schritte, std::int64_t x, std::int64_t y) {
    Ruf ruf(*teile_);
    Warte();
    Hand(*teile_).rad(schritte, x, y);
}

void Pruefstand::Tippen(std::int64_t x, std::int64_t y) {
    pruefeKnopf(*teile_, "Tippen", Geste::Knopf::Primaer, false);
    Ruf ruf(*teile_);
    Warte();
    Hand hand(*teile_);
    hand.druck(x, y, Geste::Knopf::Primaer);
    hand.los(x, y, Geste::Knopf::Primaer);
}

void Pruefstand::Ziehen(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    pruefeKnopf(*teile_, "Ziehen", Geste::Knopf::Primaer, false);
    Ruf ruf(*teile_);
    Warte();
    Hand zeiger(*teile_);
    zeiger.druck(x0, y0, Geste::Knopf::Primaer);
    zeiger.gehe(x0, y0, true); // the first movement, within the pressed cell
    const i128 dx = i128{x1} - x0, dy = i128{y1} - y0;
    const i128 weite = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    const i128 schritte = std::min(weite, meisteZugschritte);
    for (i128 i = 1; i <= schritte; ++i) {
        // Between the two ends, so within the 64-bit range.
        const auto x = static_cast<std::int64_t>(x0 + dx * i / schritte);
        const auto y = static_cast<std::int64_t>(y0 + dy * i / schritte);
        zeiger.gehe(x, y, true);
    }
    zeiger.los(x1, y1, Geste::Knopf::Primaer);
}

void Pruefstand::Zoom(const std::string& text) {
    Ruf ruf(*teile_);
    Warte();
    const auto feld = pult().Mal->innen().zoomfeld();
    schicke([feld, text] {
        if (feld) feld->SetText(text);
    });
}

// ---- reading -------------------------------------------------------------------------------

namespace {

// The cells of one moment, taken under the surface's lock if it comes free by frist. A shape
// whose drawing does not end holds the lock for good, and waiting for it would hang the test.
bool kopiereZellen(const Malflaeche& mal, Matrix& ziel, Uhrzeit::time_point frist) {
    std::unique_lock l(mal.sperre, std::defer_lock);
    // At first by turns with the holder, as a routine that draws without a pause lets go
    // only for moments; then at a gentler pace.
    for (int versuch = 0; !l.try_lock(); ++versuch) {
        if (Uhrzeit::now() >= frist) return false;
        if (versuch < 10'000)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(50us);
    }
    ziel = *mal.Matrix;
    return true;
}

} // namespace

bool Pruefstand::zellen(Matrix& m, const char* wer, const char* sonst) {
    Ruf ruf(*teile_);
    Start();
    const auto frist = Uhrzeit::now() + teile_->geduld;
    warteBis(frist);
    if (kopiereZellen(*pult().Mal, m, frist)) return true;
    melde("Pruefstand:belegt", std::string("Pruefstand::") + wer + ": das Brett blieb " + geduldText(teile_->geduld) +
                                   " (Geduld) lang belegt, wohl von einer Form, deren Zeichnen nicht endet; " +
                                   sonst);
    return false;
}

Matrix Pruefstand::Brett() {
    Matrix m;
    zellen(m, "Brett()", "gelesen wird ein leeres Brett.");
    return m;
}

std::string Pruefstand::AlsText(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    const auto [links, rechts] = std::minmax(x0, x1);
    const auto [oben, unten] = std::minmax(y0, y1);
    const std::int64_t xa = std::max<std::int64_t>(links, 0), xe = std::min<std::int64_t>(rechts, Breite - 1);
    const std::int64_t ya = std::max<std::int64_t>(oben, 0), ye = std::min<std::int64_t>(unten, Hoehe - 1);
    Matrix m;
    zellen(m, "AlsText()", "gelesen wird ein leeres Brett.");
    std::string s;
    if (xa > xe || ya > ye) return s;
    s.reserve(static_cast<std::size_t>((xe - xa + 2) * (ye - ya + 1)));
    for (std::int64_t y = ya; y <= ye; ++y) {
        for (std::int64_t x = xa; x <= xe; ++x)
            s += m.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] ? '#' : '.';
        s += '\n';
    }
    return s;
}

std::string Pruefstand::AlsText() { return AlsText(0, 0, Breite - 1, Hoehe - 1); }

std::vector<Zelle> Pruefstand::Zellen() {
    Matrix m;
    zellen(m, "Zellen()", "gelesen wird ein leeres Brett.");
    std::vector<Zelle> z;
    for (std::int64_t y = 0; y < Hoehe; ++y)
        for (std::int64_t x = 0; x < Breite; ++x)
            if (m.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) z.push_back({x, y});
    return z;
}

std::string Pruefstand::ZeitLabel() {
    Ruf ruf(*teile_);
    Warte();
    return pult().LabelTime->Text();
}

std::string Pruefstand::TextLabel() {
    Ruf ruf(*teile_);
    Warte();
    return pult().LabelText->Text();
}

std::string Pruefstand::Ausgabe() {
    Ruf ruf(*teile_);
    Warte();
    if (teile_->ausgabeAb < 0)
        melde("Pruefstand:Ausgabe", "Pruefstand::Ausgabe(): die Standardausgabe wird nicht aufgefangen, Ausgabe() "
                                    "gibt \"\"; was die Routine ausgab, ging gleich in die echte Standardausgabe.");
    Ausgabefang& fang = Ausgabefang::eins();
    std::string s;
    for (const auto& [ab, bis] : teile_->strecken.bis(fang.stelle())) s += fang.lies(ab, bis);
    return s;
}

float Pruefstand::Zoomfaktor() {
    Ruf ruf(*teile_);
    Warte();
    return pult().Mal->Zoom.load();
}

bool Pruefstand::Fertig() {
    Ruf ruf(*teile_);
    Warte();
    std::lock_guard l(kern_->m);
    return kern_->lauf == Lauf::Fertig;
}

std::string Pruefstand::Ausnahme() {
    const std::vector<std::string> alle = Ausnahmen();
    std::string s;
    for (std::size_t i = 0; i < alle.size(); ++i) s += (i > 0 ? "\n" : "") + alle[i];
    return s;
}

std::vector<std::string> Pruefstand::Ausnahmen() {
    Ruf ruf(*teile_);
    Warte();
    std::lock_guard l(kern_->m);
    return kern_->ausnahmen;
}

bool Pruefstand::SpeichereBild(const std::string& pfad) {
    std::unique_ptr<Matrix> m;
    try {
        m = std::make_unique<Matrix>();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return zellen(*m, "SpeichereBild()", "es wird kein Bild gespeichert.") && bilddatei::speichereZellen(*m, pfad);
}

// ---- comparing -----------------------------------------------------------------------------

namespace {

// The picture of a failed comparison: expected, board and difference side by side, each cell
// a square of pixels, the parts apart by a gap of another grey than the difference's.
constexpr std::uint8_t grauGesetzt = 0, grauLeer = 255, grauUnterschied = 128, grauLuecke = 192;
constexpr std::int64_t lueckeBreite = 8;    // pixels between two parts
constexpr std::int64_t kleinsteSeite = 256; // a small part is enlarged to about this many pixels
constexpr std::int64_t groessterMassstab = 16;
constexpr std::int64_t meisteBildpunkte = std::int64_t{1} << 26; // beyond this: no picture

// What a part of the board should hold: breite x hoehe cells from (x, y), row by row.
struct Soll {
    i128 x = 0, y = 0;
    std::int64_t breite = 0, hoehe = 0;
    std::vector<bool> zellen;
    bool bei(std::int64_t i, std::int64_t j) const { return zellen[static_cast<std::size_t>(j * breite + i)]; }
};

// A cell of the board; off the board every cell is clear.
bool gesetzt(const Matrix& m, i128 x, i128 y) {
    return x >= 0 && x < Breite && y >= 0 && y < Hoehe &&
           m.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

// The expected cells of an AlsText-style text from (x, y): one line per row, '#' set, '.'
// clear, the last line with or without its '\n'. Anything else is the test's mistake.
Soll sollAusText(std::int64_t x, std::int64_t y, const std::string& text, const std::string& name) {
    Soll soll{x, y, 0, 0, {}};
    const auto fehler = [&](const std::string& was) {
        return std::invalid_argument("Pruefstand::Vergleiche(\"" + name + "\"): Zeile " +
                                     std::to_string(soll.hoehe + 1) + " des erwarteten Textes " + was);
    };
    for (std::size_t anfang = 0; anfang < text.size();) {
        const std::size_t ende = std::min(text.find('\n', anfang), text.size());
        const auto laenge = static_cast<std::int64_t>(ende - anfang);
        if (soll.hoehe == 0) soll.breite = laenge;
        if (laenge != soll.breite)
            throw fehler("ist " + std::to_string(laenge) + " Zellen breit, die erste " + std::to_string(soll.breite) +
                         "; jede Zeile ist eine Reihe gleich vieler Zellen");
        for (std::size_t i = anfang; i < ende; ++i) {
            if (text[i] != '#' && text[i] != '.')
                throw fehler(std::string("hat das Zeichen '") + text[i] +
                             "'; gemeint sind '#' (gesetzt) und '.' (leer), wie AlsText sie schreibt");
            soll.zellen.push_back(text[i] == '#');
        }
        ++soll.hoehe;
        anfang = ende + 1;
    }
    return soll;
}

// The file for a name: vergleich-<name>.png, with every character but letters, digits, '-'
// and '_' as '_', in the folder that WIRKPULT_VERGLEICHSBILDER names (made if need be), else
// in the working directory.
std::string bildpfad(const std::string& name) {
    std::string datei = "vergleich-";
    for (const char c : name) {
        const bool erlaubt =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        datei += erlaubt ? c : '_';
    }
    if (name.empty()) datei += "brett";
    datei += ".png";
    const char* ordner = std::getenv("WIRKPULT_VERGLEICHSBILDER");
    if (!ordner || !*ordner) return datei;
    // The variable is in the system's narrow encoding; the path goes on as the bytes the file
    // writer takes, with the system's own separator (Windows': a backslash), as the message
    // names the file.
    const std::filesystem::path ort(ordner);
    std::error_code egal;
    std::filesystem::create_directories(ort, egal);
    return bilddatei::alsText(ort / datei);
}

// The three parts as PNG bytes; "" when the picture would be too large.
std::string vergleichsbild(const Soll& soll, const Matrix& ist) {
    const std::int64_t seite = std::max(soll.breite, soll.hoehe);
    const std::int64_t k = std::clamp<std::int64_t>(kleinsteSeite / seite, 1, groessterMassstab);
    const i128 breite = 3 * i128{soll.breite} * k + 2 * lueckeBreite, hoehe = i128{soll.hoehe} * k;
    if (breite * hoehe > meisteBildpunkte) return "";
    const auto b = static_cast<std::int64_t>(breite), teil = soll.breite * k + lueckeBreite;
    std::vector<std::uint8_t> punkte(static_cast<std::size_t>(breite * hoehe), grauLuecke);
    for (std::int64_t j = 0; j < soll.hoehe; ++j)
        for (std::int64_t i = 0; i < soll.breite; ++i) {
            const bool s = soll.bei(i, j), w = gesetzt(ist, soll.x + i, soll.y + j);
            const std::uint8_t grau[3] = {s ? grauGesetzt : grauLeer, w ? grauGesetzt : grauLeer,
                                          s != w ? grauUnterschied : grauLeer};
            for (std::int64_t n = 0; n < 3; ++n)
                for (std::int64_t dy = 0; dy < k; ++dy) {
                    auto* zeile = &punkte[static_cast<std::size_t>((j * k + dy) * b + n * teil + i * k)];
                    std::fill(zeile, zeile + k, grau[n]);
                }
        }
    return bilddatei::pngGrau(static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(hoehe), punkte,
                              bilddatei::Packung::gepackt);
}

std::string zellText(i128 x, i128 y) {
    if (x < 0 || x >= Breite || y < 0 || y >= Hoehe) return "ausserhalb des Bretts";
    return "Zelle (" + std::to_string(static_cast<std::int64_t>(x)) + ", " +
           std::to_string(static_cast<std::int64_t>(y)) + ")";
}

// Each failed comparison is told: a message kind of its own.
std::atomic<std::uint64_t> vergleichsNummer{0};

// The board against what it should hold; on a difference the picture and the message.
bool vergleicheMit(const Matrix& ist, const Soll& soll, const std::string& name, bool alsText) {
    std::int64_t anders = 0, erstesI = 0, erstesJ = 0;
    for (std::int64_t j = 0; j < soll.hoehe; ++j)
        for (std::int64_t i = 0; i < soll.breite; ++i)
            if (soll.bei(i, j) != gesetzt(ist, soll.x + i, soll.y + j) && anders++ == 0) {
                erstesI = i;
                erstesJ = j;
            }
    if (anders == 0) return true;

    std::string text = "Pruefstand::Vergleiche(\"" + name + "\"): " + std::to_string(anders) +
                       (anders == 1 ? " Zelle weicht" : " Zellen weichen") + " ab, die erste ";
    if (alsText)
        text += "in Zeile " + std::to_string(erstesJ + 1) + ", Spalte " + std::to_string(erstesI + 1) +
                " des erwarteten Textes (" + zellText(soll.x + erstesI, soll.y + erstesJ) + ")";
    else
        text += "bei " + zellText(soll.x + erstesI, soll.y + erstesJ);
    text += soll.bei(erstesI, erstesJ) ? ": erwartet gesetzt, auf dem Brett leer. "
                                       : ": erwartet leer, auf dem Brett gesetzt. ";
    const std::string pfad = bildpfad(name);
    std::string bild;
    try {
        bild = vergleichsbild(soll, ist);
    } catch (const std::bad_alloc&) {
    }
    if (!bild.empty() && bilddatei::schreibeGanz(pfad, bild)) {
        std::error_code egal;
        const auto ganz = std::filesystem::absolute(bilddatei::alsPfad(pfad), egal);
        text += "Das Bild dazu: " + (ganz.empty() ? pfad : bilddatei::alsText(ganz)) +
                " (links erwartet, in der Mitte das Brett, rechts grau, was abweicht)";
    } else {
        text += "Ein Bild dazu liess sich nicht nach " + pfad + " schreiben" +
                (bild.empty() ? std::string(" (zu gross oder kein Speicher)") : std::string());
    }
    melde("Pruefstand:Vergleiche:" + std::to_string(++vergleichsNummer), text);
    return false;
}

} // namespace

bool Pruefstand::Vergleiche(const Matrix& erwartet, const std::string& name) {
    Soll soll{0, 0, Breite, Hoehe, {}};
    soll.zellen.resize(static_cast<std::size_t>(Breite * Hoehe));
    for (std::int64_t y = 0; y < Hoehe; ++y)
        for (std::int64_t x = 0; x < Breite; ++x)
            soll.zellen[static_cast<std::size_t>(y * Breite + x)] =
                erwartet.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    auto ist = std::make_unique<Matrix>();
    zellen(*ist, "Vergleiche()", "verglichen wird ein leeres Brett.");
    return vergleicheMit(*ist, soll, name, false);
}

bool Pruefstand::Vergleiche(std::int64_t x, std::int64_t y, const std::string& erwartet, const std::string& name) {
    const Soll soll = sollAusText(x, y, erwartet, name);
    auto ist = std::make_unique<Matrix>();
    zellen(*ist, "Vergleiche()", "verglichen wird ein leeres Brett.");
    return vergleicheMit(*ist, soll, name, true);
}

Wirkpult* Pruefstand::Pult() const noexcept { return teile_->wp.get(); }
Wirkpult& Pruefstand::pult() const noexcept { return *teile_->wp; }

float Pruefstand::Zeigerort(std::int64_t zelle, float zoom) noexcept {
    const double mitte = static_cast<double>(zelle) + (zelle < 0 ? -0.5 : 0.5);
    const double p = mitte * static_cast<double>(zoom);
    if (!(p == p)) return 0.0f;
    constexpr double grenze = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(p, -grenze, grenze));
}

} // namespace wirkpult
