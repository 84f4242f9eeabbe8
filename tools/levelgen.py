#!/usr/bin/env python3
"""Writes Sinkhaven's prop catalogue and levels under data/.

    python3 tools/levelgen.py            # rewrite data/Props, data/Levels
    python3 tools/levelgen.py --check    # exit 1 when the files on disk differ from what would be written
    python3 tools/levelgen.py --report   # a line per level, nothing written
    python3 tools/levelgen.py --stress 6400 --out DIR   # a whole data folder whose levels hold 6,400 props

Stress levels (--stress, 400 to 10,000 props) are for benchmarks: DIR gets a copy of the shipped data
with STRESS_LEVELS levels of that many props each, laid out in blocks on a ground that grows with the count.

Bad input (a missing or malformed Upgrades.json, a data folder that is not there or cannot be written)
ends with one line naming the file and the field, and exit code 2.

The output is deterministic: the same seed always gives byte-identical files. The hole's stage radii and
prices are read from data/Upgrades/Upgrades.json, so the layouts always leave room for the largest hole.

Every level is checked before anything is written:
  * it lies inside the ground square of every other level (the ground is sized once, from the first level
    of a run, which can be any saved level), for every hole radius;
  * the hole can swallow all of it by growing during play alone, without buying anything;
  * every placement can be reached: its prop fits the largest hole, and the ground can open under it;
  * its finish scene gives every customer at least one prop.
"""

import argparse
import json
import math
import os
import random
import shutil
import sys

SEED = 20240517
LEVEL_COUNT = 60
# The first twelve levels grow from FIRST_COUNT to LAST_COUNT placements on growing frames; the levels
# after them come in decades that each ramp up again, a little higher every decade (level_count).
FIRST_LEVELS = 12
FIRST_COUNT = 30
LAST_COUNT = 400
# Every tenth level (levels 10, 20, …) ends its decade with a boss: one prop larger than any before it,
# worth a fifth of the level's money.
BOSS_EVERY = 10
BOSS_SHARE = 0.2

SPAWN_GAP = 3.0     # the spawn point lies this far plus one hole radius in front of the nearest placement
GROUND_SCALE = 1.5  # the ground square reaches 1.5 × the farthest placement coordinate of the first level
SPACING = 0.2       # free ground left between two props

THEMES = ["City", "Park", "Market", "Farm", "Harbour", "Beach"]
CITY, PARK, MARKET, FARM, HARBOUR, BEACH = range(6)

# ---------------------------------------------------------------------------------------------------------
# Colours

C = {
    "red": [0.86, 0.22, 0.2, 1], "apple": [0.8, 0.12, 0.14, 1], "orange": [0.98, 0.55, 0.1, 1],
    "yellow": [0.98, 0.84, 0.22, 1], "lamp": [1.0, 0.93, 0.6, 1], "green": [0.3, 0.66, 0.3, 1],
    "leaf": [0.36, 0.72, 0.28, 1], "darkleaf": [0.2, 0.5, 0.24, 1], "melon": [0.22, 0.55, 0.25, 1],
    "brown": [0.55, 0.36, 0.2, 1], "darkwood": [0.4, 0.25, 0.14, 1], "wood": [0.74, 0.55, 0.34, 1],
    "hay": [0.9, 0.78, 0.42, 1], "white": [0.95, 0.95, 0.95, 1], "grey": [0.6, 0.62, 0.65, 1],
    "dark": [0.18, 0.19, 0.22, 1], "metal": [0.42, 0.45, 0.5, 1], "blue": [0.22, 0.45, 0.85, 1],
    "sky": [0.55, 0.78, 0.95, 1], "glass": [0.65, 0.85, 0.95, 1], "teal": [0.15, 0.6, 0.6, 1],
    "purple": [0.55, 0.35, 0.75, 1], "pink": [0.95, 0.55, 0.65, 1], "roof": [0.72, 0.26, 0.2, 1],
    "wall": [0.95, 0.88, 0.72, 1], "stone": [0.7, 0.7, 0.68, 1], "water": [0.35, 0.65, 0.9, 1],
    "skin": [0.96, 0.8, 0.66, 1], "rust": [0.72, 0.33, 0.18, 1], "navy": [0.16, 0.24, 0.45, 1],
}


def part(shape, position, scale, color, rotation=None):
    p = {"shape": shape, "position": [float(v) for v in position]}
    if rotation and any(rotation):
        p["rotation"] = [float(v) for v in rotation]
    p["scale"] = [float(v) for v in scale]
    p["color"] = C[color] if isinstance(color, str) else color
    return p


def box(center, size, rotation=None):
    c = {"shape": "box", "center": list(center), "size": list(size)}
    if rotation and any(rotation):
        c["rotation"] = list(rotation)
    return c


def sphere(center, radius):
    return {"shape": "sphere", "center": list(center), "radius": radius}


def capsule(center, radius, height, rotation=None):
    c = {"shape": "capsule", "center": list(center), "radius": radius, "height": height}
    if rotation and any(rotation):
        c["rotation"] = list(rotation)
    return c


def prism(radius, y0, y1, sides=8, top_radius=None):
    """A convex collider: a regular prism (or frustum when top_radius is given) round the y axis."""
    top = radius if top_radius is None else top_radius
    points = []
    for y, r in ((y0, radius), (y1, top)):
        for i in range(sides):
            a = 2 * math.pi * i / sides
            points.append([round(r * math.sin(a), 4), y, round(r * math.cos(a), 4)])
    return {"shape": "convex", "points": points}


def cone_hull(radius, y0, apex, sides=8):
    points = []
    for i in range(sides):
        a = 2 * math.pi * i / sides
        points.append([round(radius * math.sin(a), 4), y0, round(radius * math.cos(a), 4)])
    points.append([0.0, apex, 0.0])
    return {"shape": "convex", "points": points}


def roof_hull(width, depth, y0, y1):
    """A gabled roof: a triangular prism along z."""
    hw, hd = width / 2, depth / 2
    return {"shape": "convex", "points": [[-hw, y0, -hd], [hw, y0, -hd], [0.0, y1, -hd],
                                          [-hw, y0, hd], [hw, y0, hd], [0.0, y1, hd]]}


# ---------------------------------------------------------------------------------------------------------
# Rotation and bounds (Euler degrees, z first, then x, then y: R = Ry · Rx · Rz)


def rotation_matrix(euler):
    x, y, z = (math.radians(v) for v in euler)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]

    return mul(ry, mul(rx, rz))


def apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def collider_bounds(c):
    if c["shape"] == "box":
        m = rotation_matrix(c.get("rotation", [0, 0, 0]))
        h = [s / 2 for s in c["size"]]
        pts = []
        for i in range(8):
            local = [h[0] if i & 1 else -h[0], h[1] if i & 2 else -h[1], h[2] if i & 4 else -h[2]]
            pts.append([a + b for a, b in zip(c["center"], apply(m, local))])
    elif c["shape"] == "sphere":
        r = c["radius"]
        return [v - r for v in c["center"]], [v + r for v in c["center"]]
    elif c["shape"] == "capsule":
        m = rotation_matrix(c.get("rotation", [0, 0, 0]))
        axis = apply(m, [0, c["height"] / 2 - c["radius"], 0])
        r = c["radius"]
        ends = [[a + b for a, b in zip(c["center"], axis)], [a - b for a, b in zip(c["center"], axis)]]
        return ([min(e[i] for e in ends) - r for i in range(3)], [max(e[i] for e in ends) + r for i in range(3)])
    else:
        pts = c["points"]
    return [min(p[i] for p in pts) for i in range(3)], [max(p[i] for p in pts) for i in range(3)]


def prop_bounds(prop):
    lo, hi = [math.inf] * 3, [-math.inf] * 3
    for c in prop["propTemplate"]["colliders"]:
        a, b = collider_bounds(c)
        lo = [min(x, y) for x, y in zip(lo, a)]
        hi = [max(x, y) for x, y in zip(hi, b)]
    return lo, hi


def required_radius(prop):
    """Half the diagonal of the collider footprint, or a quarter of the height for tall props."""
    lo, hi = prop_bounds(prop)
    ex, ey, ez = (h - l for h, l in zip(hi, lo))
    return max(0.5 * math.hypot(ex, ez), 0.25 * ey)


def footprint_radius(prop):
    lo, hi = prop_bounds(prop)
    return 0.5 * math.hypot(hi[0] - lo[0], hi[2] - lo[2])


# ---------------------------------------------------------------------------------------------------------
# The catalogue. Each entry: name, theme, cost, mass, drag, angular drag, colliders, parts, layout pattern.


def fruit(name, diameter, squash, color, cost, mass, stem=True):
    r = diameter / 2
    parts = [part("sphere", [0, r * squash, 0], [diameter, diameter * squash, diameter], color)]
    if stem:
        parts.append(part("cylinder", [0, diameter * squash + 0.03, 0], [0.04, 0.08, 0.04], "darkwood"))
        parts.append(part("sphere", [0.05, diameter * squash + 0.04, 0], [0.1, 0.03, 0.06], "leaf"))
    return dict(name=name, theme=MARKET, cost=cost, mass=mass, drag=0.05, angular=0.1, pattern="pile",
                colliders=[sphere([0, r * squash, 0], round(r * squash, 3))], parts=parts)


