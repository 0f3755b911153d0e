"""Prints the peer benchmark's table from its CSV: one row per figure and manuscript size, each
application's minimum / median over its runs, and Wrenloft's median over the best peer's median
beside the goal (at most 0.8: Wrenloft at least 20 % better). Failed runs (empty cells) are left
out of the figures and counted in the last column; a ">" marks a cell with a lower bound in it
(an application still busy a minute after the keys).
Usage: summary.py <results.csv>"""
import csv
import statistics
import sys

FIGURES = [("launch_s", "launch to text drawn (s)", "%.2f"),
           ("rss_mb", "resident 5 s later (MB)", "%.0f"),
           ("idle_cpu_ms", "CPU idle for 20 s (ms)", "%.0f"),
           ("typing_cpu_ms", "CPU typing 600 chars (ms)", "%.0f"),
           ("paging_cpu_ms", "CPU 40 Page Down (ms)", "%.0f")]
GOAL = 0.8
OURS = "wrenloft"


def main(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    apps = list(dict.fromkeys(r["app"] for r in rows))
    sizes = sorted({int(r["size"]) for r in rows})
    peers = [a for a in apps if a != OURS]
    header = ["figure", "chars"] + ["%s min / med" % a for a in apps]
    if OURS in apps and peers:
        header += ["ours / best peer", "goal <= %.1f" % GOAL]
    header.append("failed runs")
    table = [header]
    for key, name, form in FIGURES:
        for size in sizes:
            line, medians, failed = [name, str(size)], {}, 0
            for app in apps:
                runs = [r for r in rows if r["app"] == app and int(r["size"]) == size]
                values = [float(r[key]) for r in runs if r[key] != ""]
                failed += sum(1 for r in runs if r[key] == "")
                bound = any(key.split("_")[0] in (r.get("lower_bounds") or "").split(";") for r in runs)
                if values:
                    medians[app] = statistics.median(values)
                    line.append((">" if bound else "") + (form + " / " + form) % (min(values), medians[app]))
                else:
                    line.append("-")
            if OURS in apps and peers:
                best = [medians[p] for p in peers if p in medians]
                if OURS in medians and best and min(best) > 0:
                    ratio = medians[OURS] / min(best)
                    line += ["%.2f" % ratio, "met" if ratio <= GOAL else "MISSED"]
                else:
                    line += ["-", "-"]
            line.append(str(failed))
            table.append(line)
    widths = [max(len(r[i]) for r in table) for i in range(len(header))]
    for at, line in enumerate(table):
        print("  ".join(cell.ljust(w) if i < 2 else cell.rjust(w) for i, (cell, w) in enumerate(zip(line, widths))))
        if at == 0:
            print("  ".join("-" * w for w in widths))


if __name__ == "__main__":
    main(sys.argv[1])
