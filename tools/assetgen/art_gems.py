"""Gems: one shape and colour per gem colour, and clear marks for the special kinds."""
import math
from .canvas import (Canvas, rgb, shade, hsv, circle, box, polygon, regular, star_points,
                     grow, segment, union, ring, lit, gloss, ellipse, rotate_pts)

# Colour and silhouette per gem colour: told apart by shape as well as by hue.
GEM_COLOURS = {
    "red": "#e8283a",
    "green": "#2fbf3f",
    "blue": "#2a74f0",
    "yellow": "#ffd21f",
    "purple": "#a63fe0",
    "orange": "#ff8a14",
    "pink": "#ff6fb4",
    "white": "#eeeeee",
    "cyan": "#27d3e0",
    "brown": "#9a5b2c",
}
GEM_SHAPES = {
    "red": "circle", "green": "square", "blue": "diamond", "yellow": "star",
    "purple": "hexagon", "orange": "triangle", "pink": "heart", "cyan": "drop",
}


def colour_of(name):
    if name in GEM_COLOURS:
        return rgb(GEM_COLOURS[name])
    h = sum(ord(c) * 37 for c in name) % 360
    return hsv(h, 0.7, 0.9)


def gem_shape(kind, s):
    """SDF of a gem silhouette in an s x s cell."""
    c = s / 2.0
    r = s * 0.41
    if kind == "circle":
        return circle(c, c, r)
    if kind == "square":
        return box(c, c, r * 0.86, r * 0.86, r * 0.28)
    if kind == "diamond":
        return grow(polygon([(c, c - r * 1.02), (c + r * 0.92, c), (c, c + r * 1.02), (c - r * 0.92, c)]), s * 0.04)
    if kind == "star":
        return grow(polygon(star_points(c, c + s * 0.02, r * 1.05, r * 0.55, 5)), s * 0.035)
    if kind == "hexagon":
        return grow(polygon(regular(c, c, r * 0.98, 6, -90)), s * 0.03)
    if kind == "triangle":
        return grow(polygon([(c, c - r * 0.95), (c + r * 1.0, c + r * 0.8), (c - r * 1.0, c + r * 0.8)]), s * 0.07)
    if kind == "heart":
        lobe = r * 0.52
        return union(circle(c - lobe * 0.82, c - r * 0.22, lobe), circle(c + lobe * 0.82, c - r * 0.22, lobe),
                     grow(polygon([(c - r * 0.92, c - r * 0.05), (c + r * 0.92, c - r * 0.05), (c, c + r * 0.9)]), s * 0.02))
    if kind == "drop":
        return union(circle(c, c + r * 0.25, r * 0.72), grow(polygon([(c, c - r), (c + r * 0.6, c + r * 0.05), (c - r * 0.6, c + r * 0.05)]), s * 0.02))
    return grow(polygon(regular(c, c, r, 8, -67.5)), s * 0.02)


def draw_gem_body(cv, name, shape=None):
    s = cv.w
    base = colour_of(name)
    sdf = gem_shape(shape or GEM_SHAPES.get(name, "octagon"), s)
    cv.fill(grow(sdf, s * 0.035), shade(base, 0.38))
    cv.fill(sdf, lit(base, s / 2.0, s / 2.0, s * 0.4))
    # inner facet ring and gloss for a jewel look
    cv.fill(ring(grow(sdf, -s * 0.09), s * 0.025), shade(base, 1.3, 0.45))
    gloss(cv, s * 0.38, s * 0.32, s * 0.13, s * 0.08, 0.6)
    cv.fill(circle(s * 0.33, s * 0.3, s * 0.03), (1, 1, 1, 0.9))


def _outlined(cv, sdf, fill=(1, 1, 1, 1), edge=(0.08, 0.08, 0.12, 0.95), width=2.5):
    cv.fill(grow(sdf, width), edge)
    cv.fill(sdf, fill)


def _arrow(cx, cy, ang_deg, length, shaft, head, s):
    """A straight arrow from (cx, cy) towards angle ang (degrees, y up)."""
    a = math.radians(ang_deg)
    dx, dy = math.cos(a), -math.sin(a)
    tip = (cx + dx * length, cy + dy * length)
    base = (cx + dx * (length - head * 1.1), cy + dy * (length - head * 1.1))
    nx, ny = -dy, dx
    tri = polygon([tip, (base[0] + nx * head, base[1] + ny * head), (base[0] - nx * head, base[1] - ny * head)])
    return union(segment(cx - dx * length * 0.2, cy - dy * length * 0.2, base[0], base[1], shaft), tri)


def draw_row_mark(cv, vertical):
    s = cv.w
    c = s / 2.0
    ang = 90 if vertical else 0
    mark = union(_arrow(c, c, ang, s * 0.44, s * 0.055, s * 0.13, s), _arrow(c, c, ang + 180, s * 0.44, s * 0.055, s * 0.13, s))
    _outlined(cv, mark)


def draw_gun_mark(cv, angle):
    """angle: degrees, y up (90 = pointing up)."""
    s = cv.w
    c = s / 2.0
    _outlined(cv, union(_arrow(c, c, angle, s * 0.45, s * 0.06, s * 0.15, s), circle(c, c, s * 0.1)))


