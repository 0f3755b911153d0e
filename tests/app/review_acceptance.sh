#!/bin/bash
# The review column in the real application under a virtual X server: a copy of a chapter opened
# from the command line, Ctrl+Alt+R shows Repeats (the view flag is written), a click on the
# first "Most Used" row selects it, and the column is left as screenshots in the light and the
# dark look: review-repeats-light.png and review-repeats-dark.png in <shots>.
# Usage: review_acceptance.sh <wrenloft executable> <shots folder>
source "$(dirname "$0")/app_session.sh"
appSession review "$1" "$2" Xvfb xdotool import python3
cp "$here/../review/rules/clarity/fixtures/ferry_chapter.md" "$work/ferry_chapter.md"
virtualDisplay 1200x800x24
sealHome

start() {
  launch "$work/ferry_chapter.md"
  xdotool windowsize "$id" 1200 800
  xdotool windowmove "$id" 0 0
  focusWindow
  awaitDrawn
  # The keyboard goes to the editor by a click in it.
  xdotool mousemove 300 400 click 1
}
# The first "Most Used" row stands below the tab bar, the breadcrumb, the summary card and the
# section title, at the column's leading side.
clickFirstRow() {
  width=$(setting view.writingReviewPaneWidth)
  [ "$width" = "None" ] && width=400
  left=$(python3 -c "print(int(1200 - float('$width')) + 70)")
  xdotool mousemove "$left" 318 click 1
  sleep 1
}
reviewShown() { [ "$(setting view.isShowingWritingReview)" = "True" ]; }

start
xdotool key ctrl+alt+r
waitUntil 10 reviewShown || fail "ctrl+alt+r did not show the review column"
sleep 1.5
clickFirstRow
alive "after a click on the first row"
import -window root "$shots/review-repeats-light.png"
quitAndWait

python3 - "$defaults" <<'DARK'
import json, sys
data = json.load(open(sys.argv[1]))
data["settings.appearanceMode"] = "dark"
json.dump(data, open(sys.argv[1], "w"))
DARK
# The review column comes back with the session; a restored session is covered for a moment
# (start waits until it shows).
start
reviewShown || xdotool key ctrl+alt+r
sleep 1.5
clickFirstRow
alive "after a click in the dark"
import -window root "$shots/review-repeats-dark.png"
quitAndWait
pass "Repeats shown by its key, its first row selected; screenshots in $shots"
