"""An RGBA canvas painted with signed-distance shapes (one sample per pixel, analytic
anti-aliasing: coverage = 0.5 - distance, clamped)."""
import math


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def rgb(hexcode, a=1.0):
    """'#rrggbb' -> (r, g, b, a) floats."""
    h = hexcode.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, a)


def shade(c, f, a=None):
    """Scales a colour towards black (f < 1) or white (f > 1)."""
    r, g, b, ca = c
    if f <= 1.0:
        out = (r * f, g * f, b * f)
    else:
        t = f - 1.0
        out = (r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t)
    return (clamp01(out[0]), clamp01(out[1]), clamp01(out[2]), ca if a is None else a)


def mix(c1, c2, t):
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(4))


def hsv(h, s, v, a=1.0):
    h = (h % 360.0) / 60.0
    i = int(h)
    f = h - i
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]
    return (r, g, b, a)


class Canvas:
    """Premultiplied RGBA floats; (0, 0) is the top-left pixel corner, y grows down."""

    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.px = [0.0] * (width * height * 4)

    def fill(self, sdf, paint, bbox=None, soft=1.0):
        """Paints where sdf(x, y) < 0. paint: a colour tuple or a function (x, y) -> colour.
        soft widens the anti-aliased edge (pixels), for glows."""
        x0, y0, x1, y1 = bbox if bbox else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        const = not callable(paint)
        px = self.px
        inv = 1.0 / soft
        for y in range(y0, y1):
            cy = y + 0.5
            row = y * self.w
            for x in range(x0, x1):
                cx = x + 0.5
                d = sdf(cx, cy)
                cov = 0.5 - d * inv
                if cov <= 0.0:
                    continue
                if cov > 1.0:
                    cov = 1.0
                r, g, b, a = paint if const else paint(cx, cy)
                a *= cov
                if a <= 0.0:
                    continue
                i = (row + x) * 4
                k = 1.0 - a
                px[i] = r * a + px[i] * k
                px[i + 1] = g * a + px[i + 1] * k
                px[i + 2] = b * a + px[i + 2] * k
                px[i + 3] = a + px[i + 3] * k

    def fill_rect(self, x0, y0, x1, y1, paint):
        self.fill(lambda x, y: -1.0, paint, (x0, y0, x1, y1))

    def to_rgba_bytes(self):
        out = bytearray(self.w * self.h * 4)
        px = self.px
        for i in range(0, len(px), 4):
            a = px[i + 3]
            if a <= 0.0:
                continue
            inv = 1.0 / a
            out[i] = int(clamp01(px[i] * inv) * 255 + 0.5)
            out[i + 1] = int(clamp01(px[i + 1] * inv) * 255 + 0.5)
            out[i + 2] = int(clamp01(px[i + 2] * inv) * 255 + 0.5)
            out[i + 3] = int(clamp01(a) * 255 + 0.5)
        return out


# ---- signed distance functions (negative inside) ----

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    # Approximate but smooth enough for highlights.
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * min(rx, ry)


def box(cx, cy, hw, hh, radius=0.0):
    def f(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius
    return f


def segment(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9

    def f(x, y):
        t = clamp01(((x - ax) * dx + (y - ay) * dy) / ll)
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - r
    return f


def polygon(points):
    pts = list(points)
    n = len(pts)

    def f(x, y):
        d = float("inf")
        inside = False
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            ll = ex * ex + ey * ey or 1e-9
            t = clamp01((wx * ex + wy * ey) / ll)
            dd = math.hypot(wx - ex * t, wy - ey * t)
            if dd < d:
                d = dd
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return -d if inside else d
    return f


def regular(cx, cy, r, n, rot_deg=-90.0):
    pts = []
    for i in range(n):
        a = math.radians(rot_deg + 360.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star_points(cx, cy, r_out, r_in, n, rot_deg=-90.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot_deg + 180.0 * i / n)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def grow(sdf, amount):
    """Positive amount grows the shape (and rounds its corners)."""
    return lambda x, y: sdf(x, y) - amount


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def ring(sdf, width):
    return lambda x, y: abs(sdf(x, y)) - width * 0.5


def rotate_pts(points, cx, cy, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


# ---- paints ----

def linear(c_top, c_bottom, y0, y1):
    span = (y1 - y0) or 1.0
    return lambda x, y: mix(c_top, c_bottom, clamp01((y - y0) / span))


def lit(base, cx, cy, radius):
    """Body shading: bright towards the top-left, dark towards the bottom-right."""
    light = shade(base, 1.45)
    dark = shade(base, 0.62)

    def p(x, y):
        t = clamp01(((x - cx) * 0.55 + (y - cy) * 0.85) / (radius * 1.6) + 0.5)
        return mix(base, dark, (t - 0.5) * 2.0) if t > 0.5 else mix(light, base, t * 2.0)
    return p


def draw_outlined(cv, sdf, body_paint, outline_colour, width=3.0, bbox=None):
    cv.fill(grow(sdf, width), outline_colour, bbox)
    cv.fill(sdf, body_paint, bbox)


def gloss(cv, cx, cy, rx, ry, alpha=0.55):
    cv.fill(ellipse(cx, cy, rx, ry), (1.0, 1.0, 1.0, alpha))
