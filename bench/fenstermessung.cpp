// The game as a process in private Xvfb servers, against its window built from bare Qt widgets
// (minimal_fenster) and, as the floor, the same window with Xlib alone (xlib_fenster): start-up
// and memory, what each costs while it sits idle, and how long a key takes to reach the screen.
//
//   fenstermessung <wirkpult-spiel> <minimal_fenster> <xlib_fenster> [runs] [keys]
//
// Start-up: from just before the fork to the line that a program with WIRKPULT_ERSTES_BILD set
// writes at the end of its first paint, and the resident set (VmRSS) at that moment. The three
// take turns, `runs` times each (default 10, each round starting with the next one), and the
// medians are compared.
//
// Idle: the three side by side for the same ten seconds, starting one second after their first
// pictures, each with its clock rewriting the time label every 400 ms; then the game alone for
// ten seconds after it has been played to its end through XTEST keys (starting one second after
// the final picture, four seconds after its start at the earliest). The CPU time is the sum over a process's threads of
// the first field of /proc/PID/task/TID/schedstat (nanoseconds on a CPU); the wake-ups of a thread are the growth of
// its voluntary_ctxt_switches (each time it blocked again after running). The threads that Qt starts name themselves
// (QXcbEventQueue, QDBusConnection, ...); the unnamed ones, which carry the program's name, are ours: the main thread
// with the event loop, the event thread, the stopwatch's display thread.
//
// Key to pixels: each program in an Xvfb of its own, once in a window of 408 x 549 at zoom 1
// and once resized to 1920 x 1080 with 2.7 typed into the zoom field. A key moves the square by
// 20 cells to the right or back; the time runs from just before the XTEST key press to the
// first XGetImage of the square's edges that shows the new left edge black all along and the
// old one gone. `keys` rounds (default 300), one key to each of the six windows per round, the
// order turned on every round.
//
// With runs 0 only the keys are measured. Where the environment variable WIRKPULT_STUFEN names
// a folder and the game and the bare Qt window come from a measuring build (WIRKPULT_STUFEN,
// see wirkpult/Stufen.hpp), each window's stage stamps go to a file there, and the figures of
// each stage of the keys' way follow the key lines (not judged).
//
// The X servers, the programs' processes and the bot that plays the game are the end-to-end
// tests' kit (tests/e2e/kit).
//
// Prints judging lines in the form of the benchmarks (RATIO / LIMIT ... PASS|FAIL) and exits
// with 1 when one fails, 2 when something could not be measured.

#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/Buehne.hpp"
#include "kit/Spieler.hpp"

#include "Messbild.hpp"
#include "Statistik.hpp"
#include "wirkpult/Stufen.hpp"

namespace {

using statistik::median;
using statistik::perzentil;

using e2e::Uhr;
using namespace std::chrono_literals;

bool fehlschlag = false; // a target missed
[[noreturn]] void abbruch(const std::string& warum) {
    std::fprintf(stderr, "fenstermessung: %s\n", warum.c_str());
    std::exit(2);
}

void pruefe(const e2e::Ergebnis& e) {
    if (!e) abbruch(e.warum);
}

void urteil(const char* art, const std::string& was, const std::string& wert, const std::string& ziel, bool gut) {
    fehlschlag = fehlschlag || !gut;
    std::printf("%s %s: %s (target %s) %s\n", art, was.c_str(), wert.c_str(), ziel.c_str(), gut ? "PASS" : "FAIL");
    std::fflush(stdout);
}

std::string zahl(double v, const char* format = "%.2f") {
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, format, v);
    return puffer;
}

// ---- processes ---------------------------------------------------------------------------

