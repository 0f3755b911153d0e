#!/bin/bash
# Where the first window lands in the real application under a virtual X server with openbox:
# from a fresh home, launched without a file, with a Markdown file and with a project, the whole
# frame (title bar included) is centred in the screen's work area, also when the window manager
# frames it only seconds later; a file handed over by a second launch and New leave it there; a
# session whose window was left with its title bar above the screen comes back with the whole
# frame on it.
# Usage: window_placement_acceptance.sh <wrenloft executable> <shots folder>
source "$(dirname "$0")/app_session.sh"
appSession placement "$1" "$2" Xvfb xdotool xwininfo xprop import python3
command -v openbox >/dev/null || { echo "openbox is needed: the frame is the window manager's (scripts/setup installs it)"; exit 1; }
mkdir -p "$work/docs"
printf '# Novel\n\nThe first lines of a novel.\n' > "$work/docs/novel.md"
# Saved projects: replacing an unchanged one asks nothing.
python3 - "$work/docs" <<'PROJECTS'
import json, sys, uuid
for name in ("project", "other"):
    project = {"document": {"body": "# %s\n\nA saved project.\n" % name, "createdAt": "2026-01-05T09:30:00Z",
                            "id": str(uuid.uuid4()).upper(), "notes": "", "title": name,
                            "updatedAt": "2026-01-05T09:30:00Z"}, "schemaVersion": 1}
    json.dump(project, open("%s/%s.wrenloft" % (sys.argv[1], name), "w"))
PROJECTS

virtualDisplay 1280x900x24
startWindowManager || exit 1
# The window manager frames the window, and the window settles, within moments, or longer on a
# loaded machine: the frame is read once it has stood still for a second (at most 20 s).
start() { launch "$@"; still; }
# "<frame x> <y> <width> <height> <work area x> <y> <width> <height>": the window's content
# rectangle grown by the frame extents the window manager set on it.
placement() {
  python3 - "$(xwininfo -id "$id")" "$(xprop -id "$id" _NET_FRAME_EXTENTS)" "$(xprop -root _NET_WORKAREA)" <<'PLACE'
import re, sys
def field(name):
    return int(re.search(name + r":\s*(-?\d+)", sys.argv[1]).group(1))
extents = [int(n) for n in re.findall(r"\d+", sys.argv[2].split("=")[-1])] or [0, 0, 0, 0]
left, right, top, bottom = extents
area = [int(n) for n in re.findall(r"\d+", sys.argv[3].split("=")[-1])][:4]
x, y = field("Absolute upper-left X") - left, field("Absolute upper-left Y") - top
w, h = field("Width") + left + right, field("Height") + top + bottom
print(x, y, w, h, *area)
PLACE
}
# Waits until the window is framed (it has frame extents) and its frame has stood still for a
# second, at most 20 s.
still() {
  local last= now same=0
  for _ in $(seq 1 80); do
    now=$(placement)
    if ! xprop -id "$id" _NET_FRAME_EXTENTS | grep -q =; then
      same=0
    elif [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ "$same" -ge 4 ] && return 0
    else
      same=0
      last=$now
    fi
    sleep 0.25
  done
  fail "the frame did not stand still within 20 s (last at $last)"
}
# Waits (at most 20 s) until the window's title does (with "shows") or does not show a name.
titled() {
  local name
  for _ in $(seq 1 80); do
    name=$(xdotool getwindowname "$id")
    case "$name" in *"$2"*) [ "$1" = shows ] && return 0 ;; *) [ "$1" = hides ] && return 0 ;; esac
    sleep 0.25
  done
  return 1
}
# The whole frame lies inside the work area, and (with "centred") in its middle, give or take the
# rounding of a half pixel.
placed() {
  local p
  p=$(placement)
  python3 - $p "$1" "$2" <<'CHECK' || fail "$1: the frame is not where it belongs"
import sys
x, y, w, h, ax, ay, aw, ah = map(int, sys.argv[1:9])
when, centred = sys.argv[9], sys.argv[10] == "centred"
print("%s: frame at %d,%d size %dx%d in the work area %d,%d %dx%d" % (when, x, y, w, h, ax, ay, aw, ah))
inside = x >= ax and y >= ay and x + w <= ax + aw and y + h <= ay + ah
middle = abs(x - (ax + (aw - w) // 2)) <= 1 and abs(y - (ay + (ah - h) // 2)) <= 1
sys.exit(0 if inside and (middle or not centred) else 1)
CHECK
}

# 1. Every first launch from a fresh home: no file, a Markdown file, a project.
sealHome plain; start; placed "launched without a file" centred; quitAndWait
sealHome markdown; start "$work/docs/novel.md"; placed "launched with a Markdown file" centred; quitAndWait
sealHome project; start "$work/docs/project.wrenloft"; placed "launched with a project" centred
import -window root "$shots/placement-with-project.png"
quitAndWait
# A window manager that frames the window only seconds after the launch (a loaded machine).
sealHome busy
kill -STOP "$windowManager"
(sleep 4; kill -CONT "$windowManager") &
start "$work/docs/project.wrenloft"; placed "launched while the window manager was busy" centred

# 2. The same window takes a project from a second launch, then New: it stays where it is.
"$app" "$work/docs/other.wrenloft" >>"$work/app.log" 2>&1 || fail "the second launch did not exit 0"
titled shows other || fail "the second launch's project is not shown (the window is titled '$(xdotool getwindowname "$id")')"
still
placed "after a second launch" centred
xdotool windowactivate --sync "$id" 2>/dev/null || true
xdotool key ctrl+n
titled hides other || fail "New left the project shown"
still
placed "after New" centred
quitAndWait

# 3. A window left with its title bar above the screen comes back with all of its frame on it.
sealHome moved; start "$work/docs/novel.md"
xdotool windowmove "$id" 0 -15
still
echo "moved to: $(placement)"
quitAndWait
start
placed "relaunched after the window was left above the screen" inside
import -window root "$shots/placement-restored.png"
quitAndWait
pass "the first window's frame centred at every launch, inside the screen when restored; screenshots in $shots"
