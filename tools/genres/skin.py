"""The skin pictures of each output: the 64 stock pictures and the 8 system bitmaps, and [bitmapinfo].

Each output has its own set under skin/<screen>/, named in [bitmapinfo] of its
configuration file; the auxiliary output's pictures are the same drawings at
its smaller size. The controls take their geometry from these pictures
(a drop-down box is as high as "downarrow", a caption as high as "caption"),
so the sizes below are the look's control sizes.

Cell layouts follow how the controls cut the pictures: state cells side by
side or stacked, and three-part strips (left, middle, right thirds) that are
stretched along a box. Each state a picture shows has its own face:

    normal    raised fill, quiet border, secondary glyph
    focused   dim accent fill, accent border, bright glyph
    checked   accent fill, bright mark
    disabled  sunk to the page colour, raised border, disabled glyph

A pressed push button shows the normal or the highlighted strip (the button
kind chooses), and flat faces take the pressed colours of the colour table.
"""
from dataclasses import dataclass
from functools import lru_cache

from . import glyphs
from .canvas import Canvas, circle, round_box
from .glyphs import Box
from .imagefiles import png_file

TREE = "../guiRes/tarsaRes/"
SECTION = "bitmapinfo"

# The stock pictures in the toolkit's table order.
STOCK_NAMES = (
    "caption", "corners", "calendar_alarm", "calendar_plan", "calendar_record", "calendar_bk_year",
    "calendar_bk_week", "calendar_bk_day", "calendar_year", "calendar_week", "calendar_day",
    "calendar_focus", "button", "pushbutton", "pushbutton_hilite", "checkbox", "radiobutton", "onoff",
    "onoffSel", "button_arrow", "onoff3state", "downarrow", "date", "updownarrow", "leftrightarrow",
    "checkmark", "trackbar_hslider", "trackbar_hslider_dis", "trackbar_vbg", "trackbar_vslider",
    "segrate_arrow", "lvfold", "lvunfold", "framebutton", "framebutton_hilite", "framebutton_disable",
    "tarsa_menu", "editcorner", "editcorner_dis", "edit_bk", "edit_bk_dis", "winextra_caption",
    "trackbar", "trackbarsel", "trackbarsel_dis", "timebar_bk", "timebar_hour", "timebar_min",
    "zoom_bk_normal", "zoom_bk_hover", "zoomin_fg_normal", "zoomin_fg_dis", "zoomout_fg_normal",
    "zoomout_fg_dis", "listv_head", "ed", "time", "spin_updown_arrow", "propsheet_h_light",
    "propsheet_h_dark", "slider_h", "slider_v", "slider_h_bk", "slider_v_bk",
)

# The system bitmaps "bitmap0" to "bitmap7", by file name.
SYSTEM_BITMAPS = (
    "sys_caption_boxes",   # maximise, minimise, restore, close
    "sys_scroll_arrows",   # up, down, left, right; normal row over disabled row
    "sys_info", "sys_warning", "sys_error", "sys_question", "sys_ok",  # tab icons
    "sys_combine_mark",    # the clearing mark of the combined control
)

STRIP_THIRD = 8  # the thirds of three-part strips


@dataclass(frozen=True)
class Output:
    """One output's picture set and the sizes it is drawn at."""
    cfg: str              # its configuration file under conf/
    folder: str           # the pictures' folder in the tree
    control: int          # edit and drop-down box height
    button: int           # push button height
    cell: int             # check box and radio button
    switch: tuple         # on/off switch, width and height
    arrow: int            # drop-down arrow box width
    spin: int             # spin arrow width
    field: int            # time spinner field height
    field_arrow: int      # time spinner arrow width
    caption: int          # window caption height
    alt_caption: int      # message box caption height
    tab: int              # property sheet tab height
    heading: int          # list view heading height
    thumb: tuple          # track bar thumb, width and height
    track: int            # track bar groove thickness
    zoom: int             # time bar zoom buttons
    timebar: int          # time bar background height
    hour_mark: int        # time bar tick heights
    minute_mark: int
    day: tuple            # month calendar cell, width and height
    year_band: int        # month calendar heading and weekday band heights
    week_band: int
    menu_row: tuple       # popup menu row measure, width and height
    icon: int             # date and time pictures
    fold: int             # list view fold box
    box: int              # caption boxes and scroll arrows
    arrow_button: int     # small arrow button
    frame_button: int     # picture frame button height
    knob: int             # round slider knob
    corner: int           # edit corner picture
    mark: int             # combined control's mark
    segrate_arrow: tuple  # segment rate divider mark, width and height


