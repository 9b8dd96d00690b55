#!/usr/bin/env python3
"""Draws Lodestar's application icon, the tray glyph's four-pointed star on a dark blue disc,
at the hicolor theme's sizes: icons/hicolor/NxN/apps/lodestar.png, plus the scalable SVG.
The 16 x 16 picture is the tray glyph itself (glyphs/tray.xpm), pixel for pixel.

Run from this folder; it rewrites icons/."""

import math
import os
import struct
import zlib

SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
BLUE = (0x1F, 0x3C, 0x7A)
GOLD = (0xFF, 0xD5, 0x4A)
WHITE = (0xFF, 0xFF, 0xFF)

# The star in a unit square: eight points, alternately on the outer and the inner circle.
OUTER, INNER = 0.40, 0.11
STAR = [(0.5 + (OUTER if k % 2 == 0 else INNER) * math.cos(math.pi / 4 * k - math.pi / 2),
         0.5 + (OUTER if k % 2 == 0 else INNER) * math.sin(math.pi / 4 * k - math.pi / 2))
        for k in range(8)]
DISC = 0.47
CENTRE = 0.055


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        (xi, yi), (xj, yj) = poly[i], poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def colour_at(x, y):
    d = math.hypot(x - 0.5, y - 0.5)
    if d <= CENTRE:
        return WHITE
    if inside(STAR, x, y):
        return GOLD
    if d <= DISC:
        return BLUE
    return None


def render(n, samples=4):
    rows = []
    for py in range(n):
        row = bytearray()
        for px in range(n):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px + (sx + 0.5) / samples) / n, (py + (sy + 0.5) / samples) / n)
                    if c:
                        r += c[0]
                        g += c[1]
                        b += c[2]
                        a += 1
            if a:
                row += bytes((r // a, g // a, b // a, 255 * a // (samples * samples)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def from_xpm(path):
    lines = [l.strip().rstrip(",").strip('"') for l in open(path) if l.strip().startswith('"')]
    w, h, ncolours, _ = map(int, lines[0].split())
    palette = {}
    for l in lines[1:1 + ncolours]:
        key, _, value = l[0], l[1], l[2:].split()[-1]
        palette[key] = None if value == "None" else bytes.fromhex(value[1:]) + b"\xff"
    rows = []
    for l in lines[1 + ncolours:1 + ncolours + h]:
        rows.append(b"".join(palette[ch] or bytes(4) for ch in l[:w]))
    return rows


def write_png(path, rows):
    n = len(rows)
    raw = b"".join(b"\0" + r for r in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def write_svg(path):
    points = " ".join("%.2f,%.2f" % (x * 256, y * 256) for x, y in STAR)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
                'viewBox="0 0 256 256">\n'
                '  <circle cx="128" cy="128" r="%.2f" fill="#1F3C7A"/>\n'
                '  <polygon points="%s" fill="#FFD54A"/>\n'
                '  <circle cx="128" cy="128" r="%.2f" fill="#FFFFFF"/>\n'
                '</svg>\n' % (DISC * 256, points, CENTRE * 256))


def main():
    for n in SIZES:
        rows = from_xpm("glyphs/tray.xpm") if n == 16 else render(n)
        write_png("icons/hicolor/%dx%d/apps/lodestar.png" % (n, n), rows)
    write_svg("icons/hicolor/scalable/apps/lodestar.svg")


if __name__ == "__main__":
    main()
