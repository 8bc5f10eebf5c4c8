"""sysres/skb/: the eleven soft-keyboard pictures.

Four 304 x 180 backgrounds whose key faces lie on the keyboards' key
rectangles and are labelled with what the keys send (switch keys "123",
"#+=", "ABC" and "拼音"; Caps, Back, Enter and page arrows); the PinYin one
keeps its top 36 rows for the candidate and stroke lines. The toolkit
stretches the pressed masks and the caps overlay over a key, and draws the
24 x 12 page arrows beside the candidate line. Labels are rendered from the
generator's faces with the raw font tool.
"""
import subprocess

from . import fonts
from .canvas import Canvas, round_box
from .errors import SourceError
from .glyphs import triangle
from .imagefiles import png_file
from .look import load_tones

DIR = "sysres/skb"
WIDTH, HEIGHT = 304, 180
ROW_TOP = (2, 38, 74, 110, 146)
ROW_HEIGHT = 31
PINYIN_LINES = 36
LABEL_SIZE = 15
SMALL_LABEL_SIZE = 12
TINY_LABEL_SIZE = 9

# Function keys by code: their label ("<" and ">" draw arrows).
_FUNCTION_LABELS = {14: "Back", 28: "Enter", 42: "Caps", 104: "<", 109: ">",
                    230: "123", 231: "拼音", 232: "ABC", 233: "#+="}
_STRING_KEYS = {234: "...", 235: "www.", 236: ".com", 237: ".cn"}


def _spaced(x0, text):
    return [(x0 + 30 * i, x0 + 29 + 30 * i, c) for i, c in enumerate(text)]


def _letter_rows():
    return [(1, _spaced(2, "qwertyuiop")), (2, _spaced(16, "asdfghjkl")),
            (3, [(2, 31, 42)] + _spaced(32, "zxcvbnm") + [(242, 301, 14)])]


def _wide_bottom(first, second):
    return (4, [(2, 39, first), (40, 77, second), (78, 165, " "), (166, 203, 104), (204, 241, 109), (242, 301, 28)])


def keyboards():
    """Per picture name, the keys as (row, [(left, right, label character or function code)])."""
    en = [(0, _spaced(2, "1234567890"))] + _letter_rows() + [_wide_bottom(230, 231)]
    punct = [(0, _spaced(2, ".-_:/@,?!'")), (1, _spaced(2, ";()$&\"[]{}")), (2, _spaced(16, "#%^*+=\\|~")),
             (3, [(2, 31, 232)] + _spaced(32, "<>`") + [(122 + 30 * i, 151 + 30 * i, 234 + i) for i in range(4)]
              + [(242, 301, 14)]),
             _wide_bottom(230, 231)]
    cols = ((2, 77), (77, 152), (152, 227), (227, 264), (265, 302))
    num = [(r, [(cols[i][0], cols[i][1], c) for i, c in enumerate(text)]) for r, text in
           ((0, "123.-"), (1, "456_:"), (2, "789/@"))]
    num += [(3, [(2, 77, 231), (77, 152, "0"), (152, 227, 233), (227, 302, 14)]),
            (4, [(2, 77, 232), (77, 152, " "), (152, 189, 104), (190, 227, 109), (227, 302, 28)])]
    pinyin = _letter_rows() + [(4, [(2, 39, 230), (40, 77, 232), (78, 165, " "), (166, 203, 104), (204, 241, 109),
                                    (242, 301, 28)])]
    return {"en_kdb_bkg.png": en, "num_kdb_bkg.png": num, "punct_kdb_bkg.png": punct, "pinyin_kdb_bkg.png": pinyin}


