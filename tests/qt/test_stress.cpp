// Every thread at once on the offscreen window: a user routine that rebuilds its board without
// pause, input through the window to listeners and receivers that draw, the wheel, and the GUI
// thread painting all the while. Every picture painted is read back: none may show the board
// in the middle of one surface operation. Also the drawing switch between a drag and the
// routine, and the end of the process under load.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tests/Sanitizerlauf.hpp"

#include "Lauf.hpp"
#include "Pult.hpp"

namespace {

using namespace wirkpult;
using lauf::Lauf;
using lauf::sanitizerMeldung;
using Uhr = std::chrono::steady_clock;

// ---- the routine's board ---------------------------------------------------------------------
//
// One generation g of the routine's board is 48 shapes in the square of cells from quadratVon
// to quadratBis each way: 32 points that spell g in binary, each bit as one of a pair of cells
// (left for 0, right for 1), and 16 small rectangles that every generation has. A complete
// generation shows exactly one cell of every pair and all rectangles; a picture taken while a
// generation is half built misses some, one that mixes two generations shows both cells of
// some pair. Nothing else draws into the square.

constexpr std::int64_t quadratVon = 5;
constexpr std::int64_t quadratBis = 95;
constexpr int bits = 32;
constexpr int kaesten = 16;

std::array<std::int64_t, 2> bitZelle(int i, int wert) { return {12 + 10 * (i % 8) + 4 * wert, 12 + 10 * (i / 8)}; }

std::shared_ptr<Rechteck> kasten(int i) { return NewRechteck(12 + 10 * (i % 8), 56 + 10 * (i / 8), 3, 3); }

// The shapes of generation g, bits and rectangles taking turns, so that any prefix of them
// is incomplete in both.
std::vector<std::shared_ptr<Geo>> generation(std::uint32_t g) {
    std::vector<std::shared_ptr<Geo>> formen;
    for (int i = 0; i < bits; ++i) {
        const auto z = bitZelle(i, (g >> i) & 1);
        formen.push_back(std::make_shared<Punkt>(z[0], z[1]));
        if (i % 2 == 1) formen.push_back(kasten(i / 2));
    }
    return formen;
}

// What one painted picture shows of the routine's square.
struct Befund {
    enum class Art { Leer, Voll, Kaputt } art = Art::Kaputt;
    std::uint32_t gen = 0;
    std::string was; // for Kaputt
};

class Leser {
public:
    Leser() {
        for (int i = 0; i < kaesten; ++i) kasten(i)->Zeichnen(kastenZellen_);
        for (int i = 0; i < bits; ++i)
            for (int w = 0; w < 2; ++w) {
                const auto z = bitZelle(i, w);
                paarVon_[z[0]][z[1]] = i;
            }
    }

