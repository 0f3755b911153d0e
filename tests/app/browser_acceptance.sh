#!/bin/bash
# The browser beside the draft in the real application under a virtual X server: Ctrl+Alt+B shows
# the start page beside the editor; an address typed into the address field loads the loopback
# server's page behind the content filters, whose blocked domain is never asked for; Ctrl+B in a
# field of the page reaches the page and leaves the document alone; hiding and showing the
# browser keeps the page without loading it again; wheeling down over the page folds the controls
# into the slim bar and pointing at it unfolds them. The OpenGL driver the browser draws with is
# loaded for the page, never at launch. Screenshots go to <shots>.
# Usage: browser_acceptance.sh <wrenloft executable> <shots folder>
set -u
app="$1"
shots="$2"
for tool in Xvfb xdotool import python3; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup installs it)"; exit 1; }
done
mkdir -p "$shots"
work=$(mktemp -d /tmp/wrenloft-browser-XXXXXX)
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/browser_support.sh"
mkdir -p "$work"/{data,config/Wrenloft,cache,runtime}
chmod 700 "$work/runtime"
browser_defaults "$work/config/Wrenloft/defaults.json"
start_page_server "$work"

cat > "$work/scenario.sh" <<SCENARIO
#!/bin/bash
set -u
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime" QT_FONT_DPI=96 QTWEBENGINE_DISABLE_SANDBOX=1
unset WRENLOFT_UNIT_TEST QT_QPA_PLATFORM
fail() { echo "FAIL: \$1"; echo "--- the end of the application log:"; tail -n 20 "$work/app.log"; exit 1; }
source "$here/browser_support.sh"
requests_log="$requests_log"
"$app" >>"$work/app.log" 2>&1 &
pid=\$!
await_window "\$pid" || fail "no window"
xdotool windowsize "\$id" 1200 800
xdotool windowfocus --sync "\$id" 2>/dev/null || true
sleep 3
# An OpenGL driver's library (Mesa's *_dri.so, or a vendor's libGLX_*) in the process.
opengl_driver() { grep -E -m 1 -o '[^/]*(_dri\.so|libGLX_[a-z]+\.so)[^ ]*\$' /proc/\$pid/maps; }
driver=\$(opengl_driver) && fail "the OpenGL driver (\$driver) was loaded before the browser was shown"
xdotool key ctrl+alt+b
sleep 3
import -window root "$shots/browser-start-page.png"
# The address field: the second row of the browser's controls, at the right of the window.
geometry=\$(xdotool getwindowgeometry --shell "\$id")
eval "\$geometry"
xdotool mousemove \$(( X + WIDTH - 200 )) \$(( Y + ${ADDRESS_ROW:-77} )) click 1
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 10 -- "http://www.site.localhost:$port/"
xdotool key Return
for _ in \$(seq 1 150); do
  [ "\$(requests cdn.localhost)" -ge 1 ] && break
  sleep 0.2
done
sleep 2
import -window root "$shots/browser-page.png"
[ "\$(requests www.site.localhost)" -ge 1 ] || fail "the page was never requested"
[ "\$(requests cdn.localhost)" -ge 1 ] || fail "the page's allowed script was never requested"
[ "\$(requests ads.localhost)" = 0 ] || fail "the blocked domain was requested"
opengl_driver >/dev/null || fail "the page was drawn without the browser's OpenGL context"
# Ctrl+B in the page's field goes to the page; the document stays as it was.
before=\$(python3 "$here/writer_saved_state.py" "$work/data")
xdotool mousemove \$(( X + WIDTH - 300 )) \$(( Y + 218 )) click 1
sleep 0.5
xdotool type --delay 10 -- "abc"
xdotool key ctrl+b
for _ in \$(seq 1 50); do
  grep -q '"/bold-key"' "$work/requests.log" && break
  sleep 0.2
done
grep -q '"/bold-key"' "$work/requests.log" || fail "the page never saw Ctrl+B"
sleep 4.5
after=\$(python3 "$here/writer_saved_state.py" "$work/data")
[ "\$after" = "\$before" ] || fail "Ctrl+B in the page changed the document: \$after"
pages=\$(requests www.site.localhost)
xdotool key ctrl+alt+b
sleep 1.5
import -window root "$shots/browser-hidden.png"
xdotool key ctrl+alt+b
sleep 2
import -window root "$shots/browser-shown-again.png"
[ "\$(requests www.site.localhost)" = "\$pages" ] || fail "showing the browser again loaded the page again"
# Wheeling down over the page folds the controls into the slim bar; pointing at the bar unfolds them.
xdotool mousemove \$(( X + WIDTH - 300 )) \$(( Y + 400 ))
xdotool click 5 click 5 click 5
sleep 1
import -window root "$shots/browser-folded.png"
cmp -s "$shots/browser-shown-again.png" "$shots/browser-folded.png" && fail "wheeling down did not fold the controls"
# The slim bar is the browser's top row, under the menu bar.
xdotool mousemove \$(( X + WIDTH - 300 )) \$(( Y + 30 ))
sleep 1
import -window root "$shots/browser-unfolded.png"
cmp -s "$shots/browser-folded.png" "$shots/browser-unfolded.png" && fail "pointing at the slim bar did not unfold the controls"
[ "\$(requests ads.localhost)" = 0 ] || fail "the blocked domain was requested"
kill -TERM \$pid; wait \$pid 2>/dev/null
echo "PASS: the start page showed, the page loaded behind the filters, ads.localhost was never asked for; screenshots in $shots"
SCENARIO
chmod +x "$work/scenario.sh"
"$here/virtual_display.sh" 1200x800x24 "$work/scenario.sh"
