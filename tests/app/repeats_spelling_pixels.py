"""Readings of a screenshot of the writer's window with the review column on its right, for
repeats_and_spelling_acceptance.sh. Reads pictures through ImageMagick.

  stepper <png> <column left>        "<x> <y>" of the next (>) chevron of the first Repeats row
  marks <png> <editor right>         one "<y> <x0> <x1>" line per spelling underline in the editor
  selection <png> <editor right>     "<x0> <y0> <x1> <y1>" of the selection in the editor, or nothing
  same <png> <png> <x> <y> <w> <h>   exits 0 when the two pictures show the same in the rectangle
"""
import sys

import screenshot_pixels


def rgb_reader(path):
    width, height, pixels = screenshot_pixels.read(path, grey=False)

    def rgb(x, y):
        i = 3 * (y * width + x)
        return pixels[i], pixels[i + 1], pixels[i + 2]

    return width, height, rgb


def components(points):
    """The 8-connected groups of a set of (x, y) points, each as its bounding box."""
    left, boxes = set(points), []
    while left:
        stack = [left.pop()]
        x0 = x1 = stack[0][0]
        y0 = y1 = stack[0][1]
        while stack:
            x, y = stack.pop()
            x0, x1, y0, y1 = min(x0, x), max(x1, x), min(y0, y), max(y1, y)
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    n = (x + dx, y + dy)
                    if n in left:
                        left.remove(n)
                        stack.append(n)
        boxes.append((x0, y0, x1, y1))
    return boxes


def stepper(path, column_left):
    # The chevrons are dark strokes about 6 wide and 11 high; a row's two stand at one height,
    # 50 to 70 apart, with its position text between them. The application's own chevrons are
    # thinner than the desktop theme's, so their smoothed edges are lighter.
    width, height, rgb = rgb_reader(path)
    dark = {(x, y) for y in range(height) for x in range(column_left, width)
            if sum(rgb(x, y)) < 3 * 150}

    def point(box):
        """How far the glyph's middle row stands right of its top and bottom rows: about +4
        for ">", -4 for "<", near 0 for letters."""
        def middle_x(y):
            xs = [x for x in range(box[0], box[2] + 1) if (x, y) in dark]
            return sum(xs) / len(xs) if xs else None
        top, mid, bottom = middle_x(box[1]), middle_x((box[1] + box[3]) // 2), middle_x(box[3])
        if None in (top, mid, bottom):
            return 0
        return min(mid - top, mid - bottom) if mid > top else max(mid - top, mid - bottom)

    glyphs = [b for b in components(dark) if 4 <= b[2] - b[0] <= 9 and 8 <= b[3] - b[1] <= 14]
    opening = [b for b in glyphs if point(b) <= -2]
    closing = [b for b in glyphs if point(b) >= 2]
    pairs = [(l, r) for l in opening for r in closing
             if 50 <= r[0] - l[0] <= 70 and abs(r[1] - l[1]) <= 1 and abs(r[3] - l[3]) <= 1]
    if not pairs:
        sys.exit("no occurrence stepper found")
    left, right = min(pairs, key=lambda pair: pair[0][1])
    print((right[0] + right[2]) // 2, (right[1] + right[3]) // 2)


def marks(path, editor_right):
    width, height, rgb = rgb_reader(path)
    red = {(x, y) for y in range(height) for x in range(editor_right)
           for r, g, b in [rgb(x, y)] if r > 180 and g < 120 and b < 120}
    for x0, y0, x1, y1 in sorted(components(red), key=lambda box: (box[1], box[0])):
        if x1 - x0 >= 8:
            print(y0, x0, x1)


def selection(path, editor_right):
    # The selection is the one bright blue of the editor: paper and ink are grey or warm.
    width, height, rgb = rgb_reader(path)
    blue = [(x, y) for y in range(40, height - 40) for x in range(editor_right)
            for r, g, b in [rgb(x, y)] if b > 200 and b - r > 50]
    if len(blue) > 50:
        xs, ys = [p[0] for p in blue], [p[1] for p in blue]
        print(min(xs), min(ys), max(xs), max(ys))


def same(first, second, x, y, w, h):
    _, _, a = rgb_reader(first)
    _, _, b = rgb_reader(second)
    differing = sum(1 for j in range(y, y + h) for i in range(x, x + w) if a(i, j) != b(i, j))
    sys.exit(0 if differing == 0 else 1)


if __name__ == "__main__":
    command, *args = sys.argv[1:]
    if command == "stepper":
        stepper(args[0], int(args[1]))
    elif command == "marks":
        marks(args[0], int(args[1]))
    elif command == "selection":
        selection(args[0], int(args[1]))
    elif command == "same":
        same(args[0], args[1], *map(int, args[2:6]))
    else:
        sys.exit(__doc__)
