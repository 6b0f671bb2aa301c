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

# refused WHAT PLACE REASON: each fault of the fresh copy it was made in ends the run with status 2,
# one line naming the file and place, and the reason.
refused() {
  OUT="$("$GAME" --headless --content "$TMP/c" --prefs "$TMP/prefs.db" --script /dev/null 2>&1)"
  status=$?
  [ "$status" -eq 2 ] || fail "$1: exit status $status, expected 2: $OUT"
  grep -qF -- "$2" <<<"$OUT" || fail "$1: no file and place '$2' in: $OUT"
  grep -qF -- "$3" <<<"$OUT" || fail "$1: no reason '$3' in: $OUT"
}
fresh() { rm -rf "$TMP/c"; cp -r "$CONTENT" "$TMP/c"; }

fresh; printf '{"scenes": ["scenes/boot.json"]}' > "$TMP/c/build.json"
refused "a build without the game scene" "build.json: /scenes" "game scene"

fresh; sed -i 's/"defaultPoolLength": 6/"defaultPoolLength": 6000000/' "$TMP/c/scenes/boot.json"
refused "an absurd pool length" "boot.json: /objects/" "6000000 is outside the range"

# The first file: the level a fresh start plays, read when it is shown.
fresh; level="$(ls "$TMP/c/levels" | sed -n 1p)"
python3 - "$TMP/c/levels/$level" <<'PY'
import json, sys
path = sys.argv[1]
level = json.load(open(path))
a, b = level["cubes"][0], level["cubes"][1]
a["blockers"], b["blockers"] = [b["id"]], [a["id"]]
json.dump(level, open(path, "w"))
PY
# Levels are read when shown: the level is refused with its file, place and reason, and none of its
# cubes is made, as for any other bad level file.
printf 'frames 3\ncubes\n' > "$TMP/s.txt"
OUT="$("$GAME" --headless --content "$TMP/c" --prefs "$TMP/prefs.db" --script "$TMP/s.txt" 2>&1)"
grep -qF -- "$level: /cubes: the blockers form a cycle" <<<"$OUT" || fail "blockers in a cycle: not refused: $OUT"
grep -q "^cube " <<<"$OUT" && fail "blockers in a cycle: the level was built anyway: $OUT"

# A cube in a scene without a game controller: the singleton's line, and no crash.
fresh
printf '{"name": "Game", "objects": [{"name": "Cube", "components": [{"type": "CubeMove"}], "children": [{"name": "Mesh"}]}]}' \
  > "$TMP/c/scenes/game.json"
printf 'frames 5\nselect Cube\nframes 5\n' > "$TMP/s.txt"
OUT="$("$GAME" --headless --content "$TMP/c" --prefs "$TMP/prefs.db" --script "$TMP/s.txt" 2>&1)"
status=$?
[ "$status" -eq 0 ] || fail "a cube without its controller: exit status $status: $OUT"
grep -q "GameController is not found in scene" <<<"$OUT" || fail "no singleton line in: $OUT"
echo "bad content: ok"
