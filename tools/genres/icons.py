"""The system icons: icon/<name>.ico and [iconinfo].

Icon n of [iconinfo] is system icon n: 0 the program's own icon ("LumGUI"),
1 to 4 the message box's stop, question, warning and information icons. Each
file holds the large picture (32 x 32) as image 0 and the small one (16 x 16)
as image 1, the two sizes the toolkit loads. Icons have a one-bit mask, so
their soft edges are blended over the dialog colour they are shown on.
"""
from functools import lru_cache

from . import glyphs
from .canvas import Canvas, round_box
from .glyphs import Box
from .imagefiles import icon_file, icon_image

DIR = "icon"
ICON_PATH = f"../guiRes/tarsaRes/{DIR}/"
SECTION = "iconinfo"
SIZES = (32, 16)  # image 0 large, image 1 small


def program(c, n, t):
    """A camera on an accent tile."""
    c.shape(round_box(0.5, 0.5, n - 0.5, n - 0.5, n * 0.2), t.accent)
    glyphs.camera(c, Box(n * 0.12, n * 0.1, n * 0.8, n * 0.8), t.text, lens_colour=t.accent)


def stop(c, n, t):
    glyphs.disc(c, n / 2.0, n / 2.0, n / 2.0 - 0.5, t.error)
    glyphs.cross(c, Box(0, 0, n, n), t.text, width=n * 0.12, inset=0.32)


def question(c, n, t):
    glyphs.disc(c, n / 2.0, n / 2.0, n / 2.0 - 0.5, t.accent)
    glyphs.question(c, Box(0, 0, n, n), t.text)


def warning(c, n, t):
    top, bottom = 1.0, n - 1.5
    glyphs.draw_fill(c, [(n / 2.0, top), (n - 0.5, bottom), (0.5, bottom)], t.warning)
    glyphs.exclamation(c, Box(0, n * 0.12, n, n * 0.86), t.background)


def information(c, n, t):
    glyphs.disc(c, n / 2.0, n / 2.0, n / 2.0 - 0.5, t.accent)
    glyphs.info_mark(c, Box(0, 0, n, n), t.text)


ICONS = (
    ("lumgui", program),
    ("stop", stop),
    ("question", question),
    ("warning", warning),
    ("information", information),
)


def file_name(name):
    return f"{name}.ico"


def canvases(tones):
    """{icon name: [canvas per size]}, for looking at them."""
    out = {}
    for name, draw in ICONS:
        out[name] = []
        for n in SIZES:
            c = Canvas(n, n)
            draw(c, n, tones)
            out[name].append(c)
    return out


@lru_cache(maxsize=None)
def _files(tones):
    return tuple((f"{DIR}/{file_name(name)}", icon_file([icon_image(c, tones.panel) for c in sizes]))
                 for name, sizes in canvases(tones).items())


def files(tones):
    return list(_files(tones))


def write(etc):
    out = etc.section(SECTION)
    out.add("iconpath", ICON_PATH)
    out.add("iconnumber", str(len(ICONS)))
    for index, (name, _) in enumerate(ICONS):
        out.add(f"icon{index}", file_name(name))
