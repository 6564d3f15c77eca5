# Shared by the set-up tests, sourced with the work folder as argument: the fresh clone lies
# in klon/ there (einrichtung.Klon), the learner's home for the install recipe in heim/.
arbeit=$1
klon=$arbeit/klon
heim=$arbeit/heim

ueberspringen() {
  echo "SKIPPED: $*"
  exit 77
}
scheitern() {
  echo "$*" >&2
  exit 1
}

[ -d "$klon/.git" ] || ueberspringen "no fresh clone: the source is not a git checkout"
