// A reader of the PNGs the model's writer makes (8-bit greyscale, stored deflate blocks) that
// checks every length and checksum, for the tests that read a written picture back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "wirkpult/Bilddatei.hpp"

namespace pnglesen {

using wirkpult::bilddatei::adler32;
using wirkpult::bilddatei::crc32;

inline std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

inline std::uint32_t be32(std::string_view s, std::size_t i) {
    const auto b = bytes(s.substr(i, 4));
    return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

// What a PNG of this writer's kind holds, or the first thing wrong with it.
struct Gelesen {
    std::string fehler;
    std::uint32_t breite = 0, hoehe = 0;
    std::size_t bloecke = 0; // stored deflate blocks
    std::vector<std::uint8_t> punkte;
};

// Reads an 8-bit greyscale PNG whose stream has stored blocks only, checking the signature,
// every chunk's length and CRC, the zlib header, each block's length against its complement,
// the final-block flag, the Adler-32, and the row filters.
inline Gelesen lies(std::string_view png) {
    Gelesen g;
    const auto fehler = [&](std::string was) {
        g.fehler = std::move(was);
        return g;
    };
    if (png.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) return fehler("signature");
    std::string z;
    bool ende = false;
    for (std::size_t i = 8; !ende;) {
        if (png.size() - i < 12) return fehler("chunk cut off");
        const std::uint32_t n = be32(png, i);
        if (png.size() - i - 12 < n) return fehler("chunk length");
        const std::string_view typ = png.substr(i + 4, 4), daten = png.substr(i + 8, n);
        if (crc32(bytes(png.substr(i + 4, n + 4))) != be32(png, i + 8 + n)) return fehler("CRC of " + std::string(typ));
        if (i == 8) {
            if (typ != "IHDR" || n != 13) return fehler("IHDR first");
            g.breite = be32(daten, 0);
            g.hoehe = be32(daten, 4);
            if (daten.substr(8) != std::string_view("\x08\0\0\0\0", 5)) return fehler("IHDR format");
        } else if (typ == "IDAT") {
            z.append(daten);
        } else if (typ == "IEND") {
            ende = true;
            if (n != 0 || i + 12 != png.size()) return fehler("IEND");
        } else {
            return fehler("chunk " + std::string(typ));
        }
        i += 12 + n;
    }

    if (z.size() < 6 || z[0] != '\x78' || (std::uint8_t(z[0]) * 256 + std::uint8_t(z[1])) % 31 != 0)
        return fehler("zlib header");
    std::string roh;
    std::size_t i = 2;
    for (bool letzter = false; !letzter;) {
        if (z.size() - i < 5) return fehler("block cut off");
        const auto kopf = std::uint8_t(z[i]);
        if ((kopf & 0x06) != 0) return fehler("block not stored");
        letzter = kopf & 1;
        const auto b = bytes(std::string_view(z).substr(i + 1, 4));
        const unsigned len = b[0] | b[1] << 8, nlen = b[2] | b[3] << 8;
        if ((len ^ nlen) != 0xFFFFu) return fehler("block length complement");
        if (z.size() - i - 5 < len) return fehler("block data cut off");
        roh.append(z, i + 5, len);
        i += 5 + len;
        ++g.bloecke;
    }
    if (z.size() - i != 4 || be32(z, i) != adler32(bytes(roh))) return fehler("Adler-32");

    const std::size_t zeile = std::size_t{g.breite} + 1;
    if (roh.size() != zeile * g.hoehe) return fehler("rows");
    for (std::size_t y = 0; y < g.hoehe; ++y) {
        if (roh[y * zeile] != '\0') return fehler("filter");
        const auto r = bytes(std::string_view(roh).substr(y * zeile + 1, g.breite));
        g.punkte.insert(g.punkte.end(), r.begin(), r.end());
    }
    return g;
}

inline std::string inhalt(const std::filesystem::path& p) {
    std::ifstream ein(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

} // namespace pnglesen
