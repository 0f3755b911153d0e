#!/bin/bash
# The real application under a virtual X server when the disk or a state file fails:
# - a workspace index damaged between runs (cut short, nested 100,000 deep, broken UTF-8) brings
#   back the session's typed words, and the damaged file is kept aside;
# - a small tmpfs filled while the writer types shows the autosave notice (screenshot), and once
#   space is freed the typed words reach the disk within the back-off without another key (needs
#   a tmpfs mount: as root, or the part is skipped and says so);
# - files of one long line (200 KB of "a", 100 KB of ">", a 60 KB data-URI image) show a window
#   that draws and takes typed letters, and goes at SIGTERM; the times are printed (a window
#   frozen for ten seconds fails).
# Screenshots are left in <shots>.
# Usage: disk_failures_acceptance.sh <wrenloft executable> <shots folder>
source "$(dirname "$0")/app_session.sh"
appSession disk "$1" "$2" Xvfb xdotool import python3
mkdir -p "$work/docs" "$work/full"

python3 - "$work/docs" <<'FILES'
import sys
folder = sys.argv[1]
open(folder + "/letters.md", "w").write("a" * 200_000)
open(folder + "/quotes.md", "w").write(">" * 100_000)
open(folder + "/image.md", "w").write("![diagram](data:image/png;base64," + "iVBORw0KGgo" * 5_500 + ")")
FILES

virtualDisplay 1200x800x24

# Whether the screenshot shows the notice's amber warning sign near the top of the window.
amberShown() {
  python3 - "$shots/$1.png" <<'AMBER'
import subprocess, sys
pixels = subprocess.run(["convert", sys.argv[1], "-crop", "1200x220+0+0", "txt:-"], capture_output=True,
                        text=True).stdout
hits = 0
for line in pixels.splitlines()[1:]:
    colour = line.split("(", 1)[1].split(")", 1)[0].split(",")[:3]
    r, g, b = (float(v) for v in colour)
    hits += abs(r - 255) < 30 and abs(g - 149) < 40 and b < 60
sys.exit(0 if hits >= 6 else 1)
AMBER
}
index() { echo "$data/Wrenloft/workspace-sessions.json"; }
# Whether the screen shows the notice (or, for hidden, no longer does), its screenshot kept as <name>.
noticeShown() { shotNow "$1"; amberShown "$1"; }
noticeHidden() { shotNow "$1"; ! amberShown "$1"; }
diskFullLogged() { grep -q "Wrenloft local autosave failed: .*No space left on device" "$work/app.log"; }

# ---- A damaged index: the typed words come back and the damaged file is kept aside.
for kind in truncated nested utf8; do
  sealHome
  launchFocused
  typeText "Words typed before the log-out."
  awaitSaved "before the log-out." || fail "$kind index: the typed words were never saved"
  quit
  python3 - "$(index)" $kind <<'DAMAGE'
import re, sys
path, kind = sys.argv[1], sys.argv[2]
good = open(path, "rb").read()
if kind == "truncated":
    damaged = good[: len(good) // 2]
elif kind == "nested":
    damaged = b'{"sessions": ' + b"[" * 100_000 + b"]" * 100_000 + b"}"
else:
    damaged = re.sub(rb'("title"\s*:\s*")', lambda found: found.group(1) + b"\xc3\x28", good, count=1)
    assert damaged != good
open(path, "wb").write(damaged)
DAMAGE
  cp "$(index)" "$work/damaged"
  launchFocused
  typeText " And after."
  awaitSaved "And after."
  body=$(savedState)
  case "$body" in "Words typed before the log-out. And after."*) ;; *) quit; fail "$kind index: the typed words did not come back ($body)";; esac
  kept=$(ls "$data/Wrenloft" | grep '^workspace-sessions.json.damaged-' | head -1)
  [ -n "$kept" ] || { quit; fail "$kind index: the damaged file was not kept"; }
  cmp -s "$data/Wrenloft/$kept" "$work/damaged" || { quit; fail "$kind index: the kept file is not the damaged one"; }
  grep -q "Wrenloft workspace session load failed: damaged file kept as $kept" "$work/app.log" ||
    { quit; fail "$kind index: no log line names the kept file"; }
  [ $kind = nested ] && shot damaged-index-restored
  quit
