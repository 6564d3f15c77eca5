// A reader of the PNGs the model's writer makes (8-bit greyscale, stored or fixed-code deflate
// blocks) that checks every length and checksum, for the tests that read a written picture back.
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

// A view onto the characters of s, not a copy, so it is valid only while they live. The unsigned
// type keeps bytes from 0x80 up from turning negative in shifts and sums.
inline std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Most significant byte first: 00 00 00 0d gives 13. The caller must have checked that four bytes
// exist at i. Each byte is widened before its shift, since 0x80 << 24 does not fit an int.
inline std::uint32_t be32(std::string_view s, std::size_t i) {
    const auto b = bytes(s.substr(i, 4));
    return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

// What a PNG of this writer's kind holds, or the first thing wrong with it.
struct Gelesen {
    // Empty means success. After an error the other fields hold whatever was read up to that
    // point, so test this one first.
    std::string fehler;
    std::uint32_t breite = 0, hoehe = 0;
    std::size_t bloecke = 0;   // deflate blocks
    bool festeCodes = false;   // one of them with the fixed codes
    std::vector<std::uint8_t> punkte;
};

// Reads an 8-bit greyscale PNG whose stream has stored or fixed-code blocks, checking the
// signature, every chunk's length and CRC, the zlib header, each stored block's length against
// its complement, every code and distance, the final-block flag, the Adler-32, and the row
// filters.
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
        // Length, type and CRC take 12 bytes even in an empty chunk. i never passes the end, so
        // the subtraction cannot wrap.
        if (png.size() - i < 12) return fehler("chunk cut off");
        const std::uint32_t n = be32(png, i);
        // Compared by subtraction, so that a huge n cannot overflow a sum.
        if (png.size() - i - 12 < n) return fehler("chunk length");
        const std::string_view typ = png.substr(i + 4, 4), daten = png.substr(i + 8, n);
        // The CRC covers type and data but not the length field, hence n + 4 bytes from i + 4.
        if (crc32(bytes(png.substr(i + 4, n + 4))) != be32(png, i + 8 + n)) return fehler("CRC of " + std::string(typ));
        if (i == 8) {
            if (typ != "IHDR" || n != 13) return fehler("IHDR first");
            g.breite = be32(daten, 0);
            g.hoehe = be32(daten, 4);
            // Bit depth 8, colour type 0 (grey), then compression, filter and interlace methods 0.
            // The explicit 5 is needed because the literal contains zero bytes.
            if (daten.substr(8) != std::string_view("\x08\0\0\0\0", 5)) return fehler("IHDR format");
        } else if (typ == "IDAT") {
            // Joined before decoding, because a deflate block may run across a chunk border.
            z.append(daten);
        } else if (typ == "IEND") {
            ende = true;
            if (n != 0 || i + 12 != png.size()) return fehler("IEND");
        } else {
            return fehler("chunk " + std::string(typ));
        }
        i += 12 + n;
    }

    // Six bytes are the two of the header and the four of the Adler-32. The header, read as one
    // big-endian number, must divide by 31: 78 01 is 30721 = 31 * 991.
    if (z.size() < 6 || z[0] != '\x78' || (std::uint8_t(z[0]) * 256 + std::uint8_t(z[1])) % 31 != 0)
        return fehler("zlib header");
    // The bits from the low end of each byte; a Huffman code from its highest bit down.
    std::size_t bit = 16;
    // Set once the stream runs out. Reads then give 0, which can look like a valid code, so
    // callers test this before they use a result.
    bool zuEnde = false;
    const auto lese = [&](unsigned anzahl) {
        std::uint32_t v = 0;
        for (unsigned k = 0; k < anzahl; ++k, ++bit) {
            if (bit / 8 >= z.size()) {
                zuEnde = true;
                return 0u;
            }
            v |= static_cast<std::uint32_t>((std::uint8_t(z[bit / 8]) >> (bit % 8)) & 1u) << k;
        }
        return v;
    };
    const auto codeBit = [&](std::uint32_t code) { return code << 1 | lese(1); };
    // The fixed literal/length codes: 7 bits for 256-279, 8 for 0-143 and 280-287, 9 for 144-255.
    const auto symbol = [&]() -> unsigned {
        std::uint32_t c = 0;
        for (int k = 0; k < 7; ++k) c = codeBit(c);
        // The shortest codes come first: 7 bits up to 0x17 are 256 to 279. Anything larger needs
        // an eighth bit.
        if (c <= 0x17) return 256 + c;
        c = codeBit(c);
        if (c >= 0x30 && c <= 0xBF) return c - 0x30;
        if (c >= 0xC0 && c <= 0xC7) return 280 + (c - 0xC0);
        // Only 0xC8 to 0xFF are left here. With a ninth bit they become 0x190 to 0x1FF, the
        // literals 144 to 255.
        return 144 + (codeBit(c) - 0x190);
    };
    static constexpr unsigned laenge[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr unsigned laengeExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr unsigned abstand[] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                           33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                           1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static constexpr unsigned abstandExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    std::string roh;
    for (bool letzter = false; !letzter;) {
        letzter = lese(1) != 0;
        const std::uint32_t typ = lese(2);
        if (zuEnde) return fehler("block cut off");
        ++g.bloecke;
        if (typ == 0) {
            // A stored block starts at the next whole byte: after the first block's three header
            // bits, bit is 19 and i is 3.
            std::size_t i = (bit + 7) / 8;
            if (z.size() < i + 4) return fehler("block cut off");
            const auto b = bytes(std::string_view(z).substr(i, 4));
            // Low byte first, unlike the PNG fields: 08 00 is 8, and its complement is f7 ff.
            const unsigned len = b[0] | b[1] << 8, nlen = b[2] | b[3] << 8;
            if ((len ^ nlen) != 0xFFFFu) return fehler("block length complement");
            if (z.size() - i - 4 < len) return fehler("block data cut off");
            roh.append(z, i + 4, len);
            bit = (i + 4 + len) * 8;
        } else if (typ == 1) {
            g.festeCodes = true;
            for (;;) {
                const unsigned sym = symbol();
                if (zuEnde) return fehler("block cut off");
                if (sym < 256) {
                    roh += static_cast<char>(sym);
                    continue;
                }
                if (sym == 256) break;
                if (sym > 285) return fehler("length code");
                // Base length plus extra bits: symbol 266 has index 9, base 13 and one extra bit,
                // so it means 13 or 14. Symbol 285 is the last entry, 258 with none.
                const unsigned l = laenge[sym - 257] + lese(laengeExtra[sym - 257]);
                std::uint32_t dc = 0;
                for (int k = 0; k < 5; ++k) dc = codeBit(dc);
                // Five bits can say 30 and 31, which lie beyond the tables.
                if (dc > 29) return fehler("distance code");
                const unsigned d = abstand[dc] + lese(abstandExtra[dc]);
                if (zuEnde) return fehler("block cut off");
                if (d > roh.size() || d > 32768) return fehler("distance beyond the start");
                // Byte by byte, as the source may overlap what is being appended: with d = 1 the
                // last byte is repeated l times.
                for (unsigned k = 0; k < l; ++k) roh += roh[roh.size() - d];
            }
        } else {
            return fehler("block type");
        }
    }
    std::size_t i = (bit + 7) / 8;
    // Exactly four bytes must remain, so data after the checksum is an error too. The sum is over
    // the unpacked bytes, filter bytes included.
    if (z.size() - i != 4 || be32(z, i) != adler32(bytes(roh))) return fehler("Adler-32");

    // One filter byte precedes each row: a 3 x 2 picture unpacks to 2 * 4 = 8 bytes.
    const std::size_t zeile = std::size_t{g.breite} + 1;
    if (roh.size() != zeile * g.hoehe) return fehler("rows");
    for (std::size_t y = 0; y < g.hoehe; ++y) {
        // Only filter 0 is accepted, so the row's bytes are the pixels themselves.
        if (roh[y * zeile] != '\0') return fehler("filter");
        const auto r = bytes(std::string_view(roh).substr(y * zeile + 1, g.breite));
        g.punkte.insert(g.punkte.end(), r.begin(), r.end());
    }
    return g;
}

// Binary mode keeps line-end bytes unchanged on Windows. A file that cannot be opened gives an
// empty string, which lies reports as "signature".
inline std::string inhalt(const std::filesystem::path& p) {
    std::ifstream ein(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

} // namespace pnglesen
