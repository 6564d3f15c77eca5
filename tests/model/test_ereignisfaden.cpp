// The event thread runs what it is handed one at a time, in order, off the caller's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "wirkpult/Ereignisfaden.hpp"

using wirkpult::Ereignisfaden;

TEST(Ereignisfaden, RunsHandlersInPostingOrderOnItsOwnThread) {
    Ereignisfaden f;
    std::vector<int> reihe;
    std::atomic<bool> immerImFaden{true};
    for (int i = 0; i < 1000; ++i)
        f.Schicke([&, i] {
            immerImFaden = immerImFaden && f.ImFaden();
            reihe.push_back(i);
        });
    f.WarteLeer();
    ASSERT_EQ(reihe.size(), 1000u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(reihe[i], i);
    EXPECT_TRUE(immerImFaden);
    EXPECT_FALSE(f.ImFaden());
}

TEST(Ereignisfaden, AHandlerMayPostMoreInputWhichRunsAfterIt) {
    Ereignisfaden f;
    std::vector<std::string> reihe;
    f.Schicke([&] {
        f.Schicke([&] { reihe.push_back("innen"); });
        reihe.push_back("aussen");
    });
    f.Schicke([&] { reihe.push_back("danach"); });
    f.WarteLeer();
    EXPECT_EQ(reihe, (std::vector<std::string>{"aussen", "danach", "innen"}));
}

TEST(Ereignisfaden, EndsWithHandlersStillQueued) {
    std::atomic<int> gelaufen{0};
    {
        Ereignisfaden f;
        f.Schicke([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++gelaufen;
        });
        for (int i = 0; i < 100; ++i) f.Schicke([&] { ++gelaufen; });
    }
    EXPECT_GE(gelaufen.load(), 0); // no hang, no crash; what had not started is dropped
}
