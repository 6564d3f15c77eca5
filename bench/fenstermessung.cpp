// The game as a process in a private Xvfb: its start-up and memory against a minimal Qt Widgets
// window, and what it costs while it sits idle.
//
//   fenstermessung <wirkpult-spiel> <minimal_fenster> [runs]
//
// Start-up: from just before the fork to the line that a program with WIRKPULT_ERSTES_BILD set
// writes at the end of its first paint, and the resident set (VmRSS) at that moment. The game,
// the minimal window with a line of text and the empty one take turns, `runs` times each
// (default 10, each round starting with the next one), and the medians are compared: the game
// against the window with text, since showing any text starts the font system (fontconfig and
// FreeType with their caches, some 13 ms and 3.5 MB here), which the game's bar cannot do
// without; the ratios against the empty window are printed as well.
//
// Idle: ten seconds of the game, once while the stopwatch runs (starting one second after the
// first picture) and once after the game has been played to its end through XTEST keys
// (starting one second after the final picture). The CPU time is the sum over the process's
// threads of the first field of /proc/PID/task/TID/schedstat (nanoseconds on a CPU); the
// wake-ups of a thread are the growth of its voluntary_ctxt_switches (each time it blocked
// again after running). The threads that Qt starts name themselves (QXcbEventQueue,
// QDBusConnection, ...); the unnamed ones, which carry the program's name, are ours: the main
// thread with the event loop, the event thread, the stopwatch's display thread.
//
// Prints judging lines in the form of the benchmarks (RATIO / LIMIT ... PASS|FAIL) and exits
// with 1 when one fails, 2 when something could not be measured.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "wirkpult/Kreis.hpp"
#include "wirkpult/Rechteck.hpp"

namespace {

using Uhr = std::chrono::steady_clock;
using namespace std::chrono_literals;

bool fehlschlag = false; // a target missed
[[noreturn]] void abbruch(const std::string& warum) {
    std::fprintf(stderr, "fenstermessung: %s\n", warum.c_str());
    std::exit(2);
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

struct Kind {
    pid_t pid = -1;
    int fehlerausgabe = -1; // read end of the child's standard error, or -1

    // SIGTERM, a short grace, then SIGKILL; always reaps.
    void beende() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            for (int i = 0; i < 200; ++i) {
                if (waitpid(pid, nullptr, WNOHANG) == pid) {
                    pid = -1;
                    break;
                }
                std::this_thread::sleep_for(10ms);
            }
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
        pid = -1;
        if (fehlerausgabe >= 0) close(fehlerausgabe);
        fehlerausgabe = -1;
    }
};

// Starts argv with the environment changed by `setzen` (name, value; an empty value removes
// the variable). With `fehlerLesen` its standard error comes to a pipe, else to /dev/null.
Kind starte(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& setzen,
            bool fehlerLesen) {
    int rohr[2] = {-1, -1};
    if (fehlerLesen && pipe(rohr) != 0) abbruch("no pipe");
    const pid_t eltern = getpid();
    const pid_t pid = fork();
    if (pid < 0) abbruch("fork failed");
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL); // nothing outlives the measurement
        if (getppid() != eltern) _exit(127);
        for (const auto& [name, wert] : setzen) {
            if (wert.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), wert.c_str(), 1);
        }
        const int leer = open("/dev/null", O_RDWR);
        dup2(leer, STDIN_FILENO);
        dup2(leer, STDOUT_FILENO);
        dup2(fehlerLesen ? rohr[1] : leer, STDERR_FILENO);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    Kind k;
    k.pid = pid;
    if (fehlerLesen) {
        close(rohr[1]);
        k.fehlerausgabe = rohr[0];
    }
    return k;
}

