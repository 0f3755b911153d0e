#!/bin/bash
# The command line of the real program. With no display at all, --help and --version answer and
# exit 0, and anything that is not an option it knows is refused with the usage on standard error
# and exit 2. Under a virtual X server, "--" lets a file named "-x.md" open, a second launch hands
# its "--"-protected document to the first, and --version beside a running copy only answers.
# Usage: command_line_acceptance.sh <wrenloft executable> <project version>
set -u
app="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
version="$2"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup installs it)"; exit 1; }
done
work=$(mktemp -d /tmp/wrenloft-command-line-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/docs"
printf '# Dashes\n\nA file whose name starts with a dash.\n' >"$work/docs/-x.md"
printf '# More dashes\n\nAnother one.\n' >"$work/docs/-y.md"
failed=0
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failed=1; fi
}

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

cat >"$work/scenario.sh" <<SCENARIO
#!/bin/bash
set -u
unset WRENLOFT_UNIT_TEST QT_QPA_PLATFORM
failed=0
check() { if eval "\$1"; then echo "ok: \$2"; else echo "FAIL: \$2"; failed=1; fi; }
# A writer's folders of their own, so that no session is restored over the document.
fresh() {
  mkdir -p "$work/\$1"/{data,config,cache,runtime}
  chmod 700 "$work/\$1/runtime"
  export XDG_DATA_HOME="$work/\$1/data" XDG_CONFIG_HOME="$work/\$1/config" XDG_CACHE_HOME="$work/\$1/cache"
  export XDG_RUNTIME_DIR="$work/\$1/runtime" HOME="$work/\$1"
}
# Waits up to 20 s for a window whose name matches.
window() {
  for _ in \$(seq 1 100); do
    id=\$(xdotool search --onlyvisible --name "\$1" 2>/dev/null | head -1)
    [ -n "\$id" ] && { echo "\$id"; return 0; }
    sleep 0.2
  done
  return 1
}
cd "$work/docs"

fresh direct
"$app" -- -x.md >"$work/direct.log" 2>&1 &
first=\$!
check 'window "^-x\\\$" >/dev/null' "-- -x.md opens the file named -x.md"
before=\$(xdotool search --onlyvisible --name . 2>/dev/null | sort)
check '[ "\$("$app" --version)" = "Wrenloft $version" ]' "--version beside a running copy prints the version"
sleep 1
after=\$(xdotool search --onlyvisible --name . 2>/dev/null | sort)
check '[ "\$before" = "\$after" ]' "--version beside a running copy hands nothing over"
kill -TERM \$first
wait \$first
check '[ \$? -eq 0 ]' "the first copy ends cleanly on SIGTERM"

fresh handed
"$app" >"$work/handed.log" 2>&1 &
first=\$!
window '^(Wrenloft|New 1)\$' >/dev/null || echo "note: no empty window seen"
"$app" -- -y.md >"$work/second.log" 2>&1
check '[ \$? -eq 0 ]' "a second launch with -- -y.md exits 0"
check 'window "^-y\\\$" >/dev/null' "the running copy opens -y.md, handed over by the second launch"
kill -TERM \$first
wait \$first
[ \$failed -eq 0 ] || { echo "--- the application logs:"; tail -n 10 "$work/direct.log" "$work/handed.log"; }
exit \$failed
SCENARIO
chmod +x "$work/scenario.sh"
"$(cd "$(dirname "$0")/../app" && pwd)/virtual_display.sh" 1400x900x24 "$work/scenario.sh" || failed=1
[ $failed -eq 0 ] && echo "PASS: the command line answers without a display and opens names that start with a dash"
exit $failed
