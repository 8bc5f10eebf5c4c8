"""Pictures drawn for the playback pages: their sections list them after "bmpnumber".

The playback page's bars, buttons and mode marks: 32 x 32 glyphs with grey
"_disable" twins, 40 x 40 button backgrounds, the top and bottom bar strips.
Every picture is drawn from the palette's tones.
"""
from functools import lru_cache

from . import glyphs
from .canvas import Canvas, round_box
from .glyphs import Box
from .imagefiles import png_file
from .pagerpics import pager_pictures

TREE = "../guiRes/tarsaRes/"
DIR = "layout"
ICON = 32
BUTTON = 40
TOP_HEIGHT = 40
BOTTOM_HEIGHT = 128
INTERVAL_HEIGHT = 64
STRIP = 16
MODE_BUTTON = (160, 32)


def _bars(c, box, colour, left, right):
    for u in (left, right):
        x0, y0 = box.p(u, 0.26)
        x1, y1 = box.p(u + 0.14, 0.74)
        c.shape(round_box(x0, y0, x1, y1, 0.8), colour, (x0, y0, x1, y1))


def _pause(c, box, colour, t):
    _bars(c, box, colour, 0.3, 0.56)


def _pause_backward(c, box, colour, t):
    _bars(c, box, colour, 0.42, 0.66)
    glyphs.triangle(c, box.x + 2, box.y, box.w * 0.4, box.h, colour, "left")


def _play(c, box, colour, t):
    glyphs.play(c, box, colour)


def _play_backward(c, box, colour, t):
    glyphs.draw_fill(c, box.pts((0.64, 0.24), (0.22, 0.5), (0.64, 0.76)), colour)


def _stop(c, box, colour, t):
    glyphs.stop_square(c, box, colour)


def _jump(direction):
    return lambda c, box, colour, t: glyphs.double_chevron(c, box, colour, direction)


def _speed(sign, direction):
    def draw(c, box, colour, t):
        glyphs.triangle(c, box.x, box.y, box.w * 0.6, box.h, colour, direction)
        inner = Box(box.x + box.w * 0.5, box.y + box.h * 0.3, box.w * 0.42, box.h * 0.42)
        if sign == "+":
            glyphs.plus(c, inner, colour, width=box.line(0.8))
        else:
            glyphs.dash(c, inner, colour, width=box.line(0.8))
    return draw


def _step(direction):
    def draw(c, box, colour, t):
        u = 0.26 if direction == "left" else 0.64
        x0, y0 = box.p(u, 0.28)
        x1, y1 = box.p(u + 0.1, 0.72)
        c.shape(round_box(x0, y0, x1, y1, 0.6), colour, (x0, y0, x1, y1))
        if direction == "left":
            glyphs.draw_fill(c, box.pts((0.74, 0.28), (0.4, 0.5), (0.74, 0.72)), colour)
        else:
            glyphs.draw_fill(c, box.pts((0.26, 0.28), (0.6, 0.5), (0.26, 0.72)), colour)
    return draw


def _speaker(muted):
    def draw(c, box, colour, t):
        glyphs.draw_fill(c, box.pts((0.16, 0.4), (0.3, 0.4), (0.48, 0.24), (0.48, 0.76), (0.3, 0.6), (0.16, 0.6)),
                         colour)
        if muted:
            glyphs.cross(c, Box(box.x + box.w * 0.5, box.y + box.h * 0.28, box.w * 0.44, box.h * 0.44), colour,
                         width=box.line(0.8), inset=0.2)
        else:
            glyphs.draw_stroke(c, box.pts((0.6, 0.36), (0.66, 0.5), (0.6, 0.64)), box.line(0.8), colour)
            glyphs.draw_stroke(c, box.pts((0.72, 0.26), (0.82, 0.5), (0.72, 0.74)), box.line(0.8), colour)
    return draw


def _clip(stop):
    def draw(c, box, colour, t):
        glyphs.outline(c, Box(box.x + box.w * 0.14, box.y + box.h * 0.24, box.w * 0.72, box.h * 0.52), colour,
                       width=box.line(0.8))
        if stop:
            glyphs.stop_square(c, Box(box.x + box.w * 0.2, box.y + box.h * 0.2, box.w * 0.6, box.h * 0.6), t.error)
        else:
            glyphs.record_dot(c, Box(box.x + box.w * 0.3, box.y + box.h * 0.3, box.w * 0.4, box.h * 0.4), t.error)
    return draw


def _lock(c, box, colour, t):
    x0, y0 = box.p(0.26, 0.46)
    x1, y1 = box.p(0.74, 0.8)
    c.shape(round_box(x0, y0, x1, y1, box.size * 0.05), colour, (x0, y0, x1, y1))
    glyphs.draw_stroke(c, box.pts((0.36, 0.46), (0.36, 0.32), (0.44, 0.22), (0.56, 0.22), (0.64, 0.32), (0.64, 0.46)),
                       box.line(0.8), colour)


