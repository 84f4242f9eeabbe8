#!/usr/bin/env python3
"""Draws the upgrade buttons' icons into data/Textures/Upgrades/ and the joystick's pictures into
data/Textures/UI/ as RGBA PNG files.

    python3 tools/artgen.py            # rewrite the pictures
    python3 tools/artgen.py --check    # exit 1 when the files on disk differ from what this script makes

Each icon is a few flat shapes with a dark outline, described by signed distance functions: a pixel's
coverage comes from its distance to the shape's edge, which gives smooth edges without supersampling.
The "_Disabled" twin of an icon (shown while the next stage is not affordable) is the same drawing in
soft greys. The joystick's base and handle are white with alpha, so the image colour can tint them.
The output depends only on this script.
"""

import argparse
import math
import struct
import sys
import zlib

from soundgen import write_or_check  # the same write-or-check of generated data files

SIZE = 128
OUTLINE = 4.0  # pixels of dark outline around every filled shape

INK = "1C1F3A"  # outlines and hands: the navy of the buttons, darker


def colour(hex_text, alpha=1.0):
    v = int(hex_text, 16)
    return ((v >> 16 & 255) / 255.0, (v >> 8 & 255) / 255.0, (v & 255) / 255.0, alpha)


# --- Signed distances in pixels: negative inside, positive outside.

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    def sd(x, y):
        px, py = (x - cx) / rx, (y - cy) / ry
        k0 = math.hypot(px, py)
        k1 = math.hypot(px / rx, py / ry)
        if k1 == 0.0:
            return -min(rx, ry)
        return k0 * (k0 - 1.0) / k1
    return sd


