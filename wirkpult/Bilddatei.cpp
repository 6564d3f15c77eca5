// The PNG writer, the whole-or-nothing file, and the board saved as an image: one pixel per
// cell, frame included, computed by the same rule as the picture at zoom 1 from one snapshot,
// so neither the zoom nor the display's scale enters.
#include "Bilddatei.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <exception>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <system_error>
#include <vector>

#include "Bildpunkt.hpp"
#include "Malflaeche.hpp"
#include "Wirkpult.hpp"

namespace wirkpult {
namespace bilddatei {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::uint32_t, 256> crcTafel = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}();

std::span<const std::uint8_t> alsBytes(std::string_view s) noexcept {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// PNG and zlib store their 32-bit numbers with the high byte first.
void haengeAn32(std::string& s, std::uint32_t v) {
    for (int schiebe = 24; schiebe >= 0; schiebe -= 8) s += static_cast<char>((v >> schiebe) & 0xFFu);
}

// A chunk: length, type, data, and the CRC over type and data.
void haengeChunkAn(std::string& png, std::string_view typ, std::string_view daten) {
    haengeAn32(png, static_cast<std::uint32_t>(daten.size()));
    const std::size_t anfang = png.size();
    png.append(typ);
    png.append(daten);
    haengeAn32(png, crc32(alsBytes(std::string_view(png).substr(anfang))));
}

// The rows as PNG filters them (filter type 0, "none", before each row) in a zlib stream of
// stored deflate blocks: at most 65535 bytes each, as a block's 16-bit length allows.
std::string zlibOhneKompression(std::span<const std::uint8_t> punkte, std::size_t breite, std::size_t hoehe) {
    std::string roh;
    roh.reserve((breite + 1) * hoehe);
    for (std::size_t y = 0; y < hoehe; ++y) {
        roh += '\0';
        const auto zeile = punkte.subspan(y * breite, breite);
        roh.append(reinterpret_cast<const char*>(zeile.data()), zeile.size());
    }

    constexpr std::size_t blockGroesse = 65535;
    std::string z;
    z.reserve(roh.size() + 5 * (roh.size() / blockGroesse + 1) + 6);
    z += '\x78'; // deflate with a 32K window; with the next byte a multiple of 31, as zlib asks
    z += '\x01';
    for (std::size_t ab = 0; ab < roh.size(); ab += blockGroesse) {
        const std::size_t n = std::min(blockGroesse, roh.size() - ab);
        const bool letzter = ab + n == roh.size();
        z += static_cast<char>(letzter ? 1 : 0); // BFINAL, and block type 00: stored
        const auto len = static_cast<std::uint16_t>(n);
        const auto nlen = static_cast<std::uint16_t>(~len);
        z += static_cast<char>(len & 0xFFu); // the lengths low byte first, as deflate stores them
        z += static_cast<char>(len >> 8);
        z += static_cast<char>(nlen & 0xFFu);
        z += static_cast<char>(nlen >> 8);
        z.append(roh, ab, n);
    }
    haengeAn32(z, adler32(alsBytes(roh)));
    return z;
}

// Where a symbolic link leads, link after link; as far as it gets when one cannot be read or
// the links go round (after 40, the usual limit of systems).
fs::path folgeVerweisen(fs::path p) {
    std::error_code f;
    for (int i = 0; i < 40 && fs::is_symlink(fs::symlink_status(p, f)); ++i) {
        const fs::path ziel = fs::read_symlink(p, f);
        if (f) break;
        p = ziel.is_absolute() ? ziel : p.parent_path() / ziel;
    }
    return p;
}

// A name beside ziel that is not taken: ziel's name with 16 random hex digits behind. The
// stream cannot open a file only if it is new, so the name is drawn from 64 bits, which two
// saves at the same time (in this process or another) will not both draw.
fs::path freierName(const fs::path& ziel) {
    static std::atomic<std::uint64_t> zaehler{0};
    std::error_code f;
    for (;;) {
        std::uint64_t zufall = zaehler.fetch_add(1) * 0x9E3779B97F4A7C15u;
        zufall ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        try {
            std::random_device quelle;
            zufall ^= (static_cast<std::uint64_t>(quelle()) << 32) ^ quelle();
        } catch (const std::exception&) {
            // no entropy source: the counter and the clock keep the names apart in this process
        }
        std::string endung = ".";
        for (int i = 60; i >= 0; i -= 4) endung += "0123456789abcdef"[(zufall >> i) & 0xFu];
        fs::path neu = ziel;
        neu += endung;
        if (!fs::exists(fs::symlink_status(neu, f))) return neu;
    }
}

} // namespace

// On Windows the bytes are UTF-8; elsewhere they are the name itself.
std::filesystem::path alsPfad(const std::string& pfad) {
#ifdef _WIN32
    return fs::path(std::u8string(pfad.begin(), pfad.end()));
#else
    return fs::path(pfad);
#endif
}

std::string alsText(const std::filesystem::path& pfad) {
#ifdef _WIN32
    const std::u8string u = pfad.u8string();
    return std::string(u.begin(), u.end());
#else
    return pfad.string();
#endif
}

std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) noexcept {
    std::uint32_t c = ~crc;
    for (const std::uint8_t b : bytes) c = crcTafel[(c ^ b) & 0xFFu] ^ (c >> 8);
    return ~c;
}

