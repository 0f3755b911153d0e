"""The root window's pixels through libX11 (XGetImage), fast enough to take one every 50 ms, and
the measures taken on them: how many rows two pictures differ in, and how many rows look like
lines of text (a flat background with a few dozen darker or lighter glyph pixels in it)."""
import ctypes
import ctypes.util
import os
from collections import Counter

_x11 = ctypes.CDLL(ctypes.util.find_library("X11"))


class _Funcs(ctypes.Structure):
    _fields_ = [("create_image", ctypes.c_void_p), ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("f", _Funcs)]


_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XGetImage.restype = ctypes.POINTER(_XImage)
_x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                           ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_ZPIXMAP = 2
_ALL_PLANES = 0xFFFFFFFF


class Screen:
    def __init__(self, display=None):
        self._display = _x11.XOpenDisplay((display or os.environ["DISPLAY"]).encode())
        if not self._display:
            raise RuntimeError("cannot open the display")
        self._root = _x11.XDefaultRootWindow(self._display)
        self.width = _x11.XDisplayWidth(self._display, 0)
        self.height = _x11.XDisplayHeight(self._display, 0)

    def grab(self):
        """The picture as a list of rows, each the bytes of one row of 32-bit pixels."""
        image = _x11.XGetImage(self._display, self._root, 0, 0, self.width, self.height, _ALL_PLANES, _ZPIXMAP)
        if not image:
            raise RuntimeError("XGetImage failed")
        info = image.contents
        stride, height = info.bytes_per_line, info.height
        rowBytes = info.width * info.bits_per_pixel // 8
        data = ctypes.string_at(info.data, stride * height)
        # XDestroyImage is a macro: the image is freed through its own function table.
        info.f.destroy_image(ctypes.cast(image, ctypes.c_void_p))
        return [data[y * stride:y * stride + rowBytes] for y in range(height)]


def changedRows(a, b):
    return sum(1 for x, y in zip(a, b) if x != y)


def textRows(rows, step=2, chunk=64):
    """How many rows (every `step`-th looked at, counted back to all) look like a line of text: in
    at least three stretches of `chunk` pixels one background colour covers most of the stretch
    and at least four pixels of at least three other colours (a glyph's antialiased edges) stand
    on it. Flat rows, the X server's stipple, photographs and gradients do not count."""
    count = 0
    for row in rows[::step]:
        pixels = memoryview(row).cast("I")
        texty = 0
        for at in range(0, len(pixels) - chunk + 1, chunk):
            colours = Counter(pixels[at:at + chunk])
            if len(colours) < 4:
                continue
            background = colours.most_common(1)[0][1]
            if background * 2 >= chunk and chunk - background >= 4:
                texty += 1
                if texty == 3:
                    count += step
                    break
    return count


def writePpm(rows, width, path):
    """The picture as a binary PPM (ImageMagick's convert makes a PNG of it)."""
    with open(path, "wb") as out:
        out.write(b"P6 %d %d 255\n" % (width, len(rows)))
        for row in rows:
            # Pixels are blue, green, red, unused in memory on a little-endian server.
            pixels = bytearray(width * 3)
            pixels[0::3], pixels[1::3], pixels[2::3] = row[2::4], row[1::4], row[0::4]
            out.write(pixels)
