#!/bin/bash
# Repeats leads the writer to each repeat, and spelling marks only misspellings, in the real
# application under a virtual X server (with openbox when it is installed). A chapter whose most
# used word is "lantern" (nine times, over more than a screen) opens from the command line:
# - its only spelling mark is "zorbleflick": the underscore-emphasised "_You_" and "_not_" are
#   not marked;
# - keys typed at the end of the heading and a word made italic there leave that mark where it
#   was, pixel for pixel, while keys still arrive and after the pause;
# - with Repeats shown, three clicks on the next arrow of the "lantern" row each move the row's
#   position and excerpt and the editor's selection, which stays a "lantern" in view left of the
#   column; the report rebuilt for the new caret keeps the row where the writer stepped.
# Screenshots go to <shots>/repeats-spelling: launch, typing, italic, step-1 to step-3, rebuilt.
# Usage: repeats_and_spelling_acceptance.sh <wrenloft executable> <shots folder>
source "$(dirname "$0")/app_session.sh"
appSession repeats-spelling "$1" "$2/repeats-spelling" Xvfb xdotool xprop import convert python3
python3 - "$work/ferry.md" <<'CHAPTER'
import sys
sentences = [
    "The morning came gray over the harbor, and the gulls wheeled above the slipway.",
    "Marta counted the crates twice before she signed the ledger for the harbormaster.",
    "Nobody on the quay wanted to talk about the storm that had taken the old pier.",
    "Her brother mended nets in the shed behind the chandlery, humming hymns off key.",
    "By noon the fog had lifted enough to show the island and its crooked chapel.",
    "A dog barked somewhere up the hill, and the baker shut his window against it.",
    "The ferryman kept a ledger of every passenger, written in a small careful hand.",
    "Rain drummed on the tin roof of the waiting room while the clock ticked slowly.",
    "She remembered her grandmother's kitchen, warm with bread and bitter coffee.",
    "The tide pulled at the moorings until the ropes creaked like old floorboards.",
    "Children ran along the sea wall shouting the names of ships they could not see.",
    "In the evening the tavern filled with fishermen who argued over cards and beer.",
    "The schoolteacher walked home along the cliff path with her collar turned up.",
    "Someone had painted the door of the customs house a startling shade of blue.",
    "The postman brought a letter with a foreign stamp and a smudged return address.",
    "Wind rattled the shutters of the boarding house through most of the night.",
    "Old Peder claimed he had seen a whale in the sound when he was a boy.",
    "The church bell rang seven times, then stopped as if it had forgotten the rest.",
    "A thin cat slept on the warm stones beside the smokehouse chimney.",
    "Marta folded the letter into quarters and tucked it inside her sleeve.",
    "The harbor lights came on one by one, yellow against the darkening water.",
    "Her boots were soaked through by the time she reached the end of the jetty.",
    "The captain of the mail boat refused to sail until the swell had eased.",
    "Between the warehouses the alleys smelled of tar, salt and rotting kelp.",
    "She bought a loaf, two herrings and a twist of tea from the corner shop.",
    "A gust tore a page from the notice board and carried it out over the bay.",
    "The lighthouse keeper rowed across every Thursday for his tobacco and news.",
]
lanterns = ["and a lantern swung from the rail.", "while the lantern guttered.", "under a lantern by the gate.",
            "though her lantern was nearly out.", "with a lantern hung at the bow.",
            "beside the lantern on the sill.", "until the lantern went dark.",
            "and the lantern threw long shadows.", "past a lantern left on the steps."]
lines = ["# The Ferry", "",
         "She said _You_ were never there, and _not_ once did the ferryman *look* back.", "",
         "The zorbleflick on the pier kept its own counsel all winter.", ""]
for i, sentence in enumerate(sentences):
    if i % 3 == 1 and lanterns:
        sentence = sentence[:-1] + ", " + lanterns.pop(0)
    lines += [sentence, ""]
open(sys.argv[1], "w").write("\n".join(lines))
CHAPTER

virtualDisplay 1200x800x24
startWindowManager
sealHome
pixels() { python3 "$here/repeats_spelling_pixels.py" "$@"; }
# A screenshot taken at once, whose file it prints.
picture() { shotNow "$1"; echo "$shots/$1.png"; }
# Exits 0 when the two pictures differ in the rectangle.
differ() { ! pixels same "$@"; }

launch "$work/ferry.md"
xdotool windowsize "$id" 1200 800
xdotool windowmove "$id" 0 0
activateWindow
awaitDrawn
alive "at launch"
xdotool mousemove 400 500 click 1

