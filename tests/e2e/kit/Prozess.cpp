/*
 * Runs child processes through fork and exec, ends them together with their process group, and
 * follows what they print. A start builds the argument and environment arrays first, then forks,
 * and returns once the exec has either succeeded or failed. From then on the wait status is the
 * shared state: the poll that finds the child ended stores it, and waiting and ending both build
 * on that poll. Output is followed in two ways, from a pipe on standard error or by rereading a
 * log file as it grows.
 */
#include "Prozess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

// The environment for the child, built before fork so the child only calls exec.
std::vector<std::string> umgebungFuer(const Umgebung& aenderungen) {
    // The last change of each variable, in the order the variables first come.
    Umgebung letzte;
    // A variable without a value is remembered too, since it must hide the inherited one. With the
    // changes A=1, B=2, A=(no value), the list becomes A=(no value), B=2, and the child gets B=2
    // and no A.
    for (const auto& aenderung : aenderungen) {
        const auto schon = std::find_if(letzte.begin(), letzte.end(),
                                        [&](const auto& a) { return a.first == aenderung.first; });
        if (schon == letzte.end())
            letzte.push_back(aenderung);
        else
            schon->second = aenderung.second;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string eintrag = *e;
        const auto name = eintrag.substr(0, eintrag.find('='));
        if (std::none_of(letzte.begin(), letzte.end(), [&](const auto& a) { return a.first == name; }))
            env.push_back(std::move(eintrag));
    }
    for (const auto& [n, wert] : letzte)
        if (wert) env.push_back(n + "=" + *wert);
    return env;
}

// The array ends in the null pointer exec requires. It points into the strings of `texte`, which
// must therefore outlive it and stay unchanged.
std::vector<char*> zeiger(std::vector<std::string>& texte) {
    std::vector<char*> z;
    for (auto& t : texte) z.push_back(t.data());
    z.push_back(nullptr);
    return z;
}

} // namespace

Kindprozess::Kindprozess(Kindprozess&& o) noexcept
    : pid_(o.pid_), status_(o.status_), fehlerausgabe_(o.fehlerausgabe_), gelesen_(std::move(o.gelesen_)) {
    // The source gives up the child and the pipe; otherwise its destructor would end the process
    // and close the descriptor the new owner now uses.
    o.pid_ = -1;
    o.fehlerausgabe_ = -1;
}

Kindprozess& Kindprozess::operator=(Kindprozess&& o) noexcept {
    if (this != &o) {
        // The child held so far is ended first, as its pid is about to be overwritten.
        beende();
        pid_ = o.pid_;
        status_ = o.status_;
        fehlerausgabe_ = o.fehlerausgabe_;
        gelesen_ = std::move(o.gelesen_);
        o.pid_ = -1;
        o.fehlerausgabe_ = -1;
    }
    return *this;
}

Kindprozess::~Kindprozess() { beende(); }

Kindprozess Kindprozess::starte(const std::vector<std::string>& argv, const Umgebung& umgebung,
                                const std::string& protokoll, bool fehlerLesen) {
    auto argTexte = argv;
    auto envTexte = umgebungFuer(umgebung);
    auto args = zeiger(argTexte);
    auto env = zeiger(envTexte);
    const pid_t eltern = getpid();

    // The child reports a failed exec through this pipe; a successful exec closes it.
    int meldung[2];
    if (pipe2(meldung, O_CLOEXEC) != 0) return {};
    // Append mode makes every write land at the end of the log, so a later start with the same
    // path adds to it.
    const int ausgabe = protokoll.empty() ? open("/dev/null", O_WRONLY | O_CLOEXEC)
                                          : open(protokoll.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    int fehlerRohr[2] = {-1, -1};
    if (fehlerLesen && pipe2(fehlerRohr, O_CLOEXEC) != 0) {
        close(meldung[0]);
        close(meldung[1]);
        if (ausgabe >= 0) close(ausgabe);
        return {};
    }

    const pid_t pid = fork();
    if (pid == 0) {
        // A process group of its own, numbered like the child's pid, lets beende() reach the
        // child's descendants as well.
        setpgid(0, 0);
        // SIGTERM rather than SIGKILL: an X server that is told to stop removes its lock file
        // and socket, a killed one leaves them behind.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != eltern) _exit(126); // the parent died before the line above
        // The copies dup2 makes lack the close-on-exec flag, so they survive the exec while the
        // originals close.
        if (ausgabe >= 0) {
            dup2(ausgabe, STDOUT_FILENO);
            dup2(ausgabe, STDERR_FILENO);
        }
        // Comes after the log's dup2 so that the pipe replaces the log on standard error; standard
        // output stays with the log.
        if (fehlerLesen) dup2(fehlerRohr[1], STDERR_FILENO);
        const int nullEin = open("/dev/null", O_RDONLY);
        if (nullEin >= 0) dup2(nullEin, STDIN_FILENO);
        execvpe(args[0], args.data(), env.data());
        const int fehler = errno;
        [[maybe_unused]] auto n = write(meldung[1], &fehler, sizeof fehler);
        _exit(127);
    }
    // The parent's copies of the write ends must go, or its reads would never see the end of
    // either pipe.
    close(meldung[1]);
    if (ausgabe >= 0) close(ausgabe);
    if (fehlerLesen) close(fehlerRohr[1]);
    Kindprozess k;
    k.fehlerausgabe_ = fehlerRohr[0];
    if (pid < 0) {
        close(meldung[0]);
        return k;
    }
    k.pid_ = pid;
    int fehler = 0;
    ssize_t n;
    // Blocks until the exec is decided: 0 bytes mean the pipe closed on success, more than 0 that
    // the child sent its errno.
    do n = read(meldung[0], &fehler, sizeof fehler);
    while (n < 0 && errno == EINTR);
    close(meldung[0]);
    // The failed child is reaped here, then its pid is dropped so that nothing signals it later.
    if (n > 0) {
        k.warteAufEnde(std::chrono::seconds(5));
        k.pid_ = -1;
    }
    return k;
}

// Also reaps: waitpid yields the status only once, so it is kept in status_ and the pid is not
// asked about again.
bool Kindprozess::laeuft() {
    if (pid_ <= 0 || status_) return false;
    int st = 0;
    const pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
        status_ = st;
        return false;
    }
    return r == 0;
}

