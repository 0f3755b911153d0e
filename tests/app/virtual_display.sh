#!/bin/bash
# Runs a command under a virtual X server of its own (for the benchmarks and for running the
# application by hand; the acceptance scripts start theirs with app_session.sh themselves).
# Usage: virtual_display.sh <width>x<height>x<depth> <command> [arguments...]
# XVFB_OPTIONS, when set, is handed to the server as well (for example "-extension GLX").
source "$(cd "$(dirname "$0")" && pwd)/app_session.sh"
screen="$1"
shift
# The server's log goes to a folder of its own, removed at exit.
work=$(mktemp -d /tmp/wrenloft-display-work-XXXXXX)
atExit "rm -rf '$work'"
virtualDisplay "$screen"
"$@"
exit $?
