// Which processor core the calling thread runs on: the event thread's look for work woken ahead
// of it asks (Ereignisfaden::Bereite). One half per system: Prozessor_posix.cpp, Prozessor_win.cpp.
#pragma once

#if defined(_M_X64) || defined(_M_IX86)
#include <intrin.h>
#endif

namespace wirkpult {

// The core the calling thread runs on at this moment; -1 where the system does not tell.
int prozessorkern() noexcept;

// One turn of a thread that waits without sleeping: the processor's hint that it spins, which
// leaves the core's other hardware thread its share (the waited-for thread may well be that
// one) and spares power; nothing where the processor has none.
inline void dreheRunde() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(_M_X64) || defined(_M_IX86)
    _mm_pause();
#elif defined(__aarch64__)
    __asm__ __volatile__("yield");
#endif
}

} // namespace wirkpult
