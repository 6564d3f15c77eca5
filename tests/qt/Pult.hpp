// A board with its window, shown on the test's own QApplication, and torn down in order.
#pragma once

#include <QTest>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "wirkpult/Bildrechnung.hpp"
#include "wirkpult/flaeche/Innen.hpp"
#include "wirkpult/qt/Aufbau.hpp"

class Pult : public ::testing::Test {
protected:
    void SetUp() override {
        a = wirkpult::baueWirkpult();
        a.fenster->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(a.fenster));
        warteAufBild();
    }

    void TearDown() override {
        a.faden->WarteLeer();
        delete a.fenster; // closes the gate, then goes with every widget
        a.faden.reset();  // the last owner: joins the event thread
        delete a.wp;
    }

    // Waits until the picture has been computed after the changes made so far. (A change that
    // no pixel shows asks for no paint; the board is then painted here, to compute it all the
    // same.)
    void warteAufBild() {
        a.faden->WarteLeer();
        QCoreApplication::processEvents();
        const auto vorher = a.brett->Berechnungen();
        if (a.brett->Lage()->verlangt.load() || vorher == 0) {
            if (!QTest::qWaitFor([&] { return a.brett->Berechnungen() > vorher; }, 200)) a.brett->update();
            ASSERT_TRUE(QTest::qWaitFor([&] { return a.brett->Berechnungen() > vorher; }));
        }
    }

    QImage bild() { return a.brett->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The picture of the surface's cells now, computed whole at its zoom in the given size.
    QImage ganzesBild(const QSize& groesse) const {
        auto r = std::make_unique<wirkpult::Bildrechnung>();
        a.wp->Mal->innen().schnappe(*r);
        QImage b(groesse, QImage::Format_RGB32);
        r->fuelle(reinterpret_cast<std::uint32_t*>(b.bits()), static_cast<std::size_t>(b.bytesPerLine()) / 4, b.width(),
                  b.height(), qRgb(0, 0, 0), qRgb(255, 255, 255));
        return b;
    }

    wirkpult::Aufbau a;
};