std::string leseDatei(const std::string& pfad) {
    std::ifstream f(pfad);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A "Name: value" field of /proc/.../status as a number.
std::uint64_t statusFeld(const std::string& status, const std::string& feld) {
    const auto p = status.find(feld + ":");
    if (p == std::string::npos) return 0;
    return std::strtoull(status.c_str() + p + feld.size() + 1, nullptr, 10);
}

struct Faden {
    std::string name;
    std::uint64_t cpuNs = 0;
    std::uint64_t aufwachen = 0;  // voluntary context switches
    std::uint64_t verdraengt = 0; // involuntary ones
};

std::map<long, Faden> faeden(pid_t pid) {
    std::map<long, Faden> m;
    std::error_code f;
    for (const auto& e : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", f)) {
        const std::string d = e.path().string();
        Faden t;
        t.name = leseDatei(d + "/comm");
        if (!t.name.empty() && t.name.back() == '\n') t.name.pop_back();
        t.cpuNs = std::strtoull(leseDatei(d + "/schedstat").c_str(), nullptr, 10);
        const std::string status = leseDatei(d + "/status");
        t.aufwachen = statusFeld(status, "voluntary_ctxt_switches");
        t.verdraengt = statusFeld(status, "nonvoluntary_ctxt_switches");
        m[std::strtol(e.path().filename().c_str(), nullptr, 10)] = t;
    }
    return m;
}

// What a program under measurement sees of its environment besides the display: the hook
// that reports its first paint.
const e2e::Umgebung ersteBildMelden = {{messbild::erstesBildVariable, "1"}};
const std::string ersteBildZeile = messbild::erstesBildZeile;

// The game first, then its yardstick and the floor.
struct Programm {
    const char* name; // in the results
    std::string pfad;
};

e2e::Kindprozess starteMitErstemBild(const e2e::Buehne& b, const std::string& pfad) {
    auto k = e2e::Kindprozess::starte({pfad}, b.programmUmgebung(ersteBildMelden), {}, true);
    if (!k.gestartet()) abbruch("cannot execute " + pfad);
    if (!k.warteAufZeile(ersteBildZeile, 20s)) abbruch(pfad + " showed no first picture within 20 s");
    return k;
}

// The same as the stage's game (pfad), so that its keys and window can be driven; name in the message.
void starteSpielMitErstemBild(e2e::Buehne& b, const std::string& pfad, const std::string& name,
                              const e2e::Umgebung& zusatz = {}) {
    e2e::Umgebung u = ersteBildMelden;
    u.insert(u.end(), zusatz.begin(), zusatz.end());
    pruefe(b.starteSpiel(pfad, u, true));
    if (!b.spielprozess().warteAufZeile(ersteBildZeile, 20s)) abbruch(name + " showed no first picture within 20 s");
}

// ---- start-up and memory -----------------------------------------------------------------

struct Start {
    double ms;
    double rssMb;
};

Start einStart(const e2e::Buehne& b, const std::string& pfad) {
    const auto anfang = Uhr::now();
    auto k = starteMitErstemBild(b, pfad);
    const std::chrono::duration<double, std::milli> d = Uhr::now() - anfang;
    const double rss = static_cast<double>(
        statusFeld(leseDatei("/proc/" + std::to_string(k.pid()) + "/status"), "VmRSS"));
    k.beende();
    return {d.count(), rss / 1024.0};
}

void startUndSpeicher(const e2e::Buehne& s, const std::vector<Programm>& programme, int laeufe) {
    const std::size_t n = programme.size();
    std::vector<std::vector<double>> ms(n), mb(n);
    for (const auto& p : programme) einStart(s, p.pfad); // the first start of each fills the file cache; not counted
    for (int i = 0; i < laeufe; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t k = (static_cast<std::size_t>(i) + j) % n; // each round starts with the next one
            const Start st = einStart(s, programme[k].pfad);
            ms[k].push_back(st.ms);
            mb[k].push_back(st.rssMb);
            std::this_thread::sleep_for(100ms);
        }
    }
    std::vector<double> zeit(n), speicher(n);
    for (std::size_t k = 0; k < n; ++k) {
        zeit[k] = median(ms[k]);
        speicher[k] = median(mb[k]);
        std::printf("INFO start-up to first painted frame and resident set then, median of %d: %.1f ms, %.1f MB, %s\n",
                    laeufe, zeit[k], speicher[k], programme[k].name);
    }
    urteil("RATIO", "start-up to first frame, game / bare Qt window", zahl(zeit[0] / zeit[1]), "<= 1.1",
           zeit[0] / zeit[1] <= 1.1);
    urteil("RATIO", "resident set after first frame, game / bare Qt window", zahl(speicher[0] / speicher[1]), "<= 1.1",
           speicher[0] / speicher[1] <= 1.1);
    std::printf("INFO against the Xlib window: start-up %.2f, resident set %.2f\n", zeit[0] / zeit[2],
                speicher[0] / speicher[2]);
}

