// A greyscale picture as the bytes of a PNG file, its pixels packed through zlib. No board
// knowledge: Brettbild.cpp turns the board into such a picture.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace wirkpult::bilddatei {

// How the pixels are stored:
// - gespeichert: as they are, in stored deflate blocks of at most 65535 bytes (zlib's level 0),
//   for a picture that is written once and read at once, where packing is only time spent.
// - gepackt: packed by zlib at level 6, its default: a board of a few shapes packs to about
//   2 kilobytes in a millisecond, a comparison picture of 2^26 pixels (the bench's largest) in
//   about a fifth of a second; level 9 would save a third more for half as much time again.
//   Stored as above where packing would make the stream larger (noise).
enum class Packung { gespeichert, gepackt };

// A PNG of breite x hoehe pixels, 8-bit greyscale (0 black, 255 white), from punkte row by row
// from the top. "" when the sizes are not a PNG's (0, or more than 2^31 - 1) or punkte does
// not hold exactly breite * hoehe values. Throws std::bad_alloc when there is no memory.
std::string pngGrau(std::uint32_t breite, std::uint32_t hoehe, std::span<const std::uint8_t> punkte,
                    Packung packung = Packung::gespeichert);

} // namespace wirkpult::bilddatei
