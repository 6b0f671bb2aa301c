# Two copies of the game on one save: while the first runs, a second one, headless or in a window, is
# refused with status 2 and one line naming the file and the process that holds it, and stores nothing;
# every win of the first is stored; once it has quit, the next copy plays on from its count. The prefs
# tool still reads the file meanwhile.
source "$(dirname "$0")/lib.bash"
{
  echo "frames 2"
  for _ in 1 2 3; do printf 'start\nautoplay\nwait 4\nclick //ContinueButton\nwait 2.5\n'; done
  echo "quit"
} > "$TMP/wins.txt"
saved() { "$GAME" prefs --prefs "$TMP/prefs.db" get Level_Totalint; }

# The first copy reads its script from a pipe, so it runs, holding the save, until the pipe has its commands.
mkfifo "$TMP/commands"
"$GAME" --headless --content "$CONTENT" --prefs "$TMP/prefs.db" --fixed-dt 0.0166666667 --script - \
  <"$TMP/commands" >"$TMP/first.out" 2>&1 &
first=$!
exec 3>"$TMP/commands"
# It has the lock once its process id is in the lock file (a bound, not a timing: 30 s).
for _ in $(seq 600); do
  [ "$(cat "$TMP/prefs.db.lock" 2>/dev/null)" = "$first" ] && break
  kill -0 "$first" 2>/dev/null || fail "the first copy ended early: $(cat "$TMP/first.out")"
  sleep 0.05
done
[ "$(cat "$TMP/prefs.db.lock" 2>/dev/null)" = "$first" ] || fail "the first copy never took the lock"
echo "frames 2" >&3

run_game 2 --script "$TMP/wins.txt"
expect_out "[error] Zorel Cubes is already open on '$TMP/prefs.db' (process $first): close it to play here"
[ "$(grep -c . <<<"$OUT")" -eq 1 ] || fail "more than the one line: $OUT"
run_window 2 --script "$TMP/wins.txt"
expect_out "Zorel Cubes is already open on '$TMP/prefs.db'"
saved >/dev/null 2>"$TMP/err"
[ $? -le 1 ] && [ ! -s "$TMP/err" ] || fail "the prefs tool cannot read the file while the game runs: $(cat "$TMP/err")"

tail -n +2 "$TMP/wins.txt" >&3
exec 3>&-
wait "$first" || fail "the first copy failed: $(cat "$TMP/first.out")"
[ "$(saved)" = "4" ] || fail "the first copy's three wins stored Level_Total $(saved), expected 4"

run_game 0 --script "$TMP/wins.txt"
[ "$(saved)" = "7" ] || fail "the next copy's three wins stored Level_Total $(saved), expected 7"
echo "save lock: the second copy was refused, and six wins of two copies in turn were all stored"
