# What every real-application script does around the writer's path it checks: sourced first,
# it gives small steps, so that a script reads as that path:
#
#   source "$(dirname "$0")/app_session.sh"
#   appSession writer "$1" "$2" Xvfb xdotool import   # $app, $shots, $work, $here; tools checked
#   virtualDisplay 1200x800x24                        # an X server of the script's own
#   sealHome                                          # XDG folders below $work/home
#   launch "$work/draft.md"                           # $pid and $id, the window shown
#   typeText "A sentence."
#   shot typed
#   quit
#   pass "the sentence was kept"
#
# Everything a step starts (the server, the window manager, the application, helper servers)
# stops when the script exits, and $work goes with it.

set -u

# Exit steps, run last first.
appSessionExitSteps=()
atExit() { appSessionExitSteps=("$1" "${appSessionExitSteps[@]}"); }
runExitSteps() {
  local step
  for step in "${appSessionExitSteps[@]}"; do eval "$step" 2>/dev/null; done
}
trap runExitSteps EXIT

# Fails the script when a tool is missing: needs <tool>...
needs() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup installs it)"; exit 1; }
  done
}

# Starts a script: appSession <name> <wrenloft executable> [<shots folder>] [<tool>...].
# Sets $app (absolute), $shots (made when given), $here (this folder) and $work, a folder of its
# own below /tmp that goes at exit.
appSession() {
  local name="$1"
  app="$(realpath "$2")"
  shots="${3:-}"
  shift 3 2>/dev/null || shift $#
  needs "$@"
  [ -n "$shots" ] && mkdir -p "$shots"
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  work=$(mktemp -d "/tmp/wrenloft-$name-XXXXXX")
  atExit 'rm -rf "$work"'
  : >"$work/app.log"
  sealSession
}

# What a script relies on is its own, not the machine's or the caller's: one UTF-8 locale
# (scripts/setup generates it; a minimal system has none but C.UTF-8, and under C the tools count
# bytes, not characters), a home below $work, the system's fonts and nothing a home adds, a
# session bus of its own that starts no desktop service, and none of the caller's desktop, Qt,
# input or X settings (each script starts an X server of its own, which holds no resources).
# appSession calls it.
sealSession() {
  unset LANGUAGE LC_ADDRESS LC_COLLATE LC_CTYPE LC_IDENTIFICATION LC_MEASUREMENT LC_MESSAGES LC_MONETARY \
    LC_NAME LC_NUMERIC LC_PAPER LC_TELEPHONE LC_TIME
  locale -a 2>/dev/null | grep -qix 'en_US\.utf-\?8' ||
    { echo "the en_US.UTF-8 locale is needed (scripts/setup generates it)"; exit 1; }
  export LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 TZ=UTC
  # The helpers in tests/app leave no compiled files in the source tree.
  export PYTHONDONTWRITEBYTECODE=1
  unset DISPLAY WAYLAND_DISPLAY XAUTHORITY XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP XDG_SESSION_TYPE DESKTOP_SESSION \
    GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION KDE_SESSION_VERSION XDG_DATA_DIRS XDG_CONFIG_DIRS XDG_SEAT \
    XDG_SESSION_ID GTK_THEME GTK_MODULES GTK2_RC_FILES XCURSOR_THEME XCURSOR_SIZE XMODIFIERS QT_IM_MODULE \
    GTK_IM_MODULE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_AUTO_SCREEN_SCALE_FACTOR \
    QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME QT_FONT_DPI QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON \
    SESSION_MANAGER XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR
  export HOME="$work"
  sealFonts
  [ -n "${WRENLOFT_PRIVATE_SESSION_BUS:-}" ] || sessionBus
}

# Fontconfig sees the fonts the system installs (scripts/setup), with the system's rules, and
# none that a home or /usr/local adds.
sealFonts() {
  mkdir -p "$work/fontconfig"
  cat >"$work/fontconfig/fonts.conf" <<FONTS
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir>$work/fontconfig/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
FONTS
  export FONTCONFIG_FILE="$work/fontconfig/fonts.conf"
  unset FONTCONFIG_PATH FONTCONFIG_SYSROOT
}

