"""Prints the CPU a process and its descendants used over a span, as a share of one core, in
percent: "<all> <process alone>". Usage: process_cpu.py <pid> <seconds>."""
import os
import sys
import time


def children():
    found = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                parent = int(open("/proc/%s/stat" % entry).read().rsplit(")", 1)[1].split()[1])
            except OSError:
                continue
            found.setdefault(parent, []).append(int(entry))
    return found


def family(pid):
    tree, out, todo = children(), [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo.extend(tree.get(p, []))
    return out


def ticks(pid):
    try:
        fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except OSError:
        return 0


pid, span = int(sys.argv[1]), float(sys.argv[2])
pids = family(pid)
before = {p: ticks(p) for p in pids}
time.sleep(span)
used = {p: ticks(p) - before[p] for p in pids}
hz = os.sysconf("SC_CLK_TCK")
print("%.1f %.1f" % (100.0 * sum(used.values()) / hz / span, 100.0 * used[pid] / hz / span))
