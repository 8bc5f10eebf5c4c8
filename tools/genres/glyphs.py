"""Line glyphs of the look (arrows, marks, symbols), drawn into a box of a canvas.

Each glyph takes the canvas, its box (x, y, w, h) in pixels and a colour; its
shape is laid out in the box's unit square, and its strokes thicken with the
box so that a glyph reads the same at 12 and at 32 pixels.
"""
import math

from .canvas import bounds, circle, polygon, ring, round_box, stroke, subtract


class Box:
    """Maps the unit square onto a pixel box."""

    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = x, y, w, h

    def p(self, u, v):
        return self.x + u * self.w, self.y + v * self.h

    def pts(self, *uv):
        return [self.p(u, v) for u, v in uv]

    @property
    def size(self):
        return min(self.w, self.h)

    def line(self, scale=1.0):
        """The stroke width for this box: 2 pixels at 24, never below 1.2."""
        return max(1.2, self.size / 12.0 * scale)


def draw_stroke(canvas, points, width, colour):
    canvas.shape(stroke(points, width), colour, bounds(points, width))


def draw_fill(canvas, points, colour):
    canvas.shape(polygon(points), colour, bounds(points, 1))


_DIRECTIONS = {
    # The tip, then the two ends, for an arrow pointing that way in the unit square.
    "up": ((0.5, 0.0), (0.0, 1.0), (1.0, 1.0)),
    "down": ((0.5, 1.0), (0.0, 0.0), (1.0, 0.0)),
    "left": ((0.0, 0.5), (1.0, 0.0), (1.0, 1.0)),
    "right": ((1.0, 0.5), (0.0, 0.0), (0.0, 1.0)),
}


def _arrow_box(x, y, w, h, direction, length):
    """A box for an arrow of 'length' pixels along its direction, twice that across, centred."""
    if direction in ("up", "down"):
        aw, ah = 2 * length, length
    else:
        aw, ah = length, 2 * length
    return Box(x + (w - aw) / 2.0, y + (h - ah) / 2.0, aw, ah)


def chevron(canvas, x, y, w, h, colour, direction, length=None, width=None):
    """An open arrow head ('>' turned to the direction), centred in the box."""
    length = length or min(w, h) * 0.22
    box = _arrow_box(x, y, w, h, direction, length)
    tip, end1, end2 = (box.p(*uv) for uv in _DIRECTIONS[direction])
    draw_stroke(canvas, [end1, tip, end2], width or max(1.3, length * 0.45), colour)


def triangle(canvas, x, y, w, h, colour, direction, length=None):
    """A solid arrow head, centred in the box."""
    length = length or min(w, h) * 0.25
    box = _arrow_box(x, y, w, h, direction, length)
    draw_fill(canvas, [box.p(*uv) for uv in _DIRECTIONS[direction]], colour)


def check(canvas, box, colour, width=None):
    draw_stroke(canvas, box.pts((0.2, 0.52), (0.42, 0.72), (0.8, 0.3)), width or box.line(1.1), colour)


def dash(canvas, box, colour, width=None):
    draw_stroke(canvas, box.pts((0.26, 0.5), (0.74, 0.5)), width or box.line(1.1), colour)


def cross(canvas, box, colour, width=None, inset=0.28):
    a, b = inset, 1.0 - inset
    w = width or box.line()
    draw_stroke(canvas, box.pts((a, a), (b, b)), w, colour)
    draw_stroke(canvas, box.pts((b, a), (a, b)), w, colour)


def plus(canvas, box, colour, width=None, inset=0.25):
    a, b = inset, 1.0 - inset
    w = width or box.line()
    draw_stroke(canvas, box.pts((a, 0.5), (b, 0.5)), w, colour)
    draw_stroke(canvas, box.pts((0.5, a), (0.5, b)), w, colour)


def outline(canvas, box, colour, radius=0.0, width=None, inset=0.0):
    """A rectangle's outline inside the box (inset in units)."""
    w = width or box.line()
    x0, y0 = box.p(inset, inset)
    x1, y1 = box.p(1 - inset, 1 - inset)
    shape = subtract(round_box(x0, y0, x1, y1, radius), round_box(x0 + w, y0 + w, x1 - w, y1 - w, max(0.0, radius - w)))
    canvas.shape(shape, colour, (x0, y0, x1, y1))


def disc(canvas, cx, cy, r, colour):
    canvas.shape(circle(cx, cy, r), colour, (cx - r, cy - r, cx + r, cy + r))