def make_catalogue():
    props = []

    props.append(fruit("apple", 0.36, 1.0, "apple", 1, 0.2))
    props.append(fruit("orange", 0.4, 1.0, "orange", 1, 0.25))
    melon = fruit("watermelon", 0.7, 0.8, "melon", 2, 1.5, stem=False)
    melon["parts"].append(part("sphere", [0, 0.28, 0], [0.72, 0.5, 0.6], "darkleaf"))
    melon["colliders"] = [capsule([0, 0.28, 0], 0.28, 0.7, [90, 0, 0])]
    props.append(melon)
    pumpkin = fruit("pumpkin", 0.8, 0.75, "orange", 2, 1.2)
    pumpkin["theme"] = FARM
    pumpkin["parts"][1] = part("cylinder", [0, 0.64, 0], [0.08, 0.14, 0.08], "darkleaf")
    props.append(pumpkin)

    props.append(dict(
        name="traffic_cone", theme=CITY, cost=1, mass=0.5, drag=0.05, angular=0.1, pattern="row",
        colliders=[{"shape": "convex", "points": [[-0.28, 0, -0.28], [0.28, 0, -0.28], [0.28, 0, 0.28],
                                                  [-0.28, 0, 0.28], [0.0, 0.75, 0.0]]}],
        parts=[part("box", [0, 0.025, 0], [0.56, 0.05, 0.56], "dark"),
               part("cone", [0, 0.4, 0], [0.44, 0.7, 0.44], "orange"),
               part("cylinder", [0, 0.42, 0], [0.3, 0.1, 0.3], "white")]))

    props.append(dict(
        name="fire_hydrant", theme=CITY, cost=2, mass=2.0, drag=0.05, angular=0.2, pattern="row",
        colliders=[prism(0.22, 0.0, 0.9)],
        parts=[part("cylinder", [0, 0.35, 0], [0.38, 0.7, 0.38], "red"),
               part("sphere", [0, 0.72, 0], [0.36, 0.3, 0.36], "red"),
               part("cylinder", [0, 0.5, 0], [0.14, 0.56, 0.14], "metal", [0, 0, 90]),
               part("cylinder", [0, 0.05, 0], [0.44, 0.1, 0.44], "metal")]))

    crate_parts = [part("box", [0, 0.45, 0], [0.9, 0.9, 0.9], "wood")]
    for x in (-0.4, 0.4):
        for z in (-0.4, 0.4):
            crate_parts.append(part("box", [x, 0.45, z], [0.12, 0.92, 0.12], "darkwood"))
    props.append(dict(name="crate", theme=MARKET, cost=2, mass=2.0, drag=0.05, angular=0.1, pattern="stack",
                      colliders=[box([0, 0.45, 0], [0.9, 0.9, 0.9])], parts=crate_parts))

    props.append(dict(
        name="barrel", theme=HARBOUR, cost=2, mass=3.0, drag=0.05, angular=0.1, pattern="stack",
        colliders=[prism(0.4, 0.0, 1.1)],
        parts=[part("cylinder", [0, 0.55, 0], [0.8, 1.1, 0.8], "rust"),
               part("cylinder", [0, 0.25, 0], [0.84, 0.06, 0.84], "dark"),
               part("cylinder", [0, 0.85, 0], [0.84, 0.06, 0.84], "dark")]))

    props.append(dict(
        name="trash_bin", theme=CITY, cost=2, mass=1.5, drag=0.05, angular=0.1, pattern="row",
        colliders=[prism(0.36, 0.0, 1.05)],
        parts=[part("cylinder", [0, 0.48, 0], [0.68, 0.96, 0.68], "green"),
               part("cylinder", [0, 1.0, 0], [0.72, 0.08, 0.72], "darkleaf")]))

    props.append(dict(
        name="mailbox", theme=CITY, cost=2, mass=1.0, drag=0.05, angular=0.1, pattern="row",
        colliders=[box([0, 0.4, 0], [0.12, 0.8, 0.12]), box([0, 1.0, 0], [0.45, 0.4, 0.6])],
        parts=[part("box", [0, 0.4, 0], [0.12, 0.8, 0.12], "dark"),
               part("box", [0, 1.0, 0], [0.45, 0.4, 0.6], "blue"),
               part("cylinder", [0, 1.2, 0], [0.45, 0.6, 0.2], "blue", [90, 0, 0])]))

    props.append(dict(
        name="bush", theme=PARK, cost=3, mass=1.5, drag=0.2, angular=0.3, pattern="ring",
        colliders=[sphere([0, 0.5, 0], 0.55)],
        parts=[part("sphere", [0, 0.5, 0], [1.1, 1.0, 1.1], "leaf"),
               part("sphere", [0.3, 0.7, 0.15], [0.6, 0.55, 0.6], "green"),
               part("sphere", [-0.25, 0.65, -0.2], [0.55, 0.5, 0.55], "darkleaf")]))

    props.append(dict(
        name="bicycle", theme=CITY, cost=3, mass=1.5, drag=0.05, angular=0.1, pattern="row",
        colliders=[box([0, 0.5, 0], [0.5, 1.0, 1.7])],
        parts=[part("cylinder", [0, 0.35, 0.55], [0.7, 0.06, 0.7], "dark", [0, 0, 90]),
               part("cylinder", [0, 0.35, -0.55], [0.7, 0.06, 0.7], "dark", [0, 0, 90]),
               part("box", [0, 0.55, 0], [0.06, 0.06, 1.1], "blue"),
               part("box", [0, 0.55, -0.2], [0.06, 0.45, 0.06], "blue", [-20, 0, 0]),
               part("box", [0, 0.82, -0.3], [0.1, 0.06, 0.25], "dark"),
               part("box", [0, 0.85, 0.5], [0.45, 0.05, 0.05], "metal")]))

    props.append(dict(
        name="street_lamp", theme=CITY, cost=3, mass=3.0, drag=0.05, angular=0.2, pattern="row",
        colliders=[prism(0.2, 0.0, 4.2)],
        parts=[part("box", [0, 0.1, 0], [0.36, 0.2, 0.36], "dark"),
               part("cylinder", [0, 2.0, 0], [0.14, 3.8, 0.14], "dark"),
               part("box", [0, 3.9, 0.25], [0.08, 0.08, 0.6], "dark"),
               part("sphere", [0, 3.8, 0.5], [0.3, 0.3, 0.3], "lamp")]))

    props.append(dict(
        name="hay_bale", theme=FARM, cost=3, mass=2.5, drag=0.1, angular=0.2, pattern="stack",
        colliders=[box([0, 0.7, 0], [1.6, 1.4, 1.4])],
        parts=[part("cylinder", [0, 0.7, 0], [1.4, 1.6, 1.4], "hay", [0, 0, 90]),
               part("cylinder", [0.4, 0.7, 0], [1.42, 0.06, 1.42], "brown", [0, 0, 90]),
               part("cylinder", [-0.4, 0.7, 0], [1.42, 0.06, 1.42], "brown", [0, 0, 90])]))

    props.append(dict(
        name="scooter", theme=CITY, cost=3, mass=2.0, drag=0.05, angular=0.1, pattern="row",
        colliders=[box([0, 0.55, 0], [0.6, 1.1, 1.6])],
        parts=[part("cylinder", [0, 0.2, 0.6], [0.4, 0.12, 0.4], "dark", [0, 0, 90]),
               part("cylinder", [0, 0.2, -0.6], [0.4, 0.12, 0.4], "dark", [0, 0, 90]),
               part("box", [0, 0.4, 0], [0.5, 0.3, 1.2], "pink"),
               part("box", [0, 0.65, -0.3], [0.4, 0.15, 0.5], "dark"),
               part("box", [0, 0.8, 0.6], [0.08, 0.7, 0.08], "metal"),
               part("box", [0, 1.1, 0.6], [0.55, 0.06, 0.06], "metal")]))

    props.append(dict(
        name="bench", theme=PARK, cost=4, mass=4.0, drag=0.05, angular=0.2, pattern="row",
        colliders=[box([0, 0.45, 0], [2.0, 0.9, 0.7])],
        parts=[part("box", [0, 0.45, 0.05], [2.0, 0.08, 0.55], "wood"),
               part("box", [0, 0.72, -0.28], [2.0, 0.4, 0.07], "wood", [-10, 0, 0]),
               part("box", [-0.85, 0.22, 0], [0.08, 0.44, 0.6], "dark"),
               part("box", [0.85, 0.22, 0], [0.08, 0.44, 0.6], "dark")]))

    props.append(dict(
        name="small_tree", theme=PARK, cost=4, mass=3.0, drag=0.2, angular=0.3, pattern="ring",
        colliders=[prism(0.15, 0.0, 1.4), sphere([0, 1.9, 0], 0.8)],
        parts=[part("cylinder", [0, 0.6, 0], [0.25, 1.2, 0.25], "brown"),
               part("cone", [0, 1.9, 0], [1.6, 1.6, 1.6], "darkleaf"),
               part("cone", [0, 2.5, 0], [1.1, 1.0, 1.1], "leaf")]))

    props.append(dict(
        name="picnic_table", theme=PARK, cost=5, mass=5.0, drag=0.05, angular=0.2, pattern="ring",
        colliders=[box([0, 0.4, 0], [1.8, 0.8, 1.6])],
        parts=[part("box", [0, 0.75, 0], [1.8, 0.08, 0.8], "wood"),
               part("box", [0, 0.42, 0.65], [1.8, 0.06, 0.3], "wood"),
               part("box", [0, 0.42, -0.65], [1.8, 0.06, 0.3], "wood"),
               part("box", [-0.7, 0.37, 0], [0.08, 0.74, 1.4], "darkwood"),
               part("box", [0.7, 0.37, 0], [0.08, 0.74, 1.4], "darkwood")]))

    props.append(dict(
        name="market_stall", theme=MARKET, cost=8, mass=6.0, drag=0.1, angular=0.3, pattern="row",
        colliders=[box([0, 0.5, 0], [2.5, 1.0, 2.0]), box([0, 2.5, 0], [2.5, 0.2, 2.0])],
        parts=[part("box", [0, 0.5, 0], [2.4, 1.0, 1.9], "wood"),
               part("box", [-1.15, 1.5, -0.9], [0.08, 1.0, 0.08], "darkwood"),
               part("box", [1.15, 1.5, -0.9], [0.08, 1.0, 0.08], "darkwood"),
               part("box", [-1.15, 1.5, 0.9], [0.08, 1.0, 0.08], "darkwood"),
               part("box", [1.15, 1.5, 0.9], [0.08, 1.0, 0.08], "darkwood"),
               part("box", [0, 2.5, 0], [2.5, 0.2, 2.0], "red"),
               part("box", [0, 2.5, 0], [0.8, 0.21, 2.02], "white"),
               part("sphere", [-0.5, 1.1, 0.3], [0.35, 0.35, 0.35], "apple"),
               part("sphere", [0.4, 1.1, -0.2], [0.4, 0.4, 0.4], "orange")]))

    props.append(dict(
        name="tractor", theme=FARM, cost=10, mass=10.0, drag=0.05, angular=0.2, pattern="row",
        colliders=[box([0, 0.9, 0.3], [1.6, 1.0, 2.6]), box([0, 1.8, -0.5], [1.3, 1.2, 1.2]),
                   box([0, 0.7, -0.8], [2.0, 1.4, 1.2])],
        parts=[part("box", [0, 0.9, 0.3], [1.4, 0.9, 2.6], "red"),
               part("box", [0, 1.8, -0.5], [1.3, 1.2, 1.2], "glass"),
               part("box", [0, 2.45, -0.5], [1.4, 0.1, 1.3], "red"),
               part("cylinder", [0.85, 0.7, -0.8], [1.4, 0.3, 1.4], "dark", [0, 0, 90]),
               part("cylinder", [-0.85, 0.7, -0.8], [1.4, 0.3, 1.4], "dark", [0, 0, 90]),
               part("cylinder", [0.75, 0.4, 1.2], [0.8, 0.25, 0.8], "dark", [0, 0, 90]),
               part("cylinder", [-0.75, 0.4, 1.2], [0.8, 0.25, 0.8], "dark", [0, 0, 90]),
               part("cylinder", [0.4, 1.6, 1.1], [0.12, 0.8, 0.12], "dark")]))

    props.append(dict(
        name="fountain", theme=PARK, cost=12, mass=15.0, drag=0.1, angular=0.5, pattern="ring",
        colliders=[prism(1.5, 0.0, 0.6), capsule([0, 1.2, 0], 0.25, 1.6)],
        parts=[part("cylinder", [0, 0.3, 0], [3.0, 0.6, 3.0], "stone"),
               part("cylinder", [0, 0.55, 0], [2.6, 0.1, 2.6], "water"),
               part("cylinder", [0, 1.1, 0], [0.4, 1.2, 0.4], "stone"),
               part("cylinder", [0, 1.75, 0], [1.0, 0.15, 1.0], "stone"),
               part("sphere", [0, 1.95, 0], [0.35, 0.35, 0.35], "water")]))

    props.append(dict(
        name="car", theme=CITY, cost=12, mass=12.0, drag=0.05, angular=0.2, pattern="row",
        colliders=[box([0, 0.5, 0], [1.8, 1.0, 3.8]), box([0, 1.3, -0.2], [1.6, 0.6, 2.0])],
        parts=[part("box", [0, 0.6, 0], [1.8, 0.7, 3.8], "blue"),
               part("box", [0, 1.28, -0.2], [1.6, 0.62, 2.0], "glass"),
               part("box", [0, 1.62, -0.2], [1.62, 0.08, 2.0], "blue"),
               part("cylinder", [0.85, 0.32, 1.2], [0.64, 0.25, 0.64], "dark", [0, 0, 90]),
               part("cylinder", [-0.85, 0.32, 1.2], [0.64, 0.25, 0.64], "dark", [0, 0, 90]),
               part("cylinder", [0.85, 0.32, -1.2], [0.64, 0.25, 0.64], "dark", [0, 0, 90]),
               part("cylinder", [-0.85, 0.32, -1.2], [0.64, 0.25, 0.64], "dark", [0, 0, 90]),
               part("box", [0.6, 0.7, 1.91], [0.3, 0.15, 0.04], "lamp"),
               part("box", [-0.6, 0.7, 1.91], [0.3, 0.15, 0.04], "lamp")]))

    props.append(dict(
        name="big_tree", theme=PARK, cost=10, mass=8.0, drag=0.2, angular=0.4, pattern="ring",
        colliders=[prism(0.3, 0.0, 2.5), sphere([0, 3.8, 0], 1.5)],
        parts=[part("cylinder", [0, 1.3, 0], [0.5, 2.6, 0.5], "brown"),
               part("sphere", [0, 3.8, 0], [3.0, 2.6, 3.0], "darkleaf"),
               part("sphere", [0.6, 4.4, 0.3], [1.6, 1.4, 1.6], "leaf"),
               part("sphere", [-0.7, 4.2, -0.4], [1.5, 1.3, 1.5], "green")]))

    props.append(dict(
        name="van", theme=CITY, cost=20, mass=20.0, drag=0.05, angular=0.2, pattern="row",
        colliders=[box([0, 1.2, 0], [2.2, 2.4, 5.0])],
        parts=[part("box", [0, 1.3, -0.3], [2.2, 2.0, 4.4], "white"),
               part("box", [0, 1.0, 2.2], [2.2, 1.4, 0.6], "white"),
               part("box", [0, 1.45, 2.0], [2.1, 0.7, 0.5], "glass"),
               part("box", [0, 1.3, -0.3], [2.22, 0.3, 4.4], "red"),
               part("cylinder", [1.0, 0.38, 1.6], [0.76, 0.28, 0.76], "dark", [0, 0, 90]),
               part("cylinder", [-1.0, 0.38, 1.6], [0.76, 0.28, 0.76], "dark", [0, 0, 90]),
               part("cylinder", [1.0, 0.38, -1.6], [0.76, 0.28, 0.76], "dark", [0, 0, 90]),
               part("cylinder", [-1.0, 0.38, -1.6], [0.76, 0.28, 0.76], "dark", [0, 0, 90])]))

    props.append(dict(
        name="shipping_container", theme=HARBOUR, cost=25, mass=25.0, drag=0.05, angular=0.3, pattern="row",
        colliders=[box([0, 1.3, 0], [2.4, 2.6, 6.0])],
        parts=[part("box", [0, 1.3, 0], [2.4, 2.6, 6.0], "teal")] +
              [part("box", [1.21, 1.3, z], [0.04, 2.4, 0.12], "navy") for z in (-2.4, -1.2, 0.0, 1.2, 2.4)] +
              [part("box", [-1.21, 1.3, z], [0.04, 2.4, 0.12], "navy") for z in (-2.4, -1.2, 0.0, 1.2, 2.4)]))

    props.append(dict(
        name="house", theme=CITY, cost=30, mass=60.0, drag=0.1, angular=0.5, pattern="row",
        colliders=[box([0, 1.5, 0], [5.0, 3.0, 5.0]), roof_hull(5.0, 5.0, 3.0, 4.5)],
        parts=[part("box", [0, 1.5, 0], [5.0, 3.0, 5.0], "wall"),
               part("box", [0, 3.55, 1.35], [5.2, 0.15, 3.1], "roof", [-31, 0, 0]),
               part("box", [0, 3.55, -1.35], [5.2, 0.15, 3.1], "roof", [31, 0, 0]),
               part("box", [0, 0.9, 2.51], [1.0, 1.8, 0.05], "darkwood"),
               part("box", [-1.6, 1.8, 2.51], [1.0, 0.9, 0.05], "glass"),
               part("box", [1.6, 1.8, 2.51], [1.0, 0.9, 0.05], "glass"),
               part("box", [1.5, 4.0, -0.8], [0.5, 1.0, 0.5], "stone")]))

    props.append(dict(
        name="bus", theme=CITY, cost=40, mass=40.0, drag=0.05, angular=0.3, pattern="row",
        colliders=[box([0, 1.45, 0], [2.5, 2.9, 8.0])],
        parts=[part("box", [0, 1.6, 0], [2.5, 2.6, 8.0], "yellow"),
               part("box", [0, 2.1, 0], [2.52, 0.8, 7.4], "glass"),
               part("box", [0, 1.9, 4.0], [2.3, 1.1, 0.04], "glass"),
               part("box", [0, 0.9, 0], [2.52, 0.2, 8.0], "dark"),
               part("cylinder", [1.15, 0.45, 2.8], [0.9, 0.3, 0.9], "dark", [0, 0, 90]),
               part("cylinder", [-1.15, 0.45, 2.8], [0.9, 0.3, 0.9], "dark", [0, 0, 90]),
               part("cylinder", [1.15, 0.45, -2.8], [0.9, 0.3, 0.9], "dark", [0, 0, 90]),
               part("cylinder", [-1.15, 0.45, -2.8], [0.9, 0.3, 0.9], "dark", [0, 0, 90])]))

    props.append(dict(
        name="barn", theme=FARM, cost=45, mass=70.0, drag=0.1, angular=0.5, pattern="row",
        colliders=[box([0, 2.0, 0], [6.0, 4.0, 6.0]), roof_hull(6.0, 6.0, 4.0, 6.0)],
        parts=[part("box", [0, 2.0, 0], [6.0, 4.0, 6.0], "roof"),
               part("box", [0, 5.0, 1.6], [6.2, 0.2, 3.7], "dark", [-33, 0, 0]),
               part("box", [0, 5.0, -1.6], [6.2, 0.2, 3.7], "dark", [33, 0, 0]),
               part("box", [0, 1.3, 3.01], [2.6, 2.6, 0.05], "white"),
               part("box", [0, 1.3, 3.03], [0.15, 2.6, 0.05], "roof", [0, 0, 45]),
               part("box", [0, 1.3, 3.03], [0.15, 2.6, 0.05], "roof", [0, 0, -45])]))

    props.append(dict(
        name="anchor_bollard", theme=HARBOUR, cost=2, mass=4.0, drag=0.05, angular=0.2, pattern="row",
        colliders=[prism(0.25, 0.0, 0.6)],
        parts=[part("cylinder", [0, 0.3, 0], [0.45, 0.6, 0.45], "dark"),
               part("cylinder", [0, 0.62, 0], [0.6, 0.08, 0.6], "dark")]))

    props.append(dict(
        name="fishing_boat", theme=HARBOUR, cost=18, mass=18.0, drag=0.1, angular=0.3, pattern="row",
        colliders=[box([0, 0.6, 0], [2.0, 1.2, 4.6]), box([0, 1.7, -0.6], [1.2, 1.0, 1.4])],
        parts=[part("box", [0, 0.6, 0], [2.0, 1.0, 4.2], "white"),
               part("cone", [0, 0.6, 2.3], [2.0, 0.5, 1.0], "white", [90, 0, 0]),
               part("box", [0, 0.2, 0], [2.02, 0.3, 4.2], "navy"),
               part("box", [0, 1.7, -0.6], [1.2, 1.0, 1.4], "sky"),
               part("cylinder", [0, 2.8, 0.6], [0.1, 2.2, 0.1], "darkwood")]))

    props.extend(boss_props())

    catalogue = []
    for index, p in enumerate(props):
        catalogue.append({
            "id": index,
            "name": p["name"],
            "themeId": p["theme"],
            "cost": p["cost"],
            "spawnPosition": [0.0, 0.0, 0.0],
            "propTemplate": {
                "mass": p["mass"], "drag": p["drag"], "angularDrag": p["angular"],
                "colliders": p["colliders"], "parts": p["parts"],
            },
            # Generator-only fields, stripped before writing.
            "_pattern": p["pattern"],
            "_boss": p.get("boss", False),
        })
    return catalogue


