#!/usr/bin/env python3
"""Turns the average player's run into the economy table and plot of docs/data-formats.md.

    SINKHAVEN_ECONOMY_CSV=/tmp/economy.csv build/debug/tests/tests_game --gtest_filter='AveragePlayer*'
    python3 tools/economy.py /tmp/economy.csv           # prints the table, writes docs/economy.png

The CSV has a line per level won: level (1-based), tries, game second it was first started and won, and
the Money its lost tries paid (what the player had to buy upgrades with). The table adds each level's
props, value and boss from data/Levels; the plot draws, against the level, the level's value (gold, left
scale, money) and the minutes it took (blue bars, right scale), with the play time so far (grey line,
the right scale times a round factor that the tool prints). The PNG is written with zlib alone: no plotting library is needed.
"""

import csv
import json
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
DATA = os.path.join(ROOT, "data")

# A 3 × 5 pixel font for the scales' numbers.
DIGITS = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
}

WIDTH, HEIGHT = 960, 420
LEFT, RIGHT, TOP, BOTTOM = 70, 70, 20, 40
GOLD, BLUE, GREY, INK, PAPER, RULE = (214, 160, 20), (70, 120, 210), (120, 120, 120), (40, 40, 40), (255, 255, 255), (225, 225, 225)


def read_run(path):
    with open(path, newline="", encoding="utf-8") as f:
        return [{key: float(value) for key, value in row.items()} for row in csv.DictReader(f)]


def read_levels():
    with open(os.path.join(DATA, "Levels", "LevelDatabase.json"), encoding="utf-8") as f:
        database = json.load(f)
    with open(os.path.join(DATA, "Props", "PropCatalogue.json"), encoding="utf-8") as f:
        catalogue = json.load(f)["props"]
    levels = []
    for path in database["levels"]:
        with open(os.path.join(DATA, path + ".json"), encoding="utf-8") as f:
            level = json.load(f)
        costs = [catalogue[p["propId"]]["cost"] for p in level["props"]]
        names = [catalogue[p["propId"]]["name"] for p in level["props"]]
        theme = database["themes"][level["themeId"]]
        levels.append({"props": len(costs), "value": sum(costs), "theme": theme, "names": names})
    return levels


def upgrade_rows():
    with open(os.path.join(DATA, "Upgrades", "Upgrades.json"), encoding="utf-8") as f:
        upgrades = json.load(f)
    rows = []
    for key, field in (("holeSize", "holeRadius"), ("timer", "seconds"), ("income", "additionalIncome")):
        stages = upgrades[key]["stages"]
        rows.append((upgrades[key]["title"], [s["price"] for s in stages[1:]], [s[field] for s in stages]))
    return rows


def table(run, levels):
    bosses = {10 * (i + 1) for i in range(len(levels) // 10)}
    lines = ["| Level | Theme | Props | Value | Tries | Seconds to win | Money from lost tries | Minutes played |",
             "| ---: | --- | ---: | ---: | ---: | ---: | ---: | ---: |"]
    for row in run:
        n = int(row["level"])
        level = levels[n - 1]
        mark = " (boss)" if n in bosses else ""
        lines.append(f"| {n}{mark} | {level['theme']} | {level['props']} | {level['value']} | {int(row['tries'])} | "
                     f"{row['won'] - row['started']:.0f} | {int(row['money'])} | {row['won'] / 60:.1f} |")
    return "\n".join(lines)


class Canvas:
    def __init__(self):
        self.pixels = [[PAPER] * WIDTH for _ in range(HEIGHT)]

    def dot(self, x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, min(y0, y1)), min(HEIGHT, max(y0, y1) + 1)):
            for x in range(max(0, min(x0, x1)), min(WIDTH, max(x0, x1) + 1)):
                self.pixels[y][x] = colour

    def line(self, x0, y0, x1, y1, colour, width=2):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            self.rect(x - width // 2, y - width // 2, x + (width - 1) // 2, y + (width - 1) // 2, colour)

    def text(self, x, y, text, colour, scale=2):
        for k, ch in enumerate(text):
            for row, bits in enumerate(DIGITS.get(ch, ["000"] * 5)):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(x + (k * 4 + col) * scale, y + row * scale,
                                  x + (k * 4 + col) * scale + scale - 1, y + row * scale + scale - 1, colour)

    def png(self):
        raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in self.pixels)

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
        header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def nice_top(value):
    step = 10 ** (len(str(int(value))) - 1)
    return (int(value) // step + 1) * step


def plot(run, levels):
    canvas = Canvas()
    x0, x1, y0, y1 = LEFT, WIDTH - RIGHT, HEIGHT - BOTTOM, TOP
    count = len(levels)
    money_top = nice_top(max(level["value"] for level in levels))
    minutes = [(row["won"] - row["started"]) / 60 for row in run]
    minutes_top = max(4, int(max(minutes)) + 1)
    # The play time so far shares the right scale, multiplied by a round factor that keeps it inside.
    factor = 10
    while run and run[-1]["won"] / 60 > minutes_top * factor:
        factor += 10
    total_top = minutes_top * factor

    def x_of(n):
        return round(x0 + (x1 - x0) * (n - 0.5) / count)

    for i in range(5):
        y = round(y0 + (y1 - y0) * i / 4)
        canvas.line(x0, y, x1, y, RULE, 1)
        canvas.text(6, y - 5, str(money_top * i // 4), GOLD)
        canvas.text(x1 + 8, y - 5, str(minutes_top * i // 4 if minutes_top % 4 == 0 else round(minutes_top * i / 4, 1)).rstrip("0").rstrip(".") or "0", BLUE)
    bar = max(2, (x1 - x0) // count - 4)
    for row, m in zip(run, minutes):
        x = x_of(int(row["level"]))
        canvas.rect(x - bar // 2, y0, x + bar // 2, round(y0 + (y1 - y0) * m / minutes_top), BLUE)
    previous = None
    for n, level in enumerate(levels, start=1):
        point = (x_of(n), round(y0 + (y1 - y0) * level["value"] / money_top))
        if previous:
            canvas.line(*previous, *point, GOLD, 3)
        previous = point
    previous = None
    for row in run:
        point = (x_of(int(row["level"])), round(y0 + (y1 - y0) * (row["won"] / 60) / total_top))
        if previous:
            canvas.line(*previous, *point, GREY, 2)
        previous = point
    canvas.line(x0, y0, x1, y0, INK, 2)
    canvas.line(x0, y0, x0, y1, INK, 2)
    canvas.line(x1, y0, x1, y1, INK, 2)
    for n in range(10, count + 1, 10):
        canvas.text(x_of(n) - 6, y0 + 10, str(n), INK)
    return canvas.png(), factor


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        return 2
    run = read_run(sys.argv[1])
    levels = read_levels()
    for title, prices, values in upgrade_rows():
        print(f"| {title} | prices {', '.join(map(str, prices))} | values {', '.join(map(str, values))} |")
    print()
    print(table(run, levels))
    picture, factor = plot(run, levels)
    with open(os.path.join(ROOT, "docs", "economy.png"), "wb") as f:
        f.write(picture)
    print(f"\nplot: the grey line reads the right scale times {factor} (minutes played so far)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
