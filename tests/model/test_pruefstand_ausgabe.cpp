// The bench's capture of standard output where it is hard: no TMPDIR, no store at all, and a
// routine that takes the process down with it (seen from outside, by this program started
// again as a child that crashes).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "model/Bankhilfen.hpp"
#include "tests/Sanitizerlauf.hpp"
#include "wirkpult/Absturz.hpp"
#include "wirkpult/pruefstand/Ausgabefang.hpp"
#include "wirkpult/Pruefstand.hpp"
#include "wirkpult/Wirkpult.hpp"

// Only where the capture is (not on Windows).
#ifndef _WIN32

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace wirkpult;

// 252 000 bytes in lines of 72, more than any pipe or stdio buffer holds.
std::string vielText() {
    std::string s;
    for (int i = 0; s.size() < 252'000; ++i) {
        std::string zeile = "Zeile " + std::to_string(i) + " ";
        zeile.resize(71, '.');
        s += zeile + '\n';
    }
    s.resize(252'000);
    return s;
}

// An environment variable set to wert (none: nullptr) while it lives, as it was afterwards.
class Umgebung {
public:
    Umgebung(const char* name, const char* wert) : name_(name) {
        if (const char* v = std::getenv(name)) vorher_ = v;
        setze(wert);
    }
    ~Umgebung() { setze(vorher_ ? vorher_->c_str() : nullptr); }
    Umgebung(const Umgebung&) = delete;
    Umgebung& operator=(const Umgebung&) = delete;

private:
    void setze(const char* wert) {
        if (wert)
            ::setenv(name_, wert, 1);
        else
            ::unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> vorher_;
};

// The ways the capture may go, for a test and back to both afterwards.
struct Wege {
    Wege(bool speicher, bool dateien) { Ausgabefang::eins().erlaube(speicher, dateien); }
    ~Wege() { Ausgabefang::eins().erlaube(true, true); }
};

} // namespace

TEST(PruefstandAusgabe, NothingIsLostWhenTmpdirDoesNotExist) {
    // With memory the capture needs no directory; without, it falls back to /tmp.
    struct Fall {
        const char* name;
        bool speicher;
    };
    const std::string text = vielText();
    for (const Fall f : {Fall{"in memory", true}, Fall{"in a file in /tmp", false}}) {
        SCOPED_TRACE(f.name);
        Wege wege(f.speicher, true);
        testing::internal::CaptureStdout(); // before TMPDIR goes: it needs a file of its own
        {
            std::optional<Pruefstand> stand;
            {
                Umgebung tmp("TMPDIR", "/nicht/da/wirkpult");
                stand.emplace([&text](Wirkpult*) { std::fwrite(text.data(), 1, text.size(), stdout); });
            }
            const std::string gefangen = stand->Ausgabe();
            EXPECT_EQ(gefangen.size(), text.size());
            EXPECT_TRUE(gefangen == text);
        }
        const std::string weiter = testing::internal::GetCapturedStdout();
        EXPECT_EQ(weiter.size(), text.size());
        EXPECT_TRUE(weiter == text);
    }
}

TEST_F(PruefstandMeldungen, WithNowhereToCatchItOutputGoesOnUncaughtAndMessagesSaySo) {
    Wege wege(false, false);
    testing::internal::CaptureStdout();
    {
        Pruefstand stand([](Wirkpult*) { std::printf("durch\n"); });
        EXPECT_EQ(stand.Ausgabe(), "");
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "durch\n");
    EXPECT_EQ(mit("auffangen").size(), 1u);
    EXPECT_EQ(mit("Ausgabe() gibt").size(), 1u);
}

// ---- a routine that takes the process down -----------------------------------------------------

namespace {

constexpr const char* absturzVariable = "WIRKPULT_PRUEFSTAND_ABSTURZ";

volatile bool tiefer = true;

int ohneEnde(int n) {
    volatile char platz[512];
    platz[0] = static_cast<char>(n);
    return tiefer ? ohneEnde(n + 1) + platz[0] : 0;
}

// A learner's listener that reads the radius of the nullptr an interactive shape gives there.
class Nullhoerer : public TastaturInterface {
public:
    explicit Nullhoerer(Wirkpult* wp) : wp_(wp) {}
    void TasteGedrueckt(const std::string&) override {
        auto k = wp_->NeuerKreisInteraktiv();
        std::printf("Radius %lld\n", static_cast<long long>(k->Radius));
    }

private:
    Wirkpult* wp_;
};

// The child's part: the routine prints, then ends the process the way art names, while the
// bench lives ("nullptr": a key's listener does, after the routine).
[[noreturn]] void stuerzeAb(const std::string& art) {
    // Line by line, as standard output on a terminal: the learner's line has left stdio when
    // the crash comes (what stdio still holds, no crash handler can save).
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    std::printf("vor der Bank\n");
    Pruefstand stand([art](Wirkpult* wp) {
        std::printf("vor dem Absturz\n");
        if (art == "nullptr") {
            wp->WillTasteninfo(std::make_shared<Nullhoerer>(wp));
        } else if (art == "segv") {
            void* seite = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            *static_cast<volatile char*>(seite) = 1;
        } else if (art == "abort") {
            std::abort();
        } else if (art == "terminate") {
            std::thread([] { throw std::runtime_error("nirgends gefangen"); }).join();
        } else if (art == "stapel") {
            ohneEnde(0);
        } else if (art == "exit") {
            std::printf("ohne Zeilenende"); // still in stdio: std::exit writes it out
            std::exit(3);
        }
    });
    if (art == "nullptr") stand.Taste("A");
    stand.Warte();
    std::_Exit(99); // no crash came
}

// Before the test framework starts: in the child, the crash; anywhere else nothing.
[[maybe_unused]] const bool istKind = [] {
    if (const char* art = std::getenv(absturzVariable)) stuerzeAb(art);
    return false;
}();

struct Kind {
    std::string ausgabe;
    std::string fehler; // its standard error
    int status = 0;
};

// This program again, with the crash art, its standard output read to the end, its standard
// error from a file.
Kind starteKind(const std::string& art) {
    std::vector<std::string> umgebung;
    for (char** e = environ; *e; ++e) umgebung.emplace_back(*e);
    umgebung.push_back(std::string(absturzVariable) + "=" + art);
    std::vector<char*> envp;
    for (std::string& e : umgebung) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string programm = "/proc/self/exe";
    char* argv[] = {programm.data(), nullptr};

    int rohr[2];
    if (::pipe(rohr) != 0) return {};
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_adddup2(&aktionen, rohr[1], 1);
    posix_spawn_file_actions_addclose(&aktionen, rohr[0]);
    posix_spawn_file_actions_addclose(&aktionen, rohr[1]);
    char fehlerdatei[] = "/tmp/wirkpult-kind-fehler-XXXXXX";
    const int fehlerfd = ::mkstemp(fehlerdatei);
    if (fehlerfd >= 0) {
        ::unlink(fehlerdatei);
        posix_spawn_file_actions_adddup2(&aktionen, fehlerfd, 2);
        posix_spawn_file_actions_addclose(&aktionen, fehlerfd);
    }
    pid_t pid = -1;
    const int fehler = ::posix_spawn(&pid, programm.c_str(), &aktionen, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&aktionen);
    ::close(rohr[1]);
    Kind k;
    char puffer[4096];
    for (ssize_t n; fehler == 0 && (n = ::read(rohr[0], puffer, sizeof puffer)) != 0;)
        if (n > 0) k.ausgabe.append(puffer, static_cast<std::size_t>(n));
    ::close(rohr[0]);
    if (fehler == 0) ::waitpid(pid, &k.status, 0);
    if (fehlerfd >= 0) {
        for (ssize_t n; (n = ::pread(fehlerfd, puffer, sizeof puffer, static_cast<off_t>(k.fehler.size()))) > 0;)
            k.fehler.append(puffer, static_cast<std::size_t>(n));
        ::close(fehlerfd);
    }
    return k;
}

} // namespace

// And the crash fails the test with the window's message, naming the kind and the learner's
// place (here: this file), once.
TEST(PruefstandAusgabe, WhatARoutinePrintedBeforeItCrashedTheProcessStillReachesStandardOutput) {
    using absturz::Art;
    struct Fall {
        const char* art;
        std::optional<Art> meldung; // none: no crash, no message
    };
    for (const Fall f : {Fall{"nullptr", Art::Speicher}, Fall{"segv", Art::Speicher}, Fall{"abort", Art::Abbruch},
                         Fall{"terminate", Art::Ausnahme}, Fall{"stapel", Art::Stapel}, Fall{"exit", std::nullopt}}) {
        SCOPED_TRACE(f.art);
        const Kind k = starteKind(f.art);
        const bool abgestuerzt = WIFSIGNALED(k.status) ||
                                 (WIFEXITED(k.status) && WEXITSTATUS(k.status) != 0 && WEXITSTATUS(k.status) != 99);
        EXPECT_TRUE(abgestuerzt) << "status " << k.status;
        // UndefinedBehaviorSanitizer stops a null dereference itself, with _exit: no handler
        // of the process sees that end.
        if (std::string(f.art) == "nullptr" && WIRKPULT_UNTER_ASAN) continue;
        EXPECT_NE(k.ausgabe.find("vor der Bank\nvor dem Absturz\n"), std::string::npos) << k.ausgabe;
        if (std::string(f.art) == "exit") {
            EXPECT_NE(k.ausgabe.find("ohne Zeilenende"), std::string::npos);
        }
        std::size_t meldungen = 0;
        for (std::size_t bei = 0; (bei = k.fehler.find("wirkpult: Absturz", bei)) != std::string::npos; ++bei)
            ++meldungen;
        if (!f.meldung || WIRKPULT_UNTER_SANITIZER) {
            EXPECT_EQ(meldungen, 0u) << k.fehler;
            continue;
        }
        EXPECT_EQ(meldungen, 1u) << k.fehler;
        EXPECT_NE(k.fehler.find(absturz::text(*f.meldung)), std::string::npos) << k.fehler;
        EXPECT_NE(k.fehler.find(" (test_pruefstand_ausgabe.cpp, Zeile "), std::string::npos) << k.fehler;
    }
}

#endif
