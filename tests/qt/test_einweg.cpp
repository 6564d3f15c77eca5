// The board's one way in, through real window input on the offscreen platform, where the
// window's own state of the pointer and the keys used to lose what the board then never heard:
// the first movement over the board's top-left pixel, and the second key of a name.
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "Pult.hpp"
#include "model/Mitschrift.hpp"

namespace {

using namespace wirkpult;
using mitschrift::Zeilen;

struct Hoerer : ZeigerInterface, LoslassInterface, mitschrift::Mitschrift {
    void MausBewegt(std::int64_t x, std::int64_t y) override {
        schreibe("bewegt " + std::to_string(x) + "," + std::to_string(y));
    }
    void TasteGedrueckt(const std::string& n) override { schreibe("+" + n); }
    void TasteLosgelassen(const std::string& n) override { schreibe("-" + n); }
};

class Einweg : public Pult {
protected:
    void SetUp() override {
        Pult::SetUp();
        a.wp->WillMausinfo(hoerer);
        a.wp->WillTasteninfo(hoerer);
    }
    QWindow* w() { return a.fenster->windowHandle(); }
    Zeilen gehoert() {
        a.faden->WarteLeer();
        return hoerer->nimm();
    }
    // A key of the board with its place on the keyboard (the X keycode), as the window system
    // hands it over.
    void taste(QEvent::Type art, int qtTaste, Qt::KeyboardModifiers mods, quint32 ort) {
        QKeyEvent e(art, qtTaste, mods, ort, 0, 0, QString());
        QCoreApplication::sendEvent(a.brett, &e);
    }
    std::shared_ptr<Hoerer> hoerer = std::make_shared<Hoerer>();
};

TEST_F(Einweg, TheFirstMovementIsHeardAlsoOnTheBoardsTopLeftPixel) {
    QTest::mouseMove(w(), a.brett->mapTo(a.fenster, QPoint(0, 0)));
    EXPECT_EQ(gehoert(), (Zeilen{"bewegt 0,0"}));
    EXPECT_EQ(a.wp->MausX(), 0);
}

// Main block 1 and keypad 1, '-' and keypad '-': one name, two keys. The name is held until the
// last of them is up, and the listeners hear one press and one release of it.
TEST_F(Einweg, TwoKeysOfOneNameKeepItHeldUntilTheLastIsUp) {
    struct Fall {
        int qtTaste;
        quint32 haupt, block; // the two keys' places
        std::string name;
    };
    for (const Fall& f : {Fall{Qt::Key_1, 10, 87, "1"}, Fall{Qt::Key_Minus, 20, 82, "-"}}) {
        a.brett->setFocus();
        taste(QEvent::KeyPress, f.qtTaste, {}, f.haupt);
        taste(QEvent::KeyPress, f.qtTaste, Qt::KeypadModifier, f.block);
        taste(QEvent::KeyRelease, f.qtTaste, {}, f.haupt);
        a.faden->WarteLeer();
        EXPECT_TRUE(a.wp->TasteGehalten(f.name)) << f.name;
        taste(QEvent::KeyRelease, f.qtTaste, Qt::KeypadModifier, f.block);
        a.faden->WarteLeer();
        EXPECT_FALSE(a.wp->TasteGehalten(f.name)) << f.name;
        EXPECT_EQ(gehoert(), (Zeilen{"+" + f.name, "-" + f.name}));
    }
}

// A listener that holds up the input for more than a second is told of, once: which kind it
// is, and that the input waits meanwhile.
TEST_F(Einweg, AListenerThatHoldsUpTheInputForLongIsToldOf) {
    struct Trodler : TastaturInterface {
        void TasteGedrueckt(const std::string&) override {
            std::this_thread::sleep_for(std::chrono::milliseconds(1300));
        }
    };
    mitschrift::Meldungen meldungen;
    a.wp->WillTasteninfo(std::make_shared<Trodler>());
    QTest::keyClick(w(), Qt::Key_X);
    const auto m = meldungen.warteAuf(1, std::chrono::seconds(10));
    ASSERT_TRUE(m);
    EXPECT_EQ(*m, "wirkpult: Ein Tastenhoerer (TasteGedrueckt) haelt den Ereignisfaden seit ueber einer Sekunde auf: "
                  "solange er nicht zurueckkehrt, wartet jede weitere Taste und jeder Mausklick. Pause und Schleifen "
                  "gehoeren in lauf; ein Hoerer sollte gleich zurueckkehren.");
    a.faden->WarteLeer();
    EXPECT_EQ(meldungen.anzahl(), 1u);
}

// The same just after a quick call, while the watcher, woken by that one, still looks out for
// the next call before it goes to sleep again.
TEST_F(Einweg, AListenerThatHoldsUpTheInputRightAfterAQuickOneIsToldOf) {
    struct ErstFlinkDannTrodler : TastaturInterface {
        int rufe = 0;
        void TasteGedrueckt(const std::string&) override {
            if (++rufe == 2) std::this_thread::sleep_for(std::chrono::milliseconds(1300));
        }
    };
    mitschrift::Meldungen meldungen;
    a.wp->WillTasteninfo(std::make_shared<ErstFlinkDannTrodler>());
    QTest::keyClick(w(), Qt::Key_X);
    a.faden->WarteLeer();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QTest::keyClick(w(), Qt::Key_X);
    ASSERT_TRUE(meldungen.warteAuf(1, std::chrono::seconds(10)));
    a.faden->WarteLeer();
    EXPECT_EQ(meldungen.anzahl(), 1u);
}

} // namespace
