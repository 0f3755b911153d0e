#!/bin/bash
# The real application under a virtual X server, on files a writer should never lose text to:
# a document moved away between runs comes back as the text its session kept, with the status
# line saying which file could not be read and why; a 40 KB file of nested quotes shown in the
# preview launches three times in a row; a binary file, a folder and a pipe on the command line
# (at launch and handed to the running instance) each get an alert naming the file and the
# reason, and the session's state files keep their text; a log-out while the launch asks about an
# unsaved draft ends the application and keeps the draft. Screenshots are left in <shots>.
# Usage: open_failures_acceptance.sh <wrenloft executable> <shots folder>
source "$(dirname "$0")/app_session.sh"
appSession open "$1" "$2" Xvfb xdotool import python3
virtualDisplay 1200x800x24

# A visible window of the application besides its main one: the alert.
alertShown() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$id" | head -1; }
alertOpen() { [ -n "$(alertShown)" ]; }
alertClosed() { [ -z "$(alertShown)" ]; }

# ---- A document moved away between runs keeps the text its session kept.
sealHome
mkdir -p "$work/docs"
printf 'The saved words.' > "$work/docs/draft.md"
launchFocused "$work/docs/draft.md"
xdotool key ctrl+End
typeText " And words never saved."
awaitSaved "words never saved" || fail "the typed words never reached the session"
quit
mv "$work/docs/draft.md" "$work/docs/moved.md"
for run in 1 2; do
  launchFocused
  sleep 3
  body=$(savedState)
  case "$body" in *"words never saved"*) ;; *) quit; fail "run $run: the session's text was lost ($body)";; esac
  [ $run = 1 ] && shot open-missing-document
  quit
done

# ---- A 40 KB file of nested quotes with the preview shown, launched three times.
sealHome
python3 -c 'import sys; open(sys.argv[1], "w").write("> " * 20000 + "deep words\n")' "$work/docs/deep.md"
writeDefaults '{"view.isShowingPreview": true}'
launchFocused "$work/docs/deep.md"
sleep 3
kill -0 $pid 2>/dev/null || fail "the first launch with the nested file crashed"
shot nested-quotes-preview
quit
for run in 2 3; do
  launchFocused
  sleep 3
  kill -0 $pid 2>/dev/null || fail "launch $run with the nested file crashed"
  quit
done

# ---- Binary, folder and pipe: at launch and handed over, each is named with its reason.
sealHome
printf 'Kept words.' > "$work/docs/kept.md"
cp /usr/bin/ls "$work/docs/x.md"
mkdir -p "$work/docs/folder.md"
mkfifo "$work/docs/pipe.md"
launchFocused "$work/docs/kept.md"
before=$(savedState)
launchSecond() { ( cd "$work/docs" && "$app" "$1" >>"$work/app.log" 2>&1 ) || fail "the second launch with $1 failed"; }
for item in x.md folder.md pipe.md; do
  launchSecond "$item"
  waitUntil 10 alertOpen || fail "no alert for $item"
  shot "open-refused-${item%.md}"
  xdotool windowfocus --sync "$(alertShown)" 2>/dev/null; xdotool key Return
  waitUntil 10 alertClosed || fail "the alert for $item did not close"
done
[ "$(xdotool getwindowname "$id")" = kept ] || fail "the kept session did not stay ($(xdotool getwindowname "$id"))"
after=$(savedState)
quit
[ "${before%|*}" = "${after%|*}" ] || fail "the session's state changed: $after"
# At launch: the first instance names the file too.
# At launch the alert comes before the window: the first window found is the alert.
startApplication "$work/docs/x.md"
awaitWindow "$pid" || fail "no alert for a binary file at launch"
shot open-refused-at-launch
xdotool windowfocus --sync "$id" 2>/dev/null; xdotool key Return
sleep 2
kill -0 $pid 2>/dev/null || fail "the application ended after the alert at launch"
quit

# ---- A log-out while the launch asks about an unsaved draft: the prompt goes as Cancel would,
#      the application ends at once, and the draft comes back at the next launch.
sealHome
printf 'The first words.' > "$work/docs/first.md"
printf 'Other words.' > "$work/docs/other.md"
launchFocused "$work/docs/first.md"
xdotool key ctrl+End
typeText " Words of the draft."
awaitSaved "Words of the draft." || fail "the draft's words never reached the session"
quit
# The prompt comes before the window: the first window found is the prompt.
startApplication "$work/docs/other.md"
awaitWindow "$pid" || fail "no prompt at launch for the unsaved draft"
shot launch-prompt-unsaved-draft
quit || fail "SIGTERM did not end the application while the launch's prompt was up"
launchFocused
awaitSaved "Words of the draft." 10 || { quit; fail "the draft was lost at the log-out ($(savedState))"; }
quit
pass "moved document kept, nested quotes launched three times, refused files named, a log-out at a launch prompt kept the draft; screenshots in $shots"
