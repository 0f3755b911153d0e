#!/bin/bash
# The real application as a screen reader meets it: under a virtual X server, a private D-Bus
# session and its AT-SPI bus, the application opens a copy of a chapter and accessibility_check.py
# reads it through AT-SPI (pyatspi), as Orca would: the manuscript as an editable text holding
# the file, typed keys and the caret, the bottom bar's buttons, the Repeats rows, the Tab order,
# and a page of a loopback server in the browser as the web engine's document. Leaves
# accessibility.png in <shots>.
# Usage: accessibility_acceptance.sh <wrenloft executable> <shots folder>
set -u
app="$1"
shots="$2"
for tool in Xvfb xdotool import dbus-run-session openbox; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup installs it)"; exit 1; }
done
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "at-spi-bus-launcher is needed (scripts/setup installs at-spi2-core)"; exit 1; }
# The Debian interpreter, which has pyatspi (scripts/setup installs python3-pyatspi).
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || { echo "python3-pyatspi is needed (scripts/setup installs it)"; exit 1; }
mkdir -p "$shots"
work=$(mktemp -d /tmp/wrenloft-accessibility-XXXXXX)
mkdir -p "$work"/{data,config/Wrenloft,cache,runtime}
chmod 700 "$work/runtime"
here="$(cd "$(dirname "$0")" && pwd)"
cp "$here/../review/rules/clarity/fixtures/ferry_chapter.md" "$work/ferry_chapter.md"
cp "$work/ferry_chapter.md" "$work/opened.md"

# The content filters block ads.localhost and never look for updates (pages wait for them).
python3 - "$work/config/Wrenloft/defaults.json" <<'PY'
import base64, json, sys
blocking = {"automaticUpdates": False, "blockedDomains": ["ads.localhost"], "isEnabled": True, "siteExceptions": []}
encoded = base64.b64encode(json.dumps(blocking, separators=(",", ":")).encode()).decode()
json.dump({"web.blocking.configuration.v1": {"$bytes": encoded}}, open(sys.argv[1], "w"))
PY
# The page server: its first line is the port.
mkfifo "$work/server.in"
python3 "$here/../web/blocking/qt/blocking_page_server.py" <"$work/server.in" >"$work/requests.log" &
server=$!
exec 7>"$work/server.in"
trap 'exec 7>&-; kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do [ -s "$work/requests.log" ] && break; sleep 0.1; done
port=$(head -n 1 "$work/requests.log" | python3 -c 'import json,sys; print(json.load(sys.stdin)["port"])')
[ -n "$port" ] || { echo "FAIL: the page server did not start"; exit 1; }

cat > "$work/scenario.sh" <<SCENARIO
#!/bin/bash
set -u
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime" QT_FONT_DPI=96 QTWEBENGINE_DISABLE_SANDBOX=1
unset WRENLOFT_UNIT_TEST QT_QPA_PLATFORM
# The accessibility bus of this session, as a desktop with a screen reader starts it.
"$launcher" --launch-immediately >"$work/bus.log" 2>&1 &
bus=\$!
openbox >/dev/null 2>&1 &
wm=\$!
finish() { kill -TERM \$pid 2>/dev/null; wait \$pid 2>/dev/null; kill \$wm \$bus 2>/dev/null; }
# Qt's bridge joins the bus as it would with a screen reader running.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$app" "$work/ferry_chapter.md" >>"$work/app.log" 2>&1 &
pid=\$!
for _ in \$(seq 1 300); do
  id=\$(xdotool search --onlyvisible --pid "\$pid" 2>/dev/null | head -1)
  [ -n "\$id" ] && break
  sleep 0.2
done
[ -n "\$id" ] || { echo "FAIL: no window"; tail -n 20 "$work/app.log"; finish; exit 1; }
xdotool windowsize "\$id" 1200 800
xdotool windowmove "\$id" 0 0
sleep 2
/usr/bin/python3 "$here/accessibility_check.py" "$work/opened.md" 300 300 "http://www.site.localhost:$port/" "$shots"
result=\$?
import -window root "$shots/accessibility.png"
cp "$work/app.log" "$shots/accessibility-app.log"
kill -0 \$pid 2>/dev/null || { echo "FAIL: the application ended"; tail -n 20 "$work/app.log"; result=1; }
finish
exit \$result
SCENARIO
chmod +x "$work/scenario.sh"
"$here/virtual_display.sh" 1200x800x24 dbus-run-session -- "$work/scenario.sh"