def circle_line(canvas, cx, cy, r, width, colour):
    canvas.shape(ring(cx, cy, r, width), colour, (cx - r - width, cy - r - width, cx + r + width, cy + r + width))


def arc_points(cx, cy, r, start, end, steps=16):
    """Points on a circle from angle start to end (degrees, 0 = right, clockwise on screen)."""
    return [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + r * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]


# -- symbols ------------------------------------------------------------------

def maximise(canvas, box, colour):
    outline(canvas, box, colour, inset=0.22, width=box.line(0.8))
    # A title bar along the top edge.
    x, y = box.p(0.22, 0.22)
    canvas.fill(round(x), round(y), round(box.w * 0.56), max(1, round(box.h * 0.1)), colour)


def minimise(canvas, box, colour):
    draw_stroke(canvas, box.pts((0.25, 0.7), (0.75, 0.7)), box.line(0.9), colour)


def restore(canvas, box, colour):
    w = box.line(0.8)
    back = Box(box.x + box.w * 0.34, box.y + box.h * 0.18, box.w * 0.48, box.h * 0.48)
    front = Box(box.x + box.w * 0.18, box.y + box.h * 0.34, box.w * 0.48, box.h * 0.48)
    draw_stroke(canvas, back.pts((0, 0.32), (0, 0), (1, 0), (1, 1), (0.68, 1)), w, colour)
    outline(canvas, front, colour, width=w)


def info_mark(canvas, box, colour):
    """The letter i of information."""
    cx = box.p(0.5, 0)[0]
    disc(canvas, cx, box.p(0, 0.27)[1], box.size * 0.075, colour)
    draw_stroke(canvas, box.pts((0.5, 0.44), (0.5, 0.76)), box.size * 0.14, colour)


def exclamation(canvas, box, colour):
    draw_stroke(canvas, box.pts((0.5, 0.22), (0.5, 0.56)), box.size * 0.14, colour)
    disc(canvas, *box.p(0.5, 0.76), box.size * 0.075, colour)


def question(canvas, box, colour):
    cx, cy = box.p(0.5, 0.36)
    r = box.size * 0.15
    hook = arc_points(cx, cy, r, 200, 450, 14)
    hook += [box.p(0.5, 0.6)]
    draw_stroke(canvas, hook, box.size * 0.12, colour)
    disc(canvas, *box.p(0.5, 0.78), box.size * 0.07, colour)


def calendar(canvas, box, colour):
    w = box.line(0.85)
    outline(canvas, Box(*box.p(0.14, 0.2), box.w * 0.72, box.h * 0.66), colour, radius=box.size * 0.06, width=w)
    x0, y0 = box.p(0.14, 0.2)
    x1, y1 = x0 + box.w * 0.72, y0 + box.h * 0.2
    canvas.shape(round_box(x0, y0, x1, y1, box.size * 0.06), colour, (x0, y0, x1, y1))
    for u in (0.34, 0.66):
        draw_stroke(canvas, box.pts((u, 0.12), (u, 0.26)), w, colour)
    for v in (0.56, 0.72):
        for u in (0.32, 0.5, 0.68):
            disc(canvas, *box.p(u, v), box.size * 0.05, colour)


def clock(canvas, box, colour):
    cx, cy = box.p(0.5, 0.5)
    r = box.size * 0.36
    w = box.line(0.85)
    circle_line(canvas, cx, cy, r, w, colour)
    draw_stroke(canvas, [box.p(0.5, 0.28), (cx, cy), box.p(0.66, 0.6)], w, colour)


def magnifier(canvas, box, colour, sign=None):
    w = box.line(0.9)
    cx, cy = box.p(0.42, 0.42)
    r = box.size * 0.26
    circle_line(canvas, cx, cy, r, w, colour)
    draw_stroke(canvas, box.pts((0.62, 0.62), (0.84, 0.84)), w * 1.3, colour)
    inner = Box(cx - r, cy - r, 2 * r, 2 * r)
    if sign == "+":
        plus(canvas, inner, colour, width=w * 0.85, inset=0.28)
    elif sign == "-":
        draw_stroke(canvas, inner.pts((0.28, 0.5), (0.72, 0.5)), w * 0.85, colour)


def camera(canvas, box, colour, lens_colour=None):
    """A box camera seen from the side: body, lens ring and a lens hood."""
    x0, y0 = box.p(0.08, 0.28)
    x1, y1 = box.p(0.68, 0.74)
    canvas.shape(round_box(x0, y0, x1, y1, box.size * 0.07), colour, (x0, y0, x1, y1))
    hood = box.pts((0.7, 0.44), (0.92, 0.3), (0.92, 0.72), (0.7, 0.58))
    draw_fill(canvas, hood, colour)
    if lens_colour:
        cx, cy = box.p(0.38, 0.51)
        circle_line(canvas, cx, cy, box.size * 0.12, box.line(0.7), lens_colour)


