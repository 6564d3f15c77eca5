/*
 * Starts a program as a child process and ties it to an object that ends it on destruction. starte
 * forks and waits until exec has succeeded or failed; after that laeuft polls without blocking and
 * keeps the exit status once it has reaped the child. warteAufEnde and beende go through laeuft,
 * so a child whose status is known is neither waited for nor signalled again.
 */
#include "Prozess.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

// The environment for the child, built before fork so the child only calls exec.
std::vector<std::string> umgebungFuer(const Umgebung& aenderungen) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string eintrag = *e;
        // Every inherited variable named in aenderungen is dropped here, so a new value never
        // stands beside the old one, and an entry without a value removes the variable.
        const auto name = eintrag.substr(0, eintrag.find('='));
        bool geaendert = false;
        for (const auto& [n, wert] : aenderungen) geaendert = geaendert || n == name;
        if (!geaendert) env.push_back(std::move(eintrag));
    }
    for (const auto& [n, wert] : aenderungen)
        if (wert) env.push_back(n + "=" + *wert);
    return env;
}

// The pointers lead into texte, which must outlive them unchanged; exec needs the null at the end.
std::vector<char*> zeiger(std::vector<std::string>& texte) {
    std::vector<char*> z;
    for (auto& t : texte) z.push_back(t.data());
    z.push_back(nullptr);
    return z;
}

} // namespace

Kindprozess::Kindprozess(Kindprozess&& o) noexcept : pid_(o.pid_), status_(o.status_) { o.pid_ = -1; }

// Ends the child held so far before taking over the other; pid_ = -1 keeps o's destructor from
// ending the child that moved.
Kindprozess& Kindprozess::operator=(Kindprozess&& o) noexcept {
    if (this != &o) {
        beende();
        pid_ = o.pid_;
        status_ = o.status_;
        o.pid_ = -1;
    }
    return *this;
}

Kindprozess::~Kindprozess() { beende(); }

Kindprozess Kindprozess::starte(const std::vector<std::string>& argv, const Umgebung& umgebung,
                                const std::string& protokoll) {
    auto argTexte = argv;
    auto envTexte = umgebungFuer(umgebung);
    auto args = zeiger(argTexte);
    auto env = zeiger(envTexte);
    const pid_t eltern = getpid();

    // The child reports a failed exec through this pipe; a successful exec closes it.
    int meldung[2];
    if (pipe2(meldung, O_CLOEXEC) != 0) return {};
    const int ausgabe = protokoll.empty() ? open("/dev/null", O_WRONLY | O_CLOEXEC)
                                          : open(protokoll.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);

    const pid_t pid = fork();
    if (pid == 0) {
        // A group of its own lets beende signal the child together with the processes it starts.
        setpgid(0, 0);
        // SIGTERM rather than SIGKILL: an X server that is told to stop removes its lock file
        // and socket, a killed one leaves them behind.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != eltern) _exit(126); // the test died before the line above
        if (ausgabe >= 0) {
            // The copies dup2 makes lack O_CLOEXEC, so they stay open through exec while the
            // original closes.
            dup2(ausgabe, STDOUT_FILENO);
            dup2(ausgabe, STDERR_FILENO);
        }
        const int nullEin = open("/dev/null", O_RDONLY);
        if (nullEin >= 0) dup2(nullEin, STDIN_FILENO);
        execvpe(args[0], args.data(), env.data());
        const int fehler = errno;
        [[maybe_unused]] auto n = write(meldung[1], &fehler, sizeof fehler);
        _exit(127);
    }
    // While the parent held a write end itself, the read below would never see the end of the pipe
    // after a successful exec.
    close(meldung[1]);
    if (ausgabe >= 0) close(ausgabe);
    Kindprozess k;
    if (pid < 0) {
        close(meldung[0]);
        return k;
    }
    k.pid_ = pid;
    int fehler = 0;
    ssize_t n;
    do n = read(meldung[0], &fehler, sizeof fehler);
    while (n < 0 && errno == EINTR);
    close(meldung[0]);
    // Bytes in the pipe are the errno of a failed exec: the child is about to exit with 127, so it
    // is reaped and the object goes back without a process.
    if (n > 0) {
        k.warteAufEnde(std::chrono::seconds(5));
        k.pid_ = -1;
    }
    return k;
}

bool Kindprozess::laeuft() {
    if (pid_ <= 0 || status_) return false;
    int st = 0;
    const pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
        status_ = st;
        return false;
    }
    // 0 means still running; an error of waitpid counts as not running and leaves status_ empty.
    return r == 0;
}

// An expired frist gives nullopt and leaves the child running; even a frist of 0 polls it once.
std::optional<int> Kindprozess::warteAufEnde(std::chrono::milliseconds frist) {
    const auto ende = std::chrono::steady_clock::now() + frist;
    while (laeuft()) {
        if (std::chrono::steady_clock::now() >= ende) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
}

void Kindprozess::beende() {
    if (pid_ <= 0 || !laeuft()) return;
    kill(-pid_, SIGTERM);
    kill(pid_, SIGTERM);
    if (!warteAufEnde(std::chrono::seconds(2))) {
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        int st = 0;
        while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
        }
        status_ = st;
    }
}

std::optional<int> fuehreAus(const std::vector<std::string>& argv, std::chrono::milliseconds frist,
                             const Umgebung& umgebung, const std::string& protokoll) {
    auto k = Kindprozess::starte(argv, umgebung, protokoll);
    if (!k.gestartet()) return std::nullopt;
    return k.warteAufEnde(frist); // a helper that overruns is killed by k's destructor
}

std::string beschreibe(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("signal ") + std::to_string(WTERMSIG(status)) + " (" +
                                    strsignal(WTERMSIG(status)) + ")";
    return "status " + std::to_string(status);
}

} // namespace e2e
