"""A small raster for drawing the look's pictures: straight-alpha RGBA pixels.

Shapes are given as signed distance functions (negative inside, in pixels);
a pixel's coverage is taken at its centre as clamp(0.5 - distance), which
anti-aliases edges at any angle without supersampling. Axis-aligned boxes on
whole pixels stay exact, so frames and separators are crisp.
"""
import math


def _clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


class Canvas:
    def __init__(self, width, height, colour=None):
        """A width x height picture, filled with an opaque colour or clear."""
        if width <= 0 or height <= 0:
            raise ValueError(f"a picture of {width} x {height}")
        self.width, self.height = width, height
        rgb = colour or (0, 0, 0)
        alpha = 1.0 if colour else 0.0
        self.pixels = [[rgb[0], rgb[1], rgb[2], alpha] for _ in range(width * height)]

    # -- compositing ------------------------------------------------------

    def blend(self, x, y, colour, alpha):
        """Puts colour over the pixel with the given coverage (0 to 1)."""
        if alpha <= 0.0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        p = self.pixels[y * self.width + x]
        if alpha >= 1.0 or p[3] <= 0.0:
            if alpha >= 1.0:
                p[0], p[1], p[2], p[3] = colour[0], colour[1], colour[2], 1.0
            else:
                p[0], p[1], p[2], p[3] = colour[0], colour[1], colour[2], alpha
            return
        out = alpha + p[3] * (1.0 - alpha)
        keep = p[3] * (1.0 - alpha)
        for i in range(3):
            p[i] = (colour[i] * alpha + p[i] * keep) / out
        p[3] = out

    def clear(self, x, y):
        """Makes a pixel fully transparent; clear pixels are black, so that a colour key taken
        from one of them never matches a drawn pixel."""
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = [0, 0, 0, 0.0]

    def fill(self, x, y, w, h, colour, alpha=1.0):
        """An axis-aligned box on whole pixels."""
        for yy in range(max(0, y), min(self.height, y + h)):
            for xx in range(max(0, x), min(self.width, x + w)):
                self.blend(xx, yy, colour, alpha)

    def frame(self, x, y, w, h, colour, thickness=1):
        """The outline of a box, 'thickness' pixels wide, inside it."""
        t = thickness
        self.fill(x, y, w, t, colour)
        self.fill(x, y + h - t, w, t, colour)
        self.fill(x, y + t, t, h - 2 * t, colour)
        self.fill(x + w - t, y + t, t, h - 2 * t, colour)

    def shape(self, distance, colour, box=None):
        """Paints where distance(x, y) < 0, edges anti-aliased; 'box' (x0, y0, x1, y1) bounds the work."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        x0, y0 = max(0, int(math.floor(x0)) - 1), max(0, int(math.floor(y0)) - 1)
        x1, y1 = min(self.width, int(math.ceil(x1)) + 1), min(self.height, int(math.ceil(y1)) + 1)
        for y in range(y0, y1):
            for x in range(x0, x1):
                cover = _clamp01(0.5 - distance(x + 0.5, y + 0.5))
                if cover > 0.0:
                    self.blend(x, y, colour, cover)

    def cut(self, distance, box=None):
        """Makes the pixels where distance < 0 transparent (coverage taken off the alpha)."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        for y in range(max(0, int(y0) - 1), min(self.height, int(math.ceil(y1)) + 1)):
            for x in range(max(0, int(x0) - 1), min(self.width, int(math.ceil(x1)) + 1)):
                cover = _clamp01(0.5 - distance(x + 0.5, y + 0.5))
                if cover > 0.0:
                    p = self.pixels[y * self.width + x]
                    p[3] *= 1.0 - cover
                    if p[3] <= 0.0:
                        p[:] = [0, 0, 0, 0.0]

    def paste(self, other, x, y):
        """Puts another canvas over this one at (x, y)."""
        for yy in range(other.height):
            for xx in range(other.width):
                p = other.pixels[yy * other.width + xx]
                self.blend(x + xx, y + yy, p, p[3])

    # -- reading out ------------------------------------------------------

    def rgba_rows(self):
        """Rows of 8-bit (r, g, b, a) tuples, top row first."""
        w = self.width
        return [[(int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a * 255.0 + 0.5))
                 for r, g, b, a in self.pixels[y * w:(y + 1) * w]] for y in range(self.height)]


# -- signed distances (negative inside) -----------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    """A circle's outline, centred on radius r."""
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2.0


def round_box(x0, y0, x1, y1, r):
    """The box from (x0, y0) to (x1, y1) with corners rounded by r."""
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - r, (y1 - y0) / 2.0 - r

    def distance(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r
    return distance


def segment(ax, ay, bx, by):
    """Distance to the segment from a to b."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def distance(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - t * dx, y - ay - t * dy)
    return distance


def stroke(points, width):
    """A polyline with round joins and caps."""
    parts = [segment(*points[i], *points[i + 1]) for i in range(len(points) - 1)]
    half = width / 2.0
    return lambda x, y: min(part(x, y) for part in parts) - half


def polygon(points):
    """A convex polygon, in either winding."""
    n = len(points)
    area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1] for i in range(n))
    sign = 1.0 if area > 0 else -1.0
    edges = []
    for i in range(n):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
        length = math.hypot(bx - ax, by - ay)
        # Outward normal for the polygon's winding.
        edges.append((ax, ay, sign * (by - ay) / length, -sign * (bx - ax) / length))
    return lambda x, y: max((x - ax) * nx + (y - ay) * ny for ax, ay, nx, ny in edges)


def subtract(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def bounds(points, margin=0.0):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs) - margin, min(ys) - margin, max(xs) + margin, max(ys) + margin
