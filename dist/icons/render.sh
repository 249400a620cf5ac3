#!/bin/sh
# Renders the PNG icons at the usual hicolor sizes from the SVG beside this
# script. The PNGs are committed, so that neither the build nor the tests
# need a renderer; run this again after changing the SVG
# (Debian: apt-get install librsvg2-bin).
set -eu
cd "$(dirname "$0")"
name=io.github.mobrex.Mobrex
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$size"
    rsvg-convert --width "$size" --height "$size" --output "$size/$name.png" "$name.svg"
done
python3 make-ico.py  # the Windows icon, drawn for each of its sizes
