#include "Pruefstand.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <thread>
#include <utility>

#include "Brettbau.hpp"
#include "Ereignisfaden.hpp"
#include "Ganzzahl.hpp"
#include "Malflaeche.hpp"
#include "Oberflaeche.hpp"
#include "Uhr.hpp"
#include "Wirkpult.hpp"

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace wirkpult {

using Kern = Pruefstand::Kern;
using ganz::i128;
using Sperre = std::unique_lock<std::mutex>;
using Uhrzeit = std::chrono::steady_clock;

namespace {

using namespace std::chrono_literals;

// The wall reading of the bench's clock counts its readings from here (see BankUhr::Jetzt).
constexpr std::int64_t wandBasis = 1'700'000'000;
// The longest way a drag takes step by step.
constexpr i128 meisteZugschritte = 1024;
// The board area in the window, in units: where a press or release reaches the surface.
constexpr float flaecheBreite = static_cast<float>(Breite);
constexpr float flaecheHoehe = static_cast<float>(Hoehe);
constexpr float brettRand = 4; // the board's corner in the window
// How often a wait looks again at what the bench is not told of: a placing that began.
constexpr auto nachsehen = 1ms;
constexpr auto hoechsteGeduld = std::chrono::milliseconds(std::chrono::hours(24));

enum class Rolle { Routine, Ereignis, Andere };
enum class Lauf { Wartet, Laeuft, Schlaeft, Fertig };
// Nein: the bench runs. Geht: the destructor waits for the routine; its sleeps and those of
// the event thread return at once, every other thread's sleep lasts until the process ends.
// Vorbei: every sleep lasts until the process ends.
enum class Abschied { Nein, Geht, Vorbei };

// One sleep on the bench's clock, on the sleeping thread's stack while it is listed.
struct Schlaefer {
    std::int64_t faellig = 0; // when it is due, in ns of the clock
    std::int64_t dauer = 0;
    std::int64_t wecken = 0;  // when this step of Uhr wakes it
    Rolle rolle = Rolle::Andere;
    std::thread::id faden;
    bool wach = false;
};

std::string nachricht(std::exception_ptr e) {
    try {
        std::rethrow_exception(std::move(e));
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
    }
    return "unbekannt";
}

// ---- standard output ----------------------------------------------------------------------

// Descriptor 1 of the process goes into an unlinked temporary file while any bench lives.
// Never destroyed: a bench may end while the process winds down.
class Ausgabefang {
public:
    static Ausgabefang& eins() {
        static Ausgabefang* const f = new Ausgabefang;
        return *f;
    }
    // Where this user's part of the file begins; -1 without a capture.
    std::int64_t an();
    std::string lies(std::int64_t ab);
    void ab();

private:
    std::mutex m_;
    int nutzer_ = 0;
    int datei_ = -1;
    int frueher_ = -1; // the descriptor 1 had before
};

#ifndef _WIN32

int neueDatei() {
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/wirkpult-ausgabe-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return -1;
    ::unlink(name.c_str());
    // Appending, so that writers on several threads never overwrite one another.
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_APPEND);
    return fd;
}

std::int64_t groesse(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

// Hands the file's bytes from ab to its end to f piece by piece, while f answers true.
template <class F>
void jedesStueck(int fd, std::int64_t ab, F f) {
    char puffer[4096];
    for (std::int64_t bei = ab;;) {
        const auto n = ::pread(fd, puffer, sizeof puffer, static_cast<off_t>(bei));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !f(puffer, static_cast<std::size_t>(n))) return;
        bei += n;
    }
}

bool schreibeAlles(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const auto w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

std::int64_t Ausgabefang::an() {
    std::lock_guard l(m_);
    std::fflush(stdout); // what came before goes where it was going, or before this part
    if (nutzer_++ == 0) {
        datei_ = neueDatei();
        if (datei_ >= 0) {
            frueher_ = ::fcntl(1, F_DUPFD_CLOEXEC, 0);
            if (frueher_ < 0 || ::dup2(datei_, 1) < 0) {
                if (frueher_ >= 0) ::close(frueher_);
                ::close(datei_);
                datei_ = frueher_ = -1;
            }
        }
    }
    return datei_ >= 0 ? groesse(datei_) : -1;
}

std::string Ausgabefang::lies(std::int64_t ab) {
    std::lock_guard l(m_);
    std::fflush(stdout);
    std::string s;
    if (datei_ < 0 || ab < 0) return s;
    jedesStueck(datei_, ab, [&](const char* p, std::size_t n) {
        s.append(p, n);
        return true;
    });
    return s;
}

void Ausgabefang::ab() {
    std::lock_guard l(m_);
    if (--nutzer_ > 0 || datei_ < 0) return;
    std::fflush(stdout);
    ::dup2(frueher_, 1);
    ::close(frueher_);
    // Everything caught goes on to the real standard output now, in order.
    jedesStueck(datei_, 0, [](const char* p, std::size_t n) { return schreibeAlles(1, p, n); });
    ::close(datei_);
    datei_ = frueher_ = -1;
}

#else // no capture on Windows

std::int64_t Ausgabefang::an() { return -1; }
std::string Ausgabefang::lies(std::int64_t) { return {}; }
void Ausgabefang::ab() {}

#endif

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

} // namespace

// ---- the shared state -----------------------------------------------------------------------

struct Pruefstand::Kern {
    std::mutex m;
    std::condition_variable cv;
    std::uint64_t aenderung = 0; // counts every change below, so a waiter sees it happen

    // the clock
    std::int64_t jetztNs = 0;
    std::int64_t lesungen = 0; // readings so far
    std::vector<Schlaefer*> schlaefer;
    Abschied abschied = Abschied::Nein;

    // the routine and the event thread
    Lauf lauf = Lauf::Wartet;
    std::thread::id routineFaden;
    std::thread::id ereignisFaden;
    std::int64_t offen = 0; // events handed over and not yet handled
    bool ereignisSchlaeft = false;
    std::string ausnahme;

    // threads that sleep on the clock besides those two: stopwatch display loops and others
    std::set<std::thread::id> anzeigeFaeden; // those that wrote the time label
    std::set<std::thread::id> geweckt;       // woken by the clock, neither asleep again nor ended
    std::int64_t labelLesung = -1;           // the count of readings at the label's last write

    // With m held.
    void geaendert() {
        ++aenderung;
        cv.notify_all();
    }
    Rolle rolleVon(std::thread::id id) const {
        if (id == routineFaden) return Rolle::Routine;
        if (id == ereignisFaden) return Rolle::Ereignis;
        return Rolle::Andere;
    }
    bool anzeige(const Schlaefer& s) const { return s.rolle == Rolle::Andere && anzeigeFaeden.count(s.faden); }
    void wecke(Schlaefer& s) {
        s.wach = true;
        switch (s.rolle) {
        case Rolle::Routine:
            if (lauf == Lauf::Schlaeft) lauf = Lauf::Laeuft;
            break;
        case Rolle::Ereignis:
            ereignisSchlaeft = false;
            break;
        case Rolle::Andere:
            if (abschied == Abschied::Nein) geweckt.insert(s.faden);
            break;
        }
    }
    // Wakes every sleeper whose step has come; all of them with alle.
    void weckeFaellige(bool alle) {
        std::erase_if(schlaefer, [&](Schlaefer* s) {
            if (!alle && s->wecken > jetztNs) return false;
            wecke(*s);
            return true;
        });
        geaendert();
    }
    void merke(std::exception_ptr e) {
        if (e && ausnahme.empty()) ausnahme = nachricht(e);
    }
    // Whether the board rests, given what was read outside the lock: whether a placing waits,
    // whether the stopwatch runs and the count of readings at its start.
    bool ruhig(bool platzWartet, bool uhrLaeuft, std::int64_t startLesung) const {
        const bool routine = lauf == Lauf::Wartet || lauf == Lauf::Fertig || lauf == Lauf::Schlaeft ||
                             (lauf == Lauf::Laeuft && platzWartet);
        const bool ereignis = offen == 0 || ereignisSchlaeft;
        const bool anzeigen = geweckt.empty() && (!uhrLaeuft || labelLesung > startLesung);
        return routine && ereignis && anzeigen;
    }
    void fadenEnde(std::thread::id id) {
        std::lock_guard l(m);
        geweckt.erase(id);
        anzeigeFaeden.erase(id);
        geaendert();
    }
};

namespace {

// Tells the benches a thread slept on when the thread ends: a stopwatch loop that the clock
// woke may end instead of sleeping again.
struct Abmelder {
    std::vector<std::shared_ptr<Kern>> kerne;
    ~Abmelder() {
        const auto id = std::this_thread::get_id();
        for (const auto& k : kerne) k->fadenEnde(id);
    }
};
thread_local Abmelder abmelder;

void meldeFaden(const std::shared_ptr<Kern>& k) {
    if (std::find(abmelder.kerne.begin(), abmelder.kerne.end(), k) == abmelder.kerne.end())
        abmelder.kerne.push_back(k);
}

// The clock the test moves.
class BankUhr final : public UhrInterface {
public:
    explicit BankUhr(std::shared_ptr<Kern> k) : k_(std::move(k)) {}

    Zeitpunkt Jetzt() override {
        std::lock_guard l(k_->m);
        ++k_->lesungen;
        Zeitpunkt z;
        // The monotonic reading is the clock's time. The wall reading, never used when both
        // instants have a monotonic one, counts the readings instead, so that the reading a
        // stopwatch start stored can be told from later ones.
        z.WandSek = ganz::plusWrap(wandBasis, k_->lesungen);
        z.HatMono = true;
        z.MonoNs = k_->jetztNs;
        k_->geaendert();
        return z;
    }

    void Schlafe(std::chrono::nanoseconds d) override {
        const std::int64_t ns = d.count();
        if (ns <= 0) return;
        Sperre l(k_->m);
        const auto id = std::this_thread::get_id();
        const Rolle r = k_->rolleVon(id);
        if (k_->abschied != Abschied::Nein) {
            if (k_->abschied == Abschied::Geht && r != Rolle::Andere) return;
            for (;;) k_->cv.wait(l); // until the process ends
        }
        if (r == Rolle::Andere) {
            k_->geweckt.erase(id);
            meldeFaden(k_);
        }
        Schlaefer s;
        s.faellig = ganz::saettige(i128{k_->jetztNs} + ns);
        s.dauer = ns;
        s.rolle = r;
        s.faden = id;
        k_->schlaefer.push_back(&s);
        if (r == Rolle::Routine) k_->lauf = Lauf::Schlaeft;
        if (r == Rolle::Ereignis) k_->ereignisSchlaeft = true;
        k_->geaendert();
        k_->cv.wait(l, [&] { return s.wach; });
    }

private:
    std::shared_ptr<Kern> k_;
};

// A label of the bottom bar. The time label also tells the bench when a display loop wrote it.
class BankLabel final : public LabelInterface {
public:
    BankLabel(std::string text, std::shared_ptr<Kern> uhrKern) : k_(std::move(uhrKern)), text_(std::move(text)) {}

    std::string Text() const override {
        std::lock_guard l(m_);
        return text_;
    }
    void SetText(const std::string& s) override {
        {
            std::lock_guard l(m_);
            text_ = s;
        }
        if (!k_) return;
        std::lock_guard l(k_->m);
        const auto id = std::this_thread::get_id();
        k_->labelLesung = k_->lesungen;
        if (k_->rolleVon(id) == Rolle::Andere) {
            k_->anzeigeFaeden.insert(id);
            // Awake until it sleeps on the clock again (or ends): a clock moved before that
            // would be missed by its next pass, which counts its sleep from the moved time.
            if (k_->abschied == Abschied::Nein) k_->geweckt.insert(id);
        }
        k_->geaendert();
    }

private:
    std::shared_ptr<Kern> k_;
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

bool ueberDemBrett(float x, float y) { return x >= 0 && x < flaecheBreite && y >= 0 && y < flaecheHoehe; }

ZeigerEreignis zeigerBei(float x, float y) {
    ZeigerEreignis z;
    z.X = x;
    z.Y = y;
    z.FensterX = x + brettRand;
    z.FensterY = y + brettRand;
    return z;
}

} // namespace

std::ostream& operator<<(std::ostream& o, const Zelle& z) { return o << '(' << z.X << ", " << z.Y << ')'; }

struct Pruefstand::Teile {
    Routine routine;
    std::unique_ptr<Wirkpult> wp;
    std::unique_ptr<Ereignisfaden> ereignisse;
    std::thread faden;
    bool gestartet = false;
    std::optional<std::uint64_t> saat;
    std::chrono::milliseconds geduld = grundgeduld;
    std::int64_t ausgabeAb = -1;
};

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
    teile.beiAusnahme = [k = kern_](const std::string&, const std::string& was) {
        std::lock_guard l(k->m);
        if (k->ausnahme.empty()) k->ausnahme = was;
        k->geaendert();
    };
    verdrahte(*t.wp, std::move(teile));

    t.ereignisse = std::make_unique<Ereignisfaden>();
    // The event thread's id, to tell its sleeps from the routine's.
    schicke([k = kern_] {
        std::lock_guard l(k->m);
        k->ereignisFaden = std::this_thread::get_id();
    });
    t.ausgabeAb = Ausgabefang::eins().an();
}

Pruefstand::~Pruefstand() {
    Teile& t = *teile_;
    Wirkpult& wp = *t.wp;
    Kern& k = *kern_;
    const auto frist = Uhrzeit::now() + abschiedsfrist;

    // The stopwatch stops first, so that its loops end when they wake below.
    {
        std::lock_guard l(wp.uhrSperre);
        wp.TimerLaeuft.store(false);
    }
    {
        std::lock_guard l(k.m);
        k.abschied = Abschied::Geht;
        k.weckeFaellige(true);
    }

    // The routine gets its time to finish; a placing it waits for gets a tap, then a Return.
    bool tippen = true;
    for (;;) {
        const bool platz = wp.Mal->WartetAufPlatzierung();
        Sperre l(k.m);
        if (k.lauf == Lauf::Wartet || k.lauf == Lauf::Fertig || Uhrzeit::now() >= frist) break;
        if (platz && k.offen == 0) {
            l.unlock();
            auto mal = wp.Mal;
            const float z = mal->Zoom.load();
            if (tippen)
                schicke([mal, e = zeigerBei(Zeigerort(1, z), Zeigerort(1, z))] { mal->Tapped(e); });
            else
                schicke([mal] { mal->KeyDown({"Return"}); });
            tippen = !tippen;
            continue;
        }
        const auto stand = k.aenderung;
        k.cv.wait_for(l, nachsehen, [&] { return k.aenderung != stand; });
    }
    bool routineFrei, ereignisFrei;
    {
        Sperre l(k.m);
        k.cv.wait_until(l, frist, [&] { return k.offen == 0; });
        routineFrei = k.lauf == Lauf::Wartet || k.lauf == Lauf::Fertig;
        ereignisFrei = k.offen == 0;
        k.abschied = Abschied::Vorbei;
    }
    if (routineFrei && t.faden.joinable()) t.faden.join();
    if (ereignisFrei) t.ereignisse.reset(); // joins the idle event thread

    if (routineFrei && ereignisFrei) {
        // Only stopwatch display loops can still reach the board object now; there was one if
        // the stopwatch ever started (the bench's clock gives every start a monotonic reading).
        bool gelaufen;
        {
            std::lock_guard l(wp.uhrSperre);
            wp.TimerLaeuft.store(false);
            gelaufen = wp.Startzeit.HatMono;
        }
        if (!gelaufen) {
            t.wp.reset();
        } else {
            // A loop reads only the stopwatch's fields and the time label; the rest goes now.
            wp.Mal.reset();
            wp.LabelText.reset();
            bewahre(&Halde::pulte, std::move(t.wp));
        }
    } else {
        if (t.faden.joinable()) t.faden.detach();
        bewahre(&Halde::faeden, std::move(t.ereignisse));
        bewahre(&Halde::pulte, std::move(t.wp));
    }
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
    saeeZumStart(t.saat);
    {
        // Before the thread exists, which may be done before this line would come after it.
        std::lock_guard l(kern_->m);
        kern_->lauf = Lauf::Laeuft;
        kern_->geaendert();
    }
    try {
        t.faden = std::thread([k = kern_, f = t.routine, wp = t.wp.get()] {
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
}

// ---- waiting -------------------------------------------------------------------------------

void Pruefstand::Geduld(std::chrono::milliseconds d) {
    teile_->geduld = std::clamp(d, std::chrono::milliseconds::zero(), hoechsteGeduld);
}

bool Pruefstand::Warte() {
    Start();
    return warteBis(Uhrzeit::now() + teile_->geduld);
}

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
            startLesung = ganz::minusWrap(wp.Startzeit.WandSek, wandBasis);
        }
        Sperre l(k.m);
        // Nothing changed while the three were read: they hold together with the rest.
        if (k.aenderung == stand && k.ruhig(platz, uhrLaeuft, startLesung)) return true;
        const auto jetzt = Uhrzeit::now();
        if (jetzt >= frist) return false;
        k.cv.wait_until(l, std::min(frist, jetzt + nachsehen), [&] { return k.aenderung != stand; });
    }
}

bool Pruefstand::Uhr(std::int64_t ms) {
    Start();
    const auto frist = Uhrzeit::now() + teile_->geduld;
    if (!warteBis(frist)) return false;
    if (ms <= 0) return true;
    Kern& k = *kern_;
    std::int64_t ziel;
    {
        std::lock_guard l(k.m);
        ziel = ganz::saettige(i128{k.jetztNs} + i128{ms} * 1'000'000);
    }
    for (;;) {
        {
            std::lock_guard l(k.m);
            // A display loop only rewrites its label, so up to the next wake-up of anyone else
            // it is woken once, at the last of its passes in between.
            std::int64_t horizont = ziel;
            for (const Schlaefer* s : k.schlaefer)
                if (!k.anzeige(*s)) horizont = std::min(horizont, s->faellig);
            std::optional<std::int64_t> naechster;
            for (Schlaefer* s : k.schlaefer) {
                s->wecken = s->faellig;
                if (k.anzeige(*s) && s->faellig < horizont)
                    s->wecken = ganz::saettige(s->faellig + (i128{horizont} - s->faellig) / s->dauer * s->dauer);
                if (s->wecken <= ziel && (!naechster || s->wecken < *naechster)) naechster = s->wecken;
            }
            if (!naechster) {
                k.jetztNs = std::max(k.jetztNs, ziel);
                k.geaendert();
                return true;
            }
            k.jetztNs = std::max(k.jetztNs, *naechster);
            k.weckeFaellige(false);
        }
        if (!warteBis(frist)) return false;
    }
}

// ---- input ---------------------------------------------------------------------------------

void Pruefstand::schicke(std::function<void()> f) {
    {
        std::lock_guard l(kern_->m);
        ++kern_->offen;
        kern_->geaendert();
    }
    teile_->ereignisse->Schicke([k = kern_, f = std::move(f)] {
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

void Pruefstand::Taste(const std::string& name) {
    Warte();
    schicke([mal = pult().Mal, name] { mal->KeyDown({name}); });
}

void Pruefstand::Tippen(std::int64_t x, std::int64_t y) {
    Warte();
    auto mal = pult().Mal;
    const float z = mal->Zoom.load();
    const float px = Zeigerort(x, z), py = Zeigerort(y, z);
    if (!ueberDemBrett(px, py)) return;
    schicke([mal, e = zeigerBei(px, py)] { mal->Tapped(e); });
}

void Pruefstand::Ziehen(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    Warte();
    auto mal = pult().Mal;
    const float z = mal->Zoom.load();
    ZiehEreignis zug;
    static_cast<ZeigerEreignis&>(zug) = zeigerBei(Zeigerort(x0, z), Zeigerort(y0, z));
    if (!ueberDemBrett(zug.X, zug.Y)) return;
    const auto ziehe = [&] { schicke([mal, zug] { mal->Dragged(zug); }); };
    ziehe(); // the first movement, within the pressed cell
    const i128 dx = i128{x1} - x0, dy = i128{y1} - y0;
    const i128 weite = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    const i128 schritte = std::min(weite, meisteZugschritte);
    for (i128 i = 1; i <= schritte; ++i) {
        // Between the two ends, so within the 64-bit range.
        const auto x = static_cast<std::int64_t>(x0 + dx * i / schritte);
        const auto y = static_cast<std::int64_t>(y0 + dy * i / schritte);
        const ZeigerEreignis vorher = zug;
        static_cast<ZeigerEreignis&>(zug) = zeigerBei(Zeigerort(x, z), Zeigerort(y, z));
        zug.DX = zug.X - vorher.X;
        zug.DY = zug.Y - vorher.Y;
        ziehe();
    }
    schicke([mal] { mal->DragEnd(); });
    if (ueberDemBrett(zug.X, zug.Y)) schicke([mal, e = static_cast<ZeigerEreignis>(zug)] { mal->Tapped(e); });
}

void Pruefstand::Zoom(const std::string& text) {
    Warte();
    const auto feld = pult().Mal->zoomfeld();
    schicke([feld, text] {
        if (feld) feld->SetText(text);
    });
}

// ---- reading -------------------------------------------------------------------------------

Matrix Pruefstand::Brett() {
    Warte();
    auto s = std::make_unique<Malflaeche::Schnappschuss>();
    pult().Mal->Schnappe(*s);
    return s->Zellen;
}

std::string Pruefstand::AlsText(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    const auto [links, rechts] = std::minmax(x0, x1);
    const auto [oben, unten] = std::minmax(y0, y1);
    const std::int64_t xa = std::max<std::int64_t>(links, 0), xe = std::min<std::int64_t>(rechts, Breite - 1);
    const std::int64_t ya = std::max<std::int64_t>(oben, 0), ye = std::min<std::int64_t>(unten, Hoehe - 1);
    const Matrix m = Brett();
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
    const Matrix m = Brett();
    std::vector<Zelle> z;
    for (std::int64_t y = 0; y < Hoehe; ++y)
        for (std::int64_t x = 0; x < Breite; ++x)
            if (m.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) z.push_back({x, y});
    return z;
}

std::string Pruefstand::ZeitLabel() {
    Warte();
    return pult().LabelTime->Text();
}

std::string Pruefstand::TextLabel() {
    Warte();
    return pult().LabelText->Text();
}

std::string Pruefstand::Ausgabe() {
    Warte();
    return Ausgabefang::eins().lies(teile_->ausgabeAb);
}

float Pruefstand::Zoomfaktor() {
    Warte();
    return pult().Mal->Zoom.load();
}

bool Pruefstand::Fertig() {
    Warte();
    std::lock_guard l(kern_->m);
    return kern_->lauf == Lauf::Fertig;
}

std::string Pruefstand::Ausnahme() {
    Warte();
    std::lock_guard l(kern_->m);
    return kern_->ausnahme;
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
