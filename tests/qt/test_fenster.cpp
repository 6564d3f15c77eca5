// The board window on the offscreen platform: geometry, texts, the zoom field, the picture,
// refresh requests from other threads, and the end of the process.
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <tuple>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "Pult.hpp"

namespace {

using namespace wirkpult;

// ---- geometry and texts ----------------------------------------------------------------

TEST_F(Pult, GeometrieBeiMassstabEins) {
    EXPECT_EQ(a.fenster->size(), QSize(408, 549));
    EXPECT_EQ(a.brett->geometry(), QRect(4, 4, 400, 500));
    EXPECT_EQ(a.leiste->geometry(), QRect(4, 508, 400, 37));

    // The items in the bar: labels as wide as their text plus 24, the field one "M" plus
    // 24, all 37 high; the time label at the left edge, the field at the right one with the
    // caption 4 before it, the text label between equal stretches.
    for (Schild* s : {a.zeit, a.text, a.zoomSchild}) {
        EXPECT_EQ(s->width(), s->fontMetrics().horizontalAdvance(s->text()) + 24) << s->text().toStdString();
        EXPECT_EQ(s->height(), 37);
        EXPECT_EQ(s->y(), 0);
    }
    EXPECT_EQ(a.feld->size(), QSize(a.feld->fontMetrics().horizontalAdvance(QLatin1Char('M')) + 24, 37));
    EXPECT_EQ(a.zeit->x(), 0);
    EXPECT_EQ(a.feld->geometry().right(), 399);
    EXPECT_EQ(a.zoomSchild->geometry().right() + 1 + 4, a.feld->x());
    const int links = a.text->x() - (a.zeit->geometry().right() + 1);
    const int rechts = a.zoomSchild->x() - (a.text->geometry().right() + 1);
    EXPECT_LE(std::abs(links - rechts), 1);
    EXPECT_GT(links, 4);

    // The minimum: the bar's items and gaps across, the board's one row above the bar.
    const int leiste = a.zeit->width() + a.text->width() + a.zoomSchild->width() + a.feld->width() + 3 * 4;
    EXPECT_EQ(a.fenster->minimumSizeHint(), QSize(leiste + 8, 1 + 4 + 37 + 8));

    // Resized, the bar keeps its height and the board takes the rest.
    a.fenster->resize(600, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(a.brett->geometry(), QRect(4, 4, 592, 700 - 8 - 4 - 37));
    EXPECT_EQ(a.leiste->geometry(), QRect(4, 700 - 4 - 37, 592, 37));
    a.fenster->resize(300, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(a.brett->geometry(), QRect(4, 4, 292, 100 - 8 - 4 - 37));
}

TEST_F(Pult, AnfangsTexteUndKeinFokus) {
    EXPECT_EQ(a.fenster->windowTitle(), "Wirkpult");
    EXPECT_EQ(a.zeit->text(), "0000");
    EXPECT_EQ(a.text->text(), "Wirkpult");
    EXPECT_EQ(a.zoomSchild->text(), "Zoom:");
    for (Schild* s : {a.zeit, a.text, a.zoomSchild}) {
        EXPECT_FALSE(s->isEnabled());
        EXPECT_EQ(s->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(a.wp->LabelTime->Text(), "0000");
    EXPECT_EQ(a.wp->LabelText->Text(), "Wirkpult");
    EXPECT_EQ(a.feld->text(), "");
    EXPECT_EQ(a.feld->placeholderText(), "1.0");
    EXPECT_EQ(a.wp->Zoom.load(), 1.0f);
    EXPECT_EQ(a.wp->Mal->Zoom.load(), 1.0f);
    EXPECT_FALSE(a.fenster->HatFokusWidget());
    EXPECT_FALSE(a.feld->hasFocus());
    EXPECT_FALSE(a.brett->hasFocus());
}

// ---- the zoom field ----------------------------------------------------------------------

// Keys for tippe: '\b' Backspace, '\x7f' Delete, '\x01' select all, '\x02' Home, '\x03' Right,
// '\r' Return;
// any other character is typed as itself.
void tippe(QWidget* w, const std::string& tasten) {
    for (const char c : tasten) {
        switch (c) {
        case '\b': QTest::keyClick(w, Qt::Key_Backspace); break;
        case '\x7f': QTest::keyClick(w, Qt::Key_Delete); break;
        case '\x01': QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier); break;
        case '\x02': QTest::keyClick(w, Qt::Key_Home); break;
        case '\x03': QTest::keyClick(w, Qt::Key_Right); break;
        case '\r': QTest::keyClick(w, Qt::Key_Return); break;
        default: QTest::keyClick(w, c); break;
        }
    }
}

TEST_F(Pult, ZoomfeldGetippt) {
    struct Schritt {
        const char* was;
        const char* vorher; // zoom text set before typing; nullptr goes on from the last step
        std::string tasten;
        const char* text;
        float zoom;
        int cursor;
    };
    const std::vector<Schritt> schritte = {
        {"2 into the empty field", nullptr, "2", "2.0", 2.0f, 1},
        {"then 5: the cursor stayed after the 2", nullptr, "5", "25.0", 25.0f, 2},
        // A rejected edit leaves the cursor where it stood before it.
        {"then 0: 250.0 is rejected", nullptr, "0", "25.0", 25.0f, 2},
        {"a letter after the 2 of 25.0 is rejected", "25",
         "\x02\x03"
         "a",
         "25.0", 25.0f, 1},
        {"deleting the 2 leaves .0, rejected", "2", "\x02\x7f", "2.0", 2.0f, 0},
        {"a letter is rejected, then backspace over the 2", "2", "\x02x\b\b", "2.0", 2.0f, 0},
        {"erasing everything is rejected", "2", "\x01\b", "2.0", 2.0f, 3},
        {"over a selection: erase, then insert", "2",
         "\x01"
         "1",
         "12.0", 12.0f, 1},
        {"over a selection, rejected", "2",
         "\x01"
         "3",
         "2.0", 2.0f, 3},
        {"Enter does nothing", "2", "\r", "2.0", 2.0f, 3},
    };
    a.feld->setFocus();
    for (const Schritt& s : schritte) {
        if (s.vorher) {
            a.wp->zoomAendern(s.vorher);
            a.feld->end(false);
        }
        tippe(a.feld, s.tasten);
        EXPECT_EQ(a.feld->text().toStdString(), s.text) << s.was;
        EXPECT_EQ(a.wp->Zoom.load(), s.zoom) << s.was;
        EXPECT_EQ(a.wp->Mal->Zoom.load(), s.zoom) << s.was;
        EXPECT_EQ(a.feld->cursorPosition(), s.cursor) << s.was;
        EXPECT_EQ(a.wp->Mal->Zoomfeld->Text(), s.text) << s.was;
    }
}

TEST_F(Pult, PastingOverASelectionIsTwoChangesWhicheverWayItIsPasted) {
    struct Weg {
        const char* was;
        std::function<void()> einfuegen;
    } wege[] = {
        {"Ctrl+V", [&] { QTest::keyClick(a.feld, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [&] { QTest::keyClick(a.feld, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"the context menu",
         [&] {
             std::unique_ptr<QMenu> m(a.feld->Menue());
             for (QAction* x : m->actions())
                 if (x->text().contains(QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)))
                     x->trigger();
         }},
    };
    a.feld->setFocus();
    for (const Weg& w : wege) {
        for (const auto& [einfuegung, text, zoom, cursor] :
             {std::tuple{"1", "12.0", 12.0f, 1}, std::tuple{"3", "2.0", 2.0f, 3}}) {
            a.wp->zoomAendern("2");
            a.feld->selectAll();
            QGuiApplication::clipboard()->setText(QString::fromLatin1(einfuegung));
            w.einfuegen();
            // The erasure alone is rejected and "2.0" comes back; the paste goes in at the
            // selection's start.
            EXPECT_EQ(a.feld->text().toStdString(), text) << w.was << " " << einfuegung;
            EXPECT_EQ(a.wp->Zoom.load(), zoom) << w.was << " " << einfuegung;
            EXPECT_EQ(a.feld->cursorPosition(), cursor) << w.was << " " << einfuegung;
        }
    }
}

// ---- the picture -------------------------------------------------------------------------

struct Erwartung {
    Matrix zellen{};
    bool schwarz(std::int64_t x, std::int64_t y) const {
        if (x >= 0 && x < Breite && y >= 0 && y < Hoehe && zellen.Punkte[x][y]) return true;
        return x == 0 || y == 0 || x == Breite - 1 || y == Hoehe - 1;
    }
};

// The pixels that differ from the cell rule at the given zoom (a whole-number zoom z shows
// cell (p / z, q / z) at pixel (p, q)); at most a few are reported.
int abweichungen(const QImage& bild, const Erwartung& e, int z) {
    int n = 0;
    for (int q = 0; q < bild.height(); ++q)
        for (int p = 0; p < bild.width(); ++p) {
            const bool schwarz = bild.pixel(p, q) == qRgb(0, 0, 0);
            const bool weiss = bild.pixel(p, q) == qRgb(255, 255, 255);
            const bool soll = e.schwarz(p / z, q / z);
            if ((soll && !schwarz) || (!soll && !weiss)) {
                if (++n <= 5) ADD_FAILURE() << "pixel " << p << "," << q << " should be " << (soll ? "black" : "white");
            }
        }
    return n;
}

TEST_F(Pult, BildZeigtWasDieRoutineZeichnet) {
    std::thread([wp = a.wp] {
        wp->NeuesRechteck(10, 20, 30, 40);
        wp->NeuerKreis(200, 250, 50);
    }).join();
    warteAufBild();

    Erwartung e;
    NewRechteck(10, 20, 30, 40)->Zeichnen(e.zellen);
    NewKreis(200, 250, 50)->Zeichnen(e.zellen);
    ASSERT_TRUE(e.zellen.Punkte[10][20]);
    ASSERT_TRUE(e.zellen.Punkte[250][250]);

    QImage b = bild();
    ASSERT_EQ(b.size(), QSize(400, 500));
    EXPECT_EQ(abweichungen(b, e, 1), 0);

    // At zoom 2 each cell is two by two pixels; the right and bottom frame lie beyond.
    a.wp->zoomAendern("2");
    warteAufBild();
    b = bild();
    EXPECT_EQ(abweichungen(b, e, 2), 0);

    // A board area larger than the board: white beyond it, the frame lines running on.
    a.wp->zoomAendern("1");
    a.fenster->resize(508, 649);
    QCoreApplication::processEvents();
    warteAufBild();
    b = bild();
    ASSERT_EQ(b.size(), QSize(500, 600));
    EXPECT_EQ(abweichungen(b, e, 1), 0);
    EXPECT_EQ(b.pixel(450, 499), qRgb(0, 0, 0));
    EXPECT_EQ(b.pixel(399, 550), qRgb(0, 0, 0));
    EXPECT_EQ(b.pixel(450, 550), qRgb(255, 255, 255));
}

TEST_F(Pult, AnfragenAusEinemFadenFallenZusammen) {
    const auto vorher = a.brett->Berechnungen();
    // A paint without a request shows the picture computed last.
    a.brett->repaint();
    EXPECT_EQ(a.brett->Berechnungen(), vorher);

    std::thread([mal = a.wp->Mal] {
        for (int i = 0; i < 10000; ++i) mal->Repaint();
    }).join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.brett->Berechnungen() > vorher; }));
    QTest::qWait(50);
    EXPECT_EQ(a.brett->Berechnungen(), vorher + 1);

    // A zoom change computes the whole content anew.
    a.wp->Fenster->InhaltAuffrischen();
    a.wp->Fenster->InhaltAuffrischen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.brett->Berechnungen() > vorher + 1; }));
    QTest::qWait(50);
    EXPECT_EQ(a.brett->Berechnungen(), vorher + 2);
}

TEST_F(Pult, RasterUndSchildAusAnderenFaeden) {
    RasterInterface& r = *a.wp->Mal->Raster;
    EXPECT_EQ(r.Size().W, 400);
    EXPECT_EQ(r.Size().H, 500);
    EXPECT_EQ(r.Position().X, 4);
    EXPECT_EQ(r.Position().Y, 4);
    EXPECT_TRUE(r.Visible());
    EXPECT_EQ(r.MinSize().W, 1);

    std::thread([&] {
        r.Hide();
        a.wp->LabelTime->SetText("0042");
        EXPECT_EQ(a.wp->LabelTime->Text(), "0042"); // answered at once, not from the widget
    }).join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.zeit->text() == "0042"; }));
    EXPECT_TRUE(a.brett->isHidden());
    EXPECT_FALSE(r.Visible());
    std::thread([&] { r.Show(); }).join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.Visible(); }));

    // Sizes and places of any float have a defined result; the picture follows a resize.
    std::thread([&] { r.Resize({std::numeric_limits<float>::quiet_NaN(), 1e30f}); }).join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.Size().W == 1; })); // NaN as 0, held at the minimum
    EXPECT_EQ(r.Size().H, QWIDGETSIZE_MAX);
    std::thread([&] { r.Move({-std::numeric_limits<float>::infinity(), 2.5f}); }).join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.Position().Y == 3; }));
    EXPECT_EQ(r.Position().X, -QWIDGETSIZE_MAX);
}