def rounded_box(x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - radius, (y1 - y0) / 2.0 - radius

    def sd(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return sd


def stroke(ax, ay, bx, by, half_width):
    """A straight line with round ends."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def sd(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - half_width
    return sd


def polygon(points):
    """Exact distance to a closed polygon; the sign follows the even-odd rule."""
    def sd(x, y):
        best = float("inf")
        inside = False
        j = len(points) - 1
        for i in range(len(points)):
            (xi, yi), (xj, yj) = points[i], points[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (yi > y) != (yj > y) and x < ex * (y - yi) / ey + xi:
                inside = not inside
            j = i
        return -best if inside else best
    return sd


def ring(cx, cy, r, half_width):
    """A band of `half_width` on either side of the circle of radius r."""
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def soft(sd, feather):
    """The shape with an edge that fades over `feather` pixels instead of one."""
    return lambda x, y: sd(x, y) / feather


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def arrow(tip_x, tip_y, direction, length, shaft, head):
    """An arrow pointing along `direction` (radians, 0 = right, y down) with its tip at (tip_x, tip_y)."""
    ux, uy = math.cos(direction), math.sin(direction)
    nx, ny = -uy, ux
    base = length - head * 1.1

    def at(along, across):
        return (tip_x - ux * (length - along) + nx * across, tip_y - uy * (length - along) + ny * across)

    return polygon([at(length, 0.0), at(base, head), at(base, shaft), at(0.0, shaft), at(0.0, -shaft),
                    at(base, -shaft), at(base, -head)])


# --- The canvas: premultiplied RGBA, painted shape by shape.

class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]

    def paint(self, sd, fill, outline=OUTLINE):
        """Paints a shape in `fill`; with an outline, the shape grown by `outline` first in ink."""
        if outline > 0.0:
            self._cover(lambda x, y: sd(x, y) - outline, colour(INK))
        self._cover(sd, fill)

    def _cover(self, sd, rgba):
        r, g, b, a = rgba
        for py in range(self.size):
            row = self.pixels[py]
            for px in range(self.size):
                coverage = max(0.0, min(1.0, 0.5 - sd(px + 0.5, py + 0.5)))
                if coverage <= 0.0:
                    continue
                k = a * coverage
                dr, dg, db, da = row[px]
                row[px] = (r * k + dr * (1.0 - k), g * k + dg * (1.0 - k), b * k + db * (1.0 - k),
                           k + da * (1.0 - k))

    def rgba_rows(self, grey=False, matte=(0.0, 0.0, 0.0)):
        """Straight-alpha bytes per row; `grey` turns the picture into soft, low-contrast greys.
        Untouched pixels take the colour `matte`, so filtering at the edges does not pull in black."""
        rows = []
        for row in self.pixels:
            out = bytearray()
            for r, g, b, a in row:
                if a > 0.0:
                    r, g, b = r / a, g / a, b / a
                else:
                    r, g, b = matte
                if grey:
                    luma = 0.299 * r + 0.587 * g + 0.114 * b
                    r = g = b = 0.30 + 0.55 * luma
                out += bytes(max(0, min(255, int(round(v * 255.0)))) for v in (r, g, b, a))
            rows.append(bytes(out))
        return rows


def png_bytes(size, rows):
    """An 8-bit RGBA PNG; every row uses the 'Sub' filter, which suits flat colour areas."""
    raw = bytearray()
    for row in rows:
        raw.append(1)
        for i, value in enumerate(row):
            raw.append((value - (row[i - 4] if i >= 4 else 0)) & 255)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


# --- The icons, on a 128 pixel square (y down).

def hole_size(canvas):
    """The hole in a patch of grass, with a double arrow above it: a wider opening."""
    canvas.paint(ellipse(64, 84, 56, 32), colour("51CF66"))
    canvas.paint(ellipse(64, 86, 34, 18), colour("9775FA"), outline=3.0)
    canvas.paint(ellipse(64, 88, 28, 13), colour("141626"), outline=0.0)
    canvas.paint(ellipse(64, 93, 20, 7), colour("07080F"), outline=0.0)
    canvas.paint(ellipse(40, 74, 7, 3), colour("8CE99A"), outline=0.0)
    canvas.paint(union(arrow(118, 30, 0.0, 54, 5, 13), arrow(10, 30, math.pi, 54, 5, 13)), colour("FFD43B"))


def timer(canvas):
    """A stopwatch with its elapsed part shaded: more seconds."""
    canvas.paint(rounded_box(52, 6, 76, 20, 4), colour("FF922B"))
    canvas.paint(rounded_box(58, 16, 70, 28, 2), colour("FF922B"))
    canvas.paint(stroke(96, 30, 104, 22, 5), colour("FF922B"))
    canvas.paint(circle(64, 72, 50), colour("FF922B"))
    canvas.paint(circle(64, 72, 40), colour("F8F9FA"), outline=3.0)
    wedge = [(64, 72)] + [(64 + 40 * math.sin(a), 72 - 40 * math.cos(a))
                          for a in (i * (2.2 / 24) for i in range(25))]
    canvas.paint(polygon(wedge), colour("FFD8A8"), outline=0.0)
    for angle in range(0, 360, 30):
        a = math.radians(angle)
        inner = 32 if angle % 90 == 0 else 35
        canvas.paint(stroke(64 + inner * math.sin(a), 72 - inner * math.cos(a), 64 + 37 * math.sin(a),
                            72 - 37 * math.cos(a), 1.6 if angle % 90 == 0 else 1.0), colour(INK), outline=0.0)
    canvas.paint(stroke(64, 72, 64 + 27 * math.sin(2.2), 72 - 27 * math.cos(2.2), 3.5), colour(INK), outline=0.0)
    canvas.paint(stroke(64, 72, 64, 50, 3.5), colour(INK), outline=0.0)
    canvas.paint(circle(64, 72, 6), colour("FF922B"), outline=2.5)


def income(canvas):
    """A stack of gold coins with a green arrow up: more money per prop."""
    def coin(cx, cy):
        body = union(ellipse(cx, cy + 10, 34, 13), rounded_box(cx - 34, cy, cx + 34, cy + 10, 0.0))
        canvas.paint(body, colour("E8A317"))
        canvas.paint(ellipse(cx, cy, 34, 13), colour("FFD43B"), outline=2.5)

    for cy in (98, 80, 62, 44):
        coin(48, cy)
    canvas.paint(ellipse(48, 44, 22, 8), colour("FAB005"), outline=0.0)
    canvas.paint(ellipse(48, 44, 16, 5), colour("FFE066"), outline=0.0)
    canvas.paint(arrow(104, 40, -math.pi / 2, 72, 8, 19), colour("40C057"))
    canvas.paint(stroke(100, 60, 100, 96, 2.5), colour("8CE99A"), outline=0.0)


# --- The joystick, on a 256 pixel square, white with alpha.

JOYSTICK_SIZE = 256
WHITE = (1.0, 1.0, 1.0)


def joystick_base(canvas):
    """A faint disc inside a soft ring: where the thumb can go."""
    c = JOYSTICK_SIZE / 2.0
    canvas.paint(soft(circle(c, c, 112), 3.0), colour("FFFFFF", 0.16), outline=0.0)
    canvas.paint(soft(ring(c, c, 112, 9), 3.0), colour("FFFFFF", 0.75), outline=0.0)


def joystick_handle(canvas):
    """A filled disc with a slightly brighter rim: the thumb."""
    c = JOYSTICK_SIZE / 2.0
    canvas.paint(circle(c, c, 124), colour("FFFFFF", 0.85), outline=0.0)
    canvas.paint(ring(c, c, 119, 5), colour("FFFFFF", 0.6), outline=0.0)


def joystick_pictures():
    """The joystick's pictures: resource path below data/ (without extension) -> drawing function."""
    return {
        "Textures/UI/JoystickBase": joystick_base,
        "Textures/UI/JoystickHandle": joystick_handle,
    }


def icons():
    """Every icon: resource path below data/ (without extension) -> drawing function."""
    return {
        "Textures/Upgrades/HoleSize": hole_size,
        "Textures/Upgrades/Timer": timer,
        "Textures/Upgrades/Income": income,
    }


def pictures():
    """Every file: resource path -> PNG bytes; each icon and its greyed "_Disabled" twin, and the
    joystick's pictures."""
    out = {}
    for path, draw in icons().items():
        canvas = Canvas(SIZE)
        draw(canvas)
        out[path] = png_bytes(SIZE, canvas.rgba_rows())
        out[path + "_Disabled"] = png_bytes(SIZE, canvas.rgba_rows(grey=True))
    for path, draw in joystick_pictures().items():
        canvas = Canvas(JOYSTICK_SIZE)
        draw(canvas)
        out[path] = png_bytes(JOYSTICK_SIZE, canvas.rgba_rows(matte=WHITE))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only compare with the files on disk")
    args = parser.parse_args()
    files = {path + ".png": data for path, data in pictures().items()}
    return write_or_check(files, args.check)


if __name__ == "__main__":
    sys.exit(main())