    // Reads the square from the picture at the zoom it was computed with: every pixel of a
    // cell must agree (a picture of one zoom), and the cells must form an empty square or one
    // complete generation.
    Befund lies(const QImage& bild, float zoom) const {
        Befund b;
        if (!(zoom >= 1.0f && zoom <= 2.05f))
            return kaputt("zoom " + std::to_string(zoom) + " outside the test's range");
        const auto spalten = pixelJeZelle(bild.width(), zoom);
        const auto zeilen = pixelJeZelle(bild.height(), zoom);
        std::array<int, bits> jePaar{};
        std::array<int, bits> wert{};
        int kastenDa = 0, kastenSoll = 0, fremd = 0;
        std::string fremdBei;
        for (std::int64_t x = quadratVon; x <= quadratBis; ++x)
            for (std::int64_t y = quadratVon; y <= quadratBis; ++y) {
                if (spalten[x].empty() || zeilen[y].empty()) return kaputt("cell without a pixel");
                const QRgb erstes = bild.pixel(spalten[x][0], zeilen[y][0]);
                if (erstes != qRgb(0, 0, 0) && erstes != qRgb(255, 255, 255))
                    return kaputt("grey pixel in cell " + zelle(x, y));
                for (int p : spalten[x])
                    for (int q : zeilen[y])
                        if (bild.pixel(p, q) != erstes) return kaputt("cell " + zelle(x, y) + " not of one zoom");
                const bool schwarz = erstes == qRgb(0, 0, 0);
                const bool imKasten = kastenZellen_.Punkte[x][y];
                kastenSoll += imKasten;
                if (imKasten) {
                    kastenDa += schwarz;
                } else if (paarVon_[x][y] >= 0) {
                    if (schwarz) {
                        ++jePaar[paarVon_[x][y]];
                        wert[paarVon_[x][y]] = bitZelle(paarVon_[x][y], 1)[0] == x;
                    }
                } else if (schwarz && fremd++ == 0) {
                    fremdBei = zelle(x, y);
                }
            }
        if (fremd > 0)
            return kaputt(std::to_string(fremd) + " cells set that no shape of the routine has, first " + fremdBei);
        const int paare = static_cast<int>(std::count(jePaar.begin(), jePaar.end(), 1));
        const int doppelt = static_cast<int>(std::count(jePaar.begin(), jePaar.end(), 2));
        if (kastenDa == 0 && paare == 0 && doppelt == 0) {
            b.art = Befund::Art::Leer;
            return b;
        }
        if (kastenDa == kastenSoll && paare == bits) {
            b.art = Befund::Art::Voll;
            for (int i = 0; i < bits; ++i) b.gen |= static_cast<std::uint32_t>(wert[i]) << i;
            return b;
        }
        return kaputt("part of a generation: " + std::to_string(paare) + " of " + std::to_string(bits) + " bits, " +
                      std::to_string(doppelt) + " bits twice, " + std::to_string(kastenDa) + " of " +
                      std::to_string(kastenSoll) + " rectangle cells");
    }

private:
    static Befund kaputt(std::string was) {
        Befund b;
        b.was = std::move(was);
        return b;
    }
    static std::string zelle(std::int64_t x, std::int64_t y) { return std::to_string(x) + "," + std::to_string(y); }

    // For cells 0 to quadratBis, the pixels that show them: pixel p shows cell p / zoom,
    // truncated.
    static std::vector<std::vector<int>> pixelJeZelle(int pixel, float zoom) {
        std::vector<std::vector<int>> jeZelle(quadratBis + 1);
        for (int p = 0; p < pixel; ++p) {
            const float c = static_cast<float>(p) / zoom; // below 500 at a zoom of 1 or more
            if (c < static_cast<float>(quadratBis + 1)) jeZelle[static_cast<std::size_t>(c)].push_back(p);
        }
        return jeZelle;
    }