class Glyphs:
    """1-bit glyphs of a face at a size, rendered once for the characters asked."""

    def __init__(self, tool, face, size, characters):
        self.size = size
        # Cells with room below the baseline, so that descenders and "_" stay whole.
        self.cell_width, self.cell_height, self.baseline = size + 4, 2 * size, int(1.2 * size)
        chars = sorted(set(characters))
        codes = "".join(f"{ord(c):X}\n" for c in chars)
        command = [tool, str(face.path), "0", str(self.cell_width), str(self.cell_height), str(self.baseline),
                   str(size)]
        done = subprocess.run(command, input=codes.encode("ascii"), capture_output=True, check=False)
        pitch = (self.cell_width + 7) // 8
        cell = self.cell_height * pitch
        if done.returncode != 0 or len(done.stdout) != cell * len(chars):
            raise SourceError(*face.origin, f"rendering the soft-keyboard labels from {face.path} failed")
        self.cells = {}
        for i, c in enumerate(chars):
            data = done.stdout[i * cell:(i + 1) * cell]
            rows = [[(data[y * pitch + x // 8] >> (7 - x % 8)) & 1 for x in range(self.cell_width)]
                    for y in range(self.cell_height)]
            self.cells[c] = rows

    def ink(self, c):
        """Columns from the first to the last inked one; a space is a third of the size."""
        rows = self.cells[c]
        columns = [x for x in range(self.cell_width) if any(row[x] for row in rows)]
        return (columns[0], columns[-1] + 1) if columns else (0, self.size // 3)

    def width(self, text):
        return sum(self.ink(c)[1] - self.ink(c)[0] for c in text) + max(len(text) - 1, 0)

    def draw(self, canvas, text, cx, cy, colour):
        x = int(round(cx - self.width(text) / 2.0))
        # Capitals and digits stand about 0.72 of the size above the baseline.
        y = int(round(cy + 0.36 * self.size)) - self.baseline
        for c in text:
            first, last = self.ink(c)
            for row_index, row in enumerate(self.cells[c]):
                for column in range(first, last):
                    if row[column]:
                        canvas.blend(x + column - first, y + row_index, colour, 1.0)
            x += last - first + 1


def _labels(keys):
    for _, row in keys:
        for _, _, label in row:
            if isinstance(label, int):
                yield _STRING_KEYS.get(label) or _FUNCTION_LABELS[label]
            else:
                yield label


def _key_face(canvas, tones, left, top, right, bottom, function):
    fill = tones.panel_alt if function else tones.raised
    canvas.shape(round_box(left, top, right, bottom, 3), tones.border, (left, top, right, bottom))
    canvas.shape(round_box(left + 1, top + 1, right - 1, bottom - 1, 2), fill, (left, top, right, bottom))


def _draw_key(canvas, tones, fonts_by_script, row, left, right, label):
    top, bottom = ROW_TOP[row], ROW_TOP[row] + ROW_HEIGHT
    function = isinstance(label, int) and label not in _STRING_KEYS
    _key_face(canvas, tones, left, top, right, bottom, function)
    cx, cy = (left + right) / 2.0, (top + bottom) / 2.0
    if label in (104, 109):
        triangle(canvas, left, top, right - left, bottom - top, tones.text, "left" if label == 104 else "right", 6)
        return
    text = label if isinstance(label, str) else (_STRING_KEYS.get(label) or _FUNCTION_LABELS[label])
    if text.strip():
        if any(ord(c) > 0x7F for c in text):
            glyphs = fonts_by_script["cjk"]
        elif len(text) == 1:
            glyphs = fonts_by_script["latin"]
        else:
            glyphs = fonts_by_script["small"]
            if glyphs.width(text) > right - left - 6:
                glyphs = fonts_by_script["tiny"]
        glyphs.draw(canvas, text, cx, cy, tones.text if not function else tones.text_secondary)


def _background(tones, keys, glyphs, pinyin):
    canvas = Canvas(WIDTH, HEIGHT, tones.panel)
    if pinyin:
        canvas.fill(0, 0, WIDTH, PINYIN_LINES, tones.background)
        canvas.fill(0, PINYIN_LINES - 1, WIDTH, 1, tones.border)
    for row, entries in keys:
        for left, right, label in entries:
            _draw_key(canvas, tones, glyphs, row, left, right, label)
    return canvas


def _mask(tones, width, height):
    """A pressed key: the accent over the face, its rim solid and its middle see-through."""
    canvas = Canvas(width, height)
    canvas.shape(round_box(0, 0, width, height, 3), tones.accent)
    for y in range(2, height - 2):
        for x in range(2, width - 2):
            canvas.pixels[y * width + x][3] *= 0.45
    return canvas


def _caps_overlay(tones, width, height):
    """Caps on: an accent bar along the key's foot."""
    canvas = Canvas(width, height)
    canvas.fill(4, height - 6, width - 8, 3, tones.accent)
    return canvas


def _arrow(colour, direction):
    canvas = Canvas(24, 12)
    triangle(canvas, 0, 0, 24, 12, colour, direction, 6)
    return canvas


def files(sources, rasteriser=None):
    tones = load_tones(sources)
    plan = fonts.load(sources)
    tool = fonts._rasteriser(rasteriser)
    boards = keyboards()
    labels = [text for keys in boards.values() for text in _labels(keys)]
    latin_chars = "".join(t for t in labels if len(t) == 1 and ord(t) < 0x80)
    small_chars = "".join(t for t in labels if len(t) > 1 and all(ord(c) < 0x80 for c in t))
    cjk_chars = "".join(t for t in labels if any(ord(c) > 0x7F for c in t))
    glyphs = {"latin": Glyphs(tool, plan.faces["latin"], LABEL_SIZE, latin_chars),
              "small": Glyphs(tool, plan.faces["latin"], SMALL_LABEL_SIZE, small_chars),
              "tiny": Glyphs(tool, plan.faces["latin"], TINY_LABEL_SIZE, small_chars),
              "cjk": Glyphs(tool, plan.faces["cjk"], SMALL_LABEL_SIZE, cjk_chars)}
    pictures = {name: _background(tones, keys, glyphs, name.startswith("pinyin")) for name, keys in boards.items()}
    pictures["char_key_mask.png"] = _mask(tones, 29, 31)
    pictures["func_key_mask.png"] = _mask(tones, 59, 31)
    pictures["func_key_caps.png"] = _caps_overlay(tones, 29, 31)
    pictures["left_arrow_enbale.png"] = _arrow(tones.text, "left")
    pictures["left_arrow_disable.png"] = _arrow(tones.text_disabled, "left")
    pictures["right_arrow_enable.png"] = _arrow(tones.text, "right")
    pictures["right_arrow_disable.png"] = _arrow(tones.text_disabled, "right")
    return [(f"{DIR}/{name}", png_file(canvas)) for name, canvas in sorted(pictures.items())]
