# Every level of the game, in play order, won in one run as a player would: the start tap, each cube
# tapped in the order `zorel-levels solve` gives, the win, and the continue button to the next level.
# The game plays every level file of content/levels/, in the files' name order.
source "$(dirname "$0")/lib.bash"
LEVELS="$(dirname "$GAME")/zorel-levels"
[ -x "$LEVELS" ] || fail "no level tool at $LEVELS"

mapfile -t listed < <(cd "$CONTENT" && ls levels/*.json | LC_ALL=C sort)
((${#listed[@]} >= 30)) || fail "only ${#listed[@]} levels"

{
  echo "frames 2"
  for k in "${!listed[@]}"; do
    n=$((k + 1))
    order="$("$LEVELS" solve "$CONTENT/${listed[$k]}" | sed -n 's/^order: //p')"
    [ -n "$order" ] || fail "no solution for ${listed[$k]}"
    echo "expect-active \"Levels/Level $n\" true"
    echo "start"
    echo "expect-log SDKEventController.Start($n)"
    # One tap a frame, as fast as a player could.
    for id in $order; do printf "select Levels/Level %s/Cube %s\nframes 1\n" "$n" "$id"; done
    # The last slide takes 1.5 s, the win panel comes 2 s after the level empties.
    echo "wait 3.6"
    echo "expect-log SDKEventController.Win($n)"
    echo "wait 1"
    echo "click //ContinueButton"
    echo "wait 1.5"
  done
  echo "quit"
} > "$TMP/play.txt"
run_game 0 --script "$TMP/play.txt"
if grep -q "\[error\]" <<<"$OUT"; then fail "errors in: $OUT"; fi
[ "$("$GAME" prefs --prefs "$TMP/prefs.db" get Level_Totalint)" = "$((${#listed[@]} + 1))" ] || fail "Level_Totalint did not advance once per level"
echo "levels play: ok (${#listed[@]} levels)"
