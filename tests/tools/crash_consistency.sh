# kill -9 at random moments of a headless run that wins level after level: after every kill the
# preferences open, and the saved level count never goes back.
#   crash_consistency.sh GAME CONTENT [ROUNDS]
set -uo pipefail
GAME="$1"
CONTENT="$2"
ROUNDS="${3:-200}"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

{
  echo "frames 2"
  for _ in $(seq 200); do printf 'start\nautoplay\nwait 4\nclick //ContinueButton\nwait 2.5\n'; done
} > "$TMP/levels.txt"

total() {  # the saved count, 1 (the game's default) while there is none
  local value
  value="$("$GAME" prefs --prefs "$TMP/prefs.db" get Level_Totalint 2>"$TMP/err")"
  case $? in
    0) echo "$value" ;;
    1) [ -s "$TMP/err" ] && fail "the preferences do not open: $(cat "$TMP/err")"; echo 1 ;;
    *) fail "prefs get failed: $(cat "$TMP/err")" ;;
  esac
}

RANDOM=${SEED:-$$}
last=1
for round in $(seq "$ROUNDS"); do
  "$GAME" --headless --content "$CONTENT" --prefs "$TMP/prefs.db" --fixed-dt 0.0166666667 \
    --script "$TMP/levels.txt" >/dev/null 2>&1 &
  pid=$!
  # Anywhere from start-up to some levels in.
  sleep "0.$(printf '%03d' $((RANDOM % 400)))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  now="$(total)" || exit 1
  [[ "$now" =~ ^[0-9]+$ ]] || fail "round $round: the saved count reads '$now'"
  ((now >= last)) || fail "round $round: the saved count went back from $last to $now"
  "$GAME" prefs --prefs "$TMP/prefs.db" list >/dev/null 2>"$TMP/err" || fail "round $round: list failed: $(cat "$TMP/err")"
  [ -s "$TMP/err" ] && fail "round $round: the preferences were not sound: $(cat "$TMP/err")"
  last=$now
done
# After all that, the file still takes a win.
printf 'frames 2\nstart\nautoplay\nwait 4\nquit\n' > "$TMP/one.txt"
"$GAME" --headless --content "$CONTENT" --prefs "$TMP/prefs.db" --fixed-dt 0.0166666667 --script "$TMP/one.txt" \
  >"$TMP/out" 2>&1 || fail "a run after the kills failed: $(cat "$TMP/out")"
after="$(total)" || exit 1
((after == last + 1)) || fail "a win after the kills saved $after, expected $((last + 1))"
echo "crash consistency: $ROUNDS kills, the saved count rose to $last and never went back"
