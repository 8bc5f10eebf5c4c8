"""The glyph order of the double-byte charsets: where a raw bitmap font file
keeps the glyph of each character.

The toolkit finds a character's glyph at its charset's glyph index, so a raw
font holds exactly the charset's number of glyphs, position i for the bytes
that give index i. Positions no character takes stay empty.
"""
from functools import cache

from .languages import CHARSETS


def _ninety_four(index):
    return bytes((0xA1 + index // 94, 0xA1 + index % 94))


def _shift_jis(index):
    row, cell = divmod(index, 189)
    lead = 0x81 + row if row < 31 else 0xE0 + row - 31
    return bytes((lead, 0x40 + cell))


def _big5(index):
    row, cell = divmod(index, 157)
    return bytes((0xA1 + row, 0x40 + cell if cell < 63 else 0x62 + cell))


# charset: (number of glyphs, the bytes at a glyph index)
ORDERS = {
    "GB2312-0": (8178, _ninety_four),
    "EUC-KR": (8836, _ninety_four),
    "JISX0208-1": (8694, _shift_jis),
    "BIG5": (13973, _big5),
}


def glyph_count(charset):
    return ORDERS[charset][0]


@cache
def code_points(charset):
    """The Unicode character at each glyph index, or None where the charset has none."""
    count, to_bytes = ORDERS[charset]
    codec = CHARSETS[charset].codec
    points = []
    for index in range(count):
        try:
            text = to_bytes(index).decode(codec)
        except UnicodeDecodeError:
            text = ""
        points.append(ord(text) if len(text) == 1 else None)
    return tuple(points)
