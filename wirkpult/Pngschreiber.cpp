// The PNG writer: signature, header chunk, the rows as one zlib stream in as many data chunks
// as it needs, end chunk.
#include "Pngschreiber.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <string_view>

#define ZLIB_CONST
#include <zlib.h>

namespace wirkpult::bilddatei {

namespace {

// zlib counts its buffers in 32 bits (uInt); a larger picture goes through in parts.
constexpr std::size_t happen = std::size_t{1} << 30;

constexpr int stufeGepackt = 6;

const Bytef* alsBytes(std::string_view s) noexcept { return reinterpret_cast<const Bytef*>(s.data()); }

// PNG stores its 32-bit numbers with the high byte first.
void haengeAn32(std::string& s, std::uint32_t v) {
    for (int schiebe = 24; schiebe >= 0; schiebe -= 8) s += static_cast<char>((v >> schiebe) & 0xFFu);
}

// A chunk: length, type, data, and the CRC over type and data.
void haengeChunkAn(std::string& png, std::string_view typ, std::string_view daten) {
    haengeAn32(png, static_cast<std::uint32_t>(daten.size()));
    const std::size_t anfang = png.size();
    png.append(typ);
    png.append(daten);
    const std::string_view geprueft = std::string_view(png).substr(anfang);
    haengeAn32(png, static_cast<std::uint32_t>(crc32_z(0, alsBytes(geprueft), geprueft.size())));
}

// The rows as PNG filters them: filter type 0, "none", before each row.
std::string gefiltert(std::span<const std::uint8_t> punkte, std::size_t breite, std::size_t hoehe) {
    std::string roh;
    roh.reserve((breite + 1) * hoehe);
    for (std::size_t y = 0; y < hoehe; ++y) {
        roh += '\0';
        const auto zeile = punkte.subspan(y * breite, breite);
        roh.append(reinterpret_cast<const char*>(zeile.data()), zeile.size());
    }
    return roh;
}

// The size of the zlib stream of n bytes in stored blocks: the header, five bytes before each
// block of at most 65535 (one empty block for no bytes), the Adler-32.
std::size_t gespeichertGroesse(std::size_t n) noexcept {
    constexpr std::size_t block = 65535;
    return 2 + n + 5 * std::max<std::size_t>(1, (n + block - 1) / block) + 4;
}

// roh as a zlib stream at compression level stufe (0: stored blocks).
std::string zlibStrom(std::string_view roh, int stufe) {
    z_stream z{};
    // With valid arguments, memory is the only thing that can fail here and below.
    if (deflateInit(&z, stufe) != Z_OK) throw std::bad_alloc();
    struct Ende {
        z_stream& z;
        ~Ende() { deflateEnd(&z); }
    } ende{z};

    // Stored blocks fill the room they are given, so they get all of it at once (whole blocks
    // of 65535 bytes); a packed board takes a few percent of its bytes, and the room grows
    // while it does not suffice.
    std::string aus(stufe == 0 ? gespeichertGroesse(roh.size()) : roh.size() / 16 + 64, '\0');
    std::size_t gelesen = 0, geschrieben = 0;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        if (geschrieben == aus.size()) aus.resize(aus.size() * 2);
        const std::size_t ein = std::min(happen, roh.size() - gelesen);
        const std::size_t platz = std::min(happen, aus.size() - geschrieben);
        z.next_in = alsBytes(roh.substr(gelesen));
        z.avail_in = static_cast<uInt>(ein);
        z.next_out = reinterpret_cast<Bytef*>(aus.data() + geschrieben);
        z.avail_out = static_cast<uInt>(platz);
        status = deflate(&z, gelesen + ein == roh.size() ? Z_FINISH : Z_NO_FLUSH);
        if (status == Z_STREAM_ERROR) throw std::bad_alloc(); // a stream in a broken state
        gelesen += ein - z.avail_in;
        geschrieben += platz - z.avail_out;
    }
    aus.resize(geschrieben);
    return aus;
}

} // namespace

std::string pngGrau(std::uint32_t breite, std::uint32_t hoehe, std::span<const std::uint8_t> punkte, Packung packung) {
    constexpr std::uint32_t groesste = 0x7FFFFFFFu;
    if (breite == 0 || hoehe == 0 || breite > groesste || hoehe > groesste) return "";
    if (punkte.size() / breite != hoehe || punkte.size() % breite != 0) return "";
    // The rows with their filter bytes must have a size too.
    if (hoehe > std::numeric_limits<std::size_t>::max() - punkte.size()) return "";

    std::string kopf;
    haengeAn32(kopf, breite);
    haengeAn32(kopf, hoehe);
    kopf += '\x08'; // bits per pixel
    kopf += '\x00'; // colour type 0: greyscale
    kopf += '\x00'; // compression: deflate
    kopf += '\x00'; // filtering: the standard five filters
    kopf += '\x00'; // no interlace

    const std::string roh = gefiltert(punkte, breite, hoehe);
    std::string z;
    if (packung == Packung::gepackt) {
        z = zlibStrom(roh, stufeGepackt);
        // zlib stores what it cannot pack too, but in more blocks of its own size.
        if (z.size() > gespeichertGroesse(roh.size())) z.clear();
    }
    if (z.empty()) z = zlibStrom(roh, 0);

    std::string png = "\x89PNG\r\n\x1a\n";
    png.reserve(png.size() + z.size() + 64);
    haengeChunkAn(png, "IHDR", kopf);
    // A chunk's length has 31 bits; the stream goes into as many as it needs.
    for (std::size_t ab = 0; ab < z.size(); ab += happen)
        haengeChunkAn(png, "IDAT", std::string_view(z).substr(ab, happen));
    haengeChunkAn(png, "IEND", {});
    return png;
}

} // namespace wirkpult::bilddatei
