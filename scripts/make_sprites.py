#!/usr/bin/env python3
"""Draws the game's UI sprites into content/sprites/ as PNGs: flat shapes from signed distances, edges
smoothed over one pixel. Icons are white (the UI tints them); the emoji carry their own colours.
Standard library only, so anyone can run it again: python3 scripts/make_sprites.py"""
import math
import os
import struct
import zlib

SIZE = 128
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites")


def write_png(path, size, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# Shapes work in a square of -1..1, y up; each returns a signed distance (negative inside).
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, round_=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + round_, abs(y - cy) - hh + round_
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - round_
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(points):
    def d(x, y):
        best, inside = float("inf"), False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best
    return d


def arc(cx, cy, r, width, start_deg, end_deg):
    """A ring part from start to end angle (degrees, counter-clockwise from +x), with round ends."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]

    def d(x, y):
        a = math.atan2(y - cy, x - cx) % (2 * math.pi)
        lo, span = a0 % (2 * math.pi), (a1 - a0) % (2 * math.pi)
        if (a - lo) % (2 * math.pi) <= span:
            return abs(math.hypot(x - cx, y - cy) - r) - width
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width
    return d


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def draw(name, layers, size=SIZE, out=OUT):
    """layers: (shape, (r, g, b, a)) painted in order."""
    px = [0] * (size * size * 4)
    pixel = 2.0 / size
    for j in range(size):
        for i in range(size):
            x = (i + 0.5) * pixel - 1.0
            y = 1.0 - (j + 0.5) * pixel
            r = g = b = a = 0.0
            for shape, (cr, cg, cb, ca) in layers:
                cover = max(0.0, min(1.0, 0.5 - shape(x, y) / pixel)) * ca
                if cover <= 0.0:
                    continue
                # "over" with premultiplied sums
                r, g, b = cr * cover + r * (1 - cover), cg * cover + g * (1 - cover), cb * cover + b * (1 - cover)
                a = cover + a * (1 - cover)
            k = (j * size + i) * 4
            if a > 0:
                px[k:k + 4] = [round(min(1.0, v / a) * 255) for v in (r, g, b)] + [round(a * 255)]
    write_png(os.path.join(out, name + ".png"), size, px)


WHITE = (1, 1, 1, 1)
SHADE = (0.78, 0.78, 0.78, 1)  # tinted with the rest, a darker tone of the same colour


def speaker():
    return polygon([(-0.78, -0.28), (-0.40, -0.28), (0.02, -0.66), (0.02, 0.66), (-0.40, 0.28), (-0.78, 0.28)])


def phone():
    return cut(box(0, 0, 0.36, 0.66, 0.14), box(0, 0.02, 0.24, 0.46, 0.04))


def sprites():
    draw("arrow_down", [(union(box(0, 0.30, 0.20, 0.56, 0.08),
                               polygon([(-0.70, -0.06), (0.70, -0.06), (0, -0.86)])), WHITE)])
    draw("coin", [(circle(0, 0, 0.92), WHITE), (ring(0, 0, 0.68, 0.06), SHADE),
                  (box(0, 0, 0.11, 0.34, 0.06), SHADE)])
    loop = arc(0, 0, 0.56, 0.13, 110, 400)
    tip = (0.56 * math.cos(math.radians(110)), 0.56 * math.sin(math.radians(110)))
    head = polygon([(tip[0] - 0.02, tip[1] + 0.34), (tip[0] - 0.02, tip[1] - 0.34), (tip[0] - 0.38, tip[1])])
    draw("restart", [(union(loop, head), WHITE)])
    draw("sound_on", [(union(speaker(), arc(0.10, 0, 0.34, 0.07, -50, 50), arc(0.10, 0, 0.62, 0.07, -50, 50)), WHITE)])
    draw("sound_off", [(union(speaker(), segment(0.30, -0.28, 0.82, 0.28, 0.08), segment(0.30, 0.28, 0.82, -0.28, 0.08)), WHITE)])
    waves = [segment(sx * 0.58, -0.34 + k * 0.26, sx * 0.72, -0.21 + k * 0.26, 0.055) for sx in (-1, 1) for k in range(3)]
    draw("vibrate_on", [(union(phone(), *waves), WHITE)])
    draw("vibrate_off", [(union(phone(), segment(-0.72, 0.72, 0.72, -0.72, 0.08)), WHITE)])
    # A badge in its own colours: it sits on a cube of any colour (the tutorial's waiting cube).
    navy = (0.16, 0.20, 0.33, 1)
    body = cut(box(0, -0.20, 0.40, 0.32, 0.09), union(circle(0, -0.14, 0.09), box(0, -0.28, 0.04, 0.12)))
    draw("lock", [(circle(0, 0, 0.94), (1, 1, 1, 0.92)), (union(body, arc(0, 0.16, 0.24, 0.075, 0, 180)), navy)])

    yellow, outline, dark = (1.0, 0.80, 0.24, 1), (0.93, 0.60, 0.12, 1), (0.36, 0.22, 0.12, 1)
    face = [(circle(0, 0, 0.94), outline), (circle(0, 0, 0.86), yellow)]
    eyes = [(circle(-0.30, 0.22, 0.10), dark), (circle(0.30, 0.22, 0.10), dark)]
    draw("emoji_smile", face + eyes + [(arc(0, 0.02, 0.46, 0.07, 200, 340), dark),
                                       (circle(-0.56, -0.16, 0.12), (1.0, 0.55, 0.45, 0.6)),
                                       (circle(0.56, -0.16, 0.12), (1.0, 0.55, 0.45, 0.6))])
    star = [(math.cos(math.radians(90 + k * 36)) * (0.96 if k % 2 == 0 else 0.42),
             math.sin(math.radians(90 + k * 36)) * (0.96 if k % 2 == 0 else 0.42) - 0.06) for k in range(10)]
    draw("emoji_star", [(polygon(star), outline),
                        (lambda x, y: polygon(star)(x, y) + 0.07, yellow),
                        (circle(-0.17, 0.0, 0.07), dark), (circle(0.17, 0.0, 0.07), dark),
                        (arc(0, -0.02, 0.20, 0.045, 210, 330), dark)])
    heart = union(circle(-0.40, 0.30, 0.46), circle(0.40, 0.30, 0.46),
                  polygon([(-0.84, 0.16), (0.84, 0.16), (0, -0.86)]))
    draw("emoji_heart", [(heart, (0.86, 0.22, 0.32, 1)), (lambda x, y: heart(x, y) + 0.08, (0.98, 0.36, 0.44, 1)),
                         (circle(-0.42, 0.40, 0.13), (1, 1, 1, 0.55))])
    rays = [segment(math.cos(a) * 0.70, math.sin(a) * 0.70, math.cos(a) * 0.90, math.sin(a) * 0.90, 0.07)
            for a in (k * math.pi / 4 + math.pi / 8 for k in range(8))]
    draw("emoji_sun", [(union(*rays), outline), (circle(0, 0, 0.60), outline), (circle(0, 0, 0.53), yellow),
                       (circle(-0.20, 0.13, 0.07), dark), (circle(0.20, 0.13, 0.07), dark),
                       (arc(0, 0.02, 0.28, 0.05, 205, 335), dark)])


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    sprites()
