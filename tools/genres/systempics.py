"""Pictures of the system menu's items and of the shared list cells: drawn
here, listed after their page's "bmpnumber" line, and written under
layout/<page key>/. The menu's home pictures come with the other menus'.

Each entry is (picture key without "_bmp", drawing); a menu's items get a
normal "<key>_bmp" and a highlighted "<key>_sel_bmp" face, list cells one face.
"""
from functools import lru_cache

from . import glyphs
from .canvas import Canvas
from .glyphs import Box
from .imagefiles import png_file

TREE = "../guiRes/tarsaRes/"
DIR = "layout"
MENU_ICON = 32
LIST_CELL = 20


def _plain(draw):
    return lambda c, box, colour, t: draw(c, box, colour)


def _network(c, box, colour, t):
    w = box.line(0.8)
    for u, v in ((0.5, 0.22), (0.22, 0.76), (0.78, 0.76)):
        glyphs.outline(c, Box(*box.p(u - 0.12, v - 0.1), box.w * 0.24, box.h * 0.2), colour, width=w)
    glyphs.draw_stroke(c, box.pts((0.5, 0.32), (0.5, 0.5), (0.22, 0.5), (0.22, 0.66)), w, colour)
    glyphs.draw_stroke(c, box.pts((0.5, 0.5), (0.78, 0.5), (0.78, 0.66)), w, colour)


def _bell(c, box, colour, t):
    glyphs.disc(c, *box.p(0.5, 0.42), box.size * 0.24, colour)
    glyphs.draw_fill(c, box.pts((0.26, 0.42), (0.74, 0.42), (0.8, 0.72), (0.2, 0.72)), colour)
    glyphs.draw_fill(c, box.pts((0.12, 0.72), (0.88, 0.72), (0.88, 0.78), (0.12, 0.78)), colour)
    glyphs.disc(c, *box.p(0.5, 0.85), box.size * 0.07, colour)


def _serial(c, box, colour, t):
    w = box.line(0.85)
    glyphs.draw_stroke(c, box.pts((0.14, 0.3), (0.86, 0.3), (0.76, 0.7), (0.24, 0.7), (0.14, 0.3)), w, colour)
    for u in (0.32, 0.44, 0.56, 0.68):
        glyphs.disc(c, *box.p(u, 0.44), box.size * 0.035, colour)
    for u in (0.38, 0.5, 0.62):
        glyphs.disc(c, *box.p(u, 0.57), box.size * 0.035, colour)


def _warning(c, box, colour, t):
    w = box.line(0.85)
    glyphs.draw_stroke(c, box.pts((0.5, 0.16), (0.86, 0.8), (0.14, 0.8), (0.5, 0.16)), w, colour)
    glyphs.draw_stroke(c, box.pts((0.5, 0.38), (0.5, 0.58)), w, colour)
    glyphs.disc(c, *box.p(0.5, 0.69), box.size * 0.045, colour)


def _user(c, box, colour, t):
    glyphs.disc(c, *box.p(0.5, 0.34), box.size * 0.15, colour)
    glyphs.draw_fill(c, box.pts((0.2, 0.84), (0.26, 0.6), (0.4, 0.52), (0.6, 0.52), (0.74, 0.6), (0.8, 0.84)),
                     colour)


def _spare(c, box, colour, t):
    w = box.line(0.8)
    for v in (0.2, 0.52):
        glyphs.outline(c, Box(*box.p(0.18, v), box.w * 0.64, box.h * 0.26), colour, width=w)
        glyphs.disc(c, *box.p(0.7, v + 0.13), box.size * 0.04, colour)


def _cash(c, box, colour, t):
    w = box.line(0.8)
    glyphs.outline(c, Box(*box.p(0.14, 0.28), box.w * 0.72, box.h * 0.44), colour, width=w)
    glyphs.circle_line(c, *box.p(0.5, 0.5), box.size * 0.1, w, colour)


def _card(c, box, colour, t):
    w = box.line(0.8)
    glyphs.outline(c, Box(*box.p(0.14, 0.26), box.w * 0.72, box.h * 0.48), colour, width=w)
    glyphs.draw_stroke(c, box.pts((0.14, 0.4), (0.86, 0.4)), w * 1.4, colour)


def _display(c, box, colour, t):
    glyphs.monitor(c, box, colour)


SYSTEMMENU = (
    ("displayconfig", _display),
    ("networkconfig", _network),
    ("alarmconfig", _bell),
    ("232config", _serial),
    ("previewconfig", _plain(lambda c, box, colour: glyphs.grid(c, Box(box.x + 5, box.y + 7, box.w - 10,
                                                                          box.h - 14), colour, 2, 2))),
    ("exception", _warning),
    ("userconfig", _user),
    ("hotspare", _spare),
    ("posconfig", _cash),
    ("atmconfig", _card),
)


def _right(c, box, colour, t):
    glyphs.circle_line(c, *box.p(0.36, 0.42), box.size * 0.16, box.line(0.8), colour)
    glyphs.draw_stroke(c, box.pts((0.46, 0.52), (0.8, 0.86)), box.line(0.8), colour)
    glyphs.draw_stroke(c, box.pts((0.66, 0.72), (0.76, 0.62)), box.line(0.8), colour)


def _delete(c, box, colour, t):
    glyphs.cross(c, box, t.error, width=box.line(0.9))


def _nonsupport(c, box, colour, t):
    glyphs.dash(c, box, t.text_disabled, width=box.line(0.9))


COMMONS = (
    ("listv_bmp_right", _right),
    ("listv_bmp_delete", _delete),
    ("listv_bmp_nonsupport", _nonsupport),
)


def _menu_faces(page, entries, tones):
    out = []
    for key, draw in entries:
        for suffix, colour in (("", tones.text_secondary), ("_sel", tones.accent)):
            c = Canvas(MENU_ICON, MENU_ICON)
            draw(c, Box(0, 0, MENU_ICON, MENU_ICON), colour, tones)
            out.append((f"{key}{suffix}_bmp", f"{TREE}{DIR}/{page}/{key}{suffix}.png", png_file(c)))
    return out


def _cells(page, entries, tones):
    out = []
    for key, draw in entries:
        c = Canvas(LIST_CELL, LIST_CELL)
        draw(c, Box(0, 0, LIST_CELL, LIST_CELL), tones.text, tones)
        out.append((key, f"{TREE}{DIR}/{page}/{key}.png", png_file(c)))
    return out


@lru_cache(maxsize=None)
def _built(tones):
    return {"systemmenu": _menu_faces("systemmenu", SYSTEMMENU, tones),
            "commons": _cells("commons", COMMONS, tones)}


OWNED_FOLDERS = tuple(f"{DIR}/{page}" for page in ("systemmenu", "commons"))


def entries(page, tones):
    """[(picture key, path from build/bin)] of the page, in their order."""
    return [(key, path) for key, path, _ in _built(tones).get(page, ())]


def files(tones):
    return [(path[len(TREE):], data) for pictures in _built(tones).values() for _, path, data in pictures]