// Reads the child's standard error until `zeile` has come, within `frist`.
bool warteAufZeile(const Kind& k, const std::string& zeile, std::chrono::milliseconds frist) {
    const auto ende = Uhr::now() + frist;
    std::string gelesen;
    while (Uhr::now() < ende) {
        pollfd p{k.fehlerausgabe, POLLIN, 0};
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(ende - Uhr::now()).count();
        if (poll(&p, 1, static_cast<int>(std::max<long long>(rest, 1))) <= 0) continue;
        char puffer[4096];
        const ssize_t n = read(k.fehlerausgabe, puffer, sizeof puffer);
        if (n <= 0) return false; // the child ended
        gelesen.append(puffer, static_cast<std::size_t>(n));
        if (gelesen.find(zeile + "\n") != std::string::npos) return true;
    }
    return false;
}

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
    std::uint64_t aufwachen = 0; // voluntary context switches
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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// ---- the X server ------------------------------------------------------------------------

int xFehler(Display*, XErrorEvent*) { return 0; } // a window that vanished is no reason to end

struct Server {
    Kind xvfb;
    Display* dpy = nullptr;
    std::string name;

    void starte() {
        XSetErrorHandler(xFehler);
        const int basis = 200 + static_cast<int>(getpid() % 200);
        for (int i = 0; i < 200 && !dpy; ++i) {
            const int n = 200 + (basis - 200 + i) % 200;
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
                std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            name = std::string(":").append(std::to_string(n)); // (not ":" + ..., which g++ 12 -O3 warns about)
            xvfb = ::starte({"Xvfb", name, "-screen", "0", "1024x768x24", "-noreset", "-nolisten", "tcp"}, {}, false);
            const auto frist = Uhr::now() + 10s;
            while (!dpy && Uhr::now() < frist && waitpid(xvfb.pid, nullptr, WNOHANG) == 0) {
                dpy = XOpenDisplay(name.c_str());
                if (!dpy) std::this_thread::sleep_for(10ms);
            }
            if (!dpy) xvfb.beende();
        }
        if (!dpy) abbruch("no Xvfb could be started (Debian package xvfb)");
        int e = 0, f = 0, h = 0, n = 0;
        if (!XTestQueryExtension(dpy, &e, &f, &h, &n)) abbruch("Xvfb offers no XTEST");
    }
    ~Server() {
        if (dpy) XCloseDisplay(dpy);
        xvfb.beende();
    }
};

// What a program under measurement sees of its environment.
std::vector<std::pair<std::string, std::string>> umgebung(const Server& s) {
    return {{"DISPLAY", s.name},
            {"QT_QPA_PLATFORM", "xcb"},
            {"WIRKPULT_ERSTES_BILD", "1"},
            {"QT_SCALE_FACTOR", ""},
            {"QT_SCREEN_SCALE_FACTORS", ""},
            {"QT_AUTO_SCREEN_SCALE_FACTOR", ""},
            {"QT_ENABLE_HIGHDPI_SCALING", ""},
            {"QT_FONT_DPI", ""},
            {"WAYLAND_DISPLAY", ""},
            {"XAUTHORITY", ""}};
}

std::string titel(Display* dpy, Window w) {
    char* name = nullptr;
    std::string t;
    if (XFetchName(dpy, w, &name) && name) {
        t = name;
        XFree(name);
    }
    return t;
}

Window findeFenster(Display* dpy, const std::string& gesucht) {
    Window wurzel = 0, eltern = 0, *kinder = nullptr;
    unsigned anzahl = 0;
    Window gefunden = 0;
    if (XQueryTree(dpy, DefaultRootWindow(dpy), &wurzel, &eltern, &kinder, &anzahl)) {
        for (unsigned i = 0; i < anzahl && !gefunden; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(dpy, kinder[i], &a) && a.map_state == IsViewable && titel(dpy, kinder[i]) == gesucht)
                gefunden = kinder[i];
        }
        if (kinder) XFree(kinder);
    }
    return gefunden;
}

// ---- start-up and memory -----------------------------------------------------------------

struct Start {
    double ms;
    double rssMb;
};

