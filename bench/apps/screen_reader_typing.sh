#!/bin/bash
# What a screen reader costs the writer's typing, in the whole application: 50 letters typed 100 ms
# apart at the end of a 2,000,000-unit manuscript, the application's CPU time from the first key
# until it is idle again, without Orca and with Orca listening (tests/app/orca_session.sh: the same
# private desktop as the screen-reader acceptance script). With Orca, the accessibility bus is
# watched meanwhile: the events the application sends and the questions Orca asks it, per key,
# by name. Orca runs as a writer runs it, without its debug log; one more run with the log (as the
# acceptance script has it, where Orca describes every object it meets) shows what that adds. The
# runs alternate, one without Orca, then one with it. Prints each run, then the medians and their
# ratio (goal: at most 3), and what one answer on the bus costs the application
# (bench/apps/bus_call_cost.py). With --keep DIR, Orca's log and the bus record stay in DIR, and the
# first run with Orca is recorded with `perf record --call-graph dwarf` into
# DIR/typing-with-orca.data.
# Usage: bench/apps/screen_reader_typing.sh [--runs N] [--units N] [--keep DIR] <wrenloft executable>
set -u
benchDir="$(cd "$(dirname "$0")" && pwd)"
source "$benchDir/../../tests/app/app_session.sh"
source "$benchDir/../../tests/app/orca_session.sh"
orcaSession "$@"
runs=3
units=2000000
keep=""
bus=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --units) units="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    --*) sed -n 's/^# Usage: //p' "$0"; exit 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { sed -n 's/^# Usage: //p' "$0"; exit 2; }
appSession screen-reader-typing "$1" "$keep" xdotool python3 dbus-monitor xprop
screenReaderDesktop
keys=50
# Prose in paragraphs, exactly $units UTF-16 units (ASCII), the same on every run.
python3 - "$units" "$work/pristine.md" <<'PY'
import random, sys
units, path = int(sys.argv[1]), sys.argv[2]
rng = random.Random(7)
words = "the harbour wind rope gull tide line boat stone water light evening she he walked waited".split()
out, n = [], 0
while n < units:
    p = " ".join(rng.choice(words) for _ in range(rng.randint(40, 120))).capitalize() + ".\n\n"
    out.append(p)
    n += len(p)
text = "".join(out)[:units - 1] + "\n"
open(path, "w", encoding="ascii").write(text)
PY

# The application's CPU time (all its threads), in ms.
cpuMs() { awk '{ print ($14 + $15) * 10 }' "/proc/$pid/stat"; }
# Waits until the application has used no CPU for two seconds in a row (a tick of 10 ms allowed),
# within two minutes.
idle() {
  local before now quiet=0
  before=$(cpuMs)
  for _ in $(seq 1 240); do
    sleep 0.5
    now=$(cpuMs)
    if [ $((now - before)) -le 10 ]; then quiet=$((quiet + 1)); else quiet=0; fi
    before=$now
    [ "$quiet" -ge 4 ] && return 0
  done
  echo "NOTE: the application did not go idle within two minutes"
}
# One run: launches, goes to the end, waits until idle, types, waits until idle; sets $figure (ms).
typingCpu() {
  # Each run types into the manuscript as generated (a run before saved its letters).
  cp "$work/pristine.md" "$work/manuscript.md"
  launch "$work/manuscript.md"
  focusWindow 1200 800
  idle
  xdotool key ctrl+End
  idle
  local start recorder=
  if [ -n "$keep" ] && [ -n "${orcaPid:-}" ] && [ "${recorded:-0}" = 0 ] && command -v perf >/dev/null; then
    perf record -q -F 2000 --call-graph dwarf,16384 -p "$pid" -o "$keep/typing-with-orca.data" >/dev/null 2>&1 &
    recorder=$!
    recorded=1
  fi
  if [ -n "${orcaPid:-}" ] && [ "${watched:-0}" = 0 ] && [ -n "$bus" ]; then
    dbus-monitor --address "$bus" >"$work/bus-traffic.txt" 2>/dev/null &
    monitor=$!
    watched=1
    # dbus-monitor writes its own name's signals once it listens.
    waitUntil 20 test -s "$work/bus-traffic.txt"
  fi
  start=$(cpuMs)
  xdotool type --delay 100 "$(printf 'a%.0s' $(seq 1 "$keys"))"
  idle
  if [ -n "$recorder" ]; then
    kill -INT "$recorder"
    wait "$recorder" 2>/dev/null
  fi
  if [ -n "${monitor:-}" ]; then
    kill "$monitor"
    wait "$monitor" 2>/dev/null
    monitor=
    echo "On the accessibility bus while typing, with Orca (first run), per key (with what each asked):"
    python3 "$benchDir/bus_traffic.py" "$work/bus-traffic.txt" "$keys"
    [ -n "$keep" ] && cp "$work/bus-traffic.txt" "$keep/"
  fi
  figure=$(( $(cpuMs) - start ))
  quit
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The runs, without and with Orca in turn, so that the machine's load weighs on both alike: Orca
# starts before each run with it and stops after, and the session is told assistive technology
# is off again before each run without it.
off=()
on=()
for run in $(seq 1 "$runs"); do
  [ "$run" -gt 1 ] && accessibilityOff
  typingCpu
  off+=("$figure")
  echo "without Orca, run $run: $figure ms"
  startQuietOrca
  bus=$(accessibilityBus)
  typingCpu
  on+=("$figure")
  echo "with Orca, run $run: $figure ms"
  stopOrca
done
# What one answer costs the application, Orca gone (the session still has assistive technology on,
# as Orca leaves it): its text's name asked many times, and its whole text.
cp "$work/pristine.md" "$work/manuscript.md"
launch "$work/manuscript.md"
focusWindow 1200 800
idle
echo "Answers on the accessibility bus, asked one after another without Orca:"
/usr/bin/python3 "$benchDir/bus_call_cost.py" "$(accessibilityBus)" "$pid"
quit
# Orca with its debug log (as the screen-reader acceptance script runs it): more questions per key.
startOrca
typingCpu
echo "with Orca writing its debug log: $figure ms"
offMedian=$(printf '%s\n' "${off[@]}" | median)
onMedian=$(printf '%s\n' "${on[@]}" | median)
echo "$keys letters typed 100 ms apart into $units units, application CPU ms (median of $runs):"
echo "  without Orca: $offMedian"
echo "  with Orca:    $onMedian"
python3 -c "import sys; a, b = map(float, sys.argv[1:]); print('  with / without: %.1f (goal: at most 3)' % (b / a if a else 0))" \
  "$offMedian" "$onMedian"
