#!/bin/bash
# The real application under a virtual X server, as a writer meets it: a second launch hands
# its document to the first and exits 0; after SIGTERM a relaunch shows that document at the
# same window size. Usage: launch_acceptance.sh <wrenloft executable>
set -u
app="$1"
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "Xvfb and xdotool are needed (scripts/setup installs them)"; exit 1
fi
work=$(mktemp -d /tmp/wrenloft-launch-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{data,config,cache,runtime,docs}
chmod 700 "$work/runtime"
printf '# Notes\n\nSome words in the notes file.\n' > "$work/docs/notes.md"

cat > "$work/scenario.sh" <<SCENARIO
#!/bin/bash
set -u
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime"
unset WRENLOFT_UNIT_TEST QT_QPA_PLATFORM
fail() { echo "FAIL: \$1"; exit 1; }
# Waits up to 20 s for a window whose name matches.
window() {
  for _ in \$(seq 1 100); do
    id=\$(xdotool search --name "^\$1\\\$" 2>/dev/null | head -1)
    [ -n "\$id" ] && { echo "\$id"; return 0; }
    sleep 0.2
  done
  return 1
}
"$app" >"$work/first.log" 2>&1 &
first=\$!
window Wrenloft >/dev/null || window 'New 1' >/dev/null || fail "the first launch shows no window"
(cd "$work/docs" && "$app" notes.md >"$work/second.log" 2>&1) || fail "the second launch did not exit 0"
id=\$(window notes) || fail "the first instance did not open notes.md"
# A size of the writer's own, so that the relaunch shows the saved frame, not the default one.
xdotool windowsize "\$id" 1234 777
sleep 1
size=\$(xdotool getwindowgeometry "\$id" | sed -n 's/.*Geometry: //p')
kill -TERM \$first; wait \$first || fail "SIGTERM did not end the first instance cleanly"
"$app" >"$work/third.log" 2>&1 &
third=\$!
id=\$(window notes) || { kill -TERM \$third; fail "the relaunch does not show notes"; }
again=\$(xdotool getwindowgeometry "\$id" | sed -n 's/.*Geometry: //p')
kill -TERM \$third; wait \$third
[ "\$size" = "1234x777" ] || fail "the window was not resized (\$size)"
[ "\$size" = "\$again" ] || fail "the window came back at \$again, not \$size"
echo "PASS: notes at \$size"
SCENARIO
chmod +x "$work/scenario.sh"
"$(cd "$(dirname "$0")" && pwd)/virtual_display.sh" 1600x1000x24 "$work/scenario.sh"
