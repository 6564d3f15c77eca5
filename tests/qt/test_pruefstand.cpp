// The bench against the real window: the same routine with the same seed and the same keys
// gives the same board (keys through the window's own input path on one side, the bench's
// on the other), the same taps and drags give the same receiver calls, the same pointer
// movements, presses, releases and wheel notches and the same held keys give a pointer
// listener and a listener of releases the same calls, the bench takes the key names the
// window gives and no others, and the board saved as an image, at any zoom, and not at all
// where it cannot be written.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Pult.hpp"
#include "game/Spiel.hpp"
#include "model/Attrappen.hpp"
#include "model/Zeigermitschrift.hpp"
#include "wirkpult/Bildpunkt.hpp"
#include "wirkpult/Pruefstand.hpp"
#include "wirkpult/Tastenverzeichnis.hpp"
#include "wirkpult/qt/Tastenbenennung.hpp"

namespace {

using namespace wirkpult;

// The cells in which two boards differ, the first few of them, for a readable failure.
std::string unterschiede(const Matrix& a, const Matrix& b) {
    std::string s;
    int n = 0;
    for (std::size_t x = 0; x < static_cast<std::size_t>(Breite); ++x)
        for (std::size_t y = 0; y < static_cast<std::size_t>(Hoehe); ++y)
            if (a.Punkte[x][y] != b.Punkte[x][y] && n++ < 10)
                s += "(" + std::to_string(x) + ", " + std::to_string(y) + ") ";
    return n == 0 ? "" : std::to_string(n) + " cells differ: " + s;
}

// The pixels in which two pictures differ, compared as RGB32.
std::string unterschiede(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    std::string s;
    int n = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i)
            if (x.pixel(i, j) != y.pixel(i, j) && n++ < 10)
                s += "(" + std::to_string(i) + ", " + std::to_string(j) + ") ";
    return n == 0 ? "" : std::to_string(n) + " pixels differ: " + s;
}

Matrix zellenVon(Wirkpult& wp) {
    auto s = std::make_unique<Malflaeche::Schnappschuss>();
    wp.Mal->Schnappe(*s);
    return s->Zellen;
}

