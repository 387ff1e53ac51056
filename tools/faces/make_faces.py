#!/usr/bin/env python3
"""Writes the 60 emotion faces (assets/pic/face/NN.png): 24 x 24 round faces, each with its own
colour, eyes and mouth, so that every face of the picker is told apart. Standard library only."""
import math
import os
import struct
import sys
import zlib

SIZE = 24


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                  chunk(b"IEND", b""))


def face(index):
    hue = (index * 37) % 360
    c = 1.0
    x = c * (1 - abs((hue / 60.0) % 2 - 1))
    r, g, b = [(c, x, 0), (x, c, 0), (0, c, x), (0, x, c), (x, 0, c), (c, 0, x)][hue // 60]
    base = [int(200 * v + 55) for v in (r, g, b)]
    mouth = index % 5          # smile, flat, open, frown, tongue
    eyes = (index // 5) % 4    # dots, wide, closed, winking
    rows = []
    for y in range(SIZE):
        row = []
        for xx in range(SIZE):
            dx, dy = xx - 11.5, y - 11.5
            d = math.hypot(dx, dy)
            px = [0, 0, 0, 0]
            if d <= 11:
                px = base + [255]
                if d > 10:
                    px = [40, 30, 20, 255]
                ey = 8
                for ex in (7, 16):
                    if eyes == 0 and math.hypot(xx - ex, y - ey) <= 1.5:
                        px = [20, 20, 20, 255]
                    elif eyes == 1 and math.hypot(xx - ex, y - ey) <= 2.5:
                        px = [255, 255, 255, 255] if math.hypot(xx - ex, y - ey) > 1 else [20, 20, 20, 255]
                    elif eyes == 2 and y == ey and abs(xx - ex) <= 2:
                        px = [20, 20, 20, 255]
                    elif eyes == 3 and ((ex == 7 and math.hypot(xx - ex, y - ey) <= 1.5) or
                                        (ex == 16 and y == ey and abs(xx - ex) <= 2)):
                        px = [20, 20, 20, 255]
                mx = xx - 11.5
                if abs(mx) <= 5:
                    curve = {0: 16 + (25 - mx * mx) / 12.0, 1: 17, 2: 17, 3: 18 - (25 - mx * mx) / 12.0,
                             4: 16 + (25 - mx * mx) / 12.0}[mouth]
                    if abs(y - curve) < 0.8:
                        px = [120, 20, 20, 255]
                    if mouth == 2 and math.hypot(mx, y - 17) <= 2.5:
                        px = [120, 20, 20, 255]
                    if mouth == 4 and abs(mx) <= 1.5 and 18 <= y <= 20:
                        px = [230, 90, 120, 255]
            row.extend(px)
        rows.append(row)
    return rows


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../assets/pic/face")
    os.makedirs(out, exist_ok=True)
    for i in range(60):
        png(os.path.join(out, "%02d.png" % i), face(i))


if __name__ == "__main__":
    main()
