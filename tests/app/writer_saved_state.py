"""Prints "<body>|<caret>" of the newest local autosave of the one session under a data folder."""
import glob
import json
import os
import sys

files = glob.glob(os.path.join(sys.argv[1], "Wrenloft", "**", "*autosave.json"), recursive=True)
if not files:
    print("|")
    sys.exit(0)
newest = max(files, key=os.path.getmtime)
state = json.load(open(newest, encoding="utf-8"))
caret = state.get("editorSelectionLocation", "")
sys.stdout.write("%s|%s" % (state["document"]["body"], caret))
