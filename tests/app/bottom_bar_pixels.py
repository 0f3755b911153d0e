"""Readings of the bottom bar and its popovers in a screenshot, for bottom_bar_acceptance.sh.

  bottom_bar_pixels.py widest <png> <x> <y> <w>     the widest run of inked columns of the bar whose
                                                    window's bottom-left corner is (x, y), w wide
  bottom_bar_pixels.py ticking <png> <x> <y> <w> <later png>
                                                    "<x> <y>" of what changed along the bar between
                                                    the two screenshots, leftmost first, before the
                                                    trailing buttons: a running timer's seconds
  bottom_bar_pixels.py popover <png> <x> <y> <w> <h>
      the weakest of the strongest contrasts, against the popover's paper, of its status texts
      (the first two inked bands at its right end), its two section symbols and the check box
      (the bands at its left edge level with them and after the second), each "name contrast"
"""
import sys

import screenshot_pixels


def luminance(rgb):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


width, height, data = screenshot_pixels.read(sys.argv[2], grey=False)


def pixel(x, y):
    at = 3 * (y * width + x)
    return tuple(data[at:at + 3])


def bar_runs(left, bottom, span):
    # The bar's row: the middle of its 38 pixels, above the window's bottom edge.
    band = range(bottom - 30, bottom - 8)
    paper = pixel(left + span // 2, bottom - 35)
    inked = [x for x in range(left, left + span) if any(contrast(pixel(x, y), paper) > 1.6 for y in band)]
    return screenshot_pixels.runs(inked, 8)


def bands(x0, x1, y0, y1, paper):
    """The runs of rows of [y0, y1) with ink between x0 and x1."""
    rows = [y for y in range(y0, y1) if any(contrast(pixel(x, y), paper) > 1.6 for x in range(x0, x1))]
    return screenshot_pixels.runs(rows, 3)


def strongest(x0, x1, rows, paper):
    return max(contrast(pixel(x, y), paper) for y in rows for x in range(x0, x1))


command = sys.argv[1]
x, y, w = (int(v) for v in sys.argv[3:6])
if command == "widest":
    print(max(r[-1] - r[0] + 1 for r in bar_runs(x, y, w)))
elif command == "ticking":
    _, _, later = screenshot_pixels.read(sys.argv[6], grey=False)
    # The timer sits left of the trailing buttons and the word count, which may change too.
    changed = [column for column in range(x, x + w * 7 // 10)
               if any(data[3 * (row * width + column):3 * (row * width + column) + 3] !=
                      later[3 * (row * width + column):3 * (row * width + column) + 3] for row in range(y - 30, y - 8))]
    if not changed:
        sys.exit("nothing along the bar changed")
    first = screenshot_pixels.runs(changed, 8)[0]
    if len(first) > 45:
        sys.exit("more than a timer's digits changed: %d columns" % len(first))
    print((first[0] + first[-1]) // 2, y - 19)
elif command == "popover":
    h = int(sys.argv[6])
    paper = pixel(x + 4, y + 8)
    right = bands(x + w - 60, x + w - 14, y + 4, y + h // 2, paper)
    left = bands(x + 12, x + 32, y + 4, y + h - 4, paper)
    readings = []
    for name, rows in zip(("Running or Paused", "Alarm status"), right[:2]):
        readings.append((name, strongest(x + w - 60, x + w - 14, rows, paper)))
    # The symbols stand level with the statuses; the check box is the band after the bell.
    level = [next(b for b in left if b[0] <= rows[-1] and b[-1] >= rows[0]) for rows in right[:2]]
    for name, rows in zip(("timer symbol", "bell symbol"), level):
        readings.append((name, strongest(x + 12, x + 32, rows, paper)))
    box = left[left.index(level[1]) + 1]
    readings.append(("Enable Alarm box", strongest(x + 12, x + 32, box, paper)))
    for name, value in readings:
        print("%s %.2f" % (name.replace(" ", "_"), value))
