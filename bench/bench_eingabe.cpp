// From a key to the picture: the game's window on the offscreen platform, a key press posted
// to the window as the window system would deliver it, and the time until the end of the
// board's paint that shows the square at its new place. 1000 keys, p50 and p99; alongside,
// how many refresh requests each move made and how many recomputations of the picture they
// cost.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "game/Spiel.hpp"
#include "wirkpult/Rechteck.hpp"
#include "wirkpult/flaeche/Innen.hpp"
#include "wirkpult/qt/Aufbau.hpp"

#include "Verhaeltnis.hpp"
#include "Statistik.hpp"

namespace {

using statistik::perzentil;

using Uhr = std::chrono::steady_clock;
using namespace std::chrono_literals;

bank::Verhaeltnisse* bericht = nullptr;

// The board's raster with its refresh requests counted.
class Zaehlraster : public wirkpult::RasterInterface {
public:
    explicit Zaehlraster(std::shared_ptr<wirkpult::RasterInterface> r) : r_(std::move(r)) {}
    void Refresh() override {
        anfragen.fetch_add(1);
        r_->Refresh();
    }
    wirkpult::Masse MinSize() const override { return r_->MinSize(); }
    void Move(wirkpult::Ort o) override { r_->Move(o); }
    wirkpult::Ort Position() const override { return r_->Position(); }
    void Resize(wirkpult::Masse m) override { r_->Resize(m); }
    wirkpult::Masse Size() const override { return r_->Size(); }
    void Hide() override { r_->Hide(); }
    void Show() override { r_->Show(); }
    bool Visible() const override { return r_->Visible(); }

    std::atomic<std::uint64_t> anfragen{0};

private:
    std::shared_ptr<wirkpult::RasterInterface> r_;
};

struct Ecke {
    std::int64_t x, y;
};

// Whether the painted picture (zoom 1) shows the square at `neu` and no longer at `alt`: every
// cell of the new outline black, and some cell of the old outline that the new one does not
// share white (the circle crosses an edge of the square in a few cells at most).
bool zeigtQuadrat(const QImage& bild, Ecke neu, Ecke alt) {
    if (bild.width() < wirkpult::Breite || bild.height() < wirkpult::Hoehe) return false;
    auto n = std::make_unique<wirkpult::Matrix>(), a = std::make_unique<wirkpult::Matrix>();
    wirkpult::Rechteck(neu.x, neu.y, 60, 60).Zeichnen(*n);
    wirkpult::Rechteck(alt.x, alt.y, 60, 60).Zeichnen(*a);
    bool altWeg = false;
    const auto [x0, x1] = std::minmax(neu.x, alt.x);
    const auto [y0, y1] = std::minmax(neu.y, alt.y);
    for (auto x = std::max<std::int64_t>(x0, 0); x < std::min<std::int64_t>(x1 + 60, wirkpult::Breite); ++x)
        for (auto y = std::max<std::int64_t>(y0, 0); y < std::min<std::int64_t>(y1 + 60, wirkpult::Hoehe); ++y) {
            const bool schwarz = bild.pixel(static_cast<int>(x), static_cast<int>(y)) == qRgb(0, 0, 0);
            if (n->Punkte[x][y] && !schwarz) return false;
            if (a->Punkte[x][y] && !n->Punkte[x][y] && !schwarz) altWeg = true;
        }
    return altWeg;
}

// Ends the board's paint, then looks whether it showed what is awaited.
class Malende : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        o->event(e); // the board's own paint, to its end
        const auto jetzt = Uhr::now();
        if (schleife && zeigtQuadrat(brett->Bild(), neu, alt)) {
            ende = jetzt;
            schleife->quit();
            schleife = nullptr;
        }
        return true;
    }

    wirkpult::Brettansicht* brett = nullptr;
    QEventLoop* schleife = nullptr; // set while a move is awaited
    Ecke neu{}, alt{};
    Uhr::time_point ende{};
};

