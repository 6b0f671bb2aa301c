# A font that cannot be read safely (here cut short) is refused with its file, place and reason, and the
# window still starts, its text set in the fallback font.
source "$(dirname "$0")/lib.bash"
cp -r "$CONTENT" "$TMP/content"
head -c 40000 "$CONTENT/fonts/Quicksand-Bold.ttf" >"$TMP/content/fonts/Quicksand-Bold.ttf"
CONTENT="$TMP/content"
run_window 0 --size 390x844 --screenshot "$TMP/shot.png"
expect_out "[error] $TMP/content/fonts/Quicksand-Bold.ttf: table "
expect_out "lie past the end of the file"
expect_out "font Quicksand-Bold: DejaVuSans is used in its place"
[ "$(png_size "$TMP/shot.png")" = 390x844 ] || fail "no screenshot of the started game"
echo "bad font: ok"
