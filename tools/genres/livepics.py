"""Pictures drawn for the live view's pages and the common one: picture lines after their "bmpnumber".

PAGE_PICTURES names, per page key, its pictures in order as (picture key, file stem, size, drawing);
each drawing paints a canvas of that size from the palette's tones. The files go to
layout/pages/<page key>/<file stem>.png.
"""
from functools import lru_cache

from . import glyphs
from .canvas import Canvas, round_box
from .glyphs import Box
from .imagefiles import png_file

TREE = "../guiRes/tarsaRes/"
DIR = "layout/pages"
LIST_ICON = 16
ADD_CAMERA = 48


def _add_camera(face, frame, sign):
    def draw(c, t):
        n = ADD_CAMERA
        c.shape(round_box(0, 0, n, n, 8), getattr(t, frame), (0, 0, n, n))
        c.shape(round_box(2, 2, n - 2, n - 2, 6), getattr(t, face), (0, 0, n, n))
        glyphs.camera(c, Box(8, 6, 30, 30), getattr(t, sign))
        glyphs.plus(c, Box(24, 22, 20, 20), getattr(t, sign), width=3.0, inset=0.1)
    return draw


def _icon(draw, tone="text_secondary"):
    def paint(c, t):
        draw(c, Box(0, 0, LIST_ICON, LIST_ICON), getattr(t, tone), t)
    return paint


def _play(c, box, colour, t):
    # The triangle's balance point sits left of its box; a box from 5 to 13
    # puts it on the cell's middle.
    glyphs.draw_fill(c, [(5, 3), (13, 8), (5, 13)], colour)


def _lock(closed):
    """A padlock: a round shackle over a body with a keyhole; open, the
    shackle is lifted and its right leg hangs free above the body."""
    def draw(c, box, colour, t):
        body = 8.0
        top = 5.5 if closed else 4.5
        c.shape(round_box(3, body, 13, 14, 1.2), colour, (3, body, 13, 14))
        c.cut(round_box(7.2, 9.8, 8.8, 12.6, 0.8), (7, 9, 9, 13))
        shackle = [(5.5, body)] + glyphs.arc_points(8, top, 2.5, 180, 360, 12) + [(10.5, body if closed else top + 0.6)]
        glyphs.draw_stroke(c, shackle, 1.6, colour)
    return draw


def _file(c, box, colour, t):
    glyphs.draw_stroke(c, box.pts((0.22, 0.1), (0.6, 0.1), (0.8, 0.3), (0.8, 0.9), (0.22, 0.9), (0.22, 0.1)), 1.4,
                       colour)
    for v in (0.45, 0.6, 0.75):
        c.fill(6, round(v * 16), 5, 1, colour)


def _folder(back):
    def draw(c, box, colour, t):
        c.fill(1, 4, 6, 2, colour)
        c.fill(1, 5, 14, 9, colour)
        if back:
            glyphs.chevron(c, 4, 6, 8, 7, t.background, "left", 4, 1.6)
    return draw


