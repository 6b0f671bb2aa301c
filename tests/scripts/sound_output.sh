# Sound through a real OpenAL device, headless on request and always with the window: OpenAL's wave writer stands in for a sound card, set to the clips'
# own rate and layout so the file holds their samples unchanged. A real tap on a free cube (the tap that
# starts the level too) must be heard as the success sound and nothing else; with no device that opens,
# one warning and a silent game.
source "$(dirname "$0")/lib.bash"
device_conf() {  # device_conf FILE OUTPUT.wav
  cat > "$1" <<CONF
[general]
drivers=wave
channels=mono
sample-type=int16
frequency=22050
resampler=point
dither=false
output-limiter=false
[wave]
file=$2
CONF
}
cat > "$TMP/tap.txt" <<'SCRIPT'
frames 2
tap Levels/Level 1/Cube 1
wait 0.5
SCRIPT
export ALSOFT_LOGLEVEL=0

device_conf "$TMP/wave.conf" "$TMP/out.wav"
ALSOFT_CONF="$TMP/wave.conf" run_game 0 --sound --script "$TMP/tap.txt"
grep -qF "[warning]" <<<"$OUT" && fail "warnings with a working device:"$'\n'"$OUT"
SOUNDS="$CONTENT/sounds"
python3 "$(dirname "$0")/wav_match.py" "$TMP/out.wav" "$SOUNDS/success.wav" "$SOUNDS/alert.wav" "$SOUNDS/win.wav" ||
  fail "the tap's sound is not in the device output"

# With the window, sound is on without asking.
rm -f "$TMP/out.wav" "$TMP/prefs.db"
ALSOFT_CONF="$TMP/wave.conf" run_window 0 --script "$TMP/tap.txt"
python3 "$(dirname "$0")/wav_match.py" "$TMP/out.wav" "$SOUNDS/success.wav" "$SOUNDS/alert.wav" "$SOUNDS/win.wav" ||
  fail "the window run's tap is not in the device output"

# Without --sound a headless run leaves the device alone.
rm -f "$TMP/out.wav" "$TMP/prefs.db"
ALSOFT_CONF="$TMP/wave.conf" run_game 0 --script "$TMP/tap.txt"
[ -e "$TMP/out.wav" ] && fail "a headless run without --sound opened the audio device"

# A device that cannot open (its output file cannot be made): one warning line, and the game plays on.
rm -f "$TMP/prefs.db"
device_conf "$TMP/broken.conf" "$TMP/no/such/dir/out.wav"
ALSOFT_CONF="$TMP/broken.conf" run_game 0 --sound --script "$TMP/tap.txt"
[ "$(grep -c "^\[warning\]" <<<"$OUT")" -eq 1 ] || fail "expected one warning line:"$'\n'"$OUT"
expect_out "[warning] Sound: no audio output device opens, so the game runs silent"
expect_out "[info] SDKEventController.Start(1)"
echo "sound output: ok"
