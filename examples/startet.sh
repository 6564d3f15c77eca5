#!/usr/bin/env bash
# Starts one example program in a private X server, checks that its window opens and that it
# is still running two seconds later, then ends it. Exit 77 (skipped) without Xvfb.
#   examples/startet.sh build/spiel/examples/beispiel-ziehen
set -uo pipefail
programm=$1
command -v Xvfb >/dev/null || { echo "Xvfb missing (Debian package xvfb)"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool missing (Debian package xdotool)"; exit 77; }

ablage=$(mktemp -d)
xvfb=""
prog=""
aufraeumen() {
  [ -n "$prog" ] && kill "$prog" 2>/dev/null && wait "$prog" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$ablage"
}
trap aufraeumen EXIT

# The server picks a free display and writes its number to the pipe.
mkfifo "$ablage/nummer"
Xvfb -displayfd 3 -screen 0 800x700x24 -noreset -nolisten tcp 3>"$ablage/nummer" 2>"$ablage/xvfb.log" &
xvfb=$!
read -r -t 10 nummer <"$ablage/nummer" || { echo "Xvfb did not start:"; cat "$ablage/xvfb.log"; exit 1; }
export DISPLAY=":$nummer"

"$programm" >"$ablage/ausgabe.log" 2>&1 &
prog=$!
for _ in $(seq 300); do  # up to 30 s on a loaded machine
  xdotool search --name '^Wirkpult$' >/dev/null 2>&1 && break
  sleep 0.1
done
if ! xdotool search --name '^Wirkpult$' >/dev/null 2>&1; then
  echo "no window titled Wirkpult on $DISPLAY; the program is $(kill -0 "$prog" 2>/dev/null && echo running || echo gone); its output:"
  cat "$ablage/ausgabe.log"
  exit 1
fi
sleep 2
if ! kill -0 "$prog" 2>/dev/null; then
  wait "$prog"
  echo "the program ended by itself (status $?):"
  cat "$ablage/ausgabe.log"
  prog=""
  exit 1
fi
echo "$(basename "$programm") runs"
