"""Checks a screenshot of the writer's window: its first line of text (the heading) is drawn
larger or heavier than the body lines below it. Reads the picture through ImageMagick."""
import subprocess
import sys

pgm = subprocess.run(["convert", sys.argv[1], "-colorspace", "Gray", "-depth", "8", "pgm:-"],
                     check=True, capture_output=True).stdout
parts = pgm.split(maxsplit=4)
width, height, pixels = int(parts[1]), int(parts[2]), parts[4]
background = pixels[(height // 2) * width + 5]


def inked(x, y):
    return abs(pixels[y * width + x] - background) > 90


# Columns inked along most of the height are rules and scrollers, not text.
rules = {x for x in range(width) if sum(inked(x, y) for y in range(0, height, 4)) > height // 8}
columns = [x for x in range(width) if x not in rules]
rows = [[x for x in columns if inked(x, y)] for y in range(height)]
lines = []
# The menu bar above the paper is a band of another colour: the text starts below it.
y = 0
while y < height and abs(pixels[y * width + 5] - background) > 3:
    y += 1
while y < height:
    if not rows[y]:
        y += 1
        continue
    start = y
    while y < height and rows[y]:
        y += 1
    xs = [x for r in rows[start:y] for x in r]
    extent = max(xs) - min(xs) + 1
    # Stroke weight: inked pixels per row and per column of the line's extent.
    lines.append({"height": y - start, "weight": len(xs) / ((y - start) * extent)})
lines = [line for line in lines if line["height"] >= 4]
if len(lines) < 3:
    print("too few lines of text on screen: %r" % lines)
    sys.exit(1)
heading = lines[0]
body = sorted(lines[1:], key=lambda line: line["weight"])[len(lines[1:]) // 2]
print("heading %r, typical body line %r" % (heading, body))
sys.exit(0 if heading["height"] >= body["height"] * 1.2 or heading["weight"] >= body["weight"] * 1.25 else 1)
