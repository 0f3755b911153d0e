#!/bin/bash
# The writer's place and the zen window in the real application under a virtual X server with
# openbox. A long manuscript (about 900,000 characters, so the editor estimates most heights) is
# opened with the caret at its end; Settings -> Font -> Charter, then Done: the line the caret is
# on stays where it was on screen, so the last line of the book is still shown at its place
# (before, the view jumped to about two thirds of the book). Then Alt+W, Escape leaves the menu
# bar walking its titles, and the Zen Mode button still folds the whole bar away.
# Screenshots go to <shots>.
# Usage: place_and_zen_acceptance.sh <wrenloft executable> <shots folder>
source "$(dirname "$0")/app_session.sh"
appSession place "$1" "$2" Xvfb xdotool import python3 xwininfo
sealHome
python3 - "$work/novel.md" <<'PY'
import random, sys
random.seed(4)
words = ("the quiet harbour lamp walked length quay before tide came every leaned little towards water only thing "
         "town worth seeing night she said he answered letter morning garden carriage visit rain").split()
out, size, chapter = [], 0, 1
while size < 900000:
    if len(out) % 40 == 0:
        out.append("# Chapter %d\n" % chapter)
        chapter += 1
    paragraph = " ".join(random.choice(words) for _ in range(random.randint(40, 160))).capitalize() + "."
    out.append(paragraph + "\n")
    size += len(paragraph)
out.append("The very last line of the novel.\n")
open(sys.argv[1], "w").write("\n".join(out))
PY

virtualDisplay 1200x800x24
startWindowManager
launch "$work/novel.md"
main=$id
focusWindow 1200 760
# The window's corner on the screen, and the lowest row of text in the editor's column.
eval "$(xwininfo -id "$main" | awk '/Absolute upper-left X/ {print "left=" $NF} /Absolute upper-left Y/ {print "top=" $NF}')"
lowestInk() { python3 "$here/ink_rows.py" "$shots/$1.png" $(( left + 200 )) $(( left + 950 )) $(( top + 40 )) $(( top + 720 )); }
# Waits until two screenshots in a row show the lowest text row at one place: settledInk <name>.
settledInk() {
  local previous=-2 now
  for _ in $(seq 1 40); do
    shotNow "$1"
    now=$(lowestInk "$1")
    [ "$now" = "$previous" ] && { echo "$now"; return 0; }
    previous=$now
    sleep 0.25
  done
  echo "$now"
}

xdotool key ctrl+End
# Ctrl+End reaches a busy window late: until the end of the book shows, the screen is still the
# top of it, settled as well.
for _ in $(seq 1 40); do
  before=$(settledInk place-end)
  [ "$before" -gt 0 ] && [ "$(( top + 720 - before ))" -gt 40 ] && break
  sleep 0.25
done
[ "$before" -gt 0 ] || fail "no text shown at the end of the book"
[ "$(( top + 720 - before ))" -gt 40 ] || fail "the end of the book does not show its last line above the bottom margin"

xdotool key ctrl+comma
awaitTitledWindow Settings || fail "the settings did not open"
sheet=$id
# The windows the application shows: a menu that opens is one more.
shown() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
# The font menu, under "Editor Text"; Charter is its second entry.
windows=$(shown)
clickInWindow "$sheet" topLeft 296 279
waitUntil 10 sh -c "[ \$(xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l) -gt $windows ]" || fail "the font menu did not open"
clickInWindow "$sheet" topLeft 301 322
waitUntil 10 grep -q '"settings.editorFontChoice": *"charter"' "$defaults" \
  || waitUntil 10 python3 -c 'import json,sys; sys.exit(0 if "harter" in json.dumps(json.load(open(sys.argv[1]))) else 1)' "$defaults" \
  || { shot place-font-menu; fail "Charter was not chosen"; }
clickInWindow "$sheet" topLeft 700 32
waitUntil 10 sh -c "! xwininfo -id $sheet 2>/dev/null | grep -q IsViewable" || fail "Done did not close the settings"
after=$(settledInk place-charter)
alive "changing the font"
echo "lowest text row: ${before} at the end, ${after} after the new font"
[ "$after" -gt 0 ] && [ "$(( after - before ))" -le 40 ] && [ "$(( before - after ))" -le 40 ] \
  || fail "the caret's line moved from row $before to row $after with the new font"
pass "the caret's line stayed at its place after Settings -> Font -> Charter"

# Alt+W opens Writing; Escape closes it and leaves the bar walking its titles.
activateWindow "$main"
# Ink where the menu bar's first titles are ("File Edit View"): left of the editor's column, in
# the window's top rows, wherever the window is now.
menuBarInk() {
  local x y
  eval "$(xwininfo -id "$main" | awk '/Absolute upper-left X/ {print "x=" $NF} /Absolute upper-left Y/ {print "y=" $NF}')"
  shotNow "$1"
  python3 "$here/ink_rows.py" "$shots/$1.png" $(( x + 5 )) $(( x + 150 )) "$y" $(( y + 22 ))
}
[ "$(menuBarInk place-bar)" -gt 0 ] || fail "no menu bar before zen mode"
import -window "$main" "$shots/place-window.png"
zen=$(python3 "$here/zen_button_locator.py" "$shots/place-window.png") || fail "no zen button in the bottom bar"
windows=$(shown)
xdotool key alt+w
waitUntil 10 sh -c "[ \$(xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l) -gt $windows ]" || fail "Alt+W opened no menu"
shotNow place-writing-menu
xdotool key Escape
waitUntil 10 sh -c "[ \$(xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l) -le $windows ]" || fail "Escape left the menu open"
shotNow place-walking
xdotool mousemove --window "$main" $zen click 1
zenBar=1
for _ in $(seq 1 25); do
  zenBar=$(menuBarInk place-zen)
  [ "$zenBar" = -1 ] && break
  sleep 0.2
done
alive "entering zen mode"
[ "$zenBar" = -1 ] || fail "zen mode kept the menu bar after Alt+W, Escape"
pass "zen mode folded the menu bar away after Alt+W, Escape"
quitAndWait
