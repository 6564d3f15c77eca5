// In the browser, as on Windows, standard output is not captured (no memory files, no
// alternate signal stacks): a bench's Ausgabe() stays empty. The build takes this half, not
// the POSIX one, for emscripten.
#include "Ausgabefang_win.cpp"
