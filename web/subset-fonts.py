#!/usr/bin/python3
"""The page's fonts: each TrueType font of the content cut down to the code points the game's font atlas
bakes (engine/gfx/FontAtlas.cpp: printable ASCII and Latin-1), for a smaller download.

    subset-fonts.py SOURCE_DIR OUT_DIR

The atlas reads, per baked code point, the glyph's outline and its box from 'glyf', its advance and left
side bearing from 'hmtx', and the font's 'hhea' line metrics and 'head' units: each cut font is compared
with its source on all of these, and a difference fails the build rather than ship other text. Hinting
and layout tables go (the rasteriser reads neither); a code point the font lacks keeps the missing-glyph
outline the atlas would draw for it.
"""
import pathlib
import sys

from fontTools import subset
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.ttLib import TTFont

BAKED = [*range(32, 127), *range(160, 256)]


def glyph_of(font, code):
    name = font.getBestCmap().get(code, ".notdef")
    glyf = font["glyf"]
    glyph = glyf[name]
    pen = DecomposingRecordingPen(font.getGlyphSet())
    font.getGlyphSet()[name].draw(pen)
    box = (glyph.xMin, glyph.yMin, glyph.xMax, glyph.yMax) if glyph.numberOfContours else None
    return pen.value, box, font["hmtx"][name]


def line_metrics(font):
    hhea = font["hhea"]
    return font["head"].unitsPerEm, hhea.ascent, hhea.descent, hhea.lineGap


def cut(source, out):
    options = subset.Options()
    options.notdef_outline = True
    options.hinting = False
    options.layout_features = []
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.recalc_bounds = False
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "kern", "gasp", "fpgm", "prep", "cvt "]
    font = TTFont(source, recalcBBoxes=False)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=BAKED)
    cutter.subset(font)
    font.save(out)

    before, after = TTFont(source), TTFont(out)
    if line_metrics(before) != line_metrics(after):
        sys.exit(f"subset-fonts: {out}: line metrics differ from {source}")
    for code in BAKED:
        if glyph_of(before, code) != glyph_of(after, code):
            sys.exit(f"subset-fonts: {out}: U+{code:04X} differs from {source}")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: subset-fonts.py SOURCE_DIR OUT_DIR")
    source_dir, out_dir = map(pathlib.Path, sys.argv[1:])
    out_dir.mkdir(parents=True, exist_ok=True)
    for source in sorted(source_dir.glob("*.ttf")):
        out = out_dir / source.name
        cut(source, out)
        print(f"subset-fonts: {source.name} {source.stat().st_size} -> {out.stat().st_size} bytes")


if __name__ == "__main__":
    main()
