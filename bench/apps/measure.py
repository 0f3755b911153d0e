"""Measures one running application from outside, as the peer benchmark needs it.

  measure.py drawn <pid> <launch epoch seconds> [<shot.ppm>]
      Waits until the text is drawn and prints the seconds since the launch. The screen is taken
      every 50 ms; the text is drawn at the first picture of a still run (STILL_FRAMES pictures
      in a row, at least STILL_SECONDS long, none differing from the run's first in more than
      CARET_ROWS rows, so a blinking caret or a ticking clock does not break it) whose picture
      holds at least TEXT_ROWS rows that look like lines of text (see xscreen.textRows). Exits 1
      if the process ends or nothing is drawn within 180 s.
  measure.py cpu <pid>        CPU time of the process tree in ms (utime+stime of every live
                              process under it, and of the children each has reaped).
  measure.py rss <pid>        Resident memory of the process tree in kB (VmRSS summed).
  measure.py settle <pid> <cpu ms before> [<idle ms per s>]
      Waits until the tree is idle again and prints the CPU ms it spent from <cpu ms before> to
      the start of that quiet stretch. Idle: over QUIET_SECONDS it spent at most QUIET_MS more
      than its idle rate (measured beforehand; some applications keep using CPU while idle)
      with a half on top. An application still busy after SETTLE_SECONDS gets the CPU ms spent
      so far, a lower bound, and exit status 3.
  measure.py tree <pid>       The pids of the tree, one a line (for ending it)."""
import os
import sys
import time

STILL_FRAMES = 10
STILL_SECONDS = 2.0
CARET_ROWS = 40
TEXT_ROWS = 60
FRAME_SECONDS = 0.05
QUIET_SECONDS = 3.0
QUIET_MS = 30
SETTLE_SECONDS = 60
TICK_MS = 1000.0 / os.sysconf("SC_CLK_TCK")


def _stat(pid):
    with open("/proc/%d/stat" % pid) as f:
        text = f.read()
    # The command name is in parentheses and may hold spaces; the fields after it are plain.
    fields = text[text.rindex(")") + 2:].split()
    return int(fields[1]), fields  # parent pid, fields from the state on


def tree(root):
    parents = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                parents[int(name)] = _stat(int(name))[0]
            except (OSError, ValueError):
                pass
    members, changed = {root}, True
    while changed:
        changed = False
        for pid, parent in parents.items():
            if parent in members and pid not in members:
                members.add(pid)
                changed = True
    return sorted(p for p in members if p in parents)


def cpuMs(root):
    total = 0
    for pid in tree(root):
        try:
            fields = _stat(pid)[1]
        except (OSError, ValueError):
            continue
        # utime, stime, cutime, cstime are fields 14-17 of the whole line, 11-14 from the state on.
        total += sum(int(v) for v in fields[11:15])
    return total * TICK_MS


def rssKb(root):
    total = 0
    for pid in tree(root):
        try:
            with open("/proc/%d/status" % pid) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def alive(pid):
    try:
        return _stat(pid)[1][0] != "Z"
    except OSError:
        return False


def drawn(pid, launched, shot=None):
    import xscreen
    screen = xscreen.Screen()
    first = firstAt = None
    frames, checked = 0, False
    deadline = time.time() + 180
    while time.time() < deadline:
        if not alive(pid):
            print("the application ended before its text was drawn", file=sys.stderr)
            return 1
        at = time.time()
        rows = screen.grab()
        if first is None or xscreen.changedRows(first, rows) > CARET_ROWS:
            first, firstAt, frames, checked = rows, at, 1, False
        else:
            frames += 1
        if frames >= STILL_FRAMES and at - firstAt >= STILL_SECONDS and not checked:
            checked = True
            if xscreen.textRows(first) >= TEXT_ROWS:
                if shot:
                    xscreen.writePpm(first, screen.width, shot)
                print("%.3f" % (firstAt - launched))
                return 0
        time.sleep(max(0.0, FRAME_SECONDS - (time.time() - at)))
    print("no text was drawn within 180 s", file=sys.stderr)
    return 1


def settle(pid, before, idleRate=0.0):
    allowed = QUIET_MS + 1.5 * idleRate * QUIET_SECONDS
    samples = []  # (time, cpu ms)
    deadline = time.time() + SETTLE_SECONDS
    while time.time() < deadline and alive(pid):
        now = time.time()
        samples.append((now, cpuMs(pid)))
        # The newest sample at least QUIET_SECONDS older than this one.
        old = [s for s in samples if now - s[0] >= QUIET_SECONDS]
        if old and samples[-1][1] - old[-1][1] <= allowed:
            print("%.0f" % (old[-1][1] - before))
            return 0
        time.sleep(0.1)
    if not alive(pid):
        print("the application ended", file=sys.stderr)
        return 1
    print("%.0f" % (cpuMs(pid) - before))
    print("still busy after %d s: the figure is a lower bound" % SETTLE_SECONDS, file=sys.stderr)
    return 3


def main(argv):
    command, pid = argv[1], int(argv[2])
    if command == "drawn":
        return drawn(pid, float(argv[3]), argv[4] if len(argv) > 4 else None)
    if command == "cpu":
        print("%.0f" % cpuMs(pid))
    elif command == "rss":
        print(rssKb(pid))
    elif command == "settle":
        return settle(pid, float(argv[3]), float(argv[4]) if len(argv) > 4 else 0.0)
    elif command == "tree":
        print("\n".join(str(p) for p in tree(pid)))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    sys.exit(main(sys.argv))