MAIN = Output("conf/1024x768.cfg", "skin/1024x768", control=26, button=28, cell=16, switch=(40, 20),
              arrow=24, spin=20, field=24, field_arrow=16, caption=32, alt_caption=30, tab=32, heading=28,
              thumb=(12, 20), track=4, zoom=20, timebar=48, hour_mark=10, minute_mark=5, day=(32, 24),
              year_band=28, week_band=22, menu_row=(24, 28), icon=20, fold=12, box=16, arrow_button=20,
              frame_button=32, knob=14, corner=8, mark=10, segrate_arrow=(9, 6))
AUX = Output("conf/720x576.cfg", "skin/720x576", control=20, button=22, cell=12, switch=(30, 16),
             arrow=18, spin=16, field=18, field_arrow=12, caption=24, alt_caption=22, tab=24, heading=22,
             thumb=(10, 16), track=3, zoom=16, timebar=36, hour_mark=8, minute_mark=4, day=(24, 18),
             year_band=22, week_band=18, menu_row=(18, 22), icon=16, fold=10, box=12, arrow_button=16,
             frame_button=24, knob=11, corner=6, mark=8, segrate_arrow=(7, 5))
OUTPUTS = (MAIN, AUX)


# -- faces ---------------------------------------------------------------------

@dataclass(frozen=True)
class Face:
    fill: tuple
    border: tuple
    glyph: tuple


def face(t, state):
    return {
        "normal": Face(t.raised, t.border, t.text_secondary),
        "focused": Face(t.accent_dim, t.accent, t.text),
        "disabled": Face(t.background, t.raised, t.text_disabled),
    }[state]


def rounded(canvas, x0, y0, x1, y1, radius, fill, border=None, width=1):
    """A rounded box, its border 'width' pixels inside the edge."""
    if border is not None:
        canvas.shape(round_box(x0, y0, x1, y1, radius), border, (x0, y0, x1, y1))
        x0, y0, x1, y1, radius = x0 + width, y0 + width, x1 - width, y1 - width, max(0.0, radius - width)
    canvas.shape(round_box(x0, y0, x1, y1, radius), fill, (x0, y0, x1, y1))


def strip(height, paint, width=3 * STRIP_THIRD):
    """A three-part strip: 'paint' draws the whole strip (ends and middle) on a clear canvas."""
    canvas = Canvas(width, height)
    paint(canvas, width, height)
    return canvas


def cells(columns, rows, w, h, paint):
    """A grid of state cells; paint(canvas, x, y, column, row) draws one."""
    canvas = Canvas(columns * w, rows * h)
    for row in range(rows):
        for column in range(columns):
            paint(canvas, column * w, row * h, column, row)
    return canvas


# -- frames and captions -------------------------------------------------------

def caption(o, t):
    """Window caption: a lighter band with a quiet rule below and an accent mark at its left end."""
    def paint(c, w, h):
        c.fill(0, 0, w, h, t.panel_alt)
        c.fill(0, h - 1, w, 1, t.border)
        c.fill(0, 0, 3, h - 1, t.accent)
    return strip(o.caption, paint)


def winextra_caption(o, t):
    """Message box caption: the band underlined in accent."""
    def paint(c, w, h):
        c.fill(0, 0, w, h, t.panel_alt)
        c.fill(0, h - 2, w, 2, t.accent)
    return strip(o.alt_caption, paint)


def corners(o, t):
    """Window and menu corners (2 x 2 quarters): the frame colour with the outermost pixel cut away."""
    c = Canvas(4, 4, t.border)
    for x, y in ((0, 0), (3, 0), (0, 3), (3, 3)):
        c.clear(x, y)
    return c


def tarsa_menu(o, t):
    """Popup menu row measure: a highlighted row swatch (its height is the least row height)."""
    w, h = o.menu_row
    c = Canvas(w, h, t.accent_dim)
    c.fill(0, 0, 3, h, t.accent)
    return c


def listv_head(o, t):
    """List view heading band: darker than the rows, so the raised column separators show."""
    def paint(c, w, h):
        c.fill(0, 0, w, h, t.background)
        c.fill(0, h - 1, w, 1, t.border)
    return strip(o.heading, paint)


