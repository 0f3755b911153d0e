#!/bin/bash
# Wrenloft beside two Debian Markdown/prose editors, ghostwriter and FocusWriter, as whole
# applications: for each manuscript size and each application, over --runs runs, it prints the
# minimum and the median of
#   - launch with the file to text drawn (s);
#   - resident memory 5 s after that (MB, VmRSS summed over the application's process tree);
#   - CPU time over the next 20 s of idling (ms);
#   - CPU time for typing 600 characters at the end of the text (ms);
#   - CPU time for 40 Page Down presses from the top (ms);
# and Wrenloft's median over the best peer's median, against the goal of 0.8 (Wrenloft at least
# 20 % better on every row). The raw figures go to <out>/results.csv, the pictures taken when the
# text was drawn and at the end of each first run to <out>/shots, the applications' logs to
# <out>/logs. Not run by CI: a default run takes about 45 minutes under load.
#
# How "text drawn" is decided (bench/apps/measure.py): from the launch on, the whole screen is
# taken every 50 ms. A picture is still while every following one differs from it in at most 40
# rows (a blinking caret or a clock does not count as a change); the text is drawn at the first
# picture of a still run that lasts at least 2 s and whose picture shows at least 60 rows that look
# like lines of text (a flat background with antialiased glyph edges on it). The figure is the
# time of that first picture, so the 2 s of watching are not part of it; later work that changes
# the picture (styling, spelling marks, a preview pane) ends a run, and the figure waits for it.
#
# CPU time is utime+stime from /proc of the application's process and every process under it
# (and of the children they reaped), read before the first key and again once the tree is idle:
# the figure ends where the last 3 s began to stay within the application's own idle rate (taken
# over the 20 idle seconds, with a half and 30 ms on top), so work that a pause after typing
# sets off (an autosave within 3 s, restyling, spelling) is counted. Page Down comes first (from
# the top, after Ctrl+Home), then typing (after Ctrl+End, 12 ms between keys); an application
# still busy a minute after the keys gets the CPU time spent so far, a lower bound marked ">" in
# the table and named in the CSV's lower_bounds column.
#
# Every run of every application starts from a fresh, sealed HOME and XDG folders (no earlier
# session, no recent files) with its own copy of the manuscript, pinned with taskset to --cores,
# in one virtual display (1600x1000, openbox maximizing every window) that all runs share. The
# applications run with their default settings: ghostwriter with its HTML preview and outline,
# FocusWriter full screen with its default theme. Neither showed a first-run dialog or tip with a
# fresh HOME (ghostwriter 2.1, FocusWriter 1.8); if one ever stands in the way, the text-drawn wait
# ends after 180 s and the run is recorded as failed, with its picture in <out>/shots.
# Runs of the applications alternate, so that a change in the machine's load meets them alike.
#
# Usage: bench/apps/peer_apps.sh [--runs N] [--sizes 200000,2000000]
#          [--apps wrenloft,ghostwriter,focuswriter] [--cores 0-3] [--wrenloft PATH] [--out DIR]
set -u
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
runs=5
sizes=200000,2000000
apps=wrenloft,ghostwriter,focuswriter
cores=0-3
wrenloft="$root/build/test/src/app/wrenloft"
out="$root/build/peer-apps"
usage() { sed -n 's/^# Usage: //p; s/^#   *\(\[--\)/  \1/p' "$0"; exit 2; }
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || usage
  case "$1" in
    --runs) runs="$2" ;;
    --sizes) sizes="$2" ;;
    --apps) apps="$2" ;;
    --cores) cores="$2" ;;
    --wrenloft) wrenloft="$2" ;;
    --out) out="$2" ;;
    *) usage ;;
  esac
  shift 2
done
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "--runs takes a positive number"; exit 2; }
[[ "$sizes" =~ ^[1-9][0-9]*(,[1-9][0-9]*)*$ ]] || { echo "--sizes takes numbers separated by commas"; exit 2; }

