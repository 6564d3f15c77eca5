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
// The X server, the programs' processes and the bot that plays the game are the end-to-end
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/Buehne.hpp"
#include "kit/Spieler.hpp"

namespace {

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

// What a program under measurement sees of its environment besides the display: the hook
// that reports its first paint.
const e2e::Umgebung ersteBildMelden = {{"WIRKPULT_ERSTES_BILD", "1"}};
const std::string ersteBildZeile = "wirkpult: erstes Bild";

// ---- start-up and memory -----------------------------------------------------------------

struct Start {
    double ms;
    double rssMb;
};

Start einStart(const e2e::Buehne& b, const std::vector<std::string>& programm) {
    const auto anfang = Uhr::now();
    auto k = e2e::Kindprozess::starte(programm, b.programmUmgebung(ersteBildMelden), {}, true);
    if (!k.gestartet()) abbruch("cannot execute " + programm[0]);
    if (!k.warteAufZeile(ersteBildZeile, 20s)) abbruch(programm[0] + " showed no first picture within 20 s");
    const std::chrono::duration<double, std::milli> d = Uhr::now() - anfang;
    const double rss = static_cast<double>(statusFeld(leseDatei("/proc/" + std::to_string(k.pid()) + "/status"), "VmRSS"));
    k.beende();
    return {d.count(), rss / 1024.0};
}

void startUndSpeicher(const e2e::Buehne& s, const std::string& spiel, const std::string& minimal, int laeufe) {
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

// Ten seconds of the game after its first picture; with `zuEnde` the bot plays it to its end
// first, and the ten seconds begin after the final picture.
Ruhe leerlauf(e2e::Buehne& b, const std::string& spiel, bool zuEnde) {
    pruefe(b.starteSpiel(spiel, ersteBildMelden, true));
    if (!b.spielprozess().warteAufZeile(ersteBildZeile, 20s)) abbruch("the game showed no first picture within 20 s");
    if (zuEnde) {
        e2e::Spieler bot(b);
        pruefe(bot.ersterStand());
        b.fokusAufFenster();
        pruefe(bot.spieleZuEnde(bot.richtungen(false)));
    }
    std::this_thread::sleep_for(1s);
    const Ruhe r = beobachte(b.spielprozess().pid(), std::filesystem::path(spiel).filename().string());
    b.beendeSpiel();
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
    e2e::Buehne s;
    std::string warum;
    if (!s.starteBildschirm({}, warum)) abbruch("no X server can be started: " + warum);
    if (!s.hatXtest()) abbruch("Xvfb offers no XTEST");
    s.leseTastenorte(); // the server's own layout, the US one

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