# 1. The only mark is the one misspelling; the underscore emphasis above it is not marked. The
#    dictionary loads in the background: the marks come a moment after the first frame.
marksShown() { marks=$(pixels marks "$(picture launch)" 1180); [ -n "$marks" ]; }
waitUntil 30 marksShown
echo "spelling marks at launch (y x0 x1): $marks"
[ "$(echo "$marks" | grep -c .)" = 1 ] || fail "one spelling mark expected at launch, found: $marks"

# 2. Keys at the end of the heading, then a word made italic there: the mark two paragraphs
#    down stays where it was while the keys arrive, and after the pause.
xdotool key ctrl+Home End
xdotool type --delay 150 " and the Long Winter Nights" &
typing=$!
sleep 1.2
during=$(picture typing)
[ "$(pixels marks "$during" 1180)" = "$marks" ] || fail "a key moved or hid the marks: $(pixels marks "$during" 1180)"
wait $typing
xdotool key ctrl+shift+Left ctrl+i
sleep 0.3
italic=$(picture italic)
[ "$(pixels marks "$italic" 1180)" = "$marks" ] || fail "italic moved or hid the marks: $(pixels marks "$italic" 1180)"
# After the pause the editor has published the text, which the autosave then holds.
awaitSaved "Long Winter" || fail "the typed words were never saved"
[ "$(pixels marks "$(picture after-pause)" 1180)" = "$marks" ] || fail "the marks changed after the pause"
alive "after typing"

# 3. Repeats: each step moves the row and the editor's selection, with the column open.
xdotool key ctrl+alt+r
for _ in $(seq 1 50); do [ "$(setting view.isShowingWritingReview)" = "True" ] && break; sleep 0.2; done
[ "$(setting view.isShowingWritingReview)" = "True" ] || fail "ctrl+alt+r did not show Repeats"
width=$(setting view.writingReviewPaneWidth)
[ "$width" = "None" ] && width=400
column=$(python3 -c "print(int(1200 - float('$width')))")
editorRight=$((column - 20))
# The column lays out its report once it is built.
stepperShown() { before=$(picture repeats); read -r nx ny <<< "$(pixels stepper "$before" "$column" 2>/dev/null)"; [ -n "$ny" ]; }
waitUntil 30 stepperShown || fail "no occurrence stepper in the Repeats column"
echo "the next arrow of the first row at $nx,$ny"
# The position text between the arrows, the excerpt below them, and the editor's text.
position="$((nx - 52)) $((ny - 7)) 44 14"
excerpt="$((column + 20)) $((ny + 14)) $((nx - column - 5)) 30"
editor="0 60 $editorRight 690"
word=""
# The row's position, its excerpt and the editor have all moved on, and a second picture shows
# the row as the first does (its drawing is done): stepped <number>.
stepped() {
  after=$(picture "step-$1")
  differ "$before" "$after" $position && differ "$before" "$after" $excerpt && differ "$before" "$after" $editor ||
    return 1
  local again
  again=$(picture "step-$1-again")
  pixels same "$after" "$again" $position && pixels same "$after" "$again" $excerpt
}
for step in 1 2 3; do
  xdotool mousemove "$nx" "$ny" click 1
  waitUntil 15 stepped $step
  alive "after step $step"
  differ "$before" "$after" $position || fail "step $step: the row's position did not move"
  differ "$before" "$after" $excerpt || fail "step $step: the row's excerpt did not move"
  differ "$before" "$after" $editor || fail "step $step: the editor did not move to the occurrence"
  read -r x0 y0 x1 y1 <<< "$(pixels selection "$after" $editorRight)"
  [ -n "${x0:-}" ] || fail "step $step: no selection shows in the editor"
  echo "step $step: the selection at $x0,$y0 to $x1,$y1"
  [ "$y0" -gt 60 ] && [ "$y1" -lt 760 ] || fail "step $step: the selection is not in view"
  # Every occurrence is the same word, drawn as wide.
  [ -z "$word" ] && word=$((x1 - x0))
  [ "$((x1 - x0 - word))" -le 2 ] && [ "$((word - x1 + x0))" -le 2 ] || fail "step $step: the selection is not the word"
  [ "$(setting view.isShowingWritingReview)" = "True" ] || fail "step $step: the column closed"
  before="$after"
done
# The report rebuilt for the caret at the third occurrence keeps the row where the writer left it.
sleep 2
rebuilt=$(picture rebuilt)
pixels same "$before" "$rebuilt" $position || fail "the rebuilt report moved the row's position"
pixels same "$before" "$rebuilt" $excerpt || fail "the rebuilt report moved the row's excerpt"
quitAndWait
echo "PASS: only the misspelling is marked and its mark survives keys; Repeats steps lead to each occurrence; screenshots in $shots"
