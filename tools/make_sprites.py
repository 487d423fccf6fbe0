#!/usr/bin/env python3
"""Draws the game's sprites into assets/sprites/.

Every "sprites/*.png" name found in the scene and template JSON gets an image, drawn from
signed-distance shapes whose edges are anti-aliased by their distance to the pixel centre.
Standard library only; the output is byte-for-byte the same on every run.

  python3 tools/make_sprites.py           write the sprites, print each file
  python3 tools/make_sprites.py --check   redraw into a temp dir, exit 1 if a committed file differs
"""

import math
import struct
import sys
import zlib

import asset_tool

ASSETS = asset_tool.ASSETS
referenced_names = asset_tool.referenced_names
SIZE = 256


# ---------------------------------------------------------------- references

# ---------------------------------------------------------------- canvas

def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


class Canvas:
    """Straight-alpha float RGBA; shapes are composited over what is there."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, sdf, color, box=None, alpha=1.0, soft=1.0):
        """Covers the inside of `sdf` (distance in pixels, negative inside) with `color`,
        an (r, g, b[, a]) tuple or a function of (x, y). `soft` widens the edge ramp."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        paint = color if callable(color) else (lambda _x, _y: color)
        for y in range(y0, y1):
            cy = y + 0.5
            row = y * self.w
            for x in range(x0, x1):
                cx = x + 0.5
                d = sdf(cx, cy)
                if d >= soft * 0.5:
                    continue
                cover = clamp01(0.5 - d / soft)
                c = paint(cx, cy)
                a = cover * alpha * (c[3] if len(c) > 3 else 1.0)
                if a <= 0.0:
                    continue
                self.blend(row + x, c, a)

    def glow(self, sdf, color, radius, strength, box=None):
        """A soft halo fading out over `radius` pixels from the shape's edge."""
        def halo(cx, cy):
            d = abs(sdf(cx, cy))
            return max(0.0, 1.0 - d / radius) ** 2 * strength
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                a = halo(x + 0.5, y + 0.5)
                if a > 0.0:
                    self.blend(y * self.w + x, color, min(1.0, a))

    def blend(self, index, c, a):
        p = self.px[index]
        out_a = a + p[3] * (1.0 - a)
        if out_a <= 0.0:
            return
        k = p[3] * (1.0 - a)
        p[0] = (c[0] * a + p[0] * k) / out_a
        p[1] = (c[1] * a + p[1] * k) / out_a
        p[2] = (c[2] * a + p[2] * k) / out_a
        p[3] = out_a

    def copy(self):
        other = Canvas(self.w, self.h)
        other.px = [list(p) for p in self.px]
        return other

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)  # filter: none
            for p in self.px[y * self.w:(y + 1) * self.w]:
                raw.extend(round(clamp01(v) * 255.0) for v in p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# ---------------------------------------------------------------- shapes (pixel units)

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    # Not exact, but close enough near the edge for anti-aliasing.
    def d(x, y):
        nx, ny = (x - cx) / rx, (y - cy) / ry
        k = math.hypot(nx, ny)
        if k == 0.0:
            return -min(rx, ry)
        grad = math.hypot(nx / rx, ny / ry)
        return (k - 1.0) * k / grad
    return d


def rounded_box(cx, cy, hw, hh, r):
    def d(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return d


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        px, py = x - ax, y - ay
        vx, vy = bx - ax, by - ay
        t = clamp01((px * vx + py * vy) / (vx * vx + vy * vy))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def triangle(p0, p1, p2):
    def d(x, y):
        best = float("inf")
        sign = 0
        pts = (p0, p1, p2)
        for i in range(3):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % 3]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            cross = ex * wy - ey * wx
            sign += 1 if cross > 0 else -1
        return -best if abs(sign) == 3 else best
    return d


def heart(cx, cy, s):
    """A heart about 2*s wide, point down (exact heart distance, scaled)."""
    def d(x, y):
        px = abs(x - cx) / s
        py = (cy - y) / s * 1.0 + 0.55  # flip: image y grows downward
        py = py * 0.85
        if py + px > 1.0:
            return (math.hypot(px - 0.25, py - 0.75) - math.sqrt(2.0) / 4.0) * s
        a = math.hypot(px, py - 1.0)
        t = max(px + py, 0.0) * 0.5
        b = math.hypot(px - t, py - t)
        return min(a, b) * (1.0 if px - py > 0.0 else -1.0) * s
    return d


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width * 0.5


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def stroke(shape, width):
    return lambda x, y: abs(shape(x, y)) - width * 0.5


def box_of(cx, cy, r):
    return (cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2)


def shade(rgb, k):
    return tuple(clamp01(c * k) for c in rgb[:3])


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def hex_rgb(code):
    return tuple(int(code[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


WHITE = (1.0, 1.0, 1.0)
INK = hex_rgb("3a2f4a")


# ---------------------------------------------------------------- buttons

def button_base(cv, base):
    """A round, glossy button: shadow, gradient face, light rim, top shine."""
    c, r = SIZE / 2, 112.0
    cv.fill(circle(c, c + 6, r), (0.0, 0.0, 0.0, 0.25), box_of(c, c + 6, r), soft=6.0)
    top, bottom = mix(base, WHITE, 0.25), shade(base, 0.85)
    cv.fill(circle(c, c, r), lambda _x, y: mix(top, bottom, clamp01((y - (c - r)) / (2 * r))), box_of(c, c, r))
    cv.fill(ring(c, c, r - 5, 6.0), WHITE + (0.55,), box_of(c, c, r))
    cv.fill(ellipse(c, c - 58, 62, 28), WHITE + (0.22,), box_of(c, c - 58, 64), soft=4.0)


def icon_fish(cv, cx, cy, s, color):
    body = ellipse(cx - 8 * s, cy, 46 * s, 28 * s)
    tail = triangle((cx + 26 * s, cy), (cx + 62 * s, cy - 30 * s), (cx + 62 * s, cy + 30 * s))
    fin = triangle((cx - 14 * s, cy - 24 * s), (cx + 8 * s, cy - 42 * s), (cx + 12 * s, cy - 20 * s))
    cv.fill(union(body, tail, fin), color, box_of(cx, cy, 70 * s))
    cv.fill(circle(cx - 32 * s, cy - 6 * s, 6 * s), INK, box_of(cx, cy, 70 * s))
    cv.fill(stroke(circle(cx - 4 * s, cy, 16 * s), 4 * s), shade(color, 0.85),
            (cx - 4 * s, cy - 30 * s, cx + 14 * s, cy + 30 * s))


def icon_paw(cv, cx, cy, color):
    pad = union(ellipse(cx, cy + 22, 38, 30), ellipse(cx, cy + 36, 30, 20))
    toes = [ellipse(cx - 44, cy - 12, 14, 18), ellipse(cx - 17, cy - 38, 15, 20),
            ellipse(cx + 17, cy - 38, 15, 20), ellipse(cx + 44, cy - 12, 14, 18)]
    cv.fill(union(pad, *toes), color, box_of(cx, cy, 70))


def icon_ball(cv, cx, cy, r):
    b = box_of(cx, cy, r)
    cv.fill(circle(cx, cy, r), WHITE, b)
    band = lambda x, y: max(abs((y - cy) + (x - cx) * 0.35) - r * 0.28, math.hypot(x - cx, y - cy) - r)
    cv.fill(band, hex_rgb("ff5a5a"), b)
    cap = lambda x, y: max(math.hypot(x - cx, y - (cy - r * 1.55)) - r * 0.95, math.hypot(x - cx, y - cy) - r)
    cv.fill(cap, hex_rgb("3c8dff"), b)
    cv.fill(stroke(circle(cx, cy, r), 3.0), shade(INK, 1.0) + (0.35,), b)
    cv.fill(ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.22, r * 0.14), WHITE + (0.8,), b)


def icon_swim_ring(cv, cx, cy, r, width):
    b = box_of(cx, cy, r + width)
    red, white = hex_rgb("ff4d5e"), WHITE

    def stripes(x, y):
        angle = math.atan2(y - cy, x - cx) + math.pi / 8
        return red if int(math.floor(angle / (math.pi / 4))) % 2 == 0 else white
    cv.fill(ring(cx, cy, r, width), stripes, b)
    cv.fill(stroke(ring(cx, cy, r, width), 2.5), INK + (0.35,), b)


def icon_whistle(cv, cx, cy, color):
    body = circle(cx - 14, cy + 14, 40)
    mouth = rounded_box(cx + 34, cy - 12, 36, 15, 8)
    shape = union(body, mouth)
    cv.fill(shape, color, box_of(cx, cy, 90))
    cv.fill(circle(cx - 14, cy + 14, 14), shade(hex_rgb("a070e0"), 0.9), box_of(cx - 14, cy + 14, 16))
    cv.fill(ring(cx - 56, cy - 22, 12, 7), color, box_of(cx - 56, cy - 22, 18))
    cv.fill(rounded_box(cx + 8, cy - 22, 10, 4, 3), shade(hex_rgb("a070e0"), 0.9), box_of(cx + 8, cy - 22, 12))


def icon_wave(cv, cx, cy, color):
    def wave_band(offset, amp, thick):
        def d(x, y):
            k = 2 * math.pi / 84.0
            curve = cy + offset + amp * math.sin(k * (x - cx))
            slope = amp * k * math.cos(k * (x - cx))
            vertical = abs(y - curve) - thick * 0.5
            across = vertical / math.sqrt(1.0 + slope * slope)
            return max(across, abs(x - cx) - 66)
        return d
    area = (cx - 72, cy - 70, cx + 72, cy + 70)
    cv.fill(wave_band(-30, 14, 16), color, area)
    cv.fill(wave_band(4, 14, 16), color, area)
    cv.fill(wave_band(38, 14, 16), color + (0.7,), area)


def icon_hand(cv, cx, cy, fill, outline):
    palm = rounded_box(cx, cy + 30, 42, 40, 20)
    index = capsule(cx - 22, cy + 4, cx - 22, cy - 72, 13)
    fingers = [capsule(cx + 2, cy + 4, cx + 2, cy - 14, 12), capsule(cx + 25, cy + 8, cx + 25, cy - 6, 11)]
    thumb = capsule(cx - 40, cy + 34, cx - 66, cy + 8, 12)
    shape = union(palm, index, thumb, *fingers)
    b = (cx - 90, cy - 92, cx + 70, cy + 80)
    cv.fill(lambda x, y: shape(x, y) - 7, outline, b)
    cv.fill(shape, fill, b)
    for fx in (cx + 2, cx + 25):
        cv.fill(capsule(fx, cy - 4, fx, cy + 10, 1.2), outline + (0.6,), b)


BUTTONS = {
    "food": (hex_rgb("ff9a3c"), lambda cv: icon_fish(cv, SIZE / 2, SIZE / 2 + 4, 1.2, WHITE)),
    "hand": (hex_rgb("ff7eb6"), lambda cv: icon_paw(cv, SIZE / 2, SIZE / 2 + 2, WHITE)),
    "ball": (hex_rgb("5cc85a"), lambda cv: icon_ball(cv, SIZE / 2, SIZE / 2 + 2, 58)),
    "swim_ring": (hex_rgb("3fbf8f"), lambda cv: icon_swim_ring(cv, SIZE / 2, SIZE / 2 + 2, 48, 30)),
    "whistle": (hex_rgb("a070e0"), lambda cv: icon_whistle(cv, SIZE / 2, SIZE / 2, WHITE)),
    "wave": (hex_rgb("33c6e6"), lambda cv: icon_wave(cv, SIZE / 2, SIZE / 2, WHITE)),
}


def draw_button(kind):
    base, icon = BUTTONS[kind]
    cv = Canvas(SIZE, SIZE)
    button_base(cv, base)
    icon(cv)
    return cv


def pressed(cv):
    out = cv.copy()
    for p in out.px:
        p[0], p[1], p[2] = p[0] * 0.72, p[1] * 0.72, p[2] * 0.72
    return out


def disabled(cv):
    out = cv.copy()
    for p in out.px:
        grey = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]
        grey = 0.35 + grey * 0.5
        p[0] = p[1] = p[2] = grey
        p[3] *= 0.55
    return out


# ---------------------------------------------------------------- other sprites

def draw_heart():
    cv = Canvas(SIZE, SIZE)
    c = SIZE / 2
    shape = heart(c, c + 14, 168)  # the heart's top lobes sit above its middle
    red, deep = hex_rgb("ff4a6a"), hex_rgb("d8203f")
    cv.fill(lambda x, y: shape(x, y - 4), (0.0, 0.0, 0.0, 0.22), soft=5.0)
    cv.fill(shape, lambda _x, y: mix(red, deep, clamp01((y - 30) / 200)))
    cv.fill(ellipse(c - 50, c - 44, 24, 15), WHITE + (0.55,), box_of(c - 50, c - 44, 28))
    return cv


def draw_point_icon():
    cv = Canvas(SIZE, SIZE)
    c = SIZE / 2
    cv.fill(circle(c, c, 118), hex_rgb("ffe7ef"), box_of(c, c, 118))
    cv.fill(ring(c, c, 112, 12), hex_rgb("ff7ea0"), box_of(c, c, 118))
    shape = heart(c, c + 4, 72)
    cv.fill(shape, hex_rgb("ff4a6a"), box_of(c, c, 100))
    cv.fill(ellipse(c - 32, c - 26, 14, 9), WHITE + (0.6,), box_of(c - 32, c - 26, 16))
    return cv


def draw_time_ring():
    cv = Canvas(SIZE, SIZE)
    c = SIZE / 2
    cv.fill(ring(c, c, 104, 32), hex_rgb("fff2a8"))
    cv.fill(ring(c, c, 104, 24), lambda x, y: mix(hex_rgb("ffd23c"), hex_rgb("ffae1e"), clamp01(y / SIZE)))
    return cv


def draw_button_select():
    cv = Canvas(SIZE, SIZE)
    c = SIZE / 2
    frame = rounded_box(c, c, 104, 104, 34)
    cv.glow(frame, hex_rgb("fff6a0"), 20.0, 0.8)
    cv.fill(stroke(frame, 9), hex_rgb("ffe14d"))
    cv.fill(stroke(frame, 3), WHITE + (0.9,))
    return cv


def draw_throw(glyph):
    cv = Canvas(SIZE, SIZE)
    c = SIZE / 2
    cv.fill(circle(c, c, 118), WHITE + (0.18,), box_of(c, c, 118))
    cv.fill(ring(c, c, 112, 10), WHITE + (0.9,), box_of(c, c, 118))
    cv.fill(ring(c, c, 80, 8), hex_rgb("ff6b6b") + (0.85,), box_of(c, c, 86))
    cv.fill(circle(c, c, 50), WHITE + (0.85,), box_of(c, c, 50))
    glyph(cv, c)
    return cv


def draw_hand():
    cv = Canvas(SIZE, SIZE)
    c = SIZE / 2
    icon_hand(cv, c + 10, c + 8, WHITE, INK)
    return cv


def draw_toy_panel():
    cv = Canvas(300, 560)
    shape = rounded_box(150, 280, 144, 274, 40)
    cv.fill(lambda x, y: shape(x, y - 3), (0.0, 0.0, 0.0, 0.18), soft=5.0)
    cv.fill(shape, WHITE + (0.62,))
    cv.fill(stroke(lambda x, y: shape(x, y) + 5, 5), WHITE + (0.9,))
    return cv


def draw_generic(label):
    """Something recognisable for a name nobody drew yet: a rounded tile with 'text' bars."""
    cv = Canvas(SIZE, SIZE)
    c = SIZE / 2
    hue = (zlib.crc32(label.encode()) % 360) / 360.0
    base = tuple(0.55 + 0.35 * math.cos(2 * math.pi * (hue + k / 3.0)) for k in range(3))
    cv.fill(rounded_box(c, c, 116, 116, 36), base)
    cv.fill(stroke(rounded_box(c, c, 110, 110, 30), 6), WHITE + (0.6,))
    widths = [120, 84, 104]
    for i, w in enumerate(widths):
        y = c - 40 + i * 40
        cv.fill(capsule(c - w / 2, y, c + w / 2, y, 9), WHITE + (0.85,))
    return cv


def draw(name):
    """`name` is the file stem, e.g. "button_food_pressed"."""
    for suffix, variant in (("_pressed", pressed), ("_disabled", disabled)):
        if name.endswith(suffix) and name[:-len(suffix)].startswith("button_") \
                and name[len("button_"):-len(suffix)] in BUTTONS:
            return variant(draw_button(name[len("button_"):-len(suffix)]))
    if name.startswith("button_") and name[len("button_"):] in BUTTONS:
        return draw_button(name[len("button_"):])
    fixed = {
        "heart": draw_heart,
        "point_icon": draw_point_icon,
        "time_ring": draw_time_ring,
        "button_select": draw_button_select,
        "hand": draw_hand,
        "toy_panel": draw_toy_panel,
        "throw_fish": lambda: draw_throw(lambda cv, c: icon_fish(cv, c, c, 0.6, hex_rgb("ff9a3c"))),
        "throw_ball": lambda: draw_throw(lambda cv, c: icon_ball(cv, c, c, 34)),
        "throw_swim_ring": lambda: draw_throw(lambda cv, c: icon_swim_ring(cv, c, c, 28, 16)),
    }
    if name in fixed:
        return fixed[name]()
    return draw_generic(name)


# ---------------------------------------------------------------- main

def generate(out_dir):
    """Writes every referenced sprite into out_dir; returns [(path, bytes)]."""
    out_dir.mkdir(parents=True, exist_ok=True)
    written = []
    cache = {}
    for ref in referenced_names("sprites/", (".png",)):
        stem = ref[len("sprites/"):-len(".png")]
        if stem not in cache:
            cache[stem] = draw(stem).png()
        path = out_dir / (stem + ".png")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(cache[stem])
        written.append((path, len(cache[stem])))
    return written


def main(argv):
    return asset_tool.run(argv, "sprites", "sprites", generate)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
