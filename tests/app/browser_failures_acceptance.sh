#!/bin/bash
# The browser's engine failing under a writer's document, in the real application under a virtual X
# server with openbox (when it is installed), each run with a Markdown file opened at launch:
#   1. as root without the engine's sandbox switch (through a user namespace that maps the user to
#      root when the test itself is not root), in the light look: loading a page starts no engine,
#      the pane says why in its message line and the log says it too;
#   2. with the sandbox switch, in the dark look: the page's render process is killed under the
#      shown page; the pane says the page stopped responding, and Reload brings the page back;
#   3. on a display without OpenGL, with no EGL driver either: the page shows as OpenGL drew it.
# In the first two the window stays, the file on disk is byte for byte what it was, and the editor
# still holds the text (a sentence typed afterwards lands after it in the autosave). Screenshots of
# the messages go to <shots>.
# Usage: browser_failures_acceptance.sh <wrenloft executable> <shots folder>
source "$(dirname "$0")/app_session.sh"
appSession browser-failures "$1" "$2" Xvfb xdotool xwininfo import convert python3
# One copy of the document for each run: the draft each run leaves beside it is that run's own.
for run in root crash nogl; do
  mkdir -p "$work/$run/docs"
  printf '# Chapter One\n\nThe lamp was still lit when she came down the stairs.\n' >"$work/$run/docs/novel.md"
done
original=$(sha256sum <"$work/root/docs/novel.md")

# As root, or as the root of a user namespace of our own; neither: the first run cannot be shown.
as_root=
if [ "$(id -u)" != 0 ]; then
  as_root=skip
  unshare --user --map-root-user true 2>/dev/null && as_root=unshare
fi

startPageServer
unset QTWEBENGINE_DISABLE_SANDBOX QTWEBENGINE_CHROMIUM_FLAGS

# The window stays: the process runs and still shows a window (Qt makes the window anew when the
# first page view joins it, so whatever its id).
shown() {
  kill -0 "$pid" 2>/dev/null || fail "the application ended: $1"
  [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ] || fail "the window is gone: $1"
}
# A fresh home for each run (its own folders, the filters with ads.localhost blocked and no update
# checks, and the look given) and a log of its own: homeFor <run> <look>. Sets $document.
homeFor() {
  sealHome "$1/home"
  browserDefaults "{\"settings.appearanceMode\": \"$2\"}"
  document="$work/$1/docs/novel.md"
  : >"$work/app.log"
}
# The launched window at 1200x800 with the keyboard, and its client area's place on the screen in
# X, Y, WIDTH and HEIGHT (xdotool's counts openbox's frame twice).
placeWindow() {
  xdotool windowsize "$id" 1200 800
  activateWindow
  awaitDrawn
  eval "$(xwininfo -id "$id" | awk -F: '/Absolute upper-left X/ {print "X=" $2} /Absolute upper-left Y/ {print "Y=" $2}
                                        /Width/ {print "WIDTH=" $2} /Height/ {print "HEIGHT=" $2}' | tr -d ' ')"
}
# Pixels that differ between two screenshots inside the browser pane's rows from y0 to y1 of the
# window: changed <first> <second> <y0> <y1> [<first's window X> <first's window Y>]. The second
# shot is of the window now placed; the first may be of an earlier run's window, which openbox may
# have put elsewhere.
changed() {
  python3 - "$shots/$1.png" "$shots/$2.png" $((X + WIDTH - 400)) $((Y + $3)) $((X + WIDTH - 20)) $((Y + $4)) \
    $(( ${5:-$X} - X )) $(( ${6:-$Y} - Y )) <<DIFF
import sys
sys.path.insert(0, "$here")
import screenshot_pixels
(w, h, a), (_, _, b) = screenshot_pixels.read(sys.argv[1], True), screenshot_pixels.read(sys.argv[2], True)
x0, y0, x1, y1, dx, dy = map(int, sys.argv[3:9])
print(sum(1 for y in range(y0, y1) for x in range(x0, x1) if abs(a[(y + dy) * w + x + dx] - b[y * w + x]) > 24))
DIFF
}
# Takes screenshot <second> until more (or fewer) than <count> pixels of the rows given differ
# from <first>, up to 20 s, the last count in $pixels: changedUntil <first> <second> <y0> <y1>
# more|fewer <count> [<first's window X> <first's window Y>].
changedUntil() {
  local first=$1 second=$2 y0=$3 y1=$4 how=$5 count=$6
  shift 6
  for _ in $(seq 1 40); do
    shotNow "$second"
    pixels=$(changed "$first" "$second" "$y0" "$y1" "$@")
    if [ "$how" = more ]; then [ "$pixels" -gt "$count" ] && return 0; else [ "$pixels" -lt "$count" ] && return 0; fi
    sleep 0.5
  done
  return 1
}
# Whether the application's log has a line that starts with the text given (a pattern of grep).
logged() { grep -q "^$1" "$work/app.log"; }
openPage() {
  afterChangeIn $((X + WIDTH - 400)) $((Y + 40)) 380 200 xdotool key ctrl+alt+b || fail "ctrl+alt+b did not show the browser"
  # The address field: the second row of the browser's controls, at the right of the window.
  xdotool mousemove $((X + WIDTH - 200)) $((Y + 77)) click 1
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 10 -- "http://www.site.localhost:$port/"
  shotNow "$1"
  xdotool key Return
}
# The file is what it was, and the editor still holds its text: a sentence typed at its end is
# all that is new in the autosave.
untouched() {
  [ "$(sha256sum <"$document")" = "$original" ] || fail "$1: the file on disk changed"
  xdotool mousemove $((X + 200)) $((Y + 300)) click 1
  sleep 0.5
  xdotool key ctrl+End
  xdotool type --delay 30 -- "Still here."
  awaitSaved "Still here." || fail "$1: the words typed were never saved"
  python3 - "$data" "$document" <<TEXT || fail "$1: the editor's text is not the document's"
import subprocess, sys
state = subprocess.run([sys.executable, "$here/writer_saved_state.py", sys.argv[1]], capture_output=True,
                       text=True).stdout
body = state.rsplit("|", 1)[0]
original = open(sys.argv[2], encoding="utf-8").read()
print("the editor holds:", repr(body))
sys.exit(0 if body.replace("Still here.", "") in (original, original.rstrip("\n")) and "Still here." in body else 1)
TEXT
}
# Waits for the page and its allowed script to be asked for once more than before.
pageLoaded() {
  local pages=$(requests www.site.localhost) scripts=$(requests cdn.localhost)
  "$@"
  for _ in $(seq 1 150); do
    [ "$(requests cdn.localhost)" -gt "$scripts" ] && break
    sleep 0.2
  done
  [ "$(requests www.site.localhost)" -gt "$pages" ] || fail "the page was never requested"
  sleep 2
}

