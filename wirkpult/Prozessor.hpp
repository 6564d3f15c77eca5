// Which processor core the calling thread runs on: the event thread's look for work woken ahead
// of it asks (Ereignisfaden::Bereite). One half per system: Prozessor_posix.cpp, Prozessor_win.cpp.
#pragma once

namespace wirkpult {

// The core the calling thread runs on at this moment; -1 where the system does not tell.
int prozessorkern() noexcept;

} // namespace wirkpult
