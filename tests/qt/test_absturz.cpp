// A learner's program that crashes with its window open, each way a program can crash: it
// ends with a status that is not 0, and says so in exactly one German message that names the
// kind of crash and the learner's function, file and line where it happened (the helper is
// built with line tables, as a learner's Debug build is). Under a sanitizer the sanitizer's
// own report stays as it is, and the library says nothing.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <string>
#include <vector>

#include "tests/Sanitizerlauf.hpp"
#include "wirkpult/Absturz.hpp"

#include "Lauf.hpp"

namespace {

using wirkpult::absturz::Art;

// Wine (8.0) cannot hand a stack that ran over to any handler of the program: it needs more
// room for the exception than the stack has left, and ends the thread without a word. Windows
// itself leaves the filter the room that SetThreadStackGuarantee asked for.
bool unterWine() {
#ifdef _WIN32
    return ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
#else
    return false;
#endif
}

// The line of the helper's source that carries "Absturzstelle: <art>", 0 if none does.
int zeileDerStelle(const std::string& art) {
    QFile f(QStringLiteral(WIRKPULT_ABSTURZ_QUELLE));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    const QByteArray marke = QByteArray("Absturzstelle: ") + QByteArray::fromStdString(art);
    for (int n = 1; !f.atEnd(); ++n)
        if (f.readLine().trimmed().endsWith(marke)) return n;
    return 0;
}

std::vector<std::string> zeilenMit(const std::string& text, const std::string& teil) {
    std::vector<std::string> z;
    std::size_t ab = 0;
    while (ab < text.size()) {
        std::size_t ende = text.find('\n', ab);
        if (ende == std::string::npos) ende = text.size();
        std::string zeile = text.substr(ab, ende - ab);
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        if (zeile.find(teil) != std::string::npos) z.push_back(zeile);
        ab = ende + 1;
    }
    return z;
}

TEST(Absturz, EachKindEndsTheProgramWithOneMessageNamingTheKindFunctionFileAndLine) {
    struct Fall {
        const char* art;
        Art erwartet;
        const char* funktion;
        const char* zusatz;
        bool zeileGenau; // a stack runs over wherever the next call needs room: any line of it
    };
    const Fall faelle[] = {
        // The learner's null dereference in a listener, on the event thread.
        {"nullptr", Art::Speicher, "Hoerer::TasteGedrueckt", nullptr, true},
        // The rest in the routine (a recursion on its signal stack), the exception on a thread
        // of its own.
        {"stapel", Art::Stapel, "ohneEnde", nullptr, false},
        {"division", Art::Division, "teile", nullptr, true},
        {"befehl", Art::Befehl, "falle", nullptr, true},
        {"abbruch", Art::Abbruch, "brich", nullptr, true},
        {"ausnahme", Art::Ausnahme, "wirf", "nirgends gefangen", true},
    };
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.art);
        if (f.erwartet == Art::Stapel && unterWine()) continue;
        const std::string datei = ordner.filePath(QString::fromLatin1(f.art)).toStdString();
        lauf::Lauf l(WIRKPULT_ABSTURZ_PROGRAMM, {f.art}, datei + ".err", datei + ".out");
        ASSERT_TRUE(l.gestartet()) << l.wie();
        ASSERT_TRUE(l.warte(std::chrono::seconds(60))) << l.wie() << ": still running a minute later";
        const std::string err = l.fehlerausgabe();
        EXPECT_FALSE(l.mitNull()) << l.status();
        EXPECT_FALSE(l.mit(99)) << "no crash came\n" << err;
        EXPECT_NE(l.ausgabe().find("vor dem Absturz"), std::string::npos) << l.ausgabe();
        const std::vector<std::string> meldungen = zeilenMit(err, "wirkpult: Absturz");
        if (WIRKPULT_UNTER_SANITIZER) {
            // The sanitizer's runtime reports (or the signal's default action ends the program),
            // as without the library.
            EXPECT_TRUE(meldungen.empty()) << err;
            if (f.erwartet == Art::Speicher) {
                EXPECT_TRUE(lauf::sanitizerMeldung(err)) << err;
            }
            continue;
        }
        ASSERT_EQ(meldungen.size(), 1u) << err;
        const std::string& m = meldungen[0];
        EXPECT_NE(m.find(wirkpult::absturz::text(f.erwartet)), std::string::npos) << m;
        const std::string ort = std::string("in ") + f.funktion + " (absturz.cpp, Zeile " +
                                (f.zeileGenau ? std::to_string(zeileDerStelle(f.art)) + "): " : "");
        EXPECT_NE(m.find(ort), std::string::npos) << m << "\nexpected: " << ort;
        if (f.zusatz) {
            EXPECT_NE(m.find(f.zusatz), std::string::npos) << m;
        }
        // One message of the library's in all, in German: no runtime's English words besides.
        EXPECT_EQ(zeilenMit(err, "terminate called").size(), 0u) << err;
        EXPECT_EQ(zeilenMit(err, "abnormal program termination").size(), 0u) << err;
    }
}

} // namespace
