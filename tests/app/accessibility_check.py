#!/usr/bin/python3
"""What a screen reader finds in the running application, through AT-SPI as Orca reads it.

Usage: accessibility_check.py <opened file> <x> <y> <page address> <shots folder>
  <x> <y>: a point inside the editor's text, where a click gives it the keyboard.
  <page address>: a page titled "page" whose body holds a paragraph "text".
  <shots folder>: where accessibility-edge-focus.png shows the column's edge with the keyboard.

Checks, in order, and says which failed:
  1. the tree holds an editable, multi-line text whose text is the opened file;
  2. keys typed into it arrive as text-changed events with their text, and the caret offset
     follows them;
  3. the bottom bar's buttons are named, each formatting button listed once;
  4. the Repeats rows, once Repeats is shown through its button, are named list items;
  5. Ctrl+Tab leaves the editor for the next pane, and Shift+Tab goes back to the column's edge;
  6. the browser's address field is named, and a page it loads is in the tree as a web document
     with its text, through the web engine's own accessibility.
Prints "PASS: ..." and exits 0, or "FAIL: ..." and exits 1.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

opened_file, click_x, click_y, page_address, shots = sys.argv[1:6]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def pump(seconds):
    """Lets AT-SPI deliver what is pending for a while, as a reader's main loop would."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(what, test, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        found = test()
        if found:
            return found
        pump(0.2)
    fail("timed out waiting for " + what)


def walk(node, depth=0):
    if node is None or depth > 60:
        return
    yield node
    try:
        children = list(node)
    except Exception:
        return
    for child in children:
        yield from walk(child, depth + 1)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Wrenloft":
            return app
    return None


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


app = wait_for("the application on the AT-SPI bus", application, 60)
with open(opened_file, encoding="utf-8") as f:
    expected_text = f.read()


# 1. The manuscript is an editable text holding the file.
def manuscript():
    for node in walk(app):
        state = node.getState()
        if node.getRoleName() == "text" and state.contains(pyatspi.STATE_EDITABLE) and \
                state.contains(pyatspi.STATE_MULTI_LINE) and showing(node):
            text = node.queryText()
            if text.characterCount > 0:
                return node
    return None


editor = wait_for("an editable multi-line text", manuscript)
text = editor.queryText()
if text.getText(0, -1) != expected_text:
    fail("the editable text is not the opened file (%d characters against %d)"
         % (text.characterCount, len(expected_text)))
if editor.name != "ferry_chapter":
    fail("the editable text is named %r, not after its document" % editor.name)
word = text.getTextAtOffset(20, pyatspi.TEXT_BOUNDARY_WORD_START)
if not word[0].strip():
    fail("no word at offset 20: %r" % (word,))

# 2. Typed keys reach the reader, and the caret follows them.
events = []


def heard(event):
    if event.source == editor:
        events.append((event.type, event.detail1, event.any_data))


pyatspi.Registry.registerEventListener(heard, "object:text-changed:insert", "object:text-caret-moved")
xdotool("mousemove", click_x, click_y, "click", "1")
pump(1.0)
text.setCaretOffset(30)
wait_for("the caret at 30", lambda: text.caretOffset == 30)
events.clear()
xdotool("type", "--delay", "120", "xyz")
wait_for("the typed letters in the text", lambda: text.getText(30, 33) == "xyz")
wait_for("the caret after the typed letters", lambda: text.caretOffset == 33)
pump(1.0)
inserted = "".join(str(data) for kind, _, data in events if kind.startswith("object:text-changed:insert"))
if inserted != "xyz":
    fail("the text-changed events carried %r, not the typed letters: %r" % (inserted, events))
carets = [offset for kind, offset, _ in events if kind == "object:text-caret-moved"]
if carets[-1:] != [33]:
    fail("the caret events ended at %r, not after the typed letters" % carets)
pyatspi.Registry.deregisterEventListener(heard, "object:text-changed:insert", "object:text-caret-moved")


# 3. The bottom bar's buttons are named, each listed once.
def bar():
    for node in walk(app):
        if node.getRoleName() == "tool bar" and showing(node):
            return node
    return None