TEST(Einheiten, GanzzahligFuerQt) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ganzeEinheiten(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(ganzeEinheiten(inf), QWIDGETSIZE_MAX);
    EXPECT_EQ(ganzeEinheiten(-inf), -QWIDGETSIZE_MAX);
    EXPECT_EQ(ganzeEinheiten(-1e30f), -QWIDGETSIZE_MAX);
    EXPECT_EQ(ganzeEinheiten(2.5f), 3);
    EXPECT_EQ(ganzeEinheiten(-2.5f), -2);
    EXPECT_EQ(ganzeEinheiten(0.49f), 0);

    EXPECT_EQ(geraetepunkte(400, 1.0), 400);
    EXPECT_EQ(geraetepunkte(401, 1.5), 602); // 601.5, half up
    EXPECT_EQ(geraetepunkte(3, std::nan("")), 0);
    EXPECT_EQ(geraetepunkte(QWIDGETSIZE_MAX, 1e10), QWIDGETSIZE_MAX);
}

TEST_F(Pult, NachDemSchliessenRuehrtKeinFadenQtAn) {
    const auto vorher = a.brett->Berechnungen();
    a.tor->schliesse();
    std::thread([wp = a.wp] {
        wp->NeuerKreis(100, 100, 20);
        wp->LabelTime->SetText("0001");
        wp->Fenster->InhaltAuffrischen();
        wp->Mal->Raster->Hide();
    }).join();
    QTest::qWait(50);
    EXPECT_EQ(a.brett->Berechnungen(), vorher);
    EXPECT_EQ(a.zeit->text(), "0000");
    EXPECT_TRUE(a.brett->isVisible());
}