    Matrix kastenZellen_{};
    std::array<std::array<int, quadratBis + 1>, quadratBis + 1> paarVon_ = [] {
        std::array<std::array<int, quadratBis + 1>, quadratBis + 1> a{};
        for (auto& zeile : a) zeile.fill(-1);
        return a;
    }();
};

// ---- the routine and the code that input reaches -----------------------------------------------

// Counters that the routine keeps and the picture check reads. A wipe empties the square
// until the next generation is complete; the check accepts an empty square only while a wipe
// may still be waiting for that.
struct Stand {
    std::atomic<std::uint32_t> genBegonnen{0};
    std::atomic<std::uint64_t> wischBegonnen{1}; // the board at start counts as one wipe
    std::atomic<std::uint64_t> wischFertig{1};
    std::atomic<std::uint64_t> wiederDa{0}; // the wipes (by wischFertig) that a complete generation followed
    std::atomic<bool> halt{false};
    std::atomic<std::uint64_t> runden{0};
};

// Everything here draws outside the routine's square: at cell column 120 or further right.
class Zeichner : public TastaturInterface {
public:
    explicit Zeichner(Wirkpult* wp) : wp_(wp) {}
    void TasteGedrueckt(const std::string& name) override {
        const std::int64_t n = static_cast<std::int64_t>(gehoert.fetch_add(1));
        switch (n % 3) {
        case 0: wp_->NeuesRechteck(120 + n % 250, 110 + n % 350, 6, 4); break;
        case 1: wp_->NeuerKreis(140 + n % 200, 130 + n % 300, 1 + n % 8); break;
        default: wp_->NeuerText(120 + n % 200, 120 + n % 300, name); break;
        }
    }
    std::atomic<std::uint64_t> gehoert{0};

private:
    Wirkpult* wp_;
};

class Greifer : public MausInterface {
public:
    explicit Greifer(Wirkpult* wp) : wp_(wp) {}
    bool MitMausAngeklickt(const std::string&, std::int64_t x, std::int64_t y) override {
        angeklickt.fetch_add(1);
        wp_->NeuerKreis(std::max<std::int64_t>(x, 130), y, 3);
        return true;
    }
    bool MitMausLosgelassen(const std::string& n, std::int64_t x, std::int64_t y) override {
        wp_->NeuerText(std::max<std::int64_t>(x, 130), y, n);
        return true;
    }
    bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override {
        return verschoben.fetch_add(1) % 5 != 4; // now and then a step is refused
    }
    std::atomic<std::uint64_t> angeklickt{0};
    std::atomic<std::uint64_t> verschoben{0};

private:
    Wirkpult* wp_;
};

void legeEintraegeAn(Malflaeche& mal, const std::shared_ptr<Greifer>& greifer) {
    std::lock_guard l(mal.sperre);
    for (int i = 0; i < 6; ++i) {
        auto v = std::make_shared<Verschiebbar>();
        // Some within the pointer's reach at zoom 1, some at zoom 2, one in between.
        static constexpr std::array<std::int64_t, 6> xe = {160, 180, 240, 300, 340, 370};
        v->Objekt = NewRechteck(xe[static_cast<std::size_t>(i)], 200 + 20 * (i % 3), 20, 20);
        v->Name = "e" + std::to_string(i);
        v->Empfaenger = greifer;
        mal.Klickbar.push_back(v);
    }
}

// The user routine: rebuilds its square as one generation after the other (drawing off, the
// old shapes out of the list, the new ones in, NeuZeichen), and draws, wipes and switches
// drawing in between.
void routine(Wirkpult* wp, Stand& s, const std::shared_ptr<Greifer>& greifer) {
    Malflaeche& mal = *wp->Mal;
    wp->StarteUhr();
    std::set<const Geo*> alt;
    for (std::uint64_t i = 0;; ++i) {
        const bool letzte = s.halt.load();
        const std::uint32_t g = s.genBegonnen.load() + 1;
        s.genBegonnen.store(g);
        const std::uint64_t gewischt = s.wischFertig.load();
        mal.Zeichnen.store(false);
        {
            std::lock_guard l(mal.sperre);
            std::erase_if(mal.Objekte, [&](const std::shared_ptr<Geo>& o) { return alt.count(o.get()) > 0; });
        }
        alt.clear();
        const auto neu = generation(g);
        for (std::size_t k = 0; k < neu.size(); ++k) {
            alt.insert(neu[k].get());
            mal.Hinzu(neu[k]);
            if (k % 16 == 0) wp->NeuesRechteck(130 + static_cast<std::int64_t>(i % 250), 300, 4, 4); // not shown yet
        }
        mal.NeuZeichen();
        s.wiederDa.store(gewischt);
        s.runden.store(i + 1);
        if (letzte) break;

        const auto n = static_cast<std::int64_t>(i);
        wp->NeuesRechteck(130 + n % 250, 100 + n % 380, 10, 10);
        wp->NeuerKreis(160 + n % 200, 120 + n % 350, 1 + n % 20);
        if (i % 4 == 0) wp->NeuerText(130 + n % 200, 200 + n % 280, "Last");
        if (i % 3 == 0) {
            mal.Zeichnen.store(false);
            wp->NeuerKreis(200, 200 + n % 100, 15);
            mal.NeuZeichen();
        }
        if (i % 25 == 24) {
            s.wischBegonnen.fetch_add(1);
            if (i % 50 == 49) mal.Zeichnen.store(false); // a wipe empties the board either way
            wp->Abwischen();
            s.wischFertig.fetch_add(1);
            legeEintraegeAn(mal, greifer);
        }
    }
    wp->StoppeUhr();
}

// The system's clock, lent to the board's stopwatch: the stopwatch's display loop holds a copy
// while it runs, so the test sees when the loop has ended (the board must outlive it).
class Systemzeit : public UhrInterface {
public:
    Zeitpunkt Jetzt() override { return systemUhr()->Jetzt(); }
    void Schlafe(std::chrono::nanoseconds d) override { std::this_thread::sleep_for(d); }
};

// ---- the test ------------------------------------------------------------------------------------

// Under the sanitizers a picture costs ten to thirty times as much; more inputs between two
// paints keep the input coming.
#if WIRKPULT_UNTER_SANITIZER
constexpr int eingabenJeBild = 12;
#else
constexpr int eingabenJeBild = 3;
#endif

class Stress : public Pult {
protected:
    QWindow* w() { return a.fenster->windowHandle(); }
    QPoint imFenster(QPoint brettPunkt) { return a.brett->mapTo(a.fenster, brettPunkt); }

