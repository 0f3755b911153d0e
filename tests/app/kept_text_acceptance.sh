#!/bin/bash
# What the writer sees is what is kept, in the real application under a virtual X server with an
# AT-SPI bus of its own (the word count and the prompt's buttons are read as a screen reader
# reads them):
#   1. one stream of keys 20 ms apart into a short document for 15 s, and keys 150 ms apart into
#      a 1.2 MB manuscript for 20 s: a word typed in the first seconds is in the session's
#      autosave before the typing stops, and the word count follows the typing within a second;
#   2. a burst typed 20 ms a key and Ctrl+S at once: the project file holds the whole burst;
#   3. a burst, then each export at once (Markdown, text, PDF, DOCX, HTML): each file holds it;
#   4. "Don’t Save" at Ctrl+Q, then a launch with another file: no prompt, that file opens, and
#      no sidecar beside the Markdown file holds the discarded words.
# Usage: kept_text_acceptance.sh <wrenloft executable> <shots folder>
source "$(dirname "$0")/app_session.sh"
# The whole script runs again inside a D-Bus session of its own, as a desktop's programs do.
needs dbus-run-session
[ -n "${WRENLOFT_PRIVATE_SESSION_BUS:-}" ] ||
  exec dbus-run-session -- env WRENLOFT_PRIVATE_SESSION_BUS=1 "$BASH" "$0" "$@"
appSession kept-text "$1" "$2" Xvfb xdotool import python3 pdftotext unzip
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "at-spi-bus-launcher is needed (scripts/setup installs at-spi2-core)"; exit 1; }
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || { echo "python3-pyatspi is needed (scripts/setup installs it)"; exit 1; }
controls() { /usr/bin/python3 "$here/accessible_controls.py" "$@"; }

virtualDisplay 1280x900x24
"$launcher" --launch-immediately >"$work/bus.log" 2>&1 &
atExit "kill $!"
startWindowManager
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
mkdir -p "$work/docs" "$work/out"

# Words "<prefix>1 <prefix>2 ..." of about the length given: words <prefix> <characters>.
words() { python3 -c 'import sys; p, n = sys.argv[1], int(sys.argv[2]); print(" ".join("%s%d" % (p, i) for i in range(1, n // (len(p) + 2) + 1)))' "$1" "$2"; }
# The body of the newest session autosave holds the text given.
autosaveHolds() { savedState | grep -qF -- "$1"; }
# Types the text given as one stream of keys the milliseconds given apart, in the background:
# $typer is its process. typeStream <milliseconds> <text>
typeStream() {
  xdotool type --delay "$1" -- "$2" &
  typer=$!
}
typing() { kill -0 "$typer" 2>/dev/null; }
# Follows the word count into $work/words.log while the application runs ("<time> <words>" lines).
watchWords() {
  /usr/bin/python3 "$here/accessible_controls.py" words "$pid" >"$work/words.log" &
  watcher=$!
  atExit "kill $watcher"
  waitUntil 30 test -s "$work/words.log" || fail "the word count is not in the accessibility tree"
}
# Whether the word count kept up with typing from <start> to <end> (seconds since the epoch):
# it changed at least once in every stretch of <seconds> and showed the final count within
# <seconds> of the end. Prints the figures. followedTyping <start> <end> <seconds>
followedTyping() {
  python3 - "$work/words.log" "$1" "$2" "$3" <<'FOLLOWED'
import sys
log, start, end, bound = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
changes = [tuple(map(float, line.split())) for line in open(log) if line.strip()]
final = changes[-1][1]
during = [at for at, _ in changes if start + bound < at < end]
gaps = [b - a for a, b in zip([start + bound] + during, during + [end])]
caught = next((at for at, words in changes if words == final), None)
print("the count changed %d times while typing, at most %.2f s apart; final %d words %.2f s after the last key"
      % (len(during), max(gaps), final, caught - end))
sys.exit(0 if max(gaps) <= float(bound) and caught - end <= float(bound) else 1)
FOLLOWED
}

# ---- 1. Streams of keys: the text reaches disk and the word count while the keys keep coming.
# (The count's one-second bound gets half a second more for the accessibility bus's own delay.)
stream() {  # stream <document> <milliseconds a key> <seconds> <marker>
  local document="$1" delay="$2" seconds="$3" marker="$4" text started ended onDisk=
  text="$marker $(words w $(( seconds * 1000 / delay )))"
  sealHome
  launchFocused "$document"
  watchWords
  xdotool key ctrl+End
  started=$(date +%s.%N)
  typeStream "$delay" " $text"
  while typing; do
    autosaveHolds "$marker" && { onDisk=yes; break; }
    sleep 0.5
  done
  wait "$typer"
  ended=$(date +%s.%N)
  [ -n "$onDisk" ] || fail "$(basename "$document"): nothing typed reached the autosave before the typing stopped"
  sleep 3
  followedTyping "$started" "$ended" 1.5 || fail "$(basename "$document"): the word count did not follow the typing"
  shot "kept-text-$(basename "$document")"
  kill "$watcher"
  quit
}
printf '# Short\n\nA short document.\n' >"$work/docs/short.md"
stream "$work/docs/short.md" 20 15 zebrafirst
python3 "$here/../../bench/apps/generate_manuscript.py" 1.2 "$work/docs/manuscript.md" || fail "no manuscript"
stream "$work/docs/manuscript.md" 150 20 zebrafirst

