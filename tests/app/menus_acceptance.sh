#!/bin/bash
# The menus' keys in the real application under a virtual X server with the US layout: keys that
# need Shift to type their character run their command, and of two commands given one key only
# the first in menu order runs. What ran is read back from the user defaults file and the
# session's autosave. Usage: menus_acceptance.sh <wrenloft executable> [screenshot.png]
source "$(dirname "$0")/app_session.sh"
appSession menus "$1" "" Xvfb xdotool setxkbmap python3
screenshot="${2:-}"
sealHome

# Two commands on Ctrl+Alt+B: "Reset Editor Text Size" stands before "Ambient Focus" in the View
# menu, so it alone runs. The browser's default key goes, to leave exactly those two.
python3 - "$defaults" <<'PY'
import base64, json, sys
shortcuts = {
    "resetTextSize": {"key": "b", "modifiers": ["command", "option"]},
    "ambientFocus": {"key": "b", "modifiers": ["command", "option"]},
    "toggleWeb": {"key": "", "modifiers": []},
}
data = base64.b64encode(json.dumps(shortcuts).encode()).decode()
json.dump({"settings.keyboardShortcuts": {"$bytes": data}}, open(sys.argv[1], "w"))
PY

virtualDisplay 1600x1000x24
setxkbmap us || fail "setxkbmap"

# Waits up to 10 s for a setting to read the value: expectSetting <key> <value> <what failed>.
settingIs() { [ "$(setting "$1")" = "$2" ]; }
expectSetting() { waitUntil 10 settingIs "$1" "$2" || fail "$3 ($1 is $(setting "$1"), not $2)"; }
# Waits up to 15 s for the session's autosave to hold the text: expectBody <text> <what failed>.
expectBody() { waitUntil 15 grep -rqF -- "$1" "$data/Wrenloft/Sessions" 2>/dev/null || fail "$2"; }

startApplication
awaitTitledWindow '(Wrenloft|New 1)' || fail "no window"
awaitDrawn
# No window manager runs: the window takes the keyboard by a click in its editor.
eval "$(xdotool getwindowgeometry --shell "$id")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
xdotool type --delay 30 "wren"
expectBody "wren" "typing did not reach the document"

xdotool key ctrl+plus
expectSetting settings.editorFontSize 19.0 "ctrl+plus did not increase the text size"
xdotool key ctrl+alt+backslash
expectSetting settings.showWhitespace True "ctrl+alt+backslash did not show whitespace"
xdotool key ctrl+shift+8
expectBody "- wren" "ctrl+shift+8 did not make a bulleted list"
xdotool key ctrl+shift+period
expectBody "> - wren" "ctrl+shift+period did not make a blockquote"
xdotool key ctrl+alt+b
expectSetting settings.editorFontSize 18.0 "ctrl+alt+b did not reset the text size"
# The key has been handled: had it run both commands, the second would have run with the first.
[ "$(setting settings.ambientFocus)" != "True" ] || fail "both commands on ctrl+alt+b ran"

if [ -n "$screenshot" ]; then
  xdotool mousemove $((X + 60)) $((Y + 10)) click 1
  sleep 0.5
  xdotool mousemove $((X + 160)) $((Y + 10))
  sleep 0.8
  import -window root "$screenshot"
  xdotool key Escape
fi
quit
pass "shifted keys and a shared key run one command each"
