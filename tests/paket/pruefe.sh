#!/usr/bin/env bash
# Installs the built project into a fresh prefix, then builds and runs an outside program
# against it, once through the CMake package and once through pkg-config.
set -euo pipefail
bau=$1; quelle=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$bau" --prefix "$tmp/prefix" >/dev/null
cmake -S "$quelle" -B "$tmp/bau" -G Ninja -DCMAKE_PREFIX_PATH="$tmp/prefix" >/dev/null
cmake --build "$tmp/bau" >/dev/null
"$tmp/bau/eigenes"
if grep -rq -E '#\s*include\s*<Q' "$tmp/prefix/include"; then
  echo "an installed header includes Qt" >&2; exit 1
fi
export PKG_CONFIG_PATH="$tmp/prefix/lib/pkgconfig"
c++ -o "$tmp/eigenes-pc" "$quelle/main.cpp" $(pkg-config --cflags --libs --static wirkpult)
"$tmp/eigenes-pc"