tool_bar = wait_for("the bottom bar", bar)
buttons = [n.name for n in walk(tool_bar) if n.getRoleName() == "push button"]
unnamed = [i for i, name in enumerate(buttons) if not name.strip()]
if unnamed:
    fail("bottom bar buttons without a name at %r: %r" % (unnamed, buttons))
for name in ("Body", "Quote", "Bold", "Link", "Code", "Insert Marker (%%)", "Find", "Writing Timer", "Repeats",
             "Settings"):
    if buttons.count(name) != 1:
        fail("%r is listed %d times in the bottom bar: %r" % (name, buttons.count(name), buttons))

# 4. Repeats through its button; its rows are named list items.
repeats = [n for n in walk(tool_bar) if n.getRoleName() == "push button" and n.name == "Repeats"][0]
repeats.queryAction().doAction(0)


def rows():
    items = [n for n in walk(app) if n.getRoleName() == "list item" and showing(n)]
    return items if len(items) >= 2 else None


items = wait_for("the Repeats rows", rows)
if any(not item.name.strip() for item in items):
    fail("Repeats rows without a name: %r" % [item.name for item in items])
row_names = [item.name for item in items]
if not any(name.startswith("one, ") for name in row_names):
    fail("no Repeats row for the repeated word \"one\": %r" % row_names)


# 5. Ctrl+Tab leaves the editor for the next pane, the review column, at its first control;
#    Shift+Tab goes back from there to the column's edge.
def focused():
    """The innermost focused object (a widget whose focus goes to a child reports it too)."""
    found = None
    for node in walk(app):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            found = node
    return found


xdotool("mousemove", click_x, click_y, "click", "1")
wait_for("the editor focused", lambda: focused() == editor)
xdotool("key", "ctrl+Tab")
tab = wait_for("the focus past the editor", lambda: focused() if focused() != editor else None)
if (tab.getRoleName(), tab.name) != ("page tab", "Repeats"):
    fail("Ctrl+Tab went to %s %r, not the review column's Repeats tab" % (tab.getRoleName(), tab.name))
xdotool("key", "shift+Tab")
edge = wait_for("the focus on the column's edge", lambda: focused() if focused() != tab else None)
if (edge.getRoleName(), edge.name) != ("slider", "Drag to resize Writing Review"):
    fail("Shift+Tab went to %s %r, not the review column's edge" % (edge.getRoleName(), edge.name))
pump(0.5)
subprocess.run(["import", "-window", "root", shots + "/accessibility-edge-focus.png"], check=True)

# 6. The browser: its address field, and the loaded page as the engine's web document.
browser = [n for n in walk(tool_bar) if n.getRoleName() == "push button" and n.name == "Wrenloft Browser"][0]
browser.queryAction().doAction(0)


def address_field():
    for node in walk(app):
        if node.name == "Search or enter website" and node.getRoleName() == "text" and showing(node):
            return node
    return None


address = wait_for("the browser's address field", address_field)
address.queryComponent().grabFocus()
wait_for("the address field focused", lambda: focused() == address)
xdotool("key", "ctrl+a")
xdotool("type", "--delay", "10", "--", page_address)
xdotool("key", "Return")


def page_text():
    # The window may be busy past the bus's reply time while the browser prepares its filters.
    try:
        return find_page()
    except GLib.GError:
        return None


def find_page():
    for node in walk(app):
        if node.getRoleName() in ("document web", "document frame") and node.name == "page":
            for inner in walk(node):
                if inner.getRoleName() == "paragraph" and any(child.name == "text" for child in inner):
                    return node
    return None


wait_for("the page as a web document holding its text", page_text, 120)

print("PASS: the manuscript is an editable text holding the file; typed keys reach the reader with the caret; "
      "%d bottom bar buttons named once each; %d Repeats rows named (%s); Tab order editor -> edge -> Repeats tab; "
      "the browser's page read as a web document"
      % (len(buttons), len(items), ", ".join(row_names[:3])))
