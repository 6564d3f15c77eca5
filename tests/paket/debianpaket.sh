#!/usr/bin/env bash
# The Debian package as scripts/paket makes it, in a build folder of its own: its name and
# fields, dependencies that cover what its programs link (dpkg-shlibdeps) and name packages
# that exist, its files (the library's, the game, every example; no test or benchmark
# program), and its content at work, unpacked into a scratch folder (dpkg -x; nothing is
# installed): the outside program built against it both ways, every program's libraries
# found, and the game up on Qt's offscreen platform.
#   tests/paket/debianpaket.sh QUELLE ARBEITSORDNER
set -euo pipefail
quelle=$1 arbeit=$2
hier=$(cd "$(dirname "$0")" && pwd)
for noetig in dpkg-deb dpkg-shlibdeps dpkg-architecture; do
  command -v "$noetig" >/dev/null || { echo "SKIPPED: $noetig is missing (dpkg-dev)"; exit 77; }
done
scheitern() { echo "$*" >&2; exit 1; }
rm -rf "$arbeit"
mkdir -p "$arbeit"
arbeit=$(realpath "$arbeit")

"$quelle/scripts/paket" "$arbeit/bau" >"$arbeit/paket.log" 2>&1 || { cat "$arbeit/paket.log"; scheitern "scripts/paket failed"; }
deb=$(tail -n 1 "$arbeit/paket.log")
version=$(sed -n 's/^project(wirkpult VERSION \([0-9.]*\).*/\1/p' "$quelle/CMakeLists.txt")
[ "$deb" = "$arbeit/bau/wirkpult_${version}_$(dpkg --print-architecture).deb" ] || scheitern "the package is $deb"

feld() { dpkg-deb -f "$deb" "$1"; }
[ "$(feld Package) $(feld Version) $(feld Section)" = "wirkpult $version devel" ] ||
  scheitern "Package, Version, Section: $(feld Package) $(feld Version) $(feld Section)"
# name (>= version) or name, one a line.
eintraege() { tr ',' '\n' | sed 's/^ *//; s/ *$//' | grep -v '^$'; }
haengt_ab=$(feld Depends | eintraege)
# What a learner's program needs to compile and link besides the package's own files.
for noetig in qt6-base-dev libgl-dev zlib1g-dev; do
  grep -q "^$noetig\( \|$\)" <<<"$haengt_ab" || scheitern "the package does not depend on $noetig: $(feld Depends)"
done
# Every name a package of Debian's, known here (the test machine has them all installed).
for eintrag in $( (feld Depends; echo ,; feld Recommends) | eintraege | cut -d' ' -f1); do
  dpkg-query -W "$eintrag" >/dev/null 2>&1 || scheitern "the package names $eintrag, which is no package installed here"
done

dateien=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./||' | grep -v '/$')
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
erwartet="usr/include/wirkpult/Wirkpult.hpp usr/include/wirkpult/Pruefstand.hpp
  usr/lib/$multiarch/libwirkpult.a usr/lib/$multiarch/cmake/wirkpult/wirkpultConfig.cmake
  usr/lib/$multiarch/cmake/wirkpult/wirkpultTargets.cmake usr/lib/$multiarch/pkgconfig/wirkpult.pc
  usr/bin/wirkpult-spiel"
for beispiel in "$quelle"/examples/*.cpp; do
  erwartet+=" usr/bin/wirkpult-beispiel-$(basename "$beispiel" .cpp)"
done
for datei in $erwartet; do
  grep -qx "$datei" <<<"$dateien" || scheitern "the package holds no $datei"
done
fremd=$(grep '^usr/bin/' <<<"$dateien" | grep -v '^usr/bin/wirkpult-spiel$\|^usr/bin/wirkpult-beispiel-' || true)
[ -z "$fremd" ] || scheitern "the package holds other programs: $fremd"
fremd=$(grep -v '^usr/bin/\|^usr/include/wirkpult/\|^usr/lib/'"$multiarch"'/' <<<"$dateien" || true)
[ -z "$fremd" ] || scheitern "the package holds files outside its folders: $fremd"

wurzel=$arbeit/wurzel
dpkg -x "$deb" "$wurzel"
programme=("$wurzel"/usr/bin/*)
# dpkg-shlibdeps reads a control file from debian/ in its working folder.
mkdir -p "$arbeit/shlibs/debian"
touch "$arbeit/shlibs/debian/control"
braucht=$(cd "$arbeit/shlibs" && dpkg-shlibdeps -O "${programme[@]}" 2>/dev/null | sed -n 's/^shlibs:Depends=//p' | eintraege)
[ -n "$braucht" ] || scheitern "dpkg-shlibdeps found nothing the programs need"
while read -r name rest; do
  gegeben=$(grep "^$name\( \|$\)" <<<"$haengt_ab" || true)
  [ -n "$gegeben" ] || scheitern "the programs need $name $rest, which the package does not depend on"
  mindestens=$(sed -n 's/^(>= \(.*\))$/\1/p' <<<"$rest")
  [ -z "$mindestens" ] && continue
  hat=$(sed -n 's/^[^ ]* (>= \(.*\))$/\1/p' <<<"$gegeben")
  [ -n "$hat" ] && dpkg --compare-versions "$hat" ge "$mindestens" ||
    scheitern "the programs need $name (>= $mindestens), the package asks for: $gegeben"
done <<<"$braucht"

for programm in "${programme[@]}"; do
  fehlt=$(ldd "$programm" | grep 'not found' || true)
  [ -z "$fehlt" ] || scheitern "$(basename "$programm") misses libraries: $fehlt"
done

"$hier/eigenes.sh" "$wurzel/usr" "$wurzel/usr/lib/$multiarch/pkgconfig" "$arbeit"

# No display here: on the offscreen platform the game opens its window and runs until it is
# closed, so three seconds on it is still running.
set +e
QT_QPA_PLATFORM=offscreen timeout 3 "$wurzel/usr/bin/wirkpult-spiel" >"$arbeit/spiel.log" 2>&1
status=$?
set -e
[ "$status" -eq 124 ] || { cat "$arbeit/spiel.log"; scheitern "the unpacked game ended with status $status within 3 s"; }
echo "$(basename "$deb"): fields, dependencies, files; built against and started unpacked"
