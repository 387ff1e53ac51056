#!/usr/bin/env python3
"""Draws the dish game's texture: a 512 x 320 picture whose part (467, 86)-(512, 308) holds the
needle, a golden arrow pointing up with a red hub. Writes an RGBA PNG with the standard library only.

    python3 tools/pictures/make_dish_needle.py assets/datafiles/imagesets/homeframe7_1.png
"""
import struct
import sys
import zlib

W, H = 512, 320
LEFT, TOP, RIGHT, BOTTOM = 467, 86, 512, 308


def pixel(x, y):
    if not (LEFT <= x < RIGHT and TOP <= y < BOTTOM):
        return (0, 0, 0, 0)
    cx = x - (LEFT + RIGHT - 1) / 2.0
    cy = y - TOP
    length = BOTTOM - TOP
    if (cx * cx + (cy - length / 2.0) ** 2) < 64:
        return (200, 40, 40, 255)
    if cy < 30:  # the arrow head widens downwards
        if abs(cx) <= cy * 0.6:
            return (240, 200, 70, 255)
        return (0, 0, 0, 0)
    if abs(cx) <= 3:
        return (220, 180, 60, 255)
    return (0, 0, 0, 0)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    rows = bytearray()
    for y in range(H):
        rows.append(0)
        for x in range(W):
            rows.extend(pixel(x, y))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(sys.argv[1], "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()
