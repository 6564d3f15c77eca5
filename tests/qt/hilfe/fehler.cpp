// A board program that makes one of the learners' mistakes the window tests look at, named by
// its argument; its window is closed 300 ms after the start (or after the wheel, for "last").
//   ausnahme  the routine throws
//   faden     the routine calls NewWirkpult from its own thread
//   last      the routine moves one circle among 5000 without a pause; ten wheel notches,
//             then the close
#include <QApplication>
#include <QMetaObject>
#include <QWheelEvent>
#include <QWindow>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "wirkpult/Wirkpult.hpp"

namespace {

void spaeter(std::chrono::milliseconds d, std::function<void()> f) {
    std::thread([d, f = std::move(f)] {
        std::this_thread::sleep_for(d);
        QMetaObject::invokeMethod(qApp, f, Qt::QueuedConnection);
    }).detach();
}

void schliesse() { QApplication::closeAllWindows(); }

// Ten notches over the middle of the board, then the close.
void radUndSchluss() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->windowHandle()) continue;
        const QPointF p(204, 254);
        for (int i = 0; i < 10; ++i) {
            QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(w->windowHandle(), &e);
        }
    }
    std::fputs("geschlossen\n", stdout);
    std::fflush(stdout);
    schliesse();
}

} // namespace

int main(int argc, char** argv) {
    const std::string art = argc > 1 ? argv[1] : "";
    wirkpult::NewWirkpult([art](wirkpult::Wirkpult* wp) {
        if (art == "ausnahme") {
            spaeter(std::chrono::milliseconds(300), schliesse);
            throw std::runtime_error("kaputt");
        }
        if (art == "faden") {
            spaeter(std::chrono::milliseconds(300), schliesse);
            const bool null = wirkpult::NewWirkpult([](wirkpult::Wirkpult*) {}) == nullptr;
            std::printf("zweites Brett: %s\n", null ? "nullptr" : "da");
            std::fflush(stdout);
            return;
        }
        if (art == "last") {
            for (int i = 0; i < 5000; ++i) wp->NeuerKreis(i % 390, (i * 7) % 490, 5);
            auto k = wirkpult::NewKreis(10, 10, 20);
            wp->Hinzu(k);
            spaeter(std::chrono::milliseconds(300), radUndSchluss);
            for (std::int64_t i = 0;; ++i) wp->VerschiebeObjektNach(k, i % 300, 10);
        }
    });
    return 0;
}
