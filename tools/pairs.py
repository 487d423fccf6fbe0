#!/usr/bin/env python3
"""Puts two screenshots side by side, each scaled down to about 585 pixels tall, on a dark
strip: tools/pairs.py BEFORE.png AFTER.png OUT.png. Reads and writes 8-bit PNGs with the
standard library alone (no image package on the build machine)."""
import struct
import sys
import zlib

TARGET_HEIGHT = 585
GAP = 12
BACKGROUND = (40, 40, 40)
CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}  # PNG colour type -> bytes per pixel


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """Returns (width, height, rgb bytes) of an 8-bit, non-interlaced PNG."""
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG file')
    at, compressed, width, height, colour = 8, b'', 0, 0, 0
    while at < len(data):
        length = struct.unpack('>I', data[at:at + 4])[0]
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or interlace != 0 or colour not in CHANNELS:
                sys.exit(f'{path}: only 8-bit, non-interlaced grey or RGB(A) PNGs are read')
        elif kind == b'IDAT':
            compressed += body
    bpp = CHANNELS[colour]
    raw = zlib.decompress(compressed)
    stride = width * bpp
    pixels = bytearray(height * stride)
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - bpp] if x >= bpp else 0
            up_left = previous[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + previous[x]) & 255
            elif kind == 3:
                line[x] = (line[x] + ((left + previous[x]) >> 1)) & 255
            elif kind == 4:
                line[x] = (line[x] + paeth(left, previous[x], up_left)) & 255
        pixels[y * stride:(y + 1) * stride] = line
        previous = line
    rgb = bytearray(width * height * 3)
    for k in range(width * height):
        source = pixels[k * bpp:k * bpp + bpp]
        rgb[3 * k:3 * k + 3] = source[:3] if bpp >= 3 else bytes([source[0]]) * 3
    return width, height, rgb


def shrink(width, height, rgb, factor):
    """Averages each factor x factor block into one pixel."""
    if factor <= 1:
        return width, height, rgb
    small_w, small_h = width // factor, height // factor
    out = bytearray(small_w * small_h * 3)
    for y in range(small_h):
        for x in range(small_w):
            for channel in range(3):
                total = 0
                for dy in range(factor):
                    row = ((y * factor + dy) * width + x * factor) * 3 + channel
                    total += sum(rgb[row + dx * 3] for dx in range(factor))
                out[(y * small_w + x) * 3 + channel] = total // (factor * factor)
    return small_w, small_h, out


def write_png(path, width, height, rgb):
    rows = b''.join(b'\x00' + bytes(rgb[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)

    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                  chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


def pair(before, after, out_path):
    pictures = []
    for path in (before, after):
        width, height, rgb = read_png(path)
        pictures.append(shrink(width, height, rgb, max(1, round(height / TARGET_HEIGHT))))
    height = max(p[1] for p in pictures)
    width = sum(p[0] for p in pictures) + GAP
    canvas = bytearray(BACKGROUND * (width * height))
    left = 0
    for w, h, rgb in pictures:
        for y in range(h):
            canvas[(y * width + left) * 3:(y * width + left + w) * 3] = rgb[y * w * 3:(y + 1) * w * 3]
        left += w + GAP
    write_png(out_path, width, height, canvas)


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit('usage: tools/pairs.py BEFORE.png AFTER.png OUT.png')
    pair(sys.argv[1], sys.argv[2], sys.argv[3])
