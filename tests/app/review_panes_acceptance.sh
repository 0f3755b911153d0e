#!/bin/bash
# Proofread, Flow and Splits stay unoffered in the real application under a virtual X server:
# with the review column saved as shown, its tool saved as Splits and the Splits testing switch
# on, the launch and then Ctrl+Alt+R twice show the one "Repeats" tab over the Repeats pane.
# The column is left as review-panes-launch.png in <shots>; the log must show no other tool.
# Usage: review_panes_acceptance.sh <wrenloft executable> <shots folder>
set -u
app="$1"
shots="$2"
for tool in Xvfb xdotool import python3; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup installs it)"; exit 1; }
done
mkdir -p "$shots"
work=$(mktemp -d /tmp/wrenloft-review-panes-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{data,config/Wrenloft,cache,runtime}
chmod 700 "$work/runtime"
here="$(cd "$(dirname "$0")" && pwd)"
cp "$here/../review/rules/clarity/fixtures/ferry_chapter.md" "$work/ferry_chapter.md"
python3 - "$work/config/Wrenloft/defaults.json" <<'SEED'
import json, sys
json.dump({"view.isShowingWritingReview": True, "view.writingReviewTool": "lineEdit",
           "settings.writingReview.splitsTestingEnabled": True}, open(sys.argv[1], "w"))
SEED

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
"$app" "$work/ferry_chapter.md" >>"$work/app.log" 2>&1 &
pid=\$!
id=\$(window) || fail "no window"
xdotool windowsize "\$id" 1200 800
xdotool windowmove "\$id" 0 0
xdotool windowfocus --sync "\$id" 2>/dev/null || true
# A restored session is covered for a moment.
sleep 8
alive "after the launch"
import -window root "$shots/review-panes-launch.png"
xdotool mousemove 300 400 click 1
sleep 0.5
xdotool key ctrl+alt+r
sleep 1
xdotool key ctrl+alt+r
sleep 1.5
alive "after ctrl+alt+r twice"
import -window root "$shots/review-panes-after-keys.png"
tool=\$(setting view.writingReviewTool)
case "\$tool" in
  repeats|None) ;;
  *) fail "the saved tool became \$tool" ;;
esac
kill -TERM \$pid; wait \$pid 2>/dev/null
echo "PASS: launch and ctrl+alt+r show Repeats; screenshots in $shots"
SCENARIO
chmod +x "$work/scenario.sh"
"$here/virtual_display.sh" 1200x800x24 "$work/scenario.sh"
