"""The line a TrueType face declares, fitted to the glyphs it is used for.

The toolkit takes a face's ascent and descent from its horizontal header
(hhea), and every row, caption and list entry is as tall as that line. A face
may declare a line much taller than any glyph the tree draws with it (the
thai face's is half as tall again as its Thai glyphs with their marks); its
copy then declares the highest and lowest ink of the glyphs its charset
maps, so rows are as tall as the text needs.
"""
import struct

from .errors import SourceError


def _tables(data):
    count = struct.unpack_from(">H", data, 4)[0]
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack_from(">4sIII", data, 12 + 16 * i)
        tables[tag] = (offset, length)
    return tables


def _cmap_format4(data, tables):
    """A function from code point to glyph index, from the Windows Unicode cmap."""
    base = tables[b"cmap"][0]
    for i in range(struct.unpack_from(">H", data, base + 2)[0]):
        platform, encoding, offset = struct.unpack_from(">HHI", data, base + 4 + 8 * i)
        at = base + offset
        if platform != 3 or encoding != 1 or struct.unpack_from(">H", data, at)[0] != 4:
            continue
        segments = struct.unpack_from(">H", data, at + 6)[0] // 2
        ends = struct.unpack_from(f">{segments}H", data, at + 14)
        starts_at = at + 16 + 2 * segments
        starts = struct.unpack_from(f">{segments}H", data, starts_at)
        deltas = struct.unpack_from(f">{segments}h", data, starts_at + 2 * segments)
        ranges_at = starts_at + 4 * segments
        ranges = struct.unpack_from(f">{segments}H", data, ranges_at)

        def glyph(code):
            for k in range(segments):
                if not starts[k] <= code <= ends[k]:
                    continue
                if ranges[k] == 0:
                    return (code + deltas[k]) & 0xFFFF
                index = struct.unpack_from(">H", data, ranges_at + 2 * k + ranges[k] + 2 * (code - starts[k]))[0]
                return (index + deltas[k]) & 0xFFFF if index else 0
            return 0
        return glyph
    return None


def _glyph_extent(data, tables, glyph):
    """(yMin, yMax) of a glyph's outline, None for an empty glyph."""
    long_offsets = struct.unpack_from(">h", data, tables[b"head"][0] + 50)[0]
    loca = tables[b"loca"][0]
    if long_offsets:
        start, end = struct.unpack_from(">II", data, loca + 4 * glyph)
    else:
        start, end = (2 * v for v in struct.unpack_from(">HH", data, loca + 2 * glyph))
    if start == end:
        return None
    _, y_min, _, y_max = struct.unpack_from(">hhhh", data, tables[b"glyf"][0] + start + 2)
    return y_min, y_max


def fitted(data, codec, smallest_size, origin):
    """The face's bytes with hhea's ascender and descender set to the ink of the
    glyphs the single-byte charset's codec maps bytes 0x20 to 0xFF to. The
    toolkit's descent is one pixel short of a fractional descender's ink, so
    the descender goes one pixel further at the smallest size, and so at
    every size."""
    tables = _tables(data)
    glyph = _cmap_format4(data, tables) if b"cmap" in tables else None
    if not glyph or not all(tag in tables for tag in (b"hhea", b"head", b"loca", b"glyf")):
        raise SourceError(*origin, "the face has no Unicode cmap or no outlines whose extent could be read")
    glyphs = {glyph(ord(c)) for c in bytes(range(0x20, 0x100)).decode(codec, errors="ignore")} - {0}
    extents = [e for e in (_glyph_extent(data, tables, g) for g in glyphs) if e]
    if not extents:
        raise SourceError(*origin, "the face maps none of its charset's characters")
    ascender = max(top for _, top in extents)
    units_per_em = struct.unpack_from(">H", data, tables[b"head"][0] + 18)[0]
    one_pixel = -(-units_per_em // smallest_size)  # at the smallest size, rounded up
    descender = min(0, min(bottom for bottom, _ in extents)) - one_pixel
    out = bytearray(data)
    struct.pack_into(">hh", out, tables[b"hhea"][0] + 4, ascender, descender)
    return bytes(out)
