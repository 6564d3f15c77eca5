// The guide's pictures of one example: every scene runs the example's routine on a bench of its
// own, seeded alike each time, and saves the board as <ordner>/<name>.png. Given a second folder,
// each picture is then compared byte for byte with the committed one of the same name there,
// and one that differs or is missing fails the program (the new one stays in <ordner> to look
// at). A scene whose routine throws, that gets any message from the library but the one of its
// own comparison, or whose bar does not show what the guide quotes fails as well.
//   anleitung-<example> <ordner> [<docs/bilder>]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "Szene.hpp"
#include "model/Mitschrift.hpp"
#include "wirkpult/Wirkpult.hpp"

void lauf(wirkpult::Wirkpult* wp); // the example's routine

namespace {

namespace fs = std::filesystem;

std::string inhalt(const fs::path& p) {
    std::ifstream ein(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

// Runs the scene and leaves its picture in ordner; false, and why on standard error, when it
// cannot be the example's picture.
bool mache(const anleitung::Szene& szene, const fs::path& ordner) {
    const fs::path datei = ordner / (szene.name + ".png");
    std::error_code egal;
    fs::remove(datei, egal);
    mitschrift::Meldungen meldungen; // what the library tells during the scene
    bool gut = true;
    {
        wirkpult::Pruefstand stand(lauf);
        stand.Zufallsstart(1);
        szene.spiele(stand);
        if (const std::string l = stand.TextLabel(); !szene.leiste.empty() && l != szene.leiste) {
            std::fprintf(stderr, "%s: the bar shows \"%s\", the guide says \"%s\"\n", szene.name.c_str(), l.c_str(),
                         szene.leiste.c_str());
            gut = false;
        }
        if (!szene.vergleich && !stand.SpeichereBild(datei.string())) {
            std::fprintf(stderr, "%s: the board could not be saved as %s\n", szene.name.c_str(),
                         datei.string().c_str());
            gut = false;
        }
        if (const std::string a = stand.Ausnahme(); !a.empty()) {
            std::fprintf(stderr, "%s: the routine threw: %s\n", szene.name.c_str(), a.c_str());
            gut = false;
        }
    }
    for (const std::string& z : meldungen.nimm()) {
        if (szene.vergleich && z.find("Pruefstand::Vergleiche(") != std::string::npos &&
            z.find(datei.filename().string()) != std::string::npos)
            continue;
        std::fprintf(stderr, "%s: %s\n", szene.name.c_str(), z.c_str());
        gut = false;
    }
    if (!fs::is_regular_file(datei)) {
        std::fprintf(stderr, "%s: no picture was made\n", szene.name.c_str());
        gut = false;
    }
    return gut;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER [COMMITTED-FOLDER]\n", argv[0]);
        return 2;
    }
    const fs::path ordner = argv[1];
    std::error_code fehler;
    fs::create_directories(ordner, fehler);
    // The comparisons' pictures go where the board's go.
    ::setenv("WIRKPULT_VERGLEICHSBILDER", ordner.string().c_str(), 1);

    int falsch = 0;
    for (const anleitung::Szene& szene : anleitung::szenen()) {
        if (!mache(szene, ordner)) {
            ++falsch;
            continue;
        }
        if (argc == 2) continue;
        const fs::path neu = ordner / (szene.name + ".png"), alt = fs::path(argv[2]) / (szene.name + ".png");
        if (!fs::is_regular_file(alt)) {
            std::fprintf(stderr, "%s is not committed; scripts/anleitung-bilder writes it\n", alt.string().c_str());
            ++falsch;
        } else if (inhalt(neu) != inhalt(alt)) {
            std::fprintf(stderr,
                         "%s differs from the example's picture now, %s; scripts/anleitung-bilder "
                         "writes it anew\n",
                         alt.string().c_str(), neu.string().c_str());
            ++falsch;
        } else {
            std::printf("%s: as committed\n", szene.name.c_str());
        }
    }
    return falsch == 0 ? 0 : 1;
}
