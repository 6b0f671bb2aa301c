# A level file that cannot be read, found when the level is first played: a headless run ends with
# status 2 and one line naming the file, the place and the reason; in a window the play screen offers to
# skip it, and the skip moves the saved level count on without a win.
source "$(dirname "$0")/lib.bash"
cp -r "$CONTENT" "$TMP/content"
first="$(ls "$TMP/content/levels" | sed -n 1p)"
head -c 100 "$CONTENT/levels/$first" >"$TMP/content/levels/$first"
CONTENT="$TMP/content"

printf 'frames 5\ncubes\n' >"$TMP/s.txt"
run_game 2 --script "$TMP/s.txt"
[ "$(grep -c '^\[error\]' <<<"$OUT")" -eq 1 ] || fail "not one error line: $OUT"
expect_out "[error] $TMP/content/levels/$first: 6:1: syntax error"
grep -q "^\[info\] cube " <<<"$OUT" && fail "the run went on past the bad level: $OUT"
# The same for a file far larger than any level: refused without reading it all.
rm "$TMP/content/levels/$first"
truncate -s 65M "$TMP/content/levels/$first"
run_game 2 --script "$TMP/s.txt"
expect_out "[error] $TMP/content/levels/$first: /: larger than 64 MiB"
head -c 100 "$2/levels/$first" >"$TMP/content/levels/$first"

rm -f "$TMP/prefs.db" "$TMP/analytics.jsonl"
printf 'frames 5\nexpect-active Canvas/UnreadableLevel/Panel true\nclick //SkipButton\nframes 30\nexpect-active Canvas/UnreadableLevel/Panel false\ncubes\n' >"$TMP/w.txt"
run_window 0 --script "$TMP/w.txt"
expect_out "[info] cube Levels/Level 2/Cube "
LIST="$("$GAME" prefs --prefs "$TMP/prefs.db" list)"
grep -qP '^Level_Totalint\tint\t2$' <<<"$LIST" || fail "the skip did not move the level count on: $LIST"
grep -q '"complete":true' "$TMP/analytics.jsonl" 2>/dev/null && fail "the skip was reported as a win"
echo "bad level: ok"