def _tag(mark):
    def draw(c, box, colour, t):
        glyphs.draw_fill(c, box.pts((0.18, 0.22), (0.56, 0.22), (0.84, 0.5), (0.56, 0.78), (0.18, 0.78)), colour)
        inner = Box(box.x + box.w * 0.22, box.y + box.h * 0.3, box.w * 0.4, box.h * 0.4)
        if mark == "plus":
            glyphs.plus(c, inner, t.panel, width=box.line(0.7))
        elif mark == "pencil":
            glyphs.pencil(c, inner, t.panel)
        elif mark == "list":
            glyphs.hamburger(c, inner, t.panel)
    return draw


def _snapshot(c, box, colour, t):
    glyphs.camera(c, box, colour, lens_colour=t.panel)


def _magnifier(sign):
    return lambda c, box, colour, t: glyphs.magnifier(c, box, colour, sign)


def _picture_mark(c, box, colour, t):
    glyphs.outline(c, Box(box.x + box.w * 0.14, box.y + box.h * 0.2, box.w * 0.72, box.h * 0.6), colour,
                   width=box.line(0.8))
    glyphs.draw_fill(c, box.pts((0.22, 0.72), (0.42, 0.46), (0.56, 0.62), (0.66, 0.52), (0.8, 0.72)), colour)


# Bar buttons: (picture key, drawing); each also has a "_disable" twin.
BUTTONS = (
    ("playback_left_voice_off", _speaker(True)),
    ("playback_left_clip_start", _clip(False)),
    ("playback_left_snapshot", _snapshot),
    ("playback_left_lock", _lock),
    ("playback_left_tag_default", _tag("plus")),
    ("playback_left_tag_custom", _tag("pencil")),
    ("playback_left_tag_manage", _tag("list")),
    ("playback_left_zoomin", _magnifier("+")),
    ("playback_left_voice_on", _speaker(False)),
    ("playback_left_clip_stop", _clip(True)),
    ("playback_left_smartsearch", _magnifier(None)),
    ("playback_center_play_backward", _play_backward),
    ("playback_center_stop", _stop),
    ("playback_center_play", _play),
    ("playback_center_jump_backward", _jump("left")),
    ("playback_center_jump_forward", _jump("right")),
    ("playback_center_speeddown", _speed("-", "left")),
    ("playback_center_speedup", _speed("+", "right")),
    ("playback_center_prev", _step("left")),
    ("playback_center_next", _step("right")),
    ("playback_center_pause_backward", _pause_backward),
    ("playback_center_pause", _pause),
)

# Top-bar mode marks.
MODES = (
    ("playback_top_gen_bmp", _play),
    ("playback_top_event_bmp", lambda c, box, colour, t: glyphs.exclamation(c, box, colour)),
    ("playback_top_tag_bmp", _tag(None)),
    ("playback_top_smart_bmp", _magnifier(None)),
    ("playback_top_dev_bmp", lambda c, box, colour, t: glyphs.monitor(c, box, colour)),
    ("playback_top_pic_bmp", _picture_mark),
)


def _glyph(draw, colour, tones):
    c = Canvas(ICON, ICON)
    draw(c, Box(0, 0, ICON, ICON), colour, tones)
    return c


def _box(width, height, fill, edge=None):
    c = Canvas(width, height)
    c.shape(round_box(0.5, 0.5, width - 0.5, height - 0.5, 4.0), fill, (0, 0, width, height))
    if edge:
        c.shape(round_box(0.5, 0.5, width - 0.5, height - 0.5, 4.0), edge, (0, 0, width, height))
        c.shape(round_box(1.5, 1.5, width - 1.5, height - 1.5, 3.0), fill, (0, 0, width, height))
    return c


def _strip(height, tones, top_line=False, bottom_line=False):
    c = Canvas(STRIP, height, tones.panel)
    if top_line:
        c.fill(0, 0, STRIP, 1, tones.border)
    if bottom_line:
        c.fill(0, height - 1, STRIP, 1, tones.border)
    return c


SIDEBAR_BUTTON = (80, 32)


def _sidebar_button(draw, colour, tones):
    """A side-bar button's face: a 24-pixel glyph in its middle on a clear ground.

    The button's own push strip shows through around the glyph, so focus turns
    the whole button blue as on every other push button; an opaque box here
    would stand taller than the strip with blue ends beside it.
    """
    w, h = SIDEBAR_BUTTON
    c = Canvas(w, h)
    draw(c, Box((w - 24) / 2, (h - 24) / 2, 24, 24), colour, tones)
    return c


def _back(c, box, colour, t):
    glyphs.chevron(c, box.x, box.y, box.w, box.h, colour, "left", length=box.w * 0.3, width=2.4)


# Side-bar buttons of the search and result pages: (picture key, drawing, tone name).
SIDEBAR_BUTTONS = (
    ("playback_search_bmp", _magnifier(None), "text"),
    ("playback_back_bmp", _back, "text"),
    ("playback_refresh_bmp", lambda c, box, colour, t: glyphs.cycle(c, box, colour), "text"),
    ("playback_refresh_dis_bmp", lambda c, box, colour, t: glyphs.cycle(c, box, colour), "text_disabled"),
)