Start einStart(const Server& s, const std::vector<std::string>& programm) {
    const auto anfang = Uhr::now();
    Kind k = starte(programm, umgebung(s), true);
    if (!warteAufZeile(k, "wirkpult: erstes Bild", 20s)) {
        k.beende();
        abbruch(programm[0] + " showed no first picture within 20 s");
    }
    const std::chrono::duration<double, std::milli> d = Uhr::now() - anfang;
    const double rss = static_cast<double>(statusFeld(leseDatei("/proc/" + std::to_string(k.pid) + "/status"), "VmRSS"));
    k.beende();
    return {d.count(), rss / 1024.0};
}

void startUndSpeicher(const Server& s, const std::string& spiel, const std::string& minimal, int laeufe) {
    struct Kandidat {
        const char* name;
        std::vector<std::string> argv;
        std::vector<double> ms, mb;
    };
    Kandidat k[] = {{"game", {spiel}, {}, {}},
                    {"minimal window with a line of text", {minimal}, {}, {}},
                    {"empty minimal window", {minimal, "leer"}, {}, {}}};
    constexpr int n = 3;
    for (auto& x : k) einStart(s, x.argv); // the first start of each fills the file cache; not counted
    for (int i = 0; i < laeufe; ++i) {
        for (int j = 0; j < n; ++j) {
            Kandidat& x = k[(i + j) % n]; // each round starts with the next one
            const Start st = einStart(s, x.argv);
            x.ms.push_back(st.ms);
            x.mb.push_back(st.rssMb);
            std::this_thread::sleep_for(100ms);
        }
    }
    for (auto& x : k)
        std::printf("INFO start-up to first painted frame and resident set then, median of %d: %.1f ms, %.1f MB, %s\n",
                    laeufe, median(x.ms), median(x.mb), x.name);
    const double zeit = median(k[0].ms) / median(k[1].ms), speicher = median(k[0].mb) / median(k[1].mb);
    urteil("RATIO", "start-up to first frame, game / minimal window", zahl(zeit), "<= 1.3", zeit <= 1.3);
    urteil("RATIO", "resident set after first frame, game / minimal window", zahl(speicher), "<= 1.3",
           speicher <= 1.3);
    // Without text the font system never starts: shown, not judged.
    std::printf("INFO against the empty window (no font system): start-up %.2f, resident set %.2f\n",
                median(k[0].ms) / median(k[2].ms), median(k[0].mb) / median(k[2].mb));
}

// ---- idle --------------------------------------------------------------------------------

struct Ruhe {
    double cpuProzent = 0;         // of one core
    std::uint64_t unsereAufwachen = 0; // of the unnamed threads
    std::string tabelle;
};

// Ten seconds of the running program, thread by thread.
Ruhe beobachte(pid_t pid, const std::string& programmname) {
    const auto vorher = faeden(pid);
    const auto anfang = Uhr::now();
    std::this_thread::sleep_for(10s);
    const auto nachher = faeden(pid);
    const std::chrono::duration<double> dauer = Uhr::now() - anfang;
    Ruhe r;
    std::uint64_t cpu = 0;
    std::ostringstream t;
    for (const auto& [tid, n] : nachher) {
        const auto v = vorher.find(tid);
        const Faden null{};
        const Faden& a = v != vorher.end() ? v->second : null;
        const bool unser = n.name == programmname.substr(0, 15);
        cpu += n.cpuNs - a.cpuNs;
        if (unser) r.unsereAufwachen += n.aufwachen - a.aufwachen;
        t << "    thread " << tid << " " << n.name << (unser ? " (ours)" : " (Qt's)") << ": "
          << zahl(static_cast<double>(n.cpuNs - a.cpuNs) / 1e6, "%.3f") << " ms CPU, " << (n.aufwachen - a.aufwachen)
          << " wake-ups, " << (n.verdraengt - a.verdraengt) << " preemptions\n";
    }
    for (const auto& [tid, a] : vorher)
        if (!nachher.count(tid)) t << "    thread " << tid << " " << a.name << " ended meanwhile\n";
    r.cpuProzent = static_cast<double>(cpu) / 1e9 / dauer.count() * 100.0;
    r.tabelle = t.str();
    return r;
}