// ---- the end of the process ----------------------------------------------------------------

TEST(Ende, SchliessenBeendetDenProzessMitNull) {
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(WIRKPULT_ENDE_PROGRAMM, {});
    ASSERT_TRUE(p.waitForStarted(5000));
    const bool fertig = p.waitForFinished(5000); // closed after 300 ms
    if (!fertig) p.kill(), p.waitForFinished(1000);
    ASSERT_TRUE(fertig) << "still running after the window closed";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// Without a screen the program says in one German line what to do and ends with 1, instead of
// Qt's English words and an abort.
TEST(Ende, OhneBildschirmEineDeutscheZeileUndStatusEins) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows always has a screen for its programs";
#else
    for (const char* plattform : {"", "xcb"}) {
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", plattform);
        p.setProcessEnvironment(env);
        p.start(WIRKPULT_ENDE_PROGRAMM, {});
        ASSERT_TRUE(p.waitForStarted(5000));
        ASSERT_TRUE(p.waitForFinished(10000)) << plattform;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << plattform;
        EXPECT_EQ(p.exitCode(), 1) << plattform;
        const std::string fehler = p.readAllStandardError().toStdString();
        EXPECT_EQ(fehler,
                  "wirkpult: Kein Bildschirm, auf dem sich das Fenster oeffnen koennte: starte das Programm auf "
                  "dem Desktop (aus einem Terminal dort oder per Doppelklick); zum Testen ohne Bildschirm gibt "
                  "es einen virtuellen X-Server, etwa: xvfb-run ./programm\n")
            << plattform;
    }
#endif
}

} // namespace