def draw_bomb_mark(cv, kind):
    """Bombs carry a countdown the board writes in black at 30 % of the cell's height
    (from the bottom), so a light dial sits there: inside a dark bomb (bom1) or a
    spiked mine (bom2)."""
    s = cv.w
    c = s / 2.0
    dy = s * 0.7  # the countdown's centre, from the top
    dial = (1.0, 0.96, 0.85, 1)
    if kind == "bom1":
        cv.fill(circle(c, dy - s * 0.04, s * 0.26), (0.05, 0.05, 0.08, 0.95))
        cv.fill(segment(c + s * 0.14, dy - s * 0.24, c + s * 0.24, dy - s * 0.4, s * 0.03), (0.55, 0.4, 0.25, 1))
        cv.fill(polygon(star_points(c + s * 0.26, dy - s * 0.42, s * 0.1, s * 0.04, 6)), (1, 0.85, 0.2, 1))
        cv.fill(circle(c + s * 0.26, dy - s * 0.42, s * 0.035), (1, 1, 1, 1))
    else:
        cv.fill(grow(polygon(star_points(c, dy - s * 0.04, s * 0.29, s * 0.21, 8, -90)), 1.0), (0.05, 0.05, 0.08, 0.95))
        cv.fill(ring(circle(c, dy, s * 0.19), s * 0.04), (0.95, 0.15, 0.1, 1))
    cv.fill(circle(c, dy, s * 0.16), dial)


def draw_rainbow(cv):
    s = cv.w
    c = s / 2.0

    def conic(x, y):
        return hsv(math.degrees(math.atan2(y - c, x - c)) + 90, 0.85, 1.0)
    cv.fill(circle(c, c, s * 0.43), (0.15, 0.1, 0.2, 1))
    cv.fill(circle(c, c, s * 0.4), conic)
    cv.fill(circle(c, c, s * 0.22), (1, 1, 1, 0.35))
    _outlined(cv, grow(polygon(star_points(c, c, s * 0.2, s * 0.09, 5)), 1.0), (1, 1, 1, 1), (0.3, 0.2, 0.4, 0.9), 2)
    gloss(cv, s * 0.38, s * 0.3, s * 0.12, s * 0.07, 0.5)


def draw_multi_base(cv):
    s = cv.w
    c = s / 2.0
    cv.fill(circle(c, c, s * 0.42), (0.3, 0.3, 0.38, 1))
    cv.fill(circle(c, c, s * 0.39), lit(rgb("#d9dbe8"), c, c, s * 0.39))
    cv.fill(circle(c, c, s * 0.12), (1, 1, 1, 0.9))
    gloss(cv, s * 0.38, s * 0.3, s * 0.12, s * 0.07, 0.5)


def draw_multi_part(cv, colour):
    """One colour's part of a multi-colour gem: a petal above the centre; the game
    rotates each part about the cell centre."""
    s = cv.w
    c = s / 2.0
    base = colour_of(colour)
    petal = union(circle(c, s * 0.24, s * 0.13), grow(polygon([(c - s * 0.1, s * 0.28), (c + s * 0.1, s * 0.28), (c, s * 0.4)]), 1.0))
    cv.fill(grow(petal, 2.0), shade(base, 0.35))
    cv.fill(petal, lit(base, c, s * 0.24, s * 0.13))
    gloss(cv, c - s * 0.04, s * 0.19, s * 0.04, s * 0.025, 0.7)


def draw_select(cv, colour=None):
    s = cv.w
    c = s / 2.0
    col = shade(colour_of(colour), 1.35) if colour else (1, 1, 1, 1)
    frame = box(c, c, s * 0.47, s * 0.47, s * 0.16)
    cv.fill(ring(frame, s * 0.1), (col[0], col[1], col[2], 0.35), soft=3.0)
    cv.fill(ring(frame, s * 0.045), (col[0], col[1], col[2], 1.0))


def gem_frame(req, size):
    """Draws the gem frame asked for by a catalogue request."""
    cv = Canvas(size, size)
    entry, attr = req.entry, req.attr
    if attr == "select":
        draw_select(cv, None if entry in ("rainbow", "multi") else entry)
        return cv
    if entry == "rainbow" or req.extra.get("rainbow") in ("yes", "true"):
        draw_rainbow(cv)
        return cv
    if attr.startswith("child"):
        draw_multi_part(cv, attr[len("child"):])
        return cv
    if req.extra.get("connectmultitypegem") in ("yes", "true"):
        draw_multi_base(cv)
        return cv
    kind = attr
    if kind == "gun" or kind.startswith("gun_"):
        # The board shows diagonal gems with the one "gun" frame turned clockwise by
        # 45, 135, 225 or 315 degrees, and gun_45 clears up and left, gun_135 up and
        # right, gun_225 down and right, gun_315 down and left: so that frame points
        # left (turned 45 degrees clockwise it points up and left), on a round body that
        # looks the same at every angle. The per-angle frames point their way.
        draw_gem_body(cv, entry, "circle")
        clockwise = 0.0 if kind == "gun" else float(kind[4:])
        draw_gun_mark(cv, 180.0 - clockwise)
        return cv
    draw_gem_body(cv, entry)
    if kind == "row":
        draw_row_mark(cv, False)
    elif kind == "column":
        draw_row_mark(cv, True)
    elif kind in ("bom1", "bom2"):
        draw_bomb_mark(cv, kind)
    return cv


def tile_select(size):
    cv = Canvas(size, size)
    draw_select(cv)
    return cv
