#!/bin/bash
# The browser pane in a writer's research hour, in the real application under a virtual X server
# with openbox: a local page loads in the pane; a triple-clicked paragraph copies with Ctrl+C (the
# Edit menu's Copy acts on the page while it has the keyboard); Ctrl+F opens the pane's find bar
# and what is typed there stays out of the document; then the pane closes. The idle CPU of the
# application and its web processes is measured with the writing timer running, before the pane
# opened and after it closed, and printed (a figure, not a pass mark). Screenshots go to <shots>.
# Usage: browser_pane_acceptance.sh <wrenloft executable> <shots folder>
source "$(dirname "$0")/app_session.sh"
appSession browser-pane "$1" "$2" Xvfb xdotool import python3 xclip xwininfo
sealHome
browserDefaults
mkdir -p "$work/site"
passage="The lamplighter walked the length of the quay before the tide came in, and every lamp he lit leaned a little towards the water."
cat >"$work/site/index.html" <<HTML
<!doctype html><html><head><title>Reading</title></head><body style="margin:8px">
<p style="font-size:18px;line-height:1.5">$passage $passage</p><p>A second paragraph.</p></body></html>
HTML
python3 -u -m http.server --bind 127.0.0.1 --directory "$work/site" 0 >"$work/http.log" 2>&1 &
server=$!
atExit "kill $server"
waitUntil 10 grep -q "port [0-9]" "$work/http.log" || fail "the page server did not start"
port=$(grep -o 'port [0-9]*' "$work/http.log" | head -1 | cut -d' ' -f2)

virtualDisplay 1200x800x24
startWindowManager
export QTWEBENGINE_DISABLE_SANDBOX=1
echo "A first draft." >"$work/draft.md"
launch "$work/draft.md"
main=$id
focusWindow 1200 760
eval "$(xwininfo -id "$main" | awk '/Absolute upper-left X/ {print "left=" $NF} /Absolute upper-left Y/ {print "top=" $NF} /Width:/ {print "width=" $NF}')"
xdotool key ctrl+End
typeText " The timer runs while I write."
waitUntil 20 sh -c "python3 '$here/writer_saved_state.py' '$data' | grep -q 'timer runs'" || fail "the typing was not kept"
idleBefore=$(python3 "$here/process_cpu.py" "$pid" 10)

xdotool key ctrl+alt+b
# The pane's title row ("Wrenloft Browser") at the right of the window.
waitUntil 20 sh -c "[ \$(python3 '$here/ink_rows.py' \"\$(import -window root '$work/pane.png'; echo '$work/pane.png')\" $(( left + width - 400 )) $(( left + width - 200 )) $top $(( top + 60 ))) -gt 0 ]" \
  || fail "the browser pane did not open"
shot browser-pane-start
# The address field: the second row of the pane's controls.
xdotool mousemove $(( left + width - 200 )) $(( top + 76 )) click 1
xdotool key ctrl+a
xdotool type --delay 10 -- "http://127.0.0.1:$port/index.html"
xdotool key Return
waitUntil 30 grep -q "GET /index.html" "$work/http.log" || fail "the page was never asked for"

# Triple-click the first paragraph and copy it, until the page has drawn it.
copied=
for _ in $(seq 1 40); do
  xdotool mousemove $(( left + width - 300 )) $(( top + 160 )) click --repeat 3 --delay 80 1
  xdotool key ctrl+c
  copied=$(xclip -o -selection clipboard 2>/dev/null)
  case "$copied" in *lamplighter*) break ;; esac
  sleep 0.25
done
shot browser-pane-selected
alive "copying from the page"
case "$copied" in *"The lamplighter walked the length of the quay"*) ;; *) fail "Ctrl+C left the clipboard with: ${copied:0:80}" ;; esac
pass "Ctrl+C copied the page's paragraph"

# The pane's page column, which the find bar pushes down as it opens.
paneCrop() { import -window root -crop 380x120+$(( left + width - 400 ))+$(( top + 130 )) "$work/$1.png"; }
paneCrop before-find
xdotool key ctrl+f
waitUntil 10 sh -c "import -window root -crop 380x120+$(( left + width - 400 ))+$(( top + 130 )) '$work/find.png'; ! cmp -s '$work/before-find.png' '$work/find.png'" \
  || fail "Ctrl+F opened no find bar"
xdotool type --delay 20 -- "tide"
shot browser-pane-find
xdotool key Escape
alive "finding in the page"
# What the writer types next reaches the document, and the searched word never did.
activateWindow "$main"
xdotool mousemove $(( left + 300 )) $(( top + 300 )) click 1
xdotool key ctrl+End
typeText " Back to the draft."
waitUntil 20 sh -c "python3 '$here/writer_saved_state.py' '$data' | grep -q 'Back to the draft'" || fail "typing after the find bar went nowhere"
case "$(savedState)" in *tide*) fail "typing in the find bar reached the document: $(savedState)" ;; esac
pass "Ctrl+F found in the page and left the document alone"

activateWindow "$main"
xdotool key ctrl+alt+b
waitUntil 20 sh -c "[ \$(python3 '$here/ink_rows.py' \"\$(import -window root '$work/pane.png'; echo '$work/pane.png')\" $(( left + width - 400 )) $(( left + width - 200 )) $top $(( top + 60 ))) -lt 0 ]" \
  || fail "the browser pane did not close"
shotNow browser-pane-closed
idleAfter=$(python3 "$here/process_cpu.py" "$pid" 10)
alive "closing the pane"
read -r allBefore aloneBefore <<<"$idleBefore"
read -r allAfter aloneAfter <<<"$idleAfter"
echo "idle CPU with the timer running, % of a core (application and its web processes / application alone):"
echo "  before the pane opened: $allBefore / $aloneBefore"
echo "  after it closed:        $allAfter / $aloneAfter"

# Shown again, the pane draws the page as it was: its last text row is the second paragraph's.
xdotool key ctrl+alt+b
pageText() {
  import -window root "$work/again.png"
  python3 "$here/ink_rows.py" "$work/again.png" $(( left + width - 400 )) $(( left + width - 20 )) $(( top + 150 )) $(( top + 700 ))
}
waitUntil 20 sh -c "row=\$(python3 '$here/ink_rows.py' \"\$(import -window root '$work/again.png'; echo '$work/again.png')\" $(( left + width - 400 )) $(( left + width - 20 )) $(( top + 150 )) $(( top + 700 ))); [ \$row -gt $(( top + 250 )) ] && [ \$row -lt $(( top + 600 )) ]" \
  || { shot browser-pane-again; fail "the page was not drawn when the pane showed again (lowest text row $(pageText))"; }
shot browser-pane-again
alive "showing the pane again"
quitAndWait
pass "the browser pane copied, found and closed; screenshots in $shots"
