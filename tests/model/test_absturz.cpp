// The crash report's rules without a crash: whose code a frame's file is, which frame the
// message names, and the message's form. (The crashes themselves: tests/qt/test_absturz.cpp
// and the bench's in test_pruefstand_ausgabe.cpp.)
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "wirkpult/Absturz.hpp"

namespace {

using namespace wirkpult::absturz;

TEST(Absturzregeln, WhoseCodeAFileIs) {
    constexpr const char* bibliothek = "/home/lehrer/wirkpult/wirkpult/";
    struct Fall {
        const char* datei;
        Herkunft herkunft;
    };
    const Fall faelle[] = {
        {"/home/schueler/spiel/main.cpp", Herkunft::Lernender},
        {"Z:/work/spiel/main.cpp", Herkunft::Lernender},
        {"C:\\Users\\schueler\\spiel\\main.cpp", Herkunft::Lernender},
        // A learner's folder of the library's name is the learner's.
        {"/home/schueler/wirkpult/main.cpp", Herkunft::Lernender},
        {"/home/lehrer/wirkpult/wirkpult/flaeche/Routing.cpp", Herkunft::Bibliothek},
        {"/usr/include/wirkpult/Kreis.hpp", Herkunft::Bibliothek},
        {"C:\\Users\\schueler\\wirkpult\\include\\wirkpult\\Hoerer.hpp", Herkunft::Bibliothek},
        {"/usr/include/c++/12/bits/std_function.h", Herkunft::Laufzeit},
        {"/usr/include/x86_64-linux-gnu/qt6/QtCore/qobject.h", Herkunft::Laufzeit},
        {"C:/Qt/6.4.2/mingw_64/include/QtCore/qstring.h", Herkunft::Laufzeit},
        {"/usr/lib/gcc/x86_64-w64-mingw32/12-posix/include/c++/bits/invoke.h", Herkunft::Laufzeit},
        {"../sysdeps/nptl/libc_start_call_main.h", Herkunft::Laufzeit},
        {"main.cpp", Herkunft::Laufzeit},
    };
    for (const Fall& f : faelle) EXPECT_EQ(herkunft(f.datei, bibliothek), f.herkunft) << f.datei;
}

constexpr const char* lernend = "/home/schueler/spiel/main.cpp";
constexpr const char* laufzeit = "/usr/include/c++/12/bits/std_function.h";

std::string ort(const Ortswahl& w) {
    Zeile z;
    w.schreibe(z);
    return std::string(z.text());
}

TEST(Absturzregeln, TheInnermostFrameOfTheLearnersOwnIsNamedElseTheLibrarysElseNone) {
    // The frames innermost first: one without line tables, the runtime's, a shared library's,
    // the learner's, its caller.
    Ortswahl w;
    w.frame(true, "", 0, ""); // no line tables: passed over
    w.frame(true, laufzeit, 591, "std::function<void ()>::operator()");
    w.frame(false, lernend, 3, "inEinerBibliothek"); // a shared library's: not the program
    w.frame(true, lernend, 14, "Hoerer::TasteGedrueckt");
    w.frame(true, lernend, 40, "lauf");
    EXPECT_TRUE(w.lernenderGefunden());
    EXPECT_EQ(ort(w), " in Hoerer::TasteGedrueckt (main.cpp, Zeile 14)");

    Ortswahl nichts;
    nichts.frame(true, laufzeit, 1, "f");
    EXPECT_FALSE(nichts.da());
    EXPECT_EQ(ort(nichts), "");
}

TEST(Absturzregeln, TheMessageNamesPlaceKindAndTextAndSaysHowToGetAPlace) {
    Ortswahl w;
    w.frame(true, lernend, 62, "wirf");
    Zeile z;
    schreibeMeldung(z, Art::Ausnahme, "nirgends gefangen", &w);
    EXPECT_EQ(z.text(), "wirkpult: Absturz in wirf (main.cpp, Zeile 62): eine Ausnahme, die kein catch faengt: "
                        "nirgends gefangen. Das Programm endet hier.");

    // A look-up that found nothing says what would give a place; one not made (the report's
    // fallback) says nothing of it.
    Ortswahl leer;
    Zeile ohne;
    schreibeMeldung(ohne, Art::Speicher, {}, &leer);
    const std::string_view anfang = "wirkpult: Absturz: Speicherzugriff auf eine ungueltige Adresse, oft ein nullptr. "
                                    "Das Programm endet hier.";
    EXPECT_EQ(ohne.text().substr(0, anfang.size()), anfang);
    EXPECT_NE(ohne.text().find("Zeilentabellen"), std::string::npos);
    Zeile notfall;
    schreibeMeldung(notfall, Art::Speicher, {}, nullptr);
    EXPECT_EQ(notfall.text().find("Zeilentabellen"), std::string::npos);
}

TEST(Absturzregeln, ReadableNames) {
    struct Fall {
        const char* name;
        const char* symbol;
        const char* lesbar;
    };
    const Fall faelle[] = {
        // Mangled: demangled without parameters.
        {"_ZN6Hoerer14TasteGedruecktERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE", "",
         "Hoerer::TasteGedrueckt"},
        // The smallest line tables give the plain name; the symbol adds the class, without the
        // anonymous namespace.
        {"TasteGedrueckt", "_ZN12_GLOBAL__N_16Hoerer14TasteGedruecktERKSs", "Hoerer::TasteGedrueckt"},
        // A symbol of another function (the plain name is an inlined call's) is not taken.
        {"Gedrueckt", "_ZN12_GLOBAL__N_16Hoerer14TasteGedruecktERKSs", "Gedrueckt"},
        {"main", "main", "main"},
        {"operator()", "", "operator()"},
    };
    for (const Fall& f : faelle) {
        Zeile z;
        schreibeFunktion(z, f.name, f.symbol);
        if (symbolisiert()) {
            EXPECT_EQ(z.text(), f.lesbar) << f.name;
        }
    }
}

TEST(Absturzregeln, ALineTakesEveryNumberAndCutsWhatDoesNotFit) {
    Zeile z;
    z << std::numeric_limits<std::int64_t>::min() << " " << std::int64_t{0} << " "
      << std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(z.text(), "-9223372036854775808 0 9223372036854775807");
    Zeile voll;
    for (int i = 0; i < 1000; ++i) voll << "abcdefgh";
    EXPECT_EQ(voll.text().size(), 2048u);
}

} // namespace
