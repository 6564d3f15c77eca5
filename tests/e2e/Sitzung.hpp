// The fixtures of the end-to-end tests: the kit's stage (a private Xvfb with the real game in
// it) and its bot, with every step that can fail turned into an AssertionResult under the
// kit's own name.
//
// Everything a test starts is stopped in TearDown, also after a failed assertion; on a failure
// the end of the test saves a screenshot and prints the game's output.
#pragma once

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "kit/Buehne.hpp"
#include "kit/Gtest.hpp"
#include "kit/Spieler.hpp"

namespace e2e {

// A private Xvfb with the US layout and XTEST; the game is started by the test.
class Sitzung : public ::testing::Test, protected Buehne {
protected:
    void SetUp() override;
    void TearDown() override;

    ::testing::AssertionResult setzeLayout(const std::string& layout) {
        return alsAssertion(Buehne::setzeLayout(layout));
    }
    ::testing::AssertionResult starteSpiel() { return alsAssertion(Buehne::starteSpiel(WIRKPULT_SPIEL)); }
    ::testing::AssertionResult warte(const std::string& was, std::chrono::milliseconds frist, const Pruefung& passt,
                                     Bild* gefunden = nullptr) {
        return alsAssertion(Buehne::warte(was, frist, passt, gefunden));
    }
    ::testing::AssertionResult bleibtStill(const std::string& was, const Bild& bezug, int x, int y, int b, int h,
                                           std::chrono::milliseconds dauer) {
        return alsAssertion(Buehne::bleibtStill(was, bezug, x, y, b, h, dauer));
    }
};

// The same with the bot, which plays the game the test has started.
class SpielSitzung : public Sitzung, protected Spieler {
protected:
    SpielSitzung() : Spieler(static_cast<Buehne&>(*this)) {}

    ::testing::AssertionResult ersterStand(Bild* gefunden = nullptr) {
        return alsAssertion(Spieler::ersterStand(gefunden));
    }
    ::testing::AssertionResult zug(const Richtung& r) { return alsAssertion(Spieler::zug(r)); }
    ::testing::AssertionResult spieleZuEnde(const std::vector<Richtung>& alle) {
        return alsAssertion(Spieler::spieleZuEnde(alle));
    }
    ::testing::AssertionResult warteAufLaufendeZeit(const Bild& vorher) {
        return alsAssertion(Spieler::warteAufLaufendeZeit(vorher));
    }
    ::testing::AssertionResult warteAufRuhe(const std::string& was, int x, int y, int b, int h,
                                            std::chrono::milliseconds ruhe, Bild* gefunden = nullptr) {
        return alsAssertion(Spieler::warteAufRuhe(was, x, y, b, h, ruhe, gefunden));
    }
};

} // namespace e2e
