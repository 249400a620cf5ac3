#!/usr/bin/env python3
"""Draws the Windows icon mobrex.ico, one picture per size from 16 to 256 px,
each drawn for its size (not scaled): the editor's grid, red lines between
white track cells, grey ones and a black one, with the magenta ring of the
current flag and the green ring of another, on a transparent ground with
rounded corners. From 48 px up three by three cells, as the SVG beside this
script; below that two by two, with one ring, so that the cells and the ring
stay apart at 16 px. Lines and cells fall on whole pixels; the round parts
are smoothed by 4 x 4 samples a pixel. Each size is stored as 32-bit PNG
data with its alpha (Windows Vista and later read it). The .ico is
committed, so that no build needs Python; it uses only Python's own
library."""
import os
import struct
import zlib

here = os.path.dirname(os.path.abspath(__file__))
sizes = [16, 20, 24, 32, 40, 48, 64, 128, 256]

RED, WHITE, GREY, BLACK = (255, 0, 0), (255, 255, 255), (127, 127, 127), (0, 0, 0)
MAGENTA, GREEN = (255, 0, 255), (0, 255, 0)


def layout(size):
    """Cells (x, y, side, colour) and rings (cx, cy, radius, width, colour)
    in pixels, and the corner radius."""
    if size >= 48:
        n, colours = 3, [[WHITE, WHITE, GREY], [WHITE, BLACK, WHITE], [GREY, WHITE, WHITE]]
        rings = [(0, 0, MAGENTA), (2, 1, GREEN)]
    else:
        n, colours = 2, [[WHITE, GREY], [BLACK, WHITE]]
        rings = [(0, 0, MAGENTA)]
    line = max(1, round(size / 16))
    cell = (size - (n + 1) * line) // n
    margin = (size - n * cell - (n + 1) * line) // 2
    cells, circles = [], []
    for row in range(n):
        for col in range(n):
            x = margin + line + col * (cell + line)
            y = margin + line + row * (cell + line)
            cells.append((x, y, cell, colours[row][col]))
    for col, row, colour in rings:
        cx = margin + line + col * (cell + line) + cell / 2
        cy = margin + line + row * (cell + line) + cell / 2
        if size >= 48:
            width, radius = cell * 11 / 64, cell * 20 / 64
        else:
            # One pixel wide, as large as the cell allows, so that the ring
            # keeps its hole.
            width, radius = line, cell / 2 - line
        circles.append((cx, cy, radius, width, colour))
    return cells, circles, max(2, size // 8)


def colour_at(x, y, size, cells, circles, corner):
    """The colour and coverage of one sample point."""
    # The rounded square: outside it, nothing.
    dx = max(corner - x, 0, x - (size - corner))
    dy = max(corner - y, 0, y - (size - corner))
    if dx * dx + dy * dy > corner * corner:
        return None
    colour = RED
    for cx, cy, side, c in cells:
        if cx <= x < cx + side and cy <= y < cy + side:
            colour = c
    for cx, cy, r, w, c in circles:
        d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        if abs(d - r) <= w / 2:
            colour = c
    return colour


def draw(size):
    cells, circles, corner = layout(size)
    samples = 4
    rows = []
    for py in range(size):
        row = bytearray([0])  # no filter
        for px in range(size):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples, size, cells, circles, corner)
                    if c is not None:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            if a:
                row += bytes([r // a, g // a, b // a, 255 * a // (samples * samples)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return png(size, b"".join(rows))


def png(size, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


images = [(size, draw(size)) for size in sizes]
header = struct.pack("<HHH", 0, 1, len(images))
offset = len(header) + 16 * len(images)
entries, data = b"", b""
for size, image in images:
    dim = 0 if size == 256 else size  # 0 stands for 256
    entries += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(image), offset + len(data))
    data += image
with open(os.path.join(here, "mobrex.ico"), "wb") as f:
    f.write(header + entries + data)
