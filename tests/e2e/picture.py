# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program's picture as a display server shows it, judged: its colours,
the sun found by its yellow, and whether what stands is a picture the program
draws (every pixel one of its colours, each planet's colour in one mark).
Shared by the tests on wlroots desktops and under Wine."""

import math


RED, GREEN, BLUE, BLACK, YELLOW, WHITE = (255, 0, 0), (0, 128, 0), (0, 0, 255), (0, 0, 0), (255, 255, 0), (255, 255, 255)
PLANETS = (RED, GREEN, BLUE, BLACK)
SUN_CORNER = (411, 274)  # the sun's box in the picture, 40 x 40
PICTURE = (862, 589)


class Picture:
    """A screen's picture, read from a binary PPM (P6, 255 levels)."""

    def __init__(self, data):
        magic, size, maximum, self.pixels = data.split(b"\n", 3)
        assert magic == b"P6" and maximum == b"255"
        self.width, self.height = map(int, size.split())

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.pixels[at : at + 3])

    def bounds(self, color, rect):
        """The bounding box (x, y, width, height) of a color's pixels in rect."""
        wanted, left, top, right, bottom = bytes(color), None, None, None, None
        for y in range(rect["y"], min(rect["y"] + rect["height"], self.height)):
            row = self.pixels[3 * (y * self.width + rect["x"]) : 3 * (y * self.width + min(rect["x"] + rect["width"], self.width))]
            at = row.find(wanted)
            while at >= 0 and at % 3:
                at = row.find(wanted, at + 1)
            if at < 0:
                continue
            last = row.rfind(wanted)
            while last % 3:
                last = row.rfind(wanted, 0, last)
            x0, x1 = rect["x"] + at // 3, rect["x"] + last // 3
            left, right = min(x0, left if left is not None else x0), max(x1, right if right is not None else x1)
            top, bottom = top if top is not None else y, y
        return (left, top, right - left + 1, bottom - top + 1) if left is not None else None


def intersection(a, b):
    """Of two boxes (x, y, width, height); None where they do not meet."""
    left, top = max(a[0], b[0]), max(a[1], b[1])
    right, bottom = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    return (left, top, right - left, bottom - top) if right > left and bottom > top else None


def union(*boxes):
    """The bounding box of boxes (x, y, width, height), None among them left
    out; None where there are none."""
    boxes = [b for b in boxes if b]
    if not boxes:
        return None
    left, top = min(b[0] for b in boxes), min(b[1] for b in boxes)
    right, bottom = max(b[0] + b[2] for b in boxes), max(b[1] + b[3] for b in boxes)
    return (left, top, right - left, bottom - top)


def sun_box(shot, scale):
    """The bounding box of the sun: the yellow round the middle of all the
    yellow pixels. A desktop may show the program's icon in the window's
    title, its own small sun far from the picture's, and far fewer pixels."""
    wanted, found = bytes(YELLOW), []
    at = shot.pixels.find(wanted)
    while at >= 0:
        if at % 3 == 0:
            found.append(divmod(at // 3, shot.width))
        at = shot.pixels.find(wanted, at + 1)
    if not found:
        return None
    y, x = sorted(found)[len(found) // 2][0], sorted(x for _, x in found)[len(found) // 2]
    reach = round(30 * scale)
    return shot.bounds(YELLOW, {"x": max(x - reach, 0), "y": max(y - reach, 0), "width": 2 * reach, "height": 2 * reach})


def sun_mismatch(shot, scale, mask):
    """Where the sun differs from the reference mask (rows of '#' painted and
    '.' not, two blank rows and columns round the box), each picture pixel
    a block of scale device pixels, judged at its middle; None where it is
    exact."""
    sun = sun_box(shot, scale)
    if not sun:
        return "no sun"
    for row, line in enumerate(mask[2:-2]):
        for column, cell in enumerate(line[2:-2]):
            x, y = int(sun[0] + (column + 0.5) * scale), int(sun[1] + (row + 0.5) * scale)
            if (shot.pixel(x, y) == YELLOW) != (cell == "#"):
                return "the sun's pixel %d, %d is %s at %d, %d" % (column, row, shot.pixel(x, y), x, y)
    return None


def blend_of(pixel):
    """The color the program draws that a pixel is mostly made of, where it
    is a blend of that color and the white it is drawn on; None for any
    other color."""
    best, error = None, 3 * 24**2  # the blend may be off by a few levels
    for color in (YELLOW, *PLANETS):
        span = [c - w for c, w in zip(color, WHITE)]
        share = sum((p - w) * d for p, w, d in zip(pixel, WHITE, span)) / sum(d * d for d in span)
        off = sum((w + share * d - p) ** 2 for p, w, d in zip(pixel, WHITE, span))
        if 0.5 <= share <= 1.02 and off < error:
            best, error = color, off
    return best


def picture_mismatch(shot, scale, blended=False):
    """Where sway's picture of the output is not one the program draws at a
    scale: a color it never draws (a blend), or a planet's color beyond the
    block of its one mark (a trail); None where it is. The picture is found
    by its sun; whatever rounding places its blocks, a mark is a square of
    6 x scale device pixels, give or take one. Where the compositor blends
    the program's pixels as it scales them, blended: a pixel counts as the
    color it is mostly made of, and only trails are judged."""
    sun = sun_box(shot, scale)
    if not sun or any(abs(side - 40 * scale) > 1 for side in sun[2:]):
        return "no sun 40 x %s device pixels: %s" % (scale, sun)
    centre = (sun[0] + sun[2] / 2, sun[1] + sun[3] / 2)
    area = {
        "x": round(centre[0] - (SUN_CORNER[0] + 20) * scale) + 2,
        "y": round(centre[1] - (SUN_CORNER[1] + 20) * scale) + 2,
        "width": round(PICTURE[0] * scale) - 4,
        "height": round(PICTURE[1] * scale) - 4,
    }
    drawn = {WHITE, YELLOW, *PLANETS}
    mostly = {color: [] for color in PLANETS}
    for y in range(area["y"], area["y"] + area["height"]):
        for x in range(area["x"], area["x"] + area["width"]):
            pixel = shot.pixel(x, y)
            if pixel in drawn:
                continue
            if not blended:
                return "%s at %d, %d, a color the program never draws" % (pixel, x, y)
            color = blend_of(pixel)
            if color in mostly:
                mostly[color].append((x, y))
    for k, color in enumerate(PLANETS, 1):
        mark = union(shot.bounds(color, area), *((x, y, 1, 1) for x, y in mostly[color]))
        if not mark or max(mark[2:]) > math.ceil(6 * scale) + 1:
            return "planet %d's color is no one mark: it spans %s" % (k, mark)
    return None
