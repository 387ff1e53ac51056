#!/usr/bin/env python3
"""Draws the guide map pictures of the demo towns: land, a river and roads in the muted colours of
a painted map. Writes RGB PNGs with the standard library only; a picture wider than 512 pixels is
cut in two files at x = 512, as the guide map shows them.

    python3 tools/pictures/make_guide_maps.py assets/pic/gui/map
"""
import math
import os
import struct
import sys
import zlib

# Map id: (width, height, river phase, file names)
MAPS = {
    1: (700, 420, 0.0, ['map001a.png', 'map001b.png']),
    2: (260, 195, 1.3, ['map002.png']),
    3: (480, 360, 2.1, ['map003.png']),
}


def pixel(x, y, w, h, phase):
    river = h * 0.5 + math.sin(x / w * 6.0 + phase) * h * 0.18
    if abs(y - river) < 7:
        return (70, 110, 150)
    if abs(x - w * 0.35) < 3 or abs(y - h * 0.3) < 3:
        return (150, 120, 80)
    shade = int(12 * math.sin(x * 0.05 + phase) * math.cos(y * 0.04))
    return (168 + shade, 160 + shade, 118 + shade)


def chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, rows, width):
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for r, g, b in row:
            raw.extend((r, g, b))
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, len(rows), 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as out:
        out.write(png)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for _, (w, h, phase, files) in sorted(MAPS.items()):
        rows = [[pixel(x, y, w, h, phase) for x in range(w)] for y in range(h)]
        left = min(w, 512)
        write_png(os.path.join(out, files[0]), [row[:left] for row in rows], left)
        if len(files) > 1:
            write_png(os.path.join(out, files[1]), [row[512:] for row in rows], w - 512)


if __name__ == '__main__':
    main()