# The bosses in the order of their levels: name, theme, the hole radius each needs (each more than any
# prop before it: the regular props need at most 4.24, the barn), height, mass, and its look on top of a
# round base (an eight-sided prism, so it drops through the opening once the hole is as wide as it needs).
BOSSES = [
    ("carousel", PARK, 3.6, 3.6, 60.0, "pink"),
    ("water_tower", CITY, 4.3, 5.0, 80.0, "metal"),
    ("windmill", FARM, 4.35, 5.6, 90.0, "wall"),
    ("lighthouse", HARBOUR, 4.4, 6.2, 100.0, "white"),
    ("sand_castle", BEACH, 4.45, 6.6, 110.0, "hay"),
    ("giant_cake", MARKET, 4.48, 7.0, 120.0, "pink"),
]


def boss_props():
    """The bosses' catalogue entries; their costs are set by the levels that hold them."""
    out = []
    for name, theme, need, height, mass, colour in BOSSES:
        # A prism whose corners lie on the axes has a square footprint of side 2r: half its diagonal is r√2.
        r = round(need / math.sqrt(2.0), 3)
        parts = [part("cylinder", [0, height * 0.35, 0], [2 * r * 0.96, height * 0.7, 2 * r * 0.96], colour),
                 part("cylinder", [0, height * 0.72, 0], [2 * r * 0.7, height * 0.1, 2 * r * 0.7], "red"),
                 part("cone", [0, height * 0.88, 0], [2 * r * 0.8, height * 0.24, 2 * r * 0.8], "roof"),
                 part("sphere", [0, height, 0], [0.6, 0.6, 0.6], "yellow")]
        for i in range(4):
            a = math.pi / 2 * i + math.pi / 4
            parts.append(part("box", [round(r * 0.9 * math.sin(a), 3), height * 0.25, round(r * 0.9 * math.cos(a), 3)],
                              [0.5, height * 0.5, 0.5], "dark"))
        out.append(dict(name=name, theme=theme, cost=1, mass=mass, drag=0.1, angular=0.5, pattern="row",
                        colliders=[prism(r, 0.0, height)], parts=parts, boss=True))
    return out


