#!/bin/bash
# The command line of the real program. With no display at all, --help and --version answer and
# exit 0, and anything that is not an option it knows is refused with the usage on standard error
# and exit 2. Under a virtual X server, "--" lets a file named "-x.md" open, a second launch hands
# its "--"-protected document to the first, and --version beside a running copy only answers.
# Usage: command_line_acceptance.sh <wrenloft executable> <project version>
source "$(dirname "$0")/../app/app_session.sh"
appSession command-line "$1" "" Xvfb xdotool
version="$2"
source "$(dirname "$0")/support.sh"
mkdir -p "$work/docs"
printf '# Dashes\n\nA file whose name starts with a dash.\n' >"$work/docs/-x.md"
printf '# More dashes\n\nAnother one.\n' >"$work/docs/-y.md"

# No display, no Wayland, no platform plugin chosen: nothing of Qt's may be needed.
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app" "$@"; }
while IFS='|' read -r arguments status out err; do
  # shellcheck disable=SC2086
  (cd "$work/docs" && headless $arguments >"$work/out" 2>"$work/err")
  got=$?
  check "'$arguments' exits $status (got $got)" [ "$got" = "$status" ]
  if [ -n "$out" ]; then
    check "'$arguments' prints '$out' first on standard output" grep -q -e "^$out" <(head -n 1 "$work/out")
  else
    check "'$arguments' leaves standard output empty" [ ! -s "$work/out" ]
  fi
  if [ -n "$err" ]; then
    check "'$arguments' prints '$err' on standard error" grep -q -e "$err" "$work/err"
  else
    check "'$arguments' leaves standard error empty" [ ! -s "$work/err" ]
  fi
done <<CASES
--help|0|Usage: wrenloft \[OPTION\]... \[FILE\]...|
-h|0|Usage: wrenloft|
--version|0|Wrenloft $version\$|
notes.md --version|0|Wrenloft $version\$|
--bogus|2||^wrenloft: unknown option '--bogus'\$
-x.md|2||^Usage: wrenloft
-platform|2||^wrenloft: option '-platform' needs a value\$
CASES
# A help that cannot be written is a failure, not a silent success.
headless --help >/dev/full 2>/dev/null
check "--help into a full device does not exit 0" [ $? -ne 0 ]

virtualDisplay 1400x900x24
cd "$work/docs" || exit 1

# A home of its own for each launch, so that no session of an earlier one is restored over a
# document.
sealHome direct
export HOME="$home"
launch -- -x.md
awaitTitledWindow -x
check "-- -x.md opens the file named -x.md" [ -n "$id" ]
before=$(xdotool search --onlyvisible --name . 2>/dev/null | sort)
check "--version beside a running copy prints the version" [ "$("$app" --version)" = "Wrenloft $version" ]
sleep 1
after=$(xdotool search --onlyvisible --name . 2>/dev/null | sort)
check "--version beside a running copy hands nothing over" [ "$before" = "$after" ]
quitAndWait
check "the first copy ends cleanly on SIGTERM" [ $? -eq 0 ]

sealHome handed
export HOME="$home"
launch
awaitTitledWindow '(Wrenloft|New 1)' || echo "note: no empty window seen"
"$app" -- -y.md >"$work/second.log" 2>&1
check "a second launch with -- -y.md exits 0" [ $? -eq 0 ]
awaitTitledWindow -y
check "the running copy opens -y.md, handed over by the second launch" [ -n "$id" ]
quitAndWait
[ $failed -eq 0 ] || { echo "--- the application log:"; tail -n 20 "$work/app.log"; }
[ $failed -eq 0 ] && echo "PASS: the command line answers without a display and opens names that start with a dash"
exit $failed
