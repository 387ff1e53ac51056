#!/usr/bin/env python3
"""Writes the action cursors of assets/cursors: 32x32 monochrome animated cursors (RIFF "ACON",
two frames), an arrow with a badge of its own per cursor type. Run from the repository root."""
import struct

# Badges drawn at the lower right of the arrow, 12x12, '#' outline, '.' white fill.
BADGES = {
    "npc": ["############", "#..........#", "#.##.##.##.#", "#..........#", "#.######...#",
             "#..........#", "####..######", "   #..#     ", "   #.#      ", "   ##       ", "            ", "            "],
    "trade": ["   ######   ", "  #......#  ", " #..####..# ", " #.#    #.# ", " #.#    #.# ",
              "############", "#..........#", "#...####...#", "#...#..#...#", "#...####...#", "#..........#", "############"],
    "gather": ["     ##     ", "    #..#    ", "   #....#   ", "  #......#  ", " #........# ",
               "############", "     ##     ", "     ##     ", "     ##     ", "     ##     ", "    ####    ", "            "],
    "fight": ["#          #", "##        ##", " #.#    #.# ", "  #.#  #.#  ", "   #.##.#   ",
              "    #..#    ", "    #..#    ", "   #.##.#   ", "  #.#  #.#  ", " ##      ## ", "##        ##", "#          #"],
    "ask": ["   ######   ", "  #......#  ", " #..####..# ", " ####  #..# ", "      #..#  ",
            "     #..#   ", "     #..#   ", "     ####   ", "            ", "     ####   ", "     #..#   ", "     ####   "],
    "use": ["    ####    ", "    #..#    ", "    #..#    ", "    #..#### ", "#####..#..##",
            "#..#......#", "#..#.......#", "#..........#", " #.........#", "  #.......# ", "   #######  ", "            "],
    "stop": ["   ######   ", "  #......#  ", " #..####..# ", "#..#    ##.#", "#.#    #..#",
             "#.#   #..#.#", "#.#  #..#.##", "#.# #..# .#", "#.##..#  .#", " #..####..# ", "  #......#  ", "   ######   "],
    "hand": ["   ##       ", "  #..#      ", "  #..#      ", "  #..####   ", "  #..#..### ",
             "###..#..#..#", "#.#.......#", "#..........#", " #.........#", "  #........#", "   #......# ", "    ######  "],
}
# Cursor types of syscursor.xml and the badge each carries.
CURSORS = {4: "npc", 5: "trade", 6: "gather", 7: "fight", 9: "ask", 25: "use", 26: "stop", 45: "hand"}
ARROW = ["#", "##", "#.#", "#..#", "#...#", "#....#", "#.....#", "#......#", "#.......#", "#........#",
         "#.....#####", "#..#..#", "#.# #..#", "##  #..#", "#    #..#", "      #..#", "      ##"]


def pixels(badge, shift):
    grid = [[" "] * 32 for _ in range(32)]
    for y, row in enumerate(ARROW):
        for x, c in enumerate(row):
            grid[y][x] = c
    for y, row in enumerate(BADGES[badge]):
        for x, c in enumerate(row):
            if c != " ":
                grid[16 + y + shift][14 + x] = c
    return grid


def cur_image(grid):
    xor, mask = bytearray(), bytearray()
    for y in range(31, -1, -1):  # bitmaps run bottom up
        for byte in range(4):
            x_bits = m_bits = 0
            for bit in range(8):
                c = grid[y][byte * 8 + bit]
                x_bits |= (1 if c == "." else 0) << (7 - bit)
                m_bits |= (1 if c == " " else 0) << (7 - bit)
            xor.append(x_bits)
            mask.append(m_bits)
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 256, 0, 0, 2, 2)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    body = header + palette + bytes(xor) + bytes(mask)
    # ICONDIR (type 2: cursor) and its one entry with the hot spot at the arrow's tip.
    return struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", 32, 32, 2, 0, 1, 1, len(body), 22) + body


def chunk(tag, data):
    return tag + struct.pack("<I", len(data)) + data + (b"\0" if len(data) & 1 else b"")


def ani(badge):
    frames = b"".join(chunk(b"icon", cur_image(pixels(badge, shift))) for shift in (0, 1))
    anih = struct.pack("<9I", 36, 2, 2, 32, 32, 1, 1, 20, 1)
    body = b"ACON" + chunk(b"anih", anih) + chunk(b"LIST", b"fram" + frames)
    return b"RIFF" + struct.pack("<I", len(body)) + body


for badge in sorted(set(CURSORS.values())):
    with open("assets/cursors/%s.ani" % badge, "wb") as out:
        out.write(ani(badge))
