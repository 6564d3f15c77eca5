#!/usr/bin/env bash
# Builds and runs the outside program beside this file against an installed tree: through the
# CMake package found under PREFIX, and in the plain form a learner types, through the
# pkg-config file in PCORDNER. Both must have taken that tree, not one installed elsewhere on
# the machine; the pkg-config file finds it relative to where it lies.
#   tests/paket/eigenes.sh PREFIX PCORDNER ARBEITSORDNER   (builds in ARBEITSORDNER/eigenes)
set -euo pipefail
hier=$(cd "$(dirname "$0")" && pwd)
prefix=$(realpath "$1") pcordner=$2 arbeit=$3/eigenes

cmake -S "$hier" -B "$arbeit/bau" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
paket=$(sed -n 's/^wirkpult_DIR:PATH=//p' "$arbeit/bau/CMakeCache.txt")
case "$(realpath -m "$paket")" in
  "$prefix"/*) ;;
  *) echo "the CMake package was found in $paket, not under $prefix" >&2; exit 1 ;;
esac
cmake --build "$arbeit/bau" >/dev/null
"$arbeit/bau/eigenes"

export PKG_CONFIG_PATH=$pcordner
koepfe=$(pkg-config --variable=includedir wirkpult)
if [ "$(realpath -m "$koepfe")" != "$prefix/include" ]; then
  echo "pkg-config gives the headers in $koepfe, not in $prefix/include" >&2; exit 1
fi
c++ -o "$arbeit/eigenes-pc" "$hier/main.cpp" $(pkg-config --cflags --libs wirkpult)
"$arbeit/eigenes-pc"