def pencil(canvas, box, colour):
    w = box.size * 0.16
    draw_stroke(canvas, box.pts((0.3, 0.7), (0.76, 0.24)), w, colour)
    draw_fill(canvas, box.pts((0.18, 0.82), (0.22, 0.62), (0.38, 0.78)), colour)


def record_dot(canvas, box, colour):
    disc(canvas, *box.p(0.5, 0.5), box.size * 0.22, colour)


def play(canvas, box, colour):
    draw_fill(canvas, box.pts((0.36, 0.24), (0.78, 0.5), (0.36, 0.76)), colour)


def stop_square(canvas, box, colour):
    x0, y0 = box.p(0.32, 0.32)
    x1, y1 = box.p(0.68, 0.68)
    canvas.shape(round_box(x0, y0, x1, y1, box.size * 0.04), colour, (x0, y0, x1, y1))


def cycle(canvas, box, colour):
    """A circular arrow: a three-quarter ring ending in an arrow head."""
    cx, cy = box.p(0.5, 0.5)
    r = box.size * 0.3
    w = box.line(0.9)
    draw_stroke(canvas, arc_points(cx, cy, r, -60, 220, 20), w, colour)
    tx, ty = arc_points(cx, cy, r, -60, -60, 1)[0]
    s = box.size * 0.14
    head = [(tx + s * 0.9, ty + s * 0.6), (tx - s * 1.0, ty + s * 0.3), (tx + s * 0.2, ty - s * 1.1)]
    draw_fill(canvas, head, colour)


def monitor(canvas, box, colour, width=None):
    w = width or box.line(0.9)
    outline(canvas, Box(*box.p(0.1, 0.16), box.w * 0.8, box.h * 0.54), colour, radius=box.size * 0.05, width=w)
    draw_stroke(canvas, box.pts((0.5, 0.7), (0.5, 0.82)), w, colour)
    draw_stroke(canvas, box.pts((0.32, 0.84), (0.68, 0.84)), w, colour)


def hamburger(canvas, box, colour):
    w = box.line(1.0)
    for v in (0.3, 0.5, 0.7):
        draw_stroke(canvas, box.pts((0.22, v), (0.78, v)), w, colour)


def grid(canvas, box, colour, columns, rows, merged=None, width=1):
    """A split-screen layout: an outer frame and cell lines on whole pixels; 'merged' (n) makes the
    top-left n x n cells one."""
    x0, y0 = round(box.x), round(box.y)
    w, h = round(box.w), round(box.h)
    canvas.frame(x0, y0, w, h, colour, width)
    for c in range(1, columns):
        x = x0 + round(c * (w - width) / columns)
        start = y0 + (round(merged * (h - width) / rows) if merged and c < merged else 0)
        canvas.fill(x, start, width, y0 + h - start, colour)
    for r in range(1, rows):
        y = y0 + round(r * (h - width) / rows)
        start = x0 + (round(merged * (w - width) / columns) if merged and r < merged else 0)
        canvas.fill(start, y, x0 + w - start, width, colour)


def motion(canvas, box, colour):
    """Motion detection: a figure in a dashed detection frame."""
    w = box.line(0.8)
    k = 0.22
    corners = (((0.1, 0.1), (1, 1)), ((0.9, 0.1), (-1, 1)), ((0.1, 0.9), (1, -1)), ((0.9, 0.9), (-1, -1)))
    for (u, v), (du, dv) in corners:
        draw_stroke(canvas, [box.p(u, v + dv * k), box.p(u, v), box.p(u + du * k, v)], w, colour)
    disc(canvas, *box.p(0.54, 0.3), box.size * 0.07, colour)
    draw_stroke(canvas, box.pts((0.5, 0.42), (0.44, 0.6), (0.34, 0.74)), w, colour)
    draw_stroke(canvas, box.pts((0.44, 0.6), (0.58, 0.7), (0.6, 0.78)), w, colour)
    draw_stroke(canvas, box.pts((0.34, 0.5), (0.48, 0.44), (0.64, 0.52)), w, colour)


def double_chevron(canvas, box, colour, direction):
    half = box.w * 0.22
    for offset in (-half / 2, half / 2):
        chevron(canvas, box.x + offset, box.y, box.w, box.h, colour, direction, length=box.size * 0.18,
                width=box.line(0.9))

