#include "Sitzung.hpp"

#include <iostream>

namespace e2e {

void Sitzung::SetUp() {
    // Logs and screenshots are kept under the test's name.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (auto& c : name)
        if (c == '/') c = '_';
    std::string warum;
    if (!starteBildschirm(std::string(WIRKPULT_E2E_ABLAGE) + "/" + name, warum)) {
        GTEST_SKIP() << "no X server can be started: " << warum;
    }
    ASSERT_TRUE(hatXtest()) << "Xvfb offers no XTEST";
    // Name the keys by place while the layout is the US one.
    ASSERT_TRUE(setzeLayout("us"));
    leseTastenorte();
}

void Sitzung::TearDown() {
    if (HasFailure() && dpy)
        std::cerr << "[   e2e    ] screen at the end of the test: " << sichere("ende")
                  << "\n[   e2e    ] the game's output: " << spielProtokoll() << "\n";
    beende();
}

} // namespace e2e
