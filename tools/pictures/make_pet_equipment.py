#!/usr/bin/env python3
"""Draws the pet equipment and care item icons: four 32 x 32 pictures side by side (a collar, a
saddle cloth, a charm and a care potion). Writes an RGBA PNG with the standard library only.

    python3 tools/pictures/make_pet_equipment.py assets/datafiles/imagesets/PetEquip.png
"""
import math
import struct
import sys
import zlib

W, H = 128, 32


def icon_pixel(kind, x, y):
    cx, cy = x - 15.5, y - 15.5
    d = math.hypot(cx, cy)
    frame = (70, 58, 44, 255) if x in (0, 31) or y in (0, 31) else None
    if frame:
        return frame
    ground = (34, 30, 40, 255)
    if kind == 0:  # collar: a golden ring with a red stone
        if 8 <= d <= 12:
            return (222, 180, 60, 255)
        if math.hypot(cx, cy - 11) < 4:
            return (200, 40, 40, 255)
    elif kind == 1:  # saddle cloth: a blue cloth with a fringe
        if -11 <= cx <= 11 and -7 <= cy <= 8:
            return (60, 100, 200, 255) if (int(cx) + int(cy)) % 6 else (230, 220, 170, 255)
        if cy > 8 and cy < 12 and int(cx) % 3 == 0 and abs(cx) <= 11:
            return (230, 220, 170, 255)
    elif kind == 2:  # charm: a green jade drop on a cord
        if abs(cx) < 1 and cy < -4:
            return (180, 150, 100, 255)
        if math.hypot(cx, cy - 3) < 8:
            return (70, 190, 110, 255)
    else:  # care potion: a flask of rose liquid
        if abs(cx) < 3 and -12 < cy < -5:
            return (200, 200, 220, 255)
        if math.hypot(cx, cy + 3 - 6) < 9:
            return (240, 110, 150, 255) if cy > 0 else (200, 200, 220, 255)
    return ground


def main(path):
    rows = []
    for y in range(H):
        row = bytearray(b"\x00")
        for x in range(W):
            row += bytes(icon_pixel(x // 32, x % 32, y))
        rows.append(bytes(row))
    data = zlib.compress(b"".join(rows), 9)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", data) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "PetEquip.png")
