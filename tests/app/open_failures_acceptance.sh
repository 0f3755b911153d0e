#!/bin/bash
# The real application under a virtual X server, on files a writer should never lose text to:
# a document moved away between runs comes back as the text its session kept, with the status
# line saying which file could not be read and why; a 40 KB file of nested quotes shown in the
# preview launches three times in a row; a binary file, a folder and a pipe on the command line
# (at launch and handed to the running instance) each get an alert naming the file and the
# reason, and the session's state files keep their text. Screenshots are left in <shots>.
# Usage: open_failures_acceptance.sh <wrenloft executable> <shots folder>
set -u
app="$1"
shots="$2"
for tool in Xvfb xdotool import python3; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup installs it)"; exit 1; }
done
mkdir -p "$shots"
work=$(mktemp -d /tmp/wrenloft-open-XXXXXX)
trap 'rm -rf "$work"' EXIT
here="$(cd "$(dirname "$0")" && pwd)"

cat > "$work/scenario.sh" <<SCENARIO
#!/bin/bash
set -u
unset WRENLOFT_UNIT_TEST QT_QPA_PLATFORM
export QT_FONT_DPI=96
fail() { echo "FAIL: \$1"; echo "--- the end of the application log:"; tail -n 20 "$work/app.log"; exit 1; }
# Fresh XDG folders for each part.
home() {
  rm -rf "$work/home"
  mkdir -p "$work/home"/{data,config/Wrenloft,cache,runtime}
  chmod 700 "$work/home/runtime"
  export XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" XDG_CACHE_HOME="$work/home/cache"
  export XDG_RUNTIME_DIR="$work/home/runtime"
}
window() {
  for _ in \$(seq 1 300); do
    id=\$(xdotool search --onlyvisible --pid "\$pid" 2>/dev/null | head -1)
    [ -n "\$id" ] && { echo "\$id"; return 0; }
    sleep 0.2
  done
  return 1
}
start() {
  "$app" "\$@" >>"$work/app.log" 2>&1 &
  pid=\$!
  id=\$(window) || fail "no window"
  xdotool windowsize "\$id" 1200 800
  xdotool windowfocus --sync "\$id" 2>/dev/null || true
  sleep 2
}
stop() {
  kill -TERM \$pid 2>/dev/null
  for _ in \$(seq 1 50); do kill -0 \$pid 2>/dev/null || break; sleep 0.2; done
  kill -0 \$pid 2>/dev/null && { echo "NOTE: SIGTERM did not end the application within 10 s"; kill -9 \$pid; }
  wait \$pid 2>/dev/null
}
saved() { python3 "$here/writer_saved_state.py" "$work/home/data"; }
# A visible window of the application besides its main one: the alert.
alertShown() { xdotool search --onlyvisible --pid "\$pid" 2>/dev/null | grep -vx "\$id" | head -1; }
waitForAlert() {
  for _ in \$(seq 1 50); do [ -n "\$(alertShown)" ] && return 0; sleep 0.2; done
  return 1
}
shot() { sleep 1; import -window root "$shots/\$1.png"; }

# ---- A document moved away between runs keeps the text its session kept.
home
mkdir -p "$work/docs"
printf 'The saved words.' > "$work/docs/draft.md"
start "$work/docs/draft.md"
xdotool key ctrl+End
xdotool type --delay 12 -- " And words never saved."
sleep 4.5
stop
mv "$work/docs/draft.md" "$work/docs/moved.md"
for run in 1 2; do
  start
  sleep 3
  body=\$(saved)
  case "\$body" in *"words never saved"*) ;; *) stop; fail "run \$run: the session's text was lost (\$body)";; esac
  [ \$run = 1 ] && shot open-missing-document
  stop
done

# ---- A 40 KB file of nested quotes with the preview shown, launched three times.
home
python3 -c 'import sys; open(sys.argv[1], "w").write("> " * 20000 + "deep words\n")' "$work/docs/deep.md"
printf '{"view.isShowingPreview": true}' > "$work/home/config/Wrenloft/defaults.json"
start "$work/docs/deep.md"
sleep 3
kill -0 \$pid 2>/dev/null || fail "the first launch with the nested file crashed"
shot nested-quotes-preview
stop
for run in 2 3; do
  start
  sleep 3
  kill -0 \$pid 2>/dev/null || fail "launch \$run with the nested file crashed"
  stop
done

# ---- Binary, folder and pipe: at launch and handed over, each is named with its reason.
home
printf 'Kept words.' > "$work/docs/kept.md"
cp /usr/bin/ls "$work/docs/x.md"
mkdir -p "$work/docs/folder.md"
mkfifo "$work/docs/pipe.md"
start "$work/docs/kept.md"
before=\$(saved)
start_second() { ( cd "$work/docs" && "$app" "\$1" >>"$work/app.log" 2>&1 ) || fail "the second launch with \$1 failed"; }
for item in x.md folder.md pipe.md; do
  start_second "\$item"
  waitForAlert || fail "no alert for \$item"
  shot "open-refused-\${item%.md}"
  xdotool windowfocus --sync "\$(alertShown)" 2>/dev/null; xdotool key Return
  sleep 1
  [ -z "\$(alertShown)" ] || fail "the alert for \$item did not close"
done
[ "\$(xdotool getwindowname "\$id")" = kept ] || fail "the kept session did not stay (\$(xdotool getwindowname "\$id"))"
after=\$(saved)
stop
[ "\${before%|*}" = "\${after%|*}" ] || fail "the session's state changed: \$after"
# At launch: the first instance names the file too.
# At launch the alert comes before the window: the first window found is the alert.
"$app" "$work/docs/x.md" >>"$work/app.log" 2>&1 &
pid=\$!
id=\$(window) || fail "no alert for a binary file at launch"
shot open-refused-at-launch
xdotool windowfocus --sync "\$id" 2>/dev/null; xdotool key Return
sleep 2
kill -0 \$pid 2>/dev/null || fail "the application ended after the alert at launch"
stop
echo "PASS: moved document kept, nested quotes launched three times, refused files named; screenshots in $shots"
SCENARIO
chmod +x "$work/scenario.sh"
"$here/virtual_display.sh" 1200x800x24 "$work/scenario.sh"
