#!/bin/bash
# Restoring a saved copy in the real application under a virtual X server (with openbox when it
# is installed) never costs the writer's saved text: a project is saved with a sentence typed
# since the copy was kept, the copy is restored from File → Revert to Saved Copy…, and once the
# project autosave has run, the project holds the restored text while the text it replaced is a
# listed safety copy; one Undo brings that text back, and the autosave writes it again.
# Usage: saved_copy_acceptance.sh <wrenloft executable> <shots folder>
set -u
app="$(realpath "$1")"
shots="$2"
for tool in Xvfb xdotool xwininfo xprop import python3; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup installs it)"; exit 1; }
done
mkdir -p "$shots"
work=$(mktemp -d /tmp/wrenloft-saved-copy-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/docs"
# A project as an earlier save left it: sixty words.
python3 - "$work/docs/novel.wrenloft" <<'PROJECT'
import json, sys, uuid
body = "# Novel\n\n" + " ".join("word%d" % i for i in range(60)) + "\n"
project = {"document": {"body": body, "createdAt": "2026-01-05T09:30:00Z", "id": str(uuid.uuid4()).upper(),
                        "notes": "", "title": "Novel", "updatedAt": "2026-01-05T09:30:00Z"},
           "schemaVersion": 1}
json.dump(project, open(sys.argv[1], "w"))
PROJECT

here="$(cd "$(dirname "$0")" && pwd)"

cat > "$work/scenario.sh" <<SCENARIO
#!/bin/bash
set -u
work="$work" app="$app"
source "$here/scenario_support.sh"
sealHome home
startWindowManager
project="$work/docs/novel.wrenloft"
sentence="The sentence typed between the saves."
# The project autosave runs 5 s after the last change; the copy of the text it replaced must
# outlive it.
pastAutosave=8
# The body of the project file, and of every saved copy ("<safety|regular> <body>" a line).
projectBody() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["document"]["body"])' "\$project"; }
copies() {
  python3 - "$work/home/data/Wrenloft/SavedCopies" <<'COPIES'
import glob, json, os, sys
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*", "*.wrenloft"))):
    kind = "safety" if "-sharp" in os.path.basename(path) else "regular"
    print(kind, json.load(open(path))["document"]["body"].replace("\\n", " "))
COPIES
}
# Opens File → Revert to Saved Copy… through the menu's keys and waits for the sheet.
openSheet() {
  xdotool key F10; sleep 0.7; xdotool key t
  for _ in \$(seq 1 50); do
    sheet=\$(xdotool search --onlyvisible --name '^Saved Copies\$' 2>/dev/null | head -1)
    [ -n "\$sheet" ] && { sleep 1; return 0; }
    sleep 0.2
  done
  fail "File → Revert to Saved Copy… shows no sheet"
}
# Clicks a point given from the sheet's bottom right corner.
clickInSheet() { clickInWindow "\$sheet" bottomRight "\$1" "\$2"; }

launch "\$project"
xdotool windowactivate --sync "\$id" 2>/dev/null || true
sleep 2

# 1. A sentence typed and saved: the save keeps the earlier file as a copy.
xdotool key ctrl+End
xdotool type --delay 30 " \$sentence"
xdotool key ctrl+s
sleep 1.5
case "\$(projectBody)" in *"\$sentence"*) ;; *) fail "Ctrl+S did not save the sentence" ;; esac
[ "\$(copies | grep -c .)" = 1 ] || fail "the save kept no copy of the earlier file: \$(copies)"

# 2. The copy restored from the sheet; the project autosave then runs.
openSheet
import -window root "$shots/saved-copy-sheet.png"
clickInSheet 101 50
sleep 1
xdotool search --onlyvisible --name '^Saved Copies\$' >/dev/null 2>&1 && fail "Restore This Copy left the sheet open"
alive "restoring the copy"
sleep \$pastAutosave
case "\$(projectBody)" in
  *"\$sentence"*) fail "the project still holds the replaced text after the autosave" ;;
  *word59*) ;;
  *) fail "the project holds neither text: \$(projectBody)" ;;
esac
copies | grep "^safety " | grep -qF "\$sentence" || fail "the replaced text is in no safety copy: \$(copies)"
# The sheet opens on it, the newest copy, marked "Safety" (see the screenshot); Done closes it.
openSheet
import -window root "$shots/saved-copy-listed.png"
clickInSheet 49 486
sleep 1
xdotool search --onlyvisible --name '^Saved Copies\$' >/dev/null 2>&1 && fail "Done left the sheet open"

# 3. One Undo in the editor brings the replaced text back, and the autosave writes it.
xdotool windowactivate --sync "\$id" 2>/dev/null || true
xdotool key ctrl+z
sleep \$pastAutosave
alive "undoing the restore"
case "\$(projectBody)" in *"\$sentence"*) ;; *) fail "Undo did not bring the replaced text back: \$(projectBody)" ;; esac
import -window "\$id" "$shots/saved-copy-undone.png"
kill -TERM \$pid; wait \$pid 2>/dev/null
echo "PASS: the restored copy autosaved, the replaced text kept as a safety copy and back with one Undo; screenshots in $shots"
SCENARIO
chmod +x "$work/scenario.sh"
"$here/virtual_display.sh" 1280x900x24 "$work/scenario.sh"
