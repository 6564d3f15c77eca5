// What the GoogleTest fixtures on the kit share: a step's result as an assertion, and the X
// stage of a test set up under the test's name. Header only: the kit itself knows no
// GoogleTest.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "Buehne.hpp"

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

} // namespace e2e
