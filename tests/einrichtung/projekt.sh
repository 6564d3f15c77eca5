#!/usr/bin/env bash
# scripts/projekt in the fresh clone: it refuses a place that is taken. With nothing installed
# (an empty home, no --prefix) it writes the project that builds the library from the clone's
# source, as --quelle does, and says so in German; that project builds and starts with the one
# command main.cpp names, on Qt's offscreen platform, and no English CMake error reaches the
# learner. A --prefix where nothing is installed is refused in German, nothing written. Made
# again with --prefix of what the install recipe put in place (einrichtung.Installieren), the
# same folder becomes the installed form's project, the learner's main.cpp kept, and builds
# and starts against that; a project whose CMake files the learner changed is not made again.
# The routine the template holds runs to its end on the test bench.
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

# Nothing installed where a beginner's first project looks: the library is built within it.
leer=$projekte/leer
mkdir -p "$leer"
system=""
for d in /usr/lib/cmake/wirkpult /usr/lib/*/cmake/wirkpult /usr/local/lib/cmake/wirkpult; do
  [ -d "$d" ] && system=$d
done
meldung=$(HOME=$leer "$klon/scripts/projekt" "$projekte/ohne/projekt" 2>&1 >/dev/null) ||
  scheitern "scripts/projekt with nothing installed failed: $meldung"
"$klon/scripts/projekt" "$projekte/quelle/projekt" --quelle >/dev/null || scheitern "scripts/projekt --quelle failed"
if [ -n "$system" ]; then
  echo "wirkpult is installed under $system: the project with nothing installed is not tried"
else
  grep -q "installiert: das Projekt baut die Bibliothek aus" <<<"$meldung" ||
    scheitern "scripts/projekt with nothing installed said: $meldung"
  for datei in main.cpp CMakeLists.txt CMakePresets.json; do
    cmp -s "$projekte/ohne/projekt/$datei" "$projekte/quelle/projekt/$datei" ||
      scheitern "with nothing installed, $datei is not that of --quelle"
  done
fi
# A prefix given by hand that holds nothing: refused at once, in German, nothing written.
meldung=$("$klon/scripts/projekt" "$projekte/falsch" --prefix "$leer/wirkpult" 2>&1)
status=$?
[ "$status" -eq 1 ] || scheitern "scripts/projekt --prefix on an empty prefix: status $status, not 1 ($meldung)"
grep -q "ist wirkpult nicht installiert; nichts geschrieben" <<<"$meldung" ||
  scheitern "scripts/projekt --prefix on an empty prefix said: $meldung"
[ ! -e "$projekte/falsch" ] || scheitern "scripts/projekt --prefix on an empty prefix wrote $projekte/falsch"

englisch() {
  ! grep -n "CMake Error\|Could not find a package configuration" "$1.log" ||
    scheitern "an English CMake error reached the learner in $1"
}
starten "$projekte/ohne/projekt"
englisch "$projekte/ohne/projekt"

# The learner changed main.cpp and installed the library meanwhile: made again with its
# prefix, the project is the installed form's, and main.cpp is theirs.
echo "// meine Aenderung" >>"$projekte/ohne/projekt/main.cpp"
vorher=$(md5sum <"$projekte/ohne/projekt/main.cpp")
"$klon/scripts/projekt" "$projekte/installiert/projekt" --prefix "$prefix" >/dev/null || scheitern "scripts/projekt --prefix failed"
meldung=$("$klon/scripts/projekt" "$projekte/ohne/projekt" --prefix "$prefix" 2>&1) ||
  scheitern "scripts/projekt did not make its own project again with --prefix: $meldung"
[ "$vorher" = "$(md5sum <"$projekte/ohne/projekt/main.cpp")" ] || scheitern "making the project again changed main.cpp"
for datei in CMakeLists.txt CMakePresets.json; do
  cmp -s "$projekte/ohne/projekt/$datei" "$projekte/installiert/projekt/$datei" ||
    scheitern "made again with --prefix, $datei is not that of a new --prefix project"
done
starten "$projekte/ohne/projekt"
englisch "$projekte/ohne/projekt"
grep -q "^wirkpult_DIR:PATH=$prefix/" "$projekte/ohne/projekt/build/CMakeCache.txt" ||
  scheitern "the project made again did not find the library under $prefix"

# CMake files the learner changed are theirs: not made again, said how, nothing touched.
echo "# meins" >>"$projekte/ohne/projekt/CMakeLists.txt"
vorher=$(abbild ohne)
meldung=$("$klon/scripts/projekt" "$projekte/ohne/projekt" --quelle 2>&1)
status=$?
[ "$status" -eq 1 ] || scheitern "scripts/projekt on a changed project: status $status, not 1 ($meldung)"
grep -q "nicht mehr, wie scripts/projekt sie schrieb" <<<"$meldung" ||
  scheitern "scripts/projekt on a changed project said: $meldung"
[ "$vorher" = "$(abbild ohne)" ] || scheitern "scripts/projekt changed the changed project"

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
c++ -std=c++20 -DWIRKPULT_OHNE_MAIN -o "$projekte/pruefstand" "$hier/vorlage_pruefstand.cpp" \
  "$projekte/installiert/projekt/main.cpp" $(pkg-config --cflags --libs wirkpult) || scheitern "the bench form does not build"
"$projekte/pruefstand" || scheitern "the template's routine failed on the bench"
echo "scripts/projekt: refuses a taken place; with nothing installed the project builds the library and starts; made again with --prefix it starts against the installed one"
