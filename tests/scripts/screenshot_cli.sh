# Screenshots from the command line and from a script, drawn by the window's renderer; a headless run
# has nothing to draw with and says so.
source "$(dirname "$0")/lib.bash"
run_window 0 --screenshot "$TMP/first.png"
[ "$(png_size "$TMP/first.png")" = 720x1280 ] || fail "default screenshot size: $(png_size "$TMP/first.png")"
# It shows the level: its cubes have taken their colours.
VIVID=$(python3 "$(dirname "$0")/png_colourful.py" "$TMP/first.png") || fail "cannot read first.png"
[ "$VIVID" -gt 2000 ] || fail "the screenshot shows no coloured cube ($VIVID vivid pixels)"

printf 'frames 3\nscreenshot %s/a.png\nclick //TapToStart\nframes 3\nscreenshot %s/b.png\n' "$TMP" "$TMP" > "$TMP/s.txt"
run_window 0 --size 360x640 --script "$TMP/s.txt" --screenshot "$TMP/end.png"
for f in a b end; do
  [ "$(png_size "$TMP/$f.png")" = 360x640 ] || fail "$f.png is $(png_size "$TMP/$f.png"), expected 360x640"
done
cmp -s "$TMP/a.png" "$TMP/b.png" && fail "the start tap changed nothing on the screen"
# The closing picture is of what the script left, the cubes still in play, not of the quit step's world.
VIVID=$(python3 "$(dirname "$0")/png_colourful.py" "$TMP/end.png") || fail "cannot read end.png"
[ "$VIVID" -gt 1000 ] || fail "the closing screenshot shows no coloured cube ($VIVID vivid pixels)"

run_window 1 --script - --screenshot "$TMP/no/such/dir/x.png" <<<'frames 1'
expect_out "[error] cannot write the screenshot"
printf 'screenshot %s/no/such/dir/x.png\n' "$TMP" > "$TMP/bad.txt"
run_window 1 --script "$TMP/bad.txt"
expect_out "[error] script:1: screenshot: cannot write"
run_game 2 --screenshot "$TMP/headless.png"
expect_out "[error] --screenshot needs the GL renderer"
[ -e "$TMP/headless.png" ] && fail "a headless run wrote a screenshot"
echo "screenshot cli: ok"
