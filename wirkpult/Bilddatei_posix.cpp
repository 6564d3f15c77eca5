// The file replacement on POSIX systems; Bilddatei_win.cpp is the Windows half.
#include "Bilddatei.hpp"

#include <system_error>

namespace wirkpult::bilddatei {

// rename replaces an existing file in one step; a directory in the way makes it fail.
bool ersetzeDatei(const std::filesystem::path& neu, const std::filesystem::path& ziel) noexcept {
    std::error_code f;
    std::filesystem::rename(neu, ziel, f);
    return !f;
}

} // namespace wirkpult::bilddatei
