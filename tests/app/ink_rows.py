"""Prints the lowest row of text in the columns x0..x1 between rows y0 and y1 of a screenshot, or
-1: a row with at least four dark pixels (grey below 100), so that a caret alone is no text.
Usage: ink_rows.py <png> <x0> <x1> <y0> <y1>."""
import sys

import screenshot_pixels

width, height, pixels = screenshot_pixels.read(sys.argv[1], True)
x0, x1, y0, y1 = (int(v) for v in sys.argv[2:6])
lowest = -1
for y in range(max(0, y0), min(height, y1)):
    row = pixels[y * width + x0:y * width + min(width, x1)]
    if sum(p < 100 for p in row) >= 4:
        lowest = y
print(lowest)