// ---- idle --------------------------------------------------------------------------------

using Faeden = std::map<long, Faden>;

struct Ruhe {
    double cpuProzent = 0;             // of one core
    std::uint64_t aufwachen = 0;       // of all threads
    std::uint64_t unsereAufwachen = 0; // of the unnamed threads
    std::string tabelle;
};

// What the threads of the program did between two readings `sekunden` apart, thread by thread.
Ruhe vergleiche(const Faeden& vorher, const Faeden& nachher, double sekunden, const std::string& programmname) {
    Ruhe r;
    std::uint64_t cpu = 0;
    std::ostringstream t;
    for (const auto& [tid, n] : nachher) {
        const auto v = vorher.find(tid);
        const Faden null{};
        const Faden& a = v != vorher.end() ? v->second : null;
        const bool unser = n.name == programmname.substr(0, 15);
        cpu += n.cpuNs - a.cpuNs;
        r.aufwachen += n.aufwachen - a.aufwachen;
        if (unser) r.unsereAufwachen += n.aufwachen - a.aufwachen;
        t << "    thread " << tid << " " << n.name << (unser ? " (ours)" : " (Qt's)") << ": "
          << zahl(static_cast<double>(n.cpuNs - a.cpuNs) / 1e6, "%.3f") << " ms CPU, " << (n.aufwachen - a.aufwachen)
          << " wake-ups, " << (n.verdraengt - a.verdraengt) << " preemptions\n";
    }
    for (const auto& [tid, a] : vorher)
        if (!nachher.count(tid)) t << "    thread " << tid << " " << a.name << " ended meanwhile\n";
    r.cpuProzent = static_cast<double>(cpu) / 1e9 / sekunden * 100.0;
    r.tabelle = t.str();
    return r;
}

std::string programmname(const std::string& pfad) { return std::filesystem::path(pfad).filename().string(); }

// The programs side by side for the same ten seconds, beginning one second after the last
// first picture.
// Ten seconds of the running programs pid (named by their path) side by side, beginning in a
// second.
std::vector<Ruhe> beobachte(const std::vector<std::pair<pid_t, std::string>>& programme) {
    std::this_thread::sleep_for(1s);
    std::vector<Faeden> vorher;
    for (const auto& [pid, pfad] : programme) vorher.push_back(faeden(pid));
    const auto anfang = Uhr::now();
    std::this_thread::sleep_for(10s);
    std::vector<Faeden> nachher;
    for (const auto& [pid, pfad] : programme) nachher.push_back(faeden(pid));
    const std::chrono::duration<double> dauer = Uhr::now() - anfang;
    std::vector<Ruhe> r;
    for (std::size_t i = 0; i < programme.size(); ++i)
        r.push_back(vergleiche(vorher[i], nachher[i], dauer.count(), programmname(programme[i].second)));
    return r;
}

std::vector<Ruhe> leerlaufNebeneinander(const e2e::Buehne& b, const std::vector<Programm>& programme) {
    std::vector<e2e::Kindprozess> k;
    std::vector<std::pair<pid_t, std::string>> laufend;
    for (const auto& p : programme) {
        k.push_back(starteMitErstemBild(b, p.pfad));
        laufend.emplace_back(k.back().pid(), p.pfad);
    }
    return beobachte(laufend);
}

