"""Pictures of page sections: a page source names them, the generator draws them.

    [picture schedule_bmp]
    glyph = clock
    size  = 32, 32
    tone  = text
    back  = accent

The tone and the optional back (a rounded tile behind the glyph) are palette
tones or #RRGGBB colours. Each becomes layout/pages/<page key>_<picture key>.png and a picture line of
the page's section after its "bmpnumber". The glyphs are the look's line
glyphs; the tone is a palette colour the pictures are drawn with.
"""
import math
import re
from dataclasses import dataclass

from . import glyphs
from .canvas import Canvas, round_box
from .glyphs import Box, circle_line, disc, draw_fill, draw_stroke, outline
from .imagefiles import png_file
from .look import TONE_NAMES, parse_rgb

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


def _gear(c, box, colour):
    """Alarm linkage: a gear of eight teeth around a hub."""
    cx, cy = box.p(0.5, 0.5)
    for i in range(8):
        a = math.radians(i * 45)
        draw_stroke(c, [(cx + math.cos(a) * box.size * 0.22, cy + math.sin(a) * box.size * 0.22),
                        (cx + math.cos(a) * box.size * 0.42, cy + math.sin(a) * box.size * 0.42)], box.line(1.4), colour)
    circle_line(c, cx, cy, box.size * 0.24, box.line(0.9), colour)


def _swatch(c, box, colour):
    """A colour sample: the colour in a square with a thin dark rim."""
    c.fill(round(box.x), round(box.y), round(box.w), round(box.h), (30, 34, 40))
    c.fill(round(box.x) + 2, round(box.y) + 2, round(box.w) - 4, round(box.h) - 4, colour)


def _frame(c, box, colour):
    """The backdrop of a picture button: a raised tile."""
    c.shape(round_box(box.x, box.y, box.x + box.w, box.y + box.h, box.size * 0.18), colour)


def _osd(c, box, colour):
    outline(c, Box(*box.p(0.08, 0.16), box.w * 0.84, box.h * 0.68), colour, radius=box.size * 0.05)
    draw_stroke(c, box.pts((0.24, 0.34), (0.5, 0.34)), box.line(0.9), colour)
    draw_stroke(c, box.pts((0.37, 0.34), (0.37, 0.66)), box.line(0.9), colour)
    draw_stroke(c, box.pts((0.58, 0.62), (0.78, 0.62)), box.line(0.9), colour)


def _image(c, box, colour):
    """Image settings: a half-filled disc (contrast)."""
    cx, cy = box.p(0.5, 0.5)
    r = box.size * 0.36
    circle_line(c, cx, cy, r, box.line(0.9), colour)
    draw_fill(c, glyphs.arc_points(cx, cy, r, 90, 270), colour)


def _ptz(c, box, colour):
    for d, (u, v) in (("up", (0.5, 0.12)), ("down", (0.5, 0.88)), ("left", (0.12, 0.5)), ("right", (0.88, 0.5))):
        w = box.size * 0.22
        x, y = box.p(u, v)
        glyphs.triangle(c, x - w / 2, y - w / 2, w, w, colour, d)
    circle_line(c, *box.p(0.5, 0.5), box.size * 0.16, box.line(0.9), colour)


def _privacy(c, box, colour):
    outline(c, Box(*box.p(0.08, 0.16), box.w * 0.84, box.h * 0.68), colour, radius=box.size * 0.05)
    c.fill(round(box.p(0.3, 0.34)[0]), round(box.p(0.3, 0.34)[1]), round(box.w * 0.4), round(box.h * 0.32), colour)


def _tamper(c, box, colour):
    glyphs.camera(c, box, colour)
    draw_stroke(c, box.pts((0.12, 0.12), (0.88, 0.88)), box.line(1.1), colour)


def _loss(c, box, colour):
    glyphs.monitor(c, box, colour)
    glyphs.cross(c, Box(*box.p(0.26, 0.14), box.w * 0.48, box.h * 0.5), colour)


def _vca(c, box, colour):
    glyphs.magnifier(c, box, colour)


def _diagnosis(c, box, colour):
    glyphs.monitor(c, box, colour)
    draw_stroke(c, box.pts((0.2, 0.44), (0.36, 0.44), (0.44, 0.28), (0.54, 0.6), (0.62, 0.44), (0.8, 0.44)),
                box.line(0.8), colour)


