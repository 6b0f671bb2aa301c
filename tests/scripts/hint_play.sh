# The hint and the rewards from the command line: `click //HintButton` marks a free cube, which the
# `cubes` listing shows as hinted; a win pays its gold; the hints taken and the gold are stored and a
# new process reads them back, on the HUD and through `prefs`.
source "$(dirname "$0")/lib.bash"
"$GAME" prefs --prefs "$TMP/prefs.db" set Level_Totalint int 5 || fail "cannot set the level"
cat > "$TMP/hint.txt" <<'SCRIPT'
frames 2
start
frames 1
expect-text //ProgressLabel 27 / 27
expect-text //HintLabel Hint (3 free)
click //HintButton
cubes
expect-text //HintLabel Hint (2 free)
autoplay
wait 3.5
expect-log SDKEventController.Win(5)
expect-text //GoldLabel 10
quit
SCRIPT
run_game 0 --script "$TMP/hint.txt"
hinted="$(grep -c ' hinted$' <<<"$OUT")"
[ "$hinted" = 1 ] || fail "$hinted cubes listed as hinted in: $OUT"
grep -q '^\[info\] cube Levels/Level 5/Cube [0-9]* free hinted$' <<<"$OUT" || fail "the hinted cube is not free: $OUT"
[ "$("$GAME" prefs --prefs "$TMP/prefs.db" get Moneyint)" = 10 ] || fail "Moneyint is not 10"
[ "$("$GAME" prefs --prefs "$TMP/prefs.db" get HintsUsedint)" = 1 ] || fail "HintsUsedint is not 1"

cat > "$TMP/again.txt" <<'SCRIPT'
frames 2
expect-text //GoldLabel 10
expect-text //HintLabel Hint (2 free)
quit
SCRIPT
run_game 0 --script "$TMP/again.txt"
echo "hint play: ok"