// Ten seconds of the game after it has been played to its end, beginning one second after the
// final picture, and four seconds after the start at the earliest: the start-up's last step
// comes three seconds in (the exit handler registered anew, wirkpult/qt/Start.cpp), which a
// bot that plays fast enough would see as a wake-up of the game at rest.
Ruhe leerlaufNachDemEnde(e2e::Buehne& b, const std::string& spiel) {
    starteSpielMitErstemBild(b, spiel, "the game");
    e2e::Spieler bot(b);
    pruefe(bot.ersterStand());
    b.fokusAufFenster();
    pruefe(bot.spieleZuEnde(bot.richtungen(false)));
    std::this_thread::sleep_until(b.spielStart + 3s);
    const Ruhe r = beobachte({{b.spielprozess().pid(), spiel}}).front();
    b.beendeSpiel();
    return r;
}

void leerlauf(const e2e::Buehne& b, const std::vector<Programm>& programme) {
    const std::vector<Ruhe> r = leerlaufNebeneinander(b, programme);
    for (std::size_t i = 0; i < r.size(); ++i)
        std::printf("10 s idle with the clock running, %s: %.3f %% of a core, %llu wake-ups\n%s", programme[i].name,
                    r[i].cpuProzent, static_cast<unsigned long long>(r[i].aufwachen), r[i].tabelle.c_str());
    const Ruhe &spiel = r[0], &qt = r[1], &xlib = r[2];
    const auto quotient = [](double a, double b) { return b > 0 ? a / b : a > 0 ? 1e9 : 1.0; };
    const double cpu = quotient(spiel.cpuProzent, qt.cpuProzent);
    const double wach = quotient(static_cast<double>(spiel.aufwachen), static_cast<double>(qt.aufwachen));
    urteil("RATIO", "CPU in 10 s idle with the clock running, game / bare Qt window", zahl(cpu), "<= 1.0", cpu <= 1.0);
    urteil("RATIO", "wake-ups in 10 s idle with the clock running, game / bare Qt window", zahl(wach), "<= 1.0",
           wach <= 1.0);
    urteil("LIMIT", "CPU while idle with the stopwatch running", zahl(spiel.cpuProzent, "%.3f") + " % of a core",
           "< 0.3 % of a core", spiel.cpuProzent < 0.3);
    for (std::size_t i = 0; i < r.size(); ++i)
        std::printf("INFO idle 10 s with the clock running, %s: CPU %.3f %% of a core, %llu wake-ups of all threads\n",
                    programme[i].name, r[i].cpuProzent, static_cast<unsigned long long>(r[i].aufwachen));
    std::printf("INFO idle against the Xlib window: CPU %.2f, wake-ups %.2f\n",
                quotient(spiel.cpuProzent, xlib.cpuProzent),
                quotient(static_cast<double>(spiel.aufwachen), static_cast<double>(xlib.aufwachen)));
}

// ---- key to pixels -----------------------------------------------------------------------

// Where a window shows the square's left edges: the pixel column of cell column `neu` and
// that of `alt`, over the pixel rows of the square's cell rows at corner row `y`.
struct Kanten {
    int neu = 0, alt = 0; // in window pixels
    int y = 0, h = 0;
};

Kanten kanten(int alt, int neu, int y, float zoom) {
    const messbild::Rechteck r = messbild::pixelVon({alt, y, neu, y + messbild::seite - 1}, zoom);
    return {e2e::brettLinks + messbild::ersterPixel(neu, zoom), e2e::brettLinks + messbild::ersterPixel(alt, zoom),
            e2e::brettOben + r.y0, r.y1 - r.y0 + 1};
}

// Whether the window shows the new left edge black all along and the old one no longer (a
// circle crosses a column of the square's rows in a few cells at most). One column at a time,
// a pixel wide, so that a look costs about the same at any zoom; the old edge is looked at only
// once the new one is there.
bool zeigtKanten(e2e::Buehne& b, const Kanten& k) {
    const e2e::Bild neu = b.ausschnitt(k.neu, k.y, 1, k.h);
    if (neu.hoehe != k.h) return false;
    for (const std::uint32_t p : neu.px)
        if (p != e2e::schwarz) return false;
    const e2e::Bild alt = b.ausschnitt(k.alt, k.y, 1, k.h);
    return std::find(alt.px.begin(), alt.px.end(), e2e::weiss) != alt.px.end();
}

