// The stopwatch: instant differences, the label's four digits, stop results, repeated starts
// and restarts, all on a clock whose time and sleeps the test controls.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/Attrappen.hpp"
#include "model/Mitschrift.hpp"
#include "model/Pruefbrett.hpp"
#include "wirkpult/Uhr.hpp"
#include "wirkpult/Wirkpult.hpp"

using namespace std::chrono_literals;
using wirkpult::dauerNs;
using wirkpult::Zeitpunkt;

namespace {

constexpr std::int64_t maxI64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t minI64 = std::numeric_limits<std::int64_t>::min();
constexpr auto warteHoechstens = 10s; // only guards against a hang when something is broken

Zeitpunkt mono(std::int64_t ns) {
    Zeitpunkt z;
    z.WandSek = 1'700'000'000;
    z.HatMono = true;
    z.MonoNs = ns;
    return z;
}
Zeitpunkt wand(std::int64_t sek, std::int32_t ns) {
    Zeitpunkt z;
    z.WandSek = sek;
    z.WandNs = ns;
    return z;
}

// Time and sleep under the test's control, shared by the clocks of one test. The n-th sleep
// that begins waits until the test has let n beats pass.
struct Takt {
    std::mutex m;
    std::condition_variable cv;
    std::int64_t monoNs = 0;
    std::uint64_t schlaefe = 0; // sleeps begun
    std::uint64_t schlaege = 0; // beats let pass
    std::vector<std::chrono::nanoseconds> dauern;
    int uhrenWeg = 0; // clocks released by everyone

    void stelle(std::int64_t ns) {
        std::lock_guard<std::mutex> l(m);
        monoNs = ns;
    }
    void warteAufSchlaf(std::uint64_t n) {
        std::unique_lock<std::mutex> l(m);
        ASSERT_TRUE(cv.wait_for(l, warteHoechstens, [&] { return schlaefe >= n; }));
    }
    void weiter(std::uint64_t bis) {
        std::lock_guard<std::mutex> l(m);
        schlaege = bis;
        cv.notify_all();
    }
};

class TestUhr : public wirkpult::UhrInterface {
public:
    explicit TestUhr(std::shared_ptr<Takt> t) : takt_(std::move(t)) {}
    ~TestUhr() override {
        std::lock_guard<std::mutex> l(takt_->m);
        ++takt_->uhrenWeg;
        takt_->cv.notify_all();
    }
    Zeitpunkt Jetzt() override {
        std::lock_guard<std::mutex> l(takt_->m);
        return mono(takt_->monoNs);
    }
    void Schlafe(std::chrono::nanoseconds d) override {
        std::unique_lock<std::mutex> l(takt_->m);
        takt_->dauern.push_back(d);
        const std::uint64_t n = ++takt_->schlaefe;
        takt_->cv.notify_all();
        takt_->cv.wait(l, [&] { return takt_->schlaege >= n; });
    }

private:
    std::shared_ptr<Takt> takt_;
};

// A label that records every text with the thread that wrote it.
struct Anzeige : attrappe::Schild {
    mitschrift::Aufzeichnung<std::pair<std::string, std::thread::id>> texte;

    Anzeige() : Schild(wirkpult::zeitAnfang) {}
    void SetText(const std::string& s) override {
        Schild::SetText(s);
        texte.schreibe({s, std::this_thread::get_id()});
    }
    // The n-th text written, once it has been; empty if it does not come.
    std::pair<std::string, std::thread::id> warteAuf(std::size_t n) const {
        return texte.warteAuf(n, warteHoechstens).value_or(std::pair<std::string, std::thread::id>{});
    }
    std::size_t anzahl() const { return texte.anzahl(); }
};

class Stoppuhr : public testing::Test {
protected:
    static constexpr std::int64_t start = 1'000'000'000'000; // the clock's reading at the start

    std::shared_ptr<Takt> takt = std::make_shared<Takt>();
    std::shared_ptr<Anzeige> anzeige = std::make_shared<Anzeige>();
    // The display loop runs on a detached thread that uses its board, so, as in the program,
    // the boards of these tests are never destroyed.
    wirkpult::Wirkpult& wp = pruefbrett::behalte(
        pruefbrett::Teile().zeit(anzeige).uhr(std::make_shared<TestUhr>(takt)).baue());

    void SetUp() override { takt->stelle(start); }
    void TearDown() override {
        wp.StoppeUhr();
        takt->weiter(std::numeric_limits<std::uint64_t>::max()); // let every loop see the stop
    }
};

} // namespace

