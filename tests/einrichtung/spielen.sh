#!/usr/bin/env bash
# scripts/spielen in the fresh clone. First on a machine that seems to have no package at all:
# it asks the package manager for the light group, and for nothing that only the tests need.
# Then for real: it builds the game and starts it; the window comes up on a private X server
# with a window manager, and the window manager's close ends the game with status 0.
#   tests/einrichtung/spielen.sh ARBEITSORDNER
set -uo pipefail
source "$(dirname "$0")/gemeinsam.sh" "$1"
for noetig in Xvfb openbox wmctrl xprop; do
  command -v "$noetig" >/dev/null || ueberspringen "$noetig is missing (scripts/abhaengigkeiten)"
done

# A package manager that knows no package, and notes what it is asked to install and fails
# there, which ends scripts/spielen before its build.
attrappe=$arbeit/attrappe
rm -rf "$attrappe"
mkdir -p "$attrappe"
printf '#!/bin/sh\nexit 1\n' >"$attrappe/dpkg-query"
printf '#!/bin/sh\n[ "$1" = update ] && exit 0\necho "$@" >>"%s/verlangt"\nexit 1\n' "$attrappe" >"$attrappe/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$attrappe/sudo"
chmod +x "$attrappe"/*
PATH="$attrappe:$PATH" "$klon/scripts/spielen" >"$attrappe/spielen.log" 2>&1 &&
  scheitern "scripts/spielen went on although its packages could not be installed"
[ -s "$attrappe/verlangt" ] || { cat "$attrappe/spielen.log"; scheitern "scripts/spielen asked for no package"; }
verlangt=$(tr ' ' '\n' <"$attrappe/verlangt" | grep -v '^-' | grep -vx install | sort)
leicht=$("$klon/scripts/abhaengigkeiten" --liste spielen | sort)
[ "$verlangt" = "$leicht" ] ||
  scheitern "scripts/spielen asked for $(echo $verlangt), not for the light group: $(echo $leicht)"
# What the tests alone need, each far more than the build: none of it in the light group.
for nur_pruefen in wine64 g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix clang libclang-rt-14-dev \
                   libbenchmark-dev libgtest-dev googletest xvfb xdotool sway imagemagick; do
  if grep -qx -- "$nur_pruefen" <<<"$leicht"; then scheitern "the light group holds $nur_pruefen"; fi
done

# The real run. Xvfb picks a free display and writes its number to fd 3 once it takes clients.
ablage=$arbeit/spielen
rm -rf "$ablage"
mkdir -p "$ablage"
xvfb="" wm="" spiel=""
aufraeumen() {
  for pid in $spiel $wm $xvfb; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
}
trap aufraeumen EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$ablage/anzeige" 2>"$ablage/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$ablage/anzeige" ] && break; sleep 0.1; done
[ -s "$ablage/anzeige" ] || { cat "$ablage/xvfb.log"; scheitern "Xvfb did not start"; }
export DISPLAY=":$(head -n 1 "$ablage/anzeige")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$ablage/openbox.log" 2>&1 &
wm=$!
wm_laeuft() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _ in $(seq 100); do wm_laeuft && break; sleep 0.1; done
wm_laeuft || { cat "$ablage/openbox.log"; scheitern "openbox did not start"; }

"$klon/scripts/spielen" >"$ablage/spielen.log" 2>&1 &
spiel=$!
# The build comes first: on two cores some five to ten minutes, more while other tests build
# beside it. Waited for while scripts/spielen runs, up to a little less than the test's limit.
fenster=""
for _ in $(seq 10000); do
  fenster=$(wmctrl -l 2>/dev/null | awk '$4 == "Wirkpult" && NF == 4 { print $1 }')
  [ -n "$fenster" ] && break
  kill -0 "$spiel" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$fenster" ]; then
  cat "$ablage/spielen.log"
  scheitern "no window titled Wirkpult came up; scripts/spielen $(kill -0 "$spiel" 2>/dev/null && echo still runs || echo ended)"
fi
sleep 1
wmctrl -i -c "$fenster"
for _ in $(seq 100); do kill -0 "$spiel" 2>/dev/null || break; sleep 0.1; done
kill -0 "$spiel" 2>/dev/null && scheitern "the game still runs 10 s after its window was closed"
wait "$spiel"
status=$?
spiel=""
[ "$status" -eq 0 ] || { cat "$ablage/spielen.log"; scheitern "the game ended with status $status after the close"; }
echo "scripts/spielen: light group only, the window came up, the close ended it with 0"
