#include "Ausgang.hpp"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace wirkpult::ausgang {

namespace {

// The thread that initialises the library's statics is the one that runs main: the toolkit
// runs its windows there and nowhere else.
const std::thread::id hauptfaden = std::this_thread::get_id();

// How long an exiting thread waits for the main thread to leave the toolkit: a paint or a
// learner's slow listener on the main thread does not hold the end up for ever.
constexpr std::chrono::seconds geduld{5};

enum class Phase {
    Zu,       // no window open
    Offen,    // a window's event loop runs
    Verlangt, // another thread ends the process and has asked the event loop to end
    Geparkt,  // the main thread waits outside the toolkit for the process to end
};

// Never destroyed: the exiting thread reads it while the statics go.
struct Zustand {
    std::mutex m;
    std::condition_variable cv;
    Phase phase = Phase::Zu;
};

Zustand& zustand() {
    static Zustand* const z = new Zustand;
    return *z;
}

} // namespace

bool imHauptfaden() noexcept { return std::this_thread::get_id() == hauptfaden; }

void fensterOffen() {
    Zustand& z = zustand();
    std::lock_guard l(z.m);
    z.phase = Phase::Offen;
}

bool fensterZu() {
    Zustand& z = zustand();
    std::lock_guard l(z.m);
    if (z.phase == Phase::Verlangt) {
        z.phase = Phase::Geparkt;
        z.cv.notify_all();
        return false;
    }
    z.phase = Phase::Zu;
    return true;
}

void warteAufsEnde() {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
}

void haltAn() {
    if (imHauptfaden()) return;
    Zustand& z = zustand();
    std::unique_lock l(z.m);
    std::fflush(nullptr);
    if (z.phase == Phase::Verlangt || z.phase == Phase::Geparkt) {
        // A second thread ends the process as well: the first one's end goes on.
        if (z.phase == Phase::Verlangt) z.cv.wait_for(l, geduld, [&z] { return z.phase == Phase::Geparkt; });
        return;
    }
    if (z.phase != Phase::Offen) return;
    z.phase = Phase::Verlangt;
    // The application lives while a window is open; its event loop ends on its own thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    z.cv.wait_for(l, geduld, [&z] { return z.phase == Phase::Geparkt; });
    // What Qt's statics say as they go on this thread (objects of the main thread's, timers
    // they cannot stop from here) is of no use to a learner whose program ends as asked.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

Wache::~Wache() {
    if (!fertig_) haltAn();
}

} // namespace wirkpult::ausgang
