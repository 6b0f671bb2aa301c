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
echo "levels cli: ok"
