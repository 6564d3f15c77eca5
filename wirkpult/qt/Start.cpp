// NewWirkpult: prepares the process, opens the board window, starts the user routine and
// runs the window until it is closed.
#include <QApplication>
#include <QByteArray>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

#include "wirkpult/Absturz.hpp"
#include "wirkpult/Brettbau.hpp"
#include "wirkpult/Meldung.hpp"
#include "wirkpult/Wirkpult.hpp"

#include "Aufbau.hpp"
#include "Ausgang.hpp"
#include "Bildschirm.hpp"

namespace wirkpult {

namespace {

// Every board built here stays reachable until the process ends: other threads may still use
// the board object, its surface and the gates after the window has gone.
struct Gehalten {
    Aufbau aufbau;
    Gehalten* weiter;
};
Gehalten* gehalten = nullptr; // main thread only

// A window is open (NewWirkpult has not returned yet).
std::atomic<bool> offen{false};

// What Qt says while the application is made waits until it stands: without a screen Qt ends
// the process with a fatal English message of its own (and the status of an abort), where a
// learner gets one German line of what to do and the status 1 instead.
std::vector<std::pair<QtMsgType, QString>>* aufgeschoben = nullptr;

void beimStart(QtMsgType art, const QMessageLogContext&, const QString& text) {
    if (art != QtFatalMsg) {
        aufgeschoben->emplace_back(art, text);
        return;
    }
    melde("Bildschirm", "Kein Bildschirm, auf dem sich das Fenster oeffnen koennte: starte das Programm auf dem "
                        "Desktop (aus einem Terminal dort oder per Doppelklick); zum Testen ohne Bildschirm gibt es "
                        "einen virtuellen X-Server, etwa: xvfb-run ./programm");
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

QApplication& anwendung(int& argc, char** argv) {
    std::vector<std::pair<QtMsgType, QString>> spaeter;
    aufgeschoben = &spaeter;
    const QtMessageHandler vorher = qInstallMessageHandler(beimStart);
    auto* app = new QApplication(argc, argv);
    qInstallMessageHandler(vorher);
    aufgeschoben = nullptr;
    for (const auto& [art, text] : spaeter) {
        const QByteArray t = text.toLocal8Bit();
        if (art == QtDebugMsg)
            qDebug("%s", t.constData());
        else if (art == QtInfoMsg)
            qInfo("%s", t.constData());
        else if (art == QtWarningMsg)
            qWarning("%s", t.constData());
        else
            qCritical("%s", t.constData());
    }
    return *app;
}

} // namespace

Wirkpult* NewWirkpult(std::function<void(Wirkpult*)> f) {
    // A crash of the program, on any of its threads, is told in German from here on.
    absturz::fangeAb();
    if (!ausgang::imHauptfaden()) {
        melde("NewWirkpult:Faden", "NewWirkpult geht nur im Hauptfaden des Programms (aus main heraus), nicht in "
                                   "einem eigenen Faden oder in lauf: kein Fenster, das Ergebnis ist nullptr.");
        return nullptr;
    }
    if (offen.exchange(true)) {
        melde("NewWirkpult:zweimal", "NewWirkpult ist schon offen: ein Programm hat ein Brett zur Zeit; erst wenn "
                                     "sein Fenster geschlossen ist, geht ein neues. Das Ergebnis ist nullptr.");
        return nullptr;
    }

    saeeZumStart();

    // One unit one device pixel; Qt reads the factor when it creates the application and
    // its windows, and the inherited value does not count.
    const Bildschirmhoehen hoehen = bildschirmhoehen();
    qputenv("QT_SCALE_FACTOR", QByteArray::fromStdString(skalierungstext(hoehen.screenY, hoehen.realY)));
    // On X11 the window's pixels go to the server through the connection rather than shared
    // memory. With shared memory Qt waits for a round trip to the server before it paints
    // again where it last sent pixels, so every change of the time label each second, and
    // every move on the board, costs two threads a wake-up and the move that wait; the board
    // sends only the pixels of cells that changed, which the connection carries at no cost
    // worth a round trip. Other platforms ignore the variable; a value of the user's stays.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");

    // Qt keeps argc and argv for the application's lifetime.
    static int argc = 1;
    static char name[] = "wirkpult";
    static char* argv[] = {name, nullptr};
    // Under Wayland the application is kept once made (see the end).
    static QApplication* bleibend = nullptr;
    QApplication& app = bleibend ? *bleibend : anwendung(argc, argv);

    gehalten = new Gehalten{baueWirkpult(), gehalten};
    Aufbau& a = gehalten->aufbau;

    // A routine or a listener that ends the program with std::exit stops the window first
    // (Ausgang.hpp); so does any other thread, at the start of the end, once the event loop runs.
    a.faden->Schicke([] { thread_local ausgang::Wache wache; });
    std::thread([f = std::move(f), wp = a.wp] {
        thread_local ausgang::Wache wache;
        absturz::gibNotstapel();
        // An exception ends the routine, not the program: the window stays open to be looked at.
        try {
            if (f) f(wp);
        } catch (...) {
            wp->meldeAusnahme("der Routine", nachrichtVon(std::current_exception()));
        }
        wache.fertig();
    }).detach();
    // For a thread of the learner's own that calls std::exit: the end's handlers run in the
    // reverse order of their registration, the toolkit's statics' destructors among them, so
    // the stop is registered anew after the toolkit has made what it makes at the start and on
    // the first pictures.
    for (const int ms : {0, 200, 1000, 3000}) QTimer::singleShot(ms, [] { std::atexit([] { ausgang::haltAn(); }); });

    ausgang::fensterOffen();
    a.fenster->show();
    app.exec();

    // From here on no thread calls into Qt; the widgets and the board stay as they are.
    a.tor->schliesse();
    // Another thread ends the process: it does so while this one waits outside Qt.
    if (!ausgang::fensterZu()) ausgang::warteAufsEnde();
    offen.store(false);
    if (a.wp->ausnahmen() > 0) {
        // The program does not end as if all went well once user code threw.
        std::fflush(nullptr);
        std::exit(EXIT_FAILURE);
    }
    // Qt 6.4's Wayland client can hang in its teardown (its two event threads wait on each
    // other), so there the application lives as long as the process and a later NewWirkpult
    // takes it up again.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        bleibend = &app;
    else
        delete &app;
    return a.wp;
}

} // namespace wirkpult
