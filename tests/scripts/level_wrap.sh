# Past the last level the list starts again with the first one, now without its tutorial: every cube of
# it is in play from the start (the one the tutorial would bring in late too), and autoplay clears it.
source "$(dirname "$0")/lib.bash"
COUNT=$(ls "$CONTENT"/levels/*.json | wc -l)
"$GAME" prefs --prefs "$TMP/prefs.db" set Level_Totalint int $((COUNT + 1)) || fail "cannot set the level count"
cat > "$TMP/wrap.txt" <<'SCRIPT'
frames 2
start
cubes
autoplay
wait 3
SCRIPT
run_game 0 --script "$TMP/wrap.txt"
for n in 1 2 3; do expect_out "[info] cube Levels/Level 1/Cube $n "; done
expect_out "[info] SDKEventController.Win($((COUNT + 1)))"
echo "level wrap: ok"
