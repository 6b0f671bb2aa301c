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
echo "script errors: ok"
