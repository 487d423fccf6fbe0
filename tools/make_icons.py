#!/usr/bin/env python3
"""Draws the game's desktop icon into desktop/icons/hicolor/ (48 to 512 px).

A dolphin leaping over a wave in a rounded sea-blue tile, drawn with make_sprites.py's
signed-distance shapes. Each size is drawn afresh from the same shapes (not scaled down), so
the small ones stay sharp, in bands of rows by worker processes. Standard library only; the
output is the same on every run.

  python3 tools/make_icons.py           write the icons, print each file
  python3 tools/make_icons.py --check   redraw into a temp dir, exit 1 if a committed file differs
"""

import concurrent.futures
import functools
import math
import os
import pathlib
import sys
import tempfile
from concurrent.futures.process import BrokenProcessPool

from make_sprites import (Canvas, WHITE, circle, ellipse, heart, hex_rgb, intersect, mix,
                          rotated, rounded_box, smooth_min, subtract, tapered, triangle, union)

ROOT = pathlib.Path(__file__).resolve().parent.parent
ICONS = ROOT / "desktop" / "icons" / "hicolor"
APP_ID = "org.example.Lagoon"
SIZES = (48, 64, 128, 256, 512)
UNIT = 512.0  # the shapes are laid out on a 512 px tile
BAND = 32     # rows a worker draws at a time: every pixel is drawn alone, so bands join exactly

SKY, SEA, DEEP = hex_rgb("9ee8f6"), hex_rgb("33a6e0"), hex_rgb("1f5fa8")
DOLPHIN, BELLY, INK, PINK = hex_rgb("4f86cc"), hex_rgb("d9eefa"), hex_rgb("2a3550"), hex_rgb("ff7aa2")


def smooth_union(k, *shapes):
    return lambda x, y: functools.reduce(lambda a, s: smooth_min(a, s(x, y), k), shapes[1:], shapes[0](x, y))


def tile():
    return rounded_box(256, 256, 236, 236, 96)


def wave_top(x):
    return 360 + 14 * math.sin(2 * math.pi / 170.0 * (x - 40))


def water():
    return intersect(tile(), lambda x, y: wave_top(x) - y)


def dolphin():
    body = smooth_union(18.0,
                        tapered(150, 318, 206, 236, 16, 40),
                        tapered(206, 236, 292, 188, 40, 54),
                        tapered(292, 188, 366, 196, 54, 40),
                        tapered(366, 196, 424, 232, 34, 13))
    fin = triangle((246, 178), (300, 150), (236, 102))
    flipper = triangle((286, 226), (320, 232), (262, 286))
    lobe = rotated(ellipse(128, 330, 46, 15), 128, 330, math.radians(-62))
    other = rotated(ellipse(170, 352, 44, 14), 170, 352, math.radians(12))
    return smooth_union(8.0, body, fin, flipper, lobe, other)


def belly():
    # The pale underside: the front of the body below a curve that follows its back.
    return intersect(dolphin(), lambda x, y: (236 + 0.0022 * (x - 300) ** 2) - y, lambda x, y: 236 - x)


def scaled(shape, k):
    """`shape` laid out on the 512 px tile, measured on a canvas `k` times smaller."""
    return lambda x, y: shape(x * k, y * k) / k


def draw_icon(size, box=None):
    """The icon at `size`; with `box`, only the pixels inside it are drawn."""
    k = UNIT / size
    cv = Canvas(size, size)
    fill = functools.partial(cv.fill, box=box)

    def sky(_x, y):
        t = y * k / UNIT
        return mix(SKY, SEA, min(1.0, t * 1.3))

    def sea(_x, y):
        return mix(SEA, DEEP, min(1.0, (y * k - 340) / 150.0))

    fill(scaled(tile(), k), sky)
    fill(scaled(water(), k), sea)
    crest = intersect(tile(), lambda x, y: abs(y - wave_top(x) - 6) - 6)
    fill(scaled(crest, k), WHITE, alpha=0.8)
    splash = union(circle(112, 392, 14), circle(84, 362, 9), circle(206, 396, 11))
    fill(scaled(splash, k), WHITE, alpha=0.9)
    fill(scaled(dolphin(), k), mix(DOLPHIN, INK, 0.35), soft=1.0)
    fill(scaled(subtract(dolphin(), lambda x, y: -dolphin()(x, y) - 6), k), DOLPHIN)
    fill(scaled(belly(), k), BELLY, alpha=0.9)
    fill(scaled(circle(376, 198, 10), k), INK)
    fill(scaled(circle(379, 195, 3.5), k), WHITE)
    fill(scaled(heart(404, 104, 40), k), PINK)
    return cv


def draw_band(size, y0, y1):
    """Rows y0 to y1 of the icon at `size`, as the canvas's pixels."""
    return draw_icon(size, box=(0, y0, size, y1)).px[y0 * size:y1 * size]


def draw_all():
    """Every size's canvas, its rows drawn in bands by worker processes (one by one where
    processes cannot be started); the pixels are the same either way."""
    bands = [(size, y0, min(size, y0 + BAND)) for size in SIZES for y0 in range(0, size, BAND)]
    try:
        workers = max(1, min(len(bands), os.cpu_count() or 1))
        with concurrent.futures.ProcessPoolExecutor(max_workers=workers) as pool:
            drawn = list(pool.map(draw_band, *zip(*bands)))
    except (OSError, NotImplementedError, BrokenProcessPool):
        drawn = [draw_band(*band) for band in bands]
    canvases = {size: Canvas(size, size) for size in SIZES}
    for (size, y0, y1), px in zip(bands, drawn):
        canvases[size].px[y0 * size:y1 * size] = px
    return canvases


def generate(out_dir):
    written = []
    for size, canvas in draw_all().items():
        path = out_dir / f"{size}x{size}" / "apps" / f"{APP_ID}.png"
        path.parent.mkdir(parents=True, exist_ok=True)
        data = canvas.png()
        path.write_bytes(data)
        written.append((path, len(data)))
    return written


def main(argv):
    if argv[1:] == ["--check"]:
        with tempfile.TemporaryDirectory() as tmp:
            fresh = generate(pathlib.Path(tmp))
            stale = [p.relative_to(tmp) for p, _ in fresh
                     if not (ICONS / p.relative_to(tmp)).is_file()
                     or (ICONS / p.relative_to(tmp)).read_bytes() != p.read_bytes()]
        for p in stale:
            print(f"differs from the committed file: desktop/icons/hicolor/{p}")
        print(f"{len(fresh)} icons checked, {len(stale)} differ")
        return 1 if stale else 0
    if argv[1:]:
        print(f"usage: {pathlib.Path(argv[0]).name} [--check]", file=sys.stderr)
        return 2
    for path, size in generate(ICONS):
        print(f"wrote {path.relative_to(ROOT)} ({size} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
