# The demo plays headless from its script, logs what it does, and its saved launch count survives runs.
source "$(dirname "$0")/lib.bash"
run_game 0 --script "$CONTENT/scripts/demo.txt"
expect_out "[info] Demo: launch 1"
expect_out "[info] Demo: boot loaded scene 1"
expect_out "[info] Demo: tick 3"
expect_out "[info] Demo: focus lost"
expect_out "[info] Demo: quit after"
run_game 0 --script "$CONTENT/scripts/demo.txt"
expect_out "[info] Demo: launch 2"
# The same script from standard input.
OUT="$("$GAME" --headless --content "$CONTENT" --prefs "$TMP/prefs.db" --script - < "$CONTENT/scripts/demo.txt" 2>&1)" \
  || fail "script from standard input failed: $OUT"
expect_out "[info] Demo: launch 3"
echo "demo run: ok"