// The window's board, kept after the test: the game's stopwatch loop sleeps for real and may
// still look at its board object when the window is gone.
class MitFenster : public Pult {
protected:
    void TearDown() override {
        a.faden->WarteLeer();
        a.wp->StoppeUhr();
        delete a.fenster;
        a.faden.reset();
        static auto* const bleibend = new std::vector<std::unique_ptr<Wirkpult>>;
        bleibend->emplace_back(a.wp);
    }
    QString pfad(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

struct Taste {
    Qt::Key qt;
    const char* name;
};

using mitschrift::Mitschrift;

// A tap on a shape, so that the routing of taps and drags shows in the same record.
struct Fuehler : MausInterface {
    Mitschrift& s;
    explicit Fuehler(Mitschrift& m) : s(m) {}
    bool MitMausAngeklickt(const std::string&, std::int64_t, std::int64_t) override { return schreibe("angeklickt"); }
    bool MitMausLosgelassen(const std::string&, std::int64_t, std::int64_t) override { return schreibe("losgelassen"); }
    bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override { return schreibe("verschoben"); }
    bool schreibe(const char* was) {
        s.schreibe(was);
        return true;
    }
};

// The record's listeners, and a shape that takes taps and drags.
void beobachte(Wirkpult* wp, Mitschrift& m) {
    mitschrift::hoereZu(wp, m);
    wp->NeuesElementHinzu("k", NewRechteck(30, 30, 10, 10), std::make_shared<Fuehler>(m));
}

} // namespace

TEST_F(MitFenster, BenchAndWindowGiveTheSameBoardForTheSameGameSeedAndKeys) {
    ASSERT_TRUE(dir.isValid());
    constexpr std::uint64_t saat = 20'240'611;
    // All eight directions, pushes against the four borders, keys the game ignores.
    std::vector<Taste> tasten;
    const auto mal = [&](Taste t, int n) { tasten.insert(tasten.end(), static_cast<std::size_t>(n), t); };
    mal({Qt::Key_Q, "Q"}, 3);
    mal({Qt::Key_W, "W"}, 1);
    mal({Qt::Key_C, "C"}, 4);
    mal({Qt::Key_D, "D"}, 12);
    mal({Qt::Key_E, "E"}, 2);
    mal({Qt::Key_X, "X"}, 20);
    mal({Qt::Key_Y, "Y"}, 3);
    mal({Qt::Key_A, "A"}, 16);
    mal({Qt::Key_S, "S"}, 1);
    mal({Qt::Key_Space, "Space"}, 1);
    mal({Qt::Key_Up, "Up"}, 1);
    mal({Qt::Key_5, "5"}, 1);

    // The window: seeded and started as NewWirkpult does, keys through the window's input.
    SaeeZufall(saat);
    std::thread([wp = a.wp] { spiel::NewQuadrat(wp); }).join();
    const Matrix anfang = zellenVon(*a.wp);
    for (const Taste& t : tasten) QTest::keyClick(a.fenster->windowHandle(), t.qt);
    warteAufBild();
    const Matrix fenster = zellenVon(*a.wp);
    const QImage fensterbild = a.brett->Bild().copy(0, 0, static_cast<int>(Breite), static_cast<int>(Hoehe));

    Pruefstand stand([](Wirkpult* wp) { spiel::NewQuadrat(wp); });
    stand.Zufallsstart(saat);
    for (const Taste& t : tasten) stand.Taste(t.name);
    const Matrix bank = stand.Brett();

    EXPECT_EQ(unterschiede(fenster, bank), "");
    EXPECT_NE(unterschiede(fenster, anfang), ""); // the keys moved the square
    ASSERT_TRUE(stand.SpeichereBild(pfad("bank.png").toStdString()));
    EXPECT_EQ(unterschiede(QImage(pfad("bank.png")), fensterbild), "");
}

TEST_F(MitFenster, BenchAndWindowGiveTheSameReceiverCallsForTheSameTapsAndDrags) {
    // At zoom 2 the middle of cell c lies on the whole unit 2c + 1, where the window's mouse
    // can go too. Its first movement goes elsewhere in the pressed cell: a movement to the
    // same point is none.
    a.wp->zoomAendern("2");
    auto fenster = std::make_shared<attrappe::Empfaenger>();
    a.wp->NeuesElementHinzu("k", NewRechteck(100, 50, 20, 20), fenster);
    QWindow* w = a.fenster->windowHandle();
    const auto ort = [&](int x, int y) { return a.brett->mapTo(a.fenster, QPoint(2 * x + 1, 2 * y + 1)); };
    QTest::mouseClick(w, Qt::LeftButton, {}, ort(110, 60));
    QTest::mousePress(w, Qt::LeftButton, {}, ort(110, 60));
    QTest::mouseMove(w, ort(110, 60) - QPoint(1, 1));
    for (const QPoint p : {QPoint(111, 60), QPoint(112, 59), QPoint(113, 58)}) QTest::mouseMove(w, ort(p.x(), p.y()));
    QTest::mouseRelease(w, Qt::LeftButton, {}, ort(113, 58));
    QTest::mouseClick(w, Qt::LeftButton, {}, ort(105, 50));
    a.faden->WarteLeer();

    auto bank = std::make_shared<attrappe::Empfaenger>();
    Pruefstand stand([bank](Wirkpult* wp) { wp->NeuesElementHinzu("k", NewRechteck(100, 50, 20, 20), bank); });
    stand.Zoom("2");
    stand.Tippen(110, 60);
    stand.Ziehen(110, 60, 113, 58);
    stand.Tippen(105, 50);
    ASSERT_TRUE(stand.Warte());

    EXPECT_EQ(bank->anrufe, fenster->anrufe);
    // The tap; the drag, grabbed at 10, 10 inside; the tap after its end.
    const std::vector<std::string> erwartet = {
        "Angeklickt k 100 50",  "Losgelassen k 100 50", "Angeklickt k 100 50",
        "Verschoben k 100 50",  "Verschoben k 101 50",  "Verschoben k 102 49",
        "Losgelassen k 103 48", "Angeklickt k 103 48",  "Losgelassen k 103 48",
    };
    EXPECT_EQ(bank->anrufe, erwartet);
}

TEST_F(MitFenster, BenchAndWindowGiveThePointerAndTheHeldKeysTheSameCalls) {
    // At zoom 2 the middle of a cell lies on a whole unit (2c + 1, and -3 for cell -1, in the
    // window's margin beside the board), where the window's mouse can go too. After the
    // wheel's zoom steps the zoom is set back, so that the bench's pointer keeps to such
    // units: at another zoom its cells' middles lie elsewhere than the window's pixels.
    Mitschrift fenster;
    a.wp->zoomAendern("2");
    beobachte(a.wp, fenster);
    a.brett->setFocus();
    QWindow* w = a.fenster->windowHandle();
    const auto ort = [&](int x, int y) {
        const auto einheit = [](int c) { return static_cast<int>(Pruefstand::Zeigerort(c, 2.0f)); };
        return a.brett->mapTo(a.fenster, QPoint(einheit(x), einheit(y)));
    };
    const auto rad = [&](int x, int y, int winkel) {
        const QPointF p = ort(x, y);
        QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, winkel), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &e);
    };
    // Hovering; a tap on the shape (the press moves the pointer there first); a drag off the
    // board and back, with the middle button pressed on the way and let go off the board.
    QTest::mouseMove(w, ort(100, 50));
    QTest::mouseMove(w, ort(101, 52));
    QTest::mouseClick(w, Qt::LeftButton, {}, ort(35, 35));
    QTest::mousePress(w, Qt::LeftButton, {}, ort(36, 35));
    QTest::mouseMove(w, ort(-1, 35));
    QTest::mousePress(w, Qt::MiddleButton, {}, ort(-1, 35));
    QTest::mouseMove(w, ort(-1, 60));
    QTest::mouseRelease(w, Qt::MiddleButton, {}, ort(-1, 61));
    QTest::mouseRelease(w, Qt::LeftButton, {}, ort(37, 36));
    // The right button: a secondary tap; pressed beside the board, it reaches nothing, and
    // nor does the pointer it keeps, over the board or not.
    QTest::mouseClick(w, Qt::RightButton, {}, ort(20, 40));
    QTest::mousePress(w, Qt::RightButton, {}, ort(-1, 40));
    QTest::mouseMove(w, ort(10, 40));
    QTest::mouseRelease(w, Qt::RightButton, {}, ort(11, 40));
    QTest::mouseMove(w, ort(12, 40));
    // Wheel notches, one message each, both ways. The window steps the zoom at once, and
    // the cells of what it handed the event thread before would change under them.
    QTest::mouseMove(w, ort(60, 70));
    a.faden->WarteLeer();
    rad(60, 70, 120);
    rad(60, 70, 120);
    a.faden->WarteLeer();
    a.wp->zoomAendern("2");
    rad(60, 70, -120);
    a.faden->WarteLeer();
    a.wp->zoomAendern("2");
    // Two keys held together, one repeating, let go one after the other; a key tapped meanwhile.
    QTest::keyPress(w, Qt::Key_W);
    QTest::keyPress(w, Qt::Key_Up);
    QTest::simulateEvent(w, false, Qt::Key_Up, {}, QString(), true);
    QTest::simulateEvent(w, true, Qt::Key_Up, {}, QString(), true);
    QTest::keyRelease(w, Qt::Key_W);
    QTest::keyClick(w, Qt::Key_Space);
    QTest::keyRelease(w, Qt::Key_Up);
    a.faden->WarteLeer();

    Mitschrift bank;
    Pruefstand stand([&bank](Wirkpult* wp) { beobachte(wp, bank); });
    stand.Zoom("2");
    stand.MausBewegen(100, 50);
    stand.MausBewegen(101, 52);
    stand.Tippen(35, 35);
    stand.MausDruecken(36, 35);
    stand.MausBewegen(-1, 35);
    stand.MausDruecken(-1, 35, "Mitte");
    stand.MausBewegen(-1, 60);
    stand.MausLoslassen(-1, 61, "Mitte");
    stand.MausLoslassen(37, 36);
    stand.MausDruecken(20, 40, "Rechts");
    stand.MausLoslassen(20, 40, "Rechts");
    stand.MausDruecken(-1, 40, "Rechts");
    stand.MausBewegen(10, 40);
    stand.MausLoslassen(11, 40, "Rechts");
    stand.MausBewegen(12, 40);
    stand.MausBewegen(60, 70);
    stand.Rad(2, 60, 70);
    stand.Zoom("2");
    stand.Rad(-1, 60, 70);
    stand.Zoom("2");
    stand.TasteHalten("W");
    stand.TasteHalten("Up");
    stand.TasteHalten("Up");
    stand.TasteLoslassen("W");
    stand.Taste("Space");
    stand.TasteLoslassen("Up");
    ASSERT_TRUE(stand.Warte());

    EXPECT_EQ(bank.zeilen(), fenster.zeilen());
    // The drag grabs the shape at its first step over it and lets go at the release; the
    // tap that comes with that release is none for the shape.
    const std::vector<std::string> erwartet = {
        "bewegt 100,50",
        "bewegt 101,52",
        "bewegt 35,35",
        "druck Links 35,35 unten",
        "los Links 35,35",
        "angeklickt",
        "losgelassen",
        "bewegt 36,35",
        "druck Links 36,35 unten",
        "bewegt -1,35 unten",
        "druck Mitte -1,35 unten",
        "bewegt -1,60 unten",
        "bewegt -1,61 unten",
        "los Mitte -1,61 unten",
        "bewegt 37,36 unten",
        "angeklickt",
        "los Links 37,36",
        "losgelassen",
        "bewegt 20,40",
        "druck Rechts 20,40 unten",
        "los Rechts 20,40",
        "bewegt 12,40",
        "bewegt 60,70",
        "rad 1 60,70",
        "rad 1 63,74",
        "rad -1 60,70",
        "+W gehalten W",
        "+Up gehalten W Up",
        "+Up gehalten W Up",
        "-W",
        "+Space gehalten Up",
        "-Space",
        "-Up",
    };
    EXPECT_EQ(bank.zeilen(), erwartet);
    EXPECT_EQ(stand.Zoomfaktor(), 2.0f);
}

