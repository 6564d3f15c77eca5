// Input on the offscreen platform, routed as real input through the window: focus, keys to
// the listeners, the wheel, taps and drags on draggable entries, and the event thread.
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Pult.hpp"
#include "model/Mitschrift.hpp"

namespace {

using namespace wirkpult;
using Namen = std::vector<std::string>;

// What reaches the listeners and receivers, which are called on the event thread.
using Protokoll = mitschrift::Mitschrift;

class Hoerer : public TastaturInterface {
public:
    explicit Hoerer(Protokoll& p) : p_(p) {}
    void TasteGedrueckt(const std::string& name) override { p_.schreibe(name); }

private:
    Protokoll& p_;
};

// Answers every question with its fixed answer and writes each call down.
class Empfaenger : public MausInterface {
public:
    explicit Empfaenger(Protokoll& p) : p_(p) {}
    bool MitMausAngeklickt(const std::string& n, std::int64_t x, std::int64_t y) override {
        return schreibe("an", n, x, y);
    }
    bool MitMausLosgelassen(const std::string& n, std::int64_t x, std::int64_t y) override {
        return schreibe("los", n, x, y);
    }
    bool MitMausVerschoben(const std::string& n, std::int64_t x, std::int64_t y) override {
        return schreibe("ver", n, x, y);
    }

private:
    bool schreibe(const char* was, const std::string& n, std::int64_t x, std::int64_t y) {
        p_.schreibe(std::string(was) + " " + n + " " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    Protokoll& p_;
};

class Eingabe : public Pult {
protected:
    void SetUp() override {
        Pult::SetUp();
        a.wp->WillTasteninfo(std::make_shared<Hoerer>(tasten));
    }

    QWindow* w() { return a.fenster->windowHandle(); }
    // A point of the board in window coordinates.
    QPoint brett(int x, int y) { return a.brett->mapTo(a.fenster, QPoint(x, y)); }
    QPoint mitte(QWidget* x) { return x->mapTo(a.fenster, x->rect().center()); }

    // What the listeners heard since the last call, once the event thread is idle.
    Namen gehoert() {
        a.faden->WarteLeer();
        return tasten.nimm();
    }
    Namen gerufen() {
        a.faden->WarteLeer();
        return maus.nimm();
    }

    enum class Fokus { Keiner, Feld, Brett };
    Fokus fokus() {
        if (a.feld->hasFocus()) return Fokus::Feld;
        if (a.brett->hasFocus()) return Fokus::Brett;
        EXPECT_FALSE(a.fenster->HatFokusWidget());
        return Fokus::Keiner;
    }

    void klick(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(w(), b, {}, p); }
    void taste(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(w(), k, m); }
    void wiederholt(Qt::Key k, const QString& text) {
        QTest::simulateEvent(w(), true, k, {}, text, true);
        QTest::simulateEvent(w(), false, k, {}, text, true);
    }
    // A key event with native codes, delivered as the platform would.
    void nativ(QEvent::Type t, int key, Qt::KeyboardModifiers m, quint32 scan, quint32 sym) {
        if (t == QEvent::KeyPress) {
            QKeyEvent kurz(QEvent::ShortcutOverride, key, m, scan, sym, 0);
            QCoreApplication::sendEvent(w(), &kurz);
        }
        QKeyEvent e(t, key, m, scan, sym, 0);
        QCoreApplication::sendEvent(w(), &e);
    }
    void rad(QPoint winkel, Qt::KeyboardModifiers m = {}) {
        const QPointF p = brett(200, 200);
        QWheelEvent e(p, a.fenster->mapToGlobal(p), QPoint(), winkel, Qt::NoButton, m, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w(), &e);
    }

    std::shared_ptr<Verschiebbar> eintrag(const std::string& name, std::int64_t x, std::int64_t y) {
        auto v = std::make_shared<Verschiebbar>();
        v->Objekt = NewRechteck(x, y, 40, 40);
        v->Name = name;
        v->Empfaenger = std::make_shared<Empfaenger>(maus);
        std::lock_guard l(a.wp->Mal->sperre);
        a.wp->Mal->Klickbar.push_back(v);
        return v;
    }
    bool zieht() {
        a.faden->WarteLeer();
        std::lock_guard l(a.wp->Mal->sperre);
        return a.wp->Mal->Dragging;
    }

    Protokoll tasten;
    Protokoll maus;
};

// ---- focus -------------------------------------------------------------------------------

TEST_F(Eingabe, FokusDurchKlicks) {
    EXPECT_EQ(fokus(), Fokus::Keiner);
    struct Fall {
        const char* wohin;
        QPoint punkt;
        Fokus danach;
    };
    const QPoint luecke = a.text->mapTo(a.fenster, QPoint(-3, 10)); // the stretch left of the text label
    const std::vector<Fall> faelle = {
        {"board", brett(10, 10), Fokus::Brett},
        {"time label", mitte(a.zeit), Fokus::Keiner},
        {"zoom field", mitte(a.feld), Fokus::Feld},
        {"gap of the bar", luecke, Fokus::Keiner},
        {"board, right-hand button", brett(300, 400), Fokus::Brett},
        {"inset of the window", QPoint(1, 1), Fokus::Keiner},
        {"zoom field again", mitte(a.feld), Fokus::Feld},
        {"caption", mitte(a.zoomSchild), Fokus::Keiner},
    };
    for (const Fall& f : faelle) {
        klick(f.punkt, std::string(f.wohin).find("right") != std::string::npos ? Qt::RightButton : Qt::LeftButton);
        EXPECT_EQ(fokus(), f.danach) << f.wohin;
    }
    EXPECT_EQ(gehoert(), Namen{});

    // A release counts like a press, also where the press was elsewhere.
    QTest::mousePress(w(), Qt::LeftButton, {}, brett(10, 10));
    QTest::mouseRelease(w(), Qt::LeftButton, {}, mitte(a.text));
    EXPECT_EQ(fokus(), Fokus::Keiner);
    QTest::mousePress(w(), Qt::LeftButton, {}, mitte(a.feld));
    QTest::mouseRelease(w(), Qt::LeftButton, {}, brett(10, 10));
    EXPECT_EQ(fokus(), Fokus::Brett);
    QTest::mousePress(w(), Qt::LeftButton, {}, brett(10, 10));
    QTest::mouseRelease(w(), Qt::LeftButton, {}, mitte(a.feld));
    EXPECT_EQ(fokus(), Fokus::Feld);
}

TEST_F(Eingabe, TabInBeideRichtungen) {
    taste(Qt::Key_Tab); // none -> field, nothing heard
    EXPECT_EQ(fokus(), Fokus::Feld);
    taste(Qt::Key_Tab); // field -> board
    EXPECT_EQ(fokus(), Fokus::Brett);
    EXPECT_EQ(gehoert(), Namen{});
    taste(Qt::Key_Tab); // board: heard first, then on to the field
    EXPECT_EQ(fokus(), Fokus::Feld);
    EXPECT_EQ(gehoert(), Namen{"Tab"});

    klick(mitte(a.zeit));
    taste(Qt::Key_Backtab, Qt::ShiftModifier); // none -> board
    EXPECT_EQ(fokus(), Fokus::Brett);
    EXPECT_EQ(gehoert(), Namen{"LeftShift"});
    taste(Qt::Key_Backtab, Qt::ShiftModifier); // board: heard, then back to the field
    EXPECT_EQ(fokus(), Fokus::Feld);
    EXPECT_EQ(gehoert(), (Namen{"LeftShift", "Tab"}));
    taste(Qt::Key_Backtab, Qt::ShiftModifier); // field -> board
    EXPECT_EQ(fokus(), Fokus::Brett);
    EXPECT_EQ(gehoert(), Namen{});
}

// ---- keys --------------------------------------------------------------------------------

TEST_F(Eingabe, TastenJeNachFokus) {
    struct Fall {
        const char* was;
        Fokus fokus;
        Qt::Key taste;
        Qt::KeyboardModifiers mit;
        Namen gehoert;
    };
    const std::vector<Fall> faelle = {
        {"A", Fokus::Keiner, Qt::Key_A, {}, {"A"}},
        {"A on the board", Fokus::Brett, Qt::Key_A, {}, {"A"}},
        {"Control+A: a shortcut", Fokus::Keiner, Qt::Key_A, Qt::ControlModifier, {}},
        {"Control+A on the board", Fokus::Brett, Qt::Key_A, Qt::ControlModifier, {"LeftControl", "A"}},
        {"Alt+F4 on the board", Fokus::Brett, Qt::Key_F4, Qt::AltModifier, {"LeftAlt", "F4"}},
        {"Alt+X: a shortcut", Fokus::Keiner, Qt::Key_X, Qt::AltModifier, {}},
        {"Shift+A", Fokus::Keiner, Qt::Key_A, Qt::ShiftModifier, {"LeftShift", "A"}},
        {"Shift+Delete", Fokus::Keiner, Qt::Key_Delete, Qt::ShiftModifier, {"LeftShift"}},
        {"Shift+Insert", Fokus::Keiner, Qt::Key_Insert, Qt::ShiftModifier, {"LeftShift"}},
        {"Delete", Fokus::Keiner, Qt::Key_Delete, {}, {"Delete"}},
        {"keypad 5", Fokus::Keiner, Qt::Key_5, Qt::KeypadModifier, {"5"}},
        {"keypad Enter", Fokus::Keiner, Qt::Key_Enter, Qt::KeypadModifier, {"KP_Enter"}},
        {"Enter", Fokus::Brett, Qt::Key_Return, {}, {"Return"}},
        {"Escape", Fokus::Brett, Qt::Key_Escape, {}, {"Escape"}},
        {"a key without a name", Fokus::Keiner, Qt::Key_F13, {}, {}},
        {"the field takes letters", Fokus::Feld, Qt::Key_A, {}, {}},
        {"and keys it has no use for", Fokus::Feld, Qt::Key_F1, {}, {}},
        {"Escape in the field", Fokus::Feld, Qt::Key_Escape, {}, {}},
    };
    for (const Fall& f : faelle) {
        if (f.fokus == Fokus::Keiner) klick(mitte(a.text));
        if (f.fokus == Fokus::Brett) klick(brett(5, 5));
        if (f.fokus == Fokus::Feld) klick(mitte(a.feld));
        ASSERT_EQ(fokus(), f.fokus) << f.was;
        taste(f.taste, f.mit);
        EXPECT_EQ(gehoert(), f.gehoert) << f.was;
    }
}

TEST_F(Eingabe, WiederholungNurOhneFokus) {
    wiederholt(Qt::Key_A, "a"); // the key is held: the first press came before
    wiederholt(Qt::Key_A, "a");
    EXPECT_EQ(gehoert(), (Namen{"A", "A"}));
    klick(brett(5, 5));
    QTest::keyPress(w(), Qt::Key_A);
    wiederholt(Qt::Key_A, "a");
    wiederholt(Qt::Key_A, "a");
    QTest::keyRelease(w(), Qt::Key_A);
    EXPECT_EQ(gehoert(), Namen{"A"});
}

TEST_F(Eingabe, LinksUndRechtsUndGehalteneUmschalter) {
    // The native codes as the platform hands them on: the scan code, then the virtual key.
    struct Code {
        quint32 scan, sym;
    };
#ifdef _WIN32
    // Scan codes (0x100: an extended key) and Windows' virtual keys.
    constexpr Code strgR{0x11D, 0x11}, umschR{0x36, 0x10}, altR{0x138, 0x12}, a{0x1E, 'A'};
#else
    // X11 keycodes and keysyms.
    constexpr Code strgR{105, 0xffe4}, umschR{62, 0xffe2}, altR{108, 0xffea}, a{38, 'a'};
#endif
    const auto sende = [this](QEvent::Type t, int key, Qt::KeyboardModifiers m, Code c) {
        nativ(t, key, m, c.scan, c.sym);
    };
    sende(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, umschR);
    sende(QEvent::KeyRelease, Qt::Key_Shift, {}, umschR);
    sende(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, strgR);
    // Control is held although the A's flags leave it out: still a shortcut.
    sende(QEvent::KeyPress, Qt::Key_A, {}, a);
    sende(QEvent::KeyRelease, Qt::Key_A, {}, a);
    sende(QEvent::KeyRelease, Qt::Key_Control, {}, strgR);
    sende(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, altR);
    sende(QEvent::KeyRelease, Qt::Key_Alt, {}, altR);
    sende(QEvent::KeyPress, Qt::Key_A, {}, a);
    sende(QEvent::KeyRelease, Qt::Key_A, {}, a);
    EXPECT_EQ(gehoert(), (Namen{"RightShift", "A"}));

    klick(brett(5, 5));
    sende(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, strgR);
    sende(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, a);
    sende(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier, a);
    sende(QEvent::KeyRelease, Qt::Key_Control, {}, strgR);
    sende(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, altR);
    sende(QEvent::KeyRelease, Qt::Key_Alt, {}, altR);
    EXPECT_EQ(gehoert(), (Namen{"RightControl", "A", "RightAlt"}));
}

// ---- wheel -------------------------------------------------------------------------------

TEST_F(Eingabe, RadStuftDenZoom) {
    struct Fall {
        const char* was;
        QPoint winkel;
        Qt::KeyboardModifiers mit;
        const char* text;
    };
    const std::vector<Fall> faelle = {
        {"a notch away from the user: smaller", {0, 120}, {}, "0.9"},
        {"another", {0, 120}, {}, "0.8"},
        {"towards the user: larger", {0, -120}, {}, "0.9"},
        {"sideways", {120, 0}, {}, "1.0"},
        {"away, with Shift: the parts swap", {0, 120}, Qt::ShiftModifier, "1.1"},
        {"a finer message steps once", {0, 40}, {}, "1.0"},
        {"and so does the next", {0, 40}, {}, "0.9"},
    };
    for (const Fall& f : faelle) {
        rad(f.winkel, f.mit);
        EXPECT_EQ(a.feld->text().toStdString(), f.text) << f.was;
    }
    EXPECT_FLOAT_EQ(a.wp->Mal->Zoom.load(), 0.9f);
    EXPECT_EQ(gehoert(), Namen{});
}

// ---- taps and drags ----------------------------------------------------------------------

TEST_F(Eingabe, TapUndZugErreichenDieEmpfaenger) {
    auto v = eintrag("q", 100, 50);

    klick(brett(110, 60));
    EXPECT_EQ(gerufen(), (Namen{"an q 100,50", "los q 100,50"}));
    klick(brett(110, 60), Qt::RightButton); // a secondary tap does nothing
    klick(brett(300, 300));                 // nothing there
    EXPECT_EQ(gerufen(), Namen{});

    // A second quick press is just another press.
    QTest::mouseDClick(w(), Qt::LeftButton, {}, brett(110, 60));
    EXPECT_EQ(gerufen(), (Namen{"an q 100,50", "los q 100,50", "an q 100,50", "los q 100,50"}));

    // A drag: the first movement grabs (at cell 110, 61: offset 10, 11), the next one is a
    // step, then the release; the tap after it only ends the drag.
    QTest::mousePress(w(), Qt::LeftButton, {}, brett(110, 60));
    QTest::mouseMove(w(), brett(110, 61));
    QTest::mouseMove(w(), brett(200, 100));
    QTest::mouseRelease(w(), Qt::LeftButton, {}, brett(200, 100));
    EXPECT_EQ(gerufen(), (Namen{"an q 100,50", "ver q 100,50", "los q 190,89"}));
    EXPECT_EQ(v->Objekt->GetX(), 190);
    EXPECT_EQ(v->Objekt->GetY(), 89);
    EXPECT_FALSE(zieht());

    // Pulled out of the board, the cells go negative.
    QTest::mousePress(w(), Qt::LeftButton, {}, brett(190, 89));
    QTest::mouseMove(w(), brett(190, 90)); // grabbed with the offset 0, 1
    QTest::mouseMove(w(), QPoint(1, 2));   // the window's inset: board position (-3, -2)
    QTest::mouseRelease(w(), Qt::LeftButton, {}, QPoint(1, 2));
    EXPECT_EQ(gerufen(), (Namen{"an q 190,89", "ver q 190,89", "los q -3,-3"}));
    EXPECT_EQ(v->Objekt->GetX(), -3);
    EXPECT_EQ(v->Objekt->GetY(), -3);
    EXPECT_TRUE(zieht()); // released outside the board: no tap ends the drag
}

TEST_F(Eingabe, LoslassenUeberDerLeisteLaesstDenZugOffen) {
    auto v = eintrag("q", 100, 50);
    QTest::mousePress(w(), Qt::LeftButton, {}, brett(110, 60));
    QTest::mouseMove(w(), brett(120, 70)); // grabbed with the offset 20, 20
    QTest::mouseMove(w(), mitte(a.text));
    QTest::mouseRelease(w(), Qt::LeftButton, {}, mitte(a.text));
    const Namen schritte = gerufen();
    ASSERT_EQ(schritte.size(), 3u);
    EXPECT_EQ(schritte[2].substr(0, 6), "los q ");
    EXPECT_TRUE(zieht());

    // The next drag anywhere goes on with the same entry and its old offset.
    QTest::mousePress(w(), Qt::LeftButton, {}, brett(300, 300));
    QTest::mouseMove(w(), brett(310, 320));
    QTest::mouseRelease(w(), Qt::LeftButton, {}, brett(310, 320));
    EXPECT_EQ(gerufen().front().substr(0, 6), "ver q ");
    EXPECT_EQ(v->Objekt->GetX(), 290);
    EXPECT_EQ(v->Objekt->GetY(), 300);
    EXPECT_FALSE(zieht()); // released over the board: the tap ended it

    // A secondary-button drag grabs and moves but brings no tap.
    QTest::mousePress(w(), Qt::RightButton, {}, brett(305, 315));
    QTest::mouseMove(w(), brett(306, 316));
    QTest::mouseMove(w(), brett(310, 320));
    QTest::mouseRelease(w(), Qt::RightButton, {}, brett(310, 320));
    EXPECT_EQ(gerufen(), (Namen{"an q 290,300", "ver q 290,300", "los q 294,304"}));
    EXPECT_TRUE(zieht());
}

// ---- the event thread --------------------------------------------------------------------

// A listener that holds the event thread until the test lets it go.
class Sperrer : public TastaturInterface {
public:
    void TasteGedrueckt(const std::string&) override {
        std::unique_lock l(m_);
        drin_ = true;
        cv_.notify_all();
        cv_.wait(l, [&] { return frei_; });
    }
    void warteDrin() {
        std::unique_lock l(m_);
        cv_.wait(l, [&] { return drin_; });
    }
    void gibFrei() {
        std::lock_guard l(m_);
        frei_ = true;
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool drin_ = false, frei_ = false;
};

TEST_F(Eingabe, BlockierenderHoererHaeltNurDieEingabeAuf) {
    auto sperrer = std::make_shared<Sperrer>();
    a.wp->WillTasteninfo(sperrer);
    eintrag("q", 100, 50);
    taste(Qt::Key_B);
    sperrer->warteDrin();

    // Input after the key waits; the picture, the wheel and the zoom field do not.
    klick(brett(110, 60));
    std::thread([wp = a.wp] { wp->NeuesRechteck(300, 400, 20, 20); }).join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bild().pixel(300, 400) == qRgb(0, 0, 0); }));
    rad({0, -120});
    EXPECT_EQ(a.feld->text(), "1.1");
    EXPECT_EQ(maus.nimm(), Namen{});

    sperrer->gibFrei();
    EXPECT_EQ(gerufen(), (Namen{"an q 100,50", "los q 100,50"}));
    EXPECT_EQ(gehoert(), Namen{"B"});
}

} // namespace