def propsheet_tab(o, t, active):
    """Property sheet tab: rounded top corners; the active tab lighter with an accent underline."""
    def paint(c, w, h):
        fill = t.raised if active else t.panel
        rounded(c, 0, 0, w, h + 4, 3, fill)
        if active:
            c.fill(0, h - 2, w, 2, t.accent)
        else:
            c.fill(0, h - 1, w, 1, t.border)
    return strip(o.tab, paint)


# -- edits ---------------------------------------------------------------------

def editcorner(o, t, disabled):
    """Edit frame corners, four quarters: the corner rounded off against the page."""
    n = o.corner
    c = Canvas(n, n, t.background)
    if disabled:
        rounded(c, 0, 0, n, n, n / 2.0 - 1, t.background, border=t.raised, width=1)
    else:
        rounded(c, 0, 0, n, n, n / 2.0 - 1, t.raised)
    return c


def edit_bk(o, t, disabled):
    """Edit field background, stretched along the text area: flat, so that it joins the arrow boxes
    of the drop-down and spin boxes that host it. The disabled one keeps a clear rim as wide as
    the frame's edges, so that the disabled frame of its host (drop-down, spin or address box)
    shows around it and the box keeps its outline."""
    def paint(c, w, h):
        if disabled:
            c.fill(2, 2, w - 4, h - 4, t.background)
        else:
            c.fill(0, 0, w, h, t.raised)
    return strip(o.control, paint)


def ed(o, t):
    """Time spinner field: a framed box open to the right, where the arrows join it."""
    def paint(c, w, h):
        c.fill(0, 0, w, h, t.raised)
        c.fill(0, 0, w, 1, t.border)
        c.fill(0, h - 1, w, 1, t.border)
        c.fill(0, 0, 1, h, t.border)
    return strip(o.field, paint, width=12)


# -- buttons -------------------------------------------------------------------

def push_strip(t, state, height):
    """Push and picture frame buttons: a rounded box in the state's face."""
    f = face(t, state)

    def paint(c, w, h):
        rounded(c, 0, 0, w, h, 3, f.fill, border=f.border)
    return strip(height, paint)


def check_cell(c, x, y, n, t, checked, disabled, mixed=False):
    """One check box: an empty rounded square, or an accent one with a mark."""
    radius = max(2.0, n / 6.0)
    box = Box(x + 1, y + 1, n - 2, n - 2)
    if checked or mixed:
        fill = t.text_disabled if disabled else t.accent
        mark = t.panel if disabled else t.text
        rounded(c, x + 1, y + 1, x + n - 1, y + n - 1, radius, fill)
        (glyphs.dash if mixed else glyphs.check)(c, box, mark, width=max(1.4, n / 8.0))
    else:
        fill, border = (t.panel, t.text_disabled) if disabled else (t.raised, t.text_secondary)
        rounded(c, x + 1, y + 1, x + n - 1, y + n - 1, radius, fill, border=border)


def checkbox(o, t):
    """Columns unchecked, checked; rows enabled, disabled (list views: disabled = not checkable)."""
    n = o.cell
    return cells(2, 2, n, n, lambda c, x, y, col, row: check_cell(c, x, y, n, t, col == 1, row == 1))


def button(o, t):
    """Three-state box cells: unchecked, checked, indeterminate. The button takes the indeterminate
    face as the 16 x 16 cell at x 32 on every output."""
    n = 16
    return cells(3, 1, n, n, lambda c, x, y, col, row: check_cell(c, x, y, n, t, col == 1, False, mixed=col == 2))


def checkmark(o, t):
    """List box marks, 11 x 11 each: checked, clear, partly."""
    def paint(c, x, y, col, row):
        check_cell(c, x, y, 11, t, col == 0, False, mixed=col == 2)
    return cells(3, 1, 11, 11, paint)


def radiobutton(o, t):
    """Columns off, on; rows focused, normal, disabled."""
    n = o.cell

    def paint(c, x, y, col, row):
        cx, cy, r = x + n / 2.0, y + n / 2.0, n / 2.0 - 1
        state = ("focused", "normal", "disabled")[row]
        if state == "disabled":
            ring, fill, dot = t.text_disabled, t.panel, t.text_disabled
        elif state == "focused":
            ring, fill, dot = t.accent, t.accent_dim, t.text
        else:
            ring, fill, dot = (t.accent if col else t.text_secondary), t.raised, t.accent
        c.shape(circle(cx, cy, r), ring, (x, y, x + n, y + n))
        c.shape(circle(cx, cy, r - max(1.2, n / 10.0)), fill, (x, y, x + n, y + n))
        if col:
            glyphs.disc(c, cx, cy, n * 0.2, dot)
    return cells(2, 3, n, n, paint)


