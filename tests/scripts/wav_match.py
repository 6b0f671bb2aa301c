#!/usr/bin/env python3
"""Checks a recorded device output against the clip it should hold.

Usage: wav_match.py OUTPUT.wav CLIP.wav [OTHER.wav ...]
Passes when the output's sound (its samples above the noise floor) is CLIP, sample for sample within a
small tolerance, and nothing else sounds. The OTHER clips are named in the failure message when the
output is one of them instead, which says more than "no match".
Reads 16-bit PCM, plain or WAVE_FORMAT_EXTENSIBLE (what OpenAL's wave writer produces).
"""
import struct
import sys

FLOOR = 2  # output quieter than this is silence
TOLERANCE = 64  # per sample, of 32767: resampling and mixing round differently by version


def read(path):
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"{path}: not a WAV file ({len(data)} bytes)")
    fmt, pcm, i = None, b"", 12
    while i + 8 <= len(data):
        cid, size = data[i:i + 4], struct.unpack("<I", data[i + 4:i + 8])[0]
        body = data[i + 8:i + 8 + size]
        if cid == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif cid == b"data":
            pcm = body
        i += 8 + size + (size & 1)
    if not fmt or fmt[0] not in (1, 0xFFFE) or fmt[5] != 16:
        sys.exit(f"{path}: expected 16-bit PCM, found format {fmt}")
    channels, rate = fmt[1], fmt[2]
    samples = struct.unpack(f"<{len(pcm) // 2}h", pcm[:len(pcm) // 2 * 2])
    return rate, list(samples[::channels])


def sounding(samples):
    loud = [i for i, v in enumerate(samples) if abs(v) > FLOOR]
    return (loud[0], loud[-1] + 1) if loud else None


def matches(out, start, clip):
    cs = sounding(clip)
    if not cs:
        return False
    seg = out[start - cs[0]:start - cs[0] + len(clip)]
    return len(seg) == len(clip) and all(abs(a - b) <= TOLERANCE for a, b in zip(seg, clip))


def main():
    out_rate, out = read(sys.argv[1])
    clips = [(p, *read(p)) for p in sys.argv[2:]]
    span = sounding(out)
    if not span:
        sys.exit(f"{sys.argv[1]}: silent ({len(out)} samples)")
    want, rate, clip = clips[0]
    if rate != out_rate:
        sys.exit(f"the device ran at {out_rate} Hz, the clip is {rate} Hz: configure the device to match")
    heard = (span[1] - span[0]) / out_rate
    cs = sounding(clip)
    expected = (cs[1] - cs[0]) / rate
    if matches(out, span[0], clip) and abs(heard - expected) * rate <= 1:
        print(f"heard {want}: {heard:.3f} s from {span[0] / out_rate:.3f} s")
        return
    for other, other_rate, samples in clips[1:]:
        if other_rate == out_rate and matches(out, span[0], samples):
            sys.exit(f"heard {other} instead of {want}")
    sys.exit(f"heard {heard:.3f} s of sound from {span[0] / out_rate:.3f} s that is not {want} ({expected:.3f} s)")


if __name__ == "__main__":
    main()
