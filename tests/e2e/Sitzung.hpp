// The fixtures of the end-to-end tests: the kit's stage (a private Xvfb with the real game in
// it) and its bot, with every step that can fail turned into an AssertionResult under the
// kit's own name (kit/Gtest.hpp).
//
// Everything a test starts is stopped in TearDown, also after a failed assertion; on a failure
// the end of the test saves a screenshot and prints the game's output.
#pragma once

#include <gtest/gtest.h>

#include "kit/Gtest.hpp"

namespace e2e {

// A private Xvfb with the US layout and XTEST; the game is started by the test.
class Sitzung : public Buehnentest {
protected:
    Sitzung() : Buehnentest(WIRKPULT_E2E_ABLAGE) {}
    void TearDown() override;

    ::testing::AssertionResult starteSpiel() { return alsAssertion(Buehne::starteSpiel(WIRKPULT_SPIEL)); }
};

// The same with the bot, which plays the game the test has started.
using SpielSitzung = MitSpieler<Sitzung>;

} // namespace e2e
