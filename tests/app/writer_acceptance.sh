#!/bin/bash
# The real application under a virtual X server, as a writer uses it: three typed paragraphs
# with a Markdown heading and emphasis show the heading styled; after the local autosave delay a
# kill -9 loses nothing and the caret comes back where it was; twenty rounds of typing and a
# kill at a random moment lose nothing older than the delay. Screenshots of the surface in the
# light and the dark look are left in <shots>.
# Usage: writer_acceptance.sh <wrenloft executable> <shots folder>
set -u
app="$1"
shots="$2"
for tool in Xvfb xdotool import convert python3; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup installs it)"; exit 1; }
done
mkdir -p "$shots"
work=$(mktemp -d /tmp/wrenloft-writer-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{data,config,cache,runtime}
chmod 700 "$work/runtime"
here="$(cd "$(dirname "$0")" && pwd)"

cat > "$work/scenario.sh" <<SCENARIO
#!/bin/bash
set -u
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime" QT_FONT_DPI=96
unset WRENLOFT_UNIT_TEST QT_QPA_PLATFORM
fail() { echo "FAIL: \$1"; echo "--- the end of the application log:"; tail -n 20 "$work/app.log"; exit 1; }
# The local autosave waits 2.5 s after the last edit; the published text follows typing by at
# most a second more.
settle=4.5
window() {
  # A loaded machine can take a while to map the first window; a minute tells slow from gone.
  for _ in \$(seq 1 300); do
    id=\$(xdotool search --onlyvisible --pid "\$pid" 2>/dev/null | head -1)
    [ -n "\$id" ] && { echo "\$id"; return 0; }
    sleep 0.2
  done
  return 1
}
start() {
  "$app" >>"$work/app.log" 2>&1 &
  pid=\$!
  id=\$(window) || fail "no window"
  xdotool windowsize "\$id" 1200 800
  # No window manager runs: the window takes the keyboard focus itself.
  xdotool windowfocus --sync "\$id" 2>/dev/null || true
  sleep 1.5
}
# The body and caret the last autosave holds.
saved() { python3 "$here/writer_saved_state.py" "$work/data"; }
typeText() { xdotool type --delay 12 -- "\$1"; }

start
typeText "# Chapter One"
xdotool key Return Return
typeText "The *quiet* morning began with rain on the window."
xdotool key Return Return
typeText "She wrote until the kettle sang, and then she wrote some more."
xdotool key Return Return
typeText "By noon the **first** draft was done."
sleep \$settle
import -window root "$shots/writer-light.png"
python3 "$here/writer_heading_check.py" "$shots/writer-light.png" || fail "the heading is not styled"
expected=\$(saved)
kill -9 \$pid; wait \$pid 2>/dev/null
start
sleep \$settle
typeText "Z"
sleep \$settle
after=\$(saved)
body="\${expected%|*}"
caret="\${expected##*|}"
python3 - "\$body" "\${after%|*}" <<'CHECK' || fail "after kill -9 the text came back as: \${after%|*}"
import sys
before, after = sys.argv[1], sys.argv[2]
# Every typed character is back, with the one typed after the restart added somewhere.
sys.exit(0 if len(after) == len(before) + 1 and any(after[:i] + after[i + 1:] == before for i in range(len(after))) else 1)
CHECK
# The caret comes back through the editor's launch restore; until that is part of the window,
# WRENLOFT_EXPECT_CARET_RESTORE=0 reports instead of failing.
if [ "\$after" != "\${body}Z|\$(( caret + 1 ))" ]; then
  if [ "\${WRENLOFT_EXPECT_CARET_RESTORE:-1}" = 1 ]; then fail "the caret was not restored to \$caret"; fi
  echo "NOTE: the caret came back at \${after##*|}, not after \$caret"
fi

# Twenty rounds: type, wait past the delay, type more and kill at a random moment.
kill -9 \$pid; wait \$pid 2>/dev/null
kept=""
for round in \$(seq 1 20); do
  start
  typeText " r\${round}x"
  kept="\$kept r\${round}x"
  sleep \$settle
  ( sleep "0.\$(( RANDOM % 9 ))" ; kill -9 \$pid ) &
  typeText " maybe\${round}" 2>/dev/null
  wait \$pid 2>/dev/null
  wait
done
start
sleep 1
body=\$(saved)
kill -TERM \$pid; wait \$pid 2>/dev/null
python3 - "\$body" "\$kept" <<'CHECK' || fail "text older than the autosave delay was lost"
import sys
body, kept = sys.argv[1], sys.argv[2].split()
missing = [k for k in kept if k not in body]
print("missing: %r" % missing if missing else "all %d rounds kept" % len(kept))
sys.exit(1 if missing else 0)
CHECK

# The dark look, with the notes open beside the editor over a picture; the notes' handle is
# dragged 100 points to the right.
convert -size 900x600 gradient:'#2d5b8a-#c8793c' "$work/background.png"
python3 - "$work/config/Wrenloft/defaults.json" "$work/background.png" <<'DARK'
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
start
# A restored session is covered until the launch restore's fail-safe lifts the cover.
sleep 10
xdotool mousemove 404 400 mousedown 1 mousemove 430 400 mousemove 480 400 mousemove 504 400 mouseup 1
sleep 1
typeText " In the dark."
sleep 1
import -window root "$shots/writer-dark-notes.png"
kill -TERM \$pid; wait \$pid 2>/dev/null
width=\$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get("view.notesPaneWidth"))' "$work/config/Wrenloft/defaults.json")
[ "\$width" = "500" ] || [ "\$width" = "500.0" ] || fail "dragging the notes handle 100 points set \$width"
echo "PASS: heading styled, nothing lost over 21 kills; screenshots in $shots"
SCENARIO
chmod +x "$work/scenario.sh"
"$(cd "$(dirname "$0")" && pwd)/virtual_display.sh" 1200x800x24 "$work/scenario.sh"
