// The routine of scripts/projekt's main.cpp, built without its main, on the test bench: it
// runs to its end by itself, without an exception, and leaves a drawing on the board.
#include <wirkpult/Pruefstand.hpp>

#include <cstdio>

void lauf(wirkpult::Wirkpult* wp);

int main() {
    wirkpult::Pruefstand stand(lauf);
    stand.Uhr(60'000); // every Pause of the routine passes
    if (!stand.Fertig()) {
        std::puts("the template's routine has not ended after a minute of its clock");
        return 1;
    }
    if (!stand.Ausnahme().empty()) {
        std::printf("the template's routine threw: %s\n", stand.Ausnahme().c_str());
        return 1;
    }
    if (stand.Zellen().empty()) {
        std::puts("the template's routine left the board empty");
        return 1;
    }
    return 0;
}