def _gear(c, box, colour, t):
    glyphs.circle_line(c, 8, 8, 4.2, 2.2, colour)
    for dx, dy in ((0, -6), (0, 6), (-6, 0), (6, 0)):
        c.fill(7 + dx * 5 // 6, 7 + dy * 5 // 6, 2, 2, colour)


def _slash_circle(c, box, colour, t):
    glyphs.circle_line(c, 8, 8, 6, 1.6, colour)
    glyphs.draw_stroke(c, [(4, 4), (12, 12)], 1.6, colour)


def _migrate(c, box, colour, t):
    glyphs.draw_stroke(c, [(2, 8), (12, 8)], 1.6, colour)
    glyphs.draw_fill(c, [(10, 4), (15, 8), (10, 12)], colour)


def _ptz(stopped):
    def draw(c, box, colour, t):
        for direction, (x, y) in (("up", (5, 0)), ("down", (5, 11)), ("left", (0, 5)), ("right", (11, 5))):
            glyphs.triangle(c, x, y, 6, 5 if direction in ("up", "down") else 6, colour, direction, 4)
        if stopped:
            c.fill(6, 6, 4, 4, colour)
        else:
            glyphs.disc(c, 8, 8, 2, colour)
    return draw


def _advanced(c, box, colour, t):
    for y, x in ((4, 5), (8, 10), (12, 7)):
        c.fill(2, y, 12, 1, colour)
        c.fill(x - 1, y - 2, 3, 5, colour)


def _diagnose(c, box, colour, t):
    glyphs.draw_stroke(c, [(1, 9), (5, 9), (7, 4), (9, 13), (11, 8), (15, 8)], 1.5, colour)


def _link(connected):
    def draw(c, box, colour, t):
        glyphs.draw_stroke(c, [(2, 8), (6, 8)], 1.6, colour)
        glyphs.draw_stroke(c, [(10, 8), (14, 8)], 1.6, colour)
        if connected:
            c.fill(6, 5, 4, 6, colour)
        else:
            c.fill(5, 5, 2, 6, colour)
            c.fill(9, 5, 2, 6, colour)
    return draw


def _warning(c, box, colour, t):
    glyphs.draw_fill(c, [(8, 1), (15, 14), (1, 14)], t.warning)
    c.fill(7, 5, 2, 5, t.background)
    c.fill(7, 11, 2, 2, t.background)


# (picture key, file stem, size, drawing) per page, in the order of the page's picture lines.
PAGE_PICTURES = {
    "commons": [(f"listv_bmp_{name}", f"listv_{name}", (LIST_ICON, LIST_ICON), _icon(draw, tone))
                for name, draw, tone in (
        ("play", _play, "text"),
        ("lock", _lock(True), "text"),
        ("unlock", _lock(False), "text_secondary"),
        ("set", _gear, "text"),
        ("delete", lambda c, b, col, t: glyphs.cross(c, b, col, width=1.8, inset=0.2), "text"),
        ("nonsupport", _slash_circle, "text_disabled"),
        ("right", lambda c, b, col, t: glyphs.check(c, b, col, width=2.0), "success"),
        ("file", _file, "text"),
        ("folder", _folder(False), "warning"),
        ("folderback", _folder(True), "warning"),
        ("migrate", _migrate, "text"),
        ("stop", lambda c, b, col, t: glyphs.stop_square(c, b, col), "text"),
        ("ptzplay", _ptz(False), "text"),
        ("ptzstop", _ptz(True), "text_secondary"),
        ("advset", _advanced, "text"),
        ("diagnose", _diagnose, "accent"),
        ("connect", _link(True), "success"),
        ("disconnect", _link(False), "error"),
        ("add", lambda c, b, col, t: glyphs.plus(c, b, col, width=2.0, inset=0.15), "text"),
        ("preview", lambda c, b, col, t: glyphs.monitor(c, b, col, width=1.4), "text"),
        ("warning", _warning, "warning"),
        ("wrong", lambda c, b, col, t: glyphs.cross(c, b, col, width=2.0, inset=0.2), "error"),
        ("update", lambda c, b, col, t: glyphs.cycle(c, b, col), "accent"),
    )],
    "preview": [
        ("add_ipc_bmp", "add_ipc", (ADD_CAMERA, ADD_CAMERA), _add_camera("panel", "border", "text_secondary")),
        ("add_ipc_hover_bmp", "add_ipc_hover", (ADD_CAMERA, ADD_CAMERA), _add_camera("accent_dim", "accent", "text")),
    ],
}


def _path(page, stem):
    return f"{DIR}/{page}/{stem}.png"


@lru_cache(maxsize=None)
def _drawn(tones):
    out = {}
    for page, entries in PAGE_PICTURES.items():
        pictures = []
        for key, stem, (w, h), draw in entries:
            c = Canvas(w, h)
            draw(c, tones)
            pictures.append((key, _path(page, stem), png_file(c)))
        out[page] = tuple(pictures)
    return out


def folders():
    return tuple(f"{DIR}/{page}" for page in PAGE_PICTURES)


def files(tones):
    return [(path, data) for entries in _drawn(tones).values() for _, path, data in entries]


def lines(page, tones):
    """(picture key, path as the toolkit opens it) of a page, in order."""
    return [(key, f"{TREE}{path}") for key, path, _ in _drawn(tones).get(page, ())]