// Looks without a pause until the window shows the edges: the milliseconds since `anfang`, or
// none once `frist` has passed.
std::optional<double> warteAufKanten(e2e::Buehne& b, const Kanten& k, Uhr::time_point anfang,
                                     std::chrono::milliseconds frist) {
    for (;;) {
        const bool gezeigt = zeigtKanten(b, k);
        const auto jetzt = Uhr::now();
        if (gezeigt) return std::chrono::duration<double, std::milli>(jetzt - anfang).count();
        if (jetzt - anfang > frist) return std::nullopt;
    }
}

constexpr int kleinB = messbild::fensterBreite, kleinH = messbild::fensterHoehe; // the windows' first size
constexpr int grossB = 1920, grossH = 1080;
constexpr float grossZoom = 2.7f;

// One program in an Xvfb of its own, in the small or the large window.
struct Fensterbuehne {
    const Programm& programm;
    bool gross;
    e2e::Buehne b;
    float zoom = 1;
    int x = messbild::startX, y = messbild::startY; // the square's corner, in cells
    bool rechts = true;                             // the next key moves it to the right
    std::vector<double> ms;
    std::vector<std::pair<Uhr::time_point, Uhr::time_point>> spannen; // each key's, press to pixels
    std::string stufendatei;                                          // where the stamps go, if anywhere

    Fensterbuehne(const Programm& p, bool g, std::string stufen)
        : programm(p), gross(g), stufendatei(std::move(stufen)) {}

    std::string name() const { return std::string(programm.name) + (gross ? " at 1920 x 1080" : " at 408 x 549"); }

    void warteAuf(const Kanten& k, const std::string& was) {
        if (!warteAufKanten(b, k, Uhr::now(), 10s)) abbruch(name() + ": waited 10 s for " + was);
    }

    void richteEin(bool istSpiel) {
        std::string warum;
        if (!b.starteBildschirm({}, warum, gross ? "1920x1080x24" : "1024x768x24"))
            abbruch("no X server can be started: " + warum);
        b.leseTastenorte();
        e2e::Umgebung stufen;
        if (!stufendatei.empty()) stufen.emplace_back("WIRKPULT_STUFEN", stufendatei);
        starteSpielMitErstemBild(b, programm.pfad, name(), stufen);
        b.setzeFenster(0, 0, kleinB, kleinH); // wholly on the screen, where the strips are read
        b.fokusAufFenster();
        warteAuf(kanten(x - 1, x, y, zoom), "the square at its first place");
        e2e::Ort kreis{-1, -1};
        if (istSpiel) {
            e2e::Spieler bot(b);
            pruefe(bot.ersterStand());
            kreis = bot.kreis;
        }
        // The square goes back and forth between two places; neither may be the circle's, where
        // the game would count a catch and move the circle.
        if (kreis.y == y && (kreis.x == x || kreis.x == x + messbild::schritt)) {
            b.taste(b.orte.x);
            y += messbild::schritt;
            warteAuf(kanten(x - 1, x, y, zoom), "the square a row lower");
        }
        if (gross) {
            b.setzeFenster(0, 0, grossB, grossH);
            std::this_thread::sleep_for(300ms);
            // Into the zoom field at the bar's right end; "2", the right arrow, "." and "7" give
            // 2.7 in the game's field, which writes "2" back as "2.0", and in a plain one.
            b.klick(grossB - 12, grossH - messbild::abstand - messbild::zeilenhoehe + 18);
            for (const e2e::KeyCode k :
                 {b.orte.ziffer[2], b.tasteFuer("Right"), b.tasteFuer("period"), b.orte.ziffer[7]})
                b.taste(k);
            b.klick(e2e::brettLinks + 1000, e2e::brettOben + 600); // the keys to the board again
            zoom = grossZoom;
            warteAuf(kanten(x - 1, x, y, zoom), "the square at zoom 2.7");
        }
        std::this_thread::sleep_for(300ms);
    }

