"""Checks a screenshot of the writer's window: the heading marker ("#") that opens its first line of
text is drawn in another colour than the words after it, as the Markdown styling draws its marks.
Reads the picture through ImageMagick. Usage: heading_marker_check.py <window screenshot>"""
import sys

import screenshot_pixels

width, height, pixels = screenshot_pixels.read(sys.argv[1], grey=False)


def rgb(x, y):
    i = 3 * (y * width + x)
    return pixels[i], pixels[i + 1], pixels[i + 2]


def distance(a, b):
    return sum(abs(p - q) for p, q in zip(a, b))


# The paper: the left margin halfway down. The menu bar above it is another colour.
paper = rgb(5, height // 2)
y = 0
while y < height and distance(rgb(5, y), paper) > 9:
    y += 1
ink = lambda x, y: distance(rgb(x, y), paper) > 60
# Columns inked along much of the height are rules and scrollers, not text.
rules = {x for x in range(width) if sum(ink(x, r) for r in range(y, height, 4)) > (height - y) // 16}
inked = lambda x, y: x not in rules and ink(x, y)
# The first band of rows with ink, below the menu bar.
while y < height and not any(inked(x, y) for x in range(width)):
    y += 1
top = y
while y < height and any(inked(x, y) for x in range(width)):
    y += 1
rows = range(top, y)
if not rows:
    print("no text on screen")
    sys.exit(1)
# Glyph groups along the line: runs of inked columns, a gap of 5 columns or more between words.
columns = [x for x in range(width) if any(inked(x, r) for r in rows)]
groups = screenshot_pixels.runs(columns, 5)
if len(groups) < 2:
    print("the first line has fewer than two words: %d groups" % len(groups))
    sys.exit(1)


def core(group):
    # The colour of the stroke's heart: the pixel farthest from the paper.
    return max((rgb(x, r) for x in group for r in rows), key=lambda c: distance(c, paper))


# A bar inked down every row of the line beside the marker is the caret, whose blink the picture
# may catch: it is no part of the marker's colour.
marker_columns = [x for x in groups[0] if not all(inked(x, r) for r in rows)] or groups[0]
marker, words = core(marker_columns), [core(g) for g in groups[1:]]
word = max(words, key=lambda c: distance(c, paper))
print("marker %r, words %r, paper %r" % (marker, word, paper))
sys.exit(0 if distance(marker, word) > 45 else 1)