def playback_pictures(tones):
    """[(picture key, canvas)] of the playback page, in their order."""
    out = [
        ("playback_btn_bg_bmp", _box(BUTTON, BUTTON, tones.raised)),
        ("playback_btn_bg_hover_bmp", _box(BUTTON, BUTTON, tones.accent_dim, tones.accent)),
        ("playback_top_bg_bmp", _strip(TOP_HEIGHT, tones, bottom_line=True)),
        ("playback_top_btn_normal_bmp", _box(*MODE_BUTTON, tones.raised)),
        ("playback_top_btn_hover_bmp", _box(*MODE_BUTTON, tones.accent_dim, tones.accent)),
        ("playback_top_btn_disable_bmp", _box(*MODE_BUTTON, tones.panel_alt)),
        ("playback_bt_bg_bmp", _strip(BOTTOM_HEIGHT, tones, top_line=True)),
        ("playback_interval_bmp", _strip(INTERVAL_HEIGHT, tones, top_line=True)),
    ]
    out += [(key, _glyph(draw, tones.text, tones)) for key, draw in MODES]
    for name, draw in (("hide", lambda c, box, colour, t: glyphs.minimise(c, box, colour)),
                       ("close", lambda c, box, colour, t: glyphs.cross(c, box, colour))):
        out.append((f"playback_top_{name}_normal_bmp", _glyph(draw, tones.text_secondary, tones)))
        out.append((f"playback_top_{name}_hover_bmp", _glyph(draw, tones.accent, tones)))
        out.append((f"playback_top_{name}_disable_bmp", _glyph(draw, tones.text_disabled, tones)))
    for key, draw in BUTTONS:
        out.append((key, _glyph(draw, tones.text, tones)))
        out.append((f"{key}_disable", _glyph(draw, tones.text_disabled, tones)))
    for key, draw, tone in SIDEBAR_BUTTONS:
        out.append((key, _sidebar_button(draw, getattr(tones, tone), tones)))
    return out


def _line_rule(c, box, colour, t):
    glyphs.draw_stroke(c, box.pts((0.22, 0.74), (0.78, 0.26)), box.line(1.0), colour)
    for u, v in ((0.22, 0.74), (0.78, 0.26)):
        glyphs.disc(c, *box.p(u, v), box.w * 0.07, colour)


def _area_rule(c, box, colour, t):
    points = box.pts((0.2, 0.3), (0.62, 0.2), (0.82, 0.62), (0.4, 0.8), (0.2, 0.3))
    glyphs.draw_stroke(c, points, box.line(0.8), colour)


def _grid(c, box, colour, t):
    glyphs.grid(c, Box(box.x + box.w * 0.2, box.y + box.h * 0.24, box.w * 0.6, box.h * 0.52), colour, 3, 3)


def _full_grid(c, box, colour, t):
    inner = Box(box.x + box.w * 0.2, box.y + box.h * 0.24, box.w * 0.6, box.h * 0.52)
    c.fill(int(inner.x), int(inner.y), int(inner.w), int(inner.h), t.accent_dim)
    glyphs.grid(c, inner, colour, 3, 3)


def _clear_all(c, box, colour, t):
    glyphs.outline(c, Box(box.x + box.w * 0.2, box.y + box.h * 0.24, box.w * 0.6, box.h * 0.52), colour,
                   width=box.line(0.8))
    glyphs.cross(c, box, colour, inset=0.36)


def _exit(c, box, colour, t):
    glyphs.chevron(c, box.x, box.y, box.w, box.h, colour, "left", length=box.w * 0.26, width=2.4)


# The smart search's tool buttons, in the order of its buttons.
SMART_BUTTONS = (
    ("smartsearch_line_bmp", _line_rule),
    ("smartsearch_area_intrusion_bmp", _area_rule),
    ("smartsearch_rect_bmp", _grid),
    ("smartsearch_addfull_bmp", _full_grid),
    ("smartsearch_delall_bmp", _clear_all),
    ("smartsearch_search_bmp", _magnifier(None)),
    ("smartsearch_exit_bmp", _exit),
)


def smartsearch_pictures(tones):
    """[(picture key, canvas)] of the smart search strip: 40 x 40 buttons."""
    out = []
    for key, draw in SMART_BUTTONS:
        c = Canvas(BUTTON, BUTTON)
        draw(c, Box(4, 4, BUTTON - 8, BUTTON - 8), tones.text, tones)
        out.append((key, c))
    return out


# The pages that carry pictures, with their drawings.
PAGES = {"playback": playback_pictures, "searchresult": pager_pictures, "smartsearch": smartsearch_pictures}


def build_pages(pages, tones):
    """{page: [(key, path)]} and the files they name, for {page: drawing of its pictures}."""
    lists, files = {}, []
    for page, make in pages.items():
        entries = []
        for key, canvas in make(tones):
            path = f"{DIR}/{page}/{key}.png"
            entries.append((key, f"{TREE}{path}"))
            files.append((path, png_file(canvas)))
        lists[page] = tuple(entries)
    return lists, tuple(files)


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
