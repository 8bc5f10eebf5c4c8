"""Pictures of the main menu and of its maintenance, manual and export menus.

They belong to page sections: each page lists them after its "bmpnumber"
line, as "<key> = <path from build/bin>", and the files lie in
layout/<page>/. The main menu has 64 x 64 item pictures on a clear ground
(the hover backdrop shows through), a help mark for its hint band and the
band under its caption; the sub-menus have 24 x 24 item pictures, a quiet
face and a bright "_sel" face each, and share the system menu's home
pictures for their exit button.
"""
import math
from functools import lru_cache

from . import glyphs
from .canvas import Canvas, circle, polygon, round_box, subtract
from .glyphs import Box, arc_points, circle_line, disc, draw_fill, draw_stroke, outline
from .imagefiles import png_file

TREE = "../guiRes/tarsaRes/"
DIR = "layout"
ITEM = 64          # main menu item pictures, and the hover backdrop behind them
ITEM_GLYPH = 40    # the drawing inside an item picture, centred
SUB_ITEM = 24      # sub-menu item pictures
HELP = 20
BAND = (12, 3)     # the caption band, stretched across the menu


# -- drawings, each (canvas, box, colour, tones) ------------------------------

def _export(c, box, colour, t):
    w = box.line(0.9)
    draw_stroke(c, box.pts((0.16, 0.56), (0.16, 0.86), (0.84, 0.86), (0.84, 0.56)), w, colour)
    draw_stroke(c, box.pts((0.5, 0.66), (0.5, 0.14)), w, t.accent)
    draw_stroke(c, box.pts((0.3, 0.34), (0.5, 0.14), (0.7, 0.34)), w, t.accent)


def _switch(c, box, colour, t):
    """Manual control: a switch in its on position."""
    x0, y0 = box.p(0.08, 0.3)
    x1, y1 = box.p(0.92, 0.7)
    r = (y1 - y0) / 2.0
    c.shape(subtract(round_box(x0, y0, x1, y1, r), round_box(x0 + box.line(0.8), y0 + box.line(0.8),
                                                             x1 - box.line(0.8), y1 - box.line(0.8),
                                                             r - box.line(0.8))), colour, (x0, y0, x1, y1))
    disc(c, x1 - r, (y0 + y1) / 2.0, r * 0.62, t.accent)


def _disk(c, box, colour, t):
    w = box.line(0.9)
    outline(c, Box(*box.p(0.1, 0.22), box.w * 0.8, box.h * 0.56), colour, radius=box.size * 0.08, width=w)
    draw_stroke(c, box.pts((0.1, 0.58), (0.9, 0.58)), w, colour)
    disc(c, *box.p(0.76, 0.68), box.size * 0.045, t.success)
    draw_stroke(c, box.pts((0.22, 0.68), (0.5, 0.68)), w * 0.8, colour)


def _record(c, box, colour, t):
    circle_line(c, *box.p(0.5, 0.5), box.size * 0.4, box.line(0.9), colour)
    glyphs.record_dot(c, box, t.error)


def _camera(c, box, colour, t):
    glyphs.camera(c, box, colour, lens_colour=t.background)


def _gear_shape(cx, cy, r, teeth=8):
    """A toothed wheel: a disc with square teeth, as one distance function."""
    parts = [circle(cx, cy, r * 0.78)]
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        dx, dy = math.cos(a), math.sin(a)
        px, py = -dy, dx
        half, inner, outer = r * 0.17, r * 0.6, r
        parts.append(polygon([(cx + dx * inner + px * half, cy + dy * inner + py * half),
                              (cx + dx * outer + px * half, cy + dy * outer + py * half),
                              (cx + dx * outer - px * half, cy + dy * outer - py * half),
                              (cx + dx * inner - px * half, cy + dy * inner - py * half)]))
    return lambda x, y: min(p(x, y) for p in parts)


def _gear(c, box, colour, t):
    cx, cy = box.p(0.5, 0.5)
    r = box.size * 0.44
    c.shape(subtract(_gear_shape(cx, cy, r), circle(cx, cy, r * 0.34)), colour, (cx - r, cy - r, cx + r, cy + r))


def _wrench(c, box, colour, t):
    w = box.size * 0.14
    draw_stroke(c, box.pts((0.2, 0.8), (0.56, 0.44)), w, colour)
    cx, cy = box.p(0.66, 0.34)
    r = box.size * 0.2
    head = subtract(circle(cx, cy, r), polygon([(cx, cy), (cx + r * 1.6, cy - r * 0.5), (cx + r * 0.5, cy - r * 1.6)]))
    c.shape(subtract(head, circle(cx, cy, r * 0.42)), colour, (cx - r, cy - r, cx + r, cy + r))


