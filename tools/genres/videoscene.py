"""The picture the live view paints where the cameras' video would be: a 4 x 4 split of quiet,
camera-like scenes (streets, rooms, car parks, corridors), each framed by a thin border and named
A1 to A16 in its upper left corner.

The scenes are muted towards the palette's video colour so that menus over them stay the eye's
first stop. Every detail comes from the tile's index, so the bytes are the same on every run.
"""
import random

from .imagefiles import encode_png

GRID = 4
# The tile names' digits and letter, 5 x 7 cells, '#' drawn.
_FONT = {
    "A": (".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"),
    "0": (".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."),
    "1": ("..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."),
    "2": (".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"),
    "3": ("####.", "....#", "....#", ".###.", "....#", "....#", "####."),
    "4": ("...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."),
    "5": ("#####", "#....", "####.", "....#", "....#", "#...#", ".###."),
    "6": (".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."),
    "7": ("#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."),
    "8": (".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."),
    "9": (".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."),
}


def _mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


class _Tile:
    """A w x h RGB tile as rows of bytes, drawn with boxes and row spans."""

    def __init__(self, w, h, mute, toward):
        self.w, self.h = w, h
        self.rows = [bytearray(3 * w) for _ in range(h)]
        self.mute, self.toward = mute, toward

    def colour(self, rgb):
        return bytes(_mix(rgb, self.toward, self.mute))

    def span(self, y, x0, x1, rgb):
        x0, x1 = max(0, int(x0)), min(self.w, int(x1))
        if 0 <= y < self.h and x1 > x0:
            self.rows[y][3 * x0:3 * x1] = self.colour(rgb) * (x1 - x0)

    def box(self, x0, y0, x1, y1, rgb):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            self.span(y, x0, x1, rgb)

    def gradient(self, y0, y1, top, bottom):
        y0, y1 = int(y0), int(y1)
        for y in range(y0, y1):
            self.span(y, 0, self.w, _mix(top, bottom, (y - y0) / max(1, y1 - y0 - 1)))

    def trapezoid(self, y0, y1, top, bottom, rgb):
        """Rows y0..y1 whose span runs from 'top' (x0, x1) to 'bottom' (x0, x1)."""
        for y in range(int(y0), int(y1)):
            t = (y - y0) / max(1, y1 - y0 - 1)
            self.span(y, top[0] + (bottom[0] - top[0]) * t, top[1] + (bottom[1] - top[1]) * t, rgb)


