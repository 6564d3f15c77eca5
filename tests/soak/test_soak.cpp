// Two long runs on a board without a window, the resident set flat in each. "spiel" (the
// default): a million moves (fewer under the sanitizers) through the game's keyboard listener;
// each move wipes the board and draws it anew, so the shapes and the matrix of the board before
// must be released, and the shapes of an earlier board are gone. "balken": a bar swept to and
// fro over a board of 150 circles and 2000 points, moved in place each time, so what the board
// keeps of where its shapes lie must not grow with the moves. Under LeakSanitizer the same runs
// also show nothing unreachable at exit.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/Spiel.hpp"
#include "model/Pruefbrett.hpp"
#include "tests/Sanitizerlauf.hpp"

namespace {

// The sanitizers' allocators map and unmap every matrix (a block of 200 KB) anew, which makes
// a move some 30 to 100 times slower: there the soak is shorter. WIRKPULT_SOAK_ZUEGE (100 or
// more) sets the number of moves.
#if WIRKPULT_UNTER_SANITIZER
constexpr long standardZuege = 10'000;
#else
constexpr long standardZuege = 1'000'000;
#endif

long zugzahl() {
    const char* s = std::getenv("WIRKPULT_SOAK_ZUEGE");
    const long n = s ? std::atol(s) : 0;
    return n >= 100 ? n : standardZuege;
}

// The resident set in KiB (second field of statm, in pages).
std::int64_t residentKiB() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t gesamt = 0, resident = -1;
    statm >> gesamt >> resident;
    return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Weak references to everything the board holds at this moment.
struct Vorher {
    std::vector<std::weak_ptr<wirkpult::Geo>> formen;
    std::weak_ptr<wirkpult::Matrix> matrix;
};

Vorher merke(const wirkpult::Malflaeche& mal) {
    std::lock_guard l(mal.sperre);
    Vorher v{{}, mal.Matrix};
    for (const auto& o : mal.Objekte) v.formen.push_back(o);
    return v;
}

bool freigegeben(const Vorher& v) {
    for (const auto& f : v.formen)
        if (!f.expired()) return false;
    return v.matrix.expired();
}

// The key that steps the square toward the circle, as a player would press it; on the circle
// already (it may land there after a catch), any step that stays on the board.
const wirkpult::TastenEreignis& zumKreis(const spiel::Quadrat& q) {
    static const wirkpult::TastenEreignis tasten[3][3] = {
        {{"Q"}, {"A"}, {"Y"}}, // [dx + 1][dy + 1]
        {{"W"}, {"D"}, {"X"}},
        {{"E"}, {"D"}, {"C"}},
    };
    const auto richtung = [](std::int64_t von, std::int64_t nach) { return von < nach ? 2 : (von > nach ? 0 : 1); };
    const int dx = richtung(q.x, q.xkreis), dy = richtung(q.y, q.ykreis);
    if (dx == 1 && dy == 1) return q.x < 290 ? tasten[1][1] : tasten[0][1];
    return tasten[dx][dy];
}

int fehler(const std::string& was) {
    std::fprintf(stderr, "FAILED: %s\n", was.c_str());
    return 1;
}

// 0 when the resident set stayed within 4 MiB of its first reading, else the failure.
int flach([[maybe_unused]] std::int64_t amAnfang, [[maybe_unused]] std::int64_t amEnde,
          [[maybe_unused]] std::int64_t hoechstens) {
#if WIRKPULT_UNTER_ASAN
    // Freed blocks wait in AddressSanitizer's quarantine (up to 256 MiB) before they are used
    // again, so the resident set grows here by design; LeakSanitizer checks at exit instead.
    std::printf("resident set not compared under AddressSanitizer\n");
    return 0;
#else
    constexpr std::int64_t spielraumKiB = 4 * 1024;
    if (amAnfang < 0 || amEnde < 0) return fehler("no reading of /proc/self/statm");
    if (hoechstens - amAnfang > spielraumKiB)
        return fehler("the resident set grew by " + std::to_string(hoechstens - amAnfang) + " KiB");
    return 0;
#endif
}

} // namespace

