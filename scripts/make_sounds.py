#!/usr/bin/env python3
"""Synthesises the game's sounds into content/sounds/ as mono 16-bit WAV files.

Run it again after changing a sound; the output is the same on every machine (no randomness, rounding
only at the end), so the committed files change only when this script does.
Usage: scripts/make_sounds.py [OUTPUT_DIR]
"""
import math
import pathlib
import struct
import sys
import wave

RATE = 22050


def envelope(i, n, attack, release):
    """Linear attack over `attack` samples, exponential-ish decay, and a linear fade to zero at the end."""
    a = min(1.0, i / attack) if attack else 1.0
    r = min(1.0, (n - 1 - i) / release) if release else 1.0
    return a * r


def note(freq, seconds, decay, harmonics=((1, 1.0),), glide_to=None):
    """One note: a sum of sine harmonics with an exponential decay; `glide_to` bends the pitch linearly."""
    n = int(round(seconds * RATE))
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq if glide_to is None else freq + (glide_to - freq) * (i / n)
        phase += 2 * math.pi * f / RATE
        v = sum(gain * math.sin(k * phase) for k, gain in harmonics)
        out.append(v * math.exp(-t * decay) * envelope(i, n, int(0.004 * RATE), int(0.012 * RATE)))
    return out


def mix(parts, seconds):
    """Lays (offset seconds, samples) parts onto one track of `seconds`."""
    track = [0.0] * int(round(seconds * RATE))
    for offset, samples in parts:
        start = int(round(offset * RATE))
        for i, v in enumerate(samples):
            if start + i < len(track):
                track[start + i] += v
    return track


def write(path, samples, peak=0.7):
    top = max(abs(v) for v in samples) or 1.0
    frames = b"".join(struct.pack("<h", int(round(v / top * peak * 32767))) for v in samples)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


BRIGHT = ((1, 1.0), (2, 0.25), (3, 0.08))
HOLLOW = ((1, 1.0), (3, 0.3), (5, 0.12))


def success():
    # A quick rising pair: the cube is free and on its way.
    return mix([(0.0, note(1318.5, 0.09, 18, BRIGHT)), (0.07, note(1760.0, 0.15, 16, BRIGHT))], 0.22)


def alert():
    # A dull falling bump: the cube is blocked.
    return note(220.0, 0.24, 9, HOLLOW, glide_to=165.0)


def win():
    # A major arpeggio that rings out on the top note.
    steps = [(0.0, 523.25), (0.14, 659.25), (0.28, 783.99)]
    parts = [(at, note(f, 0.3, 10, BRIGHT)) for at, f in steps]
    parts.append((0.42, note(1046.5, 0.62, 5, BRIGHT)))
    return mix(parts, 1.04)


def heart():
    # Two low falling thuds, heavier than the bump: a heart is gone.
    return mix([(0.0, note(196.0, 0.16, 14, HOLLOW, glide_to=147.0)),
                (0.13, note(147.0, 0.26, 10, HOLLOW, glide_to=98.0))], 0.42)


def star():
    # A short bright chime for each star of the win card.
    return mix([(0.0, note(1568.0, 0.18, 14, BRIGHT)), (0.03, note(2093.0, 0.2, 16, ((1, 0.5),)))], 0.26)


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "content" / "sounds"
    out.mkdir(parents=True, exist_ok=True)
    for name, make in (("success", success), ("alert", alert), ("win", win), ("heart", heart), ("star", star)):
        write(out / f"{name}.wav", make())
        print(out / f"{name}.wav")


if __name__ == "__main__":
    main()