# ---------------------------------------------------------------------------------------------------------
# Finish scenes


# The cart stands beside its customer (on the customer's left as the camera sees it), so that neither
# the cart's walls nor what piles up in it hide the customer's face.
CART_X, CART_Z = 1.55, 0.3
CART_W, CART_D = 1.8, 2.0


def customer(position, yaw, shirt, pants, hair):
    cx, cz = CART_X, CART_Z
    parts = [
        part("capsule", [-0.14, 0.45, 0], [0.22, 0.45, 0.22], pants),
        part("capsule", [0.14, 0.45, 0], [0.22, 0.45, 0.22], pants),
        part("capsule", [0, 1.25, 0], [0.52, 0.4, 0.36], shirt),
        part("capsule", [-0.32, 1.3, 0.22], [0.14, 0.3, 0.14], shirt, [60, 0, 0]),
        part("capsule", [0.32, 1.3, 0.22], [0.14, 0.3, 0.14], shirt, [60, 0, 0]),
        part("sphere", [0, 1.85, 0], [0.4, 0.4, 0.4], "skin"),
        part("sphere", [0, 1.98, -0.02], [0.42, 0.22, 0.42], hair),
        # The face, turned to the front (+z, towards the hole and the camera).
        part("sphere", [-0.08, 1.89, 0.18], [0.07, 0.07, 0.05], "dark"),
        part("sphere", [0.08, 1.89, 0.18], [0.07, 0.07, 0.05], "dark"),
        part("box", [0, 1.77, 0.19], [0.13, 0.035, 0.03], "dark"),
        # The cart beside the customer: floor, four walls, handle and wheels.
        part("box", [cx, 0.5, cz], [CART_W, 0.08, CART_D], "metal"),
        part("box", [cx - CART_W / 2, 1.0, cz], [0.06, 1.0, CART_D], "grey"),
        part("box", [cx + CART_W / 2, 1.0, cz], [0.06, 1.0, CART_D], "grey"),
        part("box", [cx, 1.0, cz - CART_D / 2], [CART_W, 1.0, 0.06], "grey"),
        part("box", [cx, 1.0, cz + CART_D / 2], [CART_W, 1.0, 0.06], "grey"),
        part("cylinder", [cx, 1.45, cz - CART_D / 2 - 0.08], [0.06, CART_W, 0.06], "red", [0, 0, 90]),
    ]
    for x in (cx - 0.75, cx + 0.75):
        for z in (cz - 0.75, cz + 0.75):
            parts.append(part("cylinder", [x, 0.15, z], [0.3, 0.1, 0.3], "dark", [0, 0, 90]))
    return {
        "position": position,
        "rotation": [0.0, float(yaw), 0.0],
        "parts": parts,
        "cartCenter": [cx, 1.4, cz],
        "cartSize": [CART_W, 1.8, CART_D],
        "fillBarOffset": [0.0, 3.0, 0.0],
    }


def extra(position, parts, yaw=0.0):
    e = {"position": position}
    if yaw:
        e["rotation"] = [0.0, float(yaw), 0.0]
    e["parts"] = parts
    return e


def shop_front():
    """The corner shop behind the customers: a wall and roof, and on the side facing the hole and the
    camera (−z) a shop window and a door under a striped awning, with a sign over them."""
    parts = [part("box", [0, 1.6, 0], [7.0, 3.2, 1.0], "wall"),
             part("box", [0, 3.4, 0], [7.4, 0.4, 1.4], "roof"),
             part("box", [-1.2, 1.3, -0.51], [3.0, 1.7, 0.05], "glass"),
             part("box", [-1.2, 0.4, -0.53], [3.2, 0.12, 0.08], "darkwood"),
             part("box", [2.2, 1.1, -0.52], [1.1, 2.2, 0.06], "darkwood"),
             part("box", [1.9, 1.1, -0.56], [0.1, 0.1, 0.06], "yellow"),
             part("box", [0, 2.95, -0.55], [3.4, 0.45, 0.08], "yellow")]
    for i in range(9):
        # The awning: stripes of red and white leaning out over the window and the door.
        parts.append(part("box", [-3.2 + 0.8 * i, 2.5, -0.85], [0.8, 0.1, 0.8], "red" if i % 2 == 0 else "white",
                          [-20.0, 0.0, 0.0]))
    return parts


