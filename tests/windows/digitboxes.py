#!/usr/bin/env python3
"""Where mobrex-map drew flag numbers: the cells of the picture in which a
render with --numbers differs from one without, each with the box around the
differing pixels and how many there are. Printed one cell a line as
"x y left top right bottom count"; with --expect FILE, compared with the
boxes of another render (the Linux one) and exit 1 where a cell has no
number, a box is more than TOLERANCE pixels off or the count is off by more
than half: empty boxes drawn for missing glyphs are square and the size of
the font, digits are not.

Usage: digitboxes.py PLAIN.png NUMBERS.png CELL [--expect FILE]
Needs only Python's standard library (zlib for the PNG data)."""
import struct
import sys
import zlib

TOLERANCE = 3


def read_png(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG')
    pos, idat, palette = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
        elif kind == b'PLTE':
            palette = [body[i:i + 3] for i in range(0, len(body), 3)]
        elif kind == b'IDAT':
            idat += body
    if depth != 8 or interlace or colour not in (2, 3, 6):
        sys.exit(f'{path}: a PNG kind this check does not read (depth {depth}, colour {colour})')
    channels = {2: 3, 3: 1, 6: 4}[colour]
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = row
        if colour == 3:
            rows.append([bytes(palette[v]) for v in row])
        else:
            rows.append([bytes(row[x * channels:x * channels + 3]) for x in range(width)])
    return width, height, rows


def boxes(plain, numbers, cell):
    w, h, a = read_png(plain)
    w2, h2, b = read_png(numbers)
    if (w, h) != (w2, h2):
        sys.exit(f'{plain} and {numbers} differ in size')
    found = {}
    for y in range(h):
        for x in range(w):
            if a[y][x] != b[y][x]:
                key = (x // cell, y // cell)
                l, t, r, btm, n = found.get(key, (x, y, x, y, 0))
                found[key] = (min(l, x), min(t, y), max(r, x), max(btm, y), n + 1)
    return found


def main():
    args = sys.argv[1:]
    expect = None
    if '--expect' in args:
        i = args.index('--expect')
        expect = args[i + 1]
        del args[i:i + 2]
    plain, numbers, cell = args[0], args[1], int(args[2])
    found = boxes(plain, numbers, cell)
    if expect is None:
        for (cx, cy), box in sorted(found.items(), key=lambda kv: (kv[0][1], kv[0][0])):
            print(cx, cy, *box)
        return 0
    wanted = {}
    with open(expect) as f:
        for line in f:
            if line.strip() and not line.startswith('#'):
                v = [int(t) for t in line.split()]
                wanted[(v[0], v[1])] = tuple(v[2:])
    wrong = []
    for key, want in wanted.items():
        got = found.get(key)
        if got is None:
            wrong.append(f'cell {key}: no number drawn')
        elif max(abs(g - w) for g, w in zip(got[:4], want[:4])) > TOLERANCE or not want[4] / 2 <= got[4] <= want[4] * 3 / 2:
            wrong.append(f'cell {key}: box {got[:4]} with {got[4]} pixels, Linux draws {want[:4]} with {want[4]}')
    for key in found.keys() - wanted.keys():
        wrong.append(f'cell {key}: drawn on where Linux draws nothing')
    for line in wrong:
        print(line)
    return 1 if wrong else 0


sys.exit(main())
