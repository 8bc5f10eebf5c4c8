"""Pictures of the PTZ control panel ("ptzplay") and of the image settings over the
live view ("leftcolorset").

The panel's icons are 32 x 32 line glyphs on a clear ground; each button sits on a
background tile (normal and hover) at least as large as its icon: square tiles for
the direction pad, a left, middle and right tile for the plus/name/minus pairs and
a strip of three tiles under the toggles.
"""
import math
from functools import lru_cache

from . import glyphs
from .canvas import Canvas, round_box
from .glyphs import Box
from .playbackpics import build_pages

DIR = "layout"
ICON = 32
INSET = 5

# Arrow directions of the pad as unit vectors (y grows downwards).
_PAD = {
    "lefttop": (-1, -1), "top": (0, -1), "righttop": (1, -1),
    "left": (-1, 0), "right": (1, 0),
    "leftbottom": (-1, 1), "bottom": (0, 1), "rightbottom": (1, 1),
}


def _arrow(dx, dy):
    def draw(c, box, colour):
        cx, cy = box.p(0.5, 0.5)
        n = math.hypot(dx, dy)
        ux, uy = dx / n, dy / n
        px, py = -uy, ux
        tip = (cx + ux * box.size * 0.42, cy + uy * box.size * 0.42)
        base = (cx + ux * box.size * 0.02, cy + uy * box.size * 0.02)
        half = box.size * 0.3
        glyphs.draw_fill(c, [tip, (base[0] + px * half, base[1] + py * half),
                             (base[0] - px * half, base[1] - py * half)], colour)
        tail = (cx - ux * box.size * 0.3, cy - uy * box.size * 0.3)
        glyphs.draw_stroke(c, [tail, base], box.line(1.2), colour)
    return draw


def _auto(c, box, colour):
    glyphs.circle_line(c, *box.p(0.5, 0.5), box.size * 0.4, box.line(0.9), colour)
    glyphs.draw_stroke(c, box.pts((0.3, 0.72), (0.5, 0.26), (0.7, 0.72)), box.line(1.0), colour)
    glyphs.draw_stroke(c, box.pts((0.38, 0.56), (0.62, 0.56)), box.line(0.9), colour)


def _sign(sign):
    def draw(c, box, colour):
        glyphs.draw_stroke(c, box.pts((0.22, 0.5), (0.78, 0.5)), box.line(1.3), colour)
        if sign == "+":
            glyphs.draw_stroke(c, box.pts((0.5, 0.22), (0.5, 0.78)), box.line(1.3), colour)
    return draw


def _zoom(c, box, colour):
    glyphs.magnifier(c, box, colour)


def _focus(c, box, colour):
    for u0, v0, du, dv in ((0.14, 0.14, 1, 1), (0.86, 0.14, -1, 1), (0.14, 0.86, 1, -1), (0.86, 0.86, -1, -1)):
        glyphs.draw_stroke(c, box.pts((u0, v0 + dv * 0.22), (u0, v0), (u0 + du * 0.22, v0)), box.line(0.9), colour)
    glyphs.disc(c, *box.p(0.5, 0.5), box.size * 0.1, colour)


def _iris(c, box, colour):
    cx, cy = box.p(0.5, 0.5)
    r = box.size * 0.4
    glyphs.circle_line(c, cx, cy, r, box.line(0.9), colour)
    for i in range(6):
        a = math.radians(i * 60)
        b = math.radians(i * 60 + 100)
        glyphs.draw_stroke(c, [(cx + math.cos(a) * r, cy + math.sin(a) * r),
                               (cx + math.cos(b) * r * 0.35, cy + math.sin(b) * r * 0.35)], box.line(0.7), colour)


def _zoomin(c, box, colour):
    glyphs.outline(c, Box(*box.p(0.12, 0.12), box.w * 0.76, box.h * 0.76), colour, width=box.line(0.8))
    glyphs.draw_stroke(c, box.pts((0.5, 0.3), (0.5, 0.7)), box.line(0.9), colour)
    glyphs.draw_stroke(c, box.pts((0.3, 0.5), (0.7, 0.5)), box.line(0.9), colour)


def _wiper(c, box, colour):
    cx, cy = box.p(0.5, 0.82)
    glyphs.draw_stroke(c, glyphs.arc_points(cx, cy, box.size * 0.4, 200, 340), box.line(0.9), colour)
    glyphs.draw_stroke(c, [(cx, cy), box.p(0.78, 0.36)], box.line(1.1), colour)
    glyphs.disc(c, cx, cy, box.size * 0.07, colour)


def _home(c, box, colour):
    w = box.line(0.9)
    glyphs.draw_stroke(c, box.pts((0.14, 0.52), (0.5, 0.18), (0.86, 0.52)), w, colour)
    glyphs.draw_stroke(c, box.pts((0.26, 0.44), (0.26, 0.82), (0.74, 0.82), (0.74, 0.44)), w, colour)