# A D-Bus session of the script's own, from which no desktop service (a settings portal, a file
# manager, the accessibility bus) can be started: what the application asks of the desktop gets
# the same answer on every machine. The accessibility script starts its own session instead.
sessionBus() {
  needs dbus-daemon
  mkdir -p "$work/bus/services"
  cat >"$work/bus/session.conf" <<BUS
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$work/bus/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
BUS
  local address="$work/bus/address" bus
  dbus-daemon --config-file="$work/bus/session.conf" --nofork --print-address=3 3>"$address" 2>/dev/null &
  bus=$!
  atExit "kill $bus"
  waitUntil 10 test -s "$address" || { echo "the session bus did not start"; exit 1; }
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address")
  export DBUS_SESSION_BUS_ADDRESS
}

# Starts an X server of the script's own and points DISPLAY at it: virtualDisplay <WxHxD>.
# The server picks a free display itself, so scripts side by side never meet on one display
# (xvfb-run guesses a number from the lock files, and two runs starting together can pick the
# same one). It never resets: by default a server resets when its last client goes, and a client
# that connects meanwhile (the next launch, a window manager after xprop) is refused or loses what
# it made. XVFB_OPTIONS, when set, is handed to the server as well ("-extension GLX").
virtualDisplay() {
  needs Xvfb
  local number server
  number=$(mktemp /tmp/wrenloft-display-XXXXXX)
  # shellcheck disable=SC2086
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset ${XVFB_OPTIONS:-} 3>"$number" 2>>"$work/xvfb.log" &
  server=$!
  xServer=$server
  atExit "kill $server; wait $server; rm -f '$number'"
  # The server writes its display number once it accepts connections.
  for _ in $(seq 1 300); do
    [ -s "$number" ] && break
    kill -0 "$server" 2>/dev/null || { echo "Xvfb failed to start"; exit 1; }
    sleep 0.1
  done
  [ -s "$number" ] || { echo "Xvfb did not start within 30 s"; exit 1; }
  export DISPLAY=":$(head -n 1 "$number")"
}

# Starts openbox and waits until it manages the screen (it names itself on the root window).
# False, with a line saying so, when openbox is not installed.
startWindowManager() {
  if ! command -v openbox >/dev/null; then
    echo "openbox is not installed: the scenario runs without a window manager"
    return 1
  fi
  openbox >/dev/null 2>&1 &
  windowManager=$!
  atExit "kill $windowManager"
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  return 0
}

# A home of the application's own: sealHome [<folder below $work>] [<data folder>]. Fresh XDG
# data, config, cache and runtime folders (an earlier home of that name goes); the data folder
# may be given, a small disk for instance. Sets $home, $data and $defaults (the user defaults
# file), and clears what would make the application a test's.
sealHome() {
  home="$work/${1:-home}"
  rm -rf "$home"
  mkdir -p "$home"/{data,config/Wrenloft,cache,runtime}
  chmod 700 "$home/runtime"
  data="${2:-$home/data}"
  defaults="$home/config/Wrenloft/defaults.json"
  export XDG_DATA_HOME="$data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
  export XDG_RUNTIME_DIR="$home/runtime" QT_FONT_DPI=96
  unset WRENLOFT_UNIT_TEST QT_QPA_PLATFORM WRENLOFT_DIAGNOSTICS
}

# Writes the user defaults file from a JSON object, before a launch: writeDefaults '<object>'.
writeDefaults() { printf '%s' "$1" >"$defaults"; }

# A user default as Python prints it ("None" when unset): setting <key>.
setting() {
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1])).get(sys.argv[2]))' "$defaults" "$1" 2>/dev/null
}

# The body and caret of the session's last autosave.
savedState() { python3 "$here/writer_saved_state.py" "$data"; }

# Whether the session's last autosave holds the text given: saved <text>.
saved() { case "$(savedState)" in *"$1"*) return 0 ;; esac; return 1; }

# Waits until the session's last autosave holds the text given: awaitSaved <text> [<seconds>, 30
# unless given]. False when it never does.
awaitSaved() { waitUntil "${2:-30}" saved "$1"; }

# Says what failed, with the end of the application log, and ends the script.
fail() {
  echo "FAIL: $1"
  echo "--- the end of the application log:"
  tail -n 30 "$work/app.log"
  if [ -n "${xServer:-}" ] && ! kill -0 "$xServer" 2>/dev/null; then
    echo "--- the X server ($DISPLAY) had ended; the end of its log:"
    tail -n 20 "$work/xvfb.log"
  fi
  exit 1
}

pass() { echo "PASS: $1"; }

