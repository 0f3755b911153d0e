"""Prints "<x> <y>" of the zen button in a screenshot of the writer's window: the first of the
bottom bar's icon buttons on its right, before the word count. Reads the picture
through ImageMagick. Usage: zen_button_locator.py <window screenshot>"""
import sys

import screenshot_pixels

width, height, pixels = screenshot_pixels.read(sys.argv[1], grey=True)
# The bar's row: the middle of its bottom 36 pixels.
band = range(height - 30, height - 8)
background = pixels[(height - 4) * width + width // 2]
inked = [x for x in range(width) if any(abs(pixels[y * width + x] - background) > 60 for y in band)]
groups, current = [], []
for x in inked:
    if current and x - current[-1] >= 8:
        groups.append(current)
        current = []
    current.append(x)
if current:
    groups.append(current)
# The right group: the word count last, and before it a run of evenly spaced icon buttons whose
# first is the zen button.
if len(groups) < 3:
    sys.exit("no bar controls found")
run = [groups[-2]]
for g in reversed(groups[:-2]):
    spacing = (run[-1][0] + run[-1][-1]) // 2 - (g[0] + g[-1]) // 2
    if not 24 <= spacing <= 44 or len(g) > 20:
        break
    run.append(g)
print("groups %r" % [(g[0], g[-1]) for g in groups], file=sys.stderr)
zen = run[-1]
print((zen[0] + zen[-1]) // 2, height - 19)
