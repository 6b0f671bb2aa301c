# A script stops at its first command that cannot be carried out, naming the line; comments are skipped.
source "$(dirname "$0")/lib.bash"
check() {  # check STATUS EXPECTED_TEXT SCRIPT
  printf '%s\n' "$3" > "$TMP/s.txt"
  run_game "$1" --script "$TMP/s.txt"
  expect_out "$2"
}
check 1 "[error] script:3: unknown command 'jump'" $'# a comment\nframes 1\njump 3\nframes 1'
check 1 "[error] script:1: frames: 'ten' is not a frame count" 'frames ten'
check 1 "[error] script:2: expect-log: no log line containing 'never said'" $'frames 1\nexpect-log never said'
check 1 "[error] script:1: expect-active: no object at 'No/Such'" 'expect-active No/Such true'
check 1 "[error] script:2: wait: the time scale is 0" $'time-scale 0\nwait 1'
check 1 "[error] script:1: screenshot: needs the GL renderer: run without --headless" "screenshot $TMP/x.png"
check 0 "SDKEventController.Start(1)" $'frames 3 # trailing comment\n\n   # indented comment\nexpect-active "Levels/Level 1" true\nstart\nquit\njump'
# quit ends the run before the bad line that follows it
# Time that cannot be run: a scale past any use, and a wait that a tiny scale would make endless.
check 1 "[error] script:1: time-scale: '1e300' is not a time scale" 'time-scale 1e300'
check 1 "[error] script:2: wait: 0.1 s at time scale 1e-45 would take" $'time-scale 1e-45\nwait 0.1'
# An error line echoes at most a bounded part of a long argument.
long="$(head -c 100000 /dev/zero | tr '\0' x)"
check 1 "bytes in all)" "expect-log $long"
line="$(grep -F '[error] script:1:' <<<"$OUT")"
[ "${#line}" -lt 1000 ] || fail "the error line echoes ${#line} characters"

# Command-line values the game cannot use are refused with status 2, never read as something else.
refused() {  # refused OPTION VALUE
  OUT="$("$GAME" --headless --content "$CONTENT" --prefs "$TMP/prefs.db" --script "$TMP/s.txt" "$@" 2>&1)"
  local got=$?
  [ "$got" -eq 2 ] || fail "exit status $got, expected 2, for: $* -- output:"$'\n'"$OUT"
}
printf 'quit\n' > "$TMP/s.txt"
for dt in nan inf -1 0 1e39; do refused --fixed-dt "$dt"; done
for seed in -1 18446744073709551616 1.5 ''; do refused --seed "$seed"; done
refused --prefs ''
OUT="$("$GAME" prefs --prefs '' list 2>&1)"; [ $? -eq 2 ] || fail "prefs --prefs '' must be refused"
OUT="$("$GAME" --headless --content "$CONTENT" --prefs "$TMP/prefs.db" --script "$TMP" 2>&1)"
[ $? -eq 2 ] || fail "a folder given as the script must be refused: $OUT"
run_game 0 --seed 18446744073709551615 --script "$TMP/s.txt"
echo "script errors: ok"
