"""Pictures of the quick toolbar ("leftmenu") and the PTZ status window ("ptzstatus").

The toolbar's buttons are 40 x 40 glyphs on a clear ground with grey "_dis" twins;
its strip is one picture whose left third is the drag grip and whose rest holds
ten buttons; the focused button's ground is as large as a button.
"""
from functools import lru_cache

from . import glyphs
from .canvas import Canvas, round_box
from .glyphs import Box
from .playbackpics import _magnifier, _picture_mark, _snapshot, _speaker, build_pages

DIR = "layout"
BUTTON = 40
INSET = 8
STRIP_BUTTONS = 10
# The strip: a grip third, then the buttons (the grip third is the strip's width / 3).
STRIP_WIDTH = 3 * STRIP_BUTTONS * BUTTON // 2
PTZ_STATUS = (60, 40)


def _fullscreen(c, box, colour, t):
    glyphs.maximise(c, box, colour)


def _comeback(c, box, colour, t):
    glyphs.restore(c, box, colour)


def _record(c, box, colour, t):
    glyphs.circle_line(c, *box.p(0.5, 0.5), box.size * 0.36, box.line(0.8), colour)
    glyphs.record_dot(c, Box(box.x + box.w * 0.3, box.y + box.h * 0.3, box.w * 0.4, box.h * 0.4), colour)


def _recording(c, box, colour, t):
    glyphs.circle_line(c, *box.p(0.5, 0.5), box.size * 0.36, box.line(0.8), colour)
    glyphs.stop_square(c, Box(box.x + box.w * 0.25, box.y + box.h * 0.25, box.w * 0.5, box.h * 0.5),
                       t.error if colour == t.text else colour)


def _playback5m(c, box, colour, t):
    glyphs.cycle(c, box, colour)
    glyphs.play(c, Box(box.x + box.w * 0.32, box.y + box.h * 0.32, box.w * 0.36, box.h * 0.36), colour)


def _ptz(c, box, colour, t):
    n = box.size
    for direction, (u, v) in (("up", (0.5, 0.16)), ("down", (0.5, 0.84)), ("left", (0.16, 0.5)),
                              ("right", (0.84, 0.5))):
        x, y = box.p(u, v)
        glyphs.triangle(c, x - n * 0.12, y - n * 0.12, n * 0.24, n * 0.24, colour, direction, n * 0.12)
    glyphs.disc(c, *box.p(0.5, 0.5), n * 0.1, colour)


def _strategy(c, box, colour, t):
    for u, height in ((0.2, 0.3), (0.44, 0.5), (0.68, 0.7)):
        x0, y0 = box.p(u, 0.85 - height)
        x1, y1 = box.p(u + 0.14, 0.85)
        c.shape(round_box(x0, y0, x1, y1, 0.8), colour, (x0, y0, x1, y1))


def _ipcinfo(c, box, colour, t):
    glyphs.circle_line(c, *box.p(0.5, 0.5), box.size * 0.38, box.line(0.7), colour)
    glyphs.info_mark(c, Box(box.x + box.w * 0.3, box.y + box.h * 0.26, box.w * 0.4, box.h * 0.48), colour)


def _hide(c, box, colour, t):
    glyphs.chevron(c, box.x, box.y, box.w, box.h, colour, "down", box.size * 0.2, box.line(0.9))


# (file stem, drawing) of the slots 0 to 10, then the three alternates.
SLOTS = (
    ("fullscreen", _fullscreen),
    ("record", _record),
    ("playback5m", _playback5m),
    ("nosound", _speaker(True)),
    ("snapshot", _snapshot),
    ("ptz", _ptz),
    ("zoomin", _magnifier("+")),
    ("picture", _picture_mark),
    ("previewstrategy", _strategy),
    ("ipcinfo", _ipcinfo),
    ("hide", _hide),
)
ALTERNATES = (
    ("comeback", _comeback),
    ("recording", _recording),
    ("sound", _speaker(False)),
)


def _button(draw, colour, tones):
    c = Canvas(BUTTON, BUTTON)
    draw(c, Box(INSET, INSET, BUTTON - 2 * INSET, BUTTON - 2 * INSET), colour, tones)
    return c


def _strip(tones):
    c = Canvas(STRIP_WIDTH, BUTTON, tones.panel)
    c.fill(0, 0, STRIP_WIDTH, 1, tones.border)
    c.fill(0, BUTTON - 1, STRIP_WIDTH, 1, tones.border)
    grip = STRIP_WIDTH // 3
    for row in range(3):
        for column in range(6):
            c.fill(grip // 2 - 14 + column * 5, 13 + row * 6, 2, 2, tones.text_secondary)
    c.fill(grip - 1, 6, 1, BUTTON - 12, tones.border)
    return c


def _hover(tones):
    c = Canvas(BUTTON, BUTTON)
    c.shape(round_box(2.5, 2.5, BUTTON - 2.5, BUTTON - 2.5, 5.0), tones.accent, (0, 0, BUTTON, BUTTON))
    c.shape(round_box(3.5, 3.5, BUTTON - 3.5, BUTTON - 3.5, 4.0), tones.accent_dim, (0, 0, BUTTON, BUTTON))
    return c


def leftmenu_pictures(tones):
    """[(picture key, canvas)] of the quick toolbar, in their order."""
    out = []
    for stem, draw in SLOTS + ALTERNATES:
        out.append((f"leftclick_{stem}_bmp", _button(draw, tones.text, tones)))
        out.append((f"leftclick_{stem}_dis_bmp", _button(draw, tones.text_disabled, tones)))
    out.append(("leftclick_bg_bmp", _strip(tones)))
    out.append(("leftclick_bghover_bmp", _hover(tones)))
    return out


def ptzstatus_pictures(tones):
    w, h = PTZ_STATUS
    c = Canvas(w, h, tones.panel)
    c.frame(0, 0, w, h, tones.accent)
    _ptz(c, Box((w - h) / 2 + 4, 4, h - 8, h - 8), tones.text, tones)
    return [("ptzstatus_bmp", c)]


def _pause(c, box, colour, t):
    bar = box.w * 0.28
    for u in (0.14, 0.58):
        x0, y0 = box.p(u, 0.12)
        c.fill(round(x0), round(y0), round(bar), round(box.h * 0.76), colour)


def _exit(c, box, colour, t):
    glyphs.cross(c, box, colour)


def _allday(c, box, colour, t):
    glyphs.calendar(c, box, colour)


def instant_pictures(tones):
    """The instant playback window's buttons, on the toolbar's strip ground."""
    def button(draw):
        c = Canvas(BUTTON, BUTTON)
        draw(c, Box(INSET + 2, INSET + 2, BUTTON - 2 * INSET - 4, BUTTON - 2 * INSET - 4), tones.text, tones)
        return c
    return [("playback_instant_play_bmp", button(lambda c, b, colour, t: glyphs.play(c, b, colour))),
            ("playback_instant_pause_bmp", button(_pause)),
            ("playback_instant_allday_bmp", button(_allday)),
            ("playback_instant_exit_bmp", button(_exit))]


PAGES = {"leftmenu": leftmenu_pictures, "ptzstatus": ptzstatus_pictures, "playback_instant": instant_pictures}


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
