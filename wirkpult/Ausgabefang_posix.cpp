// The capture of standard output on POSIX systems; Ausgabefang_win.cpp is the Windows half.
#include "Ausgabefang.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wirkpult {

namespace {

int neueDatei() {
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/wirkpult-ausgabe-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return -1;
    ::unlink(name.c_str());
    // Appending, so that writers on several threads never overwrite one another.
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_APPEND);
    return fd;
}

std::int64_t groesse(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

// Hands the file's bytes from ab to its end to f piece by piece, while f answers true.
template <class F>
void jedesStueck(int fd, std::int64_t ab, F f) {
    char puffer[4096];
    for (std::int64_t bei = ab;;) {
        const auto n = ::pread(fd, puffer, sizeof puffer, static_cast<off_t>(bei));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !f(puffer, static_cast<std::size_t>(n))) return;
        bei += n;
    }
}

bool schreibeAlles(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const auto w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

} // namespace

std::int64_t Ausgabefang::an() {
    std::lock_guard l(m_);
    std::fflush(stdout); // what came before goes where it was going, or before this part
    if (nutzer_++ == 0) {
        datei_ = neueDatei();
        if (datei_ >= 0) {
            frueher_ = ::fcntl(1, F_DUPFD_CLOEXEC, 0);
            if (frueher_ < 0 || ::dup2(datei_, 1) < 0) {
                if (frueher_ >= 0) ::close(frueher_);
                ::close(datei_);
                datei_ = frueher_ = -1;
            }
        }
    }
    return datei_ >= 0 ? groesse(datei_) : -1;
}

std::string Ausgabefang::lies(std::int64_t ab) {
    std::lock_guard l(m_);
    std::fflush(stdout);
    std::string s;
    if (datei_ < 0 || ab < 0) return s;
    jedesStueck(datei_, ab, [&](const char* p, std::size_t n) {
        s.append(p, n);
        return true;
    });
    return s;
}

void Ausgabefang::ab() {
    std::lock_guard l(m_);
    if (--nutzer_ > 0 || datei_ < 0) return;
    std::fflush(stdout);
    ::dup2(frueher_, 1);
    ::close(frueher_);
    // Everything caught goes on to the real standard output now, in order.
    jedesStueck(datei_, 0, [](const char* p, std::size_t n) { return schreibeAlles(1, p, n); });
    ::close(datei_);
    datei_ = frueher_ = -1;
}

} // namespace wirkpult
