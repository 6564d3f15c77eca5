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

// A zlib stream around a deflate stream: the header (deflate with a 32K window; the two bytes
// a multiple of 31, as zlib asks) and the Adler-32 of what it holds.
std::string zlib(const std::string& roh, const std::string& deflate) {
    std::string z;
    z.reserve(deflate.size() + 6);
    z += '\x78';
    z += '\x01';
    z += deflate;
    haengeAn32(z, adler32(alsBytes(roh)));
    return z;
}

// Stored deflate blocks: at most 65535 bytes each, as a block's 16-bit length allows.
std::string gespeichert(const std::string& roh) {
    constexpr std::size_t blockGroesse = 65535;
    std::string d;
    d.reserve(roh.size() + 5 * (roh.size() / blockGroesse + 1));
    for (std::size_t ab = 0; ab < roh.size(); ab += blockGroesse) {
        const std::size_t n = std::min(blockGroesse, roh.size() - ab);
        const bool letzter = ab + n == roh.size();
        d += static_cast<char>(letzter ? 1 : 0); // BFINAL, and block type 00: stored
        const auto len = static_cast<std::uint16_t>(n);
        const auto nlen = static_cast<std::uint16_t>(~len);
        d += static_cast<char>(len & 0xFFu); // the lengths low byte first, as deflate stores them
        d += static_cast<char>(len >> 8);
        d += static_cast<char>(nlen & 0xFFu);
        d += static_cast<char>(nlen >> 8);
        d.append(roh, ab, n);
    }
    return d;
}

// Deflate's bits, filled into each byte from its low end.
class Bitstrom {
public:
    explicit Bitstrom(std::string& aus) : aus_(aus) {}
    // The anzahl low bits of wert, lowest first (block headers, extra bits).
    void bits(std::uint32_t wert, unsigned anzahl) {
        puffer_ |= static_cast<std::uint64_t>(wert) << belegt_;
        belegt_ += anzahl;
        for (; belegt_ >= 8; belegt_ -= 8, puffer_ >>= 8) aus_ += static_cast<char>(puffer_ & 0xFFu);
    }
    // A Huffman code of laenge bits, which deflate sends from its highest bit down.
    void code(std::uint32_t code, unsigned laenge) {
        std::uint32_t umgekehrt = 0;
        for (unsigned i = 0; i < laenge; ++i) umgekehrt |= ((code >> i) & 1u) << (laenge - 1 - i);
        bits(umgekehrt, laenge);
    }
    void schliesse() {
        if (belegt_ > 0) aus_ += static_cast<char>(puffer_ & 0xFFu);
        puffer_ = 0;
        belegt_ = 0;
    }

private:
    std::string& aus_;
    std::uint64_t puffer_ = 0;
    unsigned belegt_ = 0;
};

// The fixed codes of deflate's literals and lengths (symbols 0 to 287).
void festesSymbol(Bitstrom& b, unsigned sym) {
    if (sym < 144)
        b.code(0x30 + sym, 8);
    else if (sym < 256)
        b.code(0x190 + (sym - 144), 9);
    else if (sym < 280)
        b.code(sym - 256, 7);
    else
        b.code(0xC0 + (sym - 280), 8);
}

constexpr std::array<std::uint16_t, 29> laengeBasis = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> laengeExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> abstandBasis = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                                        33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> abstandExtra = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                                       6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The code whose base is the largest not above wert, its extra bits the rest. From the top, so
// that 258 takes its own code rather than 227 with 31 extra.
template <std::size_t N, std::size_t M>
void stufe(Bitstrom& b, std::uint32_t wert, const std::array<std::uint16_t, N>& basis,
           const std::array<std::uint8_t, M>& extra, bool laenge) {
    std::size_t k = N - 1;
    while (basis[k] > wert) --k;
    if (laenge)
        festesSymbol(b, static_cast<unsigned>(257 + k));
    else
        b.code(static_cast<std::uint32_t>(k), 5); // the fixed distance codes: 5 bits each
    b.bits(wert - basis[k], extra[k]);
}

// One block with deflate's fixed codes, the repetitions found by a hash of three bytes and a
// chain of earlier places with the same hash (at most 32 tried, within the 32K window). A
// board is mostly runs and repeated rows: a few kilobytes instead of 200.
std::string festKodiert(const std::string& roh) {
    constexpr std::size_t fenster = 32768, laengste = 258, versuche = 32;
    constexpr unsigned hashBits = 15;
    constexpr std::uint32_t keine = 0xFFFFFFFFu;
    const std::size_t n = roh.size();
    const auto* r = reinterpret_cast<const std::uint8_t*>(roh.data());
    std::vector<std::uint32_t> kopf(std::size_t{1} << hashBits, keine), frueher(n, keine);
    const auto hash = [r](std::size_t i) {
        const std::uint32_t drei = r[i] | std::uint32_t{r[i + 1]} << 8 | std::uint32_t{r[i + 2]} << 16;
        return (drei * 2654435761u) >> (32 - hashBits);
    };
    const auto merke = [&](std::size_t i) {
        if (n - i < 3) return;
        const auto h = hash(i);
        frueher[i] = kopf[h];
        kopf[h] = static_cast<std::uint32_t>(i);
    };

    std::string d;
    d.reserve(n / 8 + 64);
    Bitstrom b(d);
    b.bits(1, 1); // BFINAL
    b.bits(1, 2); // block type 01: fixed codes
    for (std::size_t i = 0; i < n;) {
        std::size_t beste = 0, abstand = 0;
        if (n - i >= 3) {
            const std::size_t grenze = std::min(laengste, n - i);
            std::uint32_t k = kopf[hash(i)];
            for (std::size_t v = 0; v < versuche && k != keine && i - k <= fenster; ++v, k = frueher[k]) {
                std::size_t l = 0;
                while (l < grenze && r[k + l] == r[i + l]) ++l;
                if (l > beste) {
                    beste = l;
                    abstand = i - k;
                    if (l == grenze) break;
                }
            }
        }
        if (beste >= 3) {
            stufe(b, static_cast<std::uint32_t>(beste), laengeBasis, laengeExtra, true);
            stufe(b, static_cast<std::uint32_t>(abstand), abstandBasis, abstandExtra, false);
            for (std::size_t j = 0; j < beste; ++j) merke(i + j);
            i += beste;
        } else {
            festesSymbol(b, r[i]);
            merke(i);
            ++i;
        }
    }
    festesSymbol(b, 256); // the end of the block
    b.schliesse();
    return d;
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
    std::string deflate = gespeichert(roh);
    // Positions are 32-bit in the search; far larger pictures are never packed.
    if (packung == Packung::gepackt && roh.size() < (std::size_t{1} << 31)) {
        std::string fest = festKodiert(roh);
        if (fest.size() < deflate.size()) deflate = std::move(fest);
    }
    const std::string z = zlib(roh, deflate);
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
        return schreibeGanz(pfad, pngGrau(static_cast<std::uint32_t>(Breite), static_cast<std::uint32_t>(Hoehe), punkte,
                                          Packung::gepackt));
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
