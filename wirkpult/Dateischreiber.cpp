// The whole-or-nothing file: written beside its target under a free name, then moved over it
// by the platform half.
#include "Dateischreiber.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <fstream>
#include <random>
#include <system_error>

namespace wirkpult::bilddatei {

namespace {

namespace fs = std::filesystem;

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

} // namespace wirkpult::bilddatei