def switch_cell(c, x, y, o, t, position, state):
    """One on/off switch: a pill with its knob at 0 (off), 1 (on) or 0.5 (the third state)."""
    w, h = o.switch
    x0, y0, x1, y1 = x + 1, y + 1, x + w - 1, y + h - 1
    r = (y1 - y0) / 2.0
    on = position == 1.0
    if state == "disabled":
        track, border, knob = (t.accent_dim if on else t.panel), t.raised, t.text_disabled
    elif position == 0.5:
        track, border, knob = t.accent_dim, (t.accent if state == "focused" else t.border), t.text
    elif state == "focused":
        # Focus rings the track: accent round the off track, bright round the accent one.
        track, border, knob = (t.accent if on else t.accent_dim), (t.text if on else t.accent), t.text
    else:
        track, border, knob = (t.accent, t.accent, t.text) if on else (t.raised, t.border, t.text_secondary)
    rounded(c, x0, y0, x1, y1, r, track, border=border)
    knob_x = x0 + r + position * (x1 - x0 - 2 * r)
    glyphs.disc(c, knob_x, (y0 + y1) / 2.0, r - 2, knob)


def onoff(o, t):
    """Columns off, on; rows normal, disabled."""
    w, h = o.switch
    return cells(2, 2, w, h, lambda c, x, y, col, row: switch_cell(c, x, y, o, t, col, ("normal", "disabled")[row]))


def onoff_sel(o, t):
    """The focused switch: columns off, on."""
    w, h = o.switch
    return cells(2, 1, w, h, lambda c, x, y, col, row: switch_cell(c, x, y, o, t, col, "focused"))


def onoff3state(o, t):
    """Columns state 0 (off), 1 (on), 2 (between); rows normal, focused, disabled."""
    w, h = o.switch
    positions = (0.0, 1.0, 0.5)
    return cells(3, 3, w, h, lambda c, x, y, col, row: switch_cell(c, x, y, o, t, positions[col],
                                                                     ("normal", "focused", "disabled")[row]))


def button_arrow(o, t):
    """Small arrow buttons. Column 0 points left, column 1 right, column 2 holds the disabled faces
    (row 0 of the right arrow, row 1 of the left); row 0 normal, row 1 focused."""
    n = o.arrow_button

    def paint(c, x, y, col, row):
        if col == 2:
            state, direction = "disabled", ("right", "left")[row]
        else:
            state, direction = ("normal", "focused")[row], ("left", "right")[col]
        f = face(t, state)
        rounded(c, x + 1, y + 1, x + n - 1, y + n - 1, 3, f.fill, border=f.border)
        glyphs.chevron(c, x, y, n, n, f.glyph, direction, length=n * 0.16, width=max(1.4, n / 11.0))
    return cells(3, 2, n, n, paint)


# -- drop-down and spin arrows -------------------------------------------------

def downarrow(o, t):
    """Drop-down arrow: the upper half normal, the lower half while the pointer is on it."""
    w, h = o.arrow, o.control
    half = h // 2
    c = Canvas(w, h)
    glyphs.chevron(c, 0, 0, w, half, t.text_secondary, "down", length=w * 0.16, width=max(1.4, w / 12.0))
    glyphs.chevron(c, 0, half, w, half, t.accent, "down", length=w * 0.16, width=max(1.4, w / 12.0))
    return c


def stacked_arrows(w, quarter, t):
    """Four stacked boxes: up hovered, up, down hovered, down."""
    c = Canvas(w, 4 * quarter)
    for i, (direction, hovered) in enumerate((("up", True), ("up", False), ("down", True), ("down", False))):
        y = i * quarter
        if hovered:
            c.fill(0, y, w, quarter, t.accent_dim)
        colour = t.text if hovered else t.text_secondary
        glyphs.chevron(c, 0, y, w, quarter, colour, direction, length=min(w, quarter) * 0.22,
                       width=max(1.3, w / 13.0))
    return c


