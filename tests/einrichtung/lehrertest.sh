#!/usr/bin/env bash
# The README's teacher's project in the fresh clone, as it stands between its markers
# <!-- lehrertest --> and <!-- /lehrertest -->: its CMakeLists.txt and its command, with the
# learner's home in the work folder and the library the install recipe put there
# (einrichtung.Installieren). The learner's file keeps its score in a global variable; the
# teacher's two tests each assume a fresh start. Under ctest both pass, each in a process of
# its own. The test program started itself runs them in one process, where the second finds
# the first one's point and fails: what the README's way guards against, and the proof that
# the learner's global does carry over.
#   tests/einrichtung/lehrertest.sh ARBEITSORDNER
set -uo pipefail
source "$(dirname "$0")/gemeinsam.sh" "$1"
hier=$(cd "$(dirname "$0")" && pwd)
[ -f "$heim/wirkpult/lib/cmake/wirkpult/wirkpultConfig.cmake" ] ||
  scheitern "nothing installed under $heim/wirkpult (einrichtung.Installieren)"

# Between the markers: the fenced CMake code is the file, the indented line the command.
abschnitt=$(sed -n '/^<!-- lehrertest -->$/,/^<!-- \/lehrertest -->$/p' "$klon/README.md")
cmake_datei=$(awk '/^```cmake$/ { drin = 1; next } /^```$/ { drin = 0 } drin' <<<"$abschnitt")
befehl=$(awk '/^```/ { zaun = !zaun; next } !zaun && /^    [^ ]/ { sub(/^    /, ""); print }' <<<"$abschnitt")
[ -n "$cmake_datei" ] && [ -n "$befehl" ] ||
  scheitern "README.md has no CMakeLists.txt and command for teachers between <!-- lehrertest --> and <!-- /lehrertest -->"

ordner=$arbeit/lehrertest
rm -rf "$ordner"
mkdir -p "$ordner/lernender"
printf '%s\n' "$cmake_datei" >"$ordner/CMakeLists.txt"
cp "$hier/lehrertest.cpp" "$ordner/test.cpp"
cp "$hier/lehrertest_lernender.cpp" "$ordner/lernender/main.cpp"

(cd "$ordner" && HOME=$heim bash -euo pipefail -c "$befehl") >"$ordner.log" 2>&1 ||
  { cat "$ordner.log"; scheitern "the teacher's command failed: $befehl"; }
grep -q "100% tests passed, 0 tests failed out of 2$" "$ordner.log" ||
  { cat "$ordner.log"; scheitern "ctest did not run the teacher's two tests, each passing"; }

"$ordner/build/aufgabe-test" >"$ordner/ein-prozess.log" 2>&1 &&
  scheitern "the teacher's tests in one process passed: the learner's global did not carry over, so ctest's own processes show nothing"
grep -q "FAILED  ] Aufgabe.ZweiTrefferZweiPunkte" "$ordner/ein-prozess.log" &&
  ! grep -q "FAILED  ] Aufgabe.EinTrefferEinPunkt" "$ordner/ein-prozess.log" ||
  { cat "$ordner/ein-prozess.log"; scheitern "in one process, not the second test alone failed"; }
echo "the README's teacher's project: under ctest both tests pass, in one process the second fails"