TEST(PruefstandTastennamen, TheBenchTakesExactlyTheNamesTheWindowGives) {
    // Every key the naming rule can see: Qt's codes alone, with a character of the layout, on
    // the keypad, and the modifiers with every native code (the side comes from it).
    std::set<std::string> fenster;
    const auto nimm = [&](const Tasteninfo& t) {
        if (const auto n = tastenname(t)) fenster.insert(*n);
    };
    std::vector<int> codes;
    for (int k = 0x20; k < 0x7f; ++k) codes.push_back(k);
    for (int k = Qt::Key_Escape; k <= Qt::Key_Escape + 0x1200; ++k) codes.push_back(k);
    for (const int k : codes) {
        nimm({.qtKey = k});
        nimm({.qtKey = k, .keypad = true});
        for (char32_t z = 0x20; z < 0x7f; ++z) nimm({.qtKey = k, .zeichen = z});
    }
    for (const int k :
         {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_AltGr, Qt::Key_Meta, Qt::Key_Super_L, Qt::Key_Super_R})
        for (std::uint32_t v = 0; v <= 0xffff; ++v) nimm({.qtKey = k, .nativeVirtualKey = v});
    const std::vector<std::string>& bank = tastenverzeichnis::alle();
    EXPECT_EQ(fenster, std::set<std::string>(bank.begin(), bank.end()));
    EXPECT_EQ(std::set<std::string>(bank.begin(), bank.end()).size(), bank.size()); // each once
}

