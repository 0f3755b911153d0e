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
# The newest visible window of the application whose name matches, waiting up to 10 s.
named() {
  for _ in $(seq 1 50); do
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
# The x of the left edge of the last popup (a menu) the application shows, or nothing.
popupX() {
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$w" = "$id" ] && continue
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" -lt 600 ] && [ "$HEIGHT" -gt 40 ] && echo "$X"
  done | tail -1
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
sleep 2
eval "$(xdotool getwindowgeometry --shell "$id")"
WX=$X; WY=$Y; WW=$WIDTH; WH=$HEIGHT

# Menus by keyboard: F10 opens File and Right reaches Edit; Alt+F opens File.
xdotool key F10
sleep 0.8
fileX=$(popupX)
grab menus-f10-file
xdotool key Right
sleep 0.8
editX=$(popupX)
grab menus-f10-edit
escapeMenu
xdotool key Escape
sleep 0.5
check '[ -n "$fileX" ] && [ "$fileX" -lt $((WX + 60)) ]' "F10 opens File (menu at x=$fileX)"
check '[ -n "$editX" ] && [ -n "$fileX" ] && [ "$editX" -gt "$fileX" ]' "Right moves to Edit (menu at x=$editX)"
xdotool key alt+f
sleep 0.8
altX=$(popupX)
grab menus-alt-f
# The first Esc closes the menu, the second leaves the menu bar.
escapeMenu
xdotool key Escape
sleep 0.5
check '[ -n "$altX" ] && [ "$altX" = "$fileX" ]' "Alt+F opens File (menu at x=$altX)"

# The editor: enough lines to scroll, and a misspelling at the start.
xdotool type --delay 8 "I saw teh cat."
for n in $(seq 1 60); do xdotool key Return; xdotool type --delay 2 "Line $n of the long draft."; done
xdotool key ctrl+Home
sleep 3
grab editor-scroll-bar
right=$((WX + WW - 1))
row=$((WY + WH / 2))
paper=$("$probe" pixel "$shots/editor-scroll-bar.png" $((WX + 8)) $row)
# The rightmost pixel of the middle row that is not paper is the scroll bar's.
bar=$(python3 - "$probe" "$shots/editor-scroll-bar.png" $((WX + WW - 40)) $right $row $paper <<'PY'
import subprocess, sys
probe, png, x0, x1, y, r, g, b = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), *map(int, sys.argv[6:9])
last = -1
for x in range(x0, x1 + 1):
    pr, pg, pb = map(int, subprocess.check_output([probe, "pixel", png, str(x), str(y)]).split())
    if abs(pr - r) + abs(pg - g) + abs(pb - b) > 24: last = x
print(last)
PY
)
check '[ "$bar" -ge $((right - 2)) ]' "the scroll bar lies at the editor area's right edge (bar ends at x=$bar, edge at $right)"

# Spelling: the context menu on "teh" offers "the" first; choosing it corrects the word.
xdotool key ctrl+Home Right Right Right Right Right Right Right
sleep 2.5
xdotool key Menu
sleep 1
grab spelling-menu
xdotool key Down Return
sleep 4
check '[ -n "$(body "I saw the cat.")" ]' "choosing the first suggestion corrects teh to the"

# The open panel: its first filter offers every type; a Markdown file opens from it.
xdotool key ctrl+o
dialog=$(named '^Open') || dialog=""
check '[ -n "$dialog" ]' "Ctrl+O shows the open panel"
if [ -n "$dialog" ]; then
  sleep 1
  xdotool type --delay 20 "$work/docs/"
  xdotool key Return
  sleep 1
  grab open-panel
  xdotool type --delay 20 "chapter.md"
  xdotool key Return
  sleep 3
fi
check 'named "^chapter" >/dev/null' "chapter.md opened from the panel"

# Settings: a wheel over the General page changes nothing.
before=$(allSettings)
xdotool key ctrl+comma
sheet=$(named '^Settings$') || sheet=""
check '[ -n "$sheet" ]' "the settings sheet's window is titled Settings"
if [ -n "$sheet" ]; then
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$sheet")"
  # Inside the sheet only: a wheel over the desktop switches openbox's workspace.
  for y in $(seq 120 40 600); do
    for x in 260 380 520 640; do
      xdotool mousemove --window "$sheet" $x $y
      xdotool click --repeat 3 5
      xdotool click --repeat 2 4
    done
  done
  sleep 1
  grab settings-after-wheel
  xdotool windowactivate --sync "$sheet" 2>/dev/null
  xdotool key Escape
  sleep 0.5
fi
after=$(allSettings)
check '[ "$before" = "$after" ]' "a wheel over the General page leaves every setting as it was"

# About shows the icon, the name and the version.
kill -0 $pid 2>/dev/null || { echo "FAIL: the application ended under the settings sheet"; failed=1; }
xdotool key alt+h
sleep 0.5
xdotool key a
about=$(named '^About Wrenloft$') || about=""
check '[ -n "$about" ]' "Help > About Wrenloft opens the About box"
sleep 0.5
grab about
[ -n "$about" ] && xdotool key Escape
sleep 0.5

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
sleep 10
xdotool key ctrl+comma
sheet=$(named '^Settings$') || sheet=""
sleep 1
grab settings-dark
if [ -n "$sheet" ]; then
  contentAt "$sheet"
  heading=$("$probe" contrast "$shots/settings-dark.png" $((X + 20)) $((Y + 20)) 120 30 $((X + 6)) $((Y + 6)))
  check 'python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) >= 4.5 else 1)" $heading' "the dark sheet's heading reads (contrast $heading)"
  xdotool key Escape
  sleep 0.5
fi
xdotool key alt+h
sleep 0.5
xdotool key n
news=$(named "^What's New\$") || news=""
check '[ -n "$news" ]' "Help > What's New opens its window"
sleep 1
grab whats-new-dark
if [ -n "$news" ]; then
  contentAt "$news"
  heading=$("$probe" contrast "$shots/whats-new-dark.png" $((X + 24)) $((Y + 22)) 200 30 $((X + 4)) $((Y + 4)))
  paper=$("$probe" pixel "$shots/whats-new-dark.png" $((X + 4)) $((Y + 4)))
  check 'python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) >= 4.5 and sum(map(int, sys.argv[2:])) < 200 else 1)" $heading $paper' "What's New is dark with a readable heading (contrast $heading, paper $paper)"
fi
xdotool key alt+h
sleep 0.5
xdotool key w
help=$(named '^Wrenloft Help$') || help=""
check '[ -n "$help" ]' "Help > Wrenloft Help opens the help window"
sleep 1
grab help-dark
# Esc and Ctrl+W close the focused help, "What's New" and notices windows, and only them.
closes() {
  activateWindow "$2"
  sleep 0.3
  xdotool key "$1"
  for _ in $(seq 1 25); do
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$2" || return 0
    sleep 0.2
  done
  return 1
}
[ -n "$help" ] && check 'closes Escape "$help"' "Esc closes the help window"
for key in Escape ctrl+w; do
  for entry in "n:^What's New\$" "w:^Wrenloft Help\$" "o:^Open Source Notices\$"; do
    xdotool windowactivate --sync "$id" 2>/dev/null
    sleep 0.3
    xdotool key alt+h
    sleep 0.5
    xdotool key "${entry%%:*}"
    shown=$(named "${entry#*:}") || shown=""
    check '[ -n "$shown" ] && closes $key "$shown"' "$key closes the window ${entry#*:}"
  done
done
check 'xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$id"' "the document window stays open"
finish
pass "menus by keyboard, open panel, calm settings, About, scroll bar, spelling and the dark windows; screenshots in $shots"
