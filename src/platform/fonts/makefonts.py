#!/usr/bin/env python3
"""Build-time converter: turns the instrument's 8x8 font pictures and Hershey stroke fonts (.jhf), with a few
glyphs of our own drawing in place of theirs, into one C++ source of constant tables, so that the program
carries its fonts in its own image and reads none at run time.

Usage: makefonts.py --output FILE.cpp --bitmap font8x8.txt --stroke NAME FILE.jhf [--stroke NAME FILE.jhf ...]
"""
import argparse
import sys

FIRST, LAST = 0x20, 0x7E
COUNT = LAST - FIRST + 1
PEN_UP = -128

# Glyphs of our own drawing that stand in for the Hershey ones in every stroke font, written as a .jhf glyph
# is (the margins, then the coordinate pairs as letters offset from 'R'). The Hershey hash reaches from above
# the capitals down to the bottom of the descenders and ends its bars on the edge of its advance: in the small
# font of the panels it hung two rows below the letters beside it and its bar ran into the next letter. Ours
# stands on the base line at the height of the digits (F to [ in every font used), its bars well apart, and
# leaves the last column of its advance free.
OWN_GLYPHS = {"#": "H]PFL[ RXFT[ RLNYN RKUXU"}


def fail(message):
    sys.stderr.write("makefonts: %s\n" % message)
    sys.exit(1)


def read_bitmap(path):
    """Reads the pictures: a hexadecimal character code on a line of its own, then 8 rows of 5 dots. Lines
    that start with '# ' are comments."""
    lines = [l.rstrip("\r\n") for l in open(path, encoding="ascii")]
    lines = [l for l in lines if l and not l.startswith("# ")]
    glyphs = {}
    i = 0
    while i < len(lines):
        code = int(lines[i], 16)
        rows = lines[i + 1:i + 9]
        if len(rows) != 8 or any(len(r) != 5 or set(r) - set(".#") for r in rows):
            fail("%s: picture of %02X is not 8 rows of 5 dots" % (path, code))
        # Columns 1..5 of the cell: bit 6 down to bit 2, bit 7 is the leftmost column.
        glyphs[code] = [sum(1 << (6 - c) for c, dot in enumerate(r) if dot == "#") for r in rows]
        i += 9
    missing = [c for c in range(FIRST, LAST + 1) if c not in glyphs]
    if missing:
        fail("%s: no picture for %s" % (path, ", ".join("%02X" % c for c in missing)))
    return [glyphs[c] for c in range(FIRST, LAST + 1)]


def read_hershey(path):
    """Reads a .jhf file: per glyph a 5-digit number, a 3-digit count of coordinate pairs, then the pairs as
    letters offset from 'R'; the first pair gives the left and right margins, ' R' lifts the pen. A long glyph
    may continue on the next line."""
    try:
        lines = open(path, encoding="latin-1").read().split("\n")
    except OSError as error:
        fail("cannot read %s (%s): install the Hershey font data" % (path, error.strerror))
    glyphs = []
    i = 0
    while i < len(lines) and len(glyphs) < COUNT:
        line = lines[i].rstrip("\r")
        i += 1
        if not line.strip():
            continue
        pairs = int(line[5:8])
        body = line[8:]
        while len(body) < 2 * pairs and i < len(lines):
            body += lines[i].rstrip("\r")
            i += 1
        if len(body) < 2 * pairs:
            fail("%s: glyph %d is cut short" % (path, len(glyphs) + FIRST))
        glyphs.append(decode_glyph(OWN_GLYPHS.get(chr(FIRST + len(glyphs)), body[:2 * pairs])))
    if len(glyphs) != COUNT:
        fail("%s: %d glyphs, expected %d" % (path, len(glyphs), COUNT))
    return glyphs


def decode_glyph(body):
    """One glyph from its margins and coordinate pairs: (left, right, points)."""
    left, right = ord(body[0]) - ord("R"), ord(body[1]) - ord("R")
    points = []
    for j in range(2, len(body), 2):
        pair = body[j:j + 2]
        if pair == " R":
            points.append((PEN_UP, 0))
        else:
            points.append((ord(pair[0]) - ord("R"), ord(pair[1]) - ord("R")))
    ink = [p for p in points if p[0] != PEN_UP]
    # A few glyphs draw past their own margins; widen the advance so the ink stays inside it.
    if ink:
        left = min(left, min(x for x, _ in ink))
        right = max(right, max(x for x, _ in ink))
    return left, right, points


def write_stroke_font(out, name, path, glyphs):
    ink = [p for _, _, points in glyphs for p in points if p[0] != PEN_UP]
    top, bottom = min(y for _, y in ink), max(y for _, y in ink)
    out.write("\n// %s, from %s.\n" % (name, path.split("/")[-1]))
    out.write("static const int8_t %sPoints[] = {\n" % name)
    for code, (_, _, points) in enumerate(glyphs, FIRST):
        flat = ", ".join("%d, %d" % p for p in points)
        out.write("    %s%s// %s\n" % (flat, ", " if flat else "", repr(chr(code))))
    out.write("    0\n};\n")
    out.write("static const StrokeGlyph %sGlyphs[GLYPH_COUNT] = {\n" % name)
    first = 0
    for left, right, points in glyphs:
        out.write("    {%d, %d, %d, %d},\n" % (left, right, first, len(points)))
        first += len(points)
    out.write("};\n")
    out.write("const StrokeFont %s = {%sGlyphs, %sPoints, %d, %d};\n" % (name, name, name, top, bottom))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--output", required=True)
    parser.add_argument("--bitmap", required=True)
    parser.add_argument("--stroke", nargs=2, action="append", default=[], metavar=("NAME", "FILE"))
    args = parser.parse_args()

    bitmap = read_bitmap(args.bitmap)
    strokes = [(name, path, read_hershey(path)) for name, path in args.stroke]

    with open(args.output, "w", encoding="ascii") as out:
        out.write("// Generated by makefonts.py from font8x8.txt and the Hershey fonts: do not edit.\n")
        out.write("// The Hershey Fonts were originally created by Dr. A. V. Hershey while working at the\n")
        out.write("// U. S. National Bureau of Standards; see LICENSE.hershey beside makefonts.py.\n")
        out.write('#include "platform/fonts/fontdata.h"\n\n')
        out.write("const uint8_t bitmapFont[GLYPH_COUNT][8] = {\n")
        for code, rows in enumerate(bitmap, FIRST):
            out.write("    {%s},  // %s\n" % (", ".join("0x%02X" % r for r in rows), repr(chr(code))))
        out.write("};\n")
        for name, path, glyphs in strokes:
            write_stroke_font(out, name, path, glyphs)


main()