def finish_scene(theme):
    # Customers stand in front of the hole facing it (turned 180°), each with its cart on the camera's
    # left; the row is shifted right so that customers and carts together are centred on the hole.
    spots = [([-2.6, 0.0, 7.0], 165), ([1.0, 0.0, 8.0], 180), ([4.6, 0.0, 7.0], 195)]
    looks = [("blue", "navy", "darkwood"), ("red", "dark", "yellow"), ("green", "navy", "brown")]
    customers = [customer(p, yaw, *look) for (p, yaw), look in zip(spots, looks)]
    if theme in (MARKET, FARM):
        name = "market"
        extras = [
            extra([-8.0, 0.0, 11.0], [part("box", [0, 0.5, 0], [3.0, 1.0, 1.6], "wood"),
                                      part("box", [0, 2.4, 0], [3.2, 0.2, 2.0], "red"),
                                      part("box", [-1.4, 1.4, 0.7], [0.1, 2.0, 0.1], "darkwood"),
                                      part("box", [1.4, 1.4, 0.7], [0.1, 2.0, 0.1], "darkwood")]),
            extra([8.0, 0.0, 11.0], [part("box", [0, 0.5, 0], [3.0, 1.0, 1.6], "wood"),
                                     part("box", [0, 2.4, 0], [3.2, 0.2, 2.0], "blue"),
                                     part("box", [-1.4, 1.4, 0.7], [0.1, 2.0, 0.1], "darkwood"),
                                     part("box", [1.4, 1.4, 0.7], [0.1, 2.0, 0.1], "darkwood")]),
            extra([0.0, 0.0, 12.5], [part("box", [0, 3.2, 0], [5.0, 1.0, 0.2], "yellow"),
                                     part("box", [-2.2, 1.4, 0], [0.2, 2.8, 0.2], "darkwood"),
                                     part("box", [2.2, 1.4, 0], [0.2, 2.8, 0.2], "darkwood")]),
        ]
    elif theme == PARK:
        name = "park"
        extras = [
            extra([-8.0, 0.0, 10.0], [part("cylinder", [0, 0.8, 0], [0.4, 1.6, 0.4], "brown"),
                                      part("sphere", [0, 2.4, 0], [2.4, 2.2, 2.4], "leaf")]),
            extra([8.0, 0.0, 10.0], [part("cylinder", [0, 0.8, 0], [0.4, 1.6, 0.4], "brown"),
                                     part("sphere", [0, 2.4, 0], [2.4, 2.2, 2.4], "darkleaf")]),
            extra([-2.5, 0.0, 11.5], [part("sphere", [0, 0.45, 0], [1.2, 0.9, 1.2], "green")]),
            extra([2.5, 0.0, 11.5], [part("sphere", [0, 0.45, 0], [1.2, 0.9, 1.2], "green")]),
        ]
    else:
        name = "street"
        lamp = [part("cylinder", [0, 1.6, 0], [0.14, 3.2, 0.14], "dark"),
                part("sphere", [0, 3.3, 0], [0.35, 0.35, 0.35], "lamp")]
        extras = [
            extra([-7.5, 0.0, 9.0], lamp),
            extra([7.5, 0.0, 9.0], lamp),
            extra([0.0, 0.0, 12.0], shop_front()),
        ]
    return {"name": name, "customers": customers, "extras": extras}


# ---------------------------------------------------------------------------------------------------------
# Layout


# The ground of each theme, main and additional colour: a city of pale stone, a park and a farm of grass
# and wheat, a market of sand, a harbour of quay planks. Levels of a theme take its colours in turn.
GROUND_COLORS = {
    CITY: [([0.82, 0.82, 0.8, 1.0], [0.74, 0.74, 0.73, 1.0]),
           ([0.78, 0.8, 0.84, 1.0], [0.7, 0.72, 0.77, 1.0]),
           ([0.86, 0.83, 0.78, 1.0], [0.78, 0.75, 0.7, 1.0])],
    PARK: [([0.56, 0.8, 0.46, 1.0], [0.49, 0.72, 0.41, 1.0]),
           ([0.52, 0.76, 0.5, 1.0], [0.45, 0.68, 0.44, 1.0])],
    MARKET: [([0.93, 0.84, 0.62, 1.0], [0.87, 0.77, 0.55, 1.0]),
             ([0.95, 0.8, 0.66, 1.0], [0.89, 0.72, 0.58, 1.0])],
    FARM: [([0.76, 0.84, 0.5, 1.0], [0.69, 0.77, 0.44, 1.0]),
           ([0.88, 0.8, 0.5, 1.0], [0.8, 0.72, 0.43, 1.0])],
    HARBOUR: [([0.8, 0.74, 0.64, 1.0], [0.72, 0.66, 0.56, 1.0]),
              ([0.74, 0.76, 0.78, 1.0], [0.66, 0.68, 0.7, 1.0])],
}


def ground_colors(theme, k):
    """Main and additional ground colour of the k-th level, of `theme`: the theme's next in turn."""
    colors = GROUND_COLORS[theme]
    earlier = sum(1 for j in range(k) if LEVEL_THEMES[j % len(LEVEL_THEMES)] == theme)
    return colors[earlier % len(colors)]

LEVEL_THEMES = [PARK, CITY, MARKET, FARM, HARBOUR, CITY, PARK, MARKET, CITY, FARM, HARBOUR, CITY]


class Layout:
    """Placements of one level inside the frame x in [-w, w], z in [-a, b], kept from overlapping."""

    def __init__(self, w, a, b, catalogue):
        self.w, self.a, self.b = w, a, b
        self.catalogue = catalogue
        self.placements = []
        self.circles = []

    def inside(self, x, z):
        return -self.w <= x <= self.w and -self.a <= z <= self.b

    def free(self, x, z, r):
        for cx, cz, cr in self.circles:
            if (cx - x) ** 2 + (cz - z) ** 2 < (cr + r + SPACING) ** 2:
                return False
        return True

    def try_add(self, prop_id, x, z, yaw, y=0.0, occupy=True, radius=None):
        r = footprint_radius(self.catalogue[prop_id]) if radius is None else radius
        if not self.inside(x, z):
            return False
        if occupy and not self.free(x, z, r):
            return False
        if occupy:
            self.circles.append((x, z, r))
        self.placements.append((prop_id, x, y, z, yaw))
        return True


def pile(layout, rng, prop_id, cx, cz, budget):
    """A pyramid of fruit: a square base with smaller layers resting in its hollows."""
    prop = layout.catalogue[prop_id]
    lo, hi = prop_bounds(prop)
    d = hi[0] - lo[0] + 0.02
    h = hi[1] - lo[1]
    n = rng.choice([2, 3, 3, 4])
    half = (n - 1) * d / 2
    radius = math.hypot(half, half) + d / 2
    if not (layout.inside(cx - half, cz - half) and layout.inside(cx + half, cz + half)):
        return 0
    if not layout.free(cx, cz, radius):
        return 0
    layout.circles.append((cx, cz, radius))
    added = 0
    layer, size, y = 0, n, 0.0
    while size >= 1 and added < budget:
        offset = (size - 1) * d / 2
        for i in range(size):
            for j in range(size):
                if added >= budget:
                    break
                if layout.try_add(prop_id, round(cx - offset + i * d, 3), round(cz - offset + j * d, 3),
                                  round(rng.uniform(0, 360), 1), y=round(y, 3), occupy=False):
                    added += 1
        layer += 1
        size -= 1
        y = layer * h * 0.72
    return added


def stack(layout, rng, prop_id, cx, cz, budget):
    """A block of crates, barrels or bales, some two high."""
    prop = layout.catalogue[prop_id]
    lo, hi = prop_bounds(prop)
    dx, dz, h = hi[0] - lo[0] + 0.05, hi[2] - lo[2] + 0.05, hi[1] - lo[1]
    nx, nz = rng.choice([(2, 2), (3, 2), (2, 3), (3, 3), (4, 2)])
    hx, hz = (nx - 1) * dx / 2, (nz - 1) * dz / 2
    radius = math.hypot(hx + dx / 2, hz + dz / 2)
    if not (layout.inside(cx - hx, cz - hz) and layout.inside(cx + hx, cz + hz)):
        return 0
    if not layout.free(cx, cz, radius):
        return 0
    layout.circles.append((cx, cz, radius))
    two_high = prop["name"] == "crate" and rng.random() < 0.6
    added = 0
    for i in range(nx):
        for j in range(nz):
            if added >= budget:
                return added
            x, z = cx - hx + i * dx, cz - hz + j * dz
            if layout.try_add(prop_id, round(x, 3), round(z, 3), 0.0, occupy=False):
                added += 1
            if two_high and (i + j) % 2 == 0 and added < budget:
                if layout.try_add(prop_id, round(x, 3), round(z, 3), 0.0, y=round(h, 3), occupy=False):
                    added += 1
    return added


