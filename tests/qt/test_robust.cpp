// The window under learners' mistakes and load: long and endless label texts, NewWirkpult
// where it cannot work, exceptions in the routine, and a routine that never pauses.
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "Pult.hpp"
#include "model/Mitschrift.hpp"

namespace {

using namespace wirkpult;

// Counts the queued calls that reach an object.
struct Zaehler : QObject {
    int aufrufe = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MetaCall) ++aufrufe;
        return false;
    }
};

void zeigeVonAussen(Wirkpult* wp, const std::string& t) {
    std::thread([wp, &t] { wp->TextZeigen(t); }).join();
}

TEST_F(Pult, ALongTextIsCutShortAndNeverWidensTheWindow) {
    const int breiteVorher = a.text->width();
    for (const std::size_t n : {std::size_t{200}, std::size_t{1'000'000}}) {
        const std::string t(n, 'W');
        zeigeVonAussen(a.wp, t);
        ASSERT_TRUE(QTest::qWaitFor([&] { return a.text->Klartext().size() == static_cast<qsizetype>(n); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(a.fenster->size(), QSize(408, 549)) << n;
        EXPECT_LE(a.fenster->minimumSizeHint().width(), 408) << n;
        EXPECT_EQ(a.leiste->geometry(), QRect(4, 508, 400, 37)) << n;
        EXPECT_LE(a.text->geometry().right() + 4, a.zoomSchild->x()) << n;
        EXPECT_EQ(a.text->toolTip().size(), n == 200 ? 200 : 0) << n; // a million characters are no tooltip
        warteAufBild();
        EXPECT_EQ(a.brett->Bild().size(), QSize(400, 500)) << n;
    }
    // A short text again: the label as wide as it, as before.
    zeigeVonAussen(a.wp, "Wirkpult");
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.text->Klartext() == "Wirkpult"; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(a.text->width(), breiteVorher);
}

TEST_F(Pult, TextsSetInATightLoopReachTheLabelAsTheLatestOne) {
    Zaehler z;
    a.text->installEventFilter(&z);
    std::thread([wp = a.wp] {
        for (int i = 0; i < 100'000; ++i) wp->TextZeigen(std::to_string(i));
    }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(a.text->Klartext(), "99999");
    EXPECT_LE(z.aufrufe, 2); // one hand-over, not one per text
    // An unchanged text does not cross threads at all.
    z.aufrufe = 0;
    std::thread([wp = a.wp] {
        for (int i = 0; i < 1000; ++i) wp->TextZeigen("99999");
    }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(z.aufrufe, 0);
    a.text->removeEventFilter(&z);
}

TEST_F(Pult, ThePaintingAndTheWheelDoNotWaitBehindAShapeThatTakesItsTime) {
    // A learner's shape whose drawing holds the surface until the test lets it go (or, if the
    // painting waited for it, until its patience ends: then it is no longer drawing below).
    struct Zaeh : Punkt {
        std::atomic<bool>* zeichnet;
        std::atomic<bool>* los;
        void Zeichnen(Matrix& m) const override {
            zeichnet->store(true);
            for (int i = 0; i < 10'000 && !los->load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            zeichnet->store(false);
            Punkt::Zeichnen(m);
        }
    };
    std::atomic<bool> zeichnet{false}, los{false};
    auto form = std::make_shared<Zaeh>();
    form->X = form->Y = 7;
    form->zeichnet = &zeichnet;
    form->los = &los;
    std::thread routine([&] { a.wp->Hinzu(form); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return zeichnet.load(); }));
    QWheelEvent rad(QPointF(200, 200), a.brett->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(a.brett, &rad);
    a.brett->repaint(); // paints at once, from the moment it has
    EXPECT_TRUE(zeichnet.load()) << "the painting waited for the shape";
    EXPECT_FLOAT_EQ(a.wp->Zoom.load(), 1.1f);
    los = true;
    routine.join();
    warteAufBild();
    EXPECT_EQ(a.brett->Bild().pixel(8, 8), qRgb(0, 0, 0)); // cell 7 at zoom 1.1
}

TEST(Start, NewWirkpultOnAnotherThreadGivesNullptrAndSaysWhy) {
    mitschrift::Zeilen meldungen;
    Wirkpult* wp = reinterpret_cast<Wirkpult*>(1);
    bool gelaufen = false;
    {
        mitschrift::Meldungen fang;
        std::thread([&] { wp = NewWirkpult([&](Wirkpult*) { gelaufen = true; }); }).join();
        meldungen = fang.nimm();
    }
    EXPECT_EQ(wp, nullptr);
    EXPECT_FALSE(gelaufen);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_NE(meldungen[0].find("NewWirkpult geht nur im Hauptfaden"), std::string::npos);
}

// Runs the mistakes' program in one of its modes on the offscreen platform until it ends.
struct Lauf {
    int code = -1;
    bool normal = false;
    std::string ausgabe, fehler;
    qint64 ms = 0;
};
Lauf starte(const QString& art) {
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    QElapsedTimer uhr;
    uhr.start();
    p.start(WIRKPULT_FEHLER_PROGRAMM, {art});
    Lauf l;
    if (!p.waitForStarted(5000)) return l;
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished(1000);
        return l;
    }
    l.ms = uhr.elapsed();
    l.normal = p.exitStatus() == QProcess::NormalExit;
    l.code = p.exitCode();
    l.ausgabe = p.readAllStandardOutput().toStdString();
    l.fehler = p.readAllStandardError().toStdString();
    return l;
}

TEST(Ende, AnExceptionInTheRoutineIsToldKeepsTheWindowAndFailsTheExitStatus) {
    const Lauf l = starte("ausnahme");
    ASSERT_TRUE(l.normal) << "no normal end; stderr: " << l.fehler;
    EXPECT_EQ(l.code, 1);
    EXPECT_NE(l.fehler.find("wirkpult: Ausnahme in der Routine: kaputt"), std::string::npos) << l.fehler;
}

TEST(Ende, NewWirkpultFromTheRoutineGivesNullptrAndTheWindowGoesOn) {
    const Lauf l = starte("faden");
    ASSERT_TRUE(l.normal) << l.fehler;
    EXPECT_EQ(l.code, 0) << l.fehler;
    EXPECT_NE(l.ausgabe.find("zweites Brett: nullptr"), std::string::npos) << l.ausgabe;
    EXPECT_NE(l.fehler.find("NewWirkpult geht nur im Hauptfaden"), std::string::npos) << l.fehler;
}

TEST(Ende, ARoutineThatNeverPausesKeepsTheWheelAndTheCloseWorking) {
    // Before the close could wait behind the routine's redraws for most of a minute; a hang here
    // runs into the 15 s limit of starte.
    const Lauf l = starte("last");
    ASSERT_TRUE(l.normal) << "still running after the close; stderr: " << l.fehler;
    EXPECT_EQ(l.code, 0) << l.fehler;
    EXPECT_NE(l.ausgabe.find("geschlossen"), std::string::npos);
}

} // namespace
