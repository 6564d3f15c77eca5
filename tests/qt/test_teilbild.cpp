// The board picture updated only where cells changed: after every change the picture, and what
// the window holds of it in its backing store, equal a picture computed whole, over random
// boards, moves, zooms and window sizes.
#include <QBackingStore>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "tests/Sanitizerlauf.hpp"
#include "wirkpult/Bildpunkt.hpp"

#include "Pult.hpp"

namespace {

using namespace wirkpult;

// The first pixel that differs, for the failure message.
std::string unterschied(const QImage& ist, const QImage& soll) {
    if (ist.size() != soll.size()) return "sizes differ";
    const auto n = static_cast<std::size_t>(ist.width()) * 4;
    for (int y = 0; y < ist.height(); ++y) {
        if (std::memcmp(ist.constScanLine(y), soll.constScanLine(y), n) == 0) continue;
        for (int x = 0; x < ist.width(); ++x)
            if (ist.pixel(x, y) != soll.pixel(x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
    }
    return "";
}

// Under the sanitizers a round costs thirty times as much: fewer rounds, smaller windows.
#if WIRKPULT_UNTER_SANITIZER
constexpr int runden = 30, groessteBreite = 700, groessteHoehe = 600;
#else
constexpr int runden = 120, groessteBreite = 1200, groessteHoehe = 900;
#endif

TEST_F(Pult, APictureUpdatedWhereCellsChangedIsThePictureComputedWhole) {
    std::mt19937 zufall(3);
    const auto zahl = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
    std::vector<std::shared_ptr<Geo>> formen;
    for (int i = 0; i < 60; ++i) formen.push_back(a.wp->NeuerKreis(zahl(-20, 400), zahl(-20, 500), zahl(0, 30)));
    const char* zooms[] = {"1.0", "2.7", "0.5", "1.5", "3.3"};
    for (int runde = 0; runde < runden; ++runde) {
        switch (zahl(0, 9)) {
        case 0: a.wp->zoomAendern(zooms[zahl(0, 4)]); break;
        case 1: a.fenster->resize(zahl(200, groessteBreite), zahl(200, groessteHoehe)); break;
        case 2:
            formen.push_back(a.wp->NeuesVollesRechteck(zahl(-10, 390), zahl(-10, 490), zahl(0, 40), zahl(0, 40)));
            break;
        case 3: a.wp->MaleLinie(zahl(0, 399), zahl(0, 499), zahl(0, 399), zahl(0, 499)); break;
        default:
            a.wp->VerschiebeObjektNach(formen[static_cast<std::size_t>(zahl(0, 59))], zahl(-20, 400), zahl(-20, 500));
        }
        // The refresh request, then the paint of what it asked for, as the event loop runs them.
        a.faden->WarteLeer();
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents(); // a new size takes a few rounds
        if (a.brett->Lage()->verlangt.load()) a.brett->repaint();      // nothing that a pixel shows
        const qreal dpr = a.brett->devicePixelRatioF();
        const QSize groesse(geraetepunkte(a.brett->width(), dpr), geraetepunkte(a.brett->height(), dpr));
        const QImage soll = ganzesBild(groesse);
        ASSERT_EQ(unterschied(a.brett->Bild().convertToFormat(QImage::Format_RGB32), soll), "") << "round " << runde;
        // What the window will show: its backing store holds the board at the board's place.
        auto* gemalt = dynamic_cast<QImage*>(a.fenster->backingStore()->paintDevice());
        ASSERT_NE(gemalt, nullptr);
        const QPoint ort = a.brett->mapTo(a.fenster, QPoint(0, 0)) * dpr;
        ASSERT_EQ(unterschied(gemalt->copy(QRect(ort, groesse)).convertToFormat(QImage::Format_RGB32), soll), "")
            << "round " << runde << ", the window's backing store";
    }
}

} // namespace
