"""Pictures of page sections: a page source names them, the generator draws them.

    [picture schedule_bmp]
    glyph = clock
    size  = 32, 32
    tone  = text

Each becomes layout/pages/<page key>_<picture key>.png and a picture line of
the page's section after its "bmpnumber". The glyphs are the look's line
glyphs; the tone is a palette colour the pictures are drawn with.
"""
from dataclasses import dataclass

from . import glyphs
from .canvas import Canvas
from .glyphs import Box
from .imagefiles import png_file
from .look import TONE_NAMES

TREE = "../guiRes/tarsaRes/"
DIR = "layout/pages"


def _home(c, box, colour):
    w = box.line(0.9)
    glyphs.draw_stroke(c, box.pts((0.14, 0.52), (0.5, 0.18), (0.86, 0.52)), w, colour)
    glyphs.draw_stroke(c, box.pts((0.26, 0.44), (0.26, 0.82), (0.74, 0.82), (0.74, 0.44)), w, colour)
    glyphs.draw_fill(c, box.pts((0.43, 0.82), (0.43, 0.6), (0.57, 0.6), (0.57, 0.82)), colour)


def _record(c, box, colour):
    glyphs.circle_line(c, *box.p(0.5, 0.5), box.size * 0.36, box.line(0.85), colour)
    glyphs.disc(c, *box.p(0.5, 0.5), box.size * 0.18, colour)


def _warning(c, box, colour):
    glyphs.draw_stroke(c, box.pts((0.5, 0.12), (0.9, 0.84), (0.1, 0.84), (0.5, 0.12)), box.line(0.85), colour)
    glyphs.exclamation(c, Box(box.x + box.w * 0.2, box.y + box.h * 0.24, box.w * 0.6, box.h * 0.6), colour)


GLYPHS = {
    "calendar": glyphs.calendar,
    "camera": glyphs.camera,
    "clock": glyphs.clock,
    "home": _home,
    "pencil": glyphs.pencil,
    "record": _record,
    "warning": _warning,
}


@dataclass
class Picture:
    key: str
    glyph: str
    size: tuple
    tone: str
    line: int


def load(section, what):
    """A [picture <key>] section of a page source; faults name the line."""
    section.check_keys(["glyph", "size", "tone"], ["glyph", "size"])
    glyph = section.value("glyph")
    if glyph not in GLYPHS:
        raise section.error(f"{what}: glyph '{glyph}' is not one of {', '.join(sorted(GLYPHS))}", "glyph")
    parts = [p.strip() for p in section.value("size").split(",")]
    if len(parts) != 2 or not all(p.isdigit() and 8 <= int(p) <= 256 for p in parts):
        raise section.error(f"{what}: size must be w, h from 8 to 256", "size")
    tone = section.entries.get("tone") and section.value("tone") or "text_secondary"
    if tone not in TONE_NAMES:
        raise section.error(f"{what}: tone '{tone}' is not a palette tone", "tone")
    return Picture(section.name, glyph, (int(parts[0]), int(parts[1])), tone, section.line)


def path(page_key, picture):
    return f"{TREE}{DIR}/{page_key}_{picture.key}.png"


def draw(picture, tones):
    w, h = picture.size
    c = Canvas(w, h)
    n = min(w, h)
    GLYPHS[picture.glyph](c, Box((w - n) / 2, (h - n) / 2, n, n), getattr(tones, picture.tone))
    return png_file(c)


def files(pages, tones):
    return [(path(page.key, p)[len(TREE):], draw(p, tones)) for page in pages for p in page.pictures]
