"""The system cursors: guiRes/cursors/<name>.cursor to cursor/<name>.cur, and [cursorinfo].

A source gives the cursor's system index, its hot spot and its 32 x 32 picture
as a grid of characters:

    index   = 0
    hotspot = 0, 0
    colour r = red        (optional: a character for one of the 16 standard colours)

    X...............................
    XoX.............................
    ... (32 rows of 32 characters)

'.' lets the screen show through, 'X' is black, 'o' is white. A cursor that
uses a colour character is written with 4 bits per pixel, any other with 1.
"""
import re
import struct
from dataclasses import dataclass

from .errors import SourceError

DIR = "cursor"
# The toolkit runs in build/bin, beside the tree's guiRes/tarsaRes.
CURSOR_PATH = f"../guiRes/tarsaRes/{DIR}/"
SIZE = 32
MAX_CURSORS = 21
SECTION = "cursorinfo"

# The 16 standard colours of 4-bit cursors, in index order; the toolkit maps
# a nibble to these and ignores the file's own colour table.
STANDARD_COLOURS = (
    ("black", (0, 0, 0)), ("maroon", (128, 0, 0)), ("green", (0, 128, 0)),
    ("olive", (128, 128, 0)), ("navy", (0, 0, 128)), ("purple", (128, 0, 128)),
    ("teal", (0, 128, 128)), ("silver", (192, 192, 192)), ("grey", (128, 128, 128)),
    ("red", (255, 0, 0)), ("lime", (0, 255, 0)), ("yellow", (255, 255, 0)),
    ("blue", (0, 0, 255)), ("fuchsia", (255, 0, 255)), ("aqua", (0, 255, 255)),
    ("white", (255, 255, 255)),
)
_COLOUR_INDEX = {name: index for index, (name, _) in enumerate(STANDARD_COLOURS)}

SHOW_THROUGH, BLACK, WHITE = ".", "X", "o"
_FIXED = {BLACK: _COLOUR_INDEX["black"], WHITE: _COLOUR_INDEX["white"]}
_NAME = re.compile(r"^[a-z][a-z0-9_]*$")
_KEY_LINE = re.compile(r"^([^=]*?)\s*=\s*(.*)$")
_COLOUR_KEY = re.compile(r"^colour\s+(\S+)$")
_NUMBER = re.compile(r"^[0-9]+$")
_NOT_A_COLOUR_CHAR = set(SHOW_THROUGH + BLACK + WHITE + "#;=")

_MASK_ROW_BYTES = SIZE // 8
_INFO_SIZE = 40
_IMAGE_OFFSET = 22  # the 6-byte file header and the one 16-byte image entry


@dataclass
class CursorSource:
    name: str
    path: object
    index: int
    index_line: int
    hot_x: int
    hot_y: int
    rows: list        # 32 strings of 32 grid characters, top row first
    colours: dict     # grid character -> standard colour index

    @property
    def bits(self):
        return 4 if self.colours else 1


class _Reader:
    """Reads one source: key lines, then the grid."""

    def __init__(self, path):
        self.path = path
        self.keys = {}      # key -> (value, line)
        self.rows = []      # (text, line)

    def error(self, line, message):
        return SourceError(self.path, line, message)

    def read(self, text):
        for number, raw in enumerate(text.splitlines(), start=1):
            line = raw.rstrip()
            if not line.strip() or line.lstrip()[0] in "#;":
                continue
            match = _KEY_LINE.match(line.strip()) if "=" in line else None
            if match:
                if self.rows:
                    raise self.error(number, "a key line after the grid; keys come first")
                key = " ".join(match.group(1).split())
                if key in self.keys:
                    raise self.error(number, f"key '{key}' given twice")
                self.keys[key] = (match.group(2).strip(), number)
            else:
                self.rows.append((line, number))
        return self


def _number_pair(reader, key, low, high):
    value, line = reader.keys[key]
    parts = [p.strip() for p in value.split(",")]
    if len(parts) != 2 or not all(_NUMBER.match(p) for p in parts) or \
            not all(low <= int(p) <= high for p in parts):
        raise reader.error(line, f"{key} '{value}' must be two integers x, y from {low} to {high}")
    return int(parts[0]), int(parts[1])


def _index(reader):
    value, line = reader.keys["index"]
    if not _NUMBER.match(value) or int(value) >= MAX_CURSORS:
        raise reader.error(line, f"index '{value}' must be a system cursor number from 0 to {MAX_CURSORS - 1}")
    return int(value), line


def _colours(reader):
    colours = {}
    for key, (value, line) in reader.keys.items():
        match = _COLOUR_KEY.match(key)
        if not match:
            if key not in ("index", "hotspot"):
                raise reader.error(line, f"unknown key '{key}'")
            continue
        char = match.group(1)
        if len(char) != 1 or char in _NOT_A_COLOUR_CHAR or not char.isprintable() or not char.isascii():
            raise reader.error(line, f"'{char}' cannot name a colour: one ASCII character other than "
                                     f"'{SHOW_THROUGH}', '{BLACK}', '{WHITE}', '#', ';' and '='")
        if value not in _COLOUR_INDEX:
            raise reader.error(line, f"'{value}' is not a standard colour ({', '.join(_COLOUR_INDEX)})")
        colours[char] = (_COLOUR_INDEX[value], line)
    return colours


