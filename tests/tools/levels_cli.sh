# zorel-levels: a bad option or input exits 2 with one line saying why, as the game's own tools do.
set -uo pipefail
LEVELS="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }
status_of() { "$LEVELS" "$@" >/dev/null 2>&1; echo $?; }
for args in "generate --shape box --size 100000x1x1 --seed 1" "generate --shape ring --size 100x100 --seed 1" \
            "generate --shape box --size 2x2x2" "generate --shape box --size 2x2x2 --seed x" "solve" \
            "no-such-command" "validate --tutorial-hints -1 a.json"; do
  # shellcheck disable=SC2086
  got="$(status_of $args)"
  [ "$got" -eq 2 ] || fail "zorel-levels $args: exit status $got, expected 2"
done
[ "$(status_of --help)" -eq 0 ] || fail "--help must succeed"

# The limits hold however large the numbers: each is refused before anything is made or read, with
# status 2 and one line. Under a memory cap (where the build allows one: a sanitizer's shadow does not
# fit) and a time limit, so that a limit that does not hold fails here instead of taking the machine.
TMP="$(mktemp -d "${TMPDIR:-/tmp}/zorel-levels-cli.XXXXXX")"
trap 'rm -rf "$TMP"' EXIT
cap=1048576
(ulimit -v "$cap" 2>/dev/null && "$LEVELS" --help >/dev/null 2>&1) || cap=unlimited
capped() { (ulimit -v "$cap" && exec "$@"); }
python3 -c "print('\n'.join(['x' * 1000] * 1000))" >"$TMP/big-mask.txt"
head -c $((2 * 1024 * 1024)) /dev/zero | tr '\0' 'x' >"$TMP/huge-mask.txt"
printf '{"name": "a", "cubes": [{"id": 1, "position": [0, 0, 0], "direction": "+x", "blockers": []}]}' \
  >"$TMP/one.json"
truncate -s 65M "$TMP/huge.json"
limits=(
  "generate --shape box --size 2147483647x2147483647x4 --seed 1|too many cubes"
  "generate --shape box --size 65536x65536x1 --seed 1|too many cubes"
  "generate --shape mask --mask $TMP/big-mask.txt --size 100 --seed 1|too many cubes"
  "generate --shape mask --mask $TMP/huge-mask.txt --size 1 --seed 1|larger than"
  "generate --shape box --size 2x2x2 --seed -1|--seed"
  "rate --seeds 2147483647 $TMP/one.json|--seeds"
  "curve --seeds 10001 $TMP|--seeds"
  "solve /dev/zero|/dev/zero: not a regular file"
  "rate $TMP/one.json /dev/zero|/dev/zero: not a regular file"
  "validate $TMP/huge.json|huge.json: larger than 64 MiB"
)
for entry in "${limits[@]}"; do
  args="${entry%%|*}" reason="${entry#*|}"
  # shellcheck disable=SC2086
  err="$(capped timeout 60 "$LEVELS" $args 2>&1 >/dev/null)"
  got=$?
  [ "$got" -eq 2 ] || fail "zorel-levels $args: exit status $got, expected 2: $err"
  [ "$(wc -l <<<"$err")" -eq 1 ] || fail "zorel-levels $args: more than one line: $err"
  grep -qF -- "$reason" <<<"$err" || fail "zorel-levels $args: no '$reason' in: $err"
done
# The largest values the limits allow still work.
"$LEVELS" rate --seeds 10000 "$TMP/one.json" >/dev/null || fail "rate --seeds 10000 must succeed"
"$LEVELS" generate --shape box --size 2x2x2 --seed 18446744073709551615 >/dev/null ||
  fail "the largest seed must be taken"
echo "levels cli: ok"
