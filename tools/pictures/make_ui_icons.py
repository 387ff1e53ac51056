#!/usr/bin/env python3
"""Draws two small imagesets with the standard library only, each as a PNG and its .imageset:

  FuncBar2    the main bar's quest button (normal, hover, pushed): a scroll with a red seal over a
              12-pixel strip at the bottom where the button's label goes.
  HomeFrame3  the NPC dialogue's option marks, 16 x 16: quest to take ("!"), quest to hand in ("?"),
              quest under way, quest taken but not done, a quest list, a service and a trade.

    python3 tools/pictures/make_ui_icons.py assets/datafiles/imagesets
"""
import os
import struct
import sys
import zlib

CLEAR = (0, 0, 0, 0)

# 5 x 9 glyphs: "#" ink.
GLYPHS = {
    "!": [".###.", ".###.", ".###.", ".###.", "..#..", "..#..", ".....", ".###.", ".###."],
    "?": [".###.", "#...#", "....#", "...#.", "..#..", "..#..", ".....", "..#..", "..#.."],
}


def blend(under, over):
    a = over[3] / 255.0
    if a <= 0:
        return under
    out_a = a + under[3] / 255.0 * (1 - a)
    if out_a <= 0:
        return CLEAR
    mix = [round((over[i] * a + under[i] * under[3] / 255.0 * (1 - a)) / out_a) for i in range(3)]
    return (mix[0], mix[1], mix[2], round(out_a * 255))


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.px = [[CLEAR] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = blend(self.px[y][x], colour)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, colour)

    def disc(self, cx, cy, r, fill, rim=None):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                if d <= r - 1 and rim:
                    self.put(x, y, fill)
                elif d <= r:
                    self.put(x, y, rim or fill)

    def glyph(self, ch, x0, y0, colour, shadow=(40, 20, 0, 255)):
        rows = GLYPHS[ch]
        for dy, row in enumerate(rows):
            for dx, c in enumerate(row):
                if c == "#":
                    self.put(x0 + dx + 1, y0 + dy + 1, shadow)
        for dy, row in enumerate(rows):
            for dx, c in enumerate(row):
                if c == "#":
                    self.put(x0 + dx, y0 + dy, colour)

    def paste(self, other, x0, y0):
        for y in range(other.height):
            for x in range(other.width):
                self.px[y0 + y][x0 + x] = other.px[y][x]


def quest_button(light, shift):
    """36 x 34: the scroll in the upper 22 pixels, the label strip below."""
    c = Canvas(36, 34)
    scale = lambda col: tuple(min(255, round(v * light)) for v in col[:3]) + (col[3],)
    # Body of the button and the label strip.
    for y in range(34):
        t = y / 33.0
        c.rect(0, y, 36, y + 1, scale((round(90 - 40 * t), round(70 - 32 * t), round(40 - 20 * t), 255)))
    c.rect(0, 22, 36, 34, scale((30, 22, 12, 255)))
    for x in range(36):
        c.put(x, 0, scale((184, 154, 90, 255)))
        c.put(x, 33, scale((20, 14, 8, 255)))
    for y in range(34):
        c.put(0, y, scale((184, 154, 90, 255)))
        c.put(35, y, scale((20, 14, 8, 255)))
    s = shift
    # Parchment with rolled ends.
    c.rect(9 + s, 5 + s, 27 + s, 18 + s, scale((236, 214, 160, 255)))
    for x in range(9 + s, 27 + s):
        c.put(x, 5 + s, scale((200, 170, 110, 255)))
        c.put(x, 17 + s, scale((200, 170, 110, 255)))
    for y in range(3 + s, 20 + s):
        c.rect(6 + s, y, 10 + s, y + 1, scale((214, 184, 120, 255)))
        c.rect(26 + s, y, 30 + s, y + 1, scale((214, 184, 120, 255)))
    c.rect(6 + s, 3 + s, 10 + s, 4 + s, scale((150, 115, 60, 255)))
    c.rect(26 + s, 19 + s, 30 + s, 20 + s, scale((150, 115, 60, 255)))
    # Lines of writing and the seal.
    for y in (8, 11, 14):
        c.rect(12 + s, y + s, 24 + s, y + 1 + s, scale((120, 90, 50, 255)))
    c.disc(22.5 + s, 15.5 + s, 3.2, scale((200, 30, 30, 255)), scale((120, 10, 10, 255)))
    return c


