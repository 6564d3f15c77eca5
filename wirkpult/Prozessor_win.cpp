// The processor core on Windows (Prozessor.hpp); Prozessor_posix.cpp is the POSIX half.
#include "Prozessor.hpp"

#include <windows.h>

namespace wirkpult {

int prozessorkern() noexcept { return static_cast<int>(GetCurrentProcessorNumber()); }

} // namespace wirkpult
