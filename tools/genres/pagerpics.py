"""Pictures of the result pager strip under every result list (section 'searchresult').

Faces 30 x 30 (first, previous, next, last, go) with grey "_disable" twins,
button backgrounds of the same size for the normal and the hovered state, and
the strip background, 16 wide, stretched under the list; its 40 pixels of
height set the strip's height.
"""
from . import glyphs
from .canvas import Canvas, round_box
from .glyphs import Box

FACE = 30
STRIP_HEIGHT = 40
STRIP_WIDTH = 16


def _first(c, box, colour):
    glyphs.chevron(c, box.x + 2, box.y, box.w, box.h, colour, "left", length=box.size * 0.2, width=2.0)
    c.fill(int(box.x + box.w * 0.3), int(box.y + box.h * 0.3), 2, int(box.h * 0.4), colour)


def _last(c, box, colour):
    glyphs.chevron(c, box.x - 2, box.y, box.w, box.h, colour, "right", length=box.size * 0.2, width=2.0)
    c.fill(int(box.x + box.w * 0.68), int(box.y + box.h * 0.3), 2, int(box.h * 0.4), colour)


def _step(direction):
    return lambda c, box, colour: glyphs.chevron(c, box.x, box.y, box.w, box.h, colour, direction,
                                                 length=box.size * 0.2, width=2.0)


def _go(c, box, colour):
    glyphs.triangle(c, box.x, box.y, box.w, box.h, colour, "right", length=box.size * 0.22)


FACES = (("page_fst", _first), ("page_prev", _step("left")), ("page_next", _step("right")),
         ("page_lst", _last), ("page_go", _go))


def _face(draw, colour):
    c = Canvas(FACE, FACE)
    draw(c, Box(0, 0, FACE, FACE), colour)
    return c


def _background(fill, edge=None):
    c = Canvas(FACE, FACE)
    c.shape(round_box(0.5, 0.5, FACE - 0.5, FACE - 0.5, 4.0), edge or fill, (0, 0, FACE, FACE))
    if edge:
        c.shape(round_box(1.5, 1.5, FACE - 1.5, FACE - 1.5, 3.0), fill, (0, 0, FACE, FACE))
    return c


def pager_pictures(tones):
    """[(picture key, canvas)] of the strip, in their order."""
    out = [("page_btn_bg", _background(tones.raised)),
           ("page_btn_bg_hover", _background(tones.accent_dim, tones.accent))]
    out += [(f"{name}_bmp", _face(draw, tones.text)) for name, draw in FACES]
    out += [(f"{name}_disable_bmp", _face(draw, tones.text_disabled)) for name, draw in FACES]
    strip = Canvas(STRIP_WIDTH, STRIP_HEIGHT, tones.panel)
    strip.fill(0, 0, STRIP_WIDTH, 1, tones.border)
    out.append(("page_bkg", strip))
    return out