// The board as cells, read from the window: true for black.
struct Brettbild {
    std::vector<std::uint8_t> schwarz;
    bool an(std::int64_t x, std::int64_t y) const {
        return x >= 0 && x < wirkpult::Breite && y >= 0 && y < wirkpult::Hoehe &&
               schwarz[static_cast<std::size_t>(y * wirkpult::Breite + x)];
    }
};

std::optional<Brettbild> lies(Display* dpy, Window w) {
    XImage* img = XGetImage(dpy, w, 4, 4, 400, 500, AllPlanes, ZPixmap);
    if (!img) return std::nullopt;
    Brettbild b;
    b.schwarz.resize(400 * 500);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 400; ++x) b.schwarz[static_cast<std::size_t>(y * 400 + x)] = (XGetPixel(img, x, y) & 0xffffff) == 0;
    XDestroyImage(img);
    return b;
}

struct Zellen {
    std::vector<std::pair<std::int64_t, std::int64_t>> liste;
};

Zellen zellenVon(const wirkpult::Geo& g) {
    auto m = std::make_unique<wirkpult::Matrix>();
    g.Zeichnen(*m);
    Zellen z;
    for (std::int64_t x = 0; x < wirkpult::Breite; ++x)
        for (std::int64_t y = 0; y < wirkpult::Hoehe; ++y)
            if (m->Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) z.liste.emplace_back(x, y);
    return z;
}

bool alleSchwarz(const Brettbild& b, const Zellen& z) {
    return std::all_of(z.liste.begin(), z.liste.end(), [&](const auto& c) { return b.an(c.first, c.second); });
}

struct Ecke {
    std::int64_t x, y;
    bool operator==(const Ecke&) const = default;
};

