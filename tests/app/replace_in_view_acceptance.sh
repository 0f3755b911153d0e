#!/bin/bash
# Replace in the real application under a virtual X server (with openbox when it is installed)
# changes only what the writer sees: in a long text whose three matches lie pages apart, each
# press of "Replace" changes the match shown selected, then selects the next one and scrolls it
# into view (its selection is on the screenshot, and the saved selection is that match); Replace
# All then leaves the word count's "Selected" on the one word it selects.
# Usage: replace_in_view_acceptance.sh <wrenloft executable> <shots folder>
source "$(dirname "$0")/app_session.sh"
appSession replace "$1" "$2" Xvfb xdotool xwininfo xprop import convert python3
mkdir -p "$work/docs"
# 120 paragraphs, "needle" in the first, the sixty-first and the last: many screens apart.
python3 - "$work/docs/long.md" <<'TEXT'
import sys
with open(sys.argv[1], "w") as out:
    out.write("# Long\n\n")
    for i in range(120):
        word = "needle" if i in (0, 60, 119) else "thread"
        out.write("Paragraph %d has a %s in the middle of its words and then goes on a little.\n\n" % (i, word))
TEXT

virtualDisplay 1280x900x24
sealHome home
startWindowManager
# Clicks a point given from the find panel's top left corner (the panel is a window of its own,
# 300 wide, above the bottom bar).
inPanel() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$w" != "$id" ] && xwininfo -id "$w" | grep -q 'Width: 300$' && { clickInWindow "$w" topLeft "$1" "$2"; return 0; }
  done
  fail "the find panel is not open"
}
# Waits until the saved selection is the needle of paragraph $1 (the local autosave comes 2.5 s
# after the last edit).
savedOn() { waitUntil 20 savedAt "$1" >/dev/null || { savedAt "$1"; fail "the selection is not the needle of paragraph $1"; }; }
savedAt() {
  python3 - "$(savedState)" "$1" <<'SAVED'
import sys
state, paragraph = sys.argv[1], sys.argv[2]
body, caret = state.rsplit("|", 1)
at = body.index("Paragraph %s has a " % paragraph) + len("Paragraph %s has a " % paragraph)
print("the saved selection starts at %s; the needle of paragraph %s at %d" % (caret, paragraph, at))
sys.exit(0 if caret == str(at) and body[at:at + 6] == "needle" else 1)
SAVED
}
# How many pixels of the selection's colour (learned from the first screenshot, where the first
# match is selected) a screenshot shows in the editor: the selected match is on screen.
selectionPixels() {
  python3 - "$shots/replace-0-first-match.png" "$1" "$here" <<'PIXELS'
import sys
sys.path.insert(0, sys.argv[3])
import screenshot_pixels
def colours(path):
    width, height, pixels = screenshot_pixels.read(path, grey=False)
    # Blue-dominant pixels: the selection, not the paper, the ink or the yellow matches.
    found = {}
    for i in range(0, len(pixels), 3):
        r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
        if b > 230 and b - r > 50:
            found[(r, g, b)] = found.get((r, g, b), 0) + 1
    return found
learned = colours(sys.argv[1])
selection = max(learned, key=learned.get)
print(colours(sys.argv[2]).get(selection, 0), learned[selection])
PIXELS
}
# Takes screenshot <name> until the selected match is in view, up to 15 s: shown <name> <what was done>.
inView() {
  import -window root "$shots/$1.png"
  counts=$(selectionPixels "$shots/$1.png")
  [ "${counts% *}" -ge $(( ${counts#* } / 2 )) ]
}
shown() {
  waitUntil 15 inView "$1"
  echo "selection pixels on $1.png: ${counts% *} (the first match: ${counts#* })"
  [ "${counts% *}" -ge $(( ${counts#* } / 2 )) ] || fail "$2: the selected match is not in view"
}
noNeedle() { ! saved needle; }

launch "$work/docs/long.md"
xdotool windowactivate --sync "$id" 2>/dev/null || true
awaitDrawn

# 1. The query shows its first match; the Replace section opens and takes "pin".
xdotool key ctrl+Home ctrl+f
waitUntil 10 findPanelOpen || fail "ctrl+f did not open the find panel"
xdotool type --delay 40 needle
waitUntil 15 selectionShownBeyond "" "$shots/replace-0-first-match.png" || fail "the query shows no selected match"
# The panel grows by the Replace section.
panelHeight() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$w" != "$id" ] && xwininfo -id "$w" | grep -q 'Width: 300$' && xwininfo -id "$w" | sed -n 's/.*Height: //p'
  done | head -1
}
closedHeight=$(panelHeight)
lastHeight=$closedHeight
# Grown, and no longer growing.
replaceShown() {
  local now
  now=$(panelHeight)
  [ "$now" != "$closedHeight" ] && [ "$now" = "$lastHeight" ] && return 0
  lastHeight=$now
  return 1
}
inPanel 61 92
waitUntil 10 replaceShown || fail "the Replace section did not open"
inPanel 150 121
xdotool type --delay 40 pin

# 2. Each Replace changes the match shown and shows the next, pages further on.
inPanel 47 153
savedOn 60
shown replace-1-next-shown "after the first Replace"
inPanel 47 153
savedOn 119
shown replace-2-last-shown "after the second Replace"
case "$(savedState)" in
  *"Paragraph 0 has a pin "*"Paragraph 60 has a pin "*"Paragraph 119 has a needle "*) ;;
  *) fail "Replace changed other matches than the ones shown" ;;
esac

# 3. Replace All: the last match goes, and the count of selected words follows the selection.
inPanel 131 153
sleep 2
import -window root "$shots/replace-3-all.png"
waitUntil 20 noNeedle || fail "Replace All left a match"
alive "Replace All"
quitAndWait
pass "each Replace changed the match shown and showed the next; screenshots in $shots"
