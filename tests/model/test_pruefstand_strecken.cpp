// Which output Ausgabe() gives: the routine's, written during the bench's calls and after a call
// that left the board busy, and not the test's own lines between calls that left it resting;
// the real standard output still gets all of it, in order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <thread>

#include "model/Bankhilfen.hpp"
#include "wirkpult/Pruefstand.hpp"
#include "wirkpult/Wirkpult.hpp"

// Only where the capture is (not on Windows).
#ifndef _WIN32

namespace {

using namespace wirkpult;
using bankhilfe::hoerer;
using namespace std::chrono_literals;

// Stands in for the test framework's lines, which go to the same standard output.
void testzeile(const char* text) { std::printf("%s\n", text); }

} // namespace

TEST(PruefstandStrecken, TheTestsOwnLinesBetweenCallsAreLeftOutAndStillReachStandardOutput) {
    testing::internal::CaptureStdout();
    {
        Pruefstand stand([](Wirkpult* wp) {
            std::printf("vor der Pause\n");
            wp->WillTasteninfo(hoerer([](const std::string& n) { std::printf("Taste %s\n", n.c_str()); }));
            wp->Pause(100);
            std::fputs("nach der Pause", stdout); // no line end: still in stdio when the call ends
        });
        testzeile("[ RUN      ] vor dem ersten Aufruf");
        ASSERT_TRUE(stand.Warte());
        testzeile("zwischen zwei Aufrufen");
        ASSERT_TRUE(stand.Uhr(100));
        testzeile("Expected equality of these values: ...");
        stand.Taste("X");
        ASSERT_TRUE(stand.Warte());
        testzeile("nach der Taste, das Brett ruht");
        EXPECT_EQ(stand.Ausgabe(), "vor der Pause\nnach der PauseTaste X\n");
        EXPECT_EQ(stand.Ausgabe(), "vor der Pause\nnach der PauseTaste X\n"); // reading takes nothing away
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[ RUN      ] vor dem ersten Aufruf\nvor der Pause\nzwischen zwei Aufrufen\nnach der Pause"
              "Expected equality of these values: ...\nTaste X\nnach der Taste, das Brett ruht\n");
}

// What a listener writes after its input returned, and a routine after a wait gave up on it,
// arrives while the test runs: it is the routine's all the same.
TEST_F(PruefstandMeldungen, WhatArrivesAfterACallThatLeftTheBoardBusyIsTheRoutines) {
    std::promise<void> freigabe;
    std::shared_future<void> frei = freigabe.get_future().share();
    std::atomic<bool> geschrieben{false};
    Pruefstand stand([&](Wirkpult* wp) {
        wp->WillTasteninfo(hoerer([&, frei](const std::string&) {
            frei.wait(); // until the input has returned
            std::printf("Hoerer\n");
            std::fflush(stdout);
            geschrieben = true;
        }));
    });
    stand.Taste("A");
    freigabe.set_value();
    while (!geschrieben) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(stand.Ausgabe(), "Hoerer\n");

    std::atomic<bool> los{false};
    geschrieben = false;
    Pruefstand schleife([&](Wirkpult*) {
        while (!los) std::this_thread::yield(); // a loop of its own: never resting
        std::printf("nach der Schleife\n");
        std::fflush(stdout);
        geschrieben = true;
    });
    schleife.Geduld(20ms);
    EXPECT_FALSE(schleife.Warte());
    los = true;
    while (!geschrieben) std::this_thread::sleep_for(1ms);
    schleife.Geduld(Pruefstand::grundgeduld);
    EXPECT_EQ(schleife.Ausgabe(), "nach der Schleife\n");
    EXPECT_EQ(mit("Geduld").size(), 1u);
}

// A test's own line right after an input is counted as the routine's (the bench cannot tell
// them apart while a listener may be writing); one after a reading is not.
TEST(PruefstandStrecken, AfterAnInputTheTestsLineCountsAsTheRoutinesAfterAReadingItDoesNot) {
    Pruefstand stand([](Wirkpult* wp) { wp->WillTasteninfo(hoerer([](const std::string&) {})); });
    stand.Taste("B");
    testzeile("nach der Eingabe");
    EXPECT_EQ(stand.TextLabel(), "Wirkpult");
    testzeile("nach dem Lesen");
    EXPECT_EQ(stand.Ausgabe(), "nach der Eingabe\n");
}

#endif
