#!/usr/bin/env bash
# scripts/projekt in the fresh clone: it refuses a place that is taken; a project against the
# library the install recipe put in place (einrichtung.Installieren) and one that builds the
# library from the clone's source each build and start with the one command that main.cpp
# names, on Qt's offscreen platform; and the routine it writes runs to its end on the test
# bench.
#   tests/einrichtung/projekt.sh ARBEITSORDNER
set -uo pipefail
source "$(dirname "$0")/gemeinsam.sh" "$1"
hier=$(cd "$(dirname "$0")" && pwd)
prefix=$(realpath -m "$heim/wirkpult")
[ -f "$prefix/lib/pkgconfig/wirkpult.pc" ] || scheitern "nothing installed under $prefix (einrichtung.Installieren)"
projekte=$arbeit/projekte
rm -rf "$projekte"
mkdir -p "$projekte"
projekte=$(realpath "$projekte")

# A place that is taken: a folder with a file in it, a file. Refused in German, untouched.
mkdir "$projekte/voll"
echo "// schon da" >"$projekte/voll/main.cpp"
echo "schon da" >"$projekte/datei"
abbild() { (cd "$projekte" && find "$1" && find "$1" -type f -exec md5sum {} +); }
for platz in voll datei; do
  vorher=$(abbild "$platz")
  meldung=$("$klon/scripts/projekt" "$projekte/$platz" 2>&1)
  status=$?
  [ "$status" -eq 1 ] || scheitern "scripts/projekt on the taken $platz: status $status, not 1 ($meldung)"
  grep -q "kein leerer Ordner" <<<"$meldung" || scheitern "scripts/projekt on the taken $platz said: $meldung"
  [ "$vorher" = "$(abbild "$platz")" ] ||
    scheitern "scripts/projekt changed the taken $platz"
done

# Runs the command that main.cpp names in the project, in a session of its own, until the
# program has started and still runs a second later; then ends the session.
starten() {
  local ordner=$1 befehl
  befehl=$(sed -n 's|^//     \(cmake .*\)$|\1|p' "$ordner/main.cpp")
  [ -n "$befehl" ] || scheitern "main.cpp names no command to build and start"
  (cd "$ordner" && QT_QPA_PLATFORM=offscreen exec setsid $befehl) >"$ordner.log" 2>&1 </dev/null &
  local sitzung=$! laeuft=""
  for _ in $(seq 6000); do
    if ps -o args= -s "$sitzung" | grep -qx "$ordner/build/programm"; then laeuft=1; break; fi
    kill -0 "$sitzung" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$laeuft" ] && sleep 1 && ps -o args= -s "$sitzung" | grep -qx "$ordner/build/programm" || laeuft=""
  kill -- -"$sitzung" 2>/dev/null
  wait "$sitzung" 2>/dev/null
  [ -n "$laeuft" ] || { cat "$ordner.log"; scheitern "'$befehl' in $ordner did not start the program, or it did not stay"; }
}

"$klon/scripts/projekt" "$projekte/installiert" --prefix "$prefix" >/dev/null || scheitern "scripts/projekt --prefix failed"
"$klon/scripts/projekt" "$projekte/quelle" --quelle >/dev/null || scheitern "scripts/projekt --quelle failed"
starten "$projekte/installiert"
starten "$projekte/quelle"
grep -q "^wirkpult_DIR:PATH=$prefix/" "$projekte/installiert/build/CMakeCache.txt" ||
  scheitern "the installed project did not find the library under $prefix"

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
c++ -std=c++20 -DWIRKPULT_OHNE_MAIN -o "$projekte/pruefstand" "$hier/vorlage_pruefstand.cpp" \
  "$projekte/installiert/main.cpp" $(pkg-config --cflags --libs wirkpult) || scheitern "the bench form does not build"
"$projekte/pruefstand" || scheitern "the template's routine failed on the bench"
echo "scripts/projekt: refuses a taken place; both forms build and start with their presets"
