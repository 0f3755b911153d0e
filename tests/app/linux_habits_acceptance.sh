#!/bin/bash
# The application as a Linux writer meets it, under a virtual X server (with openbox when it is
# installed): F10 and Alt+F open the menus; the open panel; a wheel over the settings page changes
# no setting; About; the editor's scroll bar at the editor area's right edge; a spelling
# correction from the context menu; the dark settings sheet, "What's New" and help windows,
# with contrasts measured from their pixels; and Esc and Ctrl+W closing those windows and only them.
# Screenshots are left in <shots> for the reviewer.
# Usage: linux_habits_acceptance.sh <wrenloft executable> <wl_screen_probe> <shots folder>
source "$(dirname "$0")/app_session.sh"
appSession habits "$1" "$3" Xvfb xdotool xwininfo python3
probe="$2"
sealHome
# HOME too, so that nothing of the home of the machine reaches the panels.
export HOME="$work"
mkdir -p "$work/docs"
printf '# Chapter\n\nWords.\n' >"$work/docs/chapter.md"
printf 'Plain notes.\n' >"$work/docs/notes.txt"
printf 'not an image' >"$work/docs/cover.png"
# The preview and notes stay closed, so the editor area is the whole window.
writeDefaults '{"view.isShowingPreview": false, "view.isShowingNotes": false}'

virtualDisplay 1600x1000x24
startWindowManager

# A failed check is reported and the path goes on; the script fails at its end.
failed=0
check() { if eval "$1"; then echo "ok: $2"; else echo "FAIL: $2"; failed=1; fi; }
finish() {
  quit
  cp "$work/app.log" "$shots/app.log"
  if [ $failed -ne 0 ]; then echo "--- the end of the application log:"; tail -n 20 "$work/app.log"; exit 1; fi
}
# The screen as the probe grabs it: grab <name> (into $shots).
grab() { "$probe" grab "$shots/$1.png"; }
# The newest visible window of the application whose name matches, waiting up to 30 s.
named() {
  for _ in $(seq 1 150); do
    found=$(xdotool search --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | tail -1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.2
  done
  return 1
}
# $X and $Y of a window's content as xwininfo gives them (xdotool counts the window manager's
# frame into its position): contentAt <window>.
contentAt() {
  eval "$(xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ {print "X=" $2} /Absolute upper-left Y/ {print "Y=" $2}' | tr -d ' ')"
}
# The same for a dialog, which must bear the name itself: xdotool also gives a window whose child
# has the name (the document window, while Qt makes the dialog inside it before it shows as a
# window of its own).
dialogNamed() {
  local w
  for _ in $(seq 1 150); do
    found=
    for w in $(xdotool search --onlyvisible --pid "$pid" --name "$1" 2>/dev/null); do
      xdotool getwindowname "$w" 2>/dev/null | grep -Eiq -- "$1" && found=$w
    done
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.2
  done
  return 1
}
# The x of the left edge of the last popup (a menu) the application shows, or nothing.
popupX() {
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$w" = "$id" ] && continue
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" -lt 600 ] && [ "$HEIGHT" -gt 40 ] && echo "$X"
  done | tail -1
}
# Waits up to 30 s for a menu to show at another x than the one given (none unless given) and
# prints its x: awaitPopup [<x of the menu shown before>].
awaitPopup() {
  local x
  for _ in $(seq 1 150); do
    x=$(popupX)
    [ -n "$x" ] && [ "$x" != "${1:-}" ] && { echo "$x"; return 0; }
    sleep 0.2
  done
  return 1
}
# Whether a window of the application is shown.
showing() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$1"; }
# Waits up to 30 s for a window to go.
hidden() { ! showing "$1"; }
awaitGone() { waitUntil 30 hidden "$1"; }
# Grabs the screen as <name> until the probe's contrast of a rectangle of a window against a
# point of its paper reaches 4.5, up to 20 s, and prints the last contrast: readableIn <name>
# <window> <dx> <dy> <w> <h> <paper dx> <paper dy>, offsets from the window's corner. The corner
# is read at each grab: the window manager may place the window after it shows.
readableIn() {
  local name=$1 window=$2 contrast=0 X Y
  for _ in $(seq 1 40); do
    contentAt "$window"
    grab "$name"
    contrast=$("$probe" contrast "$shots/$name.png" $((X + $3)) $((Y + $4)) "$5" "$6" $((X + $7)) $((Y + $8)))
    python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) >= 4.5 else 1)" "$contrast" && break
    sleep 0.5
  done
  echo "$contrast"
}
# Esc on an open menu, then a wait until the menu's window is gone. A key sent while the closing
# menu still holds the keyboard (xdotool sends the next one 12 ms later, far quicker than a hand)
# goes to the menu's window, which Qt has already hidden, and is lost: on a busy machine a second
# Esc sent at once never reached the menu bar, which kept the keys and let a space open File.
escapeMenu() {
  xdotool key Escape
  for _ in $(seq 1 50); do [ -z "$(popupX)" ] && return 0; sleep 0.1; done
}
# The settings among the user defaults.
allSettings() { python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print({k: v for k, v in d.items() if k.startswith('settings.')})" "$defaults"; }
body() { grep -rhF -- "$1" "$data/Wrenloft/Sessions" 2>/dev/null | head -1; }

startApplication
id=$(named '^(Wrenloft|New 1)$') || { echo "FAIL: no window"; exit 1; }
xdotool windowsize "$id" 1200 800
activateWindow
awaitDrawn
eval "$(xdotool getwindowgeometry --shell "$id")"
WX=$X; WY=$Y; WW=$WIDTH; WH=$HEIGHT

# Menus by keyboard: F10 opens File and Right reaches Edit; Alt+F opens File.
xdotool key F10
fileX=$(awaitPopup)
grab menus-f10-file
xdotool key Right
editX=$(awaitPopup "$fileX")
grab menus-f10-edit
escapeMenu
xdotool key Escape
check '[ -n "$fileX" ] && [ "$fileX" -lt $((WX + 60)) ]' "F10 opens File (menu at x=$fileX)"
check '[ -n "$editX" ] && [ -n "$fileX" ] && [ "$editX" -gt "$fileX" ]' "Right moves to Edit (menu at x=$editX)"
xdotool key alt+f
altX=$(awaitPopup)
grab menus-alt-f
# The first Esc closes the menu, the second leaves the menu bar.
escapeMenu
xdotool key Escape
check '[ -n "$altX" ] && [ "$altX" = "$fileX" ]' "Alt+F opens File (menu at x=$altX)"

# The editor: enough lines to scroll, and a misspelling at the start.
xdotool type --delay 8 "I saw teh cat."
for n in $(seq 1 60); do xdotool key Return; xdotool type --delay 2 "Line $n of the long draft."; done
xdotool key ctrl+Home
right=$((WX + WW - 1))
row=$((WY + WH / 2))
# The rightmost pixel of the middle row that is not paper is the scroll bar's; the bar shows once
# the sixty lines are laid out.
scrollBarEnd() {
  grab editor-scroll-bar
  paper=$("$probe" pixel "$shots/editor-scroll-bar.png" $((WX + 8)) $row)
  python3 - "$probe" "$shots/editor-scroll-bar.png" $((WX + WW - 40)) $right $row $paper <<'PY'
import subprocess, sys
probe, png, x0, x1, y, r, g, b = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), *map(int, sys.argv[6:9])
last = -1
for x in range(x0, x1 + 1):
    pr, pg, pb = map(int, subprocess.check_output([probe, "pixel", png, str(x), str(y)]).split())
    if abs(pr - r) + abs(pg - g) + abs(pb - b) > 24: last = x
print(last)
PY
}
for _ in $(seq 1 40); do
  bar=$(scrollBarEnd)
  [ "$bar" -ge $((right - 2)) ] && break
  sleep 0.5