# ---- 2. A burst and Ctrl+S at once: the file written holds the whole burst.
sealHome
project="$work/docs/novel.wrenloft"
python3 - "$project" <<'PROJECT'
import json, sys, uuid
project = {"document": {"body": "# Novel\n\nThe first line.\n", "createdAt": "2026-01-05T09:30:00Z",
                        "id": str(uuid.uuid4()).upper(), "notes": "", "title": "Novel",
                        "updatedAt": "2026-01-05T09:30:00Z"}, "schemaVersion": 1}
json.dump(project, open(sys.argv[1], "w"))
PROJECT
projectBody() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["document"]["body"])' "$project"; }
launchFocused "$project"
activateWindow
xdotool key ctrl+End
burst=$(words saved 80)
before=$(md5sum <"$project")
projectChanged() { [ "$(md5sum <"$project")" != "$before" ]; }
xdotool type --delay 20 -- " $burst"
xdotool key ctrl+s
waitUntil 20 projectChanged || { shotNow kept-text-unsaved; fail "Ctrl+S wrote no project file"; }
# The first file written after the key, long before an autosave would follow.
case "$(projectBody)" in *"$burst"*) ;; *) fail "Ctrl+S saved the project without the burst: $(projectBody | tail -c 200)" ;; esac

# ---- 3. A burst, then each export at once: each file holds it.
# Answers the export's save panel with the path given once it shows: answerPanel <path>.
answerPanel() {
  local shown=
  for _ in $(seq 1 100); do
    [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -gt 1 ] && { shown=yes; break; }
    sleep 0.2
  done
  [ -n "$shown" ] || fail "no save panel for $(basename "$1")"
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 5 -- "$1"
  xdotool key Return
}
fileHolds() {  # fileHolds <file> <text>
  local file="$1"
  [ -s "$file" ] || return 1
  case "$file" in
    *.pdf) pdftotext "$file" - 2>/dev/null | tr -s ' \n' '  ' | grep -qF -- "$2" ;;
    *.docx) unzip -p "$file" word/document.xml 2>/dev/null | sed 's/<[^>]*>//g' | grep -qF -- "$2" ;;
    *) grep -qF -- "$2" "$file" ;;
  esac
}
for export in "k md" "t txt" "p pdf" "d docx" "h html"; do
  set -- $export
  burst=$(words "exported$2" 40)
  activateWindow
  xdotool key ctrl+End
  xdotool type --delay 20 -- " $burst"
  xdotool key "ctrl+shift+alt+$1"
  answerPanel "$work/out/burst.$2"
  # The words of the burst, wherever the format breaks its lines.
  waitUntil 30 fileHolds "$work/out/burst.$2" "${burst##* }" || fail "the $2 export lacks the burst's last word"
  fileHolds "$work/out/burst.$2" "${burst%% *}" || fail "the $2 export lacks the burst's first word"
done
quit

# ---- 4. "Don’t Save" at Ctrl+Q is final, and the discarded words leave the folder.
sealHome
printf 'Kept words.\n' >"$work/docs/chapter.md"
printf 'Other words.\n' >"$work/docs/other.md"
launchFocused "$work/docs/chapter.md"
xdotool key ctrl+End
xdotool type --delay 20 -- " discardedwords of the draft"
sidecar="$work/docs/.chapter.wrenloft-sync.json"
waitUntil 30 grep -qsF discardedwords "$sidecar" || fail "the draft never reached the sidecar"
xdotool key ctrl+q
controls press "$pid" "Don’t Save" 20 || fail "Ctrl+Q asked nothing about the draft"
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$pid" 2>/dev/null && fail "the application did not quit after Don’t Save"
grep -lF discardedwords "$work"/docs/.*.json 2>/dev/null && fail "a sidecar holds the discarded words"
launch "$work/docs/other.md"
controls shows "$pid" "Don’t Save" 5 && { shotNow kept-text-prompt; fail "the launch asked about the discarded draft"; }
openIn() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["sessions"][0].get("documentURLPath", ""))' "$data/Wrenloft/workspace-sessions.json" 2>/dev/null; }
opensOther() { [ "$(openIn)" = "$work/docs/other.md" ]; }
waitUntil 20 opensOther || fail "the launch did not open the file it was given: $(openIn)"
shot kept-text-other-opened
grep -rlF discardedwords "$work/docs" "$data" 2>/dev/null && fail "the discarded words are still kept: $(grep -rlF discardedwords "$work/docs" "$data")"
quit
pass "streams of keys reached disk and the word count, Ctrl+S and every export held a burst typed just before, Don’t Save at quit was final; screenshots in $shots"
