#!/usr/bin/env bash
# The fixture of the set-up tests: a fresh clone of the source tree's committed state, as a
# newcomer gets it. Skipped where the source is not a git checkout of its own (an unpacked
# archive, a copy, a folder inside another repository).
#   tests/einrichtung/klon.sh QUELLE ARBEITSORDNER
set -euo pipefail
quelle=$(cd "$1" && pwd -P)
arbeit=$2
rm -rf "$arbeit"
if ! oben=$(git -C "$quelle" rev-parse --show-toplevel 2>/dev/null) || [ "$oben" != "$quelle" ] ||
   ! git -C "$quelle" rev-parse -q --verify HEAD >/dev/null; then
  echo "SKIPPED: $quelle is not a git checkout with a commit"
  exit 77
fi
mkdir -p "$arbeit"
git clone -q "$quelle" "$arbeit/klon"
echo "cloned $(git -C "$arbeit/klon" rev-parse --short HEAD)"
