#!/bin/bash
# The real application as a blind writer meets it, with Orca itself listening (orca_session.sh):
# under a virtual X server, a private D-Bus session with its AT-SPI bus and openbox, Orca runs in
# a fresh home, speaking through speech-dispatcher and espeak-ng into ALSA's null device. From a
# fresh launch with a file, with no other keys first:
#   - Ctrl+Home, then Down five times: the five lines are spoken;
#   - Ctrl+Right three times: three words are spoken;
#   - typed letters are echoed;
#   - Orca's title command (Orca+KP_Enter) speaks the window title;
#   - Alt+F speaks "File" and its items, also after F10, Down ×3, Right, Down, Escape ×3;
#   - Ctrl+Tab goes round the panes and back into the text, and Ctrl+Shift+Tab back.
# Every step waits for Orca's words in its log. Prints Orca's words for each step.
# Usage: screen_reader_acceptance.sh <wrenloft executable> [<shots folder>]
source "$(dirname "$0")/app_session.sh"
source "$(dirname "$0")/orca_session.sh"
orcaSession "$@"
appSession screen-reader "$1" "${2:-}" xdotool
screenReaderDesktop
startOrca

# Keys held down by the fingers stay down until Orca has answered (Qt hands a key to the window
# only once Orca has seen it, so a key let go at once reaches Orca before its caret move does):
# the server must not repeat them meanwhile.
python3 -c 'import ctypes; x = ctypes.CDLL("libX11.so.6"); x.XOpenDisplay.restype = ctypes.c_void_p
x.XAutoRepeatOff.argtypes = x.XCloseDisplay.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None); x.XAutoRepeatOff(d); x.XCloseDisplay(d)'

# A title, five short lines, and the end.
cat >"$work/manuscript.md" <<'EOF'
# Harbour
First line of the harbour.
Second line with gulls.
Third line at low tide.
Fourth line of rope.
Fifth line, the end.
EOF
m=$(mark)
launch "$work/manuscript.md"
focusWindow 1200 800
heard "$m" "manuscript frame" 60 || failWithSpeech "$m" "Orca did not announce the window as a frame at launch"
heard "$m" "manuscript text" 60 || failWithSpeech "$m" "Orca did not take the manuscript as the focus at launch"
settled
report "$m" "launch"

m=$(mark)
# The caret is at the start already: Orca may say nothing.
press ctrl Home
for line in "First line of the harbour" "Second line with gulls" "Third line at low tide" "Fourth line of rope" \
  "Fifth line, the end"; do
  xdotool key Down
  heard "$m" "^$line\\.?$" 30 || failWithSpeech "$m" "Down did not speak \"$line\""
done
settled
report "$m" "Ctrl+Home, Down ×5"

# To the first line's start, then word by word.
m=$(mark)
press ctrl Home
heard "$m" "Harbour" 30 || failWithSpeech "$m" "Ctrl+Home did not speak the title line"
xdotool key Down
heard "$m" "^First line of the harbour" 30 || failWithSpeech "$m" "Down did not speak the first line"
settled
m=$(mark)
for word in First line of; do
  hold ctrl Right
  heard "$m" "^$word ?$" 30 || failWithSpeech "$m" "Ctrl+Right did not speak \"$word\""
  letGo ctrl Right
done
settled
report "$m" "Ctrl+Right ×3"

m=$(mark)
xdotool key End
settled
m=$(mark)
for letter in x y z; do
  xdotool key "$letter"
  heard "$m" "^$letter ?$" 30 || failWithSpeech "$m" "the typed \"$letter\" was not echoed"
done
settled
report "$m" "typing x, y, z"

m=$(mark)
press Insert KP_Enter
heard "$m" "manuscript" 30 || failWithSpeech "$m" "Orca's title command did not speak the window title"
settled
report "$m" "Orca+KP_Enter (title)"

# Alt+F opens the File menu, fresh and after the menu keys a writer may have pressed.
fileMenu() {
  local m
  m=$(mark)
  press alt f
  heard "$m" "^File( menu)?\.?$" 30 || failWithSpeech "$m" "Alt+F did not speak the File menu ($1)"
  for item in New Open; do
    xdotool key Down
    heard "$m" "^$item" 30 || failWithSpeech "$m" "Down in the File menu did not speak \"$item\" ($1)"
  done
  settled
  report "$m" "Alt+F, Down ×2 ($1)"
  m=$(mark)
  xdotool key Escape
  settled
  xdotool key Escape
  heard "$m" "manuscript text" 30 || failWithSpeech "$m" "Escape did not bring Orca back to the text"
  settled
}
fileMenu "fresh"
m=$(mark)
for k in F10 Down Down Down Right Down Escape Escape Escape; do
  xdotool key "$k"
  settled
done
heard "$m" "manuscript text" 30 || failWithSpeech "$m" "Escape ×3 did not bring Orca back to the text"
report "$m" "F10, Down ×3, Right, Down, Escape ×3"
fileMenu "after the menu keys"

# Ctrl+Tab goes round the panes and comes back to the text; Ctrl+Shift+Tab goes back.
m=$(mark)
back=0
for _ in $(seq 1 8); do
  step=$(mark)
  press ctrl Tab
  heard "$step" "." 30 || failWithSpeech "$step" "Ctrl+Tab spoke nothing"
  settled
  if spoken "$step" | grep -q "manuscript text"; then back=1; break; fi
done
[ "$back" = 1 ] || failWithSpeech "$m" "Ctrl+Tab never came back to the text"
report "$m" "Ctrl+Tab round the panes"
m=$(mark)
press ctrl shift Tab
heard "$m" "." 30 || failWithSpeech "$m" "Ctrl+Shift+Tab spoke nothing"
settled
press ctrl Tab
heard "$m" "manuscript text" 30 || failWithSpeech "$m" "Ctrl+Tab after Ctrl+Shift+Tab did not come back to the text"
settled
report "$m" "Ctrl+Shift+Tab, Ctrl+Tab"

[ -n "$shots" ] && shot screen-reader
alive "the screen reader's path"
quit
pass "Orca read the manuscript, its words, the typing, the title and the File menu from a fresh launch"
