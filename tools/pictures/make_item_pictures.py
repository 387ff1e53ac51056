#!/usr/bin/env python3
"""Draws the large item pictures the reformation window shows for the equipment in its first slot
("pic/item/NNNh.png", 80 x 80): a sword (12) and a breastplate (13) on a dark round plate. Writes
RGBA PNGs with the standard library only.

    python3 tools/pictures/make_item_pictures.py assets/pic/item
"""
import os
import struct
import sys
import zlib

W = H = 80


def sword(x, y):
    # A blade along the diagonal, a golden guard across it, a dark grip.
    d = (x - y)
    along = (x + y) / 2.0
    if abs(d) <= 3 and 14 <= along <= 56:
        return (210, 220, 235, 255)
    if abs(along - 58) <= 2 and abs(d) <= 12:
        return (230, 190, 60, 255)
    if abs(d) <= 2 and 60 <= along <= 68:
        return (90, 60, 40, 255)
    return None


def breastplate(x, y):
    cx = x - 40
    if 18 <= y <= 64 and abs(cx) <= 22 - max(0, y - 50):
        if abs(cx) <= 2 or y in (30, 44):
            return (150, 120, 60, 255)
        return (120, 150, 180, 255)
    return None


def picture(shape):
    rows = bytearray()
    for y in range(H):
        rows.append(0)
        for x in range(W):
            p = shape(x, y)
            if p is None:
                inside = (x - 40) ** 2 + (y - 40) ** 2 <= 38 * 38
                p = (40, 34, 30, 255) if inside else (0, 0, 0, 0)
            rows.extend(p)
    return rows


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    folder = sys.argv[1]
    for number, shape in ((12, sword), (13, breastplate)):
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(picture(shape)), 9)) + chunk(b"IEND", b"")
        with open(os.path.join(folder, "%03dh.png" % number), "wb") as out:
            out.write(png)


if __name__ == "__main__":
    main()