virtualDisplay 1400x900x24
startWindowManager

# 1. Root without the sandbox switch.
if [ "$as_root" = skip ]; then
  echo "note: this user cannot act as root here (no user namespaces): the run as root is skipped"
else
  homeFor root light
  if [ "$as_root" = unshare ]; then
    # unshare is what starts, and runs the program as the namespace's root.
    wrenloft="$app"
    app=unshare
    launch --user --map-root-user "$wrenloft" "$document"
    app="$wrenloft"
  else
    launch "$document"
  fi
  placeWindow
  pages=$(requests www.site.localhost)
  openPage browser-root-typed
  waitUntil 20 logged "Wrenloft Browser can.t start because Wrenloft is running as the root user" ||
    fail "the log does not say why the browser cannot start"
  changedUntil browser-root-typed browser-root-refused 100 170 more 1500
  refused=$pixels
  shown "loading a page as root"
  [ -z "$(pgrep -P "$pid" -f QtWebEngineProcess)" ] || fail "the engine was started"
  [ "$(requests www.site.localhost)" = "$pages" ] || fail "the page was requested"
  echo "as root: $refused pixels changed below the controls"
  [ "$refused" -gt 1500 ] || fail "no message shows below the browser's controls ($refused pixels changed)"
  untouched "as root"
  shown "typing after the refusal"
  quitAndWait
  [ "$(sha256sum <"$document")" = "$original" ] || fail "quitting wrote the file"
fi

# 2. The render process killed under the shown page.
homeFor crash dark
QTWEBENGINE_DISABLE_SANDBOX=1 launch "$document"
placeWindow
pageLoaded openPage browser-crash-typed
shotNow browser-crash-page
pageX=$X pageY=$Y
renderers=
for zygote in $(pgrep -P "$pid" -f 'type=zygote'); do renderers="$renderers $(pgrep -P "$zygote")"; done
[ -n "${renderers// }" ] || fail "no render process under the page"
kill -KILL $renderers
waitUntil 20 logged "Wrenloft Browser: a page's render process ended" || fail "the log does not tell of the render process"
changedUntil browser-crash-page browser-crash-stopped 110 180 more 1500
stopped=$pixels
shown "the render process was killed"
echo "render process killed: $stopped pixels changed over the page"
[ "$stopped" -gt 1500 ] || fail "no message shows over the page ($stopped pixels changed)"
# Reload: the third button of the address row.
pageLoaded xdotool mousemove $((X + WIDTH - 333)) $((Y + 77)) click 1
changedUntil browser-crash-page browser-crash-reloaded 110 180 fewer 300
back=$pixels
shown "reloading after the crash"
echo "reloaded: $back pixels differ from the page before the kill"
[ "$back" -lt 300 ] || fail "the page did not come back in place of the message ($back pixels differ)"
untouched "after the crash"
quitAndWait
[ "$(sha256sum <"$document")" = "$original" ] || fail "quitting wrote the file"

# 3. No OpenGL at all (a display without GLX, and EGL finds no driver): the page shows as it did
#    where OpenGL drew it.
XVFB_OPTIONS="-extension GLX" virtualDisplay 1400x900x24
startWindowManager
homeFor nogl dark
QTWEBENGINE_DISABLE_SANDBOX=1 __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json launch "$document"
placeWindow
pageLoaded openPage browser-nogl-typed
changedUntil browser-crash-page browser-nogl-page 150 260 fewer 300 "$pageX" "$pageY"
differ=$pixels
shown "showing a page without OpenGL"
grep -q "Cannot create platform OpenGL context" "$work/app.log" || fail "OpenGL was there after all"
echo "without OpenGL: $differ pixels differ from the page OpenGL drew"
[ "$differ" -lt 300 ] || fail "the page does not show without OpenGL ($differ pixels differ)"
quitAndWait
echo "PASS: the window stayed and said why, as root and after a killed render process, and the document stayed as it was;"
echo "      without OpenGL the page showed; screenshots in $shots"
