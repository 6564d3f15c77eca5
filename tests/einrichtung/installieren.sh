#!/usr/bin/env bash
# The README's install recipe in the fresh clone, run as it stands between its markers
# <!-- installieren --> and <!-- /installieren -->, with the learner's home in the work folder.
# Its build folder was configured before as a developer's (Debug, tests and all): the recipe
# still builds the library alone, in Release, and installs the headers, the library, the CMake
# package and the pkg-config file, without the game, and prints no warning.
#   tests/einrichtung/installieren.sh ARBEITSORDNER
set -uo pipefail
source "$(dirname "$0")/gemeinsam.sh" "$1"

rezept=$(sed -n '/^<!-- installieren -->$/,/^<!-- \/installieren -->$/p' "$klon/README.md" | grep -v '^<!--\|^```')
[ -n "$rezept" ] || scheitern "README.md has no install recipe between <!-- installieren --> and <!-- /installieren -->"
bau=$(grep -o -- '-B [^ ]*' <<<"$rezept" | head -n 1 | cut -c4-)
[ -n "$bau" ] || scheitern "the install recipe names no build folder (-B): $rezept"
bau=$klon/$bau

rm -rf "$bau"
cmake -S "$klon" -B "$bau" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWIRKPULT_TESTS=ON -DWIRKPULT_BENCH=ON \
  -DWIRKPULT_EXAMPLES=ON >"$arbeit/vorher.log" 2>&1 || { cat "$arbeit/vorher.log"; scheitern "the earlier configuration failed"; }

rm -rf "$heim"
mkdir -p "$heim"
(cd "$klon" && HOME=$heim bash -euo pipefail -c "$rezept") >"$arbeit/rezept.log" 2>&1 ||
  { cat "$arbeit/rezept.log"; scheitern "the install recipe failed:"$'\n'"$rezept"; }

# A learner takes a warning for an error: the recipe's configure and build print none.
warnungen=$(grep -in 'warning' "$arbeit/rezept.log" || true)
[ -z "$warnungen" ] || scheitern "the install recipe printed warnings (rezept.log):"$'\n'"$warnungen"

for eintrag in CMAKE_BUILD_TYPE:STRING=Release WIRKPULT_TESTS:BOOL=OFF WIRKPULT_BENCH:BOOL=OFF \
               WIRKPULT_EXAMPLES:BOOL=OFF; do
  grep -qx -- "$eintrag" "$bau/CMakeCache.txt" ||
    scheitern "the recipe's build is not $eintrag: $(grep "^${eintrag%%:*}:" "$bau/CMakeCache.txt")"
done
[ -f "$bau/libwirkpult.a" ] || scheitern "the recipe built no library in $bau"
programme=$(find "$bau" -name CMakeFiles -prune -o -type f -executable -print)
[ -z "$programme" ] || scheitern "the recipe built programs besides the library:"$'\n'"$programme"

prefix=$heim/wirkpult
for datei in include/wirkpult/Wirkpult.hpp include/wirkpult/Pruefstand.hpp lib/libwirkpult.a \
             lib/cmake/wirkpult/wirkpultConfig.cmake lib/cmake/wirkpult/wirkpultTargets.cmake \
             lib/pkgconfig/wirkpult.pc; do
  [ -f "$prefix/$datei" ] || scheitern "the recipe installed no $datei under $prefix"
done
[ ! -e "$prefix/bin" ] || scheitern "the recipe installed programs: $(ls "$prefix/bin")"
echo "the install recipe built the library alone in Release and installed it under \$HOME/wirkpult"
