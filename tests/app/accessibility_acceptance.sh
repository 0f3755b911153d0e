#!/bin/bash
# The real application as a screen reader meets it: under a virtual X server, a private D-Bus
# session and its AT-SPI bus, the application opens a copy of a chapter and accessibility_check.py
# reads it through AT-SPI (pyatspi), as Orca would: the manuscript as an editable text holding
# the file, typed keys and the caret, the bottom bar's buttons, the Repeats rows, the Tab order,
# and a page of a loopback server in the browser as the web engine's document. Leaves
# accessibility.png in <shots>.
# Usage: accessibility_acceptance.sh <wrenloft executable> <shots folder>
source "$(dirname "$0")/app_session.sh"
# The whole script runs again inside a D-Bus session of its own, as a desktop's programs do.
needs dbus-run-session
[ -n "${WRENLOFT_PRIVATE_SESSION_BUS:-}" ] ||
  exec dbus-run-session -- env WRENLOFT_PRIVATE_SESSION_BUS=1 "$BASH" "$0" "$@"
appSession accessibility "$1" "$2" Xvfb xdotool import dbus-run-session openbox
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "at-spi-bus-launcher is needed (scripts/setup installs at-spi2-core)"; exit 1; }
# The Debian interpreter, which has pyatspi (scripts/setup installs python3-pyatspi).
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || { echo "python3-pyatspi is needed (scripts/setup installs it)"; exit 1; }
sealHome
cp "$here/../review/rules/clarity/fixtures/ferry_chapter.md" "$work/ferry_chapter.md"
cp "$work/ferry_chapter.md" "$work/opened.md"

# The content filters block ads.localhost and never look for updates (pages wait for them).
python3 - "$defaults" <<'PY'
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
atExit "exec 7>&-; kill $server; wait $server"
waitUntil 10 test -s "$work/requests.log"
port=$(head -n 1 "$work/requests.log" | python3 -c 'import json,sys; print(json.load(sys.stdin)["port"])')
[ -n "$port" ] || fail "the page server did not start"

virtualDisplay 1200x800x24
export QTWEBENGINE_DISABLE_SANDBOX=1
# The accessibility bus of this session, as a desktop with a screen reader starts it.
"$launcher" --launch-immediately >"$work/bus.log" 2>&1 &
atExit "kill $!"
startWindowManager
# Qt's bridge joins the bus as it would with a screen reader running.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 startApplication "$work/ferry_chapter.md"
awaitWindow "$pid" || fail "no window"
xdotool windowsize "$id" 1200 800
xdotool windowmove "$id" 0 0
awaitDrawn
/usr/bin/python3 "$here/accessibility_check.py" "$work/opened.md" 300 300 "http://www.site.localhost:$port/" "$shots"
result=$?
import -window root "$shots/accessibility.png"
cp "$work/app.log" "$shots/accessibility-app.log"
kill -0 $pid 2>/dev/null || { echo "FAIL: the application ended"; tail -n 20 "$work/app.log"; result=1; }
quit
exit $result
