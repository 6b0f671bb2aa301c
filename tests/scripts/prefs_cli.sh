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
echo "prefs cli: ok"
