// A reader of the PNGs the model's writer makes (8-bit greyscale, one zlib stream, filter
// "none" on every row) that checks every length and checksum, for the tests that read a
// written picture back. The stream is unpacked by zlib, a block at a time, so that the reader
// also tells how the writer stored it.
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

#define ZLIB_CONST
#include <zlib.h>

namespace pnglesen {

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
    std::string fehler;
    std::uint32_t breite = 0, hoehe = 0;
    std::size_t bloecke = 0; // deflate blocks
    bool gepackt = false;    // one of them with Huffman codes (fixed or its own), not stored
    std::vector<std::uint8_t> punkte;
};

// Reads an 8-bit greyscale PNG, checking the signature, every chunk's length and CRC, the
// zlib header, the deflate stream (zlib checks each stored block's length against its
// complement, every code and distance, and the Adler-32), that nothing follows it, and the
// row filters.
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
        const std::string_view geprueft = png.substr(i + 4, n + 4);
        if (crc32_z(0, bytes(geprueft).data(), geprueft.size()) != be32(png, i + 8 + n))
            return fehler("CRC of " + std::string(typ));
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
    z_stream s{};
    if (inflateInit(&s) != Z_OK) return fehler("inflateInit");
    struct Ende {
        z_stream& s;
        ~Ende() { inflateEnd(&s); }
    } zu{s};
    const std::size_t zeile = std::size_t{g.breite} + 1;
    std::string roh(zeile * g.hoehe + 1, '\0'); // one byte more: a stream that holds more fails
    s.next_in = bytes(z).data();
    s.avail_in = static_cast<uInt>(z.size());
    s.next_out = reinterpret_cast<Bytef*>(roh.data());
    s.avail_out = static_cast<uInt>(roh.size());
    // Z_BLOCK returns between blocks (data_type & 128; & 64 once the final one is done). The
    // next block's three header bits (the final flag, then the type: 0 stored, 1 fixed codes,
    // 2 codes of its own) begin data_type & 7 bits before the next byte inflate would take.
    for (;;) {
        const int status = inflate(&s, Z_BLOCK);
        if (status == Z_STREAM_END) break;
        if (status != Z_OK) return fehler(std::string("deflate stream: ") + (s.msg ? s.msg : "cut off or too long"));
        if ((s.data_type & (128 | 64)) != 128) continue;
        const std::size_t bit = (z.size() - s.avail_in) * 8 - static_cast<std::size_t>(s.data_type & 7);
        if ((bit + 2) / 8 >= z.size()) return fehler("block cut off");
        const auto b = [&](std::size_t k) { return (std::uint8_t(z[k / 8]) >> (k % 8)) & 1u; };
        ++g.bloecke;
        if ((b(bit + 1) | b(bit + 2) << 1) != 0) g.gepackt = true;
    }
    if (s.avail_in != 0) return fehler("bytes after the zlib stream");
    if (roh.size() - s.avail_out != zeile * g.hoehe) return fehler("rows");
    for (std::size_t y = 0; y < g.hoehe; ++y) {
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
