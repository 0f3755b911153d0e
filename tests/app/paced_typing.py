"""Types text through xdotool at a steady rate by the wall clock, in small chunks, and prints one
line "<seconds since the epoch> <characters sent so far>" as each chunk has been sent.

xdotool's own --delay does not hold a rate (keys go out faster or slower than asked, with the
machine's load), so each chunk waits for its moment on the clock instead; a chunk that runs late
is logged when it was really sent, so a check can count against what went out and when.
Usage: paced_typing.py <keys per second> <text>"""
import subprocess
import sys
import time

rate, text = float(sys.argv[1]), sys.argv[2]
chunk = 5
start = time.time()
for offset in range(0, len(text), chunk):
    moment = start + offset / rate
    wait = moment - time.time()
    if wait > 0:
        time.sleep(wait)
    piece = text[offset: offset + chunk]
    subprocess.run(["xdotool", "type", "--delay", "20", "--", piece], check=True)
    print("%.3f %d" % (time.time(), offset + len(piece)), flush=True)
