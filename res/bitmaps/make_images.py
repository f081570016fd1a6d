#!/usr/bin/env python3
"""Draws the program's bitmaps and icons as PNG files (run from this folder).

Every image here is made by this script: simple pictographs on a square grid,
one cell per image of a strip. Re-running it gives the same bytes."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

PALETTE = [
    (0x1F, 0x77, 0xB4), (0xFF, 0x7F, 0x0E), (0x2C, 0xA0, 0x2C), (0xD6, 0x27, 0x28),
    (0x94, 0x67, 0xBD), (0x8C, 0x56, 0x4B), (0xE3, 0x77, 0xC2), (0x7F, 0x7F, 0x7F),
    (0xBC, 0xBD, 0x22), (0x17, 0xBE, 0xCF),
]


class Canvas:
    def __init__(self, width, height, fill):
        self.width = width
        self.height = height
        self.pixels = [list(fill) for _ in range(width * height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = list(colour)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.put(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)

    def save(self, path):
        raw = b"".join(
            b"\x00" + bytes(v for p in self.pixels[y * self.width:(y + 1) * self.width] for v in p)
            for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def rgba(rgb, a=255):
    return (rgb[0], rgb[1], rgb[2], a)


def pictograph(canvas, ox, oy, size, index):
    """One cell: a coloured shape with a mark that differs by index."""
    colour = rgba(PALETTE[index % len(PALETTE)])
    dark = rgba(tuple(c // 2 for c in PALETTE[index % len(PALETTE)]))
    s = size
    shape = index % 4
    if shape == 0:
        canvas.disc(ox + s / 2, oy + s / 2, s * 0.42, colour)
    elif shape == 1:
        canvas.rect(ox + s // 8, oy + s // 8, ox + s - s // 8, oy + s - s // 8, colour)
    elif shape == 2:
        for y in range(s // 8, s - s // 8):
            half = (y - s // 8) * (s // 2) // max(1, s - s // 4)
            canvas.rect(ox + s // 2 - half, oy + y, ox + s // 2 + half + 1, oy + y + 1, colour)
    else:
        canvas.rect(ox + s // 8, oy + s // 3, ox + s - s // 8, oy + s - s // 8, colour)
        canvas.rect(ox + s // 4, oy + s // 8, ox + s - s // 4, oy + s // 3, colour)
    # The mark: index + 1 short bars (up to four), then a cross for higher indexes.
    marks = index // 4 + 1
    for m in range(min(marks, 4)):
        x = ox + s // 4 + m * max(2, s // 8)
        canvas.line(x, oy + s * 3 // 8, x, oy + s * 5 // 8, dark)
    if marks > 4:
        canvas.line(ox + s // 4, oy + s // 4, ox + s * 3 // 4, oy + s * 3 // 4, dark)


def strip(name, cells, size, background=(0, 0, 0, 0)):
    canvas = Canvas(cells * size, size, background)
    for i in range(cells):
        pictograph(canvas, i * size, 0, size, i)
    canvas.save(os.path.join(HERE, name))


def banner(name, width, height):
    canvas = Canvas(width, height, (255, 255, 255, 255))
    for x in range(width):
        t = x / max(1, width - 1)
        colour = (int(0x1F + (0xFF - 0x1F) * t), int(0x77 + (0xFF - 0x77) * t), int(0xB4 + (0xFF - 0xB4) * t), 255)
        canvas.rect(x, 0, x + 1, height, colour)
    for i in range(5):
        canvas.line(width - 20 - i * 14, height - 8, width - 8 - i * 14, 8, (255, 255, 255, 255))
    canvas.save(os.path.join(HERE, name))


def logo(name, width, height):
    canvas = Canvas(width, height, (255, 255, 255, 255))
    cy = height / 2
    for x in range(width - 1):
        y0 = cy - math.sin(x / width * 6 * math.pi) * height * 0.3 * (1 - x / width)
        y1 = cy - math.sin((x + 1) / width * 6 * math.pi) * height * 0.3 * (1 - (x + 1) / width)
        for w in range(3):
            canvas.line(x, round(y0) + w, x + 1, round(y1) + w, (0x1F, 0x77, 0xB4, 255))
    canvas.rect(0, height - 6, width, height, (0xFF, 0x7F, 0x0E, 255))
    canvas.save(os.path.join(HERE, name))


# Digits of 5 x 7 cells, one string of five bits a row, for the labels of the angle dial.
DIGITS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11111", "00010", "00100", "00010", "00001", "10001", "01110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}


def label(canvas, cx, cy, text, scale, colour):
    """Draws the digits centred on (cx, cy), each cell a square of scale pixels, a degree ring after them."""
    advance = 6 * scale
    width = advance * len(text) + 3 * scale
    x0 = round(cx - width / 2)
    y0 = round(cy - 7 * scale / 2)
    for i, ch in enumerate(text):
        for row, bits in enumerate(DIGITS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    x = x0 + i * advance + col * scale
                    y = y0 + row * scale
                    canvas.rect(x, y, x + scale, y + scale, colour)
    ring(canvas, x0 + advance * len(text) + 1.5 * scale, y0 + 1.5 * scale, 1.5 * scale, 0.6 * scale, colour)


def ring(canvas, cx, cy, r, half_width, colour):
    """A circle line of the given half width around (cx, cy)."""
    outer = r + half_width
    for y in range(int(cy - outer) - 1, int(cy + outer) + 2):
        for x in range(int(cx - outer) - 1, int(cx + outer) + 2):
            if abs(math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r) <= half_width:
                canvas.put(x, y, colour)


def thick_line(canvas, x0, y0, x1, y1, half_width, colour):
    """A straight line of the given half width from (x0, y0) to (x1, y1)."""
    length = math.hypot(x1 - x0, y1 - y0)
    for y in range(int(min(y0, y1) - half_width) - 1, int(max(y0, y1) + half_width) + 2):
        for x in range(int(min(x0, x1) - half_width) - 1, int(max(x0, x1) + half_width) + 2):
            px, py = x + 0.5 - x0, y + 0.5 - y0
            t = max(0.0, min(1.0, (px * (x1 - x0) + py * (y1 - y0)) / (length * length)))
            if math.hypot(px - t * (x1 - x0), py - t * (y1 - y0)) <= half_width:
                canvas.put(x, y, colour)


def diagram(name, width, height):
    """The angle dial of the balancing report: the report marks the correction weight's angle on its circle.

    The report stretches the picture over 80 x 56 mm and marks a point on a circle of 22 mm radius around
    (38.6, 31.5) mm, angle 0 at the top and growing counter-clockwise: in pixels the circle's centre is
    about (287, 236) and its radius about 164."""
    canvas = Canvas(width, height, (255, 255, 255, 255))
    black = (0, 0, 0, 255)
    grey = (0xB0, 0xB0, 0xB0, 255)
    blue = rgba(PALETTE[0])
    cx = 38.6 * width / 80
    cy = 31.5 * height / 56
    r = 22 * (width / 80 + height / 56) / 2
    # The rotor face with its shaft, behind the dial.
    ring(canvas, cx, cy, r * 0.55, 1.0, grey)
    canvas.disc(cx, cy, r * 0.12, grey)
    thick_line(canvas, cx - 12, cy, cx + 12, cy, 0.8, black)
    thick_line(canvas, cx, cy - 12, cx, cy + 12, 0.8, black)
    ring(canvas, cx, cy, r, 1.5, blue)
    for angle in range(0, 360, 10):
        # The report's own placement: a = (-angle - 90) degrees, y growing downwards.
        a = math.radians(-angle - 90)
        ux, uy = math.cos(a), math.sin(a)
        inner = r - (16 if angle % 30 == 0 else 7)
        thick_line(canvas, cx + inner * ux, cy + inner * uy, cx + (r + 1) * ux, cy + (r + 1) * uy,
                   1.2 if angle % 30 == 0 else 0.6, black)
        if angle % 30 == 0:
            label(canvas, cx + (r - 42) * ux, cy + (r - 42) * uy, str(angle), 2, black)
    # The direction in which the angle grows, just outside the dial at the top left.
    for step in range(0, 96):
        a = math.radians(-90 - 8 - step / 4)
        canvas.disc(cx + (r + 12) * math.cos(a), cy + (r + 12) * math.sin(a), 1.2, blue)
    a = math.radians(-90 - 8 - 26)
    tip_x, tip_y = cx + (r + 12) * math.cos(a), cy + (r + 12) * math.sin(a)
    back = math.radians(-90 - 8 - 20)
    for offset in (-7, 7):
        bx = cx + (r + 12 + offset) * math.cos(back)
        by = cy + (r + 12 + offset) * math.sin(back)
        thick_line(canvas, bx, by, tip_x, tip_y, 1.2, blue)
    canvas.save(os.path.join(HERE, name))


def flags(name):
    """Four 64 x 64 language images: banded patterns of our own."""
    canvas = Canvas(256, 64, (0, 0, 0, 0))
    bands = [
        [(0x1F, 0x77, 0xB4), (0xFF, 0xFF, 0xFF), (0xD6, 0x27, 0x28)],
        [(0x2C, 0xA0, 0x2C), (0xFF, 0xFF, 0xFF), (0xFF, 0x7F, 0x0E)],
        [(0x94, 0x67, 0xBD), (0xBC, 0xBD, 0x22)],
        [(0x17, 0xBE, 0xCF), (0x7F, 0x7F, 0x7F), (0xE3, 0x77, 0xC2), (0xFF, 0xFF, 0xFF)],
    ]
    for i, colours in enumerate(bands):
        top, bottom = 12, 52
        for b, colour in enumerate(colours):
            y0 = top + (bottom - top) * b // len(colours)
            y1 = top + (bottom - top) * (b + 1) // len(colours)
            canvas.rect(i * 64 + 4, y0, i * 64 + 60, y1, rgba(colour))
    canvas.save(os.path.join(HERE, name))


def tree_images(name):
    """Tree item images, 16 x 16 on white (the mask colour)."""
    canvas = Canvas(16 * 16, 16, (255, 255, 255, 255))
    for i in range(16):
        pictograph(canvas, i * 16, 0, 16, i)
    canvas.save(os.path.join(HERE, name))


def masked_strip(name, cells, size):
    canvas = Canvas(cells * size, size, (255, 0, 255, 255))
    for i in range(cells):
        pictograph(canvas, i * size, 0, size, i)
    canvas.save(os.path.join(HERE, name))


def trend_toolbar(name):
    """The trend view's buttons, 32 x 32: print, PDF export, then day, week, month, year and all data."""
    s = 32
    canvas = Canvas(7 * s, s, (0, 0, 0, 0))
    dark = (0x30, 0x30, 0x30, 255)
    blue = rgba(PALETTE[0])
    white = (255, 255, 255, 255)
    # Print: a printer body with a sheet coming out of it.
    canvas.rect(8, 4, 24, 12, white)
    canvas.rect(4, 12, 28, 24, dark)
    canvas.rect(8, 20, 24, 29, white)
    canvas.line(10, 24, 21, 24, dark)
    # PDF export: a page with a folded corner and a red band.
    ox = s
    canvas.rect(ox + 7, 3, ox + 25, 29, white)
    canvas.line(ox + 7, 3, ox + 7, 28, dark)
    canvas.line(ox + 7, 28, ox + 25, 28, dark)
    canvas.line(ox + 25, 9, ox + 25, 28, dark)
    canvas.line(ox + 7, 3, ox + 19, 3, dark)
    canvas.line(ox + 19, 3, ox + 25, 9, dark)
    canvas.rect(ox + 9, 15, ox + 24, 21, rgba(PALETTE[3]))
    # Ranges: a calendar sheet with one to four filled rows, and a trend line for all data.
    for i in range(5):
        ox = (i + 2) * s
        canvas.rect(ox + 4, 6, ox + 28, 28, white)
        canvas.rect(ox + 4, 6, ox + 28, 11, blue)
        canvas.line(ox + 4, 27, ox + 27, 27, dark)
        canvas.line(ox + 4, 6, ox + 4, 27, dark)
        canvas.line(ox + 27, 6, ox + 27, 27, dark)
        if i < 4:
            for row in range(i + 1):
                canvas.rect(ox + 7, 13 + row * 4, ox + 25, 15 + row * 4, rgba(PALETTE[2]))
        else:
            for x in range(6, 26):
                y = 24 - round((x - 6) * 10 / 20 + 2 * math.sin(x))
                canvas.rect(ox + x, y, ox + x + 1, y + 2, rgba(PALETTE[3]))
    canvas.save(os.path.join(HERE, name))


def main():
    strip("110.png", 16, 16)
    strip("112.png", 1, 32)
    strip("113.png", 28, 16)
    strip("114.png", 16, 32)
    strip("115.png", 16, 16)
    strip("321.png", 16, 32)
    strip("325.png", 8, 32)
    trend_toolbar("313.png")
    strip("375.png", 4, 32)
    flags("376.png")
    tree_images("318.png")
    masked_strip("189.png", 4, 32)
    masked_strip("191.png", 4, 16)
    banner("324.png", 400, 56)
    logo("352.png", 171, 90)
    diagram("353.png", 595, 419)
    icons = os.path.join(HERE, "..", "icons")
    canvas = Canvas(32, 32, (0, 0, 0, 0))
    pictograph(canvas, 0, 0, 32, 0)
    canvas.save(os.path.join(icons, "128.png"))


if __name__ == "__main__":
    main()
