"""Opens a file in the real application and times how soon its window takes a key: the moment
the window is mapped, a letter goes in through XTest, and the time is taken at the last change
of the screen before it stays still (so it covers the window's first drawing and the letter's,
whichever comes last). Then one more letter's key to paint. Prints "<first key ms> <next key ms>"
and leaves the application running; its pid goes to <pid file>.
Changes no wider than two pixel columns (a blinking caret) do not count, nor changes in the bottom
100 rows of the screen, where the window's bottom bar runs its clock.
Usage: first_key_after_window.py <wrenloft> <file> <log> <pid file>"""
import ctypes
import ctypes.util
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench", "apps"))
import xscreen  # noqa: E402  (the benchmarks' screen reader)

app, document, log_path, pid_path = sys.argv[1:5]

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
screen = xscreen.Screen()
HEIGHT = screen.height
BOTTOM_ROWS = 100
grab = screen.grab


def widest_change(a, b):
    widest = 0
    # The bottom bar's clock ticks once a second once the writer types: only the rows above it count.
    for row_a, row_b in zip(a[:HEIGHT - BOTTOM_ROWS], b[:HEIGHT - BOTTOM_ROWS]):
        if row_a == row_b:
            continue
        left, right = 0, len(row_a) - 1
        while row_a[left] == row_b[left]:
            left += 1
        while row_a[right] == row_b[right]:
            right -= 1
        widest = max(widest, (right - left) // 4 + 1)
    return widest


def key(name):
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
    xtst.XTestFakeKeyEvent(display, code, 1, 0)
    xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XSync(display, 0)


def last_change_before_still(since, still=1.5, timeout=120.0):
    """The time of the last change wider than a caret before the screen stays still for `still`."""
    previous, changed = grab(), since
    while time.monotonic() - changed < still and time.monotonic() - since < timeout:
        time.sleep(0.02)
        current = grab()
        if widest_change(previous, current) > 2:
            changed = time.monotonic()
        previous = current
    return changed


log = open(log_path, "a")
process = subprocess.Popen([app, document], stdout=log, stderr=log)
open(pid_path, "w").write(str(process.pid))
window = None
deadline = time.monotonic() + 120
while window is None and time.monotonic() < deadline:
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                           capture_output=True, text=True).stdout.split()
    window = found[0] if found else None
    if window is None:
        time.sleep(0.02)
if window is None:
    sys.exit("no window")
shown = time.monotonic()
subprocess.run(["xdotool", "windowfocus", window], capture_output=True)
key("x")
first = last_change_before_still(shown) - shown
before = grab()
pressed = time.monotonic()
key("y")
while time.monotonic() - pressed < 60 and widest_change(before, grab()) <= 2:
    time.sleep(0.005)
print("%.0f %.0f" % (first * 1000, (time.monotonic() - pressed) * 1000))
