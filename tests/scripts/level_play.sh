# A level played from the command line: the start tap, a blocked tap that only bumps, the cubes in a
# solvable order, the win after the pause, and the saved level count on a fresh preferences file.
source "$(dirname "$0")/lib.bash"
cat > "$TMP/play.txt" <<'SCRIPT'
frames 1
start
expect-log SDKEventController.Start(1)
frames 1
select Levels/Level 1/Cube 2
wait 0.5
cubes
expect-log cube Levels/Level 1/Cube 2 blocked
select Levels/Level 1/Cube 1
wait 2
select Levels/Level 1/Cube 2
wait 2
select Levels/Level 1/Cube 3
wait 2
wait 3
expect-log SDKEventController.Win(1)
SCRIPT
run_game 0 --script "$TMP/play.txt"
expect_out "[info] SDKEventController.Start(1)"
expect_out "[info] SDKEventController.Win(1)"
grep -q "Win(1)" <<<"$(grep -n "Start(1)\|Win(1)" <<<"$OUT" | tail -1)" || fail "Win before Start in: $OUT"
[ "$("$GAME" prefs --prefs "$TMP/prefs.db" get Level_Totalint)" = "2" ] || fail "Level_Totalint is not 2"
LIST="$("$GAME" prefs --prefs "$TMP/prefs.db" list)"
grep -qP '^Level_Totalint\tint\t2$' <<<"$LIST" || fail "prefs list does not show Level_Totalint as int 2: $LIST"
grep -qP '^Levelint\tint\t1$' <<<"$LIST" || fail "prefs list does not show Levelint as int 1: $LIST"
grep -q '"event":"level_finish","level":1,"complete":true' "$TMP/analytics.jsonl" || fail "no finish event"
# The next run plays the second level; autoplay wins it.
run_game 0 --script "$CONTENT/scripts/autoplay.txt"
expect_out "[info] SDKEventController.Start(2)"
expect_out "[info] SDKEventController.Win(2)"
echo "level play: ok"
