#!/usr/bin/env python3
"""Counts the #include lines between the folders of game/ and draws them.

Every .h/.cpp under game/<floor>/ is read; an `#include "game/<other>/..."` with
<other> != <floor> is one arrow floor -> other. The counts are printed as
"source -> target: n" and written as a graphviz dot file; with --svg (or --png)
the picture is rendered with `dot`. An arrow that runs upwards (from a floor to
one listed above it in --order) is drawn red and makes the exit status 1, so the
script doubles as a check that the floors stay in order.

    tools/includegraph.py --dot docs/game-floors.dot --svg docs/game-floors.svg
"""
import argparse
import collections
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s+"game/([^/"]+)/')
# From the bottom up: a floor may include only the floors before it.
FLOORS = ["records", "meta", "hole", "ground", "flow", "session"]


def count(game_dir):
    edges = collections.Counter()
    for path in sorted(game_dir.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        source = path.relative_to(game_dir).parts[0]
        for line in path.read_text(encoding="utf-8").splitlines():
            match = INCLUDE.match(line)
            if match and match.group(1) != source:
                edges[(source, match.group(1))] += 1
    return edges


def upward(edge, order):
    source, target = edge
    if source not in order or target not in order:
        return False
    return order.index(target) > order.index(source)


def dot_text(edges, order):
    folders = sorted({f for edge in edges for f in edge} | set(order),
                     key=lambda f: order.index(f) if f in order else len(order))
    lines = ["digraph game_floors {",
             '  rankdir=TB; node [shape=box, style=rounded, fontname="DejaVu Sans"];',
             '  edge [fontname="DejaVu Sans", fontsize=10];']
    for folder in folders:
        lines.append(f'  "{folder}" [label="game/{folder}"];')
    for (source, target), n in sorted(edges.items()):
        colour = ', color=red, fontcolor=red' if upward((source, target), order) else ""
        lines.append(f'  "{source}" -> "{target}" [label="{n}"{colour}];')
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=str(ROOT / "game"), help="the game/ folder to read")
    parser.add_argument("--dot", help="write the graph here")
    parser.add_argument("--svg", help="render the graph to this SVG with dot")
    parser.add_argument("--png", help="render the graph to this PNG with dot")
    parser.add_argument("--order", default=",".join(FLOORS),
                        help="floors from the bottom up, comma-separated")
    args = parser.parse_args()

    order = args.order.split(",")
    edges = count(pathlib.Path(args.game))
    for (source, target), n in sorted(edges.items()):
        mark = "  (upwards)" if upward((source, target), order) else ""
        print(f"{source} -> {target}: {n}{mark}")
    print(f"total: {sum(edges.values())} includes, {len(edges)} arrows")

    text = dot_text(edges, order)
    if args.dot:
        pathlib.Path(args.dot).write_text(text, encoding="utf-8")
    for fmt, out in (("svg", args.svg), ("png", args.png)):
        if out:
            subprocess.run(["dot", f"-T{fmt}", "-o", out], input=text, text=True, check=True)
    return 1 if any(upward(edge, order) for edge in edges) else 0


if __name__ == "__main__":
    sys.exit(main())
