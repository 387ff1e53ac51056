#!/usr/bin/env python3
"""Draws the six faces of the arena's practice opponents: 48 x 48 portraits, each a head of its own
skin, hair and robe colours on a dark ground. Writes RGB PNGs with the standard library only.

    python3 tools/pictures/make_arena_faces.py assets/pic/face
"""
import os
import struct
import sys
import zlib

SIZE = 48
# File id, skin, hair, robe.
FACES = [
    ("30011009", (236, 200, 170), (40, 30, 25), (150, 40, 40)),
    ("30011012", (225, 185, 150), (90, 60, 30), (40, 90, 150)),
    ("30011028", (240, 210, 185), (20, 20, 20), (60, 130, 70)),
    ("30011018", (210, 170, 135), (120, 110, 100), (170, 140, 50)),
    ("30011013", (245, 215, 195), (60, 35, 20), (110, 60, 140)),
    ("30011027", (200, 160, 125), (30, 25, 40), (70, 70, 80)),
]


def pixel(x, y, skin, hair, robe):
    cx, cy = x - 23.5, y - 20
    if y >= 36 and abs(cx) <= 20 - (48 - y) * 0.4:
        return robe
    head = (cx / 12.0) ** 2 + (cy / 14.0) ** 2
    if head <= 1.0:
        if cy < -6 or (cy < 4 and abs(cx) > 9):
            return hair
        if abs(cy + 1) <= 1 and 3 <= abs(cx) <= 6:
            return (30, 20, 20)
        return skin
    return (28, 26, 36)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write(path, skin, hair, robe):
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)
        for x in range(SIZE):
            rows.extend(pixel(x, y, skin, hair, robe))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def main():
    folder = sys.argv[1]
    for name, skin, hair, robe in FACES:
        write(os.path.join(folder, name + ".png"), skin, hair, robe)


if __name__ == "__main__":
    main()
