"""The scenario of large_file.sh, run inside the virtual display: opens a manuscript in the real
application and prints open time, resident memory, key to paint, quit time and relaunch time.

Pictures come straight from the X server (XGetImage through ctypes) and keys go in through
XTest, so one reading costs a few milliseconds and a key's time starts when it reaches the
server, not when a helper program has started.
Usage: large_file_run.py <wrenloft> <manuscript> <log> <screenshots folder>"""
import ctypes
import ctypes.util
import os
import statistics
import subprocess
import sys
import time

app, manuscript, log_path, shots = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, enough to read the pixels.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
root = x11.XDefaultRootWindow(display)
WIDTH, HEIGHT = x11.XDisplayWidth(display, 0), x11.XDisplayHeight(display, 0)
ZPIXMAP, ALL_PLANES = 2, 0xFFFFFFFF


def grab():
    """The screen as a list of rows of bytes."""
    image = x11.XGetImage(display, root, 0, 0, WIDTH, HEIGHT, ALL_PLANES, ZPIXMAP)
    if not image:
        return None
    line = image.contents.bytes_per_line
    data = ctypes.string_at(image.contents.data, line * HEIGHT)
    x11.XFree(ctypes.c_void_p(image.contents.data))
    x11.XFree(image)
    return [data[y * line:(y + 1) * line] for y in range(HEIGHT)]


