// The file writer's half for POSIX systems; Dateischreiber_win.cpp is the Windows half.
#include "Dateischreiber.hpp"

#include <system_error>

namespace wirkpult::bilddatei {

// A path's bytes are the name itself.
std::filesystem::path alsPfad(const std::string& pfad) { return std::filesystem::path(pfad); }

std::string alsText(const std::filesystem::path& pfad) { return pfad.string(); }

// rename replaces an existing file in one step; a directory in the way makes it fail.
bool ersetzeDatei(const std::filesystem::path& neu, const std::filesystem::path& ziel) noexcept {
    std::error_code f;
    std::filesystem::rename(neu, ziel, f);
    return !f;
}

} // namespace wirkpult::bilddatei