// The bar's run: the board holds the same shapes all along, only the bar moves.
int balkenLauf() {
    wirkpult::Wirkpult* const wp = &pruefbrett::behalte(pruefbrett::Teile().baue());
    for (int i = 0; i < 150; ++i) wp->NeuerKreis(10 + (i % 15) * 25, 10 + (i / 15) * 45, 10);
    for (int i = 0; i < 2000; ++i) wp->NeuerPunkt((i * 37) % 400, (i * 91) % 500);
    const auto balken = wp->NeuesVollesRechteck(0, 0, 40, 480);
    const long zuege = zugzahl() / 5;
    const long aufwaermen = zuege / 50;
    std::int64_t amAnfang = -1, hoechstens = -1;
    for (long zug = 0; zug < zuege; ++zug) {
        const long x = zug % 720; // 0 .. 359 to the right, then back
        wp->VerschiebeObjektNach(balken, x < 360 ? x : 719 - x, 5);
        if (zug >= aufwaermen && zug % 1000 == 0) {
            const std::int64_t kib = residentKiB();
            if (amAnfang < 0) amAnfang = kib;
            hoechstens = std::max(hoechstens, kib);
        }
    }
    const std::int64_t amEnde = residentKiB();
    hoechstens = std::max(hoechstens, amEnde);
    std::printf("%ld moves of the bar; resident set after %ld moves %lld KiB, at the end %lld KiB, at most %lld KiB\n",
                zuege, aufwaermen, static_cast<long long>(amAnfang), static_cast<long long>(amEnde),
                static_cast<long long>(hoechstens));
    return flach(amAnfang, amEnde, hoechstens);
}

int spielLauf() {
    // The board of a run lives as long as the process, as under the window.
    wirkpult::Wirkpult* const wp = &pruefbrett::behalte(pruefbrett::Teile().baue());
    const std::shared_ptr<spiel::Quadrat> spiel = spiel::NewQuadrat(wp);
    // A game that does not end within the soak: catches still count and move the circle.
    spiel->zuFangen = std::numeric_limits<std::int64_t>::max();

    // The square chases the circle: every move is taken and redraws the board, every few
    // moves a catch places the circle anew and redraws once more.
    const long zuege = zugzahl();
    const long aufwaermen = zuege / 50;  // moves before the first reading: the heap takes its shape
    const long messabstand = zuege / 20; // moves between two readings
    std::int64_t amAnfang = -1, hoechstens = -1;
    long nichtFreigegeben = 0, stillstand = 0;
    for (long zug = 0; zug < zuege; ++zug) {
        const bool messen = zug >= aufwaermen && (zug - aufwaermen) % messabstand == 0;
        Vorher vorher;
        if (messen) vorher = merke(*wp->Mal);
        const std::int64_t x = spiel->x, y = spiel->y;
        wp->Mal->taste(zumKreis(*spiel));
        if (spiel->x == x && spiel->y == y) ++stillstand;
        if (messen) {
            if (!freigegeben(vorher)) ++nichtFreigegeben;
            const std::int64_t kib = residentKiB();
            if (amAnfang < 0) amAnfang = kib;
            hoechstens = std::max(hoechstens, kib);
        }
    }
    const std::int64_t amEnde = residentKiB();
    hoechstens = std::max(hoechstens, amEnde);
    wp->StoppeUhr();

    const std::int64_t gefangen = std::numeric_limits<std::int64_t>::max() - spiel->zuFangen;
    std::size_t formen = 0, hoerer = 0;
    {
        std::lock_guard l(wp->Mal->sperre);
        formen = wp->Mal->Objekte.size();
        hoerer = wp->Mal->Tasteninteressiert.size();
    }
    std::printf("%ld moves, %lld catches; resident set after %ld moves %lld KiB, at the end %lld KiB, "
                "at most %lld KiB\n",
                zuege, static_cast<long long>(gefangen), aufwaermen, static_cast<long long>(amAnfang),
                static_cast<long long>(amEnde), static_cast<long long>(hoechstens));

    if (spiel->beendet) return fehler("the game ended");
    if (stillstand != 0) return fehler("the square stood still on " + std::to_string(stillstand) + " moves");
    if (gefangen < zuege / 20) return fehler("only " + std::to_string(gefangen) + " catches");
    if (formen != 2)
        return fehler("the board holds " + std::to_string(formen) + " shapes, not the square and the circle");
    if (hoerer != 1) return fehler("the board has " + std::to_string(hoerer) + " listeners");
    if (nichtFreigegeben != 0)
        return fehler(std::to_string(nichtFreigegeben) + " wiped boards kept their shapes or matrix");
    return flach(amAnfang, amEnde, hoechstens);
}

int main(int argc, char** argv) {
    const std::string lauf = argc > 1 ? argv[1] : "spiel";
    if (lauf == "balken") return balkenLauf();
    if (lauf == "spiel") return spielLauf();
    return fehler("unknown run " + lauf + " (spiel or balken)");
}
