// The board saved as an image: one pixel per cell, frame included, computed by the same rule
// as the picture at zoom 1 from one snapshot, so neither the zoom nor the display's scale
// enters.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSaveFile>

#include <memory>
#include <string>

#include "wirkpult/Bildpunkt.hpp"
#include "wirkpult/Pruefstand.hpp"
#include "wirkpult/Wirkpult.hpp"

namespace wirkpult {

bool Wirkpult::SpeichereBild(const std::string& pfad) {
    // No file name holds a zero byte; the system would take the part before it for the name.
    if (!Mal || pfad.empty() || pfad.find('\0') != std::string::npos) return false;
    auto s = std::make_unique<Malflaeche::Schnappschuss>();
    Mal->Schnappe(*s);

    QImage bild(static_cast<int>(Breite), static_cast<int>(Hoehe), QImage::Format_Grayscale8);
    if (bild.isNull()) return false; // no memory
    for (int y = 0; y < static_cast<int>(Hoehe); ++y) {
        uchar* zeile = bild.scanLine(y);
        for (int x = 0; x < static_cast<int>(Breite); ++x)
            zeile[x] = static_cast<uchar>(bildpunkt(s->Zellen, 1.0f, x, y) >> 8);
    }

    // A temporary file beside the target, renamed over it only once it is complete; any
    // failure on the way removes it. The bytes of the path are the file name as the system
    // spells it.
    QSaveFile datei(QFile::decodeName(QByteArray::fromStdString(pfad)));
    if (!datei.open(QIODevice::WriteOnly)) return false;
    if (!bild.save(&datei, "PNG")) {
        datei.cancelWriting();
        return false;
    }
    return datei.commit();
}

bool Pruefstand::SpeichereBild(const std::string& pfad) {
    Warte();
    return pult().SpeichereBild(pfad);
}

} // namespace wirkpult
