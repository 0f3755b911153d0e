#!/bin/bash
# The real application with one very long Markdown manuscript, under a virtual X server of its
# own with a sealed home: prints launch to text drawn, resident memory, key to paint, quit
# (Ctrl+Q to process gone) and relaunch (the session brings the manuscript back) to text drawn.
# Not run by the test suite. The generated manuscript is kept in $TMPDIR between runs.
# Screenshots of the opened and the relaunched window (and of a failure) go to
# build/screenshots/large-file.
# Usage: large_file.sh [--mb N] [--app <wrenloft executable>]   (default 100 MB, build/test)
set -u
here="$(cd "$(dirname "$0")" && pwd)"
mb=100
app="$here/../../build/test/src/app/wrenloft"
shots="$here/../../build/screenshots/large-file"
while [ $# -gt 0 ]; do
  case "$1" in
    --mb) mb="$2"; shift 2 ;;
    --app) app="$2"; shift 2 ;;
    *) echo "usage: $0 [--mb N] [--app <wrenloft executable>]"; exit 2 ;;
  esac
done
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup installs it)"; exit 1; }
done
[ -x "$app" ] || { echo "no application at $app (build the wrenloft target first)"; exit 1; }
mkdir -p "$shots"
cached="${TMPDIR:-/tmp}/wrenloft-manuscript-${mb}mb.md"
[ -s "$cached" ] || python3 "$here/generate_manuscript.py" "$mb" "$cached" || exit 1
work=$(mktemp -d /tmp/wrenloft-large-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{home,data,config,cache,runtime,docs}
chmod 700 "$work/runtime"
cp "$cached" "$work/docs/manuscript.md"

cat > "$work/scenario.sh" <<SCENARIO
#!/bin/bash
set -u
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime" QT_FONT_DPI=96
unset WRENLOFT_UNIT_TEST QT_QPA_PLATFORM
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  sleep 1
fi
python3 "$here/large_file_run.py" "$app" "$work/docs/manuscript.md" "$work/app.log" "$shots"
status=\$?
[ \$status -eq 0 ] || { echo "--- the end of the application log:"; tail -n 20 "$work/app.log"; }
exit \$status
SCENARIO
chmod +x "$work/scenario.sh"
uptime
"$here/../../tests/app/virtual_display.sh" 1280x800x24 "$work/scenario.sh"