def _light(c, box, colour):
    glyphs.circle_line(c, *box.p(0.5, 0.42), box.size * 0.24, box.line(0.9), colour)
    glyphs.draw_stroke(c, box.pts((0.4, 0.74), (0.6, 0.74)), box.line(0.9), colour)
    glyphs.draw_stroke(c, box.pts((0.42, 0.86), (0.58, 0.86)), box.line(0.9), colour)


def _lock(c, box, colour):
    glyphs.chevron(c, box.x, box.y, box.w, box.h * 0.6, colour, "down", box.size * 0.18, box.line(0.9))
    glyphs.draw_stroke(c, box.pts((0.2, 0.8), (0.8, 0.8)), box.line(0.9), colour)


# The 23 icons in the panel's order.
ICONS = tuple((f"{key}_bmp", _arrow(*_PAD[key])) for key in ("lefttop", "top", "righttop")) + (
    ("zoomadd_bmp", _sign("+")), ("zoom_bmp", _zoom), ("zoomduce_bmp", _sign("-")),
    ("left_bmp", _arrow(-1, 0)), ("auto_bmp", _auto), ("right_bmp", _arrow(1, 0)),
    ("focusadd_bmp", _sign("+")), ("focus_bmp", _focus), ("focusduce_bmp", _sign("-")),
) + tuple((f"{key}_bmp", _arrow(*_PAD[key])) for key in ("leftbottom", "bottom", "rightbottom")) + (
    ("irisadd_bmp", _sign("+")), ("iris_bmp", _iris), ("irisduce_bmp", _sign("-")),
    ("zoomin_bmp", _zoomin), ("wiper_bmp", _wiper), ("home_bmp", _home), ("light_bmp", _light),
    ("lock_bmp", _lock),
)

# Background tiles: (key, width, height, corners rounded left, right). The
# middle tile is as wide as the longest zoom, focus or iris name it stands over.
TILES = (
    ("direction_bg", 44, 44, True, True),
    ("left_bg", 36, 36, True, False),
    ("middle_bg", 116, 36, False, False),
    ("right_bg", 36, 36, False, True),
    ("play_bg", 44, 36, True, True),
    ("bd_left_bg", 72, 40, True, False),
    ("bd_middle_bg", 72, 40, False, False),
    ("bd_right_bg", 72, 40, False, True),
)


def _icon(draw, colour):
    c = Canvas(ICON, ICON)
    draw(c, Box(INSET, INSET, ICON - 2 * INSET, ICON - 2 * INSET), colour)
    return c


def _tile(w, h, round_left, round_right, fill, edge):
    c = Canvas(w, h)
    r = 5.0
    c.shape(round_box(0.5, 0.5, w - 0.5, h - 0.5, r), edge, (0, 0, w, h))
    c.shape(round_box(1.5, 1.5, w - 1.5, h - 1.5, r - 1), fill, (0, 0, w, h))
    if not round_left:
        c.fill(0, 0, int(r) + 1, h, edge)
        c.fill(0, 1, int(r) + 1, h - 2, fill)
    if not round_right:
        c.fill(w - int(r) - 1, 0, int(r) + 1, h, edge)
        c.fill(w - int(r) - 1, 1, int(r) + 1, h - 2, fill)
    return c


def ptzplay_pictures(tones):
    out = [(key, _icon(draw, tones.text)) for key, draw in ICONS]
    for key, w, h, left, right in TILES:
        out.append((key, _tile(w, h, left, right, tones.panel, tones.border)))
        out.append((f"{key}_hover", _tile(w, h, left, right, tones.accent_dim, tones.accent)))
    return out


def _brightness(c, box, colour):
    cx, cy = box.p(0.5, 0.5)
    glyphs.disc(c, cx, cy, box.size * 0.18, colour)
    for i in range(8):
        a = math.radians(i * 45)
        glyphs.draw_stroke(c, [(cx + math.cos(a) * box.size * 0.3, cy + math.sin(a) * box.size * 0.3),
                               (cx + math.cos(a) * box.size * 0.44, cy + math.sin(a) * box.size * 0.44)],
                           box.line(0.8), colour)


def _contrast(c, box, colour):
    cx, cy = box.p(0.5, 0.5)
    r = box.size * 0.4
    glyphs.circle_line(c, cx, cy, r, box.line(0.8), colour)
    glyphs.draw_fill(c, glyphs.arc_points(cx, cy, r, 90, 270), colour)


def _saturation(c, box, colour):
    glyphs.draw_fill(c, box.pts((0.5, 0.1), (0.78, 0.56), (0.5, 0.9), (0.22, 0.56)), colour)


def _chroma(c, box, colour):
    cx, cy = box.p(0.5, 0.5)
    for i in range(3):
        a = math.radians(i * 120 - 90)
        glyphs.circle_line(c, cx + math.cos(a) * box.size * 0.16, cy + math.sin(a) * box.size * 0.16,
                           box.size * 0.24, box.line(0.7), colour)


