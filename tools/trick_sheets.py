#!/usr/bin/env python3
"""Lays each trick's frames from docs/care/tricks.scenario on one sheet, a tenth of a second
a cell, ten cells a row, cropped to the middle of the screen where the camera keeps the
dolphin: tools/trick_sheets.py FRAMES_DIR OUT_DIR writes OUT_DIR/trickN.png for N = 0 to 5.
Standard library only, like tools/pairs.py, whose PNG reading and writing it borrows."""
import multiprocessing
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pairs  # noqa: E402

CROP = (110, 170, 430, 790)  # left, top, right, bottom in a 540x1170 frame
SHRINK = 2
COLUMNS = 10
GAP = 4


def crop(width, rgb, box):
    left, top, right, bottom = box
    out = bytearray()
    for y in range(top, bottom):
        out += rgb[(y * width + left) * 3:(y * width + right) * 3]
    return right - left, bottom - top, out


def sheet(frames, out_path):
    cells = []
    for path in frames:
        width, _, rgb = pairs.read_png(path)
        w, h, part = crop(width, rgb, CROP)
        cells.append(pairs.shrink(w, h, part, SHRINK))
    cell_w, cell_h = cells[0][0], cells[0][1]
    rows = (len(cells) + COLUMNS - 1) // COLUMNS
    width = COLUMNS * cell_w + (COLUMNS - 1) * GAP
    height = rows * cell_h + (rows - 1) * GAP
    canvas = bytearray(pairs.BACKGROUND * (width * height))
    for i, (w, h, rgb) in enumerate(cells):
        x0, y0 = (i % COLUMNS) * (cell_w + GAP), (i // COLUMNS) * (cell_h + GAP)
        for y in range(h):
            at = ((y0 + y) * width + x0) * 3
            canvas[at:at + w * 3] = rgb[y * w * 3:(y + 1) * w * 3]
    pairs.write_png(out_path, width, height, canvas)


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: tools/trick_sheets.py FRAMES_DIR OUT_DIR')
    source, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    jobs = []
    for trick in range(6):
        prefix = f'trick{trick}_'
        frames = sorted(f for f in os.listdir(source) if f.startswith(prefix) and f[len(prefix):-4].isdigit())
        if not frames:
            sys.exit(f'{source}: no {prefix}NN.png frames')
        jobs.append(([os.path.join(source, f) for f in frames], os.path.join(out, f'trick{trick}.png')))
    with multiprocessing.Pool(4) as pool:  # a few at a time: others share the machine
        pool.starmap(sheet, jobs)


if __name__ == '__main__':
    main()
