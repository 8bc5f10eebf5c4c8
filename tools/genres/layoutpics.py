"""Pictures that belong to no page: [popupmenu], [startmenu] and the desktop's [bgpicture].

[popupmenu] holds the live view's right-click menu pictures, a normal and a
highlighted ("_sel") face per item; [startmenu] the picture painted where the
live video would be (a split of camera-like scenes) and its small copy. Both sections are picture lists: "bmpnumber" first, then
one line per picture whose value is the file's path from build/bin. They stand
before [global_defines], so that the layout does not take them for pages.
"""
from functools import lru_cache

from . import glyphs
from .canvas import Canvas, circle, round_box
from .glyphs import Box
from .imagefiles import flat_png, png_file
from .videoscene import video_png

TREE = "../guiRes/tarsaRes/"
DIR = "layout"
MENU_PICTURE = 24
SCREEN = (1024, 768)
SMALL_VIDEO = (336, 240)
BACKGROUND_DIR = "background"
BACKGROUND_FILE = f"{BACKGROUND_DIR}/desktop.png"


def _ring_with(inner):
    def draw(c, box, colour, t):
        glyphs.circle_line(c, box.x + box.w / 2.0, box.y + box.h / 2.0, box.size * 0.4, box.line(0.9), colour)
        inner(c, box, colour, t)
    return draw


def _record(c, box, colour, t):
    glyphs.circle_line(c, box.x + box.w / 2.0, box.y + box.h / 2.0, box.size * 0.4, box.line(0.9), colour)
    glyphs.record_dot(c, box, t.error)


def _add_camera(c, box, colour, t):
    glyphs.camera(c, Box(box.x, box.y + box.h * 0.04, box.w * 0.84, box.h * 0.84), colour)
    sign = Box(box.x + box.w * 0.56, box.y + box.h * 0.54, box.w * 0.44, box.h * 0.44)
    cx, cy = sign.p(0.5, 0.5)
    r = sign.size * 0.62
    c.cut(circle(cx, cy, r), (cx - r, cy - r, cx + r, cy + r))
    glyphs.plus(c, sign, colour, width=box.line(0.8), inset=0.18)


def _two_monitors(c, box, colour, t):
    glyphs.monitor(c, Box(box.x, box.y - box.h * 0.06, box.w * 0.74, box.h * 0.74), colour, width=box.line(0.8))
    front = Box(box.x + box.w * 0.3, box.y + box.h * 0.3, box.w * 0.7, box.h * 0.7)
    x0, y0 = front.p(0.1, 0.16)
    x1, y1 = front.p(0.9, 0.7)
    gap = box.line(0.8)
    c.cut(round_box(x0 - gap, y0 - gap, x1 + gap, y1 + gap, gap), (x0 - gap, y0 - gap, x1 + gap, y1 + gap))
    glyphs.monitor(c, front, colour, width=box.line(0.8))


def _grid(columns, rows, merged=None):
    def draw(c, box, colour, t):
        glyphs.grid(c, Box(box.x + 2, box.y + 3, box.w - 4, box.h - 6), colour, columns, rows, merged)
    return draw


def _plain(draw):
    return lambda c, box, colour, t: draw(c, box, colour)


# (picture key without "_bmp", drawing); each gives "<key>_bmp" and "<key>_sel_bmp".
MENU_ITEMS = (
    ("menu_mainmenu", _plain(glyphs.hamburger)),
    ("menu_singlepic", _grid(1, 1)),
    ("menu_multipic", _grid(2, 2)),
    ("menu_prevscr", lambda c, box, colour, t: glyphs.double_chevron(c, box, colour, "left")),
    ("menu_nextscr", lambda c, box, colour, t: glyphs.double_chevron(c, box, colour, "right")),
    ("menu_startcruise", _plain(glyphs.cycle)),
    ("menu_stopcruise", _ring_with(lambda c, box, colour, t: glyphs.stop_square(c, box, colour))),
    ("menu_startrecord", _record),
    ("menu_addipc", _add_camera),
    ("menu_playallday", _ring_with(lambda c, box, colour, t: glyphs.play(c, box, colour))),
    ("menu_outputmode", _plain(glyphs.monitor)),
    ("menu_auxvout", _two_monitors),
    ("submenu_4div", _grid(2, 2)),
    ("submenu_6div", _grid(3, 3, merged=2)),
    ("submenu_8div", _grid(4, 4, merged=3)),
    ("submenu_9div", _grid(3, 3)),
    ("submenu_16div", _grid(4, 4)),
    ("submenu_25div", _grid(5, 5)),
    ("submenu_32div", _grid(8, 4)),
    ("submenu_36div", _grid(6, 6)),
    ("menu_startrec_time", _plain(glyphs.clock)),
    ("menu_startrec_motion", _plain(glyphs.motion)),
    ("menu_addipc_auto", _plain(glyphs.magnifier)),
    ("menu_addipc_manual", _plain(glyphs.pencil)),
)


def menu_pictures(tones):
    """[(picture key, file name, canvas)] of [popupmenu], in their order."""
    out = []
    for key, draw in MENU_ITEMS:
        for suffix, colour in (("", tones.text_secondary), ("_sel", tones.text)):
            c = Canvas(MENU_PICTURE, MENU_PICTURE)
            draw(c, Box(0, 0, MENU_PICTURE, MENU_PICTURE), colour, tones)
            out.append((f"{key}{suffix}_bmp", f"{key}{suffix}.png", c))
    return out


def desktop_mark(tones):
    """The program's camera, large and quiet, for the middle of the desktop."""
    n = 96
    c = Canvas(n, n)
    glyphs.camera(c, Box(0, 0, n, n), tones.raised, lens_colour=tones.background)
    return c


def _path(section, file):
    return f"{TREE}{DIR}/{section}/{file}"


@lru_cache(maxsize=None)
def _built(tones):
    """(section lists, files): the picture lines of both sections and every file they name."""
    popup = [(key, _path("popupmenu", name), png_file(c)) for key, name, c in menu_pictures(tones)]
    start = [
        ("video_bmp", _path("startmenu", "video.png"), video_png(*SCREEN, tones, 2)),
        ("video_small_bmp", _path("startmenu", "video_small.png"), video_png(*SMALL_VIDEO, tones, 1)),
    ]
    mark = desktop_mark(tones)
    x, y = (SCREEN[0] - mark.width) // 2, (SCREEN[1] - mark.height) // 2
    desktop = flat_png(*SCREEN, tones.background, [(mark, x, y)])
    sections = (("popupmenu", popup), ("startmenu", start))
    built = [(path[len(TREE):], data) for _, entries in sections for _, path, data in entries]
    built.append((BACKGROUND_FILE, desktop))
    return sections, tuple(built)


def files(tones):
    return list(_built(tones)[1])


def write(etc, tones):
    """[bgpicture], [popupmenu] and [startmenu]."""
    out = etc.section("bgpicture")
    out.add("position", "center")
    out.add("file", f"{TREE}{BACKGROUND_FILE}")
    for section, entries in _built(tones)[0]:
        out = etc.section(section)
        # Start-up reads these sections from the loaded configuration, where only
        # the lines after "bmpnumber" are pictures.
        out.add("bmpnumber", str(len(entries)))
        for key, path, _ in entries:
            out.add(key, path)
