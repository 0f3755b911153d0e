#!/bin/bash
# The menus' keys in the real application under a virtual X server with the US layout: keys that
# need Shift to type their character run their command, and of two commands given one key only
# the first in menu order runs. What ran is read back from the user defaults file and the
# session's autosave. Usage: menus_acceptance.sh <wrenloft executable> [screenshot.png]
set -u
app="$1"
shot="${2:-}"
for tool in Xvfb xdotool setxkbmap python3; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup installs it)"; exit 1; }
done
work=$(mktemp -d /tmp/wrenloft-menus-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{data,config/Wrenloft,cache,runtime}
chmod 700 "$work/runtime"

# Two commands on Ctrl+Alt+B: "Reset Editor Text Size" stands before "Ambient Focus" in the View
# menu, so it alone runs. The browser's default key goes, to leave exactly those two.
python3 - "$work/config/Wrenloft/defaults.json" <<'PY'
import base64, json, sys
shortcuts = {
    "resetTextSize": {"key": "b", "modifiers": ["command", "option"]},
    "ambientFocus": {"key": "b", "modifiers": ["command", "option"]},
    "toggleWeb": {"key": "", "modifiers": []},
}
data = base64.b64encode(json.dumps(shortcuts).encode()).decode()
json.dump({"settings.keyboardShortcuts": {"$bytes": data}}, open(sys.argv[1], "w"))
PY

cat > "$work/scenario.sh" <<SCENARIO
#!/bin/bash
set -u
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime" QT_FONT_DPI=96
unset WRENLOFT_UNIT_TEST QT_QPA_PLATFORM WRENLOFT_DIAGNOSTICS
setxkbmap us || { echo "FAIL: setxkbmap"; exit 1; }
defaults="$work/config/Wrenloft/defaults.json"
fail() { echo "FAIL: \$1"; kill -TERM \$pid 2>/dev/null; exit 1; }
setting() { python3 -c "import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2]))" "\$defaults" "\$1"; }
# Waits up to 10 s for a setting to read the value.
expect_setting() {
  for _ in \$(seq 1 50); do [ "\$(setting "\$1")" = "\$2" ] && return 0; sleep 0.2; done
  fail "\$3 (\$1 is \$(setting "\$1"), not \$2)"
}
# Waits up to 15 s for the session's autosave to hold the text.
expect_body() {
  for _ in \$(seq 1 75); do
    grep -rqF -- "\$1" "$work/data/Wrenloft/Sessions" 2>/dev/null && return 0
    sleep 0.2
  done
  fail "\$2"
}
"$app" >"$work/app.log" 2>&1 &
pid=\$!
id=""
for _ in \$(seq 1 100); do
  id=\$(xdotool search --onlyvisible --name '^(Wrenloft|New 1)\$' 2>/dev/null | head -1)
  [ -n "\$id" ] && break
  sleep 0.2
done
[ -n "\$id" ] || fail "no window"
sleep 1
# No window manager runs: the window takes the keyboard by a click in its editor.
eval \$(xdotool getwindowgeometry --shell "\$id")
xdotool mousemove \$((X + WIDTH / 2)) \$((Y + HEIGHT / 2)) click 1
sleep 0.5
xdotool type --delay 30 "wren"
expect_body "wren" "typing did not reach the document"

xdotool key ctrl+plus
expect_setting settings.editorFontSize 19.0 "ctrl+plus did not increase the text size"
xdotool key ctrl+alt+backslash
expect_setting settings.showWhitespace True "ctrl+alt+backslash did not show whitespace"
xdotool key ctrl+shift+8
expect_body "- wren" "ctrl+shift+8 did not make a bulleted list"
xdotool key ctrl+shift+period
expect_body "> - wren" "ctrl+shift+period did not make a blockquote"
xdotool key ctrl+alt+b
expect_setting settings.editorFontSize 18.0 "ctrl+alt+b did not reset the text size"
sleep 1
[ "\$(setting settings.ambientFocus)" != "True" ] || fail "both commands on ctrl+alt+b ran"

if [ -n "$shot" ]; then
  xdotool mousemove \$((X + 60)) \$((Y + 10)) click 1
  sleep 0.5
  xdotool mousemove \$((X + 160)) \$((Y + 10))
  sleep 0.8
  import -window root "$shot"
  xdotool key Escape
fi
kill -TERM \$pid; wait \$pid
echo "PASS: shifted keys and a shared key run one command each"
SCENARIO
chmod +x "$work/scenario.sh"
"$(cd "$(dirname "$0")" && pwd)/virtual_display.sh" 1600x1000x24 "$work/scenario.sh"
