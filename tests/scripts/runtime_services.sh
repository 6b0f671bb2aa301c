# The boot scene's services in a real run: the frame-rate label only with --show-fps, and the offline time
# stamp that a run leaves in the preferences for the next one.
source "$(dirname "$0")/lib.bash"
cat > "$TMP/hidden.txt" <<'SCRIPT'
frames 2
expect-active //FPSCounter false
SCRIPT
run_game 0 --script "$TMP/hidden.txt"

# 1/60 s frames: every refresh averages to exactly sixty.
cat > "$TMP/shown.txt" <<'SCRIPT'
frames 2
expect-active //FPSCounter true
wait 1
expect-text //FPSCounter 60 FPS
start
select Levels/Level 1/Cube 1
frames 1
expect-active //Pool__Spark true
focus lost
quit
SCRIPT
run_game 0 --show-fps --script "$TMP/shown.txt"
if grep -q "\[error\]" <<<"$OUT"; then fail "errors in: $OUT"; fi

stamp="$("$GAME" prefs --prefs "$TMP/prefs.db" get OfflineTime_TimeStamp)" || fail "no offline time stamp"
[[ "$stamp" =~ ^[0-9]{2}/[0-9]{2}/[0-9]{4}\ [0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || fail "stamp in the wrong form: $stamp"
echo "runtime services: ok"