def _power(c, box, colour, t):
    w = box.line(1.0)
    cx, cy = box.p(0.5, 0.54)
    draw_stroke(c, arc_points(cx, cy, box.size * 0.34, -50, 230, 24), w, colour)
    draw_stroke(c, box.pts((0.5, 0.12), (0.5, 0.5)), w, t.error)


def _playback(c, box, colour, t):
    circle_line(c, *box.p(0.5, 0.5), box.size * 0.4, box.line(0.9), colour)
    glyphs.play(c, Box(box.x + box.w * 0.04, box.y, box.w, box.h), t.accent)


def _document(c, box, colour, lines=3):
    w = box.line(0.9)
    outline(c, Box(*box.p(0.2, 0.1), box.w * 0.6, box.h * 0.8), colour, radius=box.size * 0.05, width=w)
    for i in range(lines):
        v = 0.32 + 0.18 * i
        draw_stroke(c, box.pts((0.33, v), (0.67, v)), w * 0.8, colour)


def _info(c, box, colour, t):
    circle_line(c, *box.p(0.5, 0.5), box.size * 0.42, box.line(0.9), colour)
    glyphs.info_mark(c, box, colour)


def _swap(c, box, colour, t):
    """Import and export: two opposite arrows."""
    w = box.line(0.9)
    draw_stroke(c, box.pts((0.16, 0.34), (0.78, 0.34)), w, colour)
    draw_stroke(c, box.pts((0.62, 0.18), (0.8, 0.34), (0.62, 0.5)), w, colour)
    draw_stroke(c, box.pts((0.84, 0.68), (0.22, 0.68)), w, colour)
    draw_stroke(c, box.pts((0.38, 0.52), (0.2, 0.68), (0.38, 0.84)), w, colour)


def _upgrade(c, box, colour, t):
    w = box.line(0.9)
    circle_line(c, *box.p(0.5, 0.5), box.size * 0.42, w, colour)
    draw_stroke(c, box.pts((0.5, 0.72), (0.5, 0.28)), w, colour)
    draw_stroke(c, box.pts((0.32, 0.46), (0.5, 0.28), (0.68, 0.46)), w, colour)


def _network(c, box, colour, t):
    w = box.line(0.8)
    nodes = [(0.5, 0.2), (0.2, 0.78), (0.8, 0.78)]
    draw_stroke(c, box.pts(nodes[0], nodes[1]), w, colour)
    draw_stroke(c, box.pts(nodes[0], nodes[2]), w, colour)
    draw_stroke(c, box.pts(nodes[1], nodes[2]), w, colour)
    for u, v in nodes:
        disc(c, *box.p(u, v), box.size * 0.12, colour)


def _disk_check(c, box, colour, t):
    _disk(c, Box(box.x, box.y - box.h * 0.12, box.w, box.h), colour, t)
    glyphs.check(c, Box(box.x + box.w * 0.3, box.y + box.h * 0.46, box.w * 0.7, box.h * 0.56), colour)


def _bell(c, box, colour, t):
    c.shape(_bell_shape(box), colour, (box.x, box.y, box.x + box.w, box.y + box.h))
    disc(c, *box.p(0.5, 0.86), box.size * 0.08, colour)


def _bell_shape(box):
    dome = circle(*box.p(0.5, 0.42), box.size * 0.24)
    skirt = polygon(box.pts((0.26, 0.42), (0.74, 0.42), (0.86, 0.76), (0.14, 0.76)))
    return lambda x, y: min(dome(x, y), skirt(x, y))


def _video(c, box, colour, t):
    outline(c, Box(*box.p(0.1, 0.2), box.w * 0.8, box.h * 0.6), colour, radius=box.size * 0.06,
            width=box.line(0.9))
    glyphs.play(c, Box(box.x + box.w * 0.06, box.y + box.h * 0.2, box.w * 0.9, box.h * 0.6), colour)


def _picture(c, box, colour, t):
    w = box.line(0.9)
    outline(c, Box(*box.p(0.1, 0.18), box.w * 0.8, box.h * 0.64), colour, radius=box.size * 0.05, width=w)
    draw_fill(c, box.pts((0.2, 0.74), (0.42, 0.44), (0.6, 0.74)), colour)
    draw_fill(c, box.pts((0.46, 0.74), (0.64, 0.52), (0.8, 0.74)), colour)
    disc(c, *box.p(0.68, 0.36), box.size * 0.07, colour)


def _home(c, box, colour, t):
    w = box.line(0.9)
    draw_stroke(c, box.pts((0.12, 0.5), (0.5, 0.16), (0.88, 0.5)), w, colour)
    draw_stroke(c, box.pts((0.24, 0.42), (0.24, 0.84), (0.76, 0.84), (0.76, 0.42)), w, colour)
    draw_stroke(c, box.pts((0.44, 0.84), (0.44, 0.62), (0.56, 0.62), (0.56, 0.84)), w, colour)


