#!/bin/bash
# The bottom bar at the window's default size, in the real application under a virtual X server
# (with openbox when it is installed): a status message longer than its place shows whole over
# the bar while it is new, and typing meanwhile reaches the text; the writing timer's popover in
# the dark and light looks, its statuses, symbols and check box measured from its pixels.
# Screenshots are left in <shots> for the reviewer.
# Usage: bottom_bar_acceptance.sh <wrenloft executable> <wl_screen_probe> <shots folder>
source "$(dirname "$0")/app_session.sh"
appSession bottom-bar "$1" "$3" Xvfb xdotool xwininfo convert python3
probe="$2"
sealHome
export HOME="$work"
mkdir -p "$work/docs"
chapter="$work/docs/the-long-winter-of-the-lighthouse-keeper.md"
printf '# The Long Winter\n\nThe lamp was lit at four.\n' >"$chapter"
writeDefaults '{"view.isShowingPreview": false, "view.isShowingNotes": false}'

virtualDisplay 1400x900x24
startWindowManager

pixels() { python3 "$here/bottom_bar_pixels.py" "$@"; }
grab() { "$probe" grab "$shots/$1.png"; }
# The window's bottom-left corner and width on the screen: sets $left, $bottom and $span.
measureWindow() {
  eval "$(xwininfo -id "$id" | awk '/Absolute upper-left X/ { print "left=" $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { print "span=" $NF } /Height:/ { print "bottom=" y + $NF }')"
}
# The widest run of ink along the bar in a fresh screenshot <name>.
widestRun() { grab "$1" && pixels widest "$shots/$1.png" "$left" "$bottom" "$span"; }
# Waits until the widest run is at least (or, with "below", under) a width: runAtLeast <px> <name>.
runAtLeast() { local run; run=$(widestRun "$2"); echo "$run" >"$work/run"; [ "$run" -ge "$1" ]; }
runBelow() { local run; run=$(widestRun "$2"); echo "$run" >"$work/run"; [ "$run" -lt "$1" ]; }

# At the default size the message of the opening, "Opened the-long-…-keeper.md.", is far wider
# than its place beside the timer; while it is new it shows whole over the bar.
launch "$chapter"
activateWindow
measureWindow
[ "$span" -le 1100 ] || fail "the window opened $span pixels wide, wider than its default"
waitUntil 30 runAtLeast 280 status-whole || fail "the opening's message never showed whole (widest run $(cat "$work/run")px)"
pass "the opening's message shows whole over the bar ($(cat "$work/run")px of text)"
# Then its place shows it cut short, and the controls it covered come back.
waitUntil 30 runBelow 200 status-settled || fail "the whole message stayed over the bar ($(cat "$work/run")px)"

# A command's message while the writer types: the message shows whole and every key lands.
xdotool key ctrl+End
xdotool key ctrl+s
savePanel() { dialog=$(xdotool search --onlyvisible --pid "$pid" --name '^Save' 2>/dev/null | head -1); [ -n "$dialog" ]; }
waitUntil 10 savePanel || fail "Ctrl+S showed no save panel"
# The panel proposes the Markdown file's own folder and name: accepting it saves beside it.
activateWindow "$dialog"
waitUntil 5 bash -c "[ \"\$(xdotool getactivewindow)\" = $dialog ]"
xdotool key Return
waitUntil 20 test -e "$work/docs/the-long-winter-of-the-lighthouse-keeper.wrenloft" ||
  fail "Save As did not write the project beside the Markdown file"
activateWindow
typeText " The keeper wrote on."
waitUntil 20 runAtLeast 125 status-saved || fail "the save's message never showed whole ($(cat "$work/run")px)"
waitUntil 20 bash -c "python3 '$here/writer_saved_state.py' '$data' | grep -qF 'The keeper wrote on.'" ||
  fail "typing under the message did not reach the text"
pass "the save's message shows whole while the writer types, and every key lands"

# The writing timer's popover in both looks.
# The timer runs once the writer has typed; the seconds that change between two screenshots are
# where it is.
# Anything else that changed (a message coming or going) makes the later screenshot the new base.
ticking() {
  grab "bar-$1-later"
  pixels ticking "$shots/bar-$1.png" "$left" "$bottom" "$span" "$shots/bar-$1-later.png" >"$work/ticking" 2>/dev/null &&
    return 0
  mv "$shots/bar-$1-later.png" "$shots/bar-$1.png"
  return 1
}
# The popover's window: the one of the application 300 pixels wide. Sets $popover.
popoverShown() {
  popover=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | while read -r w; do
    eval "$(xdotool getwindowgeometry --shell "$w")"; [ "$WIDTH" -eq 300 ] && echo "$w"; done | tail -1)
  [ -n "$popover" ]
}
# Measures the shown popover into $work/readings; true when every reading is 4.5:1 or better.
popoverReads() {
  grab "timer-popover-$1"
  eval "$(xwininfo -id "$popover" | awk '/Absolute upper-left X/ { print "PX=" $NF } /Absolute upper-left Y/ { print "PY=" $NF }
    /Width:/ { print "PW=" $NF } /Height:/ { print "PH=" $NF }')"
  pixels popover "$shots/timer-popover-$1.png" "$PX" "$PY" "$PW" "$PH" >"$work/readings" 2>/dev/null || return 1
  python3 -c "import sys; sys.exit(0 if all(float(line.split()[1]) >= 4.5 for line in open(sys.argv[1])) else 1)" \
    "$work/readings"
}
popoverCheck() {
  local look="$1" tx ty
  waitUntil 20 runBelow 125 "bar-$look" || fail "a message still covers the $look bar"
  waitUntil 10 ticking "$look" || fail "no running timer in the $look bar"
  read -r tx ty <"$work/ticking"
  xdotool mousemove "$tx" "$ty" click 1
  waitUntil 10 popoverShown || fail "the timer's popover did not open in the $look look"
  waitUntil 10 popoverReads "$look" ||
    fail "in the $look look the popover reads at less than 4.5:1: $(tr '\n' ' ' <"$work/readings")"
  pass "the $look popover reads: $(tr '\n' ' ' <"$work/readings")"
  xdotool key Escape
}
popoverCheck light
quit
python3 - "$defaults" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
data["settings.appearanceMode"] = "dark"
json.dump(data, open(sys.argv[1], "w"))
PY
launch
activateWindow
measureWindow
waitUntil 30 bash -c "grab() { '$probe' grab \"\$1\"; }; grab '$shots/dark-ready.png'; [ \$(python3 -c \"
import sys; sys.path.insert(0, '$here'); import screenshot_pixels
w, h, d = screenshot_pixels.read('$shots/dark-ready.png', grey=True)
print(d[($bottom - 60) * w + $left + $span // 2])\") -lt 80 ]" || fail "the window did not turn dark"
typeText " Night."
popoverCheck dark
alive "after the dark popover"
quit
pass "the bottom bar's message and the timer's popover; screenshots in $shots"