def _street(t, rng):
    w, h = t.w, t.h
    horizon = int(h * rng.uniform(0.42, 0.5))
    t.gradient(0, horizon, (96, 118, 140), (150, 160, 168))
    x = 0
    while x < w:
        bw = int(w * rng.uniform(0.12, 0.24))
        top = int(horizon * rng.uniform(0.25, 0.75))
        shade = rng.randint(70, 110)
        t.box(x, top, x + bw - 2, horizon, (shade, shade - 6, shade - 12))
        for wy in range(top + 6, horizon - 6, 10):
            for wx in range(x + 5, x + bw - 8, 9):
                if rng.random() < 0.6:
                    t.box(wx, wy, wx + 4, wy + 5, (170, 160, 110) if rng.random() < 0.3 else (58, 64, 72))
        x += bw
    t.gradient(horizon, h, (84, 88, 82), (62, 66, 60))
    mid = w * rng.uniform(0.4, 0.6)
    t.trapezoid(horizon, h, (mid - w * 0.04, mid + w * 0.04), (mid - w * 0.45, mid + w * 0.45), (70, 72, 76))
    for y in range(horizon + 4, h, 14):
        half = 1 + (y - horizon) // 24
        t.box(mid - half, y, mid + half, y + 6, (180, 176, 150))
    for _ in range(rng.randint(1, 3)):
        cy = rng.randint(horizon + (h - horizon) // 3, h - 14)
        cx = rng.randint(w // 8, w - w // 4)
        size = 12 + (cy - horizon) // 3
        body = rng.choice([(120, 40, 40), (50, 70, 110), (150, 150, 150), (40, 40, 44)])
        t.box(cx, cy - size // 3, cx + size, cy + size // 6, body)
        t.box(cx + size // 5, cy - size // 2, cx + size - size // 5, cy - size // 3, _mix(body, (0, 0, 0), 0.3))


def _room(t, rng):
    w, h = t.w, t.h
    floor = int(h * rng.uniform(0.62, 0.7))
    wall = rng.choice([(150, 140, 120), (120, 132, 140), (140, 128, 120), (118, 126, 110)])
    t.gradient(0, floor, _mix(wall, (255, 255, 255), 0.1), _mix(wall, (0, 0, 0), 0.15))
    t.gradient(floor, h, (110, 90, 70), (84, 66, 52))
    wx = int(w * rng.uniform(0.08, 0.45))
    t.box(wx, h * 0.16, wx + w * 0.3, h * 0.48, (70, 74, 80))
    t.box(wx + 3, h * 0.16 + 3, wx + w * 0.3 - 3, h * 0.48 - 3, (160, 186, 206))
    t.box(wx + w * 0.15 - 1, h * 0.16, wx + w * 0.15 + 1, h * 0.48, (70, 74, 80))
    dx = int(w * 0.74) if wx < w * 0.4 else int(w * 0.1)
    t.box(dx, h * 0.22, dx + w * 0.14, floor, (96, 72, 52))
    t.box(dx + w * 0.11, h * 0.45, dx + w * 0.125, h * 0.5, (190, 170, 90))
    tx = int(w * rng.uniform(0.3, 0.5))
    t.box(tx, floor - h * 0.08, tx + w * 0.3, floor - h * 0.05, (72, 56, 44))
    t.box(tx + 4, floor - h * 0.05, tx + 8, floor + h * 0.12, (60, 46, 36))
    t.box(tx + w * 0.3 - 8, floor - h * 0.05, tx + w * 0.3 - 4, floor + h * 0.12, (60, 46, 36))


def _car_park(t, rng):
    w, h = t.w, t.h
    top = int(h * 0.18)
    t.gradient(0, top, (110, 120, 126), (128, 134, 136))
    t.gradient(top, h, (88, 90, 92), (70, 72, 74))
    rows = (top + (h - top) * 0.2, top + (h - top) * 0.62)
    for ry in rows:
        bay = w // 6
        for i in range(7):
            t.box(i * bay - 1, ry, i * bay + 1, ry + (h - top) * 0.3, (200, 200, 190))
            if i < 6 and rng.random() < 0.65:
                body = rng.choice([(130, 40, 40), (46, 64, 104), (160, 160, 160), (36, 38, 42), (120, 110, 70)])
                x0 = i * bay + bay * 0.18
                t.box(x0, ry + 6, x0 + bay * 0.64, ry + (h - top) * 0.27, body)
                t.box(x0 + 4, ry + 12, x0 + bay * 0.64 - 4, ry + 22, _mix(body, (200, 220, 230), 0.5))
    for i in range(3):
        x = rng.randint(0, w - 10)
        t.box(x, 0, x + 4, top, (60, 62, 66))


def _corridor(t, rng):
    w, h = t.w, t.h
    tone = rng.choice([(150, 150, 140), (128, 136, 146), (146, 136, 126)])
    t.gradient(0, h, _mix(tone, (255, 255, 255), 0.05), _mix(tone, (0, 0, 0), 0.3))
    cx, cy = w * rng.uniform(0.42, 0.58), h * 0.45
    far = (cx - w * 0.12, cy - h * 0.14, cx + w * 0.12, cy + h * 0.14)
    t.trapezoid(far[3], h, (far[0], far[2]), (-w * 0.2, w * 1.2), (96, 96, 92))
    t.trapezoid(0, far[1], (-w * 0.2, w * 1.2), (far[0], far[2]), _mix(tone, (255, 255, 255), 0.15))
    t.box(far[0], far[1], far[2], far[3], _mix(tone, (0, 0, 0), 0.45))
    for i in range(3):
        y = far[1] * (i + 1) / 4
        half = (w * 0.6) * (1 - (i + 1) / 4) + w * 0.1
        t.box(cx - half * 0.3, y, cx + half * 0.3, y + 3, (230, 228, 210))
    for side in (-1, 1):
        x = cx + side * w * 0.3
        t.box(min(x, x + side * w * 0.08), h * 0.3, max(x, x + side * w * 0.08), h * 0.78, (92, 72, 56))


_KINDS = (_street, _room, _car_park, _corridor)


def _label(t, text, scale, colour, plate):
    glyph_w, glyph_h = 5 * scale, 7 * scale
    width = len(text) * (glyph_w + scale) - scale
    x0, y0 = 3 * scale, 3 * scale
    pad = 2 * scale
    t.box(x0 - pad, y0 - pad, x0 + width + pad, y0 + glyph_h + pad, plate)
    for i, ch in enumerate(text):
        gx = x0 + i * (glyph_w + scale)
        for row, bits in enumerate(_FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "#":
                    t.box(gx + col * scale, y0 + row * scale, gx + (col + 1) * scale, y0 + (row + 1) * scale,
                          colour)


def _tile(index, w, h, tones, scale):
    rng = random.Random(1000 + index)
    t = _Tile(w, h, 0.45, tones.video)
    _KINDS[(index + index // GRID) % len(_KINDS)](t, rng)
    t.mute = 0.0
    _label(t, f"A{index + 1}", scale, tones.text, _mix(tones.video, tones.background, 0.5))
    for y in (0, h - 1):
        t.span(y, 0, w, tones.border)
    for y in range(h):
        t.span(y, 0, 1, tones.border)
        t.span(y, w - 1, w, tones.border)
    return t.rows


def video_png(width, height, tones, scale):
    """The split picture, width x height, whose tiles are a quarter of each side."""
    tw, th = width // GRID, height // GRID
    rows = [bytearray(3 * width) for _ in range(height)]
    for index in range(GRID * GRID):
        gx, gy = index % GRID, index // GRID
        for y, row in enumerate(_tile(index, tw, th, tones, scale)):
            rows[gy * th + y][3 * gx * tw:3 * (gx + 1) * tw] = row
    return encode_png(width, height, [bytes(r) for r in rows], False)