def spin_updown_arrow(o, t):
    """Spin box arrows, a quarter each: up hovered, up, down hovered, down (two quarters make a box)."""
    return stacked_arrows(o.spin, o.control // 2, t)


def updownarrow(o, t):
    """Time spinner arrows, beside an "ed" field: up hovered, up, down hovered, down."""
    quarter = o.field // 2
    c = Canvas(o.field_arrow, 4 * quarter, t.raised)
    c.paste(stacked_arrows(o.field_arrow, quarter, t), 0, 0)
    for i in range(4):
        y = i * quarter
        c.fill(o.field_arrow - 1, y, 1, quarter, t.border)
        c.fill(0, y + (0 if i < 2 else quarter - 1), o.field_arrow, 1, t.border)
    return c


def leftrightarrow(o, t):
    """Spin arrows side by side: left half the left arrow, right half the right arrow."""
    w, h = o.spin, o.control - 10
    c = Canvas(w, h)
    half = w // 2
    for x, direction in ((0, "left"), (half, "right")):
        glyphs.chevron(c, x, 0, half, h, t.text_secondary, direction, length=half * 0.3, width=max(1.3, w / 13.0))
    return c


def date(o, t):
    c = Canvas(o.icon, o.icon)
    glyphs.calendar(c, Box(0, 0, o.icon, o.icon), t.text_secondary)
    return c


def time(o, t):
    c = Canvas(o.icon, o.icon)
    glyphs.clock(c, Box(0, 0, o.icon, o.icon), t.text_secondary)
    return c


def fold(o, t, folded):
    """Tree fold box: a folded row shows a right arrow, an unfolded one a down arrow."""
    n = o.fold
    c = Canvas(n, n)
    glyphs.triangle(c, 0, 0, n, n, t.text_secondary, "right" if folded else "down", length=n * 0.4)
    return c


# -- track bars, sliders and time bars -----------------------------------------

def groove(o, t, colour, vertical=False):
    """A track groove, three parts with rounded ends."""
    k = o.track
    length = 3 * max(k, 4)
    c = Canvas(k, length) if vertical else Canvas(length, k)
    x1, y1 = c.width, c.height
    rounded(c, 0, 0, x1, y1, k / 2.0, colour)
    return c


def thumb(o, t, vertical, disabled):
    """The horizontal thumb keeps its outer columns clear: the track bar takes the colour at (0, 15)
    as its key, so that pixel must be clear and no drawn pixel may share its colour."""
    w, h = o.thumb
    if vertical:
        w, h = h, w
    c = Canvas(w, h)
    body, grip = (t.text_disabled, t.raised) if disabled else (t.text, t.text_secondary)
    if vertical:
        rounded(c, 0.5, 0.5, w - 0.5, h - 0.5, 3, body)
    else:
        rounded(c, 1, 0.5, w - 1, h - 0.5, 3, body)
    if vertical:
        c.fill(3, h // 2 - 1, w - 6, 1, grip)
        c.fill(3, h // 2 + 1, w - 6, 1, grip)
    else:
        c.fill(w // 2 - 2, 4, 1, h - 8, grip)
        c.fill(w // 2 + 1, 4, 1, h - 8, grip)
    return c


def knob(o, t):
    n = o.knob
    c = Canvas(n, n)
    glyphs.disc(c, n / 2.0, n / 2.0, n / 2.0 - 0.5, t.accent)
    glyphs.disc(c, n / 2.0, n / 2.0, n / 5.0, t.text)
    return c


def timebar_bk(o, t):
    """Time bar background, stretched along the bar's top."""
    def paint(c, w, h):
        c.fill(0, 0, w, h, t.panel)
        c.fill(0, 0, w, 1, t.border)
    return strip(o.timebar, paint, width=12)


def tick(height, colour):
    """A time bar tick, 2 pixels wide; the hour tick's colour is also the baseline's."""
    return Canvas(2, height, colour)


def zoom_bk(o, t, hover):
    n = o.zoom
    f = face(t, "focused" if hover else "normal")
    c = Canvas(n, n)
    rounded(c, 0, 0, n, n, 3, f.fill, border=f.border)
    return c


def zoom_fg(o, t, sign, disabled):
    n = o.zoom - 4
    c = Canvas(n, n)
    glyphs.magnifier(c, Box(0, 0, n, n), t.text_disabled if disabled else t.text, sign)
    return c


def segrate_arrow(o, t):
    w, h = o.segrate_arrow
    c = Canvas(w, h)
    glyphs.draw_fill(c, [(w / 2.0, 0), (w, h), (0, h)], t.text)
    return c


# -- month calendar ------------------------------------------------------------

def band(width, height, fill, rule=None):
    """A calendar band of one column, with a rule along its foot."""
    c = Canvas(width, height, fill)
    if rule:
        c.fill(0, height - 1, width, 1, rule)
    return c


def calendar_focus(o, t):
    w, h = o.day
    c = Canvas(w, h)
    rounded(c, 2, 2, w - 2, h - 2, 3, t.accent)
    return c


def day_state(o, t, colour):
    """A day's mark: a bar along the cell's foot in the state's colour."""
    w, h = o.day
    c = Canvas(w, h)
    rounded(c, 5, h - 5, w - 5, h - 2, 1.5, colour)
    return c


# -- system bitmaps -------------------------------------------------------------

def caption_boxes(o, t):
    n = o.box
    c = Canvas(4 * n, n)
    for i, draw in enumerate((glyphs.maximise, glyphs.minimise, glyphs.restore, None)):
        box = Box(i * n, 0, n, n)
        if draw:
            draw(c, box, t.text_secondary)
        else:
            glyphs.cross(c, box, t.text_secondary, width=box.line(0.9))
    return c


def scroll_arrows(o, t):
    n = o.box

    def paint(c, x, y, col, row):
        c.fill(x, y, n, n, t.raised)
        glyphs.triangle(c, x, y, n, n, t.text_disabled if row else t.text_secondary,
                        ("up", "down", "left", "right")[col], length=n * 0.3)
    return cells(4, 2, n, n, paint)


def status_glyph(o, t, kind):
    n = o.box
    c = Canvas(n, n)
    box = Box(0, 0, n, n)
    if kind == "warning":
        glyphs.draw_fill(c, [(n / 2.0, 0.5), (n - 0.5, n - 1.0), (0.5, n - 1.0)], t.warning)
        glyphs.exclamation(c, Box(0, 1.5, n, n - 2), t.background)
        return c
    colour = {"info": t.accent, "error": t.error, "question": t.accent, "ok": t.success}[kind]
    glyphs.disc(c, n / 2.0, n / 2.0, n / 2.0 - 0.5, colour)
    if kind == "info":
        glyphs.info_mark(c, box, t.text)
    elif kind == "error":
        glyphs.cross(c, box, t.text, width=box.line(1.0), inset=0.32)
    elif kind == "question":
        glyphs.question(c, box, t.text)
    else:
        glyphs.check(c, Box(1, 1, n - 2, n - 2), t.text, width=box.line(1.1))
    return c


def combine_mark(o, t):
    n = o.mark
    c = Canvas(n, n)
    glyphs.cross(c, Box(0, 0, n, n), t.text_secondary, width=max(1.4, n / 6.0), inset=0.15)
    return c


# -- the tables ----------------------------------------------------------------

def _drawings():
    return {
        "caption": caption,
        "corners": corners,
        "calendar_alarm": lambda o, t: day_state(o, t, t.error),
        "calendar_plan": lambda o, t: day_state(o, t, t.warning),
        "calendar_record": lambda o, t: day_state(o, t, t.success),
        "calendar_bk_year": lambda o, t: band(o.day[0], o.year_band, t.panel, t.border),
        "calendar_bk_week": lambda o, t: band(o.day[0], o.week_band, t.raised),
        "calendar_bk_day": lambda o, t: band(o.day[0], o.day[1], t.panel, t.background),
        "calendar_year": lambda o, t: band(o.day[0], o.year_band, t.background, t.border),
        "calendar_week": lambda o, t: band(o.day[0], o.week_band, t.panel),
        "calendar_day": lambda o, t: band(o.day[0], o.day[1], t.background, t.panel),
        "calendar_focus": calendar_focus,
        "button": button,
        "pushbutton": lambda o, t: push_strip(t, "normal", o.button),
        "pushbutton_hilite": lambda o, t: push_strip(t, "focused", o.button),
        "checkbox": checkbox,
        "radiobutton": radiobutton,
        "onoff": onoff,
        "onoffSel": onoff_sel,
        "button_arrow": button_arrow,
        "onoff3state": onoff3state,
        "downarrow": downarrow,
        "date": date,
        "updownarrow": updownarrow,
        "leftrightarrow": leftrightarrow,
        "checkmark": checkmark,
        "trackbar_hslider": lambda o, t: thumb(o, t, False, False),
        "trackbar_hslider_dis": lambda o, t: thumb(o, t, False, True),
        "trackbar_vbg": lambda o, t: groove(o, t, t.border, vertical=True),
        "trackbar_vslider": lambda o, t: thumb(o, t, True, False),
        "segrate_arrow": segrate_arrow,
        "lvfold": lambda o, t: fold(o, t, True),
        "lvunfold": lambda o, t: fold(o, t, False),
        "framebutton": lambda o, t: push_strip(t, "normal", o.frame_button),
        "framebutton_hilite": lambda o, t: push_strip(t, "focused", o.frame_button),
        "framebutton_disable": lambda o, t: push_strip(t, "disabled", o.frame_button),
        "tarsa_menu": tarsa_menu,
        "editcorner": lambda o, t: editcorner(o, t, False),
        "editcorner_dis": lambda o, t: editcorner(o, t, True),
        "edit_bk": lambda o, t: edit_bk(o, t, False),
        "edit_bk_dis": lambda o, t: edit_bk(o, t, True),
        "winextra_caption": winextra_caption,
        "trackbar": lambda o, t: groove(o, t, t.border),
        "trackbarsel": lambda o, t: groove(o, t, t.accent),
        "trackbarsel_dis": lambda o, t: groove(o, t, t.accent_dim),
        "timebar_bk": timebar_bk,
        "timebar_hour": lambda o, t: tick(o.hour_mark, t.text_secondary),
        "timebar_min": lambda o, t: tick(o.minute_mark, t.text_disabled),
        "zoom_bk_normal": lambda o, t: zoom_bk(o, t, False),
        "zoom_bk_hover": lambda o, t: zoom_bk(o, t, True),
        "zoomin_fg_normal": lambda o, t: zoom_fg(o, t, "+", False),
        "zoomin_fg_dis": lambda o, t: zoom_fg(o, t, "+", True),
        "zoomout_fg_normal": lambda o, t: zoom_fg(o, t, "-", False),
        "zoomout_fg_dis": lambda o, t: zoom_fg(o, t, "-", True),
        "listv_head": listv_head,
        "ed": ed,
        "time": time,
        "spin_updown_arrow": spin_updown_arrow,
        "propsheet_h_light": lambda o, t: propsheet_tab(o, t, True),
        "propsheet_h_dark": lambda o, t: propsheet_tab(o, t, False),
        "slider_h": knob,
        "slider_v": knob,
        "slider_h_bk": lambda o, t: groove(o, t, t.raised),
        "slider_v_bk": lambda o, t: groove(o, t, t.raised, vertical=True),
        "sys_caption_boxes": caption_boxes,
        "sys_scroll_arrows": scroll_arrows,
        "sys_info": lambda o, t: status_glyph(o, t, "info"),
        "sys_warning": lambda o, t: status_glyph(o, t, "warning"),
        "sys_error": lambda o, t: status_glyph(o, t, "error"),
        "sys_question": lambda o, t: status_glyph(o, t, "question"),
        "sys_ok": lambda o, t: status_glyph(o, t, "ok"),
        "sys_combine_mark": combine_mark,
    }


DRAWINGS = _drawings()
assert set(DRAWINGS) == set(STOCK_NAMES) | set(SYSTEM_BITMAPS), "every picture has one drawing"


def file_name(name):
    return f"{name}.png"


@lru_cache(maxsize=None)
def pictures(output, tones):
    """{picture name: canvas} of one output, stock names and system bitmap names alike."""
    return {name: DRAWINGS[name](output, tones) for name in STOCK_NAMES + SYSTEM_BITMAPS}


@lru_cache(maxsize=None)
def _files(tones):
    return tuple((f"{output.folder}/{file_name(name)}", png_file(canvas))
                 for output in OUTPUTS for name, canvas in pictures(output, tones).items())


def files(tones):
    return list(_files(tones))


def write(etc, output):
    """[bitmapinfo] of one output's configuration file."""
    out = etc.section(SECTION)
    out.add("bitmappath", f"{TREE}{output.folder}/")
    for name in STOCK_NAMES:
        out.add(name, file_name(name))
    out.add("bitmapnumber", str(len(SYSTEM_BITMAPS)))
    for index, name in enumerate(SYSTEM_BITMAPS):
        out.add(f"bitmap{index}", file_name(name))
