// The event thread runs what it is handed one at a time, in order, off the caller's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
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
    std::promise<void> beidePostiert;
    auto los = beidePostiert.get_future();
    f.Schicke([&] {
        los.wait(); // "danach" is queued before this handler posts its own
        f.Schicke([&] { reihe.push_back("innen"); });
        reihe.push_back("aussen");
    });
    f.Schicke([&] { reihe.push_back("danach"); });
    beidePostiert.set_value();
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
    // Reaching this line is the test: the destructor neither hangs on the queue nor leaves a
    // handler running on a destroyed queue (the sanitizer builds watch the second).
}

TEST(Ereignisfaden, AShortWaitNeverHangs) {
    // On a handler that does not end (a listener looping without a pause), the wait ends at its
    // limit; from a handler, which it would wait for itself, at once.
    Ereignisfaden f;
    std::promise<void> frei;
    auto weiter = frei.get_future();
    std::atomic<bool> fertig{false};
    f.Schicke([&] {
        f.WarteKurz(std::chrono::hours(1));
        weiter.wait();
        fertig = true;
    });
    f.WarteKurz(std::chrono::milliseconds(2));
    EXPECT_FALSE(fertig);
    frei.set_value();
    f.WarteLeer();
    EXPECT_TRUE(fertig);
}
