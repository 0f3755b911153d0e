#!/bin/bash
# A writer's first hour in the real application under a virtual X server (with openbox when it is
# installed): a file opened at launch over a restored session, one handed over by a second
# launch, New and a return to a recent session all show without a crash, the window's frame
# within the screen; thirty seconds of typing without a pause and kill -9 lose at most the last
# ten; the menus' keys beat the text view's (Ctrl+E makes code, Ctrl+Shift+Down goes to the next
# marker); find shows its first match and Return the next; typing reaches the text after Escape
# in find and after the zen button; a large file's first screen is styled.
# Usage: first_hour_acceptance.sh <wrenloft executable> <shots folder>
set -u
app="$(realpath "$1")"
shots="$2"
for tool in Xvfb xdotool xwininfo xprop import convert python3; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup installs it)"; exit 1; }
done
mkdir -p "$shots"
work=$(mktemp -d /tmp/wrenloft-first-hour-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{data,config,cache,runtime,docs}
chmod 700 "$work/runtime"
here="$(cd "$(dirname "$0")" && pwd)"
docs="$work/docs"
# Saved projects, as a writer keeps them: replacing an unchanged one asks nothing.
python3 - "$docs" <<'PROJECTS'
import json, sys, uuid
for name, title, body in (("novel", "Novel", "# Novel\n\nA needle here, a needle there, a needle everywhere.\n"),
                          ("other", "Other", "# Other\n\nAnother file.\n")):
    project = {"document": {"body": body, "createdAt": "2026-01-05T09:30:00Z", "id": str(uuid.uuid4()).upper(),
                            "notes": "", "title": title, "updatedAt": "2026-01-05T09:30:00Z"},
               "schemaVersion": 1}
    with open("%s/%s.wrenloft" % (sys.argv[1], name), "w") as out:
        json.dump(project, out)
PROJECTS
python3 - "$docs/large.md" <<'LARGE'
import sys
paragraph = ("The rain kept on through the afternoon, and the words came slowly, one *careful* line "
             "after another, until the page was full and the light was gone.\n\n")
with open(sys.argv[1], "w") as out:
    out.write("# Chapter One\n\n")
    while out.tell() < 300_000:
        out.write(paragraph)
LARGE

cat > "$work/scenario.sh" <<SCENARIO
#!/bin/bash
set -u
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime" QT_FONT_DPI=96
unset WRENLOFT_UNIT_TEST QT_QPA_PLATFORM
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  # Managing once it names itself on the root window.
  for _ in \$(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
fi
fail() { echo "FAIL: \$1"; echo "--- the end of the application log:"; tail -n 30 "$work/app.log"; exit 1; }
# The local autosave waits 2.5 s after the last edit.
settle=4
window() {
  for _ in \$(seq 1 300); do
    id=\$(xdotool search --onlyvisible --pid "\$pid" 2>/dev/null | head -1)
    [ -n "\$id" ] && { echo "\$id"; return 0; }
    kill -0 "\$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
# Waits up to 20 s for the window's title to contain the text.
titled() {
  for _ in \$(seq 1 100); do
    kill -0 "\$pid" 2>/dev/null || fail "the application ended (\$2)"
    case "\$(xdotool getwindowname "\$id" 2>/dev/null)" in *"\$1"*) return 0 ;; esac
    sleep 0.2
  done
  fail "\$2: the window is titled '\$(xdotool getwindowname "\$id")', not '\$1'"
}
start() {
  "$app" "\$@" >>"$work/app.log" 2>&1 &
  pid=\$!
  id=\$(window) || fail "no window (launched with \$*)"
  xdotool windowactivate --sync "\$id" 2>/dev/null || xdotool windowfocus --sync "\$id" 2>/dev/null || true
  sleep 2
}
alive() { kill -0 "\$pid" 2>/dev/null || fail "the application crashed: \$1"; }
# The frame, title bar included, lies inside the screen.
framed() {
  python3 - "\$(xwininfo -frame -id "\$id")" "\$(xwininfo -root)" "\$1" <<'FRAME' || fail "\$1: the frame is off the screen"
import re, sys
def field(text, name):
    return int(re.search(name + r":\s*(-?\d+)", text).group(1))
frame, root, when = sys.argv[1], sys.argv[2], sys.argv[3]
x, y = field(frame, "Absolute upper-left X"), field(frame, "Absolute upper-left Y")
w, h = field(frame, "Width"), field(frame, "Height")
sw, sh = field(root, "Width"), field(root, "Height")
print("%s: frame at %d,%d size %dx%d on %dx%d" % (when, x, y, w, h, sw, sh))
sys.exit(0 if x >= 0 and y >= 0 and x + w <= sw and y + h <= sh else 1)
FRAME
}
saved() { python3 "$here/writer_saved_state.py" "$work/data"; }
body() { local s; s=\$(saved); echo "\${s%|*}"; }
typeText() { xdotool type --delay 40 -- "\$1"; }

# 1. A first launch and a quit, then a file given at launch replaces the session shown before
#    the window first shows.
start
framed "the first window"
xdotool key ctrl+q
wait \$pid 2>/dev/null
start "$docs/novel.wrenloft"
titled novel "a file given at launch over a restored session"
alive "launch with a file"

# 2. A second launch hands its file over; New; a recent session comes back.
(cd "$docs" && "$app" other.wrenloft >>"$work/app.log" 2>&1) || fail "the second launch did not exit 0"
titled other "a file from a second launch"
xdotool key ctrl+n
sleep 2
alive "New"
case "\$(xdotool getwindowname "\$id")" in *other*) fail "New left the file shown" ;; esac
framed "after New"
(cd "$docs" && "$app" novel.wrenloft >>"$work/app.log" 2>&1) || fail "the third launch did not exit 0"
titled novel "the recent session of the novel"
alive "a recent session"

# 3. Find: typing shows the first match after the caret; Escape hands the keyboard back with it
#    selected. Then Return goes on to the second.
xdotool key ctrl+Home
xdotool key ctrl+f
sleep 1
typeText "needle"
sleep 1.5
import -window root "$shots/first-hour-find.png"
xdotool key Escape
sleep 1
typeText "Q"
xdotool key ctrl+Home ctrl+f
sleep 1
typeText "needle"
sleep 1.5
xdotool key Return
sleep 1
xdotool key Escape
sleep 1
typeText "R"
sleep \$settle
case "\$(body)" in
  *"A Q here, a needle there, a R everywhere."*) ;;
  *) fail "find and Escape gave: \$(body)" ;;
