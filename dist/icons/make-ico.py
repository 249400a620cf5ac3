#!/usr/bin/env python3
"""Packs the PNG icons beside this script into the Windows icon file
mobrex.ico, each size stored as PNG data (Windows Vista and later read it).
The .ico is committed, so that no build needs Python; run this again after
render.sh."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
sizes = [16, 24, 32, 48, 64, 128, 256]
images = []
for size in sizes:
    with open(os.path.join(here, str(size), "io.github.mobrex.Mobrex.png"), "rb") as f:
        images.append((size, f.read()))

header = struct.pack("<HHH", 0, 1, len(images))
offset = len(header) + 16 * len(images)
entries, data = b"", b""
for size, png in images:
    dim = 0 if size == 256 else size  # 0 stands for 256
    entries += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(png), offset + len(data))
    data += png
with open(os.path.join(here, "mobrex.ico"), "wb") as f:
    f.write(header + entries + data)