# Waits for the first visible window of a process and sets $id to it: awaitWindow <pid>
# [<seconds>, 60 unless given]. False when the process ends or no window shows; a loaded machine
# can take a while to map a first window, and a minute tells slow from gone.
awaitWindow() {
  id=
  local tries=$(( ${2:-60} * 5 ))
  for _ in $(seq 1 "$tries"); do
    id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# Waits for a window whose title is the text given, whatever process shows it, and sets $id:
# awaitTitledWindow <title> [<seconds>, 60 unless given]. False when none shows.
awaitTitledWindow() {
  id=
  local tries=$(( ${2:-60} * 5 ))
  local w
  for _ in $(seq 1 "$tries"); do
    # xdotool also gives a window whose child has the name: only a window of that name counts.
    for w in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      xdotool getwindowname "$w" 2>/dev/null | grep -Eiqx -- "$1" && { id=$w; return 0; }
    done
    sleep 0.2
  done
  return 1
}

# Starts the application with the arguments given, its output in $work/app.log, and sets $pid,
# without waiting for a window (for a script that waits for one by its title): startApplication
# [args]. Variables the one launch needs go before it: `QT_SCALE_FACTOR=2 startApplication`.
startApplication() {
  "$app" "$@" >>"$work/app.log" 2>&1 &
  pid=$!
  atExit "kill -9 $pid"
}

# Starts the application as startApplication does and waits for its window: $pid and $id. Fails
# the script when it ends or shows no window.
launch() {
  startApplication "$@"
  awaitWindow "$pid" && return 0
  kill -0 "$pid" 2>/dev/null || fail "the application ended at launch (${*:-without a file})"
  fail "no window (launched ${*:-without a file})"
}

# Whether a window shows more than one colour: the cover a window shows until its text is laid
# out (and a restored session's scroll position is back) is one plain paper colour.
drawn() { [ "$(import -window "${1:-$id}" -format '%k' info: 2>/dev/null || echo 0)" -gt 1 ]; }

# Waits until a window shows its content, not its cover: awaitDrawn [<window>, $id unless given]
# [<seconds>, 60 unless given]. Fails the script when it does not.
awaitDrawn() {
  waitUntil "${2:-60}" drawn "${1:-$id}" || fail "the window still shows its cover after ${2:-60} s"
}

# Whether two pictures differ in a pixel (the files always differ: ImageMagick dates them).
picturesDiffer() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" != 0 ]; }

# Runs a command, then waits up to 20 s until the rectangle of the screen given looks different
# from before it: afterChangeIn <x> <y> <w> <h> <command...>. False when it never does.
afterChangeIn() {
  local region="$3x$4+$1+$2"
  shift 4
  import -window root -crop "$region" +repage "$work/before-change.png"
  "$@"
  waitUntil 20 regionChanged "$region"
}
regionChanged() {
  import -window root -crop "$1" +repage "$work/after-change.png"
  picturesDiffer "$work/before-change.png" "$work/after-change.png"
}

# Whether the find panel, a window of the application's own 300 wide, is open.
findPanelOpen() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$w" != "$id" ] && xwininfo -id "$w" | grep -q 'Width: 300$' && return 0
  done
  return 1
}
findPanelClosed() { ! findPanelOpen; }

