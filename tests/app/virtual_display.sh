#!/bin/bash
# Runs a command under a virtual X server of its own. The server picks a free display itself,
# so runs side by side on one machine never meet on one display (xvfb-run guesses a number
# from the lock files, and two runs starting together can pick the same one).
# Usage: virtual_display.sh <width>x<height>x<depth> <command> [arguments...]
# XVFB_OPTIONS, when set, is handed to the server as well (for example "-extension GLX").
set -u
screen="$1"
shift
command -v Xvfb >/dev/null || { echo "Xvfb is needed (scripts/setup installs it)"; exit 1; }
number=$(mktemp /tmp/wrenloft-display-XXXXXX)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp ${XVFB_OPTIONS:-} 3>"$number" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$number"' EXIT
# The server writes its display number once it accepts connections.
for _ in $(seq 1 300); do
  [ -s "$number" ] && break
  kill -0 "$server" 2>/dev/null || { echo "Xvfb failed to start"; exit 1; }
  sleep 0.1
done
[ -s "$number" ] || { echo "Xvfb did not start within 30 s"; exit 1; }
DISPLAY=":$(head -n 1 "$number")" "$@"
