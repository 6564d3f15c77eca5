// Child processes of the end-to-end tests and the window measurement (X server, game, helpers).
//
// A child runs in a process group of its own and gets SIGTERM when its parent dies, so a
// crashed or killed test or measurement leaves nothing running. The object always reaps its
// child.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// One environment change for a child: a value to set, or none to remove the variable. Of
// several changes of one variable the last one counts.
using Umgebung = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Qt's scaling variables, each removed: the program under test scales by its own rules alone,
// whatever the shell that started the tests set.
inline const Umgebung ohneQtSkalierung = {{"QT_SCALE_FACTOR", std::nullopt},
                                          {"QT_SCREEN_SCALE_FACTORS", std::nullopt},
                                          {"QT_AUTO_SCREEN_SCALE_FACTOR", std::nullopt},
                                          {"QT_ENABLE_HIGHDPI_SCALING", std::nullopt},
                                          {"QT_FONT_DPI", std::nullopt}};

class Kindprozess {
public:
    Kindprozess() = default;
    Kindprozess(const Kindprozess&) = delete;
    Kindprozess& operator=(const Kindprozess&) = delete;
    Kindprozess(Kindprozess&& o) noexcept;
    Kindprozess& operator=(Kindprozess&& o) noexcept;
    ~Kindprozess();

    // Starts argv[0] (looked up on PATH) with the parent's environment changed by `umgebung`.
    // Standard output and error go to `protokoll` (appended) when it is given, else to
    // /dev/null; with `fehlerLesen` standard error comes to a pipe instead, for warteAufZeile.
    // An empty result means the program could not be executed at all.
    static Kindprozess starte(const std::vector<std::string>& argv, const Umgebung& umgebung = {},
                              const std::string& protokoll = {}, bool fehlerLesen = false);

    bool gestartet() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // True while the child has not ended; reaps it once it has.
    bool laeuft();
    // Waits at most `frist` for the end; the wait status (as from waitpid) if it ended.
    std::optional<int> warteAufEnde(std::chrono::milliseconds frist);
    // The wait status, once the child has been reaped.
    std::optional<int> status() const { return status_; }
    // SIGTERM to the group, a short grace, then SIGKILL; always reaps.
    void beende();

    // Reads the child's standard error (started with `fehlerLesen`) until the line `zeile` has
    // come, at most for `frist`; false when it ended or the time ran out before.
    bool warteAufZeile(const std::string& zeile, std::chrono::milliseconds frist);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    int fehlerausgabe_ = -1; // read end of the standard error pipe
    std::string gelesen_;    // what came through it so far
};

// A child's output file, read line by line as it grows; every line is handed out once, without
// its end (a Windows program's "\r\n" as well as "\n").
class Mitschrift {
public:
    Mitschrift() = default;
    // The file from byte `ab` on.
    explicit Mitschrift(std::string pfad, std::size_t ab = 0) : pfad_(std::move(pfad)), gelesen_(ab) {}

    // The next line that `passt` accepts, skipping the others, within `frist`; none when it
    // has not come by then.
    std::optional<std::string> naechste(const std::function<bool(const std::string&)>& passt,
                                        std::chrono::milliseconds frist);
    // The end of the file, for failure messages.
    std::string ende() const;

private:
    std::string pfad_;
    std::size_t gelesen_ = 0; // bytes of the file taken into zeilen_
    std::string angefangen_;  // an unfinished last line
    std::vector<std::string> zeilen_;
    std::size_t naechste_ = 0;
};

// Runs a short helper to its end (bounded by `frist`); its wait status, or none on a timeout
// or when it could not be started.
std::optional<int> fuehreAus(const std::vector<std::string>& argv, std::chrono::milliseconds frist,
                             const Umgebung& umgebung = {}, const std::string& protokoll = {});

// Describes a wait status for a failure message ("exit 0", "signal 11").
std::string beschreibe(int status);

// A file's whole content as it is; "" when it cannot be read.
std::string leseDatei(const std::string& pfad);

} // namespace e2e
