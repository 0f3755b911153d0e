#!/bin/bash
# The real application under a virtual X server, as a writer uses it: three typed paragraphs
# with a Markdown heading and emphasis show the heading styled; after the local autosave delay a
# kill -9 loses nothing and the caret comes back where it was; twenty rounds of typing and a
# kill at a random moment lose nothing older than the delay. Screenshots of the surface in the
# light and the dark look are left in <shots>.
# Usage: writer_acceptance.sh <wrenloft executable> <shots folder>
source "$(dirname "$0")/app_session.sh"
appSession writer "$1" "$2" Xvfb xdotool import convert python3
sealHome
virtualDisplay 1200x800x24

# No window manager runs: the window takes the keyboard focus itself.
start() {
  launch
  focusWindow 1200 800
  awaitDrawn
}
headingStyled() {
  import -window root "$shots/writer-light.png"
  python3 "$here/writer_heading_check.py" "$shots/writer-light.png" >/dev/null
}

start
typeText "# Chapter One"
xdotool key Return Return
typeText "The *quiet* morning began with rain on the window."
xdotool key Return Return
typeText "She wrote until the kettle sang, and then she wrote some more."
xdotool key Return Return
typeText "By noon the **first** draft was done."
waitUntil 20 headingStyled
python3 "$here/writer_heading_check.py" "$shots/writer-light.png" || fail "the heading is not styled"
# The local autosave comes 2.5 s after the last edit.
awaitSaved "draft was done." || fail "the typed text was never saved"
expected=$(savedState)
kill -9 $pid; wait $pid 2>/dev/null
start
typeText "Z"
awaitSaved "Z" || fail "the key typed after the restart was never saved"
after=$(savedState)
body="${expected%|*}"
caret="${expected##*|}"
python3 - "$body" "${after%|*}" <<'CHECK' || fail "after kill -9 the text came back as: ${after%|*}"
import sys
before, after = sys.argv[1], sys.argv[2]
# Every typed character is back, with the one typed after the restart added somewhere.
sys.exit(0 if len(after) == len(before) + 1 and any(after[:i] + after[i + 1:] == before for i in range(len(after))) else 1)
CHECK
# The caret comes back through the editor's launch restore; until that is part of the window,
# WRENLOFT_EXPECT_CARET_RESTORE=0 reports instead of failing.
if [ "$after" != "${body}Z|$(( caret + 1 ))" ]; then
  if [ "${WRENLOFT_EXPECT_CARET_RESTORE:-1}" = 1 ]; then fail "the caret was not restored to $caret"; fi
  echo "NOTE: the caret came back at ${after##*|}, not after $caret"
fi

# Twenty rounds: type, wait until the autosave holds it, type more and kill at a random moment.
kill -9 $pid; wait $pid 2>/dev/null
kept=""
for round in $(seq 1 20); do
  start
  typeText " r${round}x"
  kept="$kept r${round}x"
  awaitSaved " r${round}x" || fail "round $round: the typed text was never saved"
  ( sleep "0.$(( RANDOM % 9 ))" ; kill -9 $pid ) &
  killer=$!
  typeText " maybe${round}" 2>/dev/null
  wait $pid 2>/dev/null
  wait $killer
done
start
body=$(savedState)
quit
python3 - "$body" "$kept" <<'CHECK' || fail "text older than the autosave delay was lost"
import sys
body, kept = sys.argv[1], sys.argv[2].split()
missing = [k for k in kept if k not in body]
print("missing: %r" % missing if missing else "all %d rounds kept" % len(kept))
sys.exit(1 if missing else 0)
CHECK

# The dark look, with the notes open beside the editor over a picture; the notes' handle is
# dragged 100 points to the right.
convert -size 900x600 gradient:'#2d5b8a-#c8793c' "$work/background.png"
python3 - "$defaults" "$work/background.png" <<'DARK'
import json, sys
path = sys.argv[1]
data = json.load(open(path))
data["settings.appearanceMode"] = "dark"
data["view.isShowingNotes"] = True
data["view.notesPaneWidth"] = 400
data["settings.editorBackgroundImagePath"] = sys.argv[2]
data["settings.editorBackgroundOpacity"] = 0.6
json.dump(data, open(path, "w"))
DARK
# A restored session is covered until the launch restore lifts the cover (start waits for it).
start
xdotool mousemove 404 400 mousedown 1 mousemove 430 400 mousemove 480 400 mousemove 504 400 mouseup 1
typeText " In the dark."
shot writer-dark-notes
quit
width=$(setting view.notesPaneWidth)
[ "$width" = "500" ] || [ "$width" = "500.0" ] || fail "dragging the notes handle 100 points set $width"
pass "heading styled, nothing lost over 21 kills; screenshots in $shots"
