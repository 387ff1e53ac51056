#!/usr/bin/env python3
"""Draws the login scene's background picture: an evening sky with the moon over two mountain ridges
and the stone terrace where the roles stand. Writes an RGB PNG with the standard library only.

    python3 tools/pictures/make_login_scene.py assets/pic/login/loginscene.png
"""
import math
import struct
import sys
import zlib

W, H = 512, 384


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def ridge(x, base, parts):
    return base + sum(amp * math.sin(x * freq + phase) for amp, freq, phase in parts)


def pixel(x, y):
    # Sky: deep blue at the top to a dusky violet near the horizon.
    colour = mix((18, 24, 58), (112, 76, 120), min(1.0, y / 260.0))
    # The moon and its halo.
    d = math.hypot(x - 380, y - 80)
    if d < 26:
        colour = mix((250, 244, 214), (232, 220, 180), d / 26.0)
    elif d < 60:
        colour = mix(colour, (150, 140, 170), (60 - d) / 60.0 * 0.35)
    # Two ridges, the far one paler.
    far = ridge(x, 220, [(18, 0.013, 0.4), (9, 0.041, 1.7)])
    near = ridge(x, 262, [(22, 0.009, 2.1), (7, 0.057, 0.3)])
    if y > far:
        colour = mix((70, 62, 98), (52, 48, 80), min(1.0, (y - far) / 80.0))
    if y > near:
        colour = mix((34, 40, 52), (24, 30, 40), min(1.0, (y - near) / 60.0))
    # The terrace: stone slabs with joints.
    if y > 318:
        colour = mix((96, 92, 84), (70, 66, 60), (y - 318) / 66.0)
        if (y - 318) % 22 == 0 or (x + (0 if (y - 318) // 22 % 2 else 32)) % 64 == 0:
            colour = mix(colour, (40, 38, 34), 0.6)
    return colour


def main(path):
    rows = []
    for y in range(H):
        row = bytearray([0])
        for x in range(W):
            row.extend(pixel(x, y))
        rows.append(bytes(row))
    data = zlib.compress(b"".join(rows), 9)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", data) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "loginscene.png")