done
check '[ "$bar" -ge $((right - 2)) ]' "the scroll bar lies at the editor area's right edge (bar ends at x=$bar, edge at $right)"

# Spelling: the context menu on "teh" offers "the" first; choosing it corrects the word.
xdotool key ctrl+Home Right Right Right Right Right Right Right
# The menu offers corrections once the dictionary has marked the word: its red underline shows.
marked() { grab spelling-marked; [ -n "$(python3 "$here/repeats_spelling_pixels.py" marks "$shots/spelling-marked.png" $((WX + WW - 40)))" ]; }
waitUntil 30 marked || echo "NOTE: no spelling mark showed within 30 s"
xdotool key Menu
awaitPopup >/dev/null
grab spelling-menu
xdotool key Down Return
corrected() { [ -n "$(body "I saw the cat.")" ]; }
check 'waitUntil 20 corrected' "choosing the first suggestion corrects teh to the"

# The open panel: its first filter offers every type; a Markdown file opens from it.
xdotool key ctrl+o
dialog=$(dialogNamed '^Open') || dialog=""
check '[ -n "$dialog" ]' "Ctrl+O shows the open panel"
if [ -n "$dialog" ]; then
  activateWindow "$dialog"
  awaitDrawn "$dialog"
  xdotool type --delay 20 "$work/docs/"
  xdotool key Return
  # The panel goes into the folder and its completer offers the folder's files; no state of the
  # panel's own says when it is ready for the file's name, so the name follows after a second.
  sleep 1
  grab open-panel
  xdotool type --delay 20 "chapter.md"
  xdotool key Return
  # The name's completer can take that Return (it fills in the name it offers, which is there
  # already), as a writer finds who then presses Return again.
  waitUntil 10 hidden "$dialog" || { activateWindow "$dialog"; xdotool key Return; }
  # The unsaved draft shown is not a project yet: the application asks whether to save it first
  # ("Save this Wrenloft project?", in a window of its own name). The writer does not save it.
  prompt=$(dialogNamed '^Wrenloft$') || prompt=""
  if [ -n "$prompt" ]; then
    grab save-prompt
    # "Don't Save", the middle of the prompt's three buttons.
    clickInWindow "$prompt" topLeft 143 103
    waitUntil 10 hidden "$prompt" || echo "NOTE: the save prompt stayed open"
  fi
