// The file writer's half for Windows; Dateischreiber_posix.cpp is the half of the other systems.
#include "Dateischreiber.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace wirkpult::bilddatei {

// The bytes are UTF-8: the system's narrow strings are in a code page, which cannot spell
// every name.
std::filesystem::path alsPfad(const std::string& pfad) {
    return std::filesystem::path(std::u8string(pfad.begin(), pfad.end()));
}

std::string alsText(const std::filesystem::path& pfad) {
    const std::u8string u = pfad.u8string();
    return std::string(u.begin(), u.end());
}

// The library's rename does not replace an existing file everywhere; MoveFileExW does, in one
// step on the same volume, and fails for a directory in the way. WRITE_THROUGH: it returns
// only once the move is on the disk.
bool ersetzeDatei(const std::filesystem::path& neu, const std::filesystem::path& ziel) noexcept {
    return MoveFileExW(neu.c_str(), ziel.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

} // namespace wirkpult::bilddatei
