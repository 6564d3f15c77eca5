// The processor core on POSIX systems (Prozessor.hpp): Linux tells it, the others (and the
// browser) do not; Prozessor_win.cpp is the Windows half.
#include "Prozessor.hpp"

#include <sched.h>

namespace wirkpult {

int prozessorkern() noexcept {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    return sched_getcpu();
#else
    return -1;
#endif
}

} // namespace wirkpult
