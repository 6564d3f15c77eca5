// The pointer and the held keys as learners read them, through real window input on the
// offscreen platform: pointer listeners, MausX / MausY / MausGedrueckt, listeners that hear
// releases, and TasteGehalten.
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Pult.hpp"
#include "model/Zeigermitschrift.hpp"

namespace {

using namespace wirkpult;
using mitschrift::Zeilen;

using mitschrift::Mitschrift;
using mitschrift::zelle;

struct Zeiger : ZeigerInterface {
    Mitschrift& s;
    explicit Zeiger(Mitschrift& m) : s(m) {}
    void KnopfGedrueckt(const std::string& k, std::int64_t x, std::int64_t y) override {
        s.schreibe("druck " + k + " " + zelle(x, y));
    }
    void KnopfLosgelassen(const std::string& k, std::int64_t x, std::int64_t y) override {
        s.schreibe("los " + k + " " + zelle(x, y));
    }
    void MausBewegt(std::int64_t x, std::int64_t y) override { s.schreibe("bewegt " + zelle(x, y)); }
    void RadGedreht(std::int64_t n, std::int64_t x, std::int64_t y) override {
        s.schreibe("rad " + std::to_string(n) + " " + zelle(x, y));
    }
};

struct Tasten : LoslassInterface {
    Mitschrift& s;
    Wirkpult* wp;
    Tasten(Mitschrift& m, Wirkpult* w) : s(m), wp(w) {}
    void TasteGedrueckt(const std::string& n) override {
        s.schreibe("+" + n + (wp->TasteGehalten(n) ? " gehalten" : " nicht gehalten"));
    }
    void TasteLosgelassen(const std::string& n) override { s.schreibe("-" + n); }
};

class Lernen : public Pult {
protected:
    QWindow* w() { return a.fenster->windowHandle(); }
    QPoint brett(int x, int y) { return a.brett->mapTo(a.fenster, QPoint(x, y)); }
    Zeilen gehoert() {
        a.faden->WarteLeer();
        return mitschrift.nimm();
    }
    Mitschrift mitschrift;
};

TEST_F(Lernen, APointerListenerHearsHoveringPressesDragsReleasesAndTheWheelInBoardCells) {
    a.wp->WillMausinfo(std::make_shared<Zeiger>(mitschrift));
    QTest::mouseMove(w(), brett(100, 50)); // no button: hovering
    QTest::mouseMove(w(), brett(101, 52));
    a.faden->WarteLeer();
    EXPECT_EQ(a.wp->MausX(), 101);
    EXPECT_EQ(a.wp->MausY(), 52);
    EXPECT_FALSE(a.wp->MausGedrueckt());
    QTest::mousePress(w(), Qt::LeftButton, {}, brett(101, 52));
    a.faden->WarteLeer();
    EXPECT_TRUE(a.wp->MausGedrueckt());
    // With the button held the pointer may leave the board: its cells are told as they are.
    QTest::mouseMove(w(), brett(-3, 60));
    QTest::mouseRelease(w(), Qt::LeftButton, {}, brett(-3, 60));
    a.faden->WarteLeer();
    EXPECT_FALSE(a.wp->MausGedrueckt());
    EXPECT_EQ(a.wp->MausX(), -3);
    EXPECT_EQ(gehoert(),
              (Zeilen{"bewegt 100,50", "bewegt 101,52", "druck Links 101,52", "bewegt -3,60", "los Links -3,60"}));

    // At zoom 2 every cell is two pixels; the wheel turned away from the user is +1 a notch.
    a.wp->zoomAendern("2");
    QTest::mouseClick(w(), Qt::RightButton, {}, brett(41, 81));
    const QPointF p = brett(41, 81);
    QWheelEvent rad(p, w()->mapToGlobal(p), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                    false);
    QCoreApplication::sendEvent(w(), &rad);
    EXPECT_EQ(gehoert(), (Zeilen{"bewegt 20,40", "druck Rechts 20,40", "los Rechts 20,40", "rad 1 20,40"}));
}

TEST_F(Lernen, TwoHeldKeysBothStayHeldUntilEachIsReleased) {
    a.wp->WillTasteninfo(std::make_shared<Tasten>(mitschrift, a.wp));
    a.brett->setFocus();
    QTest::keyPress(w(), Qt::Key_W);
    QTest::keyPress(w(), Qt::Key_Up);
    // Only the last key held repeats; W stays held all the same.
    QTest::simulateEvent(w(), false, Qt::Key_Up, {}, QString(), true);
    QTest::simulateEvent(w(), true, Qt::Key_Up, {}, QString(), true);
    a.faden->WarteLeer();
    EXPECT_TRUE(a.wp->TasteGehalten("W"));
    EXPECT_TRUE(a.wp->TasteGehalten("Up"));
    EXPECT_FALSE(a.wp->TasteGehalten("S"));
    QTest::keyRelease(w(), Qt::Key_W);
    a.faden->WarteLeer();
    EXPECT_FALSE(a.wp->TasteGehalten("W"));
    EXPECT_TRUE(a.wp->TasteGehalten("Up"));
    QTest::keyRelease(w(), Qt::Key_Up);
    EXPECT_EQ(gehoert(), (Zeilen{"+W gehalten", "+Up gehalten", "-W", "-Up"}));
}

TEST_F(Lernen, HeldKeysAreLetGoWhenTheZoomFieldTakesTheKeys) {
    a.wp->WillTasteninfo(std::make_shared<Tasten>(mitschrift, a.wp));
    QTest::keyPress(w(), Qt::Key_A); // no widget has the focus: the window hears it
    a.faden->WarteLeer();
    EXPECT_TRUE(a.wp->TasteGehalten("A"));
    a.feld->setFocus();
    QTest::keyRelease(w(), Qt::Key_A); // goes to the field, unheard
    a.faden->WarteLeer();
    EXPECT_FALSE(a.wp->TasteGehalten("A"));
    EXPECT_EQ(gehoert(), (Zeilen{"+A gehalten", "-A"}));
}

} // namespace