fi
check 'named "^chapter" >/dev/null' "chapter.md opened from the panel"

# Settings: a wheel over the General page changes nothing.
before=$(allSettings)
xdotool key ctrl+comma
sheet=$(dialogNamed '^Settings$') || sheet=""
check '[ -n "$sheet" ]' "the settings sheet's window is titled Settings"
if [ -n "$sheet" ]; then
  awaitDrawn "$sheet"
  eval "$(xdotool getwindowgeometry --shell "$sheet")"
  # Inside the sheet only: a wheel over the desktop switches openbox's workspace.
  for y in $(seq 120 40 600); do
    for x in 260 380 520 640; do
      xdotool mousemove --window "$sheet" $x $y
      xdotool click --repeat 3 5
      xdotool click --repeat 2 4
    done
  done
  grab settings-after-wheel
  xdotool windowactivate --sync "$sheet" 2>/dev/null
  xdotool key Escape
  # The sheet goes after every wheel turn sent before the Esc has been handled.
  awaitGone "$sheet" || echo "NOTE: the settings sheet stayed open after Esc"
fi
after=$(allSettings)
check '[ "$before" = "$after" ]' "a wheel over the General page leaves every setting as it was"

# About shows the icon, the name and the version.
kill -0 $pid 2>/dev/null || { echo "FAIL: the application ended under the settings sheet"; failed=1; }
xdotool key alt+h
awaitPopup >/dev/null
xdotool key a
about=$(dialogNamed '^About Wrenloft$') || about=""
check '[ -n "$about" ]' "Help > About Wrenloft opens the About box"
if [ -n "$about" ]; then
  awaitDrawn "$about"
  grab about
  xdotool key Escape
  awaitGone "$about"
fi

# The dark look: the settings sheet, "What's New" and help windows.
quit
python3 - "$defaults" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
data["settings.appearanceMode"] = "dark"
json.dump(data, open(sys.argv[1], "w"))
PY
startApplication
id=$(named '^(Wrenloft|New 1|chapter)') || { echo "FAIL: no window in the dark"; exit 1; }
activateWindow
awaitDrawn
xdotool key ctrl+comma
sheet=$(dialogNamed '^Settings$') || sheet=""
if [ -n "$sheet" ]; then
  heading=$(readableIn settings-dark "$sheet" 20 20 120 30 6 6)
  check 'python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) >= 4.5 else 1)" $heading' "the dark sheet's heading reads (contrast $heading)"
  xdotool key Escape
  awaitGone "$sheet"
else
  grab settings-dark
fi
xdotool key alt+h
awaitPopup >/dev/null
xdotool key n
news=$(dialogNamed "^What's New\$") || news=""
check '[ -n "$news" ]' "Help > What's New opens its window"
if [ -n "$news" ]; then
  heading=$(readableIn whats-new-dark "$news" 24 22 200 30 4 4)
  contentAt "$news"
  paper=$("$probe" pixel "$shots/whats-new-dark.png" $((X + 4)) $((Y + 4)))
  check 'python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) >= 4.5 and sum(map(int, sys.argv[2:])) < 200 else 1)" $heading $paper' "What's New is dark with a readable heading (contrast $heading, paper $paper)"
fi
# The menus are the document window's: it takes the keyboard back from "What's New" first.
activateWindow "$id"
xdotool key alt+h
awaitPopup >/dev/null
xdotool key w
help=$(dialogNamed '^Wrenloft Help$') || help=""
check '[ -n "$help" ]' "Help > Wrenloft Help opens the help window"
[ -n "$help" ] && awaitDrawn "$help"
grab help-dark
# Esc and Ctrl+W close the focused help, "What's New" and notices windows, and only them.
closes() {
  activateWindow "$2"
  xdotool key "$1"
  awaitGone "$2"
}
[ -n "$help" ] && check 'closes Escape "$help"' "Esc closes the help window"
for key in Escape ctrl+w; do
  for entry in "n:^What's New\$" "w:^Wrenloft Help\$" "o:^Open Source Notices\$"; do
    xdotool windowactivate --sync "$id" 2>/dev/null
    xdotool key alt+h
    awaitPopup >/dev/null
    xdotool key "${entry%%:*}"
    shown=$(dialogNamed "${entry#*:}") || shown=""
    check '[ -n "$shown" ] && closes $key "$shown"' "$key closes the window ${entry#*:}"
  done
done
check 'xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$id"' "the document window stays open"
finish
pass "menus by keyboard, open panel, calm settings, About, scroll bar, spelling and the dark windows; screenshots in $shots"