def _power(c, box, colour):
    """Shutdown: a ring open at the top with a bar through the gap."""
    w = box.line(1.0)
    cx, cy = box.p(0.5, 0.54)
    draw_stroke(c, glyphs.arc_points(cx, cy, box.size * 0.34, -50, 230, 24), w, colour)
    draw_stroke(c, box.pts((0.5, 0.12), (0.5, 0.5)), w, colour)


def _restart(c, box, colour):
    """Reboot: a ring open on the upper right with an arrow head at its end."""
    w = box.line(1.0)
    cx, cy = box.p(0.5, 0.5)
    draw_stroke(c, glyphs.arc_points(cx, cy, box.size * 0.34, -40, 250, 24), w, colour)
    draw_fill(c, box.pts((0.62, 0.1), (0.86, 0.22), (0.66, 0.38)), colour)


def _lock(c, box, colour):
    """Lock screen: a padlock, its shackle over a filled body."""
    w = box.line(1.0)
    draw_stroke(c, box.pts((0.32, 0.48), (0.32, 0.3)), w, colour)
    draw_stroke(c, glyphs.arc_points(*box.p(0.5, 0.3), box.size * 0.18, 180, 360, 12), w, colour)
    draw_stroke(c, box.pts((0.68, 0.3), (0.68, 0.48)), w, colour)
    draw_fill(c, box.pts((0.2, 0.46), (0.8, 0.46), (0.8, 0.88), (0.2, 0.88)), colour)


GLYPHS = {
    "lock": _lock,
    "power": _power,
    "restart": _restart,
    "calendar": glyphs.calendar,
    "camera": glyphs.camera,
    "clock": glyphs.clock,
    "diagnosis": _diagnosis,
    "frame": _frame,
    "gear": _gear,
    "home": _home,
    "image": _image,
    "loss": _loss,
    "motion": glyphs.motion,
    "osd": _osd,
    "privacy": _privacy,
    "ptz": _ptz,
    "swatch": _swatch,
    "tamper": _tamper,
    "vca": _vca,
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
    back: str = None


def load(section, what):
    """A [picture <key>] section of a page source; faults name the line."""
    section.check_keys(["glyph", "size", "tone", "back"], ["glyph", "size"])
    glyph = section.value("glyph")
    if glyph not in GLYPHS:
        raise section.error(f"{what}: glyph '{glyph}' is not one of {', '.join(sorted(GLYPHS))}", "glyph")
    parts = [p.strip() for p in section.value("size").split(",")]
    if len(parts) != 2 or not all(p.isdigit() and 8 <= int(p) <= 256 for p in parts):
        raise section.error(f"{what}: size must be w, h from 8 to 256", "size")
    tone = section.entries.get("tone") and section.value("tone") or "text_secondary"
    _check_colour(section, what, "tone", tone)
    back = section.entries.get("back") and section.value("back") or None
    if back:
        _check_colour(section, what, "back", back)
    return Picture(section.name, glyph, (int(parts[0]), int(parts[1])), tone, section.line, back)


def _check_colour(section, what, key, value):
    if value in TONE_NAMES:
        return
    if re.fullmatch(r"#[0-9A-Fa-f]{6}", value):
        return
    raise section.error(f"{what}: {key} '{value}' is neither a palette tone nor #RRGGBB", key)


def _colour(value, tones):
    return getattr(tones, value) if value in TONE_NAMES else parse_rgb(value, ("", 0))


def path(page_key, picture):
    return f"{TREE}{DIR}/{page_key}_{picture.key}.png"


def draw(picture, tones):
    w, h = picture.size
    c = Canvas(w, h)
    n = min(w, h)
    if picture.back:
        c.shape(round_box(0, 0, w, h, n * 0.16), _colour(picture.back, tones))
        n = round(n * 0.7)
    box = Box((w - n) / 2, (h - n) / 2, n, n) if picture.glyph != "swatch" and picture.glyph != "frame" else Box(0, 0, w, h)
    GLYPHS[picture.glyph](c, box, _colour(picture.tone, tones))
    return png_file(c)


def files(pages, tones):
    return [(path(page.key, p)[len(TREE):], draw(p, tones)) for page in pages for p in page.pictures]