def row(layout, rng, prop_id, cx, cz, budget):
    """Props side by side along x or z: parked cars, a line of lamps, houses along a street."""
    r = footprint_radius(layout.catalogue[prop_id])
    along_x = rng.random() < 0.5
    n = min(budget, rng.randint(2, 6))
    step = 2 * r + SPACING + rng.uniform(0.1, 0.8)
    yaw = (90.0 if along_x else 0.0) + rng.choice([0.0, 180.0])
    added = 0
    for k in range(n):
        offset = (k - (n - 1) / 2) * step
        x, z = (cx + offset, cz) if along_x else (cx, cz + offset)
        if layout.try_add(prop_id, round(x, 3), round(z, 3), yaw):
            added += 1
    return added


def ring(layout, rng, prop_id, cx, cz, budget, centre_id=None):
    """Props round a centre, facing it: trees round a fountain, tables round a lawn."""
    r = footprint_radius(layout.catalogue[prop_id])
    added = 0
    inner = 0.0
    if centre_id is not None and budget > 1 and layout.try_add(centre_id, cx, cz, 0.0):
        added += 1
        inner = footprint_radius(layout.catalogue[centre_id])
    radius = inner + r + SPACING + rng.uniform(0.3, 1.5)
    n = max(3, min(budget - added, int(2 * math.pi * radius / (2 * r + SPACING + 0.3))))
    start = rng.uniform(0, 360)
    for k in range(n):
        if added >= budget:
            break
        a = math.radians(start + 360.0 * k / n)
        x, z = cx + radius * math.sin(a), cz + radius * math.cos(a)
        if layout.try_add(prop_id, round(x, 3), round(z, 3), round(math.degrees(a) + 180.0, 1) % 360):
            added += 1
    return added


def required_stage(prop, radii):
    need = required_radius(prop)
    for index, radius in enumerate(radii):
        if radius >= need:
            return index
    raise SystemExit(f"levelgen: prop {prop['name']} needs a hole of {need:.2f}, larger than any stage")


def level_frame(k):
    """Half width and far edge grow from 18 to 21.5, the near edge from 12 to 14.5, over the first twelve
    levels; the later ones keep the largest frame (the hole's largest stage must fit every level's ground)."""
    t = min(k, FIRST_LEVELS - 1) / (FIRST_LEVELS - 1)
    w = round(18.0 + 3.5 * t, 2)
    a = round(12.0 + 2.5 * t, 2)
    return w, a, w