std::uint32_t adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler) noexcept {
    constexpr std::uint32_t modul = 65521;
    // 5552 bytes is the longest run after which s2 still fits in 32 bits before the modulo.
    constexpr std::size_t lauf = 5552;
    std::uint32_t s1 = adler & 0xFFFFu, s2 = adler >> 16;
    while (!bytes.empty()) {
        const std::size_t n = std::min(lauf, bytes.size());
        for (const std::uint8_t b : bytes.first(n)) {
            s1 += b;
            s2 += s1;
        }
        s1 %= modul;
        s2 %= modul;
        bytes = bytes.subspan(n);
    }
    return (s2 << 16) | s1;
}

std::string pngGrau(std::uint32_t breite, std::uint32_t hoehe, std::span<const std::uint8_t> punkte) {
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

    const std::string z = zlibOhneKompression(punkte, breite, hoehe);
    std::string png = "\x89PNG\r\n\x1a\n";
    png.reserve(png.size() + z.size() + 64);
    haengeChunkAn(png, "IHDR", kopf);
    // A chunk's length has 31 bits; the stream goes into as many as it needs.
    constexpr std::size_t chunkGroesse = std::size_t{1} << 30;
    for (std::size_t ab = 0; ab < z.size(); ab += chunkGroesse)
        haengeChunkAn(png, "IDAT", std::string_view(z).substr(ab, chunkGroesse));
    haengeChunkAn(png, "IEND", {});
    return png;
}

bool schreibeGanz(const std::string& pfad, std::string_view inhalt) {
    // No file name holds a zero byte; the system would take the part before it for the name.
    if (pfad.empty() || pfad.find('\0') != std::string::npos) return false;

    // Removes the temporary file on every way out but the one that renamed it.
    struct Entwurf {
        fs::path pfad;
        ~Entwurf() {
            std::error_code f;
            if (!pfad.empty()) fs::remove(pfad, f);
        }
    } entwurf;
    try {
        const fs::path ziel = folgeVerweisen(alsPfad(pfad));
        if (!ziel.has_filename()) return false;
        // Only a regular file is replaced. A device, a pipe, a socket or a directory in its place
        // stays what it is: a rename would put a plain file there (as root even over /dev/null),
        // and writing into a pipe could wait for a reader for ever.
        std::error_code art;
        const fs::file_status da = fs::status(ziel, art);
        if (!art && fs::exists(da) && !fs::is_regular_file(da)) return false;
        entwurf.pfad = freierName(ziel);
        std::ofstream aus(entwurf.pfad, std::ios::binary | std::ios::trunc);
        if (!aus) {
            entwurf.pfad.clear(); // not created: nothing to remove, and nothing of another's
            return false;
        }
        aus.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
        aus.close();
        if (!aus) return false;

        std::error_code f;
        const fs::file_status vorher = fs::status(ziel, f);
        if (!f && fs::is_regular_file(vorher)) fs::permissions(entwurf.pfad, vorher.permissions(), f);
        if (!ersetzeDatei(entwurf.pfad, ziel)) return false;
        entwurf.pfad.clear();
        return true;
    } catch (const std::exception&) {
        return false; // no memory, or a name the system cannot spell
    }
}

bool speichereZellen(const Matrix& zellen, const std::string& pfad) {
    try {
        std::vector<std::uint8_t> punkte(static_cast<std::size_t>(Breite * Hoehe));
        for (std::int64_t y = 0; y < Hoehe; ++y)
            for (std::int64_t x = 0; x < Breite; ++x)
                punkte[static_cast<std::size_t>(y * Breite + x)] =
                    static_cast<std::uint8_t>(bildpunkt(zellen, 1.0f, x, y) >> 8);
        return schreibeGanz(pfad,
                            pngGrau(static_cast<std::uint32_t>(Breite), static_cast<std::uint32_t>(Hoehe), punkte));
    } catch (const std::bad_alloc&) {
        return false; // no memory for the picture
    }
}

} // namespace bilddatei

bool Wirkpult::SpeichereBild(const std::string& pfad) {
    if (!Mal) return false;
    try {
        auto s = std::make_unique<Malflaeche::Schnappschuss>();
        Mal->Schnappe(*s);
        return bilddatei::speichereZellen(s->Zellen, pfad);
    } catch (const std::bad_alloc&) {
        return false; // no memory for the snapshot
    }
}

} // namespace wirkpult