    void schritt() {
        const int neu = rechts ? x + messbild::schritt : x - messbild::schritt;
        const Kanten k = kanten(x, neu, y, zoom);
        const auto anfang = Uhr::now();
        b.taste(rechts ? b.orte.d : b.orte.a);
        const auto d = warteAufKanten(b, k, anfang, 2s);
        if (!d) abbruch(name() + ": the square did not reach its new place within 2 s");
        ms.push_back(*d);
        spannen.emplace_back(
            anfang, anfang + std::chrono::duration_cast<Uhr::duration>(std::chrono::duration<double, std::milli>(*d)));
        x = neu;
        rechts = !rechts;
    }
};

// ---- the stages of the keys' way (a measuring build) -------------------------------------

const char* stufenname(std::uint32_t s) {
    using wirkpult::stufen::Stufe;
    switch (static_cast<Stufe>(s)) {
    case Stufe::XTaste: return "X key press at the GUI thread";
    case Stufe::QtTaste: return "Qt key event";
    case Stufe::Benannt: return "named";
    case Stufe::Geschickt: return "posted";
    case Stufe::Abgeholt: return "event thread takes it";
    case Stufe::HoererFertig: return "listeners done";
    case Stufe::Auffrischen: return "refresh request";
    case Stufe::Aktualisiere: return "GUI thread takes the request";
    case Stufe::Geschnappt: return "cells taken";
    case Stufe::Berechnet: return "picture computed";
    case Stufe::MalenAnfang: return "paint begins";
    case Stufe::MalenEnde: return "paint ends";
    case Stufe::Schlaf: return "GUI thread sleeps";
    case Stufe::Warten: return "surface busy";
    case Stufe::AufEingabe: return "refresh waits for listeners";
    }
    return "?";
}

