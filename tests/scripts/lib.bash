# Shared by the scripted runs: $1 is the game executable, $2 the content directory.
set -uo pipefail
GAME="$1"
CONTENT="$2"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# run_game EXPECTED_STATUS ARGS...: runs the game, keeps its output in $OUT.
run_game() {
  local want="$1"; shift
  OUT="$("$GAME" --headless --content "$CONTENT" --prefs "$TMP/prefs.db" --fixed-dt 0.0166666667 "$@" 2>&1)"
  local got=$?
  [ "$got" -eq "$want" ] || fail "exit status $got, expected $want, for: $* -- output:"$'\n'"$OUT"
}
expect_out() { grep -qF -- "$1" <<<"$OUT" || fail "no line with '$1' in:"$'\n'"$OUT"; }
