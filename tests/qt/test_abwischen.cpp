// A wipe and the shapes drawn anew, as a game redraws its board on every key: the board
// repaints the pixels of the cells that came out otherwise and nothing more, and shows the
// picture computed whole.
#include <QBackingStore>
#include <QPaintEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Pult.hpp"

namespace {

using namespace wirkpult;

// Every region the board was asked to paint since it was installed.
struct Malbereiche : QObject {
    QRegion gemalt;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) gemalt += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

std::int64_t flaeche(const QRegion& r) {
    std::int64_t n = 0;
    for (const QRect& q : r) n += static_cast<std::int64_t>(q.width()) * q.height();
    return n;
}

class Abwischen : public Pult, public ::testing::WithParamInterface<const char*> {
protected:
    // The game's picture: the square with its corner at (x, 50) and the circle at (200, 300).
    void spielbild(std::int64_t x) {
        a.wp->Abwischen();
        a.wp->NeuesRechteck(x, 50, 60, 60);
        a.wp->NeuerKreis(200, 300, 30);
    }

    // Lets the refresh requests and the paints they ask for run.
    void lassMalen() {
        a.faden->WarteLeer();
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
        QTest::qWait(20);
    }
};

TEST_P(Abwischen, RepaintsTheCellsThatCameOutOtherwise) {
    a.fenster->resize(1000, 900); // room for the board at the larger zoom
    a.wp->zoomAendern(GetParam());
    const float zoom = a.wp->Mal->Zoom.load();
    spielbild(50);
    lassMalen();
    ASSERT_TRUE(a.brett->Bild() == ganzesBild(a.brett->Bild().size()));

    Malbereiche bereiche;
    a.brett->installEventFilter(&bereiche);
    spielbild(50); // the same picture again
    lassMalen();
    EXPECT_TRUE(bereiche.gemalt.isEmpty()) << flaeche(bereiche.gemalt) << " pixels repainted";

    spielbild(70); // the square 20 cells to the right
    lassMalen();
    const QImage soll = ganzesBild(a.brett->Bild().size());
    ASSERT_TRUE(a.brett->Bild() == soll);
    // What the window will show: its backing store holds the board at the board's place.
    auto* gemalt = dynamic_cast<QImage*>(a.fenster->backingStore()->paintDevice());
    ASSERT_NE(gemalt, nullptr);
    const QRect ort(a.brett->mapTo(a.fenster, QPoint(0, 0)), soll.size());
    EXPECT_TRUE(gemalt->copy(ort).convertToFormat(QImage::Format_RGB32) == soll);
    // Its old and new edges: a fraction of the box around both places, and the circle untouched.
    const auto zelle = [&](std::int64_t c) { return static_cast<int>(static_cast<float>(c) * zoom); };
    const QRect kasten(QPoint(zelle(50), zelle(50)), QPoint(zelle(131), zelle(111)));
    EXPECT_FALSE(bereiche.gemalt.isEmpty());
    EXPECT_TRUE(kasten.adjusted(-2, -2, 2, 2).contains(bereiche.gemalt.boundingRect()));
    EXPECT_LT(flaeche(bereiche.gemalt) * 3, static_cast<std::int64_t>(kasten.width()) * kasten.height());
    EXPECT_FALSE(bereiche.gemalt.intersects(QRect(QPoint(zelle(170), zelle(270)), QPoint(zelle(261), zelle(361)))));
    a.brett->removeEventFilter(&bereiche);
}

INSTANTIATE_TEST_SUITE_P(Zooms, Abwischen, ::testing::Values("1", "2.7"), [](const auto& info) {
    return std::string(info.param[0] == '1' ? "Eins" : "ZweiKommaSieben");
});

} // namespace