void tasteBisBild(benchmark::State& state) {
    wirkpult::Aufbau a = wirkpult::baueWirkpult();
    auto zaehler = std::make_shared<Zaehlraster>(a.wp->Mal->innen().raster());
    a.wp->Mal->SetzeRaster(zaehler);
    Malende malende;
    malende.brett = a.brett;
    a.brett->installEventFilter(&malende);
    a.fenster->show();
    while (a.brett->Berechnungen() == 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    // The game set up on a thread of its own, as the program's user routine is.
    std::thread([wp = a.wp] { spiel::NewQuadrat(wp); }).join();
    a.faden->WarteLeer();
    QEventLoop vorlauf;
    QTimer::singleShot(100, &vorlauf, &QEventLoop::quit);
    vorlauf.exec();

    // Down to row 370, below every place of the circle, then right and left there: the game
    // never ends and every key moves the square.
    Ecke q{50, 50};
    std::vector<double> ms;
    std::uint64_t mehrfach = 0, zuege = 0, fehlend = 0;
    const std::uint64_t anfragen0 = zaehler->anfragen.load(), berechnungen0 = a.brett->Berechnungen();
    QWindow* fenster = a.fenster->windowHandle();
    for (auto _ : state) {
        Ecke neu = q;
        int taste = Qt::Key_X;
        const char* text = "x";
        if (q.y < 370)
            neu.y += 20;
        else if (q.x == 50)
            neu.x += 20, taste = Qt::Key_D, text = "d";
        else
            neu.x -= 20, taste = Qt::Key_A, text = "a";

        QEventLoop schleife;
        malende.neu = neu;
        malende.alt = q;
        malende.schleife = &schleife;
        const auto berechnungen = a.brett->Berechnungen();
        QTimer::singleShot(2000, &schleife, &QEventLoop::quit);
        const auto anfang = Uhr::now();
        QCoreApplication::postEvent(fenster, new QKeyEvent(QEvent::KeyPress, taste, Qt::NoModifier, text));
        QCoreApplication::postEvent(fenster, new QKeyEvent(QEvent::KeyRelease, taste, Qt::NoModifier, text));
        schleife.exec();
        if (malende.schleife) { // the picture never came
            malende.schleife = nullptr;
            ++fehlend;
            state.SetIterationTime(2.0);
            q = neu;
            continue;
        }
        const std::chrono::duration<double> d = malende.ende - anfang;
        state.SetIterationTime(d.count());
        ms.push_back(d.count() * 1e3);
        ++zuege;
        if (a.brett->Berechnungen() - berechnungen > 1) ++mehrfach;
        q = neu;
    }
    a.faden->WarteLeer();
    QCoreApplication::processEvents();
    const double anfragen = static_cast<double>(zaehler->anfragen.load() - anfragen0);
    const double berechnungen = static_cast<double>(a.brett->Berechnungen() - berechnungen0);

    a.brett->removeEventFilter(&malende);
    delete a.fenster;
    a.faden.reset();

    if (ms.empty()) {
        state.SkipWithError("no move was shown");
        bericht->grenze("input: moves whose picture never came", static_cast<double>(fehlend), 0, "", true);
        return;
    }
    const double n = static_cast<double>(zuege);
    state.counters["p50_ms"] = perzentil(ms, 0.50);
    state.counters["p99_ms"] = perzentil(ms, 0.99);
    state.counters["max_ms"] = perzentil(ms, 1.0);
    state.counters["requests_per_move"] = anfragen / n;
    state.counters["recomputations_per_move"] = berechnungen / n;
    char zeile[200];
    std::snprintf(zeile, sizeof zeile,
                  "input: %.0f moves, %.3f refresh requests and %.3f recomputations per move, %llu moves "
                  "computed more than once, p50 %.3f ms, max %.3f ms",
                  n, anfragen / n, berechnungen / n, static_cast<unsigned long long>(mehrfach), perzentil(ms, 0.5),
                  perzentil(ms, 1.0));
    bericht->info(zeile);
    bericht->grenze("input to picture p99", perzentil(ms, 0.99), 16.7, "ms");
    bericht->grenze("input: moves whose picture never came", static_cast<double>(fehlend), 0, "", true);
    // The three requests of a move (wipe, square, circle) come within some microseconds; a
    // repaint that falls between them computes the picture once more, which the coalescing
    // allows. Nearly every move must cost one recomputation.
    bericht->grenze("input: share of moves computed more than once", 100.0 * static_cast<double>(mehrfach) / n, 1, "%",
                    true);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "1");
    int qargc = 1;
    char name[] = "bench_eingabe";
    char* qargv[] = {name, nullptr};
    QApplication app(qargc, qargv);
    bank::Verhaeltnisse b;
    bericht = &b;
    benchmark::RegisterBenchmark("TasteBisBild", tasteBisBild)
        ->Iterations(1000)
        ->Repetitions(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return bank::laufe(argc, argv, b);
}