    // Pointer input stays on the board's pixels [300, 400) x [200, 500): at a zoom of 1 to 2
    // these are the cells from 150 on, so a dragged entry (20 cells wide) never reaches the
    // routine's square.
    QPoint zielpunkt() {
        return {std::uniform_int_distribution<int>(300, 399)(zufall),
                std::uniform_int_distribution<int>(200, 499)(zufall)};
    }
    // A pixel over one of the entries when one lies in reach, else a point of the area.
    QPoint aufEintrag() {
        std::vector<QPoint> treffer;
        const float z = a.wp->Mal->Zoom.load();
        {
            std::lock_guard l(a.wp->Mal->sperre);
            for (const auto& v : a.wp->Mal->Klickbar) {
                const QPoint p(static_cast<int>(static_cast<float>(v->Objekt->GetX() + 5) * z),
                               static_cast<int>(static_cast<float>(v->Objekt->GetY() + 5) * z));
                if (p.x() >= 300 && p.x() < 400 && p.y() >= 200 && p.y() < 500) treffer.push_back(p);
            }
        }
        if (treffer.empty()) return zielpunkt();
        return treffer[std::uniform_int_distribution<std::size_t>(0, treffer.size() - 1)(zufall)];
    }

    void maus(QEvent::Type t, QPoint brettPunkt, Qt::MouseButton b, bool ganzerWeg) {
        const QPoint p = imFenster(brettPunkt);
        if (ganzerWeg) {
            switch (t) {
            case QEvent::MouseButtonPress: QTest::mousePress(w(), b, {}, p); break;
            case QEvent::MouseButtonRelease: QTest::mouseRelease(w(), b, {}, p); break;
            default: QTest::mouseMove(w(), p); break;
            }
            return;
        }
        if (t == QEvent::MouseButtonPress) knoepfe_ |= b;
        if (t == QEvent::MouseButtonRelease) knoepfe_ &= ~b;
        QMouseEvent e(t, p, a.fenster->mapToGlobal(p), b, knoepfe_, {});
        QCoreApplication::sendEvent(w(), &e);
    }
    void tippe(QPoint p, bool ganzerWeg) {
        maus(QEvent::MouseButtonPress, p, Qt::LeftButton, ganzerWeg);
        maus(QEvent::MouseButtonRelease, p, Qt::LeftButton, ganzerWeg);
    }
    // Press, a first movement of one pixel (which grabs what lies under it), a few more
    // anywhere in the area, release.
    void ziehe(bool ganzerWeg) {
        QPoint p = aufEintrag();
        maus(QEvent::MouseButtonPress, p, Qt::LeftButton, ganzerWeg);
        p += QPoint(1, 0);
        maus(QEvent::MouseMove, p, Qt::NoButton, ganzerWeg);
        for (int k = std::uniform_int_distribution<int>(1, 6)(zufall); k > 0; --k) {
            p = zielpunkt();
            maus(QEvent::MouseMove, p, Qt::NoButton, ganzerWeg);
        }
        maus(QEvent::MouseButtonRelease, p, Qt::LeftButton, ganzerWeg);
    }
    // A key to whatever holds the focus, the board or the window (never the zoom field:
    // nothing here clicks it or presses Tab).
    void taste(bool ganzerWeg) {
        static const std::array<std::pair<Qt::Key, const char*>, 12> tasten = {{
            {Qt::Key_A, "a"},
            {Qt::Key_S, "s"},
            {Qt::Key_D, "d"},
            {Qt::Key_W, "w"},
            {Qt::Key_Q, "q"},
            {Qt::Key_E, "e"},
            {Qt::Key_1, "1"},
            {Qt::Key_9, "9"},
            {Qt::Key_Space, " "},
            {Qt::Key_Return, "\r"},
            {Qt::Key_Up, ""},
            {Qt::Key_Left, ""},
        }};
        const auto& [k, text] = tasten[std::uniform_int_distribution<std::size_t>(0, tasten.size() - 1)(zufall)];
        if (ganzerWeg) return QTest::keyClick(w(), k);
        for (QEvent::Type t : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(t, k, {}, QString::fromLatin1(text));
            QCoreApplication::sendEvent(w(), &e);
        }
    }
    void rad(bool groesser) {
        const QPointF p = imFenster(zielpunkt());
        QWheelEvent e(p, a.fenster->mapToGlobal(p), QPoint(), QPoint(0, groesser ? -120 : 120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w(), &e);
    }

    std::mt19937 zufall{20240917};
    Qt::MouseButtons knoepfe_;
};

TEST_F(Stress, KeinBildZeigtEineHalbeOperation) {
    Leser leser;
    Stand stand;
    std::uint64_t bilder = 0, leere = 0, fehler = 0;
    std::uint64_t wiederVorher = 0;
    std::uint32_t letzteGen = 0;
    std::set<std::uint32_t> gezeigt;
    bool nachDerLast = false;
    QImage letztesBild;
    float letzterZoom = 1.0f;
    a.brett->BeobachteBilder([&](const QImage& bild, float zoom) {
        ++bilder;
        const Befund b = leser.lies(bild, zoom);
        std::string falsch;
        switch (b.art) {
        case Befund::Art::Leer:
            ++leere;
            if (!(wiederVorher < stand.wischBegonnen.load())) falsch = "an empty square with no wipe pending";
            break;
        case Befund::Art::Voll:
            if (b.gen < letzteGen)
                falsch = "generation " + std::to_string(b.gen) + " after " + std::to_string(letzteGen);
            if (b.gen > stand.genBegonnen.load()) falsch = "generation " + std::to_string(b.gen) + " not begun yet";
            letzteGen = b.gen;
            gezeigt.insert(b.gen);
            break;
        case Befund::Art::Kaputt: falsch = b.was; break;
        }
        if (!falsch.empty() && fehler++ < 5)
            ADD_FAILURE() << "picture " << bilder << " at zoom " << zoom << ": " << falsch;
        wiederVorher = stand.wiederDa.load();
        if (nachDerLast) { // kept for the last check only: a copy of every picture costs
            letztesBild = bild;
            letzterZoom = zoom;
        }
    });

    struct Abmelden { // before the test's state goes
        Brettansicht* brett;
        ~Abmelden() { brett->BeobachteBilder(nullptr); }
    } abmelden{a.brett};

    auto uhr = std::make_shared<Systemzeit>();
    {
        std::lock_guard l(a.wp->uhrSperre);
        a.wp->uhr = uhr;
    }
    auto zeichner = std::make_shared<Zeichner>(a.wp);
    auto greifer = std::make_shared<Greifer>(a.wp);
    a.wp->WillTasteninfo(zeichner);
    legeEintraegeAn(*a.wp->Mal, greifer);
    std::thread faden([&] { routine(a.wp, stand, greifer); });

    std::uint64_t getippt = 0, getappt = 0, gezogen = 0, gerollt = 0;
    int stufe = 0; // zoom 1.0 + stufe / 10, kept within 1.0 to 2.0
    bool hoch = true;
    const auto schluss = Uhr::now() + std::chrono::seconds(5);
    for (int runde = 0; Uhr::now() < schluss; ++runde) {
        // One input between two paints goes the whole way from the window system (QTest,
        // which also runs the event loop after each event); the others are sent to the window
        // directly.
        const bool ganzerWeg = runde % eingabenJeBild == 0;
        switch (std::uniform_int_distribution<int>(0, 9)(zufall)) {
        case 0:
        case 1:
        case 2:
        case 3:
            taste(ganzerWeg);
            ++getippt;
            break;
        case 4:
        case 5:
            tippe(aufEintrag(), ganzerWeg);
            ++getappt;
            break;
        case 6:
        case 7:
            ziehe(ganzerWeg);
            ++gezogen;
            break;
        default:
            if (stufe == 10) hoch = false;
            if (stufe == 0) hoch = true;
            rad(hoch);
            stufe += hoch ? 1 : -1;
            ++gerollt;
            break;
        }
        if (runde % eingabenJeBild != 0) continue;
        a.brett->repaint();
        QCoreApplication::processEvents();
    }

    stand.halt.store(true);
    nachDerLast = true;
    faden.join();
    a.faden->WarteLeer();
    // The routine has stopped the stopwatch; its display loop ends within one sleep.
    const auto uhrFrist = Uhr::now() + std::chrono::seconds(10);
    while (uhr.use_count() > 2 && Uhr::now() < uhrFrist) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (uhr.use_count() > 2) {
        ADD_FAILURE() << "the stopwatch's display loop is still running";
        a.wp = nullptr; // left to the loop rather than freed under it
    }

    // The last change is shown: its refresh request was not lost among the others.
    const std::uint32_t schlussGen = stand.genBegonnen.load();
    Malflaeche::Schnappschuss soll;
    a.wp->Mal->Schnappe(soll);
    auto stimmt = [&] {
        if (letztesBild.isNull() || letzterZoom != soll.Zoom) return false;
        const Befund b = leser.lies(letztesBild, letzterZoom);
        if (b.art != Befund::Art::Voll || b.gen != schlussGen) return false;
        for (int q = 0; q < letztesBild.height(); ++q)
            for (int p = 0; p < letztesBild.width(); ++p) {
                const auto x = static_cast<std::int64_t>(static_cast<float>(p) / letzterZoom);
                const auto y = static_cast<std::int64_t>(static_cast<float>(q) / letzterZoom);
                const bool gesetzt = x < Breite && y < Hoehe && soll.Zellen.Punkte[x][y];
                const bool schwarz = gesetzt || x == 0 || y == 0 || x == Breite - 1 || y == Hoehe - 1;
                if (letztesBild.pixel(p, q) != (schwarz ? qRgb(0, 0, 0) : qRgb(255, 255, 255))) return false;
            }
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(stimmt, 5000)) << "the last picture does not show the board's final state";

    std::printf("[ Last     ] %llu rounds of the routine, %zu generations painted, %llu pictures (%llu with the "
                "square wiped); %llu keys, %llu taps, %llu drags, %llu wheel notches; listeners heard %llu keys, "
                "receivers saw %llu presses and %llu drag steps\n",
                static_cast<unsigned long long>(stand.runden.load()), gezeigt.size(),
                static_cast<unsigned long long>(bilder), static_cast<unsigned long long>(leere),
                static_cast<unsigned long long>(getippt), static_cast<unsigned long long>(getappt),
                static_cast<unsigned long long>(gezogen), static_cast<unsigned long long>(gerollt),
                static_cast<unsigned long long>(zeichner->gehoert.load()),
                static_cast<unsigned long long>(greifer->angeklickt.load()),
                static_cast<unsigned long long>(greifer->verschoben.load()));
    // The load did happen: the threads met on the board.
    EXPECT_GT(gezeigt.size(), 2u);
    EXPECT_EQ(zeichner->gehoert.load(), getippt);
    EXPECT_GT(greifer->angeklickt.load(), 0u);
    EXPECT_GT(greifer->verschoben.load(), 0u);
}

// ---- the drawing switch between threads ---------------------------------------------------------

// A drag redraws only while drawing is on, and must leave it as it finds it: a routine that
// switches drawing off while a drag step is redrawing keeps it off, or its next shapes would
// be drawn one by one onto the old picture. The step's test of the switch and the routine's
// write meet only rarely, so the two threads try many times.
TEST(Zeichenschalter, EinZugSchaltetEsNichtWiederEin) {
    auto mal = NewMalflaeche();
    auto v = std::make_shared<Verschiebbar>();
    v->Objekt = NewRechteck(10, 10, 20, 20);
    v->Name = "z";
    v->Empfaenger = NewZiehbar();
    mal->Klickbar.push_back(v);
    ZiehEreignis zug;
    zug.X = zug.Y = 15;
    mal->Dragged(zug); // the grab

    std::atomic<bool> fertig{false};
    std::thread zieher([&] {
        for (int i = 0; !fertig.load(); ++i) {
            zug.X = static_cast<float>(15 + i % 2);
            mal->Dragged(zug);
        }
    });
    int wiederAn = 0;
    const auto schluss = Uhr::now() + std::chrono::seconds(1);
    for (std::uint64_t i = 0; Uhr::now() < schluss && wiederAn == 0; ++i) {
        mal->Zeichnen.store(true);
        for (std::uint64_t k = 0; k < i % 64; ++k) // a pause of varying length
            std::atomic_signal_fence(std::memory_order_seq_cst);
        mal->Zeichnen.store(false);
        std::lock_guard l(mal->sperre); // a step under way has ended
        wiederAn += mal->Zeichnen.load();
    }
    fertig.store(true);
    zieher.join();
    EXPECT_EQ(wiederAn, 0) << "a drag step switched drawing back on";
}

// ---- the end of the process under load -----------------------------------------------------------

// Fifty times: the board opens, its routine draws without pause with the stopwatch running,
// and the window is closed after a random short time, by the application or as by the window
// manager. Every run ends at once with 0 and without a word from a sanitizer.
TEST(Ende, UnterLastFuenfzigMalMitNull) {
    constexpr int laeufe = 50;
    constexpr int zugleich = 10;
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    std::mt19937 zufall(7);
    std::uniform_int_distribution<int> verzug(0, 250);

    for (int start = 0; start < laeufe; start += zugleich) {
        std::vector<Lauf> laufend;
        for (int i = start; i < std::min(laeufe, start + zugleich); ++i)
            laufend.emplace_back(
                WIRKPULT_LAST_PROGRAMM,
                std::vector<std::string>{std::to_string(i == 0 ? 0 : verzug(zufall)), i % 2 ? "fenster" : "alle"},
                ordner.filePath(QString::number(i)).toStdString());
        for (Lauf& l : laufend) {
            ASSERT_TRUE(l.gestartet()) << l.wie();
            const bool fertig = l.warte(std::chrono::seconds(60));
            const std::string err = l.fehlerausgabe();
            EXPECT_TRUE(fertig) << l.wie() << ": still running a minute after the window was to close";
            EXPECT_TRUE(l.mitNull()) << l.wie() << ": " << l.status() << "\n" << err;
            EXPECT_FALSE(sanitizerMeldung(err)) << l.wie() << "\n" << err;
        }
    }
}

// A learner's program that ends itself with std::exit while it animates and draws from threads
// of its own, from the routine, from a listener or from one of its threads: each run ends with
// the status given, what it wrote arrives, and nothing crashes on the way. (A thread of the
// learner's own is stopped for only once the window has shown its first pictures: its end runs
// through the process's exit handlers, and the toolkit's statics made before the stop was
// registered last go first.)
TEST(Ende, StdExitAusDerRoutineEinemHoererOderEinemFadenEndetMitSeinemStatus) {
    constexpr int laeufe = 30;
    constexpr int zugleich = 10;
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    std::mt19937 zufall(11);
    std::uniform_int_distribution<int> verzug(0, 250);
    const char* arten[] = {"routine", "hoerer", "faden"};
    const char* worte[] = {"Tschuess von der Routine", "Tschuess vom Hoerer", "Tschuess vom Faden"};
    for (int start = 0; start < laeufe; start += zugleich) {
        std::vector<Lauf> laufend;
        std::vector<int> art;
        for (int i = start; i < std::min(laeufe, start + zugleich); ++i) {
            art.push_back(i % 3);
            const QString datei = ordner.filePath(QString::number(i));
            const int ms = verzug(zufall) + (i % 3 == 2 ? 400 : 0);
            laufend.emplace_back(WIRKPULT_AUSGANG_PROGRAMM, std::vector<std::string>{arten[i % 3], std::to_string(ms)},
                                 (datei + ".err").toStdString(), (datei + ".out").toStdString());
        }
        for (std::size_t i = 0; i < laufend.size(); ++i) {
            Lauf& l = laufend[i];
            ASSERT_TRUE(l.gestartet()) << l.wie();
            const bool fertig = l.warte(std::chrono::seconds(60));
            const std::string err = l.fehlerausgabe();
            EXPECT_TRUE(fertig) << l.wie() << ": still running a minute after its exit";
            EXPECT_TRUE(l.mit(7)) << l.wie() << ": " << l.status() << "\n" << err;
            EXPECT_EQ(l.ausgabe(), worte[art[i]]) << l.wie();
            EXPECT_FALSE(sanitizerMeldung(err)) << l.wie() << "\n" << err;
            EXPECT_EQ(err.find("QObject"), std::string::npos) << l.wie() << ": Qt's words at the end\n" << err;
        }
    }
}

} // namespace