esac

# 4. The menus' keys: Ctrl+E makes code of the selection, Ctrl+Shift+Down goes to the marker.
xdotool key ctrl+End Return Return
typeText "word"
xdotool key shift+Home ctrl+e
xdotool key ctrl+End Return Return
typeText "%% marker"
xdotool key Return Return
typeText "after"
xdotool key ctrl+Home ctrl+shift+Down
typeText "X"
sleep \$settle
case "\$(body)" in *'\`word\`'*) ;; *) fail "Ctrl+E did not make code: \$(body)" ;; esac
case "\$(body)" in *"X%% marker"*) ;; *) fail "Ctrl+Shift+Down did not reach the marker: \$(body)" ;; esac

# 5. Thirty seconds of typing at 15 keys a second, then kill -9: at most the last ten are lost.
xdotool key ctrl+End Return Return
burst=\$(python3 -c 'print("".join("w%03d " % i for i in range(90)))')
xdotool type --delay 66 -- "\$burst"
kill -9 \$pid; wait \$pid 2>/dev/null
# WRENLOFT_EXPECT_BURST=0 reports a loss instead of failing (a machine too loaded to keep up
# with the keys loses what it had not received yet).
python3 - "\$(body)" "\$burst" <<'BURST' || { [ "\${WRENLOFT_EXPECT_BURST:-1}" = 1 ] && fail "a burst of typing was lost"; echo "NOTE: a burst of typing was lost"; }
import sys
body, burst = sys.argv[1], sys.argv[2]
kept = 0
while kept < len(burst) and burst[: kept + 1] in body:
    kept += 1
print("kept %d of %d typed characters (%.1f s of %.1f s)" % (kept, len(burst), kept / 15, len(burst) / 15))
sys.exit(0 if len(burst) - kept <= 150 else 1)
BURST

# 6. The zen button: typing reaches the text afterwards.
start
titled novel "the restart after kill -9"
import -window "\$id" "$shots/first-hour-before-zen.png"
zen=\$(python3 "$here/zen_button_locator.py" "$shots/first-hour-before-zen.png") || fail "no zen button in the bottom bar"
xdotool mousemove --window "\$id" \$zen click 1
sleep 2
xdotool key ctrl+End
typeText " zen typed"
sleep \$settle
import -window root "$shots/first-hour-zen.png"
case "\$(body)" in *"zen typed"*) ;; *) fail "typing after the zen button went nowhere" ;; esac
kill -TERM \$pid; wait \$pid 2>/dev/null

# 7. A large file's first screen is styled as soon as it opens, without a scroll.
start "$docs/large.md"
titled large "the large file"
sleep 3
import -window "\$id" "$shots/first-hour-large.png"
python3 "$here/heading_marker_check.py" "$shots/first-hour-large.png" || fail "the large file's first screen is not styled"
kill -TERM \$pid; wait \$pid 2>/dev/null
echo "PASS: launches, find, menu keys, the burst, zen and the large file; screenshots in $shots"
SCENARIO
chmod +x "$work/scenario.sh"
"$here/virtual_display.sh" 1280x900x24 "$work/scenario.sh"