// Plays the game to its end: steers the square onto the circle, which it finds on the picture
// among the game's grid places, until five catches.
void spieleZuEnde(Display* dpy, Window w) {
    struct Taste {
        KeySym sym;
        std::int64_t dx, dy;
    };
    const Taste tasten[] = {{XK_q, -20, -20}, {XK_w, 0, -20}, {XK_e, 20, -20}, {XK_a, -20, 0},
                            {XK_d, 20, 0},    {XK_y, -20, 20}, {XK_x, 0, 20},   {XK_c, 20, 20}};
    std::vector<std::pair<Ecke, Zellen>> kreise;
    for (std::int64_t i = 0; i <= 14; ++i)
        for (std::int64_t j = 0; j <= 17; ++j)
            kreise.push_back({{20 * i + 10, 20 * j + 10}, zellenVon(wirkpult::Kreis(20 * i + 10, 20 * j + 10, 30))});
    const auto kreisAuf = [&](const Brettbild& b) -> std::optional<Ecke> {
        for (const auto& [ecke, zellen] : kreise)
            if (alleSchwarz(b, zellen)) return ecke;
        return std::nullopt;
    };
    // Waits for a picture with the square at q (and, on a catch, a circle somewhere).
    const auto warte = [&](Ecke q, Ecke alt) -> std::optional<Brettbild> {
        const Zellen neu = zellenVon(wirkpult::Rechteck(q.x, q.y, 60, 60));
        const Zellen vorher = zellenVon(wirkpult::Rechteck(alt.x, alt.y, 60, 60));
        const auto ende = Uhr::now() + 5s;
        while (Uhr::now() < ende) {
            if (auto b = lies(dpy, w)) {
                const bool altWeg = q == alt || std::any_of(vorher.liste.begin(), vorher.liste.end(), [&](const auto& c) {
                                        return !b->an(c.first, c.second);
                                    });
                if (alleSchwarz(*b, neu) && altWeg) return b;
            }
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    };

    XSetInputFocus(dpy, w, RevertToParent, CurrentTime);
    XSync(dpy, False);
    Ecke q{50, 50};
    auto bild = warte(q, q);
    if (!bild) abbruch("the game's first picture did not come");
    int faenge = 0;
    for (int zuege = 0; faenge < 5; ++zuege) {
        if (zuege > 500) abbruch("the game did not end after 500 moves");
        const auto k = kreisAuf(*bild);
        if (!k) abbruch("no circle on the board");
        std::int64_t dx = (k->x > q.x) - (k->x < q.x), dy = (k->y > q.y) - (k->y < q.y);
        if (dx == 0 && dy == 0) dx = q.x + 20 <= 299 ? 1 : -1; // the circle came back under the square: step off
        const Taste* t = nullptr;
        for (const auto& kandidat : tasten)
            if (kandidat.dx == 20 * dx && kandidat.dy == 20 * dy) t = &kandidat;
        const KeyCode code = XKeysymToKeycode(dpy, t->sym);
        XTestFakeKeyEvent(dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(dpy, code, False, CurrentTime);
        XSync(dpy, False);
        const Ecke neu{q.x + t->dx, q.y + t->dy};
        bild = warte(neu, q);
        if (!bild) abbruch("the move of the square did not show");
        q = neu;
        if (q == *k && ++faenge < 5) {
            // The catch puts the circle elsewhere, nearly always in the same picture; give a
            // picture that still shows it under the square a moment to pass.
            const auto ende = Uhr::now() + 1s;
            for (auto k2 = kreisAuf(*bild); k2 && *k2 == *k && Uhr::now() < ende; k2 = kreisAuf(*bild)) {
                std::this_thread::sleep_for(10ms);
                bild = lies(dpy, w);
                if (!bild) abbruch("the window went away");
            }
        }
    }
}

Ruhe leerlauf(const Server& s, const std::string& spiel, bool zuEnde) {
    Kind k = starte({spiel}, umgebung(s), true);
    if (!warteAufZeile(k, "wirkpult: erstes Bild", 20s)) {
        k.beende();
        abbruch("the game showed no first picture within 20 s");
    }
    if (zuEnde) {
        Window w = 0;
        for (int i = 0; i < 500 && !w; ++i) {
            w = findeFenster(s.dpy, "Wirkpult");
            if (!w) std::this_thread::sleep_for(10ms);
        }
        if (!w) abbruch("no window titled Wirkpult");
        spieleZuEnde(s.dpy, w);
    }
    std::this_thread::sleep_for(1s);
    const Ruhe r = beobachte(k.pid, std::filesystem::path(spiel).filename().string());
    k.beende();
    return r;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <wirkpult-spiel> <minimal_fenster> [runs]\n", argv[0]);
        return 2;
    }
    const std::string spiel = std::filesystem::absolute(argv[1]).string();
    const std::string minimal = std::filesystem::absolute(argv[2]).string();
    const int laeufe = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
    signal(SIGPIPE, SIG_IGN);
    Server s;
    s.starte();

    startUndSpeicher(s, spiel, minimal, laeufe);

    const Ruhe laufend = leerlauf(s, spiel, false);
    std::printf("10 s idle with the stopwatch running:\n%s", laufend.tabelle.c_str());
    urteil("LIMIT", "CPU while idle with the stopwatch running", zahl(laufend.cpuProzent, "%.3f") + " % of a core",
           "< 0.3 % of a core", laufend.cpuProzent < 0.3);

    const Ruhe ende = leerlauf(s, spiel, true);
    std::printf("10 s idle after the game ended:\n%s", ende.tabelle.c_str());
    std::printf("INFO CPU while idle after the game ended: %.4f %% of a core\n", ende.cpuProzent);
    urteil("LIMIT", "wake-ups of our own threads in 10 s after the game ended", std::to_string(ende.unsereAufwachen),
           "<= 0", ende.unsereAufwachen == 0);
    return fehlschlag ? 1 : 0;
}