TEST_F(MitFenster, TheSavedImageHasOnePixelPerCellAndTheFrameAtAnyZoom) {
    ASSERT_TRUE(dir.isValid());
    a.wp->NeuesRechteck(10, 20, 30, 5);
    a.wp->NeuerText(50, 100, "Bild");
    a.wp->NeuerPunkt(0, 250); // on the frame: black either way
    a.wp->NeuerPunkt(398, 498);
    const Matrix m = zellenVon(*a.wp);
    for (const char* zoom : {"1", "3", "0.4"}) {
        SCOPED_TRACE(zoom);
        a.wp->zoomAendern(zoom);
        warteAufBild();
        const QString datei = pfad(zoom) + QStringLiteral(".png");
        ASSERT_TRUE(a.wp->SpeichereBild(datei.toStdString()));
        const QImage bild(datei);
        ASSERT_EQ(bild.size(), QSize(static_cast<int>(Breite), static_cast<int>(Hoehe)));
        int falsch = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                if (qGray(bild.pixel(x, y)) != (farbeDerZelle(m, x, y) >> 8)) ++falsch;
        EXPECT_EQ(falsch, 0);
        EXPECT_EQ(qGray(bild.pixel(0, 0)), 0);
        EXPECT_EQ(qGray(bild.pixel(1, 1)), 255);
        EXPECT_EQ(qGray(bild.pixel(10, 20)), 0);
        EXPECT_EQ(qGray(bild.pixel(398, 498)), 0);
        EXPECT_EQ(qGray(bild.pixel(397, 498)), 255);
    }
    // Only the files asked for: the temporary ones are gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("0.4.png"), QStringLiteral("1.png"), QStringLiteral("3.png")}));
}

TEST_F(MitFenster, ImagePathsThatCannotBeWrittenGiveFalseAndLeaveNoFile) {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ordner")));
    QFile datei(pfad("datei"));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write("alt");
    datei.close();
    a.wp->NeuerKreis(100, 100, 50);
    struct Fall {
        const char* name;
        std::string pfad;
    };
    const Fall faelle[] = {
        {"empty", ""},
        {"an existing directory", pfad("ordner").toStdString()},
        {"in a missing directory", pfad("fehlt/bild.png").toStdString()},
        {"below a file", pfad("datei/bild.png").toStdString()},
        {"with a zero byte", pfad("a").toStdString() + std::string(1, '\0') + "b.png"},
    };
    for (const Fall& f : faelle) EXPECT_FALSE(a.wp->SpeichereBild(f.pfad)) << f.name;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("datei"), QStringLiteral("ordner")}));
    EXPECT_TRUE(QDir(pfad("ordner")).isEmpty());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_EQ(datei.readAll(), QByteArray("alt"));
    // And a board object without a surface has nothing to save.
    Wirkpult leer;
    EXPECT_FALSE(leer.SpeichereBild(pfad("leer.png").toStdString()));
}