def _plain(draw):
    return lambda c, box, colour, t: draw(c, box, colour)


# -- the sections ---------------------------------------------------------------

# (picture key without "_bmp", drawing), in item order.
MAIN_ITEMS = (
    ("playback", _playback),
    ("export", _export),
    ("manual", _switch),
    ("disk", _disk),
    ("recordconfig", _record),
    ("cameraconfig", _camera),
    ("systemconfig", _gear),
    ("maintenance", _wrench),
    ("shutdown", _power),
)

# Per sub-menu page: (picture key without "_bmp", drawing); each gives "<key>_bmp" and "<key>_sel_bmp".
SUB_ITEMS = {
    "maintenancemenu": (
        ("sysinfo", _info),
        ("log", lambda c, box, colour, t: _document(c, box, colour)),
        ("config", _swap),
        ("upgrade", _upgrade),
        ("default", _plain(glyphs.cycle)),
        ("netda", _network),
        ("disk_smart", _disk_check),
    ),
    "manualmenu": (
        ("manualrec", _record),
        ("manualpic", _plain(glyphs.camera)),
        ("manualalarm", _bell),
        ("manualdiagnosis", _plain(glyphs.magnifier)),
    ),
    "exportmenu": (
        ("genexport", _video),
        ("eventexport", _plain(glyphs.motion)),
        ("picexport", _picture),
    ),
    "systemmenu": (
        ("home", _home),
    ),
    "diskmenu": (
        ("disk_base", _disk),
        ("disk_advance", _gear),
        ("disk_raid", _disk_check),
    ),
}


def _item_picture(draw, tones):
    c = Canvas(ITEM, ITEM)
    inset = (ITEM - ITEM_GLYPH) // 2
    draw(c, Box(inset, inset, ITEM_GLYPH, ITEM_GLYPH), tones.text, tones)
    return c


def hover_backdrop(tones):
    """Behind the focused item's picture: a raised tile with an accent rim."""
    c = Canvas(ITEM, ITEM)
    c.shape(round_box(0, 0, ITEM, ITEM, 10), tones.accent)
    c.shape(round_box(2, 2, ITEM - 2, ITEM - 2, 8), tones.accent_dim)
    return c


def help_mark(tones):
    c = Canvas(HELP, HELP)
    disc(c, HELP / 2.0, HELP / 2.0, HELP / 2.0 - 0.5, tones.accent)
    glyphs.info_mark(c, Box(0, 0, HELP, HELP), tones.text)
    return c


def caption_band(tones):
    w, h = BAND
    c = Canvas(w, h, tones.accent)
    c.fill(0, 1, w, h - 1, tones.accent_dim)
    c.fill(0, 2, w, h - 2, tones.panel)
    return c


def _main_menu(tones):
    out = [(f"{key}_bmp", f"{key}.png", _item_picture(draw, tones)) for key, draw in MAIN_ITEMS]
    out.append(("help_bmp", "help.png", help_mark(tones)))
    out.append(("mainmenu_topmiddle_bmp", "mainmenu_topmiddle.png", caption_band(tones)))
    out.append(("mainmenu_bg_hover_bmp", "mainmenu_bg_hover.png", hover_backdrop(tones)))
    return out


def _sub_menu(items, tones):
    out = []
    for faces in (("", tones.text_secondary), ("_sel", tones.text)):
        suffix, colour = faces
        for key, draw in items:
            c = Canvas(SUB_ITEM, SUB_ITEM)
            draw(c, Box(0, 0, SUB_ITEM, SUB_ITEM), colour, tones)
            out.append((f"{key}{suffix}_bmp", f"{key}{suffix}.png", c))
    return out


PAGES = ("mainmenu",) + tuple(SUB_ITEMS)
OWNED_FOLDERS = tuple(f"{DIR}/{page}" for page in PAGES)


@lru_cache(maxsize=None)
def _built(tones):
    """{page: [(picture key, path from build/bin, bytes)]}."""
    drawn = {"mainmenu": _main_menu(tones)}
    drawn.update({page: _sub_menu(items, tones) for page, items in SUB_ITEMS.items()})
    return {page: tuple((key, f"{TREE}{DIR}/{page}/{name}", png_file(c)) for key, name, c in pictures)
            for page, pictures in drawn.items()}


def files(tones):
    return [(path[len(TREE):], data) for pictures in _built(tones).values() for _, path, data in pictures]


def lines(tones):
    """{page: [(picture key, path)]}: what each page section lists after its bmpnumber."""
    return {page: [(key, path) for key, path, _ in pictures] for page, pictures in _built(tones).items()}
