#!/bin/bash
# How much typing a kill -9 costs the writer: the real application under a virtual X server of
# its own, a fresh sealed home each round, a document typed into without a pause (numbered words,
# paced by the wall clock) and killed at a random moment 8 to 25 s in; the next launch brings the
# session back, and the loss is the time from the last word it kept to the kill. Prints a line a
# round and the worst and median loss per size: a short document and a 1.2 MB manuscript.
# Not run by the test suite.
# Usage: kill_loop.sh [--app <wrenloft executable>] [--short N] [--long N] [--rate keys-per-second]
#        (defaults: build/dev, 15 short rounds, 10 long rounds, 12 keys a second)
set -u
bench="$(cd "$(dirname "$0")" && pwd)"
tests="$bench/../../tests/app"
app="$bench/../../build/dev/src/app/wrenloft"
shortRounds=15 longRounds=10 rate=12
while [ $# -gt 0 ]; do
  case "$1" in
    --app) app="$2"; shift 2 ;;
    --short) shortRounds="$2"; shift 2 ;;
    --long) longRounds="$2"; shift 2 ;;
    --rate) rate="$2"; shift 2 ;;
    *) echo "usage: $0 [--app <wrenloft executable>] [--short N] [--long N] [--rate keys-per-second]"; exit 2 ;;
  esac
done
[ -x "$app" ] || { echo "no application at $app (build the wrenloft target first)"; exit 1; }
source "$tests/app_session.sh"
appSession kill-loop "$app" "" Xvfb xdotool python3
virtualDisplay 1280x900x24
startWindowManager >/dev/null
mkdir -p "$work/docs"
printf '# Short\n\nA short document.\n' >"$work/short.md"
python3 "$bench/generate_manuscript.py" 1.2 "$work/long.md" || exit 1
words=$(python3 -c 'print(" ".join("k%05d" % i for i in range(1, 3000)))')

# One round: round <document> → prints the loss in seconds.
round() {
  local document="$work/docs/$(basename "$1")" pause killedAt
  sealHome "home-$RANDOM"
  cp "$1" "$document"
  launchFocused "$document" >/dev/null
  xdotool key ctrl+End
  python3 "$tests/paced_typing.py" "$rate" " $words" >"$work/typed.log" &
  local typer=$!
  pause=$(python3 -c 'import random; print("%.2f" % random.uniform(8, 25))')
  sleep "$pause"
  kill -9 "$pid"
  killedAt=$(date +%s.%N)
  kill "$typer" 2>/dev/null
  wait "$typer" 2>/dev/null
  wait "$pid" 2>/dev/null
  # What the next launch brings back (its session, no file given), as its log-out writes it.
  launchFocused >/dev/null
  sleep 1
  quit
  savedState >"$work/kept.txt"
  python3 - "$work/typed.log" "$killedAt" "$work/kept.txt" <<'LOSS'
import re, sys
log, killed = sys.argv[1], float(sys.argv[2])
body = open(sys.argv[3], encoding="utf-8").read()
sent = [tuple(map(float, line.split())) for line in open(log) if line.strip()]
kept = [int(n) for n in re.findall(r"k(\d{5})", body)]
if not sent:
    print("%.2f" % 0.0)
    sys.exit()
last = max(kept) if kept else 0
# Word n ends at character 7 * n of what was typed (" k00001 k00002 ..."): the chunk that sent it.
end = 7 * last
typed_at = next((at for at, count in sent if count >= end), sent[0][0]) if last else sent[0][0]
print("%.2f" % (killed - typed_at))
LOSS
}

report() {  # report <name> <document> <rounds>
  local losses=() loss
  for i in $(seq 1 "$3"); do
    loss=$(round "$2")
    losses+=("$loss")
    echo "$1 round $i: lost $loss s"
  done
  printf '%s\n' "${losses[@]}" | python3 -c '
import statistics, sys
values = [float(line) for line in sys.stdin if line.strip()]
print("%s: %d rounds, worst loss %.2f s, median %.2f s" % (sys.argv[1], len(values), max(values), statistics.median(values)))
' "$1"
}
report short "$work/short.md" "$shortRounds"
report "1.2 MB" "$work/long.md" "$longRounds"
