# Bad authored content is refused at start-up with file, place and reason, and exit status 2.
source "$(dirname "$0")/lib.bash"
cp -r "$CONTENT" "$TMP/content"
printf '{"name": "Game", "objects": [{"name": "Beacon", "components": [{"type": "NoSuchThing"}]}]}' \
  > "$TMP/content/scenes/game.json"
OUT="$("$GAME" --headless --content "$TMP/content" --prefs "$TMP/prefs.db" --script /dev/null 2>&1)"
status=$?
[ "$status" -eq 2 ] || fail "exit status $status, expected 2: $OUT"
grep -q "game.json: /objects/0/components/0" <<<"$OUT" || fail "no file and place in: $OUT"
grep -q "NoSuchThing" <<<"$OUT" || fail "no reason in: $OUT"
echo "bad content: ok"
