// The crash report in the browser: a crash of WebAssembly ends the program with the browser's
// own report in its console, and there is no signal to catch; the build takes this half, not
// the POSIX one, for emscripten.
#include "wirkpult/Absturz.hpp"

namespace wirkpult::absturz {

void fangeAb() {}
void gibNotstapel() {}

} // namespace wirkpult::absturz
