#!/usr/bin/env bash
# The Debian package, unpacked into a folder of its own (as dpkg would install it, without a chroot) and
# played from there: the programs print their version, the game finds its content beside itself, then
# through $XDG_DATA_DIRS, and wins the current level headless. Nothing of the source tree is used: the
# run starts in an empty folder, and no path of the build machine is compiled into the programs.
#   tests/tools/package_install.sh PACKAGE.deb
set -euo pipefail
deb="$(realpath "$1")"
src="$(realpath "$(dirname "$0")/../..")"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

dpkg-deb -x "$deb" "$tmp/root"
game="$tmp/root/usr/games/zorel-cubes"
levels="$tmp/root/usr/games/zorel-levels"
want="$(dpkg-deb -f "$deb" Version)"
[ "$("$game" --version)" = "$want" ] || fail "zorel-cubes --version does not print $want"
[ "$("$levels" --version)" = "$want" ] || fail "zorel-levels --version does not print $want"
for program in "$game" "$levels"; do
  ! grep -qaF "$src" "$program" || fail "$program holds the source path $src"
done
desktop-file-validate "$tmp/root/usr/share/applications/org.zorelcubes.ZorelCubes.desktop"
appstreamcli validate --no-net "$tmp/root/usr/share/metainfo/org.zorelcubes.ZorelCubes.metainfo.xml" >/dev/null
[ -f "$tmp/root/usr/share/icons/hicolor/256x256/apps/org.zorelcubes.ZorelCubes.png" ] || fail "no menu icon"

mkdir -p "$tmp/empty" "$tmp/home"
play() {  # play LABEL PROGRAM [ENV...]: the current level, autoplayed headless from an empty folder
  local label="$1" program="$2"; shift 2
  local out
  out="$(cd "$tmp/empty" && env -i HOME="$tmp/home" PATH=/usr/bin:/bin "$@" "$program" --headless \
    --prefs "$tmp/$label.db" --fixed-dt 0.0166666667 --script "$tmp/root/usr/share/zorel-cubes/scripts/autoplay.txt" 2>&1)" ||
    fail "$label: the installed game did not play: $out"
  grep -qF "SDKEventController.Win(1)" <<<"$out" || fail "$label: no win in: $out"
}
play beside "$game"
# A program moved away from its share/ folder finds the content through the data folders.
mkdir -p "$tmp/elsewhere/bin"
cp "$game" "$tmp/elsewhere/bin/"
play xdg "$tmp/elsewhere/bin/zorel-cubes" XDG_DATA_DIRS="/nonexistent:$tmp/root/usr/share"
echo "package: $(basename "$deb") unpacks, prints $want and plays"