// For each stage: the first stamp of it within a key's span, in ms from the press, and how
// often it came in a span; then the last paint's end.
void zeigeStufen(const Fensterbuehne& f) {
    std::ifstream d(f.stufendatei, std::ios::binary);
    std::uint64_t n = 0;
    d.read(reinterpret_cast<char*>(&n), sizeof n);
    d.seekg(sizeof(wirkpult::stufen::Eintrag));
    n = std::min(n, wirkpult::stufen::hoechstensEintraege);
    std::vector<wirkpult::stufen::Eintrag> e(n);
    d.read(reinterpret_cast<char*>(e.data()), static_cast<std::streamsize>(n * sizeof(wirkpult::stufen::Eintrag)));
    if (!d || n == 0) {
        std::printf("stages of %s: no stamps (not a measuring build?)\n", f.name().c_str());
        return;
    }
    std::stable_sort(e.begin(), e.end(), [](const auto& a, const auto& b) { return a.ns < b.ns; });
    const auto ns = [](Uhr::time_point t) {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count());
    };
    std::map<std::uint32_t, std::vector<double>> erste;
    std::map<std::uint32_t, double> anzahl;
    std::vector<double> letzteMalenEnde, danach;
    for (const auto& [anfang, ende] : f.spannen) {
        const std::uint64_t a = ns(anfang), z = ns(ende);
        auto i = std::lower_bound(e.begin(), e.end(), a, [](const auto& x, std::uint64_t v) { return x.ns < v; });
        std::map<std::uint32_t, double> hier;
        double malenEnde = -1;
        for (; i != e.end() && i->ns <= z; ++i) {
            const double t = static_cast<double>(i->ns - a) / 1e6;
            if (!hier.count(i->stufe)) hier[i->stufe] = t;
            anzahl[i->stufe] += 1;
            if (i->stufe == static_cast<std::uint32_t>(wirkpult::stufen::Stufe::MalenEnde)) malenEnde = t;
        }
        for (const auto& [s, t] : hier) erste[s].push_back(t);
        if (malenEnde >= 0) {
            letzteMalenEnde.push_back(malenEnde);
            danach.push_back(static_cast<double>(z - a) / 1e6 - malenEnde);
        }
    }
    const double keys = static_cast<double>(f.spannen.size());
    std::printf("stages of %s (%zu keys; ms after the press: p50, p90, p99; stamps per key):\n", f.name().c_str(),
                f.spannen.size());
    for (const auto& [s, v] : erste)
        std::printf("    %-32s %6.3f %6.3f %6.3f  %5.2f\n", stufenname(s), perzentil(v, 0.5), perzentil(v, 0.9),
                    perzentil(v, 0.99), anzahl[s] / keys);
    if (!letzteMalenEnde.empty()) {
        std::printf("    %-32s %6.3f %6.3f %6.3f\n", "last paint ends", perzentil(letzteMalenEnde, 0.5),
                    perzentil(letzteMalenEnde, 0.9), perzentil(letzteMalenEnde, 0.99));
        std::printf("    %-32s %6.3f %6.3f %6.3f\n", "... to the pixels seen", perzentil(danach, 0.5),
                    perzentil(danach, 0.9), perzentil(danach, 0.99));
    }
    std::printf("    %-32s %6.3f %6.3f %6.3f\n", "pixels seen", perzentil(f.ms, 0.5), perzentil(f.ms, 0.9),
                perzentil(f.ms, 0.99));
    // The slowest keys stamp by stamp, each as its stage's number @ ms after the press.
    std::string legende;
    for (std::uint32_t s = 1; s < 16; ++s)
        legende.append(s > 1 ? ", " : "").append(std::to_string(s)).append(" ").append(stufenname(s));
    std::printf("    (stages: %s)\n", legende.c_str());
    std::vector<std::size_t> folge(f.spannen.size());
    for (std::size_t i = 0; i < folge.size(); ++i) folge[i] = i;
    std::sort(folge.begin(), folge.end(), [&](std::size_t a, std::size_t b) { return f.ms[a] > f.ms[b]; });
    for (std::size_t k = 0; k < std::min<std::size_t>(4, folge.size()); ++k) {
        const auto& [anfang, ende] = f.spannen[folge[k]];
        const std::uint64_t a = ns(anfang), z = ns(ende);
        std::string zeile;
        for (auto i = std::lower_bound(e.begin(), e.end(), a, [](const auto&x, std::uint64_t v) { return x.ns < v; });
             i != e.end() && i->ns <= z; ++i)
            zeile.append(" ")
                .append(std::to_string(i->stufe))
                .append("@")
                .append(zahl(static_cast<double>(i->ns - a) / 1e6, "%.3f")); // appended: a false GCC warning otherwise
        std::printf("    slow key %.3f ms:%s\n", f.ms[folge[k]], zeile.c_str());
    }
}

