#!/bin/bash
# The CPU time of 40 Page Down presses in whole applications, quicker than peer_apps.sh: it
# takes only the paging figure, on one manuscript, for one or more Wrenloft executables (say
# main's and a branch's, measured back to back) and optionally FocusWriter beside them. Each run
# starts the application on a fresh HOME under one virtual display (1600x1000, openbox
# maximizing the window), waits until the text is drawn, presses Ctrl+Home, waits until idle,
# then presses Page Down 40 times 100 ms apart and waits until idle again, as peer_apps.sh does.
# It prints, per run, the process tree's CPU ms and the CPU ms of each thread name (so the work
# of Qt's pooled threads or the X connection shows apart from the main thread's), and at the end
# the minimum and the median per executable and their ratio to the last one given (give
# `focuswriter` last for the goal's ratio against the peer).
# With --perf DIR, each run of the first executable is also recorded with
# `perf record --call-graph dwarf` over the presses, into DIR/<run>.data (PERF_STACK sets the
# bytes of stack copied per sample, 16384 by default: deep paint paths need up to 65528;
# PERF_FREQ the samples a second, 2000 by default).
#
# Usage: bench/apps/page_down.sh [--runs N] [--size 200000] [--cores 0-3] [--perf DIR]
#          <executable or "focuswriter">...
set -u
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
runs=3
size=200000
cores=0-3
perf_dir=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --size) size="$2"; shift 2 ;;
    --cores) cores="$2"; shift 2 ;;
    --perf) perf_dir="$2"; shift 2 ;;
    --*) sed -n 's/^# Usage: //p' "$0"; exit 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || set -- "$root/build/test/src/app/wrenloft"
# Each run starts in its own HOME, so a path given relative to here is made absolute first.
executables=()
for exe in "$@"; do
  case "$exe" in
    */*) executables+=("$(realpath "$exe")") ;;
    *) executables+=("$exe") ;;
  esac
done
set -- "${executables[@]}"
manuscripts="$root/build/peer-apps/manuscripts"
if [ -z "${PAGE_DOWN_DISPLAY:-}" ]; then
  mkdir -p "$manuscripts"
  [ -s "$manuscripts/manuscript-$size.md" ] ||
    python3 "$here/manuscript.py" "$size" "$manuscripts/manuscript-$size.md"
  export PAGE_DOWN_DISPLAY=1
  exec "$root/tests/app/virtual_display.sh" 1600x1000x24 "$0" --runs "$runs" --size "$size" \
    --cores "$cores" ${perf_dir:+--perf "$perf_dir"} "$@"
fi

# shellcheck source=bench/apps/window_manager.sh
. "$here/window_manager.sh"
open_display_work wrenloft-pagedown
measure() { python3 "$here/measure.py" "$@"; }
# CPU ms per thread name over the tree, "name ms" a line, from the scheduler's run time of each
# thread (nanoseconds, where /proc's stat counts 10 ms ticks).
threads() {
  local pid task name
  for pid in $(measure tree "$1"); do
    for task in /proc/"$pid"/task/*; do
      name=$(tr ' ' _ < "$task/comm" 2>/dev/null) || continue
      echo "$name $(cut -d' ' -f1 "$task/schedstat" 2>/dev/null)"
    done
  done | awk 'NF == 2 { ns[$1] += $2 } END { for (n in ns) printf "%s %.1f\n", n, ns[n] / 1e6 }' | sort
}
pages=$(printf 'Page_Down %.0s' $(seq 1 40))

echo "load before: $(uptime)"
declare -A figures
for run in $(seq 1 "$runs"); do
  for exe in "$@"; do
    home="$work/home-$run"
    rm -rf "$home"; mkdir -p "$home"/{.config,.local/share,.cache,runtime,docs}; chmod 700 "$home/runtime"
    cp "$manuscripts/manuscript-$size.md" "$home/docs/manuscript.md"
    started=$(date +%s.%N)
    (
      export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
      export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" QT_FONT_DPI=96
      [ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
      unset WRENLOFT_UNIT_TEST QT_QPA_PLATFORM SESSION_MANAGER
      cd "$home/docs" && exec taskset -c "$cores" "$exe" "$home/docs/manuscript.md"
    ) >"$work/log" 2>&1 &
    pid=$!
    if ! measure drawn "$pid" "$started" >/dev/null 2>&1; then
      echo "$exe run $run: the text was not drawn"; kill "$pid"; wait "$pid" 2>/dev/null; continue
    fi
    sleep 5
    before=$(measure cpu "$pid"); sleep 5; rate=$(( ($(measure cpu "$pid") - before) / 5 ))
    xdotool key ctrl+Home
    measure settle "$pid" 0 "$rate" >/dev/null 2>&1
    threads "$pid" > "$work/t0"
    recorder=""
    if [ -n "$perf_dir" ] && [ "$exe" = "$1" ]; then
      mkdir -p "$perf_dir"
      perf record -q --call-graph dwarf,${PERF_STACK:-16384} -F ${PERF_FREQ:-2000} -p "$(measure tree "$pid" | paste -sd,)" \
        -o "$perf_dir/$run.data" >/dev/null 2>&1 &
      recorder=$!
      sleep 1
    fi
    # shellcheck disable=SC2086
    xdotool key --delay 100 $pages
    measure settle "$pid" "$before" "$rate" >/dev/null 2>&1
    [ -n "$recorder" ] && { kill -INT "$recorder"; wait "$recorder" 2>/dev/null; }
    threads "$pid" > "$work/t1"
    [ -n "${PAGE_DOWN_SHOTS:-}" ] && import -window root "$PAGE_DOWN_SHOTS/$(basename "$exe")-$run.png"
    spent=$(join -a2 -e0 -o 0,1.2,2.2 "$work/t0" "$work/t1" | awk '$3 - $2 > 0.05 { printf "%s %.1f, ", $1, $3 - $2 }')
    figure=$(join -a2 -e0 -o 0,1.2,2.2 "$work/t0" "$work/t1" | awk '{ t += $3 - $2 } END { printf "%.1f", t }')
    echo "$exe run $run: $figure ms; by thread: $spent"
    figures[$exe]="${figures[$exe]:-} $figure"
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    # shellcheck disable=SC2046
    kill -KILL $(measure tree "$pid") 2>/dev/null
    wait "$pid" 2>/dev/null
  done
done
echo "load after: $(uptime)"
last="${*: -1}"
lastMedian=$(tr ' ' '\n' <<< "${figures[$last]:-}" | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
for exe in "$@"; do
  tr ' ' '\n' <<< "${figures[$exe]:-}" | grep . | sort -n | awk -v name="$exe" -v base="$lastMedian" '
    { v[NR] = $1 } END { if (NR == 0) { printf "%s: no run measured\n", name; exit }
      m = v[int((NR + 1) / 2)];
      printf "%s: min %.1f, median %.1f ms; over the last given %.2f\n", name, v[1], m, base ? m / base : 0 }'
done