def _grid(reader, colours):
    if len(reader.rows) != SIZE:
        line = reader.rows[SIZE][1] if len(reader.rows) > SIZE else None
        raise reader.error(line, f"the grid has {len(reader.rows)} rows, not {SIZE}")
    legend = set(SHOW_THROUGH + BLACK + WHITE) | set(colours)
    for text, line in reader.rows:
        if len(text) != SIZE:
            raise reader.error(line, f"a grid row has {len(text)} characters, not {SIZE}")
        for column, char in enumerate(text):
            if char not in legend:
                raise reader.error(line, f"'{char}' in column {column} is not in the legend "
                                         f"('{SHOW_THROUGH}', '{BLACK}', '{WHITE}' or a colour key)")
    used = set("".join(text for text, _ in reader.rows))
    for char, (_, line) in colours.items():
        if char not in used:
            raise reader.error(line, f"colour '{char}' is not used in the grid")
    return [text for text, _ in reader.rows]


def load_cursor(path):
    name = path.stem
    if not _NAME.match(name) or len(name) > 200:
        raise SourceError(path, None, "a cursor file is named <name>.cursor, the name in a-z 0-9 _")
    try:
        text = path.read_bytes().decode("utf-8")
    except OSError as e:
        raise SourceError(path, None, f"cannot read: {e.strerror}") from None
    except UnicodeDecodeError as e:
        raise SourceError(path, None, f"not UTF-8 text (byte {e.start})") from None
    reader = _Reader(path).read(text)
    for key in ("index", "hotspot"):
        if key not in reader.keys:
            raise SourceError(path, None, f"missing key '{key}'")
    colours = _colours(reader)
    index, index_line = _index(reader)
    hot_x, hot_y = _number_pair(reader, "hotspot", 0, SIZE - 1)
    rows = _grid(reader, colours)
    return CursorSource(name, path, index, index_line, hot_x, hot_y, rows,
                        {char: colour for char, (colour, _) in colours.items()})


def load_cursors(sources):
    """The cursor sources in system index order; the indexes run 0, 1, 2, ... without a gap."""
    folder = sources / "cursors"
    cursors = [load_cursor(path) for path in sorted(folder.glob("*.cursor"))]
    by_index = {}
    for cursor in cursors:
        if cursor.index in by_index:
            raise SourceError(cursor.path, cursor.index_line,
                              f"index {cursor.index} is taken by {by_index[cursor.index].path.name} too")
        by_index[cursor.index] = cursor
    for index in range(len(cursors)):
        if index not in by_index:
            raise SourceError(folder, None, f"no cursor has index {index}; the indexes run from 0 without a gap")
    return [by_index[index] for index in range(len(cursors))]


def _rows_bottom_first(cursor, pack):
    return b"".join(pack(row) for row in reversed(cursor.rows))


def _mono_row(row, is_set):
    value = 0
    for char in row:
        value = value << 1 | (1 if is_set(char) else 0)
    return value.to_bytes(_MASK_ROW_BYTES, "big")


def _nibble_row(row, colours):
    indexes = [colours.get(char, _FIXED.get(char, 0)) for char in row]
    return bytes(indexes[i] << 4 | indexes[i + 1] for i in range(0, SIZE, 2))


def _colour_table(bits):
    if bits == 1:
        rgbs = [STANDARD_COLOURS[0][1], STANDARD_COLOURS[15][1]]
    else:
        rgbs = [rgb for _, rgb in STANDARD_COLOURS]
    return b"".join(bytes((b, g, r, 0)) for r, g, b in rgbs)


def cursor_file(cursor):
    """The .cur bytes: one 32 x 32 image of type 2, the XOR image then the AND mask, bottom row first."""
    if cursor.bits == 1:
        xor = _rows_bottom_first(cursor, lambda row: _mono_row(row, lambda c: c == WHITE))
    else:
        xor = _rows_bottom_first(cursor, lambda row: _nibble_row(row, cursor.colours))
    mask = _rows_bottom_first(cursor, lambda row: _mono_row(row, lambda c: c == SHOW_THROUGH))
    pixels = xor + mask
    table = _colour_table(cursor.bits)
    # The picture's height counts both images, as the icon-resource layout has it.
    info = struct.pack("<IiiHHIIiiII", _INFO_SIZE, SIZE, 2 * SIZE, 1, cursor.bits, 0, len(pixels), 0, 0, 0, 0)
    image = info + table + pixels
    header = struct.pack("<HHHBBBBHHII", 0, 2, 1, SIZE, SIZE, 1 << cursor.bits, 0,
                         cursor.hot_x, cursor.hot_y, len(image), _IMAGE_OFFSET)
    return header + image


def file_name(cursor):
    return f"{cursor.name}.cur"


def files(sources):
    return [(f"{DIR}/{file_name(c)}", cursor_file(c)) for c in load_cursors(sources)]


def write(etc, sources):
    cursors = load_cursors(sources)
    out = etc.section(SECTION)
    out.add("cursorpath", CURSOR_PATH)
    out.add("cursornumber", str(len(cursors)))
    for cursor in cursors:
        out.add(f"cursor{cursor.index}", file_name(cursor), (cursor.path, cursor.index_line))