def max_stage_for_level(k, stage_count):
    return min(stage_count - 1, 1 + (k * 7) // 10)


def level_count(k):
    """Placements of level k: 30 growing to 400 over the first twelve levels, then decades that each ramp
    from about 200 to 410, starting 12 higher every decade."""
    if k < FIRST_LEVELS:
        return round(FIRST_COUNT * (LAST_COUNT / FIRST_COUNT) ** (k / (FIRST_LEVELS - 1)))
    decade, step = divmod(k, 10)
    return 190 + 12 * decade + 18 * step


# The later levels' themes in turn, each with its ground and the props it shows more of.
LATER_THEMES = [PARK, CITY, BEACH, MARKET, FARM, HARBOUR]
THEME_GROUNDS = {
    PARK: ([0.56, 0.8, 0.46, 1.0], [0.49, 0.72, 0.41, 1.0]),
    CITY: ([0.8, 0.8, 0.82, 1.0], [0.72, 0.72, 0.75, 1.0]),
    BEACH: ([0.96, 0.88, 0.66, 1.0], [0.9, 0.81, 0.58, 1.0]),
    MARKET: ([0.95, 0.8, 0.66, 1.0], [0.89, 0.72, 0.58, 1.0]),
    FARM: ([0.8, 0.88, 0.58, 1.0], [0.72, 0.8, 0.52, 1.0]),
    HARBOUR: ([0.8, 0.74, 0.64, 1.0], [0.72, 0.66, 0.56, 1.0]),
}
THEME_MIX = {
    PARK: {"bush", "bench", "small_tree", "picnic_table", "fountain", "big_tree", "bicycle"},
    CITY: {"traffic_cone", "fire_hydrant", "trash_bin", "mailbox", "street_lamp", "car", "van", "bus", "house"},
    BEACH: {"watermelon", "trash_bin", "bicycle", "scooter", "bench", "picnic_table", "anchor_bollard",
            "fishing_boat", "barrel"},
    MARKET: {"apple", "orange", "watermelon", "pumpkin", "crate", "market_stall", "van"},
    FARM: {"pumpkin", "hay_bale", "tractor", "crate", "big_tree"},
    HARBOUR: {"barrel", "anchor_bollard", "fishing_boat", "shipping_container", "crate", "van"},
}


LATER_LEFT_OUT = {"barn"}


def level_theme(k):
    return LEVEL_THEMES[k] if k < FIRST_LEVELS else LATER_THEMES[k % len(LATER_THEMES)]


def level_ground(k):
    if k < FIRST_LEVELS:
        return ground_colors(LEVEL_THEMES[k], k)
    # The theme's ground, a shade lighter or darker from level to level so neighbours differ.
    shade = (-0.03, 0.0, 0.03)[k % 3]
    return tuple([round(min(1.0, max(0.0, c + shade)), 3) for c in colour[:3]] + [1.0]
                 for colour in THEME_GROUNDS[level_theme(k)])


def is_boss_level(k):
    return (k + 1) % BOSS_EVERY == 0


def boss_of(catalogue, k):
    """The catalogue index of level k's boss."""
    bosses = [i for i, p in enumerate(catalogue) if p["_boss"]]
    return bosses[(k + 1) // BOSS_EVERY - 1]


def place_boss(layout, catalogue, k):
    """Puts the level's boss in the middle of the far half, clearing what stood there (the level's random
    draws are all made, so the levels after it come out as they would without it), and prices it at a
    fifth of the level's money."""
    boss = boss_of(catalogue, k)
    r = footprint_radius(catalogue[boss]) + 1.0
    x, z = 0.0, round(layout.b * 0.45, 3)
    corners = {(-layout.w, -layout.a), (layout.w, -layout.a), (-layout.w, layout.b), (layout.w, layout.b)}
    kept = []
    for placement in layout.placements:
        prop_id, px, _, pz, _ = placement
        reach = r + footprint_radius(catalogue[prop_id])
        if (px, pz) in corners or (px - x) ** 2 + (pz - z) ** 2 >= reach ** 2:
            kept.append(placement)
    layout.placements = kept
    layout.placements.append((boss, x, 0.0, z, 0.0))
    others = sum(catalogue[p[0]]["cost"] for p in kept)
    catalogue[boss]["cost"] = round(others * BOSS_SHARE / (1.0 - BOSS_SHARE))


def generate_level(k, catalogue, radii, rng):
    count = level_count(k)
    theme = level_theme(k)
    w, a, b = level_frame(k)
    layout = Layout(w, a, b, catalogue)
    stages = [required_stage(p, radii) for p in catalogue]
    cone = next(i for i, p in enumerate(catalogue) if p["name"] == "traffic_cone")
    fountain = next(i for i, p in enumerate(catalogue) if p["name"] == "fountain")

    # Cones mark the four corners, so the level's rectangle is exactly its frame.
    for x, z in ((-w, -a), (w, -a), (-w, b), (w, b)):
        layout.try_add(cone, x, z, 45.0)

    limit = max_stage_for_level(k, len(radii))
    allowed = [i for i, s in enumerate(stages) if s <= limit and not catalogue[i]["_boss"]]
    if k >= FIRST_LEVELS:
        # The barn, as wide as the largest opening allows, tips onto the rim and sticks in the later,
        # fuller levels; they leave it out (the bosses are still the largest props of all).
        allowed = [i for i in allowed if catalogue[i]["name"] not in LATER_LEFT_OUT]
    weights = []
    for i in allowed:
        weight = {0: 6.0, 1: 4.0, 2: 2.5, 3: 2.0, 4: 1.4}.get(stages[i], 0.9)
        if k < FIRST_LEVELS:
            if catalogue[i]["themeId"] == theme:
                weight *= 2.5
        else:
            if catalogue[i]["name"] in THEME_MIX[theme]:
                weight *= 3.0
            # Each decade the bigger props come a little more often.
            weight *= 1.0 + 0.04 * (k // 10) * stages[i]
        weights.append(weight)

    # The level's showpieces go down first, while there is room: props that need the largest hole the
    # level allows, so every level asks for a little more growth than the one before.
    showpieces = [i for i in allowed if stages[i] == limit] or [i for i in allowed if stages[i] == max(stages[j] for j in allowed)]
    wanted = min(count // 10, 1 + k // 2) if k < FIRST_LEVELS else min(count // 10, 5 + k // 10)
    placed = 0
    for _ in range(200):
        if placed >= wanted:
            break
        prop_id = rng.choice(showpieces)
        cx, cz = rng.uniform(-w * 0.8, w * 0.8), rng.uniform(-a * 0.5, b * 0.8)
        placed += row(layout, rng, prop_id, cx, cz, min(2, wanted - placed))

    attempts = 0
    while len(layout.placements) < count:
        attempts += 1
        if attempts > 20000:
            raise SystemExit(f"levelgen: level {k} could not place {count} props")
        budget = count - len(layout.placements)
        prop_id = rng.choices(allowed, weights)[0]
        # Late in the search only small things still fit.
        if attempts > 2000 and stages[prop_id] > 1:
            continue
        cx, cz = rng.uniform(-w, w), rng.uniform(-a, b)
        pattern = catalogue[prop_id]["_pattern"]
        if pattern == "pile":
            pile(layout, rng, prop_id, cx, cz, budget)
        elif pattern == "stack":
            stack(layout, rng, prop_id, cx, cz, budget)
        elif pattern == "ring":
            centre = fountain if (fountain in allowed and prop_id != fountain and rng.random() < 0.35) else None
            ring(layout, rng, prop_id, cx, cz, budget, centre)
        else:
            row(layout, rng, prop_id, cx, cz, budget)

    if is_boss_level(k):
        place_boss(layout, catalogue, k)

    placements = []
    for prop_id, x, y, z, yaw in layout.placements:
        p = {"propId": prop_id, "position": [round(x, 3), round(y, 3), round(z, 3)]}
        if yaw:
            p["rotation"] = [0.0, round(yaw % 360.0, 1), 0.0]
        placements.append(p)

    main, additional = level_ground(k)
    return {
        "themeId": theme,
        "size": [round(2 * w, 3), round(a + b, 3)],
        "groundMaterial": "Materials/Ground",
        "voidMaterial": "Materials/Void",
        "groundMainColor": main,
        "groundAdditionalColor": additional,
        "finishTemplate": finish_scene(theme),
        "props": placements,
    }


# ---------------------------------------------------------------------------------------------------------
# Checks


def bounds_of(level):
    xs = [p["position"][0] for p in level["props"]]
    zs = [p["position"][2] for p in level["props"]]
    return min(xs), max(xs), min(zs), max(zs)


def hole_stays_inside(bounds, half, radius):
    min_x, max_x, min_z, max_z = bounds
    spawn_z = min_z - radius - SPAWN_GAP
    far_x = max(abs(min_x), abs(max_x))
    far_z = max(abs(spawn_z), abs(max_z), abs(min_z))
    return far_x + radius <= half and far_z + radius <= half


def check_levels(levels, radii):
    for i, first in enumerate(levels):
        half = GROUND_SCALE * max(abs(v) for v in bounds_of(first))
        for j, other in enumerate(levels):
            for radius in radii + [2.0]:
                if not hole_stays_inside(bounds_of(other), half, radius):
                    raise SystemExit(f"levelgen: level {j} leaves the ground of level {i} with radius {radius}")


def check_reach(levels, catalogue, radii):
    """Every placement can be swallowed: its prop fits the largest hole, and a hole of that size centred on
    its pivot stays inside the ground square of every level, so the ground can open under it. A level
    with placements only at x = +-0.3 has a square of half side 0.45: nothing would fall through."""
    largest = max(radii)
    for k, level in enumerate(levels):
        for i, placement in enumerate(level["props"]):
            prop = catalogue[placement["propId"]]
            need = required_radius(prop)
            if need > largest:
                raise SystemExit(f"levelgen: level {k} placement {i} ({prop['name']}) needs a hole of radius "
                                 f"{need:.2f}, the largest is {largest}")
            x, _, z = placement["position"]
            for j, first in enumerate(levels):
                half = GROUND_SCALE * max(abs(v) for v in bounds_of(first))
                if max(abs(x), abs(z)) + max(need, min(radii)) > half:
                    raise SystemExit(f"levelgen: level {k} placement {i} ({prop['name']}) at ({x}, {z}) lies "
                                     f"beyond the ground that level {j} can open (half side {half:.2f})")


def check_bosses(levels, catalogue):
    """Every tenth level holds one boss, larger (in the hole it needs) than any prop of the levels before it
    and of its own, and worth a fifth of the level's money; no other level holds one."""
    biggest_before = 0.0
    for k, level in enumerate(levels):
        ids = [p["propId"] for p in level["props"]]
        bosses = [i for i in ids if catalogue[i]["_boss"]]
        regular = max(required_radius(catalogue[i]) for i in ids if not catalogue[i]["_boss"])
        if not is_boss_level(k):
            if bosses:
                raise SystemExit(f"levelgen: level {k} holds a boss")
            biggest_before = max(biggest_before, regular)
            continue
        if len(bosses) != 1:
            raise SystemExit(f"levelgen: boss level {k} holds {len(bosses)} bosses")
        need = required_radius(catalogue[bosses[0]])
        if need <= max(biggest_before, regular):
            raise SystemExit(f"levelgen: the boss of level {k} needs r {need:.2f}, no more than a prop before it")
        total = sum(catalogue[i]["cost"] for i in ids)
        if abs(catalogue[bosses[0]]["cost"] - BOSS_SHARE * total) > 1:
            raise SystemExit(f"levelgen: the boss of level {k} is worth {catalogue[bosses[0]]['cost']} of {total}")
        biggest_before = max(biggest_before, need)


def check_growth(level, catalogue, radii, prices):
    """Swallowing the smallest props first, the hole's growth alone must reach everything."""
    needs = sorted((required_radius(catalogue[p["propId"]]), catalogue[p["propId"]]["cost"]) for p in level["props"])
    stage, collected, eaten = 0, 0, 0
    progress = True
    while progress:
        progress = False
        while eaten < len(needs) and needs[eaten][0] <= radii[stage]:
            collected += needs[eaten][1]
            eaten += 1
            progress = True
            if stage + 1 < len(radii) and needs[eaten - 1][1] > 0 and collected >= prices[stage + 1] // 2:
                collected -= prices[stage + 1] // 2
                stage += 1
    return eaten == len(needs), stage


# ---------------------------------------------------------------------------------------------------------
# Output


def dump(value, indent=0):
    """JSON with one line per small object, so a placement or a part reads as one line."""
    pad = "  " * indent

    def flat(v):
        if isinstance(v, dict):
            return all(flat(x) for x in v.values()) and not any(isinstance(x, dict) for x in v.values())
        if isinstance(v, list):
            return all(isinstance(x, (int, float)) for x in v)
        return True

    if isinstance(value, dict):
        if flat(value) and len(json.dumps(value)) <= 160:
            return "{" + ", ".join(f"{json.dumps(k)}: {dump(v)}" for k, v in value.items()) + "}"
        items = [f"{pad}  {json.dumps(k)}: {dump(v, indent + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(isinstance(x, (int, float)) for x in value):
            return "[" + ", ".join(dump(x) for x in value) + "]"
        return "[\n" + ",\n".join(f"{pad}  {dump(x, indent + 1)}" for x in value) + "\n" + pad + "]"
    if isinstance(value, float):
        text = repr(round(value, 4))
        return text
    return json.dumps(value, ensure_ascii=False)


class InputError(Exception):
    """Bad input, told as "file: field: problem"."""


UPGRADES = os.path.join("Upgrades", "Upgrades.json")


def field(value, path, kind, where, positive=True):
    """The value at `path` (keys and indices) below `value`, which must be of `kind` (float: a finite
    number, above 0 when `positive`, else at least 0)."""
    shown = ""
    for key in path:
        shown += f"[{key}]" if isinstance(key, int) else (f".{key}" if shown else key)
        container_ok = isinstance(value, list) if isinstance(key, int) else isinstance(value, dict)
        if not container_ok or (isinstance(key, int) and not 0 <= key < len(value)) or \
                (not isinstance(key, int) and key not in value):
            raise InputError(f"{where}: {shown}: missing")
        value = value[key]
    if kind is float:
        ok = isinstance(value, (int, float)) and not isinstance(value, bool) and math.isfinite(value)
        if not ok or value < 0 or (positive and value == 0):
            raise InputError(f"{where}: {shown}: must be a number {'above 0' if positive else 'of at least 0'}")
    elif not isinstance(value, kind):
        raise InputError(f"{where}: {shown}: must be a{'n array' if kind is list else ' ' + kind.__name__}")
    return value


def read_upgrades(data_dir):
    """The hole's stage radii and prices from Upgrades.json."""
    path = os.path.join(data_dir, UPGRADES)
    try:
        with open(path, encoding="utf-8") as f:
            upgrades = json.load(f)
    except OSError as error:
        raise InputError(f"{path}: cannot be read ({error.strerror})")
    except (UnicodeDecodeError, ValueError) as error:
        raise InputError(f"{path}: not valid JSON ({error})")
    stages = field(upgrades, ["holeSize", "stages"], list, UPGRADES)
    if not stages:
        raise InputError(f"{UPGRADES}: holeSize.stages: must hold at least one stage")
    radii = [field(upgrades, ["holeSize", "stages", i, "holeRadius"], float, UPGRADES) for i in range(len(stages))]
    prices = [field(upgrades, ["holeSize", "stages", i, "price"], float, UPGRADES, positive=False)
              for i in range(len(stages))]
    return radii, prices


def build(data_dir, seed):
    radii, prices = read_upgrades(data_dir)

    catalogue = make_catalogue()
    rng = random.Random(seed)
    levels = [generate_level(k, catalogue, radii, rng) for k in range(FIRST_LEVELS)]
    # The later levels draw from generators of their own, so one that comes out unswallowable (too little
    # money in it for the hole to grow to its largest prop) is drawn again without moving the others.
    for k in range(FIRST_LEVELS, LEVEL_COUNT):
        for attempt in range(20):
            level = generate_level(k, catalogue, radii, random.Random(f"{seed}-{k}-{attempt}"))
            if check_growth(level, catalogue, radii, prices)[0]:
                break
        levels.append(level)

    check_levels(levels, radii)
    check_reach(levels, catalogue, radii)
    for k, level in enumerate(levels):
        ok, _ = check_growth(level, catalogue, radii, prices)
        if not ok:
            raise SystemExit(f"levelgen: level {k} cannot be swallowed whole by growing alone")
        if len(level["props"]) < 3:
            raise SystemExit(f"levelgen: level {k} has too few props for its customers")

    check_bosses(levels, catalogue)

    files = {}
    for entry in catalogue:
        del entry["_pattern"]
        del entry["_boss"]
    files[os.path.join("Props", "PropCatalogue.json")] = dump({"props": catalogue}) + "\n"
    names = []
    for k, level in enumerate(levels):
        name = f"Level_{k:02d}"
        names.append(f"Levels/{name}")
        files[os.path.join("Levels", name + ".json")] = dump(level) + "\n"
    database = {"themes": THEMES, "props": "Props/PropCatalogue", "levels": names}
    files[os.path.join("Levels", "LevelDatabase.json")] = dump(database) + "\n"
    return files, levels, catalogue, radii, prices


# ---------------------------------------------------------------------------------------------------------
# Stress levels: many props on a ground that grows with them


STRESS_MIN, STRESS_MAX = 400, 10000
STRESS_LEVELS = 3
STRESS_BLOCK = 6.0        # side of one block of props
STRESS_PER_BLOCK = 9      # props in a block, about the density of the shipped levels
STRESS_MAX_STAGE = 3      # props a hole of this stage or smaller can swallow


def stress_block(catalogue, allowed, weights, rng, budget):
    """Props of one block, laid out with the shipped patterns in a frame of its own round (0, 0)."""
    half = STRESS_BLOCK / 2 - 0.3
    layout = Layout(half, half, half, catalogue)
    for _ in range(60):
        if len(layout.placements) >= budget:
            break
        prop_id = rng.choices(allowed, weights)[0]
        cx, cz = rng.uniform(-half, half), rng.uniform(-half, half)
        left = budget - len(layout.placements)
        pattern = catalogue[prop_id]["_pattern"]
        if pattern == "pile":
            pile(layout, rng, prop_id, cx, cz, left)
        elif pattern == "stack":
            stack(layout, rng, prop_id, cx, cz, left)
        elif pattern == "ring":
            ring(layout, rng, prop_id, cx, cz, left)
        else:
            row(layout, rng, prop_id, cx, cz, left)
    return layout.placements


def generate_stress_level(k, count, catalogue, radii, rng):
    stages = [required_stage(p, radii) for p in catalogue]
    allowed = [i for i, s in enumerate(stages) if s <= STRESS_MAX_STAGE]
    weights = [{0: 6.0, 1: 4.0, 2: 2.5}.get(stages[i], 1.5) for i in allowed]
    side = max(2, math.ceil(math.sqrt(count / STRESS_PER_BLOCK)))
    # The blocks lie a little forward of the origin, leaving room for the spawn point in front of them.
    shift = 0.15 * side * STRESS_BLOCK
    centres = [((i - (side - 1) / 2) * STRESS_BLOCK, (j - (side - 1) / 2) * STRESS_BLOCK + shift)
               for j in range(side) for i in range(side)]
    placements = []
    while len(placements) < count:
        before = len(placements)
        for cx, cz in centres:
            budget = min(STRESS_PER_BLOCK, count - len(placements))
            if budget <= 0:
                break
            for prop_id, x, y, z, yaw in stress_block(catalogue, allowed, weights, rng, budget):
                placements.append((prop_id, cx + x, y, cz + z, yaw))
        if len(placements) == before:
            raise SystemExit(f"levelgen: stress level {k} could not place {count} props")
    props = []
    for prop_id, x, y, z, yaw in placements[:count]:
        p = {"propId": prop_id, "position": [round(x, 3), round(y, 3), round(z, 3)]}
        if yaw:
            p["rotation"] = [0.0, round(yaw % 360.0, 1), 0.0]
        props.append(p)
    theme = LEVEL_THEMES[k % len(LEVEL_THEMES)]
    main, additional = ground_colors(theme, k)
    extent = side * STRESS_BLOCK
    return {
        "themeId": theme,
        "size": [extent, extent],
        "groundMaterial": "Materials/Ground",
        "voidMaterial": "Materials/Void",
        "groundMainColor": main,
        "groundAdditionalColor": additional,
        "finishTemplate": finish_scene(theme),
        "props": props,
    }


def build_stress(data_dir, count, seed):
    """The files of a stress data folder: the shipped data with its levels replaced."""
    if not STRESS_MIN <= count <= STRESS_MAX:
        raise InputError(f"--stress takes {STRESS_MIN} to {STRESS_MAX} props, not {count}")
    radii, _ = read_upgrades(data_dir)
    catalogue = make_catalogue()
    rng = random.Random(seed * 31 + count)
    levels = [generate_stress_level(k, count, catalogue, radii, rng) for k in range(STRESS_LEVELS)]
    check_levels(levels, radii)
    for entry in catalogue:
        del entry["_pattern"]
    files = {os.path.join("Props", "PropCatalogue.json"): dump({"props": catalogue}) + "\n"}
    names = []
    for k, level in enumerate(levels):
        name = f"Level_{k:02d}"
        names.append(f"Levels/{name}")
        files[os.path.join("Levels", name + ".json")] = dump(level) + "\n"
    database = {"themes": THEMES, "props": "Props/PropCatalogue", "levels": names}
    files[os.path.join("Levels", "LevelDatabase.json")] = dump(database) + "\n"
    return files


def write_stress(data_dir, out_dir, count, seed):
    """Writes a whole data folder at out_dir: a copy of data_dir, its levels the stress levels."""
    files = build_stress(data_dir, count, seed)
    out_dir = os.path.abspath(out_dir)
    if os.path.abspath(data_dir) == out_dir:
        raise InputError("--out must not be the shipped data folder")
    try:
        for root, dirs, names in os.walk(data_dir):
            dirs.sort()
            relative = os.path.relpath(root, data_dir)
            if relative.split(os.sep)[0] == "Levels":
                continue
            os.makedirs(os.path.join(out_dir, relative), exist_ok=True)
            for name in sorted(names):
                shutil.copyfile(os.path.join(root, name), os.path.join(out_dir, relative, name))
    except OSError as error:
        raise InputError(f"{error.filename}: cannot be copied ({error.strerror})")
    shutil.rmtree(os.path.join(out_dir, "Levels"), ignore_errors=True)
    for relative, text in sorted(files.items()):
        write(os.path.join(out_dir, relative), text)
    print(f"levelgen: wrote {STRESS_LEVELS} stress levels of {count} props to {out_dir}")
    return 0


def report(levels, catalogue, radii, prices):
    for k, level in enumerate(levels):
        value = sum(catalogue[p["propId"]]["cost"] for p in level["props"])
        _, stage = check_growth(level, catalogue, radii, prices)
        biggest = max(required_radius(catalogue[p["propId"]]) for p in level["props"])
        print(f"Level_{k:02d}: {len(level['props']):3d} props, value {value:5d}, "
              f"biggest needs r {biggest:.2f}, growth reaches stage {stage}, bounds {bounds_of(level)}")


def write(path, text):
    try:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        temporary = path + ".tmp"
        with open(temporary, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(temporary, path)
    except OSError as error:
        raise InputError(f"{path}: cannot be written ({error.strerror})")


def stale_files(files, data_dir):
    stale = []
    for relative, text in sorted(files.items()):
        path = os.path.join(data_dir, relative)
        try:
            with open(path, encoding="utf-8") as f:
                current = f.read()
        except (OSError, UnicodeDecodeError):
            current = None
        if current != text:
            stale.append(relative)
    return stale


def run(args):
    data_dir = os.path.normpath(args.data)
    if not os.path.isdir(data_dir):
        raise InputError(f"{data_dir}: the data folder does not exist")
    if args.stress is not None:
        return write_stress(data_dir, args.out, args.stress, args.seed)
    files, levels, catalogue, radii, prices = build(data_dir, args.seed)
    if args.report:
        report(levels, catalogue, radii, prices)
        return 0
    stale = stale_files(files, data_dir)
    if args.check:
        if stale:
            print("levelgen: out of date: " + ", ".join(stale))
            return 1
        print("levelgen: data is up to date")
        return 0
    for relative in stale:
        write(os.path.join(data_dir, relative), files[relative])
    print(f"levelgen: wrote {len(stale)} of {len(files)} files")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--data", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
    parser.add_argument("--seed", type=int, default=SEED)
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true", help="compare with the files on disk, write nothing")
    mode.add_argument("--report", action="store_true", help="print a line per level, write nothing")
    parser.add_argument("--stress", type=int, metavar="PROPS",
                        help=f"write stress levels of this many props ({STRESS_MIN}..{STRESS_MAX}) to --out")
    parser.add_argument("--out", help="the data folder that --stress writes (a copy of --data)")
    args = parser.parse_args()
    if args.stress is not None and not args.out:
        parser.error("--stress needs --out")
    try:
        return run(args)
    except InputError as error:
        print(f"levelgen: {error}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
