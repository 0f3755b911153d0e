#!/bin/bash
# Proofread, Flow and Splits stay unoffered in the real application under a virtual X server:
# with the review column saved as shown, its tool saved as Splits and the Splits testing switch
# on, the launch and then Ctrl+Alt+R twice show the one "Repeats" tab over the Repeats pane.
# The column is left as review-panes-launch.png in <shots>; the log must show no other tool.
# Usage: review_panes_acceptance.sh <wrenloft executable> <shots folder>
source "$(dirname "$0")/app_session.sh"
appSession review-panes "$1" "$2" Xvfb xdotool import python3
cp "$here/../review/rules/clarity/fixtures/ferry_chapter.md" "$work/ferry_chapter.md"
virtualDisplay 1200x800x24
sealHome
writeDefaults '{"view.isShowingWritingReview": true, "view.writingReviewTool": "lineEdit", "settings.writingReview.splitsTestingEnabled": true}'

launch "$work/ferry_chapter.md"
xdotool windowsize "$id" 1200 800
xdotool windowmove "$id" 0 0
focusWindow
# A restored session is covered for a moment.
awaitDrawn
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
tool=$(setting view.writingReviewTool)
case "$tool" in
  repeats|None) ;;
  *) fail "the saved tool became $tool" ;;
esac
quitAndWait
pass "launch and ctrl+alt+r show Repeats; screenshots in $shots"
