#!/usr/bin/env python3
"""Draws the large picture of item icon 1 ("pic/item/001h.png", the icon number in three digits and
"h"): a 32 x 32 brown hide on a clear ground, the picture the battle loot flies with. Writes an RGBA
PNG with the standard library only.

    python3 tools/pictures/make_loot_icon.py assets/pic/item/001h.png
"""
import struct
import sys
import zlib

SIZE = 32


def pixel(x, y):
    cx, cy = x - 15.5, y - 15.5
    # A rounded hide with a darker rim.
    d = (cx * cx) / 196.0 + (cy * cy) / 144.0
    if d > 1.0:
        return (0, 0, 0, 0)
    if d > 0.75:
        return (110, 70, 35, 255)
    return (170, 115, 60, 255)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)
        for x in range(SIZE):
            rows.extend(pixel(x, y))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(sys.argv[1], "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()