# The command that opens a file in each application, by name.
command_of() {
  case "$1" in
    wrenloft) echo "$wrenloft" ;;
    ghostwriter) echo ghostwriter ;;
    focuswriter) echo focuswriter ;;
    *) return 1 ;;
  esac
}

# Before the display: tools, the peers (installed with apt when missing), the manuscripts.
if [ -z "${PEER_APPS_DISPLAY:-}" ]; then
  for tool in Xvfb xdotool taskset python3 convert; do
    command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup installs it)"; exit 1; }
  done
  kept=()
  for app in ${apps//,/ }; do
    case "$app" in
      wrenloft)
        [ -x "$wrenloft" ] || { echo "no Wrenloft at $wrenloft: build it, or give --wrenloft"; exit 1; } ;;
      ghostwriter|focuswriter)
        if ! command -v "$app" >/dev/null; then
          echo "installing $app with apt"
          sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
          "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$app" >/dev/null 2>&1 ||
            { "${sudo[@]}" apt-get update -qq >/dev/null 2>&1 &&
              "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$app" >/dev/null 2>&1; }
        fi
        command -v "$app" >/dev/null || { echo "$app could not be installed: it is left out"; continue; } ;;
      *) echo "unknown application $app (wrenloft, ghostwriter or focuswriter)"; exit 2 ;;
    esac
    kept+=("$app")
  done
  [ ${#kept[@]} -gt 0 ] || { echo "no application to measure"; exit 1; }
  apps=$(IFS=,; echo "${kept[*]}")
  mkdir -p "$out"/{manuscripts,shots,logs}
  for size in ${sizes//,/ }; do
    [ -s "$out/manuscripts/manuscript-$size.md" ] || python3 "$here/manuscript.py" "$size" "$out/manuscripts/manuscript-$size.md"
  done
  export PEER_APPS_DISPLAY=1
  exec "$here/../../tests/app/virtual_display.sh" 1600x1000x24 "$0" --runs "$runs" --sizes "$sizes" \
    --apps "$apps" --cores "$cores" --wrenloft "$wrenloft" --out "$out"
fi

# Under the display from here on.
# shellcheck source=bench/apps/window_manager.sh
. "$here/window_manager.sh"
open_display_work wrenloft-peers

measure() { python3 "$here/measure.py" "$@"; }
# 600 keys of prose: three paragraphs, each ended by two Returns (xdotool types a line feed in
# the text as a key the editors ignore), and the start of a fourth.
sentence="She closed the notebook and listened to the rain on the window. "
paragraph="$sentence$sentence$sentence"
type_prose() {
  for _ in 1 2 3; do
    xdotool type --delay 12 -- "$paragraph"
    xdotool key --delay 12 Return Return
  done
  xdotool type --delay 12 -- "${sentence:0:$(( 600 - 3 * (${#paragraph} + 2) ))}"
}
pages=$(printf 'Page_Down %.0s' $(seq 1 40))

csv="$out/results.csv"
echo "app,size,run,launch_s,rss_mb,idle_cpu_ms,typing_cpu_ms,paging_cpu_ms,lower_bounds" > "$csv"

# The CPU ms of one measured action; an application still busy after a minute gets the CPU
# spent so far, noted in the CSV's lower_bounds column (a lower bound can only flatter it).
# Usage: settled <pid> <cpu ms before> <idle ms per s> <figure's variable>
settled() {
  local figure status
  figure=$(measure settle "$1" "$2" "$3" 2>/dev/null)
  status=$?
  [ $status -eq 3 ] && { capped="${capped:+$capped;}$4"; echo "$tag: $4 still busy after a minute (a lower bound)"; }
  { [ $status -eq 0 ] || [ $status -eq 3 ]; } && printf -v "$4" '%s' "$figure"
}

# One run of one application on one manuscript: appends a row to the CSV.
run_once() {
  local app="$1" size="$2" run="$3"
  local home="$work/$app-$size-$run" tag="$app-$size-$run" shots=""
  [ "$run" -eq 1 ] && shots=1
  mkdir -p "$home"/{.config,.local/share,.cache,runtime,docs}
  chmod 700 "$home/runtime"
  cp "$out/manuscripts/manuscript-$size.md" "$home/docs/manuscript.md"
  local started pid launch="" rss="" idle="" typing="" paging="" before rate
  capped=""
  started=$(date +%s.%N)
  (
    export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
    export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" QT_FONT_DPI=96
    # QtWebEngine (ghostwriter's preview, Wrenloft's browser) refuses to start as root otherwise.
    [ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
    unset WRENLOFT_UNIT_TEST QT_QPA_PLATFORM SESSION_MANAGER
    cd "$home/docs" && exec taskset -c "$cores" "$(command_of "$app")" "$home/docs/manuscript.md"
  ) >"$out/logs/$tag.log" 2>&1 &
  pid=$!
  if launch=$(measure drawn "$pid" "$started" ${shots:+"$work/drawn.ppm"} 2>>"$out/logs/$tag.log"); then
    [ -n "$shots" ] && convert "$work/drawn.ppm" "$out/shots/$tag-drawn.png"
    sleep 5
    rss=$(( $(measure rss "$pid") / 1024 ))
    before=$(measure cpu "$pid")
    sleep 20
    idle=$(( $(measure cpu "$pid") - before ))
    rate=$(( idle / 20 ))
    # Paging first, on the text as it was opened; typing last, as an application that falls far
    # behind the keys is still busy with them when the run ends.
    xdotool key ctrl+Home
    measure settle "$pid" 0 "$rate" >/dev/null 2>&1 ||
      echo "$tag: still busy a minute after Ctrl+Home; the paging figure may hold some of that work"
    before=$(measure cpu "$pid")
    # shellcheck disable=SC2086
    xdotool key --delay 100 $pages
    settled "$pid" "$before" "$rate" paging
    xdotool key ctrl+End
    measure settle "$pid" 0 "$rate" >/dev/null 2>&1 ||
      echo "$tag: still busy a minute after Ctrl+End; the typing figure may hold some of that work"
    before=$(measure cpu "$pid")
    type_prose
    settled "$pid" "$before" "$rate" typing
    [ -n "$shots" ] && import -window root "$out/shots/$tag-end.png"
  else
    import -window root "$out/shots/$tag-failed.png"
    echo "$tag: the text was not drawn (see $out/logs/$tag.log and $out/shots/$tag-failed.png)"
  fi
  stop_app "$pid"
  echo "$app,$size,$run,$launch,$rss,$idle,$typing,$paging,$capped" >> "$csv"
  rm -rf "$home"
}

# Asks the application to end, then ends whatever of its tree is left after 10 s.
stop_app() {
  local pid="$1" tree
  tree=$(measure tree "$pid")
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  # shellcheck disable=SC2086
  kill -KILL $tree 2>/dev/null
  wait "$pid" 2>/dev/null
}

echo "load before: $(uptime)"
echo "cores $cores; runs $runs; sizes $sizes; apps $apps"
for app in ${apps//,/ }; do
  case "$app" in
    wrenloft) echo "wrenloft: $wrenloft ($(git -C "$root" describe --always --dirty 2>/dev/null))" ;;
    *) echo "$app: $(dpkg-query -W -f '${Version}' "$app" 2>/dev/null)" ;;
  esac
done
begun=$(date +%s)
for size in ${sizes//,/ }; do
  for run in $(seq 1 "$runs"); do
    for app in ${apps//,/ }; do
      echo "$(date +%T) $app, $size characters, run $run"
      run_once "$app" "$size" "$run"
    done
  done
done
echo "load after: $(uptime)"
echo "wall time: $(( $(date +%s) - begun )) s"
python3 "$here/summary.py" "$csv"
