#!/usr/bin/env python3
"""Keeps the rows of a window's screenshot that a display shows: screen_rows.py IN.png TOP
SCREEN_HEIGHT OUT.png, TOP being the window's top on the display (negative: above its edge).
Standard library only, through tools/pairs.py's PNG reading and writing."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from pairs import read_png, write_png  # noqa: E402


def main():
    if len(sys.argv) != 5:
        sys.exit('usage: screen_rows.py IN.png TOP SCREEN_HEIGHT OUT.png')
    width, height, rgb = read_png(sys.argv[1])
    top, screen = int(sys.argv[2]), int(sys.argv[3])
    first, last = max(0, -top), min(height, screen - top)
    if last <= first:
        sys.exit(f'{sys.argv[1]}: no row of it lies on the display')
    write_png(sys.argv[4], width, last - first, rgb[first * width * 3:last * width * 3])


if __name__ == '__main__':
    main()