def widest_change(a, b):
    """How many pixel columns the widest changed row spans between two pictures: a blinking
    caret spans one or two, a typed letter (the glyph and the caret moved past it) more."""
    widest = 0
    for row_a, row_b in zip(a, b):
        if row_a == row_b:
            continue
        n = len(row_a)
        left = 0
        while row_a[left] == row_b[left]:
            left += 1
        right = n - 1
        while row_a[right] == row_b[right]:
            right -= 1
        widest = max(widest, (right - left) // 4 + 1)
    return widest


def changed_rows(a, b):
    return sum(1 for row_a, row_b in zip(a, b) if row_a != row_b)


def key(name, modifier=None):
    codes = [x11.XKeysymToKeycode(display, x11.XStringToKeysym(k.encode())) for k in ([modifier] if modifier else []) + [name]]
    for code in codes:
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
    for code in reversed(codes):
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XSync(display, 0)


def memory(pid):
    fields = {}
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                name, _, value = line.partition(":")
                if name in ("VmRSS", "VmHWM"):
                    fields[name] = int(value.split()[0]) // 1024
    except OSError:
        pass
    return fields


def cpu_seconds(pid):
    """User and system time the process has used so far (every thread), in seconds."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except OSError:
        return float("nan")


def launch(arguments):
    log = open(log_path, "a")
    return subprocess.Popen([app, *arguments], stdout=log, stderr=log, cwd=os.path.dirname(manuscript))


def window_of(pid, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.05)
    return None


def until_drawn(process, start, blank, timeout=120.0, still=2.0):
    """Seconds from `start` to the first picture of the window's last still stretch: the text
    drawn. A stretch is still while frames differ from its first by no more than a blinking
    caret. None when the process ends or nothing settles in time."""
    first_time, first = None, None
    end = start + timeout
    while time.monotonic() < end:
        if process.poll() is not None:
            return None
        now = time.monotonic()
        frame = grab()
        if first is None or widest_change(first, frame) > 3:
            first_time, first = now, frame
        elif now - first_time >= still and changed_rows(blank, first) > 50:
            return first_time - start
        time.sleep(0.02)
    return None


def gone_within(process, timeout):
    try:
        process.wait(timeout)
        return True
    except subprocess.TimeoutExpired:
        return False


def shot(name):
    subprocess.run(["import", "-window", "root", os.path.join(shots, name + ".png")], capture_output=True)


def fail(message, name):
    shot(name)
    sys.exit("FAIL: " + message + " (screenshot %s.png)" % name)


def report(label, value):
    print("%-34s %s" % (label, value), flush=True)


def report_memory(label, figures):
    """Reports VmRSS and VmHWM in MB, each with its ratio to the file."""
    report(label + " (MB)", "VmRSS %s (%.1f x file), VmHWM %s (%.1f x file)" % (
        figures.get("VmRSS"), figures.get("VmRSS", 0) / size_mb,
        figures.get("VmHWM"), figures.get("VmHWM", 0) / size_mb))


blank = grab()
size_mb = os.path.getsize(manuscript) / 1e6
report("manuscript", "%s (%.1f MB)" % (os.path.basename(manuscript), size_mb))

# ---- Open ----
start = time.monotonic()
process = launch([os.path.basename(manuscript)])
window = window_of(process.pid, 120)
if window is None:
    fail("no window within 120 s", "open")
report("window shown (s)", "%.2f" % (time.monotonic() - start))
opened = until_drawn(process, start, blank)
if opened is None:
    fail("the text was not drawn within 120 s", "open")
shot("opened")
report("open: launch to text drawn (s)", "%.2f" % opened)
settled = memory(process.pid)
report("open: CPU time to settled (s)", "%.2f" % cpu_seconds(process.pid))
report_memory("resident after open", settled)

# ---- Keys ----
subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True)
subprocess.run(["xdotool", "windowfocus", "--sync", window], capture_output=True)
time.sleep(0.5)
delays = []
for letter in "wrenloftab":
    before = grab()
    sent = time.monotonic()
    key(letter)
    painted = None
    while time.monotonic() - sent < 20:
        frame = grab()
        if widest_change(before, frame) > 3:
            painted = time.monotonic() - sent
            break
        time.sleep(0.002)
    delays.append(painted if painted is not None else float("inf"))
    time.sleep(0.3)
finite = [d for d in delays if d != float("inf")]
report("key to paint, median (ms)", "%.0f" % (statistics.median(delays) * 1000) if finite else "never painted")
report("key to paint, max (ms)", "%.0f" % (max(delays) * 1000) if finite else "never painted")
report("key to paint, each (ms)", " ".join("%.0f" % (d * 1000) for d in delays))
# The typed text reaches the store a moment after the keys and its draft is written to disk 5 s
# later: memory is read once both are done.
typed = memory(process.pid)
report_memory("resident right after typing", typed)
time.sleep(8.0)
typed = memory(process.pid)
report_memory("resident 8 s after typing", typed)
# A second run of keys: its text replaces the one the store already holds.
for letter in "again":
    key(letter)
    time.sleep(0.3)
time.sleep(3.0)
typed = memory(process.pid)
report_memory("resident after a second run", typed)

# ---- Quit ----
# A Markdown file is never written into: Ctrl+Q asks whether to save the draft as a project.
# The prompt's time is printed, the prompt cancelled, and the application ended by SIGTERM, the
# quit a logout sends, which keeps the draft and the session without asking.
time.sleep(1.0)
start = time.monotonic()
key("q", "Control_L")
prompt = None
while time.monotonic() - start < 60 and process.poll() is None:
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                           capture_output=True, text=True).stdout.split()
    if len(found) > 1:
        prompt = time.monotonic() - start
        break
    time.sleep(0.02)
if prompt is not None:
    report("Ctrl+Q to the save prompt (s)", "%.2f" % prompt)
    key("Escape")
    time.sleep(0.5)
elif process.poll() is not None:
    report("Ctrl+Q to process gone (s)", "%.2f" % (time.monotonic() - start))
if process.poll() is None:
    before = cpu_seconds(process.pid)
    start = time.monotonic()
    process.terminate()
    # wait4 gives the process's whole CPU time, which /proc no longer has once it is gone.
    end = start + 120
    while time.monotonic() < end:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid:
            process.returncode = status
            break
        time.sleep(0.01)
    else:
        shot("quit")
        process.kill()
        sys.exit("FAIL: SIGTERM did not end the application within 120 s (screenshot quit.png)")
    report("quit: SIGTERM to process gone (s)", "%.2f" % (time.monotonic() - start))
    report("quit: CPU time (s)", "%.2f" % (usage.ru_utime + usage.ru_stime - before))
kept = sum(os.path.getsize(os.path.join(d, f)) for d, _, files in os.walk(os.environ["XDG_DATA_HOME"]) for f in files)
report("kept in the data folder (MB)", "%.1f" % (kept / 1e6))

# ---- Relaunch ----
time.sleep(0.5)
start = time.monotonic()
process = launch([])
if window_of(process.pid, 120) is None:
    fail("the relaunch shows no window within 120 s", "relaunch")
relaunched = until_drawn(process, start, blank)
if relaunched is None:
    fail("the relaunch drew no text within 120 s", "relaunch")
shot("relaunched")
report("relaunch: launch to text drawn (s)", "%.2f" % relaunched)
report("relaunch: CPU time to settled (s)", "%.2f" % cpu_seconds(process.pid))
again = memory(process.pid)
report_memory("resident after relaunch", again)
process.terminate()
if not gone_within(process, 120):
    process.kill()
