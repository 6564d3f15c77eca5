// The file replacement on Windows; Bilddatei_posix.cpp is the half of the other systems.
#include "Bilddatei.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace wirkpult::bilddatei {

// The library's rename does not replace an existing file everywhere; MoveFileExW does, in one
// step on the same volume, and fails for a directory in the way. WRITE_THROUGH: it returns
// only once the move is on the disk.
bool ersetzeDatei(const std::filesystem::path& neu, const std::filesystem::path& ziel) noexcept {
    return MoveFileExW(neu.c_str(), ziel.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

} // namespace wirkpult::bilddatei
