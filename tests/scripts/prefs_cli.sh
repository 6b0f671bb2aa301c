# `zorel-cubes prefs` lists, reads, writes and deletes entries of the preferences database.
source "$(dirname "$0")/lib.bash"
P=(prefs --prefs "$TMP/p.db")
"$GAME" "${P[@]}" set Level_Total int 7 || fail "set int"
"$GAME" "${P[@]}" set Volume float 0.25 || fail "set float"
"$GAME" "${P[@]}" set Name string "two words" || fail "set string"
[ "$("$GAME" "${P[@]}" get Level_Total)" = "7" ] || fail "get int"
[ "$("$GAME" "${P[@]}" get Name)" = "two words" ] || fail "get string"
list="$("$GAME" "${P[@]}" list)"
expected=$'Level_Total\tint\t7\nName\tstring\ttwo words\nVolume\tfloat\t0.25'
[ "$list" = "$expected" ] || fail "list gave:"$'\n'"$list"
"$GAME" "${P[@]}" get Missing >/dev/null; [ $? -eq 1 ] || fail "get of an absent key must exit 1"
"$GAME" "${P[@]}" set Level_Total int seven 2>/dev/null; [ $? -eq 2 ] || fail "a bad int must be refused"
"$GAME" "${P[@]}" delete Name || fail "delete"
"$GAME" "${P[@]}" get Name >/dev/null; [ $? -eq 1 ] || fail "deleted key still there"
# A full disk (no file may grow): the saved entries still read, and a change that cannot be written is
# an error, not a success. Ignoring SIGXFSZ turns the refused growth into a plain write error.
full() { (trap '' XFSZ; ulimit -f 0; "$GAME" "${P[@]}" "$@"); }
[ "$(full get Level_Total 2>/dev/null)" = "7" ] || fail "a full disk must not hide the saved entries"
# (Its error text comes through a pipe: no file may grow, standard error's included.)
err="$(full set Level_Total int 8 2>&1 >/dev/null)"; [ $? -eq 1 ] || fail "a set that wrote nothing must exit 1"
grep -q "nothing was written" <<<"$err" || fail "the failed set must say so: $err"
full delete Level_Total 2>/dev/null; [ $? -eq 1 ] || fail "a delete that wrote nothing must exit 1"
[ "$("$GAME" "${P[@]}" get Level_Total)" = "7" ] || fail "the refused writes changed the file"
echo "prefs cli: ok"
