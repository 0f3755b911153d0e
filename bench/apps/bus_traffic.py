"""Sums up dbus-monitor's record of an accessibility bus: each signal and method call by name,
with the interface, property or boundary it names, per key typed, most frequent first.
Usage: bus_traffic.py <dbus-monitor output> <keys typed>"""
import re
import sys
from collections import Counter

path, keys = sys.argv[1], int(sys.argv[2])
counts = Counter()
current = None
arguments = []


def flush():
    if current is None:
        return
    kind, member = current
    shown = [a for a in arguments if not a.startswith("org.a11y.atspi.Event")][:3]
    counts[(kind, member, " ".join(shown))] += 1


for line in open(path, errors="replace"):
    head = re.match(r"^(signal|method call) .*member=(\S+)", line)
    if head:
        flush()
        current = (head.group(1), head.group(2))
        arguments = []
        continue
    if line.startswith(("method return", "error")):
        flush()
        current = None
        continue
    if current is None:
        continue
    value = re.match(r'^\s+(string "([^"]{0,40})|int32 (-?\d+)|uint32 (\d+))', line)
    if value and len(arguments) < 4:
        arguments.append(value.group(2) if value.group(2) is not None else (value.group(3) or value.group(4)))
flush()
for (kind, member, args), n in counts.most_common(25):
    print("  %-6s %-22s %-60s %6.1f" % (kind.split()[0], member, args[:60], n / keys))
