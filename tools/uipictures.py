#!/usr/bin/env python3
"""Draws the pictures of the user interface: the currency and screen icons, and the store's tile and
preview pictures of every skin, painted from the skin's own colours in Store/StoreDatabase.json.

    python3 tools/uipictures.py            # rewrite data/Textures
    python3 tools/uipictures.py --check    # exit 1 when the files on disk are stale

The pictures are plain RGBA PNG files, drawn with a few anti-aliased shapes (discs, rings, polygons);
the output depends only on this script and the store catalogue.
"""

import argparse
import json
import math
import os
import sys

from artgen import png_bytes  # the same PNG writer as the other generated pictures
from soundgen import write_or_check  # the same write-or-check of generated data files

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
SAMPLES = 3  # per axis, for anti-aliasing


def over(dst, src):
    """Straight-alpha 'source over destination' of two (r, g, b, a) tuples in 0..1."""
    sa = src[3]
    da = dst[3] * (1.0 - sa)
    a = sa + da
    if a <= 0.0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((src[i] * sa + dst[i] * da) / a for i in range(3)) + (a,)


def render(size, shader):
    """shader(x, y) -> (r, g, b, a) in 0..1 for a point of the unit square (y down); supersampled."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    c = shader(x, y)
                    acc[0] += c[0] * c[3]
                    acc[1] += c[1] * c[3]
                    acc[2] += c[2] * c[3]
                    acc[3] += c[3]
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            if a > 0.0:
                col = (acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3])
            else:
                col = (0.0, 0.0, 0.0)
            row.extend(max(0, min(255, int(round(v * 255.0)))) for v in col + (a,))
        rows.append(bytes(row))
    return png_bytes(size, rows)


# --- Shapes: each returns a coverage test for a point of the unit square.

def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, inner, outer):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def box(x0, y0, x1, y1, radius=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius + 1e-12
    return inside


def layers(*parts):
    """parts: (test, colour or colour function of (x, y)); later parts paint over earlier ones."""
    def shader(x, y):
        out = (0.0, 0.0, 0.0, 0.0)
        for test, colour in parts:
            if test(x, y):
                c = colour(x, y) if callable(colour) else colour
                out = over(out, c)
        return out
    return shader


def rgba(hex_text):
    v = int(hex_text, 16)
    return ((v >> 24 & 255) / 255.0, (v >> 16 & 255) / 255.0, (v >> 8 & 255) / 255.0, (v & 255) / 255.0)


def shade(c, f):
    return (c[0] * f, c[1] * f, c[2] * f, c[3])


# --- Icons.

def coin():
    gold = rgba("FFC928FF")
    return layers((disc(0.5, 0.5, 0.46), rgba("C98A0BFF")), (disc(0.5, 0.47, 0.44), gold),
                  (ring(0.5, 0.47, 0.30, 0.35), rgba("E8A817FF")),
                  (box(0.44, 0.3, 0.56, 0.64, 0.04), rgba("E8A817FF")))


def gem():
    outline = [(0.5, 0.92), (0.06, 0.38), (0.24, 0.12), (0.76, 0.12), (0.94, 0.38)]
    return layers((polygon(outline), rgba("1C7ED6FF")),
                  (polygon([(0.5, 0.86), (0.14, 0.38), (0.86, 0.38)]), rgba("339AF0FF")),
                  (polygon([(0.27, 0.17), (0.73, 0.17), (0.86, 0.36), (0.14, 0.36)]), rgba("74C0FCFF")),
                  (polygon([(0.36, 0.36), (0.5, 0.17), (0.64, 0.36)]), rgba("D0EBFFFF")))


def heart():
    red = rgba("FA5252FF")
    shape = lambda x, y: disc(0.31, 0.36, 0.22)(x, y) or disc(0.69, 0.36, 0.22)(x, y) or \
        polygon([(0.1, 0.45), (0.9, 0.45), (0.5, 0.9)])(x, y)
    shine = disc(0.3, 0.3, 0.08)
    return layers((shape, red), (shine, rgba("FFFFFFB0")))


def video():
    return layers((box(0.06, 0.2, 0.94, 0.8, 0.12), rgba("FFFFFFFF")),
                  (polygon([(0.4, 0.34), (0.4, 0.66), (0.68, 0.5)]), rgba("F03E3EFF")))


def lock():
    body = box(0.22, 0.44, 0.78, 0.9, 0.08)
    shackle = lambda x, y: ring(0.5, 0.44, 0.14, 0.22)(x, y) and y <= 0.46
    return layers((shackle, rgba("DEE2E6FF")), (body, rgba("DEE2E6FF")), (disc(0.5, 0.64, 0.06), rgba("495057FF")),
                  (box(0.47, 0.64, 0.53, 0.78), rgba("495057FF")))


def trophy():
    """The won level: a gold cup on a stand, with a star."""
    gold, dark = rgba("FFD43BFF"), rgba("E8A817FF")
    cup = lambda x, y: box(0.24, 0.14, 0.76, 0.3)(x, y) or disc(0.5, 0.3, 0.26)(x, y) and y >= 0.3
    handles = lambda x, y: ring(0.22, 0.34, 0.06, 0.11)(x, y) or ring(0.78, 0.34, 0.06, 0.11)(x, y)
    star = polygon([(0.5 + r * math.sin(a * math.pi / 5), 0.33 - r * math.cos(a * math.pi / 5))
                    for a, r in zip(range(10), [0.13, 0.055] * 5)])
    return layers((handles, dark), (cup, gold), (box(0.44, 0.54, 0.56, 0.72), dark),
                  (box(0.3, 0.72, 0.7, 0.86, 0.03), dark), (star, rgba("FFFFFFE0")))


def stopwatch():
    """The level lost on time: a grey stopwatch with its hand at zero and a red cross."""
    grey, dark = rgba("CED4DAFF"), rgba("495057FF")
    hand = lambda x, y: abs(x - 0.5) <= 0.03 and 0.28 <= y <= 0.55
    cross = lambda x, y: (abs((x - 0.74) - (y - 0.74)) <= 0.05 or abs((x - 0.74) + (y - 0.74)) <= 0.05) and \
        abs(x - 0.74) <= 0.14 and abs(y - 0.74) <= 0.14
    return layers((box(0.44, 0.06, 0.56, 0.16, 0.02), grey), (disc(0.5, 0.55, 0.38), grey),
                  (disc(0.5, 0.55, 0.31), rgba("F8F9FAFF")), (hand, dark), (disc(0.5, 0.55, 0.04), dark),
                  (disc(0.74, 0.74, 0.2), rgba("F03E3EFF")), (cross, rgba("FFFFFFFF")))


def circle():
    return layers((disc(0.5, 0.5, 0.5), (1.0, 1.0, 1.0, 1.0)))


def rounded():
    return layers((box(0.0, 0.0, 1.0, 1.0, 0.22), (1.0, 1.0, 1.0, 1.0)))


# --- Skins.

def gradient_at(keys, t):
    if t <= keys[0]["time"]:
        return tuple(keys[0]["color"])
    for a, b in zip(keys, keys[1:]):
        if t <= b["time"]:
            span = b["time"] - a["time"]
            f = 0.0 if span <= 0 else (t - a["time"]) / span
            return tuple(a["color"][i] + (b["color"][i] - a["color"][i]) * f for i in range(4))
    return tuple(keys[-1]["color"])


def skin_picture(skin, locked=False, dummy=False):
    """The hole as the player sees it from above: the wall's colours running from the deep middle out
    to the rim, the rim ring and the energy arc; a locked skin is dimmed (the store's tile draws its lock
    mark over the picture, in either language)."""
    if skin is None:
        keys = [{"time": 0.0, "color": [0.25, 0.27, 0.3, 1]}, {"time": 1.0, "color": [0.45, 0.47, 0.5, 1]}]
        rim, energy = (0.6, 0.62, 0.65, 1.0), (0.6, 0.62, 0.65, 1.0)
    else:
        keys = skin["holeGradient"]
        rim, energy = tuple(skin["rimColor"]), tuple(skin["energyColor"])
    r_out = 0.40

    def wall(x, y):
        d = math.hypot(x - 0.5, y - 0.5) / r_out
        return gradient_at(keys, min(1.0, d ** 1.5))

    def arc(x, y):
        angle = math.atan2(x - 0.5, 0.5 - y) % (2 * math.pi)
        return ring(0.5, 0.5, r_out + 0.05, r_out + 0.08)(x, y) and angle <= 1.3 * math.pi

    parts = [(disc(0.5, 0.5, r_out), wall), (ring(0.5, 0.5, r_out - 0.045, r_out + 0.01), rim), (arc, energy)]
    for part in (skin or {}).get("parts", []):
        # A decoration (the gold skin's crown) shows as a band of its colour above the hole.
        colour = tuple(part["color"])
        parts.append((box(0.3, 0.02, 0.7, 0.1, 0.03), colour))
        break
    base = layers(*parts)
    if not (locked or dummy):
        return base
    def dimmed(x, y):
        c = base(x, y)
        grey = 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]
        out = (grey * 0.55, grey * 0.55, grey * 0.6, c[3])
        if dummy:
            for cx in (0.36, 0.5, 0.64):
                if disc(cx, 0.5, 0.04)(x, y):
                    out = over(out, (0.85, 0.85, 0.9, 1.0))
        return out
    return dimmed


def pictures():
    """Every picture: resource path (below data/, without extension) -> (size, shader)."""
    out = {
        "Textures/UI/Coin": (96, coin()),
        "Textures/UI/Gem": (96, gem()),
        "Textures/UI/Heart": (128, heart()),
        "Textures/UI/Video": (96, video()),
        "Textures/UI/Lock": (96, lock()),
        "Textures/UI/Trophy": (160, trophy()),
        "Textures/UI/Stopwatch": (160, stopwatch()),
        "Textures/UI/Circle": (64, circle()),
        "Textures/UI/Rounded": (64, rounded()),
    }
    with open(os.path.join(DATA, "Store", "StoreDatabase.json"), encoding="utf-8") as f:
        store = json.load(f)
    for product in store["products"]:
        skin = product.get("skinObject")
        dummy = product.get("isDummy", False)
        for field, size, locked in (("openedSprite", 128, False), ("lockedSprite", 128, True),
                                    ("preview2DSprite", 256, False), ("comingSoonSprite", 128, False)):
            path = product.get(field, "")
            if path:
                out[path] = (size, skin_picture(skin, locked=locked and not dummy, dummy=dummy))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="exit 1 when the files on disk are stale")
    args = parser.parse_args()
    files = {path + ".png": render(size, shader) for path, (size, shader) in sorted(pictures().items())}
    return write_or_check(files, args.check)


if __name__ == "__main__":
    sys.exit(main())
