#!/usr/bin/env bash
# The Wayland tests in a tree that only its owner, root, may enter (a folder of mode 700), as
# containers and CI runners keep theirs; the unprivileged user als-nutzer runs them as cannot
# read it. The test program and the programs it starts are copied into ORDNER, where the
# program was built to look for them and to write its logs, and run through als-nutzer. They
# pass; the folder stays as closed as it was, nothing in it the other user's; the logs and
# screenshots arrive in ORDNER/ablage. Skipped unless run as root: there is no other user then.
#   tests/wayland/nur-eigner.sh ORDNER TESTPROGRAMM PROGRAMM...
set -euo pipefail
hier=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: the tests run as their own user, who reads the tree; only as root do they switch"
  exit 77
fi
ordner=$1
shift
rm -rf "$ordner"
mkdir -m 700 "$ordner"
for p in "$@"; do cp -L "$p" "$ordner/"; done
testprogramm=$ordner/$(basename "$1")
shift
mit=()
for p in "$@"; do mit+=(--mit "$ordner/$(basename "$p")"); done

status=0
"$hier/als-nutzer" "${mit[@]}" "$ordner/ablage" "$testprogramm" || status=$?
[ "$status" -eq 0 ] || exit "$status"

scheitern() {
  echo "$*" >&2
  exit 1
}
[ "$(stat -c %a "$ordner")" = 700 ] || scheitern "$ordner is now of mode $(stat -c %a "$ordner"), not 700"
fremd=$(find "$ordner" ! -user root)
[ -z "$fremd" ] || scheitern "files in $ordner belong to another user than root:"$'\n'"$fremd"
for teil in Spiel Tastennamen Zeigerklick; do
  compgen -G "$ordner/ablage/$teil*.sway.log" >/dev/null || scheitern "no sway log of the test $teil in $ordner/ablage"
done
echo "the Wayland tests ran from a folder only root may enter; it stayed closed, and the logs arrived in it"
