/*
 * Polls the page until it reaches a wanted state, or for as long as it must keep one, and returns
 * the outcome as a gtest assertion. Two checks loop here against a deadline with 20 ms sleeps; the
 * board check hands a predicate to warte.
 */
#include "Webtest.hpp"

#include <thread>

namespace web {

::testing::AssertionResult Webtest::bleibtStill(const std::string& was, const Bild& bezug, int x, int y, int b, int h,
                                                std::chrono::milliseconds dauer) {
    const auto ende = e2e::Uhr::now() + dauer;
    while (e2e::Uhr::now() < ende) {
        // A change that comes and goes between two screenshots is not noticed.
        if (!bild().gleicherAusschnitt(bezug, x, y, b, h))
            return ::testing::AssertionFailure() << was << " changed; screen: " << sichere("bewegt");
        std::this_thread::sleep_for(20ms);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Webtest::warteAufWert(const std::string& ausdruck, const std::string& soll,
                                                 std::chrono::milliseconds frist) {
    const auto ende = e2e::Uhr::now() + frist;
    std::string zuletzt;
    // Evaluates at least once, even with a frist of zero.
    do {
        std::string warum;
        const auto w = werte(ausdruck, &warum);
        zuletzt = w ? *w : warum;
        // Compares JSON text, so a string needs its quotes in soll ("2.0" with them); an
        // evaluation error never matches.
        if (w == soll) return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(20ms);
    } while (e2e::Uhr::now() < ende);
    return ::testing::AssertionFailure() << ausdruck << " is " << zuletzt << ", not " << soll << " after "
                                         << frist.count() << " ms";
}

::testing::AssertionResult Webtest::warteAufZellen(const std::string& was, e2e::Zellen soll) {
    soll.mit(e2e::rechteck(0, 0, e2e::brettBreite - 1, e2e::brettHoehe - 1));
    return warte(was, 5s, [&](const Bild& b, std::string& warum) {
        const auto z = e2e::leseZellen(b, &warum);
        if (!z) return false;
        if (*z == soll) return true;
        warum = e2e::beschreibeFormen(*z);
        return false;
    });
}

} // namespace web