TEST(DauerNs, TakesMonotonicReadingsWhenBothHaveThemAndSaturates) {
    struct Fall {
        const char* name;
        Zeitpunkt a, b;
        std::int64_t ns;
    };
    const Fall faelle[] = {
        {"monotonic", mono(5), mono(12), 7},
        {"monotonic backwards", mono(12), mono(5), -7},
        {"wall when one lacks mono", wand(10, 0), mono(3), (1'700'000'000 - 10) * 1'000'000'000LL},
        {"wall borrow", wand(1, 999'999'999), wand(2, 1), 2},
        {"wall backwards", wand(2, 1), wand(1, 999'999'999), -2},
        {"mono at the ends", mono(minI64), mono(maxI64), maxI64},
        {"mono at the ends backwards", mono(maxI64), mono(minI64), minI64},
        {"from the zero instant", Zeitpunkt{}, wand(1'700'000'000, 0), maxI64},
        {"to the zero instant", wand(1'700'000'000, 0), Zeitpunkt{}, minI64},
        {"wall at the ends", wand(minI64, 0), wand(maxI64, 999'999'999), maxI64},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(dauerNs(f.a, f.b), f.ns);
    }
}

TEST(SystemUhr, ReadsBothClocks) {
    auto u = wirkpult::systemUhr();
    const Zeitpunkt a = u->Jetzt();
    const Zeitpunkt b = u->Jetzt();
    EXPECT_TRUE(a.HatMono);
    EXPECT_GE(a.WandNs, 0);
    EXPECT_LT(a.WandNs, 1'000'000'000);
    EXPECT_GT(a.WandSek, 1'600'000'000); // after 2020
    EXPECT_GE(dauerNs(a, b), 0);
}

TEST_F(Stoppuhr, LabelShowsElapsedWholeSecondsModuloTenThousand) {
    anzeige->text = "4711"; // left over from an earlier run
    wp.StarteUhr();
    EXPECT_EQ(anzeige->warteAuf(1).first, "0000");

    struct Fall {
        std::int64_t ns;
        const char* text;
    };
    const Fall faelle[] = {
        {999'999'999, "0000"},        {1'000'000'000, "0001"},      {61'900'000'000, "0061"},
        {9'999'000'000'000, "9999"},  {10'000'000'000'000, "0000"}, {12'345'000'000'000, "2345"},
        {12'345'999'999'999, "2345"}, {-5'000'000'000, "0000"}, // a clock that went back
        {maxI64 - start, "1036"},                               // 9 223 371 036 s and change
    };
    std::uint64_t n = 1;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        takt->warteAufSchlaf(n);
        takt->stelle(start + f.ns);
        takt->weiter(n);
        ++n;
        EXPECT_EQ(anzeige->warteAuf(n).first, f.text);
    }
    std::lock_guard<std::mutex> l(takt->m);
    for (auto d : takt->dauern) EXPECT_EQ(d, 400ms);
}

TEST_F(Stoppuhr, StopReturnsWholeMillisecondsSinceTheSameStart) {
    wp.StarteUhr();
    takt->stelle(start + 1'999'900'000);
    EXPECT_EQ(wp.StoppeUhr(), 1999);
    EXPECT_FALSE(wp.TimerLaeuft.load());
    takt->stelle(start + 3'000'000'000);
    EXPECT_EQ(wp.StoppeUhr(), 3000);
}

TEST_F(Stoppuhr, StartWhileRunningPrintsOnceAndKeepsTheStart) {
    wp.StarteUhr();
    takt->stelle(start + 5'000'000'000);
    testing::internal::CaptureStdout();
    wp.StarteUhr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Versuch laufenden Timer zu starten\n");
    takt->stelle(start + 7'000'000'000);
    EXPECT_EQ(wp.StoppeUhr(), 7000);
}

TEST(StoppuhrOhneStart, StopMeasuresFromTheZeroInstantAndLeavesTheLabel) {
    auto anzeige = std::make_shared<Anzeige>();
    const auto wp = pruefbrett::Teile().zeit(anzeige).baue(); // the system clock; no loop is ever started
    EXPECT_EQ(wp->StoppeUhr(), maxI64 / 1'000'000);
    EXPECT_EQ(anzeige->anzahl(), 0u);
    EXPECT_EQ(anzeige->Text(), "0000");
}

TEST_F(Stoppuhr, RestartWithinOneSleepLeavesOneLoopWriting) {
    wp.StarteUhr();
    const auto erster = anzeige->warteAuf(1).second;
    takt->warteAufSchlaf(1);
    wp.StoppeUhr();
    {
        // The second run gets a clock of its own, so that the end of the first loop shows.
        std::lock_guard<std::mutex> l(wp.uhrSperre);
        wp.uhr = std::make_shared<TestUhr>(takt);
    }
    takt->stelle(start + 300'000'000);
    wp.StarteUhr();
    const auto zweiter = anzeige->warteAuf(2);
    EXPECT_EQ(zweiter.first, "0000");
    EXPECT_NE(zweiter.second, erster);

    takt->warteAufSchlaf(2);
    takt->weiter(2); // both loops wake
    {
        std::unique_lock<std::mutex> l(takt->m);
        ASSERT_TRUE(takt->cv.wait_for(l, warteHoechstens, [&] { return takt->uhrenWeg >= 1; }));
    }
    EXPECT_EQ(anzeige->warteAuf(3).second, zweiter.second);
    takt->warteAufSchlaf(3); // the second loop is asleep again, the first one has ended
    ASSERT_EQ(anzeige->anzahl(), 3u);
}
