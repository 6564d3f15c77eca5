// A file that is written whole or not at all, and paths as the bytes that name them. Its
// platform halves (Dateischreiber_posix.cpp, Dateischreiber_win.cpp) hold what differs
// between the systems: how a path is spelt in bytes and how a file replaces another.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace wirkpult::bilddatei {

// A path as the bytes that name it here (UTF-8 on Windows, where the system's narrow strings are
// in a code page), and back. (Platform halves.)
std::filesystem::path alsPfad(const std::string& pfad);
std::string alsText(const std::filesystem::path& pfad);

// Writes inhalt as the file pfad (the bytes of pfad are the name as the system spells it; on
// Windows they are read as UTF-8). The bytes go into a new file beside the target first, which
// replaces the target only once complete: a target that is a symbolic link is followed, an
// existing target keeps its permissions. False, with the temporary file removed and the
// target as it was, when any step fails; also for a path that is empty, holds a zero byte or
// names no file (ends in a separator), and for a target that exists but is no regular file (a
// device, a pipe, a socket, a directory), which is left as it is.
bool schreibeGanz(const std::string& pfad, std::string_view inhalt);

// Moves the complete file neu over ziel, replacing a file that is there. True when ziel is
// now that file. (Platform halves.)
bool ersetzeDatei(const std::filesystem::path& neu, const std::filesystem::path& ziel) noexcept;

} // namespace wirkpult::bilddatei
