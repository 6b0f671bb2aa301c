# Stars and hearts played from a script: a clean win shows three stars on the win card; on a level made
# hard (its file gives three hearts), three bumps on a blocked cube open the Lose panel, report the loss
# and save nothing, and Retry brings the level back.
source "$(dirname "$0")/lib.bash"
cp -r "$CONTENT" "$TMP/c"
FILE="$(ls "$TMP"/c/levels/002-*.json)"
sed -i '0,/"name"/s/\("name": [^,]*,\)/\1\n  "hearts": 3,/' "$FILE"
grep -q '"hearts": 3' "$FILE" || fail "could not make level 2 hard"
"$GAME" prefs --prefs "$TMP/prefs.db" set Level_Totalint int 3 || fail "cannot set the level"
cat > "$TMP/win.txt" <<'SCRIPT'
frames 2
expect-active //HardMark false
expect-active "Canvas/InGamePanel/HeartsFrame/Content" false
click //TapToStart
autoplay
wait 2.2
expect-active //WinPanel true
expect-active "Canvas/WinPanel/Card/Stars/Star 3/Fill" false
wait 1.5
expect-active "Canvas/WinPanel/Card/Stars/Star 1/Fill" true
expect-active "Canvas/WinPanel/Card/Stars/Star 2/Fill" true
expect-active "Canvas/WinPanel/Card/Stars/Star 3/Fill" true
SCRIPT
OUT="$("$GAME" --headless --content "$TMP/c" --prefs "$TMP/prefs.db" --fixed-dt 0.0166666667 --script "$TMP/win.txt" 2>&1)" ||
  fail "the clean win: $OUT"
[ "$("$GAME" prefs --prefs "$TMP/prefs.db" get Stars3int)" = 3 ] || fail "three stars were not kept for level 3"

"$GAME" prefs --prefs "$TMP/prefs.db" set Level_Totalint int 2 || fail "cannot set the level"
cat > "$TMP/lose.txt" <<'SCRIPT'
frames 2
expect-active //HardMark true
expect-text //HeartsLabel 3
click //TapToStart
select Levels/Level 2/Cube 3
wait 0.6
select Levels/Level 2/Cube 3
wait 0.6
expect-text //HeartsLabel 1
select Levels/Level 2/Cube 3
wait 2.5
expect-log SDKEventController.Lose(2)
expect-active //LosePanel true
expect-active //KeepGoingButton false
wait 1
click //RetryButton
wait 3
expect-active //LosePanel false
expect-active "Levels/Level 2" true
expect-text //HeartsLabel 3
expect-active //TapToStart true
SCRIPT
OUT="$("$GAME" --headless --content "$TMP/c" --prefs "$TMP/prefs.db" --fixed-dt 0.0166666667 --script "$TMP/lose.txt" 2>&1)" ||
  fail "the hard level: $OUT"
[ "$(grep -c "SDKEventController.Lose" <<<"$OUT")" = 1 ] || fail "the loss was not reported once: $OUT"
[ "$("$GAME" prefs --prefs "$TMP/prefs.db" get Level_Totalint)" = 2 ] || fail "a loss moved the level count"
"$GAME" prefs --prefs "$TMP/prefs.db" get Stars2int >/dev/null && fail "a loss kept stars"
if grep -q "\[error\]" <<<"$OUT"; then fail "errors in: $OUT"; fi
echo "hard level play: ok"
