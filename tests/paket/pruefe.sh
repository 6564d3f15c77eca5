#!/usr/bin/env bash
# Installs the built project into a fresh prefix, checks the installed headers (each compiles
# on its own, none of the library's inner ones is there), then builds and runs an outside
# program against it, once through the CMake package and once through pkg-config, and against
# this source tree with add_subdirectory.
set -euo pipefail
bau=$1; quelle=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$bau" --prefix "$tmp/prefix" >/dev/null

# Each installed header on its own, with nothing but the installed tree to find includes in:
# a header that needs one not installed, or another included before it, fails here.
koepfe="$tmp/prefix/include/wirkpult"
[[ -f "$koepfe/Wirkpult.hpp" ]] || { echo "Wirkpult.hpp is not installed" >&2; exit 1; }
for kopf in "$koepfe"/*.hpp; do
  name=$(basename "$kopf")
  printf '#include <wirkpult/%s>\n' "$name" >"$tmp/kopf.cpp"
  if ! (cd "$tmp" && ${CXX:-c++} -std=c++20 -Wall -Wextra -Wpedantic -Werror -I"$tmp/prefix/include" \
          -c kopf.cpp -o kopf.o); then
    echo "the installed header $name does not compile on its own" >&2; exit 1
  fi
done
# The library's inner headers stay in the build, and so do its rooms of their own (the surface's
# engine, the bench's parts, the Qt layer).
for innen in Ganzzahl Bildrechnung Bildpunkt Pngschreiber Dateischreiber Brettbild Ereignisfaden Zoomregel \
             Brettbau Geste Eingang Kreisweg Formauskunft Meldung Tastenverzeichnis Bereich Ganz128; do
  if [[ -e "$koepfe/$innen.hpp" ]]; then echo "the inner header $innen.hpp got installed" >&2; exit 1; fi
done
for raum in qt flaeche pruefstand; do
  if [[ -e "$koepfe/$raum" ]]; then echo "the headers of $raum/ got installed" >&2; exit 1; fi
done
"$quelle/eigenes.sh" "$tmp/prefix" "$tmp/prefix/lib/pkgconfig" "$tmp"
"$quelle/eigenes.sh" --quelle "$quelle/../.." "$tmp"
if grep -rq -E '#\s*include\s*<Q' "$tmp/prefix/include"; then
  echo "an installed header includes Qt" >&2; exit 1
fi
export PKG_CONFIG_PATH="$tmp/prefix/lib/pkgconfig"
# The demo game needs no more than a learner's program does: it builds from the installed
# headers alone (it opens a window, so it is only built).
c++ -Wall -Wextra -Wpedantic -Werror -o "$tmp/spiel" "$quelle/../../game/main.cpp" $(pkg-config --cflags --libs wirkpult)
