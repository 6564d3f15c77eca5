// A board whose routine animates while two threads of its own draw without pause, then ends the
// program with std::exit(7) after the given number of milliseconds: from the routine
// ("routine"), from a keyboard listener on the event thread ("hoerer"), or from one of its own
// threads ("faden"). Before that it writes a line to standard output without flushing it. The
// exit tests check that the process then ends with 7 and the line arrives, every time.
#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "wirkpult/Wirkpult.hpp"

namespace {

struct Ende : wirkpult::TastaturInterface {
    void TasteGedrueckt(const std::string& name) override {
        if (name != "Escape") return;
        std::printf("Tschuess vom Hoerer");
        std::exit(7);
    }
};

} // namespace

int main(int argc, char** argv) {
    const int verzug = argc > 2 ? std::atoi(argv[2]) : 100;
    const std::string art = argc > 1 ? argv[1] : "routine";
    wirkpult::NewWirkpult([verzug, art](wirkpult::Wirkpult* wp) {
        wp->WillTasteninfo(std::make_shared<Ende>());
        wp->StarteUhr();
        for (int n = 0; n < 2; ++n)
            std::thread([wp, n] {
                for (std::int64_t i = 0;; ++i) {
                    auto k = wp->NeuerKreis(i % 300, 100 + 100 * n, 20);
                    wp->LoescheObjekt(k);
                }
            }).detach();
        auto q = wp->NeuesRechteck(10, 10, 30, 30);
        for (int t = 0; t < verzug; t += 5) {
            wp->VerschiebeObjektNach(q, 10 + t % 300, 10);
            wp->Pause(5);
        }
        if (art == "routine") {
            std::printf("Tschuess von der Routine");
            std::exit(7);
        }
        if (art == "faden") {
            std::thread([] {
                std::printf("Tschuess vom Faden");
                std::exit(7);
            }).detach();
            wp->Pause(60'000);
        }
        // The listener, through a key of the window.
        QMetaObject::invokeMethod(qApp, [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
            }
        });
        wp->Pause(60'000);
    });
    return 0;
}
