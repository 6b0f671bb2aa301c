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
# run_window EXPECTED_STATUS ARGS...: the same with the window, drawn by SDL's offscreen driver.
run_window() {
  local want="$1"; shift
  OUT="$(SDL_VIDEODRIVER=offscreen "$GAME" --content "$CONTENT" --prefs "$TMP/prefs.db" --fixed-dt 0.0166666667 "$@" 2>&1)"
  local got=$?
  [ "$got" -eq "$want" ] || fail "exit status $got, expected $want, for: $* -- output:"$'\n'"$OUT"
}
# png_size FILE: prints WIDTHxHEIGHT from a PNG's header, failing when FILE is no PNG.
png_size() {
  [ "$(head -c 8 "$1" | xxd -p)" = "89504e470d0a1a0a" ] || fail "$1 is not a PNG"
  local w h
  w=$((16#$(tail -c +17 "$1" | head -c 4 | xxd -p)))
  h=$((16#$(tail -c +21 "$1" | head -c 4 | xxd -p)))
  echo "${w}x${h}"
}
expect_out() { grep -qF -- "$1" <<<"$OUT" || fail "no line with '$1' in:"$'\n'"$OUT"; }
