#!/bin/bash
# Restoring a saved copy in the real application under a virtual X server (with openbox when it
# is installed) never costs the writer's saved text: a project is saved with a sentence typed
# since the copy was kept, the copy is restored from File → Revert to Saved Copy…, and once the
# project autosave has run, the project holds the restored text while the text it replaced is a
# listed safety copy; one Undo brings that text back, and the autosave writes it again.
# Usage: saved_copy_acceptance.sh <wrenloft executable> <shots folder>
source "$(dirname "$0")/app_session.sh"
appSession saved-copy "$1" "$2" Xvfb xdotool xwininfo xprop import python3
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

virtualDisplay 1280x900x24
sealHome home
startWindowManager
project="$work/docs/novel.wrenloft"
sentence="The sentence typed between the saves."
# The project autosave runs 5 s after the last change; the copy of the text it replaced must
# outlive it.
pastAutosave=8
# The body of the project file, and of every saved copy ("<safety|regular> <body>" a line).
projectBody() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["document"]["body"])' "$project"; }
copies() {
  python3 - "$data/Wrenloft/SavedCopies" <<'COPIES'
import glob, json, os, sys
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*", "*.wrenloft"))):
    kind = "safety" if "-sharp" in os.path.basename(path) else "regular"
    print(kind, json.load(open(path))["document"]["body"].replace("\n", " "))
COPIES
}
# Opens File → Revert to Saved Copy… through the menu's keys and waits for the sheet.
# (The sheet is found as a titled window: $id is the main window's again after it.)
openSheet() {
  local main=$id
  xdotool key F10; sleep 0.7; xdotool key t
  awaitTitledWindow 'Saved Copies' 10 || fail "File → Revert to Saved Copy… shows no sheet"
  sheet=$id id=$main
  sleep 1
}
# Clicks a point given from the sheet's bottom right corner.
clickInSheet() { clickInWindow "$sheet" bottomRight "$1" "$2"; }

launch "$project"
xdotool windowactivate --sync "$id" 2>/dev/null || true
sleep 2

# 1. A sentence typed and saved: the save keeps the earlier file as a copy.
xdotool key ctrl+End
xdotool type --delay 30 " $sentence"
xdotool key ctrl+s
sleep 1.5
case "$(projectBody)" in *"$sentence"*) ;; *) fail "Ctrl+S did not save the sentence" ;; esac
[ "$(copies | grep -c .)" = 1 ] || fail "the save kept no copy of the earlier file: $(copies)"

# 2. The copy restored from the sheet; the project autosave then runs.
openSheet
import -window root "$shots/saved-copy-sheet.png"
clickInSheet 101 50
sleep 1
xdotool search --onlyvisible --name '^Saved Copies$' >/dev/null 2>&1 && fail "Restore This Copy left the sheet open"
alive "restoring the copy"
sleep $pastAutosave
case "$(projectBody)" in
  *"$sentence"*) fail "the project still holds the replaced text after the autosave" ;;
  *word59*) ;;
  *) fail "the project holds neither text: $(projectBody)" ;;
esac
copies | grep "^safety " | grep -qF "$sentence" || fail "the replaced text is in no safety copy: $(copies)"
# The sheet opens on it, the newest copy, marked "Safety" (see the screenshot); Done closes it.
openSheet
import -window root "$shots/saved-copy-listed.png"
clickInSheet 49 486
sleep 1
xdotool search --onlyvisible --name '^Saved Copies$' >/dev/null 2>&1 && fail "Done left the sheet open"

# 3. One Undo in the editor brings the replaced text back, and the autosave writes it.
xdotool windowactivate --sync "$id" 2>/dev/null || true
xdotool key ctrl+z
sleep $pastAutosave
alive "undoing the restore"
case "$(projectBody)" in *"$sentence"*) ;; *) fail "Undo did not bring the replaced text back: $(projectBody)" ;; esac
import -window "$id" "$shots/saved-copy-undone.png"
quitAndWait
pass "the restored copy autosaved, the replaced text kept as a safety copy and back with one Undo; screenshots in $shots"
