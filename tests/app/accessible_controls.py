#!/usr/bin/python3
"""The running application's controls as AT-SPI gives them to a screen reader.

Usage:
  accessible_controls.py words <process id>
      Follows the bottom bar's word count and prints one line "<seconds since the epoch> <words>"
      each time the count it shows changes, the first as soon as it is found; runs until stopped
      or the process ends.
  accessible_controls.py press <process id> <button name> [<seconds>]
      Presses the first button of that name (a prompt's answer, say) once it shows, within the
      seconds given (20 unless given); exits 1 when none showed.
  accessible_controls.py shows <process id> <button name> <seconds>
      Exits 0 when a button of that name shows within the seconds given, else 1."""
import os
import re
import sys
import time

import pyatspi

mode, pid = sys.argv[1], int(sys.argv[2])


def application():
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def find(node, test, depth=0):
    """The first node, depth first, that passes the test."""
    if node is None or depth > 40:
        return None
    try:
        if test(node):
            return node
        for child in node:
            found = find(child, test, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def alive():
    try:
        os.kill(pid, 0)
        return True
    except OSError:
        return False


def await_node(test, seconds):
    end = time.time() + seconds
    while time.time() < end and alive():
        app = application()
        node = find(app, test) if app is not None else None
        if node is not None:
            return node
        time.sleep(0.2)
    return None


if mode in ("press", "shows"):
    name = sys.argv[3]
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 20
    button = await_node(lambda node: node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name, seconds)
    if button is None:
        if mode == "press":
            print("no button named %r showed" % name)
        sys.exit(1)
    if mode == "press":
        button.queryAction().doAction(0)
    sys.exit(0)

summary = re.compile(r"^([\d,]+) Words?$")
is_count = lambda node: summary.match(node.name or "") is not None
control = await_node(is_count, 1e9)
last = None
while control is not None:
    try:
        match = summary.match(control.name or "")
    except Exception:
        match = None
    if match is None:
        # The control was made again (a new window, a compact bar): look again.
        control = await_node(is_count, 1e9)
        continue
    words = int(match.group(1).replace(",", ""))
    if words != last:
        print("%.3f %d" % (time.time(), words), flush=True)
        last = words
    time.sleep(0.05)
