#!/bin/bash
# The browser beside the draft in the real application under a virtual X server: Ctrl+Alt+B shows
# the start page beside the editor; an address typed into the address field loads the loopback
# server's page behind the content filters, whose blocked domain is never asked for; Ctrl+B in a
# field of the page reaches the page and leaves the document alone; hiding and showing the
# browser keeps the page without loading it again; wheeling down over the page folds the controls
# into the slim bar and pointing at it unfolds them. The OpenGL driver the browser draws with is
# loaded for the page, never at launch. Screenshots go to <shots>.
# Usage: browser_acceptance.sh <wrenloft executable> <shots folder>
source "$(dirname "$0")/app_session.sh"
appSession browser "$1" "$2" Xvfb xdotool import python3
sealHome
browserDefaults
startPageServer

virtualDisplay 1200x800x24
export QTWEBENGINE_DISABLE_SANDBOX=1
launch
focusWindow 1200 800
sleep 3
# An OpenGL driver's library (Mesa's *_dri.so, or a vendor's libGLX_*) in the process.
opengl_driver() { grep -E -m 1 -o '[^/]*(_dri\.so|libGLX_[a-z]+\.so)[^ ]*$' /proc/$pid/maps; }
driver=$(opengl_driver) && fail "the OpenGL driver ($driver) was loaded before the browser was shown"
# The address field: the second row of the browser's controls, at the right of the window.
geometry=$(xdotool getwindowgeometry --shell "$id")
eval "$geometry"
afterChangeIn $((X + WIDTH - 400)) $((Y + 40)) 380 200 xdotool key ctrl+alt+b || fail "ctrl+alt+b did not show the browser"
shot browser-start-page
xdotool mousemove $(( X + WIDTH - 200 )) $(( Y + ${ADDRESS_ROW:-77} )) click 1
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 10 -- "http://www.site.localhost:$port/"
xdotool key Return
for _ in $(seq 1 150); do
  [ "$(requests cdn.localhost)" -ge 1 ] && break
  sleep 0.2
done
sleep 1
shot browser-page
[ "$(requests www.site.localhost)" -ge 1 ] || fail "the page was never requested"
[ "$(requests cdn.localhost)" -ge 1 ] || fail "the page's allowed script was never requested"
[ "$(requests ads.localhost)" = 0 ] || fail "the blocked domain was requested"
opengl_driver >/dev/null || fail "the page was drawn without the browser's OpenGL context"
# Ctrl+B in the page's field goes to the page; the document stays as it was.
before=$(savedState)
xdotool mousemove $(( X + WIDTH - 300 )) $(( Y + 230 )) click 1
sleep 0.5
xdotool type --delay 10 -- "abc"
xdotool key ctrl+b
waitUntil 10 grep -q '"/bold-key"' "$requestsLog" || fail "the page never saw Ctrl+B"
sleep 4.5
after=$(savedState)
[ "$after" = "$before" ] || fail "Ctrl+B in the page changed the document: $after"
pages=$(requests www.site.localhost)
xdotool key ctrl+alt+b
sleep 0.5
shot browser-hidden
xdotool key ctrl+alt+b
sleep 1
shot browser-shown-again
[ "$(requests www.site.localhost)" = "$pages" ] || fail "showing the browser again loaded the page again"
# Wheeling down over the page folds the controls into the slim bar; pointing at the bar unfolds them.
xdotool mousemove $(( X + WIDTH - 300 )) $(( Y + 400 ))
xdotool click 5 click 5 click 5
# Whether a screenshot taken now differs from the one given: changedFrom <earlier> <name>.
changedFrom() { shotNow "$2"; picturesDiffer "$shots/$1.png" "$shots/$2.png"; }
waitUntil 10 changedFrom browser-shown-again browser-folded || fail "wheeling down did not fold the controls"
# The slim bar is the browser's top row, under the menu bar.
xdotool mousemove $(( X + WIDTH - 300 )) $(( Y + 30 ))
waitUntil 10 changedFrom browser-folded browser-unfolded || fail "pointing at the slim bar did not unfold the controls"
[ "$(requests ads.localhost)" = 0 ] || fail "the blocked domain was requested"
quitAndWait
echo "PASS: the start page showed, the page loaded behind the filters, ads.localhost was never asked for; screenshots in $shots"
