// What the GoogleTest fixtures on the kit share: a step's result as an assertion, the X stage
// of a test set up under the test's name, and the fixtures themselves (the stage, and the stage
// with the bot), every step that can fail an AssertionResult under the kit's own name. Header
// only: the kit itself knows no GoogleTest.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Buehne.hpp"
#include "Spieler.hpp"

namespace e2e {

inline ::testing::AssertionResult alsAssertion(const Ergebnis& e) {
    if (e) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << e.warum;
}

// The running test's name as a file name ("Suite.Name", a parameter's slash as "_"): its logs
// and screenshots are kept under it.
inline std::string testname() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (auto& c : name)
        if (c == '/') c = '_';
    return name;
}

// For a fixture's SetUp: a private Xvfb with XTEST on b, its files under ordner, the US layout,
// the keys named by place while it is set. Skips the test where no X server can be started.
inline void richteBuehneEin(Buehne& b, const std::string& ordner) {
    std::string warum;
    if (!b.starteBildschirm(ordner + "/" + testname(), warum)) GTEST_SKIP() << "no X server can be started: " << warum;
    ASSERT_TRUE(b.hatXtest()) << "Xvfb offers no XTEST";
    ASSERT_TRUE(alsAssertion(b.setzeLayout("us")));
    b.leseTastenorte();
}

// A private Xvfb with the US layout and XTEST, its files under ordner; the program under test
// is started by the test.
class Buehnentest : public ::testing::Test, protected Buehne {
protected:
    explicit Buehnentest(std::string ordner) : ordner_(std::move(ordner)) {}
    void SetUp() override { richteBuehneEin(*this, ordner_); }

    ::testing::AssertionResult setzeLayout(const std::string& layout) {
        return alsAssertion(Buehne::setzeLayout(layout));
    }
    ::testing::AssertionResult warte(const std::string& was, std::chrono::milliseconds frist, const Pruefung& passt,
                                     Bild* gefunden = nullptr) {
        return alsAssertion(Buehne::warte(was, frist, passt, gefunden));
    }
    ::testing::AssertionResult bleibtStill(const std::string& was, const Bild& bezug, int x, int y, int b, int h,
                                           std::chrono::milliseconds dauer) {
        return alsAssertion(Buehne::bleibtStill(was, bezug, x, y, b, h, dauer));
    }

private:
    std::string ordner_;
};

// A stage fixture (Basis, from Buehnentest) with the bot, which plays the game the test has
// started; the arguments go to Basis.
template <class Basis>
class MitSpieler : public Basis, protected Spieler {
protected:
    template <class... Argumente>
    explicit MitSpieler(Argumente&&... a)
        : Basis(std::forward<Argumente>(a)...), Spieler(static_cast<Spielbuehne&>(*this)) {}

    ::testing::AssertionResult ersterStand(Bild* gefunden = nullptr) {
        return alsAssertion(Spieler::ersterStand(gefunden));
    }
    ::testing::AssertionResult zug(const Richtung& r) { return alsAssertion(Spieler::zug(r)); }
    ::testing::AssertionResult runde(const std::vector<Richtung>& alle, bool deutsch) {
        return alsAssertion(Spieler::runde(alle, deutsch));
    }
    ::testing::AssertionResult gehalten(const std::vector<Richtung>& alle, bool brettFokus) {
        return alsAssertion(Spieler::gehalten(alle, brettFokus));
    }
    ::testing::AssertionResult zeigt(const std::string& wodurch, const Zellen& brett, const Zoomstufe& s) {
        return alsAssertion(warteAufZoomstufe(*this, wodurch, brett, s));
    }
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
