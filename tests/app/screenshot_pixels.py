"""Reads a screenshot through ImageMagick: its width, height and pixel bytes, one byte a pixel in
grey or three (red, green, blue) in colour, row after row."""
import subprocess


def read(path, grey):
    data = subprocess.run(["convert", path, *(["-colorspace", "Gray"] if grey else []), "-depth", "8",
                           "pgm:-" if grey else "ppm:-"], check=True, capture_output=True).stdout
    # "P5|P6 <width> <height> <maxval>" and one blank, then the pixels.
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    return int(fields[1]), int(fields[2]), data[at + 1:]
