#!/bin/bash
# The real application under a virtual X server, as a writer meets it: a second launch hands
# its document to the first and exits 0; after SIGTERM a relaunch shows that document at the
# same window size. Usage: launch_acceptance.sh <wrenloft executable>
source "$(dirname "$0")/app_session.sh"
appSession launch "$1" "" Xvfb xdotool
sealHome
mkdir -p "$work/docs"
printf '# Notes\n\nSome words in the notes file.\n' >"$work/docs/notes.md"
virtualDisplay 1600x1000x24

startApplication
awaitTitledWindow '(Wrenloft|New 1)' || fail "the first launch shows no window"
(cd "$work/docs" && "$app" notes.md >>"$work/app.log" 2>&1) || fail "the second launch did not exit 0"
awaitTitledWindow notes || fail "the first instance did not open notes.md"
# A size of the writer's own, so that the relaunch shows the saved frame, not the default one.
xdotool windowsize "$id" 1234 777
geometry() { xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p'; }
resized() { [ "$(geometry)" = 1234x777 ]; }
waitUntil 10 resized
size=$(geometry)
quit || fail "SIGTERM did not end the first instance cleanly"
startApplication
awaitTitledWindow notes || { quit; fail "the relaunch does not show notes"; }
again=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')
quit
[ "$size" = "1234x777" ] || fail "the window was not resized ($size)"
[ "$size" = "$again" ] || fail "the window came back at $again, not $size"
pass "notes at $size"
