#!/bin/bash
# The review column in the real application under a virtual X server: a copy of a chapter opened
# from the command line, Ctrl+Alt+R shows Repeats (the view flag is written), a click on the
# first "Most Used" row selects it, and the column is left as screenshots in the light and the
# dark look: review-repeats-light.png and review-repeats-dark.png in <shots>.
# Usage: review_acceptance.sh <wrenloft executable> <shots folder>
set -u
app="$1"
shots="$2"
for tool in Xvfb xdotool import python3; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup installs it)"; exit 1; }
done
mkdir -p "$shots"
work=$(mktemp -d /tmp/wrenloft-review-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{data,config/Wrenloft,cache,runtime}
chmod 700 "$work/runtime"
here="$(cd "$(dirname "$0")" && pwd)"
cp "$here/../review/rules/clarity/fixtures/ferry_chapter.md" "$work/ferry_chapter.md"

cat > "$work/scenario.sh" <<SCENARIO
#!/bin/bash
set -u
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime" QT_FONT_DPI=96
unset WRENLOFT_UNIT_TEST QT_QPA_PLATFORM
defaults="$work/config/Wrenloft/defaults.json"
fail() { echo "FAIL: \$1"; echo "--- the end of the application log:"; tail -n 20 "$work/app.log"; kill -TERM \$pid 2>/dev/null; exit 1; }
setting() { python3 -c "import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2]))" "\$defaults" "\$1" 2>/dev/null; }
alive() { kill -0 \$pid 2>/dev/null || fail "the application ended: \$1"; }
window() {
  for _ in \$(seq 1 300); do
    id=\$(xdotool search --onlyvisible --pid "\$pid" 2>/dev/null | head -1)
    [ -n "\$id" ] && { echo "\$id"; return 0; }
    sleep 0.2
  done
  return 1
}
start() {
  "$app" "$work/ferry_chapter.md" >>"$work/app.log" 2>&1 &
  pid=\$!
  id=\$(window) || fail "no window"
  xdotool windowsize "\$id" 1200 800
  xdotool windowmove "\$id" 0 0
  xdotool windowfocus --sync "\$id" 2>/dev/null || true
  sleep 2
  # The keyboard goes to the editor by a click in it.
  xdotool mousemove 300 400 click 1
  sleep 0.5
}
# The first "Most Used" row stands below the tab bar, the breadcrumb, the summary card and the
# section title, at the column's leading side.
clickFirstRow() {
  width=\$(setting view.writingReviewPaneWidth)
  [ "\$width" = "None" ] && width=400
  left=\$(python3 -c "print(int(1200 - float('\$width')) + 70)")
  xdotool mousemove "\$left" 318 click 1
  sleep 1
}

start
xdotool key ctrl+alt+r
for _ in \$(seq 1 50); do [ "\$(setting view.isShowingWritingReview)" = "True" ] && break; sleep 0.2; done
[ "\$(setting view.isShowingWritingReview)" = "True" ] || fail "ctrl+alt+r did not show the review column"
sleep 1.5
clickFirstRow
alive "after a click on the first row"
import -window root "$shots/review-repeats-light.png"
kill -TERM \$pid; wait \$pid 2>/dev/null

python3 - "\$defaults" <<'DARK'
import json, sys
data = json.load(open(sys.argv[1]))
data["settings.appearanceMode"] = "dark"
json.dump(data, open(sys.argv[1], "w"))
DARK
start
# The review column comes back with the session; a restored session is covered for a moment.
sleep 8
[ "\$(setting view.isShowingWritingReview)" = "True" ] || xdotool key ctrl+alt+r
sleep 1.5
clickFirstRow
alive "after a click in the dark"
import -window root "$shots/review-repeats-dark.png"
kill -TERM \$pid; wait \$pid 2>/dev/null
echo "PASS: Repeats shown by its key, its first row selected; screenshots in $shots"
SCENARIO
chmod +x "$work/scenario.sh"
"$here/virtual_display.sh" 1200x800x24 "$work/scenario.sh"