void tasteBisPixel(const std::vector<Programm>& programme, int runden) {
    const char* stufenordner = std::getenv("WIRKPULT_STUFEN");
    std::vector<std::unique_ptr<Fensterbuehne>> f;
    for (const bool gross : {false, true})
        for (std::size_t i = 0; i < programme.size(); ++i) {
            std::string datei;
            if (stufenordner && *stufenordner && i < 2)
                datei = std::filesystem::absolute(std::string(stufenordner) + "/" + std::to_string(f.size()) +
                                                  ".stufen")
                            .string();
            f.push_back(std::make_unique<Fensterbuehne>(programme[i], gross, datei));
        }
    for (std::size_t i = 0; i < f.size(); ++i) f[i]->richteEin(i % programme.size() == 0);
    const std::size_t n = f.size();
    for (int r = 0; r < runden; ++r) {
        for (std::size_t j = 0; j < n; ++j) {
            f[(static_cast<std::size_t>(r) + j) % n]->schritt();
            std::this_thread::sleep_for(10ms); // the window done with the key's release and its last paint
        }
    }
    const std::size_t m = programme.size();
    for (std::size_t g = 0; g < 2; ++g) {
        std::string zeile = g ? "INFO key to pixels at 1920 x 1080, zoom 2.7:"
                              : "INFO key to pixels at 408 x 549, zoom 1:";
        for (std::size_t i = 0; i < m; ++i) {
            const auto& v = f[g * m + i]->ms;
            zeile += std::string(i ? ";" : "") + " " + programme[i].name + " p50 " + zahl(perzentil(v, 0.5)) +
                     " ms, p99 " + zahl(perzentil(v, 0.99)) + " ms";
        }
        const auto& spiel = f[g * m]->ms;
        const auto& qt = f[g * m + 1]->ms;
        zeile += "; game / bare Qt window p50 " + zahl(perzentil(spiel, 0.5) / perzentil(qt, 0.5)) + ", p99 " +
                 zahl(perzentil(spiel, 0.99) / perzentil(qt, 0.99));
        std::printf("%s\n", zeile.c_str());
    }
    for (const auto& w : f)
        if (!w->stufendatei.empty()) zeigeStufen(*w);
    for (std::size_t g = 0; g < 2; ++g) {
        const char* groesse = g ? "1920 x 1080 at zoom 2.7" : "408 x 549 at zoom 1";
        const auto& spiel = f[g * m]->ms;
        const auto& qt = f[g * m + 1]->ms;
        const double p99 = perzentil(spiel, 0.99);
        // A frame at 60 Hz for the small window; the large one, where the picture's pixels are
        // many, well within it.
        const double grenze = g ? 4.0 : 16.7;
        urteil("LIMIT", std::string("key to pixels through Xvfb p99, game ") + groesse, zahl(p99, "%.2f") + " ms",
               "< " + zahl(grenze, "%.1f") + " ms", p99 < grenze);
        const double p50 = perzentil(spiel, 0.5) / perzentil(qt, 0.5);
        urteil("RATIO", std::string("key to pixels p50, game / bare Qt window, ") + groesse, zahl(p50), "<= 1.15",
               p50 <= 1.15);
        const double p99q = p99 / perzentil(qt, 0.99);
        urteil("RATIO", std::string("key to pixels p99, game / bare Qt window, ") + groesse, zahl(p99q), "<= 1.5",
               p99q <= 1.5);
    }
    const double gross = perzentil(f[m]->ms, 0.5) / perzentil(f[0]->ms, 0.5);
    urteil("RATIO", "key to pixels p50, game 1920 x 1080 at zoom 2.7 / 408 x 549 at zoom 1", zahl(gross), "<= 1.2",
           gross <= 1.2);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <wirkpult-spiel> <minimal_fenster> <xlib_fenster> [runs] [keys]\n", argv[0]);
        return 2;
    }
    const std::vector<Programm> programme = {{"game", std::filesystem::absolute(argv[1]).string()},
                                             {"bare Qt window", std::filesystem::absolute(argv[2]).string()},
                                             {"Xlib window", std::filesystem::absolute(argv[3]).string()}};
    const int laeufe = argc > 4 ? std::max(0, std::atoi(argv[4])) : 10;
    const int tasten = argc > 5 ? std::max(1, std::atoi(argv[5])) : 300;
    signal(SIGPIPE, SIG_IGN);
    e2e::Buehne s;
    std::string warum;
    if (!s.starteBildschirm({}, warum)) abbruch("no X server can be started: " + warum);
    if (!s.hatXtest()) abbruch("Xvfb offers no XTEST");
    s.leseTastenorte(); // the server's own layout, the US one

    if (laeufe == 0) { // the keys alone
        tasteBisPixel(programme, tasten);
        return fehlschlag ? 1 : 0;
    }
    startUndSpeicher(s, programme, laeufe);
    leerlauf(s, programme);
    tasteBisPixel(programme, tasten);

    const Ruhe ende = leerlaufNachDemEnde(s, programme[0].pfad);
    std::printf("10 s idle after the game ended:\n%s", ende.tabelle.c_str());
    std::printf("INFO CPU while idle after the game ended: %.4f %% of a core\n", ende.cpuProzent);
    urteil("LIMIT", "wake-ups of our own threads in 10 s after the game ended", std::to_string(ende.unsereAufwachen),
           "<= 0", ende.unsereAufwachen == 0);
    return fehlschlag ? 1 : 0;
}