# The box "<x0> <y0> <x1> <y1>" of the selection's bright blue in the window ($id), or nothing
# when no selection shows: selectionBox [<screenshot to keep>, $work/selection.png unless given].
# The window's own picture leaves out the window manager's frame, whose title bar is blue too.
selectionBox() {
  local png="${1:-$work/selection.png}"
  import -window "$id" "$png"
  python3 - "$png" "$here" <<'PIXELS'
import sys
sys.path.insert(0, sys.argv[2])
import screenshot_pixels
width, height, pixels = screenshot_pixels.read(sys.argv[1], grey=False)
# Blue-dominant pixels: the selection, not the paper, the ink or the yellow matches.
blue = [i // 3 for i in range(0, len(pixels), 3) if pixels[i + 2] > 230 and pixels[i + 2] - pixels[i] > 50]
if len(blue) > 50:
    xs, ys = [p % width for p in blue], [p // width for p in blue]
    print(min(xs), min(ys), max(xs), max(ys))
PIXELS
}
# Whether a selection shows at another place than the box given (anywhere unless given).
selectionShownBeyond() { local box; box=$(selectionBox "${2:-}"); [ -n "$box" ] && [ "$box" != "${1:-}" ]; }

# Gives the window the size given and the keyboard: focusWindow [<width> <height>].
focusWindow() {
  [ $# -eq 2 ] && xdotool windowsize "$id" "$1" "$2"
  xdotool windowfocus --sync "$id" 2>/dev/null || true
}

# Ends the application as a log-out does, SIGTERM, and waits up to 10 s for it to go; then it
# is killed and a note says so. True when it ended by itself with status 0: quit [<pid>].
quit() {
  local process="${1:-$pid}" status
  kill -TERM "$process" 2>/dev/null
  for _ in $(seq 1 50); do kill -0 "$process" 2>/dev/null || break; sleep 0.2; done
  if kill -0 "$process" 2>/dev/null; then
    echo "NOTE: SIGTERM did not end the application within 10 s"
    kill -9 "$process"
  fi
  wait "$process" 2>/dev/null
  status=$?
  return "$status"
}

# Fails the script when the application is gone: alive <what was being done>.
alive() { kill -0 "$pid" 2>/dev/null || fail "the application crashed: $1"; }

typeText() { xdotool type --delay 12 -- "$1"; }

# A screenshot of the whole screen, a second after the last step: shot <name> (into $shots).
shot() {
  sleep 1
  shotNow "$1"
}

# A screenshot of the whole screen at once, of a moment that passes: shotNow <name> (into $shots).
shotNow() { import -window root "$shots/$1.png"; }

# Clicks a point given from a window's corner: clickInWindow <window> topLeft|bottomRight <dx>
# <dy>. The position is xwininfo's, since xdotool counts the window manager's frame into it.
clickInWindow() {
  local at
  at=$(xwininfo -id "$1" | awk -v corner="$2" -v dx="$3" -v dy="$4" '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } /Width:/ { w = $NF } /Height:/ { h = $NF }
    END { if (corner == "bottomRight") print x + w - dx, y + h - dy; else print x + dx, y + dy }')
  # shellcheck disable=SC2086
  xdotool mousemove $at click 1
}

# Waits until a command succeeds, polling five times a second: waitUntil <seconds> <command...>.
waitUntil() {
  local tries=$(( $1 * 5 ))
  shift
  for _ in $(seq 1 "$tries"); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

# Raises a window and gives it the keyboard, as a writer's click on it does; without a window
# manager it only takes the keyboard: activateWindow [<window>, $id unless given].
activateWindow() {
  xdotool windowactivate --sync "${1:-$id}" 2>/dev/null || xdotool windowfocus --sync "${1:-$id}" 2>/dev/null
}

# Launches as launch does, then gives the window 1200×800 and the keyboard and waits until it
# shows its content (its first drawing, a restored session): launchFocused [args].
launchFocused() {
  launch "$@"
  focusWindow 1200 800
  awaitDrawn
}

# Ends the application with SIGTERM and waits for it however long it takes: quitAndWait [<pid>].
# Unlike quit, nothing kills it after 10 s, so an application that hangs at quit fails the
# script at the test's time limit.
quitAndWait() {
  local process="${1:-$pid}"
  kill -TERM "$process"
  wait "$process" 2>/dev/null
}

# ---- The browser's loopback pages

# Starts the loopback page server of the blocking tests, which writes its port first and then one
# line per request into $requestsLog: sets $port and $requestsLog. It runs until its input closes.
startPageServer() {
  requestsLog="$work/requests.log"
  mkfifo "$work/server.in"
  python3 "$here/../web/blocking/qt/blocking_page_server.py" <"$work/server.in" >"$requestsLog" &
  local server=$!
  exec 7>"$work/server.in"
  atExit "exec 7>&-; kill $server; wait $server"
  waitUntil 10 test -s "$requestsLog"
  port=$(head -n 1 "$requestsLog" | python3 -c 'import json,sys; print(json.load(sys.stdin)["port"])')
  [ -n "$port" ] || { echo "FAIL: the page server did not start"; exit 1; }
}

# How often the page server was asked for the host given.
requests() {
  python3 - "$requestsLog" "$1" <<'COUNT'
import json, sys
hosts = [json.loads(line).get("host") for line in open(sys.argv[1]) if line.strip()][1:]
print(hosts.count(sys.argv[2]))
COUNT
}

# Writes the defaults file, whose filters block ads.localhost and never look for updates, with the
# settings of the JSON object given besides: browserDefaults [<object>].
browserDefaults() {
  python3 - "$defaults" "${1:-"{}"}" <<'PY'
import base64, json, sys
blocking = {"automaticUpdates": False, "blockedDomains": ["ads.localhost"], "isEnabled": True, "siteExceptions": []}
encoded = base64.b64encode(json.dumps(blocking, separators=(",", ":")).encode()).decode()
json.dump({"web.blocking.configuration.v1": {"$bytes": encoded}, **json.loads(sys.argv[2])}, open(sys.argv[1], "w"))
PY
}
