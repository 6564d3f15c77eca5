// The program: the board window with the square-catches-circle game.
#include <wirkpult/Wirkpult.hpp>

#include "Spiel.hpp"

namespace {

// The user routine: set the game up and return; the keys drive it from then on.
void doLauf(wirkpult::Wirkpult* wp) { spiel::NewQuadrat(wp); }

} // namespace

int main() {
    wirkpult::NewWirkpult(doLauf);
    return 0;
}
