#!/usr/bin/env python3
"""Draws the browser build's app icons into web/page/icons/: a cube seen from above a corner, its three
faces in the game's warm tones, on the page's dark ground. "any" icons sit on a rounded square;
maskable ones fill the square and keep the cube inside the middle 80% that phones never crop.
Sizes are the ones phones ask for (192 and 512; 180 for the home screens that read apple-touch-icon).
The desktop's hicolor theme icons (packaging/linux/icons/) are the same "any" icon at the sizes menus use.
Standard library only: python3 scripts/make_icons.py"""
import math
import os

from make_sprites import box, draw, polygon

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "web", "page", "icons")
DESKTOP_OUT = os.path.join(ROOT, "packaging", "linux", "icons", "hicolor")
APP_ID = "org.zorelcubes.ZorelCubes"
DESKTOP_SIZES = (48, 64, 128, 256, 512)

GROUND = (0x1B / 255, 0x1F / 255, 0x2A / 255, 1)
TOP, LEFT, RIGHT = (1.0, 0.80, 0.42, 1), (1.0, 0.70, 0.28, 1), (0.86, 0.50, 0.16, 1)


def cube(scale):
    """The three visible faces of a cube, corner towards the viewer, fitting a circle of radius scale."""
    c, s = math.cos(math.radians(30)) * scale, math.sin(math.radians(30)) * scale
    top = polygon([(0, scale), (c, s), (0, 0), (-c, s)])
    left = polygon([(-c, s), (0, 0), (0, -scale), (-c, -s)])
    right = polygon([(0, 0), (c, s), (c, -s), (0, -scale)])
    # A thin gap between the faces, as the game's cubes show their edges.
    gap = 0.012 * 2
    return [(lambda x, y: top(x, y) + gap, TOP), (lambda x, y: left(x, y) + gap, LEFT),
            (lambda x, y: right(x, y) + gap, RIGHT)]


def plain(size):
    return [(box(0, 0, 0.96, 0.96, 0.36), GROUND)] + cube(0.62)


def icons():
    for size in (180, 192, 512):
        name = "apple-touch-icon" if size == 180 else f"icon-{size}"
        layers = [(box(0, 0, 1.0, 1.0, 0.0), GROUND)] + cube(0.62) if size == 180 else plain(size)
        draw(name, layers, size, OUT)
    for size in (192, 512):
        # Full bleed; the cube stays within radius 0.8 of the middle, the safe zone of a maskable icon.
        draw(f"icon-maskable-{size}", [(box(0, 0, 1.0, 1.0, 0.0), GROUND)] + cube(0.5), size, OUT)


def desktop_icons():
    for size in DESKTOP_SIZES:
        out = os.path.join(DESKTOP_OUT, f"{size}x{size}", "apps")
        os.makedirs(out, exist_ok=True)
        draw(APP_ID, plain(size), size, out)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    icons()
    desktop_icons()
