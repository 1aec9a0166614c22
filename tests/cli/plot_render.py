#!/usr/bin/env python3
"""raf plot's SVG read by other programs: Python's XML parser reads it, and
rsvg-convert (Debian librsvg2-bin) renders it to a PNG in which the points
are dark where E right, N up and one scale put them, and nothing is drawn
where no point is.

  plot_render.py [EMULATOR...] RAF_PROGRAM
"""
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

SVG = "{http://www.w3.org/2000/svg}"


def read_png(path):
    """(width, height, rows of RGBA tuples) of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, (depth, colour, interlace)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        filt, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if filt == 1:
                line[i] = (line[i] + a) & 255
            elif filt == 2:
                line[i] = (line[i] + b) & 255
            elif filt == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[k:k + bpp]) for k in range(0, stride, bpp)])
        prev = line
    return width, height, rows


def dark(pixel):
    r, g, b = pixel[:3]
    alpha = pixel[3] if len(pixel) == 4 else 255
    return alpha > 128 and r + g + b < 200


def dark_near(rows, x, y, reach=1):
    return any(dark(rows[y + dy][x + dx])
               for dy in range(-reach, reach + 1) for dx in range(-reach, reach + 1))


def run(args):
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(args), done.returncode, done.stderr))


def main():
    raf = sys.argv[1:]  # the program, after an emulator when there is one
    with tempfile.TemporaryDirectory() as folder:
        card = os.path.join(folder, "CARD.RAF")
        svg = os.path.join(folder, "J1.svg")
        png = os.path.join(folder, "J1.png")
        run(raf + ["create", card])
        run(raf + ["job-new", card, "J1"])
        # N, E: a right angle whose legs run east (100 m) and north (50 m).
        for name, n, e in (("A", "1000", "2000"), ("B", "1000", "2100"), ("C", "1050", "2000")):
            run(raf + ["point", card, "J1", name, n, e])
        run(raf + ["plot", card, "J1", svg, "--size", "400x300", "--labels"])

        root = ET.parse(svg).getroot()
        assert root.tag == SVG + "svg" and root.get("version") == "1.1", root.tag
        assert len(root.findall(".//" + SVG + "circle")) == 3
        labels = sorted(t.text for t in root.iter(SVG + "text"))
        # The three names, the north arrow's N and the scale bar (20 m is the
        # longest 1-2-5 length within a quarter of the width at 3.2 px/m).
        assert labels == ["20 m", "A", "B", "C", "N"], labels

        run(["rsvg-convert", "--background-color=white", "-o", png, svg])
        width, height, rows = read_png(png)
        assert (width, height) == (400, 300), (width, height)
        # Fit-all with a 40-pixel margin: 320 x 220 pixels for 100 x 50 m,
        # so 3.2 pixels a metre, the centre (E 2050, N 1025) at (200, 150).
        scale = min(320 / 100, 220 / 50)
        def pixel(n, e):
            return round(200 + (e - 2050) * scale), round(150 - (n - 1025) * scale)
        for name, n, e in (("A", 1000, 2000), ("B", 1000, 2100), ("C", 1050, 2000)):
            x, y = pixel(n, e)
            assert dark_near(rows, x, y), "no mark for %s at (%d, %d)" % (name, x, y)
        # The empty corner of the right angle, the middle, and a stretch of
        # the bottom edge between the scale bar and B stay white.
        for what, (x, y) in (("corner", pixel(1050, 2100)), ("middle", (200, 150)),
                             ("below", (250, 280))):
            assert not dark_near(rows, x, y, 3), "something drawn at the %s (%d, %d)" % (what, x, y)
        # The north arrow's shaft in the top right corner.
        assert dark_near(rows, 380, 30), "no north arrow"
    print("plot rendered as expected")


main()
