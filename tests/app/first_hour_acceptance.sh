#!/bin/bash
# A writer's first hour in the real application under a virtual X server (with openbox when it is
# installed): a file opened at launch over a restored session, one handed over by a second
# launch, New and a return to a recent session all show without a crash, the window's frame
# within the screen; thirty seconds of typing without a pause and kill -9 lose at most the last
# ten; the menus' keys beat the text view's (Ctrl+E makes code, Ctrl+Shift+Down goes to the next
# marker); find shows its first match and Return the next; typing reaches the text after Escape
# in find and after the zen button; a large file's first screen is styled.
# Usage: first_hour_acceptance.sh <wrenloft executable> <shots folder>
source "$(dirname "$0")/app_session.sh"
appSession first-hour "$1" "$2" Xvfb xdotool xwininfo xprop import convert python3
sealHome
docs="$work/docs"
mkdir -p "$docs"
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

virtualDisplay 1280x900x24
startWindowManager

# Waits up to 20 s for the window's title to contain the text: titled <text> <what was done>.
titled() {
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || fail "the application ended ($2)"
    case "$(xdotool getwindowname "$id" 2>/dev/null)" in *"$1"*) return 0 ;; esac
    sleep 0.2
  done
  fail "$2: the window is titled '$(xdotool getwindowname "$id")', not '$1'"
}
start() {
  launch "$@"
  activateWindow
  awaitDrawn
}
# Whether the window's title leaves out the text given.
untitled() { case "$(xdotool getwindowname "$id" 2>/dev/null)" in *"$1"*) return 1 ;; esac; }
# The frame, title bar included, lies inside the screen.
framed() {
  python3 - "$(xwininfo -frame -id "$id")" "$(xwininfo -root)" "$1" <<'FRAME' || fail "$1: the frame is off the screen"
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
body() { local state; state=$(savedState); echo "${state%|*}"; }
# Keys a little slower than the other scripts type them.
typeText() { xdotool type --delay 40 -- "$1"; }

# 1. A first launch and a quit, then a file given at launch replaces the session shown before
#    the window first shows.
start
framed "the first window"
xdotool key ctrl+q
wait $pid 2>/dev/null
start "$docs/novel.wrenloft"
titled novel "a file given at launch over a restored session"
alive "launch with a file"

# 2. A second launch hands its file over; New; a recent session comes back.
(cd "$docs" && "$app" other.wrenloft >>"$work/app.log" 2>&1) || fail "the second launch did not exit 0"
titled other "a file from a second launch"
xdotool key ctrl+n
waitUntil 20 untitled other
alive "New"
case "$(xdotool getwindowname "$id")" in *other*) fail "New left the file shown" ;; esac
framed "after New"
(cd "$docs" && "$app" novel.wrenloft >>"$work/app.log" 2>&1) || fail "the third launch did not exit 0"
titled novel "the recent session of the novel"
alive "a recent session"

# 3. Find: typing shows the first match after the caret; Escape hands the keyboard back with it
#    selected. Then Return goes on to the second.
xdotool key ctrl+Home
xdotool key ctrl+f
waitUntil 10 findPanelOpen || fail "ctrl+f did not open find"
typeText "needle"
waitUntil 15 selectionShownBeyond "" "$shots/first-hour-find.png" || fail "find shows no match"
xdotool key Escape
waitUntil 10 findPanelClosed || fail "Escape did not close find"
typeText "Q"
xdotool key ctrl+Home ctrl+f
waitUntil 10 findPanelOpen || fail "ctrl+f did not open find again"
typeText "needle"
waitUntil 15 selectionShownBeyond || fail "find shows no match the second time"
first=$(selectionBox)
xdotool key Return
waitUntil 15 selectionShownBeyond "$first" || fail "Return in find did not go on to the next match"
xdotool key Escape
waitUntil 10 findPanelClosed || fail "Escape did not close find the second time"
typeText "R"
awaitSaved "a R every"
case "$(body)" in
  *"A Q here, a needle there, a R everywhere."*) ;;
  *) fail "find and Escape gave: $(body)" ;;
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
awaitSaved "X%%"
case "$(body)" in *'`word`'*) ;; *) fail "Ctrl+E did not make code: $(body)" ;; esac
case "$(body)" in *"X%% marker"*) ;; *) fail "Ctrl+Shift+Down did not reach the marker: $(body)" ;; esac

# 5. Thirty seconds of typing at 15 keys a second, then kill -9: at most the last ten are lost.
#    The keys are paced by the clock and each chunk's sending time is logged, so the loss is
#    counted against when the keys went out (a second allowed for the spacing of the chunks,
#    the delivery of the keys and the write), not against a rate the typing tool may not hold.
xdotool key ctrl+End Return Return
burst=$(python3 -c 'print("".join("w%03d " % i for i in range(90)))')
python3 "$here/paced_typing.py" 15 "$burst" >"$work/burst.log" || fail "the burst could not be typed"
killedAt=$(date +%s.%N)
kill -9 $pid; wait $pid 2>/dev/null
python3 - "$(body)" "$burst" "$work/burst.log" "$killedAt" <<'BURST' || fail "a burst of typing was lost"
import sys
body, burst, log, killed = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
sent = [(float(t), int(n)) for t, n in (line.split() for line in open(log))]
kept = 0
while kept < len(burst) and burst[: kept + 1] in body:
    kept += 1
# Every key sent more than ten seconds (and the allowance) before the kill must be saved.
due = max([n for t, n in sent if t <= killed - 11] + [0])
lostSince = next((t for t, n in sent if n > kept), killed)
print("typed %d characters in %.1f s; kept %d (%d due); the last %.1f s lost" %
      (sent[-1][1], sent[-1][0] - sent[0][0], kept, due, killed - lostSince))
sys.exit(0 if kept >= due else 1)
BURST

# 6. The zen button: typing reaches the text afterwards.
start
titled novel "the restart after kill -9"
import -window "$id" "$shots/first-hour-before-zen.png"
zen=$(python3 "$here/zen_button_locator.py" "$shots/first-hour-before-zen.png") || fail "no zen button in the bottom bar"
xdotool mousemove --window "$id" $zen click 1
sleep 2
xdotool key ctrl+End
typeText " zen typed"
awaitSaved "zen typed"
import -window root "$shots/first-hour-zen.png"
case "$(body)" in *"zen typed"*) ;; *) fail "typing after the zen button went nowhere" ;; esac
quit

# 7. A large file's first screen is styled as soon as it opens, without a scroll.
start "$docs/large.md"
titled large "the large file"
largeStyled() {
  import -window "$id" "$shots/first-hour-large.png"
  python3 "$here/heading_marker_check.py" "$shots/first-hour-large.png" >/dev/null
}
waitUntil 30 largeStyled
python3 "$here/heading_marker_check.py" "$shots/first-hour-large.png" || fail "the large file's first screen is not styled"
quit
pass "launches, find, menu keys, the burst, zen and the large file; screenshots in $shots"
