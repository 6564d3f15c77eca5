// NewWirkpult: prepares the process, opens the board window, starts the user routine and
// runs the window until it is closed.
#include <QApplication>
#include <QByteArray>

#include <thread>

#include "wirkpult/Brettbau.hpp"
#include "wirkpult/Wirkpult.hpp"

#include "Aufbau.hpp"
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

} // namespace

Wirkpult* NewWirkpult(std::function<void(Wirkpult*)> f) {
    saeeZumStart();

    // One unit one device pixel; Qt reads the factor when it creates the application and
    // its windows, and the inherited value does not count.
    const Bildschirmhoehen hoehen = bildschirmhoehen();
    qputenv("QT_SCALE_FACTOR", QByteArray::fromStdString(skalierungstext(hoehen.screenY, hoehen.realY)));

    // Qt keeps argc and argv for the application's lifetime.
    static int argc = 1;
    static char name[] = "wirkpult";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    gehalten = new Gehalten{baueWirkpult(), gehalten};
    Aufbau& a = gehalten->aufbau;

    std::thread([f = std::move(f), wp = a.wp] {
        if (f) f(wp);
    }).detach();

    a.fenster->show();
    app.exec();

    // From here on no thread calls into Qt; the widgets and the board stay as they are.
    a.tor->schliesse();
    return a.wp;
}

} // namespace wirkpult
