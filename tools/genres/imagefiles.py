"""Writers of the picture files the toolkit reads: PNG pictures and icon files.

PNG: 8-bit RGB, or RGBA when any pixel is not fully opaque; rows unfiltered,
compressed at a fixed level, no gamma chunk (the loader then assumes the
screen's own gamma), so the bytes depend on the pixels alone.

Icon files: type 1, one image per size, 8 bits per pixel with a palette of 256
entries, the colour image then the 1-bit mask, both bottom row first. The
toolkit draws an icon as (screen AND mask) XOR image, so a clear pixel has
mask bit 1 and colour index 0, which is black.
"""
import struct
import zlib

from .canvas import Canvas

_PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
_COLOUR_RGB, _COLOUR_RGBA = 2, 6


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_png(width, height, rows, alpha):
    """PNG bytes of rows of packed 8-bit pixels (RGB, or RGBA with alpha), top row first."""
    raw = b"".join(b"\x00" + row for row in rows)  # no filter
    header = struct.pack(">IIBBBBB", width, height, 8, _COLOUR_RGBA if alpha else _COLOUR_RGB, 0, 0, 0)
    return (_PNG_SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(raw, 9))
            + _chunk(b"IEND", b""))


def png_file(canvas):
    rows = canvas.rgba_rows()
    alpha = any(a != 255 for row in rows for (_, _, _, a) in row)
    width = 4 if alpha else 3
    packed = [b"".join(bytes(p[:width]) for p in row) for row in rows]
    return encode_png(canvas.width, canvas.height, packed, alpha)


def flat_png(width, height, rgb, overlays=()):
    """An opaque picture of one colour with small canvases put over it at (x, y)."""
    base = bytes(rgb) * width
    rows = [base] * height
    for canvas, x0, y0 in overlays:
        backdrop = Canvas(canvas.width, canvas.height, rgb)
        backdrop.paste(canvas, 0, 0)
        for y, row in enumerate(backdrop.rgba_rows()):
            line = bytearray(rows[y0 + y])
            line[3 * x0:3 * (x0 + canvas.width)] = b"".join(bytes(p[:3]) for p in row)
            rows[y0 + y] = bytes(line)
    return encode_png(width, height, rows, False)


ICON_BITS = 8
_PALETTE_SIZE = 1 << ICON_BITS
_INFO_SIZE = 40
_ENTRY_SIZE = 16


def _xor_row_bytes(width):
    return (width + 3) & ~3


def _mask_row_bytes(width):
    return ((width >> 3) + 3) & ~3


def icon_image(canvas, backdrop):
    """One icon image: pixels at least half covered are opaque, their soft edge blended over 'backdrop'."""
    if canvas.width % 16 or canvas.height % 16 or canvas.width > 255 or canvas.height > 255:
        raise ValueError(f"an icon of {canvas.width} x {canvas.height}: sides are multiples of 16 below 256")
    palette = [(0, 0, 0)]
    index_of = {(0, 0, 0): 0}
    indexes, clear = [], []
    for r, g, b, a in (p for row in canvas.rgba_rows() for p in row):
        if a < 128:
            indexes.append(0)
            clear.append(True)
            continue
        k = a / 255.0
        rgb = tuple(int(c * k + back * (1.0 - k) + 0.5) for c, back in zip((r, g, b), backdrop))
        if rgb not in index_of:
            if len(palette) == _PALETTE_SIZE:
                raise ValueError("an icon needs more than 256 colours")
            index_of[rgb] = len(palette)
            palette.append(rgb)
        indexes.append(index_of[rgb])
        clear.append(False)
    return canvas.width, canvas.height, palette, indexes, clear


def _image_bytes(width, height, palette, indexes, clear):
    xor_row, mask_row = _xor_row_bytes(width), _mask_row_bytes(width)
    xor, mask = bytearray(), bytearray()
    for y in reversed(range(height)):
        row = indexes[y * width:(y + 1) * width]
        xor += bytes(row) + bytes(xor_row - width)
        bits = bytearray(mask_row)
        for x in range(width):
            if clear[y * width + x]:
                bits[x >> 3] |= 0x80 >> (x & 7)
        mask += bits
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    table += bytes(4 * (_PALETTE_SIZE - len(palette)))
    # The header's height counts both the colour image and the mask.
    info = struct.pack("<IiiHHIIiiII", _INFO_SIZE, width, 2 * height, 1, ICON_BITS, 0,
                       len(xor) + len(mask), 0, 0, 0, 0)
    return info + table + bytes(xor) + bytes(mask)


def icon_file(images):
    """An icon file of the given images (from icon_image), in that order."""
    bodies = [_image_bytes(*image) for image in images]
    offset = 6 + _ENTRY_SIZE * len(images)
    directory = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    for (width, height, *_), body in zip(images, bodies):
        # Colour count 0: more than 16 colours.
        directory += struct.pack("<BBBBHHII", width & 0xFF, height & 0xFF, 0, 0, 1, ICON_BITS, len(body), offset)
        offset += len(body)
    return bytes(directory) + b"".join(bodies)
