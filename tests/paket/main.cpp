// Draws on a board without a window and prints what it sees; links the window constructor too.
#include <wirkpult/Wirkpult.hpp>

#include <cstdio>

int main(int argc, char**) {
    auto mal = wirkpult::NewMalflaeche();
    mal->NeuesRechteck(10, 10, 5, 5);
    mal->NeuerText(20, 30, "Hallo");
    int n = 0;
    for (const auto& spalte : mal->Matrix->Punkte)
        for (bool b : spalte) n += b;
    std::printf("%d %s\n", n, wirkpult::NewKreis(1, 2, 3)->String().c_str());
    if (argc > 5) wirkpult::NewWirkpult([](wirkpult::Wirkpult*) {}); // never run, only linked
    return n > 0 ? 0 : 1;
}
