#!/bin/bash
# Right-to-left paragraphs in the real application under a virtual X server (with openbox when it
# is installed): beside English paragraphs, a Hebrew and an Arabic one start at the right edge of
# the text column, where the wrapped English paragraph's lines end, while the English ones stay
# at its left edge. Read from the pixels of a screenshot.
# Usage: rtl_paragraphs_acceptance.sh <wrenloft executable> <shots folder>
source "$(dirname "$0")/app_session.sh"
appSession rtl "$1" "$2" Xvfb xdotool xwininfo import convert python3
mkdir -p "$work/docs"
python3 - "$work/docs/directions.md" <<'TEXT'
import sys
with open(sys.argv[1], "w", encoding="utf-8") as out:
    out.write("The keeper climbed the hundred and twelve stairs of the lighthouse every evening, "
              "counting them aloud as his father had, and lit the lamp before the tide turned.\n\n")
    out.write("\u05d4\u05e9\u05d5\u05de\u05e8 \u05e2\u05dc\u05d4 \u05d1\u05de\u05d3\u05e8\u05d2\u05d5\u05ea.\n\n")
    out.write("\u0635\u0639\u062f \u0627\u0644\u062d\u0627\u0631\u0633 \u0627\u0644\u062f\u0631\u062c.\n\n")
    out.write("He slept.\n")
TEXT

virtualDisplay 1280x900x24
sealHome home
startWindowManager
launch "$work/docs/directions.md"
focusWindow 1200 800

# The ink of each text line of the editor (dark on the light paper), top to bottom, as "left
# right" pairs; true once the document's five lines are drawn and the checks hold.
check() {
  shotNow rtl-paragraphs
  python3 - "$shots/rtl-paragraphs.png" "$id" "$here" <<'PIXELS'
import subprocess, sys
sys.path.insert(0, sys.argv[3])
import screenshot_pixels
info = subprocess.run(["xwininfo", "-id", sys.argv[2]], capture_output=True, text=True).stdout
field = lambda name: int(next(l for l in info.splitlines() if name in l).split()[-1])
wx, wy, ww, wh = field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width:"), field("Height:")
width, height, grey = screenshot_pixels.read(sys.argv[1], grey=True)
# Leave out the window's menu bar and bottom bar, and the scroller at its right.
top, bottom, left, right = wy + 60, wy + wh - 60, wx + 10, wx + ww - 30
rows = []
for y in range(top, bottom):
    row = grey[y * width + left:y * width + right]
    ink = [x for x, v in enumerate(row) if v < 110]
    rows.append((y, (left + ink[0], left + ink[-1]) if ink else None))
lines, current = [], None
for y, ink in rows:
    if ink:
        current = [y, y, ink[0], ink[1]] if current is None else [current[0], y, min(current[2], ink[0]), max(current[3], ink[1])]
    elif current is not None:
        if current[1] - current[0] >= 6:
            lines.append(current)
        current = None
print("ink of each line (top bottom left right):", lines)
if len(lines) < 5:
    sys.exit(1)
*english, hebrew, arabic, short = lines
column_left = min(l[2] for l in english)
wrapped_right = max(l[3] for l in english[:-1])
ok = True
for name, line in (("Hebrew", hebrew), ("Arabic", arabic)):
    ink_left, ink_right = line[2], line[3]
    print("%s: ink from %d to %d; the column from %d, wrapped English lines end at %d" % (name, ink_left, ink_right, column_left, wrapped_right))
    # Its ink ends at the column's right edge, which the wrapped lines reach within a word.
    if ink_right < wrapped_right - 3 or ink_right > wrapped_right + 90 or ink_left < column_left + 200:
        print("%s is not at the right edge of the column" % name)
        ok = False
if abs(short[2] - column_left) > 3:
    print("the short English paragraph does not start at the column's left edge")
    ok = False
sys.exit(0 if ok else 2)
PIXELS
}
waitUntil 20 check || fail "the right-to-left paragraphs are not aligned to the right edge (see $shots/rtl-paragraphs.png)"
alive "showing right-to-left paragraphs"
quit
pass "Hebrew and Arabic paragraphs sit at the right edge beside English ones; screenshot in $shots"