def mark_icon(kind):
    c = Canvas(16, 16)
    if kind == "TaskImg":
        c.glyph("!", 5, 3, (255, 220, 40, 255))
    elif kind == "TaskComImg":
        c.glyph("?", 5, 3, (255, 220, 40, 255))
    elif kind == "TaskNoComImg":
        c.glyph("?", 5, 3, (170, 170, 170, 255), (30, 30, 30, 255))
    elif kind == "DoingTaskImage":
        c.disc(8, 8, 7, (40, 90, 160, 255), (150, 200, 255, 255))
        c.glyph("?", 5, 3, (255, 255, 255, 255), (10, 30, 70, 255))
    elif kind == "SelectTaskImage":
        c.rect(3, 2, 13, 14, (236, 214, 160, 255))
        c.rect(2, 1, 14, 3, (190, 150, 90, 255))
        c.rect(2, 13, 14, 15, (190, 150, 90, 255))
        for y in (5, 8, 11):
            c.rect(5, y, 11, y + 1, (110, 80, 40, 255))
    elif kind == "NpcFuncImg":
        for y in range(16):
            for x in range(16):
                d = abs(x + 0.5 - 8) + abs(y + 0.5 - 8)
                if d <= 7:
                    c.put(x, y, (90, 200, 255, 255) if d > 5.5 else (30, 110, 190, 255))
        c.rect(7, 5, 9, 11, (230, 245, 255, 255))
        c.rect(5, 7, 11, 9, (230, 245, 255, 255))
    elif kind == "TradeImg":
        c.disc(8, 8, 7, (240, 190, 50, 255), (150, 100, 20, 255))
        c.rect(6, 6, 10, 10, (150, 100, 20, 255))
        c.rect(7, 7, 9, 9, (240, 190, 50, 255))
    return c


def png_bytes(canvas):
    rows = bytearray()
    for row in canvas.px:
        rows.append(0)
        for p in row:
            rows.extend(p)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def write_set(out_dir, name, pieces, columns):
    """Packs equal-sized pieces in rows of `columns`, one pixel apart."""
    w, h = pieces[0][1].width, pieces[0][1].height
    rows = (len(pieces) + columns - 1) // columns
    sheet = Canvas(columns * (w + 1), rows * (h + 1))
    lines = ['<?xml version="1.0" ?>',
             '<Imageset version="2" name="%s" imagefile="%s.png" nativeHorzRes="800" nativeVertRes="600" '
             'autoScaled="false">' % (name, name)]
    for i, (image, canvas) in enumerate(pieces):
        x, y = (i % columns) * (w + 1), (i // columns) * (h + 1)
        sheet.paste(canvas, x, y)
        lines.append('    <Image name="%s" xPos="%d" yPos="%d" width="%d" height="%d" />' % (image, x, y, w, h))
    lines.append("</Imageset>")
    with open(os.path.join(out_dir, name + ".png"), "wb") as out:
        out.write(png_bytes(sheet))
    with open(os.path.join(out_dir, name + ".imageset"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_ui_icons.py OUT_DIR")
    out_dir = sys.argv[1]
    write_set(out_dir, "FuncBar2", [("QuestNormal", quest_button(1.0, 0)), ("QuestHover", quest_button(1.25, 0)),
                                    ("QuestPushed", quest_button(0.85, 1))], 3)
    marks = ["TaskImg", "TaskComImg", "TaskNoComImg", "DoingTaskImage", "SelectTaskImage", "NpcFuncImg", "TradeImg"]
    write_set(out_dir, "HomeFrame3", [(m, mark_icon(m)) for m in marks], 4)


if __name__ == "__main__":
    main()