def _sharpness(c, box, colour):
    glyphs.draw_stroke(c, box.pts((0.5, 0.1), (0.9, 0.86), (0.1, 0.86), (0.5, 0.1)), box.line(0.8), colour)
    glyphs.draw_fill(c, box.pts((0.5, 0.1), (0.5, 0.86), (0.1, 0.86)), colour)


def _denoising(c, box, colour):
    for u, v in ((0.2, 0.24), (0.6, 0.18), (0.36, 0.5), (0.78, 0.46), (0.2, 0.78), (0.56, 0.8)):
        glyphs.disc(c, *box.p(u, v), box.size * 0.07, colour)


def _defogging(c, box, colour):
    for v in (0.3, 0.5, 0.7):
        glyphs.draw_stroke(c, box.pts((0.14, v), (0.86, v)), box.line(0.8), colour)


FEATURES = (("brightness", _brightness), ("contrast", _contrast), ("saturation", _saturation),
            ("chroma", _chroma), ("sharpness", _sharpness), ("denoising", _denoising),
            ("defogging", _defogging))


def leftcolorset_pictures(tones):
    return [(f"leftcolorset_{key}_bmp", _icon(draw, tones.text)) for key, draw in FEATURES]


def _patrol_add(c, box, colour):
    glyphs.plus(c, box, colour, width=box.line(1.2))


def _key_move(direction):
    def draw(c, box, colour):
        glyphs.triangle(c, box.x, box.y, box.w, box.h, colour, direction, box.h * 0.45)
    return draw


def _clear_all(c, box, colour):
    w = box.line(0.9)
    glyphs.draw_stroke(c, box.pts((0.2, 0.28), (0.8, 0.28)), w, colour)
    glyphs.draw_stroke(c, box.pts((0.42, 0.16), (0.58, 0.16)), w, colour)
    glyphs.draw_stroke(c, box.pts((0.28, 0.28), (0.34, 0.86), (0.66, 0.86), (0.72, 0.28)), w, colour)
    glyphs.draw_stroke(c, box.pts((0.44, 0.42), (0.44, 0.74)), w, colour)
    glyphs.draw_stroke(c, box.pts((0.56, 0.42), (0.56, 0.74)), w, colour)


def _save(c, box, colour):
    w = box.line(0.9)
    glyphs.draw_stroke(c, box.pts((0.16, 0.16), (0.72, 0.16), (0.84, 0.28), (0.84, 0.84), (0.16, 0.84), (0.16, 0.16)),
                       w, colour)
    glyphs.draw_stroke(c, box.pts((0.32, 0.16), (0.32, 0.38), (0.64, 0.38), (0.64, 0.16)), w, colour)
    glyphs.draw_stroke(c, box.pts((0.3, 0.84), (0.3, 0.58), (0.7, 0.58), (0.7, 0.84)), w, colour)


# The settings page's function buttons; each has a greyed twin for its disabled state.
FUNCTIONS = (("record", glyphs.record_dot), ("save", _save), ("play", glyphs.play), ("stop", glyphs.stop_square),
             ("add", _patrol_add), ("keyup", _key_move("up")), ("keydown", _key_move("down")),
             ("clearall_key", _clear_all))

# The settings page's tiles: the panel's pad tiles with a narrower middle, and
# one square under the function icons.
SETTINGS_TILES = TILES[:2] + (("middle_bg", 56, 36, False, False), TILES[3], ("ptzset_bg", 36, 36, True, True))


def _delete_cell(c, box, colour):
    glyphs.cross(c, box, colour, width=box.line(1.2))


def ptzset_pictures(tones):
    out = [(key, _icon(draw, tones.text)) for key, draw in ICONS[:18]]
    for key, draw in FUNCTIONS:
        out.append((f"{key}_bmp", _icon(draw, tones.text)))
        out.append((f"{key}_dis_bmp", _icon(draw, tones.text_disabled)))
    for key, w, h, left, right in SETTINGS_TILES:
        out.append((key, _tile(w, h, left, right, tones.panel, tones.border)))
        out.append((f"{key}_hover", _tile(w, h, left, right, tones.accent_dim, tones.accent)))
    out.append(("listv_bmp_delete", _icon(_delete_cell, tones.text)))
    return out


PAGES = {"ptzplay": ptzplay_pictures, "leftcolorset": leftcolorset_pictures, "ptzset": ptzset_pictures}


@lru_cache(maxsize=None)
def _built(tones):
    return build_pages(PAGES, tones)


def folders():
    return tuple(f"{DIR}/{page}" for page in PAGES)


def files(tones):
    return list(_built(tones)[1])


def page_pictures(page, tones):
    """[(key, path)] of a page; empty for a page without pictures."""
    return list(_built(tones)[0].get(page, ()))
