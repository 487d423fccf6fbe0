#!/usr/bin/env python3
"""Draws the game's sprites into assets/sprites/.

Every "sprites/*.png" name found in the scene and template JSON gets an image, drawn from
signed-distance shapes whose edges are anti-aliased by their distance to the pixel centre.
Standard library only; the output is byte-for-byte the same on every run, however many sprites
are drawn side by side.

  python3 tools/make_sprites.py           write the sprites, print each file
  python3 tools/make_sprites.py --check   redraw into a temp dir, exit 1 if a committed file differs
"""

import concurrent.futures
from concurrent.futures.process import BrokenProcessPool
import math
import os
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


def intersect(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def smooth_min(a, b, k):
    """min(a, b) with the corner where they meet rounded over about k pixels."""
    h = clamp01(0.5 + 0.5 * (b - a) / k)
    return b + (a - b) * h - k * h * (1.0 - h)


def tapered(ax, ay, bx, by, ra, rb):
    """A capsule whose radius runs from ra at a to rb at b, its sides tangent to both ends."""
    h = math.hypot(bx - ax, by - ay)
    dx, dy = (bx - ax) / h, (by - ay) / h
    slope = (ra - rb) / h
    lean = math.sqrt(1.0 - slope * slope)

    def d(x, y):
        px, py = x - ax, y - ay
        along, across = px * dx + py * dy, abs(px * dy - py * dx)
        k = along * lean - across * slope
        if k < 0.0:
            return math.hypot(along, across) - ra
        if k > lean * h:
            return math.hypot(along - h, across) - rb
        return across * lean + along * slope - ra
    return d


def arc(cx, cy, r, a0, a1, width):
    """A round-ended stroke along the circle from angle a0 to a1 (radians, clockwise on screen)."""
    mid, half = (a0 + a1) * 0.5, (a1 - a0) * 0.5
    ends = ((cx + r * math.cos(a0), cy + r * math.sin(a0)), (cx + r * math.cos(a1), cy + r * math.sin(a1)))

    def d(x, y):
        off = (math.atan2(y - cy, x - cx) - mid + math.pi) % (2 * math.pi) - math.pi
        if abs(off) <= half:
            return abs(math.hypot(x - cx, y - cy) - r) - width * 0.5
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width * 0.5
    return d


def rotated(shape, cx, cy, angle):
    """`shape` turned by `angle` radians (clockwise on screen) about (cx, cy)."""
    c, s = math.cos(angle), math.sin(angle)
    return lambda x, y: shape(cx + (x - cx) * c + (y - cy) * s, cy - (x - cx) * s + (y - cy) * c)


def mirrored(shape, cx):
    """The right half of `shape` (x >= cx) reflected onto the left: symmetric shapes pay once."""
    return lambda x, y: shape(cx + abs(x - cx), y)


def radial(cx, cy, count, arm, phase=0.0, blend=0.0):
    """`count` copies of `arm(u, v)`, drawn along +u from (cx, cy), spaced evenly from `phase`.
    Only the two nearest copies are measured; `blend` rounds the corners between them."""
    step = 2 * math.pi / count
    turns = [(math.cos(phase + n * step), math.sin(phase + n * step)) for n in range(count + 1)]

    def d(x, y):
        dx, dy = x - cx, y - cy
        n = int(((math.atan2(dy, dx) - phase) % (2 * math.pi)) // step)
        (c0, s0), (c1, s1) = turns[n], turns[n + 1]
        a = arm(dx * c0 + dy * s0, -dx * s0 + dy * c0)
        b = arm(dx * c1 + dy * s1, -dx * s1 + dy * c1)
        return smooth_min(a, b, blend) if blend > 0.0 else min(a, b)
    return d


def sparkle(cx, cy, r):
    """A four-pointed twinkle, r pixels from its centre to each point."""
    def rhombus(u, v, a, b):
        # Exact rhombus distance with half-diagonals a (across) and b (up).
        h = max(-1.0, min(1.0, (a * (a - 2 * u) - b * (b - 2 * v)) / (a * a + b * b)))
        dist = math.hypot(u - 0.5 * a * (1.0 - h), v - 0.5 * b * (1.0 + h))
        return dist if u * b + v * a - a * b > 0.0 else -dist

    def d(x, y):
        u, v = abs(x - cx), abs(y - cy)
        return smooth_min(rhombus(u, v, r, r * 0.26), rhombus(u, v, r * 0.26, r), r * 0.12)
    return d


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


def icon_book(cv, cx, cy, cover, emblem):
    """A closed book, its pages showing at the edge, a scallop (as in the book) on the cover."""
    b = (cx - 80, cy - 84, cx + 84, cy + 86)
    cv.fill(rounded_box(cx + 8, cy + 7, 52, 64, 12), mix(cover, emblem, 0.3), b)
    cv.fill(rounded_box(cx, cy, 54, 66, 12), cover, b)
    cv.fill(capsule(cx - 38, cy - 56, cx - 38, cy + 56, 3), emblem + (0.45,), b)
    shell, ribs = scallop_shape(cx + 8, cy - 6, 0.34)
    cv.fill(shell, emblem, b)
    cv.fill(ribs, cover + (0.55,), b)


def icon_cross(cv, cx, cy, color):
    arm = 38
    cross = union(capsule(cx - arm, cy - arm, cx + arm, cy + arm, 15),
                  capsule(cx - arm, cy + arm, cx + arm, cy - arm, 15))
    cv.fill(cross, color, box_of(cx, cy, arm + 16))


def arrow_arc(cv, cx, cy, r, a0, a1, color, width=16.0):
    """A curved arrow along the circle from a0 to a1, its head at a1 pointing onwards."""
    cv.fill(arc(cx, cy, r, a0, a1 - 0.25, width), color, box_of(cx, cy, r + width))
    hx, hy = cx + r * math.cos(a1), cy + r * math.sin(a1)
    tx, ty = -math.sin(a1), math.cos(a1)      # the way the arc runs on at a1
    nx, ny = math.cos(a1), math.sin(a1)       # outwards
    head = triangle((hx + tx * 26, hy + ty * 26), (hx - tx * 10 + nx * 22, hy - ty * 10 + ny * 22),
                    (hx - tx * 10 - nx * 22, hy - ty * 10 - ny * 22))
    cv.fill(head, color, box_of(hx, hy, 34))


def water_line(cv, cx, cy, color):
    def d(x, y):
        curve = cy + 6 * math.sin((x - cx) * 2 * math.pi / 48.0)
        return max(abs(y - curve) - 5, abs(x - cx) - 70)
    cv.fill(d, color, (cx - 80, cy - 16, cx + 80, cy + 16))


def icon_trick(cv, kind, color):
    """The six tricks: swims, a spin and jumps, each a path the dolphin takes."""
    c = SIZE / 2
    if kind == 0:    # a swim along a half circle
        arrow_arc(cv, c, c + 20, 58, math.pi, 2 * math.pi, color)
    elif kind == 1:  # a swim the other way round
        arrow_arc(cv, c, c - 20, 58, 0.0, math.pi, color)
    elif kind == 2:  # a spin on the spot
        arrow_arc(cv, c, c, 56, -math.pi * 0.4, math.pi * 1.2, color)
        cv.fill(circle(c, c, 12), color, box_of(c, c, 14))
    elif kind == 3:  # a jump out of the water
        arrow_arc(cv, c, c + 40, 56, math.pi * 1.05, math.pi * 1.95, color)
        water_line(cv, c, c + 62, color)
    elif kind == 4:  # a long swim round
        arrow_arc(cv, c, c, 62, -math.pi * 0.5, math.pi * 1.25, color, width=12.0)
        arrow_arc(cv, c, c, 30, math.pi * 0.5, math.pi * 2.1, color, width=10.0)
    else:            # the high jump, with a sparkle at its top
        arrow_arc(cv, c, c + 56, 70, math.pi * 1.08, math.pi * 1.92, color)
        water_line(cv, c, c + 74, color)
        cv.fill(sparkle(c, c - 32, 20), color, box_of(c, c - 32, 22))


def icon_camera(cv, cx, cy, body, lens):
    """A small camera: body with a raised viewfinder, a ringed lens, a flash dot."""
    b = (cx - 96, cy - 84, cx + 96, cy + 84)
    cv.fill(rounded_box(cx - 26, cy - 44, 30, 16, 7), body, b)
    cv.fill(rounded_box(cx, cy + 8, 76, 52, 16), body, b)
    cv.fill(circle(cx, cy + 10, 38), lens, b)
    cv.fill(circle(cx, cy + 10, 25), body, b)
    cv.fill(circle(cx, cy + 10, 15), lens, b)
    cv.fill(circle(cx - 8, cy + 2, 6), WHITE + (0.7,), b)
    cv.fill(circle(cx + 54, cy - 26, 7), lens, b)


def icon_gear(cv, cx, cy, color):
    """A cog: a ring with eight square teeth, a hole in the middle."""
    teeth = radial(cx, cy, 8, lambda u, v: max(abs(u - 62) - 14, abs(v) - 13))
    body = union(circle(cx, cy, 58), teeth)
    cv.fill(subtract(body, circle(cx, cy, 24)), color, box_of(cx, cy, 80))


BUTTONS = {
    "food": (hex_rgb("ff9a3c"), lambda cv: icon_fish(cv, SIZE / 2, SIZE / 2 + 4, 1.2, WHITE)),
    "hand": (hex_rgb("ff7eb6"), lambda cv: icon_paw(cv, SIZE / 2, SIZE / 2 + 2, WHITE)),
    "ball": (hex_rgb("5cc85a"), lambda cv: icon_ball(cv, SIZE / 2, SIZE / 2 + 2, 58)),
    "swim_ring": (hex_rgb("3fbf8f"), lambda cv: icon_swim_ring(cv, SIZE / 2, SIZE / 2 + 2, 48, 30)),
    "whistle": (hex_rgb("a070e0"), lambda cv: icon_whistle(cv, SIZE / 2, SIZE / 2, WHITE)),
    "wave": (hex_rgb("33c6e6"), lambda cv: icon_wave(cv, SIZE / 2, SIZE / 2, WHITE)),
    "collection": (hex_rgb("4a8fe8"),
                   lambda cv: icon_book(cv, SIZE / 2 - 4, SIZE / 2 + 2, WHITE, hex_rgb("4a8fe8"))),
    "close": (hex_rgb("ff6b7a"), lambda cv: icon_cross(cv, SIZE / 2, SIZE / 2 + 2, WHITE)),
    "photo": (hex_rgb("f0a830"), lambda cv: icon_camera(cv, SIZE / 2, SIZE / 2, WHITE, hex_rgb("f0a830"))),
    "setting": (hex_rgb("7d8fb0"), lambda cv: icon_gear(cv, SIZE / 2, SIZE / 2 + 2, WHITE)),
}
BUTTONS.update({f"trick{i}": (mix(hex_rgb("a070e0"), hex_rgb("4a8fe8"), i / 5.0),
                              lambda cv, i=i: icon_trick(cv, i, WHITE)) for i in range(6)})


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


def draw_photo_frame():
    """The photo's white border with a soft shadow; the picture goes inside."""
    cv = Canvas(SIZE, SIZE)
    c = SIZE / 2
    cv.fill(rounded_box(c, c + 5, 118, 118, 14), (0.0, 0.0, 0.0, 0.28), soft=6.0)
    cv.fill(rounded_box(c, c, 118, 118, 14), WHITE)
    return cv


def draw_glow_ring(radius, glow, glow_width, strength, band, band_width, rim_alpha):
    """A round ring with a soft halo and a white rim, centred in the sprite."""
    cv = Canvas(SIZE, SIZE)
    c = SIZE / 2
    outline = circle(c, c, radius)
    cv.glow(outline, hex_rgb(glow), glow_width, strength)
    cv.fill(stroke(outline, band_width), hex_rgb(band))
    cv.fill(stroke(outline, 3), WHITE + (rim_alpha,))
    return cv


def draw_button_select():
    # Round, glow included inside the circle the box holds: the highlight spins and breathes,
    # and a ring sweeps no further out while it turns, so it never reaches past its box.
    return draw_glow_ring(100, "fff6a0", 18.0, 0.8, "ffe14d", 9, 0.9)


def draw_throw(glyph):
    cv = Canvas(SIZE, SIZE)
    c = SIZE / 2
    cv.fill(circle(c, c, 118), WHITE + (0.18,), box_of(c, c, 118))
    cv.fill(ring(c, c, 112, 10), WHITE + (0.9,), box_of(c, c, 118))
    cv.fill(ring(c, c, 80, 8), hex_rgb("ff6b6b") + (0.85,), box_of(c, c, 86))
    cv.fill(circle(c, c, 50), WHITE + (0.85,), box_of(c, c, 50))
    glyph(cv, c)
    return cv


def draw_throw_reach():
    # Around the throw marker while a fish thrown there would be eaten: a warm glowing ring
    # with a bright rim, wide enough to stay visible around the finger.
    return draw_glow_ring(96, "ffd54a", 26.0, 0.9, "ffc21a", 10, 0.95)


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


def draw_lock_badge():
    """The badge on a locked trick: a pill with a heart, the points it needs written beside."""
    w, h = 150, 60
    cv = Canvas(w, h)
    pill = rounded_box(w / 2, h / 2, w / 2 - 3, h / 2 - 3, h / 2 - 3)
    cv.fill(pill, hex_rgb("3a2f4a") + (0.82,))
    cv.fill(stroke(pill, 3), WHITE + (0.8,))
    cv.fill(heart(31, 31, 17), hex_rgb("ff6b9a"), (6, 6, 56, 56))
    return cv


def draw_tutorial_panel():
    """A tutorial card: a light rounded card with a sea-blue rim; stretched under two lines."""
    w, h = 376, 100
    cv = Canvas(w, h)
    card = rounded_box(w / 2, h / 2, w / 2 - 6, h / 2 - 6, 26)
    cv.fill(lambda x, y: card(x, y - 3), (0.0, 0.0, 0.0, 0.22), soft=5.0)
    cv.fill(card, lambda _x, y: mix(hex_rgb("2d9ddb"), hex_rgb("1f6fb0"), y / h) + (0.9,))
    cv.fill(stroke(lambda x, y: card(x, y) + 3, 4), WHITE + (0.85,))
    return cv


def draw_tutorial_arrow():
    """A plump downward arrow in warm yellow with a dark edge, readable on water and sky."""
    cv = Canvas(SIZE, SIZE)
    c = SIZE / 2
    shaft = rounded_box(c, 78, 34, 62, 14)
    head = triangle((c - 96, 120), (c + 96, 120), (c, 236))
    shape = union(shaft, head)
    cv.fill(lambda x, y: shape(x, y) - 7, hex_rgb("3a2f4a") + (0.8,))
    cv.fill(shape, lambda _x, y: mix(hex_rgb("fff3a0"), hex_rgb("ffae1e"), y / SIZE))
    return cv


SETTING_LOOKS = {
    # look: (face top, face bottom, rim). White labels sit on every face, so each face stays
    # dark enough for 4.5:1 against them.
    "": (hex_rgb("a8440f"), hex_rgb("8f390b"), WHITE + (0.95,)),          # chosen
    "_pressed": (hex_rgb("8f380c"), hex_rgb("74300a"), WHITE + (0.7,)),   # held down
    "_off": (hex_rgb("3b5878"), hex_rgb("30496a"), hex_rgb("9fc3e8") + (0.7,)),  # not chosen
}

LINK_LOOKS = {
    # A panel's plain action (the more-apps link): the header's navy, a light rim.
    "": (hex_rgb("15406a"), hex_rgb("103556"), WHITE + (0.85,)),
    "_pressed": (hex_rgb("0c2a45"), hex_rgb("0a2238"), WHITE + (0.6,)),
}


def draw_setting_choice(look, width=340, height=130, looks=SETTING_LOOKS):
    """One rounded panel button: a settings choice (warm when chosen, slate when not), the
    refill offer's watch button, the more-apps link. The label is the scene's text."""
    top, bottom, rim = looks[look]
    cv = Canvas(width, height)
    cx, cy = width / 2, height / 2
    shape = rounded_box(cx, cy, cx - 8, cy - 10, 40)
    cv.fill(lambda x, y: shape(x, y - 5), (0.0, 0.0, 0.0, 0.25), soft=5.0)
    cv.fill(shape, lambda _x, y: mix(top, bottom, clamp01(y / height)))
    cv.fill(ellipse(cx, cy - height * 0.22, cx - 30, height * 0.16), WHITE + (0.1,), soft=4.0)
    cv.fill(stroke(lambda x, y: shape(x, y) + 4, 4), rim)
    return cv


# ---------------------------------------------------------------- panels
# Every panel (settings, the book, the refill offer) is built of three pieces, drawn at half
# the layout's size for a panel 960 wide: a header of fixed height with the title, a body
# strip that stretches to any height without bending a corner, and a foot. White texts sit on
# both header and body, so both stay dark enough for 4.5:1.

PANEL_W = 480                     # 960 layout units
PANEL_HEADER_H = 85               # 170
PANEL_FOOT_H = 40                 # 80
PANEL_RADIUS = 22
PANEL_RIM = hex_rgb("dff0ff") + (0.95,)
HEADER_TOP, HEADER_BOTTOM = hex_rgb("1a5a94"), hex_rgb("134a7d")
PANEL_BODY = hex_rgb("1f6aa8")


def panel_rim(cv, shape, box=None):
    cv.fill(stroke(lambda x, y: shape(x, y) + 2.5, 5), PANEL_RIM, box)


def draw_panel_header():
    """The panel's header: navy, rounded at the top, a light seam where the body starts."""
    w, h = PANEL_W, PANEL_HEADER_H
    cv = Canvas(w, h)
    shape = rounded_box(w / 2, h, w / 2, h, PANEL_RADIUS)  # its lower half lies below the sprite
    cv.fill(shape, lambda _x, y: mix(HEADER_TOP, HEADER_BOTTOM, clamp01(y / h)))
    cv.fill(intersect(shape, lambda _x, y: y - h * 0.45), WHITE + (0.06,))
    cv.fill(intersect(shape, lambda _x, y: abs(y - (h - 2.5)) - 1.5), hex_rgb("8fd0f5") + (0.9,))
    panel_rim(cv, shape)
    return cv


def draw_panel_body():
    """A strip of the panel's body: the same on every row, so stretching it bends nothing."""
    w, h = PANEL_W, 8
    cv = Canvas(w, h)
    shape = lambda x, _y: abs(x - w / 2) - w / 2
    cv.fill(shape, PANEL_BODY)
    panel_rim(cv, shape)
    return cv


def draw_panel_foot():
    """The panel's foot: the body rounded off at the bottom, with a soft shadow under it."""
    w, h = PANEL_W, PANEL_FOOT_H
    cv = Canvas(w, h)
    shape = rounded_box(w / 2, 0, w / 2, h - 6, PANEL_RADIUS)  # its upper half lies above the sprite
    cv.fill(lambda x, y: shape(x, y - 4), (0.0, 0.0, 0.0, 0.3), soft=5.0)
    cv.fill(shape, PANEL_BODY)
    panel_rim(cv, shape)
    return cv


# ---------------------------------------------------------------- collection pictures
# Every picture shares one look: a body lit from above inside a soft outline LINE wide in a
# darker tone of its own colour, a light shine, INK eyes. Each is a single clear shape on a
# transparent ground, because the book shows pictures not yet owned as a dark silhouette.

LINE = 6.0  # outline width, about 1.5 px when the picture is shown 64 px wide
BLUSH = hex_rgb("ff6b8a")
FULL = (0, 0, SIZE, SIZE)


def edge_of(base):
    return mix(base, INK, 0.55)


def piece(cv, shape, base, box=FULL, edge=None):
    """Fills `shape` with `base`, lighter at the box's top, inside its outline; one pass,
    since fill() asks for a pixel's colour right after its distance."""
    top, span = box[1], max(1.0, box[3] - box[1])
    light, dark, rim = mix(base, WHITE, 0.3), shade(base, 0.84), edge or edge_of(base)
    inner = [0.0]

    def grown(x, y):
        inner[0] = shape(x, y)
        return inner[0] - LINE

    def paint(_x, y):
        return mix(rim, mix(light, dark, clamp01((y - top) / span)), clamp01(0.5 - inner[0]))
    cv.fill(grown, paint, box)


def marks(cv, shape, color, box=FULL, alpha=1.0):
    """Detail inside a piece (stripes, ribs, spots): plain colour, no outline."""
    cv.fill(shape, color, box, alpha=alpha)


def shine(cv, body, cx, cy, rx, ry, angle=0.0):
    """The light highlight, kept inside the body it sits on."""
    spot = rotated(ellipse(cx, cy, rx, ry), cx, cy, angle)
    r = max(rx, ry)
    cv.fill(intersect(spot, lambda x, y: body(x, y) + 3.0), WHITE + (0.55,), box_of(cx, cy, r), soft=2.0)


def eye(cv, x, y, r):
    cv.fill(circle(x, y, r), INK, box_of(x, y, r))
    cv.fill(circle(x - r * 0.3, y - r * 0.35, r * 0.38), WHITE, box_of(x, y, r))


def smile(cv, x, y, r, width=5.0):
    cv.fill(arc(x, y, r, 0.35, math.pi - 0.35, width), INK, box_of(x, y, r + width))


def cheeks(cv, x0, x1, y, rx=8.0, ry=5.0):
    for x in (x0, x1):
        cv.fill(ellipse(x, y, rx, ry), BLUSH + (0.45,), box_of(x, y, rx), soft=2.0)


def face(cv, cx, y, spread, r, grin):
    """Eyes `spread` either side of cx, a smile under them and blushing cheeks."""
    eye(cv, cx - spread, y, r)
    eye(cv, cx + spread, y, r)
    smile(cv, cx, y + r, grin)
    cheeks(cv, cx - spread * 1.8, cx + spread * 1.8, y + 2 * r)


def starfish(cv):
    """Item 0: a friendly orange starfish with a smile."""
    base, cx, cy = hex_rgb("ff9a4a"), 128.0, 138.0
    arm = tapered(0, 0, 92, 0, 30, 15)
    body = radial(cx, cy, 5, arm, -math.pi / 2, blend=16.0)
    piece(cv, body, base, (8, 16, 248, 244))
    dots = radial(cx, cy, 5, lambda u, v: min(math.hypot(u - 56, v) - 6.0, math.hypot(u - 78, v) - 4.5),
                  -math.pi / 2)
    marks(cv, dots, mix(base, WHITE, 0.55), (18, 30, 238, 232))
    shine(cv, body, 119, 72, 7, 17)
    face(cv, cx, cy - 10, 15, 7.5, 12)


def scallop_shape(cx, cy, s):
    """A scallop fan with its hinge ears, about 220*s wide; returns (shape, rib lines)."""
    hx, hy, reach, spread = cx, cy + 62 * s, 142 * s, math.radians(50)
    lobe = spread / 4  # the sides end on a lobe's crest, not in a cusp
    cs, sn = math.cos(spread), math.sin(spread)

    def fan(x, y):
        px, py = x - hx, y - hy
        theta = math.atan2(px, -py)
        rim = reach - 9 * s * (1.0 - abs(math.cos(math.pi * theta / lobe)))
        sides = max(px * cs + py * sn, -px * cs + py * sn)
        return -smooth_min(rim - math.hypot(px, py), -sides, 14 * s)  # rounded top corners

    def ribs(x, y):
        px, py = x - hx, y - hy
        theta = math.atan2(px, -py)
        off = theta - (round(theta / lobe - 0.5) + 0.5) * lobe
        rho = math.hypot(px, py)
        return max(rho * abs(math.sin(off)) - 2.2 * s, 30 * s - rho, fan(x, y) + 6 * s)

    ears = rounded_box(hx, hy - 4 * s, 34 * s, 16 * s, 7 * s)
    return union(fan, ears), ribs


def scallop(cv):
    """Item 1: a pink scallop shell."""
    base = hex_rgb("ffa08c")
    body, ribs = scallop_shape(128, 128, 1.0)
    piece(cv, body, base, (10, 36, 246, 222))
    marks(cv, ribs, edge_of(base), (10, 36, 246, 222), alpha=0.55)
    shine(cv, body, 92, 84, 10, 20, -0.5)


def conch(cv):
    """Item 2: a cream conch with a pink flared lip, its knobbed spire up and to the right."""
    shell, lip = hex_rgb("f5d7a4"), hex_rgb("ff9ec4")
    turn = lambda s: rotated(s, 128, 128, math.radians(35))
    spire = union(tapered(128, 28, 128, 90, 3, 28), ellipse(128, 88, 36, 15), ellipse(128, 68, 26, 11),
                  ellipse(128, 51, 17, 8))
    whorl = ellipse(124, 124, 54, 44)
    knobs = union(tapered(88, 100, 78, 82, 9, 4), tapered(110, 92, 106, 72, 9, 4),
                  tapered(146, 92, 152, 72, 9, 4), tapered(166, 100, 178, 84, 9, 4))
    canal = tapered(124, 150, 128, 226, 36, 6)
    flare = ellipse(164, 146, 34, 56)
    body = turn(union(spire, whorl, knobs, canal, flare))
    area = (50, 28, 214, 230)
    piece(cv, body, shell, area)
    bands = turn(intersect(lambda x, y: abs((y - 120) % 22 - 11) - 2.5, whorl, lambda x, y: abs(x - 100) - 26))
    marks(cv, bands, edge_of(shell), (56, 40, 200, 214), alpha=0.4)
    mouth = turn(ellipse(160, 146, 22, 44))
    marks(cv, lambda x, y: mouth(x, y) - 4.0, lip, (100, 90, 200, 210))
    marks(cv, turn(ellipse(154, 150, 10, 28)), shade(lip, 0.8), (110, 110, 180, 190))
    shine(cv, body, 88, 112, 8, 18, 0.6)


def urchin(cv):
    """Item 3: a purple sea urchin, a round body bristling with spines."""
    body_color, spine = hex_rgb("b07ae8"), hex_rgb("6e4cc0")
    cx, cy = 128.0, 130.0
    long_spines = radial(cx, cy, 18, tapered(40, 0, 102, 0, 7, 2))
    short_spines = radial(cx, cy, 18, tapered(40, 0, 84, 0, 6, 2), math.pi / 18)
    piece(cv, union(long_spines, short_spines), spine, (12, 14, 244, 246))
    body = circle(cx, cy, 56)
    piece(cv, body, body_color, box_of(cx, cy, 56 + LINE))
    bumps = union(radial(cx, cy, 9, lambda u, v: math.hypot(u - 38, v) - 4.5),
                  radial(cx, cy, 6, lambda u, v: math.hypot(u - 18, v) - 4.0, 0.5))
    marks(cv, bumps, mix(body_color, WHITE, 0.45), box_of(cx, cy, 50))
    shine(cv, body, cx - 24, cy - 28, 12, 8, -0.6)


def octopus(cv):
    """Item 4: a round pink octopus with curling arms."""
    base, cx = hex_rgb("ff86a8"), 128.0
    parts = [ellipse(cx, 90, 66, 60), ellipse(cx, 138, 60, 28)]
    for dx, out in ((17, 3), (42, 10)):
        parts.append(tapered(cx + dx * 0.8, 138, cx + dx + out, 212, 15, 9))
    parts.append(tapered(cx + 52, 136, cx + 78, 194, 15, 9))
    parts.append(arc(cx + 90, 194, 12, -0.9, math.pi, 17))
    body = mirrored(union(*parts), cx)
    piece(cv, body, base, (10, 20, 246, 230))
    spots = union(circle(94, 62, 8), circle(160, 54, 6), circle(172, 80, 5))
    marks(cv, spots, mix(base, WHITE, 0.45), (80, 40, 180, 90))
    shine(cv, body, 102, 56, 14, 9, -0.5)
    face(cv, cx, 102, 22, 9, 12)


def crab(cv):
    """Item 5: a red crab waving its claws, eyes on stalks."""
    base, cx = hex_rgb("ff5e4e"), 128.0
    claw = subtract(circle(210, 70, 28), triangle((208, 76), (196, 30), (238, 38)))
    parts = [ellipse(cx, 148, 70, 44), capsule(184, 128, 204, 96, 10), claw,
             capsule(144, 112, 148, 84, 5)]
    for y0, y1 in ((150, 168), (164, 190), (176, 208)):
        parts.append(capsule(180, y0, 226, y1, 7))
    body = mirrored(union(*parts), cx)
    piece(cv, body, base, (8, 30, 248, 224))
    for x in (cx - 20, cx + 20):
        piece(cv, circle(x, 78, 13), WHITE, box_of(x, 78, 13 + LINE), edge_of(base))
        eye(cv, x + 1, 79, 7)
    marks(cv, mirrored(union(circle(160, 132, 5), circle(176, 150, 4)), cx), mix(base, WHITE, 0.45),
          (70, 120, 190, 160))
    shine(cv, body, 98, 124, 16, 8, -0.2)
    smile(cv, cx, 150, 13)
    cheeks(cv, cx - 36, cx + 36, 158)


def sea_turtle(cv):
    """Item 6: a green sea turtle seen from above, flippers spread."""
    shell, skin, cx = hex_rgb("4fae5a"), hex_rgb("9ad87a"), 128.0
    limbs = mirrored(union(ellipse(cx, 48, 24, 27),
                           rotated(ellipse(188, 94, 46, 17), 188, 94, math.radians(-28)),
                           rotated(ellipse(174, 196, 24, 13), 174, 196, math.radians(38)),
                           triangle((cx, 200), (cx + 9, 196), (cx, 226))), cx)
    piece(cv, limbs, skin, (10, 14, 246, 234))
    for x in (cx - 11, cx + 11):
        eye(cv, x, 44, 5)
    body = ellipse(cx, 134, 62, 72)
    piece(cv, body, shell, (60, 56, 196, 212))
    plates = union(ellipse(cx, 134, 20, 24),
                   radial(cx, 134, 6, lambda u, v: math.hypot((u - 44) / 1.15, v) - 15, math.pi / 2))
    marks(cv, plates, mix(shell, WHITE, 0.35), (70, 66, 186, 202))
    marks(cv, stroke(lambda x, y: body(x, y) + 9, 4), shade(shell, 0.8), (66, 62, 190, 206))
    shine(cv, body, 100, 96, 10, 18, 0.5)


def jellyfish(cv):
    """Item 7: a lilac jellyfish with a scalloped bell and wavy tentacles."""
    base, cx, rim = hex_rgb("c491f2"), 128.0, 118.0

    def frills(x, y):
        u = (x - cx) % 25.0 - 12.5
        return max(math.hypot(u, y - rim) - 12.5, abs(x - cx) - 75)

    def tentacle(x0, amp, width):
        def d(x, y):
            k = 0.09
            curve = x0 + amp * math.sin(k * (y - rim))
            slope = amp * k * math.cos(k * (y - rim))
            w = width * (1.0 - 0.65 * clamp01((y - rim) / 108))
            across = abs(x - curve) / math.sqrt(1.0 + slope * slope) - w * 0.5
            return max(across, y - 226, rim - y)
        return d
    bell = intersect(ellipse(cx, 114, 76, 74), lambda _x, y: y - rim)
    arms = mirrored(union(tentacle(cx + 20, 7, 13), tentacle(cx + 52, -7, 12)), cx)
    piece(cv, arms, base, (30, 110, 226, 236))
    body = union(bell, frills)
    piece(cv, body, base, (44, 32, 212, 138))
    marks(cv, intersect(ellipse(cx, 100, 52, 42), lambda _x, y: y - 112), WHITE, (70, 50, 186, 114),
          alpha=0.22)
    shine(cv, body, 96, 70, 14, 9, -0.6)
    face(cv, cx, 98, 20, 7.5, 10)


def seahorse(cv):
    """Item 8: a golden seahorse in profile, tail curled."""
    base = hex_rgb("ffb43c")
    body = union(circle(124, 62, 27), tapered(106, 66, 62, 76, 13, 9),
                 triangle((112, 40), (128, 16), (140, 42)),
                 tapered(130, 78, 138, 120, 22, 32), circle(134, 134, 38),
                 ellipse(176, 124, 15, 28),
                 tapered(144, 160, 152, 196, 26, 11), arc(130, 198, 22, 0.0, math.pi * 1.4, 15))
    piece(cv, body, base, (40, 8, 206, 234))
    ridges = intersect(lambda x, y: abs((y - 102) % 14 - 7) - 2.2, lambda x, y: abs(x - 104) - 12,
                       lambda x, y: abs(y - 132) - 34, lambda x, y: body(x, y) + 4)
    marks(cv, ridges, edge_of(base), (80, 90, 130, 170), alpha=0.55)
    marks(cv, intersect(ellipse(176, 124, 15, 28), lambda x, y: abs((y - 100) % 12 - 6) - 2),
          edge_of(base), (158, 94, 194, 154), alpha=0.4)
    shine(cv, body, 114, 46, 10, 6, -0.4)
    eye(cv, 120, 60, 7)
    cv.fill(ellipse(134, 72, 7, 4.5), BLUSH + (0.45,), box_of(134, 72, 7), soft=2.0)


def clownfish(cv):
    """Item 9: an orange clownfish with white, dark-edged bands."""
    base, cy = hex_rgb("ff8a2a"), 130.0
    body = ellipse(122, cy, 80, 54)
    whole = union(body, ellipse(214, cy, 24, 42), capsule(190, cy, 212, cy, 16),
                  ellipse(136, 80, 44, 24), ellipse(118, 182, 22, 16))
    piece(cv, whole, base, (30, 44, 246, 206))
    for x0, w in ((80, 18), (134, 20), (194, 11)):
        band = intersect(lambda x, y, x0=x0, w=w: abs(x - x0 - 12 * ((y - cy) / 60) ** 2) - w * 0.5,
                         whole)
        b = (x0 - 36, 44, x0 + 40, 212)
        marks(cv, lambda x, y, band=band: band(x, y) - 3.5, INK, b)
        marks(cv, band, WHITE, b)
    shine(cv, body, 100, 96, 18, 8, -0.15)
    eye(cv, 70, 118, 9)
    cv.fill(arc(52, 142, 8, 0.4, 1.9, 4.0), INK, box_of(52, 142, 12))


def pufferfish(cv):
    """Item 10: a puffed-up yellow pufferfish, spiky and round-eyed."""
    base, spike = hex_rgb("ffd45a"), hex_rgb("f0a83c")
    cx, cy = 118.0, 130.0
    spikes = radial(cx, cy, 16, tapered(62, 0, 90, 0, 8, 2.5), math.pi / 16)
    fan = triangle((178, cy), (232, cy - 34), (232, cy + 34))
    tail = subtract(lambda x, y: fan(x, y) - 7.0, circle(246, cy, 18))
    piece(cv, union(spikes, tail), spike, (8, 20, 246, 240))
    body = circle(cx, cy, 72)
    piece(cv, body, base, box_of(cx, cy, 72 + LINE))
    belly = intersect(body, lambda x, y: 150 - y + 6 * math.sin((x - cx) * 0.12))
    marks(cv, belly, mix(base, WHITE, 0.6), (46, 140, 192, 204))
    marks(cv, union(circle(124, 80, 6), circle(150, 92, 5), circle(100, 74, 4), circle(164, 118, 6),
                    circle(142, 112, 4)), shade(spike, 0.95), (90, 66, 174, 128))
    marks(cv, ellipse(160, 146, 16, 10), shade(spike, 0.95), (140, 132, 180, 160))
    shine(cv, body, 88, 88, 14, 8, -0.6)
    eye(cv, 78, 116, 10)
    eye(cv, 116, 112, 9)
    cv.fill(arc(58, 136, 10, 0.5, 1.9, 4.0), INK, box_of(58, 136, 14))
    cheeks(cv, 66, 126, 136)


def manta_ray(cv):
    """Item 11: a blue manta ray gliding, wings wide, seen from above."""
    base, cx = hex_rgb("4a84d8"), 128.0
    wing = lambda x, y: triangle((134, 82), (228, 108), (140, 154))(x, y) - 10.0
    parts = mirrored(union(wing, ellipse(cx, 120, 38, 52), tapered(148, 78, 142, 54, 9, 6),
                           ellipse(146, 168, 10, 14)), cx)
    tail = tapered(cx, 160, cx, 228, 6, 2)
    body = union(parts, tail)
    piece(cv, body, base, (8, 36, 248, 238))
    patches = mirrored(rotated(ellipse(162, 104, 22, 9), 162, 104, math.radians(14)), cx)
    marks(cv, patches, WHITE, (60, 84, 196, 124), alpha=0.55)
    marks(cv, stroke(ellipse(cx, 122, 24, 34), 3.0), edge_of(base), (100, 84, 156, 160), alpha=0.4)
    shine(cv, body, 108, 92, 12, 7, -0.3)
    eye(cv, cx - 24, 82, 5)
    eye(cv, cx + 24, 82, 5)


def whale_tail(cv):
    """Item 12: a whale's tail rising out of a wave, drops flying."""
    base, water, cx = hex_rgb("5a86c8"), hex_rgb("33c6e6"), 128.0
    lobe = rotated(ellipse(174, 78, 58, 21), 174, 78, math.radians(-28))
    tail = subtract(mirrored(union(lobe, tapered(cx, 196, cx, 104, 24, 13)), cx), circle(cx, 84, 9))
    piece(cv, tail, base, (4, 20, 252, 230))
    marks(cv, mirrored(rotated(ellipse(172, 84, 40, 5), 172, 84, math.radians(-28)), cx),
          mix(base, WHITE, 0.35), (30, 40, 226, 114))
    shine(cv, tail, 148, 140, 4, 16)

    def crest(x):
        return 194 + 5 * math.sin(2 * math.pi / 64.0 * (x - cx))
    piece(cv, lambda x, y: max(abs(y - crest(x) - 6) - 12, abs(x - cx) - 94), water, (20, 176, 236, 226))
    marks(cv, lambda x, y: max(abs(y - crest(x) + 6) - 2.5, abs(x - cx) - 86), WHITE, (30, 178, 226, 202),
          alpha=0.85)
    drops = union(circle(62, 166, 8), circle(40, 186, 5), circle(196, 158, 9), circle(220, 180, 6))
    piece(cv, drops, water, (26, 142, 234, 198))


def coral(cv):
    """Item 13: a branching pink coral on a sandy rock."""
    base, sand = hex_rgb("ff7a7a"), hex_rgb("e8c690")
    piece(cv, ellipse(128, 222, 60, 16), sand, (58, 198, 198, 246))
    segments = [(128, 214, 128, 150, 15, 13), (128, 162, 86, 122, 13, 11), (86, 122, 68, 66, 11, 9),
                (86, 124, 46, 104, 10, 8), (128, 150, 158, 98, 13, 11), (158, 98, 146, 46, 11, 9),
                (158, 102, 202, 72, 11, 9), (128, 182, 182, 156, 11, 9), (182, 156, 214, 134, 9, 8)]
    body = union(*(tapered(*s) for s in segments))
    piece(cv, body, base, (26, 26, 232, 238))
    tips = union(*(circle(s[2], s[3], 5.0) for s in segments if s[3] < 140))
    marks(cv, tips, mix(base, WHITE, 0.5), (30, 30, 226, 150))
    polyps = union(circle(120, 190, 3.5), circle(136, 170, 3.5), circle(98, 134, 3.5), circle(150, 122, 3.5),
                   circle(176, 88, 3.5), circle(72, 96, 3.5))
    marks(cv, polyps, mix(base, WHITE, 0.5), (60, 80, 190, 200))
    shine(cv, body, 122, 186, 3.5, 14)


def pearl_oyster(cv):
    """Item 14: an open oyster holding a shining pearl."""
    shell, nacre, pearl = hex_rgb("9c8cc4"), hex_rgb("f0e4ff"), hex_rgb("fff0f8")
    hinge_x, hinge_y = 44.0, 156.0
    bowl = intersect(ellipse(134, 156, 96, 56), lambda _x, y: 150 - y)
    lid = rotated(ellipse(hinge_x + 52, hinge_y - 58, 82, 24), hinge_x + 52, hinge_y - 58, math.radians(-48))
    body = union(bowl, lid, circle(hinge_x + 4, hinge_y - 4, 14), ellipse(134, 152, 94, 14))
    piece(cv, body, shell, (10, 18, 246, 226))
    ribs = intersect(lambda x, y: abs((math.hypot(x - 134, y - 130) % 16) - 8) - 2, bowl,
                     lambda x, y: bowl(x, y) + 6)
    marks(cv, ribs, edge_of(shell), (40, 150, 232, 214), alpha=0.5)
    marks(cv, ellipse(134, 153, 86, 9), nacre, (44, 140, 224, 166))
    lx, ly = hinge_x + 58, hinge_y - 50
    inner_lid = rotated(ellipse(lx, ly, 66, 12), lx, ly, math.radians(-48))
    marks(cv, inner_lid, nacre, (40, 30, 170, 160), alpha=0.8)
    ball = circle(152, 128, 27)
    piece(cv, ball, pearl, box_of(152, 128, 27 + LINE), edge_of(shell))
    cv.fill(circle(158, 134, 18), hex_rgb("ffc6e0") + (0.35,), box_of(158, 134, 24), soft=8.0)
    shine(cv, ball, 142, 116, 9, 6, -0.6)


def golden_nautilus(cv):
    """Item 15: a golden nautilus shell with twinkles, the rarest picture."""
    gold, flame = hex_rgb("ffbf2e"), hex_rgb("e07f1a")
    px, py, r_max, growth, mouth = 104.0, 126.0, 104.0, 3.2, 0.1
    b = math.log(growth) / (2 * math.pi)
    k = math.sqrt(1.0 + b * b)

    def back(x, y):
        # Angle back from the mouth, in [-2*pi, 0): the last whorl grows clockwise up to it.
        return (math.atan2(y - py, x - px) - mouth) % (2 * math.pi) - 2 * math.pi

    def whorl(x, y):
        return (math.hypot(x - px, y - py) - r_max * math.exp(b * back(x, y))) / k

    def suture(x, y):
        rho = math.hypot(x - px, y - py)
        t = back(x, y) - 2 * math.pi  # the whorl before the last
        return abs(rho - r_max * math.exp(b * t)) / k - 2.5

    def flames(x, y):
        t = back(x, y)
        rho = math.hypot(x - px, y - py)
        outer = r_max * math.exp(b * t)
        bend = t + 1.1 * rho / outer
        return max(abs((bend % 0.6) - 0.3) * rho - 4.0, 0.5 * outer - rho, t + 1.2)
    inner = r_max / growth
    mx, my = px + (r_max + inner) * 0.5 * math.cos(mouth), py + (r_max + inner) * 0.5 * math.sin(mouth)
    lip = rotated(ellipse(mx, my, (r_max - inner) * 0.5 + 4, 14), mx, my, mouth)
    body = lambda x, y: smooth_min(whorl(x, y), lip(x, y), 8.0)
    piece(cv, body, gold, (20, 28, 236, 200))
    marks(cv, intersect(flames, lambda x, y: body(x, y) + 3), flame, (20, 28, 236, 200), alpha=0.55)
    marks(cv, intersect(suture, lambda x, y: body(x, y) + 4), edge_of(gold), (20, 28, 236, 200), alpha=0.8)
    opening = rotated(ellipse(mx + 2, my, (r_max - inner) * 0.5 - 6, 7), mx, my, mouth)
    marks(cv, opening, shade(flame, 0.85), box_of(mx, my, 40))
    shine(cv, body, 70, 70, 16, 8, -0.7)
    cv.fill(sparkle(112, 62, 12), WHITE + (0.9,), box_of(112, 62, 13))
    for sx, sy, r in ((214, 46, 22), (40, 210, 14), (206, 212, 10)):
        piece(cv, sparkle(sx, sy, r), hex_rgb("fff6c8"), box_of(sx, sy, r + LINE), edge_of(gold))


COLLECTION = (starfish, scallop, conch, urchin, octopus, crab, sea_turtle, jellyfish, seahorse,
              clownfish, pufferfish, manta_ray, whale_tail, coral, pearl_oyster, golden_nautilus)


def draw_collection(index):
    cv = Canvas(SIZE, SIZE)
    COLLECTION[index](cv)
    return cv


def draw_book_panel():
    """The collection book's card: a cream page under a sea-blue header band, a soft border.
    It is shown stretched about 3.5 times, so it keeps to plain rounded shapes."""
    w, h, band = 256, 370, 64
    cv = Canvas(w, h)
    card = rounded_box(w / 2, h / 2, w / 2 - 8, h / 2 - 8, 30)
    cv.fill(lambda x, y: card(x, y - 4), (0.0, 0.0, 0.0, 0.2), soft=6.0)
    page_top, page_bottom = hex_rgb("fffaf0"), hex_rgb("f4ead6")
    cv.fill(card, lambda _x, y: mix(page_top, page_bottom, y / h))
    sea_top, sea_bottom = hex_rgb("5ad4f2"), hex_rgb("2d9ddb")
    sea = lambda _x, y: mix(sea_top, sea_bottom, clamp01((y - 8) / (band - 8)))
    cv.fill(intersect(card, lambda _x, y: y - band), sea, (0, 0, w, band + 2))
    seam = intersect(card, lambda _x, y: abs(y - band - 2.5) - 2.5)  # a light line under the band
    cv.fill(seam, WHITE + (0.8,), (0, band - 2, w, band + 8))
    cv.fill(stroke(lambda x, y: card(x, y) + 3, 6), sea_bottom)
    cv.fill(stroke(lambda x, y: card(x, y) + 9, 2.5), WHITE + (0.5,))
    return cv


def draw_book_slot():
    """The frame behind each picture in the book: a light rounded square, subtle border."""
    cv = Canvas(SIZE, SIZE)
    c = SIZE / 2
    frame = rounded_box(c, c, 118, 118, 36)
    cv.fill(frame, lambda _x, y: mix(WHITE, hex_rgb("eaf4fa"), y / SIZE))
    cv.fill(stroke(lambda x, y: frame(x, y) + 3, 5), hex_rgb("b9d8ea"))
    cv.fill(stroke(lambda x, y: frame(x, y) + 10, 3), WHITE + (0.9,))
    return cv


def draw_reward_get():
    """The "take it" control over the picture the dolphin brings: a glowing golden ring whose
    light centre lets the picture show through, and a twinkle on its rim."""
    cv = Canvas(SIZE, SIZE)
    c = SIZE / 2
    band = ring(c, c, 92, 16)
    cv.glow(band, hex_rgb("fff3a0"), 24.0, 0.8, box_of(c, c, 126))
    cv.fill(circle(c, c, 86), WHITE + (0.3,), box_of(c, c, 86))
    gold = lambda _x, y: mix(hex_rgb("ffe680"), hex_rgb("ffae1e"), clamp01((y - 30) / 196))
    cv.fill(band, gold, box_of(c, c, 102))
    cv.fill(arc(c, c, 92, math.pi * 1.05, math.pi * 1.45, 4.0), WHITE + (0.8,), box_of(c, c, 96))
    for sx, sy, r in ((c + 64, c - 64, 42), (c - 70, c + 68, 20)):
        star = sparkle(sx, sy, r)
        area = box_of(sx, sy, r + 14)
        cv.glow(star, WHITE, 12.0, 0.6, area)
        cv.fill(lambda x, y, star=star: star(x, y) - 3.5, hex_rgb("ffae1e"), area)
        cv.fill(star, WHITE, area)
    return cv


def draw_reward_card():
    """The card that names a reward just taken: a sea-blue card under a golden rim, a twinkle
    at two corners; white lines of text go over it."""
    w, h = 432, 150
    cv = Canvas(w, h)
    card = rounded_box(w / 2, h / 2, w / 2 - 10, h / 2 - 10, 34)
    cv.fill(lambda x, y: card(x, y - 4), (0.0, 0.0, 0.0, 0.25), soft=6.0)
    cv.fill(card, lambda _x, y: mix(hex_rgb("2d9ddb"), hex_rgb("1f5f9e"), y / h) + (0.94,))
    gold = lambda _x, y: mix(hex_rgb("ffe680"), hex_rgb("ffae1e"), y / h)
    cv.fill(stroke(lambda x, y: card(x, y) + 3, 5), gold)
    for sx, sy, r in ((30, 26, 20), (w - 30, h - 26, 16)):
        star = sparkle(sx, sy, r)
        area = box_of(sx, sy, r + 12)
        cv.glow(star, hex_rgb("fff3a0"), 10.0, 0.6, area)
        cv.fill(star, WHITE, area)
    return cv


def draw_book_label():
    """The pill under a picture in the book that carries the item's name in white."""
    w, h = 168, 40
    cv = Canvas(w, h)
    pill = rounded_box(w / 2, h / 2, w / 2 - 2, h / 2 - 2, h / 2 - 2)
    cv.fill(pill, lambda _x, y: mix(hex_rgb("4ab8e8"), hex_rgb("2d86c8"), y / h))
    cv.fill(stroke(pill, 2), WHITE + (0.7,))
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
        "photo_frame": draw_photo_frame,
        "throw_reach": draw_throw_reach,
        "hand": draw_hand,
        "toy_panel": draw_toy_panel,
        "book_panel": draw_book_panel,
        "book_slot": draw_book_slot,
        "reward_get": draw_reward_get,
        "reward_card": draw_reward_card,
        "book_label": draw_book_label,
        "lock_badge": draw_lock_badge,
        "tutorial_panel": draw_tutorial_panel,
        "tutorial_arrow": draw_tutorial_arrow,
        "setting_link": lambda: draw_setting_choice("", 600, 130, LINK_LOOKS),
        "setting_link_pressed": lambda: draw_setting_choice("_pressed", 600, 130, LINK_LOOKS),
        "panel_watch": lambda: draw_setting_choice("", 440, 150),
        "panel_watch_pressed": lambda: draw_setting_choice("_pressed", 440, 150),
        "panel_header": draw_panel_header,
        "panel_body": draw_panel_body,
        "panel_foot": draw_panel_foot,
        "throw_fish": lambda: draw_throw(lambda cv, c: icon_fish(cv, c, c, 0.6, hex_rgb("ff9a3c"))),
        "throw_ball": lambda: draw_throw(lambda cv, c: icon_ball(cv, c, c, 34)),
        "throw_swim_ring": lambda: draw_throw(lambda cv, c: icon_swim_ring(cv, c, c, 28, 16)),
    }
    fixed.update({f"collection_{i:02d}": (lambda i=i: draw_collection(i)) for i in range(len(COLLECTION))})
    fixed.update({f"setting_{side}{look}": (lambda look=look: draw_setting_choice(look))
                  for side in ("l", "r") for look in SETTING_LOOKS})
    if name in fixed:
        return fixed[name]()
    return draw_generic(name)


# ---------------------------------------------------------------- main

def render(stem):
    """The PNG bytes of one sprite; a worker's task, so it takes and returns only plain data."""
    return draw(stem).png()


def render_all(stems):
    """{stem: PNG bytes}. Each sprite is drawn on its own, so up to four are drawn side by side
    in worker processes; where those cannot be started they are drawn here, one by one."""
    workers = min(4, os.cpu_count() or 1)
    if workers > 1:
        try:
            with concurrent.futures.ProcessPoolExecutor(max_workers=workers) as pool:
                return dict(zip(stems, pool.map(render, stems)))
        except (OSError, NotImplementedError, BrokenProcessPool):
            pass
    return {stem: render(stem) for stem in stems}


def generate(out_dir):
    """Writes every referenced sprite into out_dir; returns [(path, bytes)]."""
    out_dir.mkdir(parents=True, exist_ok=True)
    refs = referenced_names("sprites/", (".png",))
    stems = [ref[len("sprites/"):-len(".png")] for ref in refs]
    images = render_all(sorted(set(stems)))
    written = []
    for stem in stems:
        path = out_dir / (stem + ".png")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(images[stem])
        written.append((path, len(images[stem])))
    return written


def main(argv):
    return asset_tool.run(argv, "sprites", "sprites", generate)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
