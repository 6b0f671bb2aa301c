# The first level played through the real buttons: the tap-to-start button (which also starts the
# tutorial), the cubes, the win panel and its continue button, then the next level's label.
source "$(dirname "$0")/lib.bash"
cat > "$TMP/play.txt" <<'SCRIPT'
frames 2
expect-text //LevelLabel Level 01
expect-active //PreGamePanel true
expect-active //WinPanel false
click //TapToStart
expect-log Tap to Start Click
expect-active //TapToStart false
expect-active "Tutorial/Hint 1" true
select Levels/Level 1/Cube 1
expect-active "Tutorial/Hint 2" true
wait 2
select Levels/Level 1/Cube 2
wait 2
select Levels/Level 1/Cube 3
wait 5
expect-log SDKEventController.Win(1)
expect-active //WinPanel true
click //ContinueButton
click //ContinueButton
wait 3
expect-log New Level
expect-active //WinPanel false
expect-text //LevelLabel Level 02
expect-active //TapToStart true
expect-active //InGamePanel true
expect-active "Levels/Level 2" true
SCRIPT
run_game 0 --script "$TMP/play.txt"
expect_out "[info] Tap to Start Click"
expect_out "[info] SDKEventController.Start(1)"
expect_out "[info] SDKEventController.Win(1)"
[ "$(grep -c "Win Panel is Created" <<<"$OUT")" = 1 ] || fail "the win panel was initialised more than once: $OUT"
[ "$(grep -c "New Level" <<<"$OUT")" = 2 ] || fail "expected New Level at start and after the reload: $OUT"
if grep -q "\[error\]" <<<"$OUT"; then fail "errors in: $OUT"; fi
echo "ui play: ok"
