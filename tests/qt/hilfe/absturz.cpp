// A learner's board program that crashes with its window open, the way its argument names:
//   nullptr    a keyboard listener asks for an interactive circle (nullptr in a listener) and
//              reads its radius; the key comes from the program itself, once the window shows
//   stapel     the routine recurses without end
//   division   the routine divides a whole number by 0
//   befehl     the routine runs into __builtin_trap()
//   abbruch    the routine calls std::abort()
//   ausnahme   a thread of the routine's own throws, and nothing catches it
// Before the crash it prints "vor dem Absturz" on standard output. The lines the crash should
// be told at carry a comment "Absturzstelle: <art>", for the tests to find.
#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "wirkpult/Wirkpult.hpp"

namespace {

wirkpult::Wirkpult* brett = nullptr;

class Hoerer : public wirkpult::TastaturInterface {
public:
    void TasteGedrueckt(const std::string&) override {
        auto k = brett->NeuerKreisInteraktiv();
        std::printf("Radius %lld\n", static_cast<long long>(k->Radius)); // Absturzstelle: nullptr
    }
};

volatile bool tiefer = true;

int ohneEnde(int n) {
    volatile char platz[256];
    platz[0] = static_cast<char>(n);
    return tiefer ? ohneEnde(n + 1) + platz[0] : 0; // Absturzstelle: stapel
}

volatile std::int64_t null = 0;

std::int64_t teile(std::int64_t a) {
    return a / null; // Absturzstelle: division
}

void falle() {
    __builtin_trap(); // Absturzstelle: befehl
}

void brich() {
    std::abort(); // Absturzstelle: abbruch
}

void wirf() {
    throw std::runtime_error("nirgends gefangen"); // Absturzstelle: ausnahme
}

// A key press on the window, from the GUI thread, once the event loop runs.
void drueckeTaste() {
    QMetaObject::invokeMethod(
        qApp,
        [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                QKeyEvent runter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                QCoreApplication::sendEvent(w, &runter);
                QKeyEvent hoch(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                QCoreApplication::sendEvent(w, &hoch);
            }
        },
        Qt::QueuedConnection);
}

} // namespace

int main(int argc, char** argv) {
    const std::string art = argc > 1 ? argv[1] : "";
    wirkpult::NewWirkpult([art](wirkpult::Wirkpult* wp) {
        brett = wp;
        wp->NeuerKreis(100, 100, 20);
        std::printf("vor dem Absturz\n");
        std::fflush(stdout);
        // The window shows its first picture meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (art == "nullptr") {
            wp->WillTasteninfo(std::make_shared<Hoerer>());
            drueckeTaste();
        } else if (art == "stapel") {
            std::printf("%d\n", ohneEnde(0));
        } else if (art == "division") {
            std::printf("%lld\n", static_cast<long long>(teile(7)));
        } else if (art == "befehl") {
            falle();
        } else if (art == "abbruch") {
            brich();
        } else if (art == "ausnahme") {
            std::thread(wirf).join();
        }
        // No crash came: the window closes and the program ends with 99.
        std::this_thread::sleep_for(std::chrono::seconds(5));
        std::exit(99);
    });
    return 0;
}
