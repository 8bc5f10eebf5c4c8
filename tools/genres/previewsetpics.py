"""Pictures of the live-view settings page's order editor (section 'previewset').

Layout and order buttons are faces of FACE x FACE drawn over one of two
backgrounds of the same size (normal, hovered); every face has a grey
"_dis" twin for its disabled state. The layout faces draw their split. The
two list pictures (16 x 16) tell whether a channel stands in a window.
"""
from functools import lru_cache

from . import glyphs
from .canvas import Canvas
from .glyphs import Box
from .imagefiles import png_file
# The buttons share the result pager's face size and backgrounds.
from .pagerpics import FACE, _background, _face

TREE = "../guiRes/tarsaRes/"
DIR = "layout/previewset"
LIST_PICTURE = 16


def _split(columns, rows, merged=None):
    def draw(c, box, colour):
        glyphs.grid(c, Box(box.x + 6, box.y + 7, box.w - 12, box.h - 14), colour, columns, rows, merged)
    return draw


def _play(c, box, colour):
    glyphs.play(c, Box(box.x + 4, box.y + 4, box.w - 8, box.h - 8), colour)


def _stop(c, box, colour):
    glyphs.stop_square(c, Box(box.x + 4, box.y + 4, box.w - 8, box.h - 8), colour)


def _step(direction):
    return lambda c, box, colour: glyphs.chevron(c, box.x, box.y, box.w, box.h, colour, direction,
                                                 length=box.size * 0.2, width=2.0)


# (picture key without "_bmp", drawing); each gives "<key>_bmp" and "<key>_dis_bmp".
FACES = (
    ("order_play", _play),
    ("order_stop", _stop),
    ("order_prev", _step("left")),
    ("order_next", _step("right")),
    ("1x1", _split(1, 1)),
    ("2x2", _split(2, 2)),
    ("1+5", _split(3, 3, 2)),
    ("1+7", _split(4, 4, 3)),
    ("3x3", _split(3, 3)),
    ("4x4", _split(4, 4)),
    ("5x5", _split(5, 5)),
    ("32", _split(7, 7, 2)),
    ("6x6", _split(6, 6)),
)


def _camera(colour, mark, mark_colour):
    c = Canvas(LIST_PICTURE, LIST_PICTURE)
    glyphs.camera(c, Box(0, 1, 12, 12), colour)
    mark(c, Box(7, 7, 9, 9), mark_colour)
    return c


@lru_cache(maxsize=None)
def _pictures(tones):
    out = [("btn_bg_bmp", _background(tones.raised)),
           ("btn_bg_hover_bmp", _background(tones.accent_dim, tones.accent))]
    for key, draw in FACES:
        out.append((f"{key}_bmp", _face(draw, tones.text)))
        out.append((f"{key}_dis_bmp", _face(draw, tones.text_disabled)))
    out.append(("order_camplay_bmp", _camera(tones.text, glyphs.play, tones.success)))
    out.append(("order_camstop_bmp", _camera(tones.text_secondary, glyphs.stop_square, tones.error)))
    return tuple((key, f"{TREE}{DIR}/{key[:-len('_bmp')]}.png", png_file(c)) for key, c in out)


OWNED_FOLDERS = (DIR,)


def entries(page, tones):
    """[(picture key, path from build/bin)] of the page, in their order."""
    return [(key, path) for key, path, _ in _pictures(tones)] if page == "previewset" else []


def files(tones):
    return [(path[len(TREE):], data) for _, path, data in _pictures(tones)]
