#!/usr/bin/env python3
"""Writes data/Ground/HoleMesh.json: the playground's hole, a funnel of diameter 1 whose top rim lies
at y = 0, open at the bottom so that what falls in drops through.

The rim has a point every 18 degrees, so the four points on the axes (which two quadrants of the
ground share) are on it. Rings further down narrow and darken; the colours multiply the ground's
material colour, so the inside reads as a dark throat whatever the ground's colour.

    tools/holemesh.py            write the file
    tools/holemesh.py --check    exit 1 when the file on disk differs from what would be written
"""
import json
import math
import pathlib
import sys

POINTS = 20
# (radius, height, grey) of each ring from the rim down.
RINGS = [(0.5, 0.0, 0.55), (0.44, -0.25, 0.25), (0.38, -0.8, 0.1), (0.36, -1.6, 0.04)]
OUT = pathlib.Path(__file__).resolve().parent.parent / "data" / "Ground" / "HoleMesh.json"


def build():
    vertices, colors, triangles = [], [], []
    for radius, height, grey in RINGS:
        for i in range(POINTS):
            angle = 2.0 * math.pi * i / POINTS
            x = round(radius * math.cos(angle), 6) + 0.0
            z = round(radius * math.sin(angle), 6) + 0.0
            vertices.append([x, height, z])
            colors.append([grey, grey, grey, 1.0])
    for ring in range(len(RINGS) - 1):
        top, bottom = ring * POINTS, (ring + 1) * POINTS
        for i in range(POINTS):
            j = (i + 1) % POINTS
            # Faces turned towards the funnel's axis, so the inside is the front.
            triangles += [top + i, bottom + i, top + j, top + j, bottom + i, bottom + j]
    return {"vertices": vertices, "colors": colors, "triangles": triangles}


def main():
    text = json.dumps(build(), separators=(",", ":")) + "\n"
    if "--check" in sys.argv[1:]:
        return 0 if OUT.exists() and OUT.read_text() == text else 1
    OUT.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