done
echo "damaged index (cut short, nested 100,000 deep, broken UTF-8): the typed words came back, the file kept aside"

# ---- A full disk while typing: a lasting notice, and the words written once there is room.
if mount -t tmpfs -o size=4m tmpfs "$work/full" 2>/dev/null; then
  # Before $work goes; lazily should a killed application still hold a file on it.
  atExit 'umount "$work/full" || umount -l "$work/full"'
  sealHome home "$work/full"
  launchFocused
  typeText "Before the disk filled."
  awaitSaved "Before the disk filled." || { quit; fail "the words were never saved before the disk filled"; }
  dd if=/dev/zero of="$work/full/filler" bs=64k 2>/dev/null
  typeText " Typed on a full disk."
  waitUntil 30 diskFullLogged || { quit; fail "no failed autosave in the log"; }
  waitUntil 20 noticeShown autosave-disk-full || { quit; fail "no autosave notice on the screen"; }
  case "$(savedState)" in *"Typed on a full disk"*) quit; fail "the words were on the full disk";; esac
  rm -f "$work/full/filler"
  freed=$(date +%s)
  written=""
  for _ in $(seq 1 45); do
    case "$(savedState)" in "Before the disk filled. Typed on a full disk."*) written=$(( $(date +%s) - freed )); break;; esac
    sleep 1
  done
  [ -n "$written" ] || { quit; fail "the words did not reach the disk within 45 s of freeing it"; }
  waitUntil 20 noticeHidden autosave-disk-freed || { quit; fail "the notice stayed after the words were written"; }
  quit
  umount "$work/full"
  echo "full disk: notice shown; the words reached the disk $written s after space was freed, without a key"
else
  echo "SKIP: full disk part (mounting a tmpfs needs root or CAP_SYS_ADMIN here)"
fi

# ---- One long line: the window draws and takes a letter at once. Timed with spelling
# off, whose underline comes whenever the dictionary has loaded; then once more with it on.
for run in letters quotes image letters-spelling; do
  file=${run%-spelling}
  sealHome
  [ $run = $file ] && writeDefaults '{"settings.spellChecking": false}'
  : > "$work/pid"
  times=$(python3 "$here/first_key_after_window.py" "$app" "$work/docs/$file.md" "$work/app.log" "$work/pid") ||
    fail "$run: $times"
  # The script leaves the application running: it goes at exit like a launched one.
  pid=$(cat "$work/pid")
  atExit "kill -9 $pid"
  first=${times% *}
  echo "$run: window to a typed letter drawn and the window still ${first} ms, the next letter's key to paint ${times#* } ms"
  # The times are printed, not judged; only a window that froze (the line laid out whole took
  # most of a minute) fails.
  [ "$first" -lt 10000 ] || { quit; fail "$run: the window froze for ${first} ms"; }
  [ "${times#* }" -lt 10000 ] || { quit; fail "$run: a letter took ${times#* } ms to show"; }
  [ $run = letters ] && shot long-line-typed
  t0=$(date +%s%N)
  quit
  echo "$run: SIGTERM to gone $(( ($(date +%s%N) - t0) / 1000000 )) ms"
  case "$(savedState)" in *xy*) ;; *) fail "$run: the typed letters are not in the session's text";; esac
  # The quit wrote the draft-syncing sidecar of the edit, naming this machine by its own name.
  python3 - "$work/docs/.$file.wrenloft-sync.json" <<'DEVICE' || fail "$run: the sidecar does not name this machine"
import json, re, socket, sys
sidecar = json.load(open(sys.argv[1], encoding="utf-8"))
try:
    pretty = re.findall(r'^PRETTY_HOSTNAME=["\']?(.*?)["\']?$', open("/etc/machine-info").read(), re.M)[-1]
except (OSError, IndexError):
    pretty = ""
name = pretty or socket.gethostname()
sys.exit(0 if sidecar["deviceName"] == name and sidecar["deviceDisplayName"].startswith(name) else 1)
DEVICE
  rm -f "$work/docs/.$file.wrenloft-sync.json"
done
pass "damaged indexes restored, full disk shown and recovered, long lines take keys; screenshots in $shots"
