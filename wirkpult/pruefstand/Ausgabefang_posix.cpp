// The capture of standard output on POSIX systems; Ausgabefang_win.cpp is the Windows half.
#include "wirkpult/pruefstand/Ausgabefang.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "wirkpult/Meldung.hpp"

namespace wirkpult {

namespace {

// ---- the store ------------------------------------------------------------------------------

// A file in memory: it cannot fill a disk, and needs no directory.
int speicherDatei() {
#ifdef MFD_CLOEXEC
    return ::memfd_create("wirkpult-ausgabe", MFD_CLOEXEC);
#else
    return -1;
#endif
}

int dateiIn(const std::string& ordner) {
    std::string name = ordner + "/wirkpult-ausgabe-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return -1;
    ::unlink(name.c_str());
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

int neueDatei(bool speicher, bool dateien) {
    int fd = speicher ? speicherDatei() : -1;
    if (fd < 0 && dateien) {
        const char* tmp = std::getenv("TMPDIR");
        if (tmp && *tmp) fd = dateiIn(tmp);
        if (fd < 0) fd = dateiIn("/tmp");
    }
    // Appending, so that writers on several threads never overwrite one another.
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_APPEND);
    return fd;
}

std::int64_t groesse(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

// Only async-signal-safe calls: the crash handler uses it.
bool schreibeAlles(int fd, const char* p, std::size_t n) noexcept {
    while (n > 0) {
        const auto w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Hands the bytes of fd from ab to its end to f piece by piece, while f answers true. Only
// async-signal-safe calls, given such an f and a puffer that is not on a stack that may have
// run over.
template <class F>
void jedesStueck(int fd, std::int64_t ab, char* puffer, std::size_t laenge, F f) {
    for (std::int64_t bei = ab;;) {
        const auto n = ::pread(fd, puffer, laenge, static_cast<off_t>(bei));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !f(puffer, static_cast<std::size_t>(n))) return;
        bei += n;
    }
}

// ---- handing on, also when the process dies ---------------------------------------------------

// The store while a capture runs, -1 otherwise; whoever hands it on first takes it (the last
// bench's end, a crash handler, the exit hook). And the descriptor 1 had before.
std::atomic<int> laufendeDatei{-1};
std::atomic<int> echteAusgabe{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the crash handler reads them");

// Puts the real standard output back on descriptor 1 and writes everything caught on to it,
// once per capture. Only async-signal-safe calls.
void gibWeiter() noexcept {
    const int datei = laufendeDatei.exchange(-1);
    const int echt = echteAusgabe.load();
    if (datei < 0 || echt < 0) return;
    ::dup2(echt, 1);
    static char puffer[4096]; // one taker at a time, by the exchange
    jedesStueck(datei, 0, puffer, sizeof puffer, [](const char* p, std::size_t n) { return schreibeAlles(1, p, n); });
}

// The signals of a crash: a learner's bad pointer, a bad instruction or division, abort (and
// std::terminate, which ends in it).
constexpr int absturzSignale[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction vorherige[std::size(absturzSignale)];

// Hands the capture on, then lets the handler from before the capture have the signal, as
// if this one had never been there: a fault's instruction faults again once this handler
// returns, so that handler sees the fault itself (its address, where the stack stands); a
// signal that was sent (abort's) is sent again.
void beiAbsturz(int sig, siginfo_t* info, void*) {
    const int fehler = errno;
    gibWeiter();
    for (std::size_t i = 0; i < std::size(absturzSignale); ++i)
        if (absturzSignale[i] == sig) ::sigaction(sig, &vorherige[i], nullptr);
    errno = fehler;
    if (info->si_code <= 0 || sig == SIGABRT) ::raise(sig); // delivered once this handler returns
}

void fangeAbstuerzeAb() {
    struct sigaction neu {};
    neu.sa_sigaction = beiAbsturz;
    sigemptyset(&neu.sa_mask);
    neu.sa_flags = SA_SIGINFO | SA_ONSTACK; // on the thread's Notstapel (Absturz.hpp), if it has one
    for (std::size_t i = 0; i < std::size(absturzSignale); ++i) {
        ::sigaction(absturzSignale[i], nullptr, &vorherige[i]); // first: the handler may come at once
        ::sigaction(absturzSignale[i], &neu, nullptr);
    }
}

// Back to the handlers from before, where nobody has put another one since.
void lasseAbstuerzeLos() {
    for (std::size_t i = 0; i < std::size(absturzSignale); ++i) {
        struct sigaction jetzt {};
        if (::sigaction(absturzSignale[i], nullptr, &jetzt) == 0 && (jetzt.sa_flags & SA_SIGINFO) &&
            jetzt.sa_sigaction == beiAbsturz)
            ::sigaction(absturzSignale[i], &vorherige[i], nullptr);
    }
}

// std::exit (and quick_exit) while a capture runs: the stdio buffer goes into the store first.
void beimEnde() {
    if (laufendeDatei.load() < 0) return;
    std::fflush(stdout);
    gibWeiter();
}

} // namespace

std::int64_t Ausgabefang::an() {
    std::lock_guard l(m_);
    std::fflush(stdout); // what came before goes where it was going, or before this part
    if (nutzer_++ == 0) {
        static const bool angemeldet = [] {
            std::atexit(beimEnde);
            std::at_quick_exit(beimEnde);
            return true;
        }();
        (void)angemeldet;
        datei_ = neueDatei(speicher_, dateien_);
        frueher_ = datei_ >= 0 ? ::fcntl(1, F_DUPFD_CLOEXEC, 0) : -1;
        if (frueher_ >= 0) {
            // Ready to hand on before anything arrives.
            echteAusgabe.store(frueher_);
            laufendeDatei.store(datei_);
            fangeAbstuerzeAb();
            if (::dup2(datei_, 1) < 0) {
                laufendeDatei.store(-1);
                lasseAbstuerzeLos();
                ::close(frueher_);
                frueher_ = -1;
            }
        }
        if (frueher_ < 0) {
            if (datei_ >= 0) ::close(datei_);
            datei_ = -1;
            melde("Ausgabefang",
                  "Pruefstand: die Standardausgabe laesst sich nicht auffangen (weder im Speicher noch in "
                  "einer Datei in TMPDIR oder /tmp); sie geht ungefangen weiter, und Ausgabe() bleibt leer.");
        }
    }
    return datei_ >= 0 ? groesse(datei_) : -1;
}

std::int64_t Ausgabefang::stelle() {
    std::lock_guard l(m_);
    std::fflush(stdout);
    return datei_ >= 0 ? groesse(datei_) : -1;
}

std::string Ausgabefang::lies(std::int64_t ab, std::int64_t bis) {
    std::lock_guard l(m_);
    std::fflush(stdout);
    std::string s;
    if (datei_ < 0 || ab < 0 || bis <= ab) return s;
    char puffer[4096];
    jedesStueck(datei_, ab, puffer, sizeof puffer, [&](const char* p, std::size_t n) {
        const std::size_t fehlt = static_cast<std::size_t>(bis - ab) - s.size();
        s.append(p, std::min(n, fehlt));
        return s.size() < static_cast<std::size_t>(bis - ab);
    });
    return s;
}

void Ausgabefang::ab() {
    std::lock_guard l(m_);
    if (--nutzer_ > 0 || datei_ < 0) return;
    std::fflush(stdout);
    gibWeiter(); // unless the exit hook was first
    lasseAbstuerzeLos();
    echteAusgabe.store(-1);
    ::close(frueher_);
    ::close(datei_);
    datei_ = frueher_ = -1;
}

void Ausgabefang::erlaube(bool speicher, bool dateien) {
    std::lock_guard l(m_);
    speicher_ = speicher;
    dateien_ = dateien;
}

} // namespace wirkpult
