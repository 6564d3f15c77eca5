#!/usr/bin/env bash
# Builds and runs the outside program beside this file: against an installed tree, through the
# CMake package found under PREFIX and in the plain form a learner types, through the
# pkg-config file in PCORDNER; or against the library's source tree QUELLE, which the
# program's build takes in with add_subdirectory. The CMake builds run twice, once setting no
# C++ standard and once C++17: the library's target carries the C++20 its headers need. The
# installed forms must have taken that tree, not one installed elsewhere on the machine; the
# pkg-config file finds it relative to where it lies.
#   tests/paket/eigenes.sh PREFIX PCORDNER ARBEITSORDNER   (builds in ARBEITSORDNER/eigenes)
#   tests/paket/eigenes.sh --quelle QUELLE ARBEITSORDNER   (builds in ARBEITSORDNER/eigenes-quelle)
set -euo pipefail
hier=$(cd "$(dirname "$0")" && pwd)

# Configures, builds and runs the program in $1 for each standard (none, then 17), with the
# further arguments given to cmake.
cmake_bauen() {
  local bau=$1 standard
  shift
  for standard in "" 17; do
    local ordner=$bau/std${standard:-ohne} std=()
    [ -n "$standard" ] && std=(-DCMAKE_CXX_STANDARD="$standard")
    cmake -S "$hier" -B "$ordner" -G Ninja "${std[@]}" "$@" >/dev/null
    cmake --build "$ordner" -j 6 >"$ordner.log" 2>&1 ||
      { cat "$ordner.log"; echo; echo "the program does not build with the C++ standard ${standard:-unset}" >&2; exit 1; }
    "$ordner/eigenes"
  done
}

if [ "$1" = --quelle ]; then
  cmake_bauen "$3/eigenes-quelle" -DWIRKPULT_QUELLE="$(realpath "$2")"
  exit 0
fi

prefix=$(realpath "$1") pcordner=$2 arbeit=$3/eigenes
cmake_bauen "$arbeit/bau" -DCMAKE_PREFIX_PATH="$prefix"
for paket in "$arbeit"/bau/std*/CMakeCache.txt; do
  paket=$(sed -n 's/^wirkpult_DIR:PATH=//p' "$paket")
  case "$(realpath -m "$paket")" in
    "$prefix"/*) ;;
    *) echo "the CMake package was found in $paket, not under $prefix" >&2; exit 1 ;;
  esac
done

export PKG_CONFIG_PATH=$pcordner
koepfe=$(pkg-config --variable=includedir wirkpult)
if [ "$(realpath -m "$koepfe")" != "$prefix/include" ]; then
  echo "pkg-config gives the headers in $koepfe, not in $prefix/include" >&2; exit 1
fi
# No -std= of its own: the pkg-config file's Cflags carry the one the headers need.
c++ -o "$arbeit/eigenes-pc" "$hier/main.cpp" $(pkg-config --cflags --libs wirkpult)
"$arbeit/eigenes-pc"
