// The model's own image files: a greyscale picture turned into PNG bytes in plain C++ (stored
// or fixed-code deflate blocks, so no compression library is needed), and a file that is written whole or
// not at all. Wirkpult::SpeichereBild and the bench's save are built on these.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace wirkpult {
struct Matrix;
}

namespace wirkpult::bilddatei {

// The CRC-32 of PNG chunks and zip files (reflected polynomial 0xEDB88320), continued from
// crc: crc32(b, crc32(a)) is the CRC of a followed by b. The empty input gives crc back.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0) noexcept;
// The Adler-32 checksum of a zlib stream, continued from adler (1 starts a new one).
std::uint32_t adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler = 1) noexcept;

// How the pixels are stored: as they are (stored deflate blocks, as small encoders write
// them), or packed with deflate's fixed codes where that is smaller.
enum class Packung { gespeichert, gepackt };

// A PNG of breite x hoehe pixels, 8-bit greyscale (0 black, 255 white), from punkte row by row
// from the top. "" when the sizes are not a PNG's (0, or more than 2^31 - 1) or punkte does
// not hold exactly breite * hoehe values.
std::string pngGrau(std::uint32_t breite, std::uint32_t hoehe, std::span<const std::uint8_t> punkte,
                    Packung packung = Packung::gespeichert);

// A path as the bytes that name it here (UTF-8 on Windows, where the system's narrow strings are
// in a code page), and back.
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

// The board's cells as a PNG file of one pixel per cell, frame included, as the picture at zoom
// 1 shows them, written with schreibeGanz. False when it cannot be written (or no memory).
bool speichereZellen(const Matrix& zellen, const std::string& pfad);

// The platform half: moves the complete file neu over ziel, replacing a file that is there.
// True when ziel is now that file.
bool ersetzeDatei(const std::filesystem::path& neu, const std::filesystem::path& ziel) noexcept;

} // namespace wirkpult::bilddatei