// Looks at the child at least once, even with a `frist` of zero. The result is empty on a timeout,
// and at once if there is no child.
std::optional<int> Kindprozess::warteAufEnde(std::chrono::milliseconds frist) {
    const auto ende = std::chrono::steady_clock::now() + frist;
    while (laeuft()) {
        if (std::chrono::steady_clock::now() >= ende) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
}

void Kindprozess::beende() {
    if (fehlerausgabe_ >= 0) close(fehlerausgabe_);
    fehlerausgabe_ = -1;
    // This guard also protects the kills below: with a pid_ of -1, kill(pid_, ...) would signal
    // every process the user may signal.
    if (pid_ <= 0 || !laeuft()) return;
    kill(-pid_, SIGTERM);
    kill(pid_, SIGTERM);
    // SIGTERM gets two seconds to work; SIGKILL cannot be caught, so the wait after it needs no
    // deadline.
    if (!warteAufEnde(std::chrono::seconds(2))) {
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        int st = 0;
        while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
        }
        status_ = st;
    }
}

// Text read stays in gelesen_, so a line that arrived during an earlier wait is found at once.
// Without a pipe the answer is false.
bool Kindprozess::warteAufZeile(const std::string& zeile, std::chrono::milliseconds frist) {
    const auto ende = std::chrono::steady_clock::now() + frist;
    while (fehlerausgabe_ >= 0 && gelesen_.find(zeile + "\n") == std::string::npos) {
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(ende -
                                                                                std::chrono::steady_clock::now());
        if (rest.count() <= 0) return false;
        pollfd p{fehlerausgabe_, POLLIN, 0};
        // A timeout or an interrupting signal leads back to the loop's head, where the deadline
        // decides.
        if (poll(&p, 1, static_cast<int>(std::max<long long>(rest.count(), 1))) <= 0) continue;
        char puffer[4096];
        const ssize_t n = read(fehlerausgabe_, puffer, sizeof puffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false; // the child ended
        gelesen_.append(puffer, static_cast<std::size_t>(n));
    }
    return fehlerausgabe_ >= 0;
}

// Each round reads only what the log gained since the last one. Lines that `passt` refuses are
// passed over for good, so a later call starts behind them.
std::optional<std::string> Mitschrift::naechste(const std::function<bool(const std::string&)>& passt,
                                                std::chrono::milliseconds frist) {
    const auto ende = std::chrono::steady_clock::now() + frist;
    for (;;) {
        std::ifstream f(pfad_, std::ios::binary);
        f.seekg(static_cast<std::streamoff>(gelesen_));
        std::string neu((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        gelesen_ += neu.size();
        angefangen_ += neu;
        // Only complete lines are moved on, without their line ending: "ab\r\ncd" yields "ab", and
        // "cd" waits in angefangen_ for its newline.
        for (std::size_t nl; (nl = angefangen_.find('\n')) != std::string::npos; angefangen_.erase(0, nl + 1))
            zeilen_.push_back(angefangen_.substr(0, nl > 0 && angefangen_[nl - 1] == '\r' ? nl - 1 : nl));
        while (naechste_ < zeilen_.size())
            if (const auto& z = zeilen_[naechste_++]; passt(z)) return z;
        if (std::chrono::steady_clock::now() >= ende) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Keeps the last 2000 bytes of a longer log, marked by leading dots; an empty or unreadable one
// gives "(none)".
std::string Mitschrift::ende() const {
    std::string text = leseDatei(pfad_);
    if (text.size() > 2000) text = "..." + text.substr(text.size() - 2000);
    return text.empty() ? "(none)" : text;
}

// Empty both when the program could not be started and when it overran `frist`.
std::optional<int> fuehreAus(const std::vector<std::string>& argv, std::chrono::milliseconds frist,
                             const Umgebung& umgebung, const std::string& protokoll) {
    auto k = Kindprozess::starte(argv, umgebung, protokoll);
    if (!k.gestartet()) return std::nullopt;
    return k.warteAufEnde(frist); // a helper that overruns is killed by k's destructor
}

// A file that cannot be opened reads as an empty string.
std::string leseDatei(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Takes the raw status from waitpid, not an exit code: on Linux 256 becomes "exit 1", and 9
// becomes "signal 9" with its name.
std::string beschreibe(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("signal ") + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "status " + std::to_string(status);
}

} // namespace e2e
