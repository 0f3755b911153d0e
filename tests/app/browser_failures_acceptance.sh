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
set -u
app="$(realpath "$1")"
shots="$2"
for tool in Xvfb xdotool xwininfo import convert python3; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup installs it)"; exit 1; }
done
mkdir -p "$shots"
work=$(mktemp -d /tmp/wrenloft-browser-failures-XXXXXX)
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/browser_support.sh"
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
  unshare --user --map-root-user true 2>/dev/null && as_root="unshare --user --map-root-user"
fi

start_page_server "$work"

cat > "$work/scenario.sh" <<SCENARIO
#!/bin/bash
set -u
unset WRENLOFT_UNIT_TEST QT_QPA_PLATFORM QTWEBENGINE_DISABLE_SANDBOX QTWEBENGINE_CHROMIUM_FLAGS
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  for _ in \$(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
fi
fail() { echo "FAIL: \$1"; echo "--- the end of the application log:"; tail -n 20 "\$home/app.log"; exit 1; }
source "$here/browser_support.sh"
requests_log="$requests_log"
alive() {
  kill -0 "\$pid" 2>/dev/null || fail "the application ended: \$1"
  # Qt makes the window anew when the first page view joins it: the process's window, whatever its id.
  [ -n "\$(xdotool search --onlyvisible --pid "\$pid" 2>/dev/null)" ] || fail "the window is gone: \$1"
}
# A fresh home for each run: its own folders, the filters (ads.localhost blocked, no update
# checks) and the look.
home_for() {
  home="$work/\$1"
  mkdir -p "\$home"/{data,config/Wrenloft,cache,runtime}
  chmod 700 "\$home/runtime"
  browser_defaults "\$home/config/Wrenloft/defaults.json" "{\"settings.appearanceMode\": \"\$2\"}"
}
start() {
  XDG_DATA_HOME="\$home/data" XDG_CONFIG_HOME="\$home/config" XDG_CACHE_HOME="\$home/cache" \
    XDG_RUNTIME_DIR="\$home/runtime" QT_FONT_DPI=96 "\$@" "$app" "\$home/docs/novel.md" >>"\$home/app.log" 2>&1 &
  pid=\$!
  await_window "\$pid" || fail "no window"
  xdotool windowsize "\$id" 1200 800
  xdotool windowactivate --sync "\$id" 2>/dev/null || xdotool windowfocus --sync "\$id" 2>/dev/null || true
  sleep 3
  # The client area's place on the screen (xdotool's counts openbox's frame twice).
  eval "\$(xwininfo -id "\$id" | awk -F: '/Absolute upper-left X/ {print "X=" \$2} /Absolute upper-left Y/ {print "Y=" \$2}
                                          /Width/ {print "WIDTH=" \$2} /Height/ {print "HEIGHT=" \$2}' | tr -d ' ')"
}
shot() { import -window root "$shots/\$1.png"; }
# Pixels that differ between two screenshots inside the browser pane's rows from y0 to y1.
changed() {
  python3 - "$shots/\$1.png" "$shots/\$2.png" \$((X + WIDTH - 400)) \$((Y + \$3)) \$((X + WIDTH - 20)) \$((Y + \$4)) <<'DIFF'
import sys
sys.path.insert(0, "$here")
import screenshot_pixels
(w, h, a), (_, _, b) = screenshot_pixels.read(sys.argv[1], True), screenshot_pixels.read(sys.argv[2], True)
x0, y0, x1, y1 = map(int, sys.argv[3:7])
print(sum(1 for y in range(y0, y1) for x in range(x0, x1) if abs(a[y * w + x] - b[y * w + x]) > 24))
DIFF
}
open_page() {
  xdotool key ctrl+alt+b
  sleep 3
  # The address field: the second row of the browser's controls, at the right of the window.
  xdotool mousemove \$((X + WIDTH - 200)) \$((Y + 77)) click 1
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 10 -- "http://www.site.localhost:$port/"
  shot "\$1"
  xdotool key Return
}
# The file is what it was, and the editor still holds its text: a sentence typed at its end is
# all that is new in the autosave.
untouched() {
  [ "\$(sha256sum <"\$home/docs/novel.md")" = "$original" ] || fail "\$1: the file on disk changed"
  xdotool mousemove \$((X + 200)) \$((Y + 300)) click 1
  sleep 0.5
  xdotool key ctrl+End
  xdotool type --delay 30 -- "Still here."
  sleep 4
  python3 - "\$home/data" "\$home/docs/novel.md" <<'TEXT' || fail "\$1: the editor's text is not the document's"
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
page_loaded() {
  local pages=\$(requests www.site.localhost) scripts=\$(requests cdn.localhost)
  "\$@"
  for _ in \$(seq 1 150); do
    [ "\$(requests cdn.localhost)" -gt "\$scripts" ] && break
    sleep 0.2
  done
  [ "\$(requests www.site.localhost)" -gt "\$pages" ] || fail "the page was never requested"
  sleep 2
}

# 1. Root without the sandbox switch.
run_as_root() {
  home_for root light
  start $as_root
  local pages=\$(requests www.site.localhost)
  open_page browser-root-typed
  sleep 5
  shot browser-root-refused
  alive "loading a page as root"
  grep -q "^Wrenloft Browser can.t start because Wrenloft is running as the root user" "\$home/app.log" ||
    fail "the log does not say why the browser cannot start"
  [ -z "\$(pgrep -P "\$pid" -f QtWebEngineProcess)" ] || fail "the engine was started"
  [ "\$(requests www.site.localhost)" = "\$pages" ] || fail "the page was requested"
  local refused=\$(changed browser-root-typed browser-root-refused 100 170)
  echo "as root: \$refused pixels changed below the controls"
  [ "\$refused" -gt 1500 ] || fail "no message shows below the browser's controls (\$refused pixels changed)"
  untouched "as root"
  alive "typing after the refusal"
  kill -TERM \$pid; wait \$pid 2>/dev/null
  [ "\$(sha256sum <"\$home/docs/novel.md")" = "$original" ] || fail "quitting wrote the file"
}

# 2. The render process killed under the shown page.
run_render_crash() {
  home_for crash dark
  start env QTWEBENGINE_DISABLE_SANDBOX=1
  page_loaded open_page browser-crash-typed
  shot browser-crash-page
  local renderers=
  for zygote in \$(pgrep -P "\$pid" -f 'type=zygote'); do renderers="\$renderers \$(pgrep -P "\$zygote")"; done
  [ -n "\${renderers// }" ] || fail "no render process under the page"
  kill -KILL \$renderers
  sleep 3
  shot browser-crash-stopped
  alive "the render process was killed"
  grep -q "Wrenloft Browser: a page's render process ended" "\$home/app.log" ||
    fail "the log does not tell of the render process"
  local stopped=\$(changed browser-crash-page browser-crash-stopped 110 180)
  echo "render process killed: \$stopped pixels changed over the page"
  [ "\$stopped" -gt 1500 ] || fail "no message shows over the page (\$stopped pixels changed)"
  # Reload: the third button of the address row.
  page_loaded xdotool mousemove \$((X + WIDTH - 333)) \$((Y + 77)) click 1
  sleep 1
  shot browser-crash-reloaded
  alive "reloading after the crash"
  local back=\$(changed browser-crash-page browser-crash-reloaded 110 180)
  echo "reloaded: \$back pixels differ from the page before the kill"
  [ "\$back" -lt 300 ] || fail "the page did not come back in place of the message (\$back pixels differ)"
  untouched "after the crash"
  kill -TERM \$pid; wait \$pid 2>/dev/null
  [ "\$(sha256sum <"\$home/docs/novel.md")" = "$original" ] || fail "quitting wrote the file"
}

# 3. No OpenGL at all (the display has no GLX, and EGL finds no driver): the page shows as it did
#    where OpenGL drew it.
run_without_opengl() {
  home_for nogl dark
  start env QTWEBENGINE_DISABLE_SANDBOX=1 __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json
  page_loaded open_page browser-nogl-typed
  sleep 1
  shot browser-nogl-page
  alive "showing a page without OpenGL"
  grep -q "Cannot create platform OpenGL context" "\$home/app.log" || fail "OpenGL was there after all"
  local differ=\$(changed browser-crash-page browser-nogl-page 150 260)
  echo "without OpenGL: \$differ pixels differ from the page OpenGL drew"
  [ "\$differ" -lt 300 ] || fail "the page does not show without OpenGL (\$differ pixels differ)"
  kill -TERM \$pid; wait \$pid 2>/dev/null
}

for run in "\$@"; do
  if [ "\$run" = run_as_root ] && [ "$as_root" = skip ]; then
    echo "note: this user cannot act as root here (no user namespaces): the run as root is skipped"
    continue
  fi
  "\$run"
done
SCENARIO
chmod +x "$work/scenario.sh"
"$here/virtual_display.sh" 1400x900x24 "$work/scenario.sh" run_as_root run_render_crash || exit 1
XVFB_OPTIONS="-extension GLX" "$here/virtual_display.sh" 1400x900x24 "$work/scenario.sh" run_without_opengl || exit 1
echo "PASS: the window stayed and said why, as root and after a killed render process, and the document stayed as it was;"
echo "      without OpenGL the page showed; screenshots in $shots"
