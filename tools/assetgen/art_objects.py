"""Board objects other than gems, drawn by type key and the frame's state/index."""
import math
import re
from .canvas import (Canvas, rgb, shade, box, circle, ellipse, polygon, segment, union, grow,
                     ring, subtract, lit, gloss, star_points, regular, hsv)
from .art_gems import colour_of


def _index(req):
    """Damage or state index from the attribute / frame name (frame1_2 -> 2, cage_2 -> 2)."""
    nums = re.findall(r"\d+", req.attr) or re.findall(r"_(\d+)(?=\.png$|_)", req.name)
    return int(nums[-1]) if nums else 1


def _state_number(req):
    m = re.match(r"frame(\d+)_\d+", req.attr)
    return int(m.group(1)) if m else 1


def _cracks(cv, level, colour):
    s = cv.w
    paths = [[(0.3, 0.18), (0.42, 0.4), (0.35, 0.55), (0.45, 0.8)],
             [(0.75, 0.25), (0.6, 0.45), (0.68, 0.62)],
             [(0.2, 0.7), (0.38, 0.62), (0.55, 0.72), (0.8, 0.66)]]
    for p in paths[:max(0, level)]:
        for (x0, y0), (x1, y1) in zip(p, p[1:]):
            cv.fill(segment(x0 * s, y0 * s, x1 * s, y1 * s, 1.6), colour)


def block(req, s):
    cv = Canvas(s, s)
    c = s / 2.0
    name = req.entry
    idx = _index(req)
    body = box(c, c, s * 0.46, s * 0.46, s * 0.1)
    if name == "stone":
        base = rgb("#8d93a0")
        cv.fill(grow(body, 1.5), shade(base, 0.4))
        cv.fill(body, lit(base, c, c, s * 0.45))
        for (x, y, r) in ((0.3, 0.3, 0.08), (0.68, 0.42, 0.06), (0.42, 0.7, 0.07)):
            cv.fill(circle(x * s, y * s, r * s), shade(base, 0.8, 0.6))
        _cracks(cv, idx - 1, (0.2, 0.2, 0.25, 0.9))
    elif name == "gate":
        base = rgb("#c9a227")
        state = _state_number(req)
        cv.fill(grow(body, 1.5), shade(base, 0.4))
        cv.fill(body, lit(shade(base, 0.7), c, c, s * 0.45))
        if state == 1:  # closed: bars across
            for k in range(4):
                x = s * (0.2 + 0.2 * k)
                cv.fill(segment(x, s * 0.1, x, s * 0.9, s * 0.045), shade(base, 1.3))
        else:  # open: an empty frame
            cv.fill(box(c, c, s * 0.34, s * 0.34, s * 0.06), (0.1, 0.1, 0.15, 0.5))
    elif name == "box":
        base = rgb("#d7a86e")
        cv.fill(grow(body, 1.5), shade(base, 0.45))
        cv.fill(body, lit(base, c, c, s * 0.45))
        cv.fill(box(c, c, s * 0.09, s * 0.46), rgb("#b98b4f"))
        cv.fill(box(c, c, s * 0.46, s * 0.09), rgb("#b98b4f"))
    elif name == "honey":
        base = rgb("#f2a81d", 0.92)
        blob = union(circle(c, c + s * 0.05, s * 0.38), circle(c - s * 0.2, c - s * 0.18, s * 0.16),
                     circle(c + s * 0.18, c - s * 0.2, s * 0.18))
        cv.fill(grow(blob, 1.5), shade(base, 0.5))
        cv.fill(blob, lit(base, c, c, s * 0.4))
        gloss(cv, c - s * 0.12, c - s * 0.14, s * 0.1, s * 0.06, 0.6)
    elif name == "lock":
        base = rgb("#7f8796")
        cv.fill(grow(body, 1.5), shade(base, 0.4))
        cv.fill(body, lit(base, c, c, s * 0.45))
        open_amount = (idx_state := _state_number(req)) - 1
        shackle = ring(box(c, c - s * 0.16 - open_amount * s * 0.06, s * 0.15, s * 0.17, s * 0.15), s * 0.06)
        cv.fill(shackle, rgb("#e4e4e8"))
        cv.fill(box(c, c + s * 0.12, s * 0.24, s * 0.18, s * 0.05), rgb("#f0c23a") if idx_state < 3 else rgb("#9ccf5a"))
        cv.fill(circle(c, c + s * 0.1, s * 0.045), (0.2, 0.15, 0.1, 1))
    else:  # wood and anything else: a wooden crate that cracks with damage
        base = rgb("#a8692e")
        cv.fill(grow(body, 1.5), shade(base, 0.4))
        cv.fill(body, lit(base, c, c, s * 0.45))
        for k in (1, 2):
            y = s * (0.05 + 0.3 * k)
            cv.fill(segment(s * 0.06, y, s * 0.94, y, 1.3), shade(base, 0.6))
        cv.fill(segment(s * 0.14, s * 0.14, s * 0.86, s * 0.86, s * 0.05), shade(base, 1.2))
        _cracks(cv, idx - 1, (0.15, 0.08, 0.02, 0.95))
    return cv


def cage(req, s):
    """Bars over the cell; the gem inside stays visible."""
    cv = Canvas(s, s)
    c = s / 2.0
    idx = _index(req)
    metal = rgb("#c8ccd6") if idx < 2 else rgb("#9aa0ab")
    frame = ring(box(c, c, s * 0.44, s * 0.44, s * 0.08), s * 0.06)
    cv.fill(grow(frame, 1.2), (0.15, 0.15, 0.2, 1))
    cv.fill(frame, metal)
    bars = 3 if idx < 2 else 2
    for k in range(bars):
        x = s * (0.5 + (k - (bars - 1) / 2.0) * 0.24)
        cv.fill(segment(x, s * 0.08, x, s * 0.92, s * 0.03 + 1.2), (0.15, 0.15, 0.2, 1))
        cv.fill(segment(x, s * 0.08, x, s * 0.92, s * 0.03), metal)
    if "count" in req.name:
        cv.fill(circle(c, s * 0.78, s * 0.15), (0.15, 0.15, 0.2, 1))
        cv.fill(circle(c, s * 0.78, s * 0.13), rgb("#f0c23a"))
    if "move" in req.name:
        for sx in (-1, 1):
            cv.fill(polygon([(c + sx * s * 0.48, c), (c + sx * s * 0.36, c - s * 0.1), (c + sx * s * 0.36, c + s * 0.1)]), rgb("#ffe14d"))
    return cv


def slime(req, s):
    cv = Canvas(s, s)
    c = s / 2.0
    idx = _index(req)
    thin = req.name == "slime.png" or "thin" in req.entry
    alpha = 0.55 if thin else (0.85 if idx < 2 else 0.7)
    base = rgb("#53d13f", alpha)
    blob = union(box(c, c, s * 0.47, s * 0.47, s * 0.2), circle(s * 0.2, s * 0.86, s * 0.12), circle(s * 0.75, s * 0.9, s * 0.09))
    cv.fill(blob, base)
    for (x, y, r) in ((0.3, 0.3, 0.07), (0.7, 0.35, 0.05), (0.55, 0.7, 0.06)):
        cv.fill(circle(x * s, y * s, r * s), (0.85, 1, 0.75, 0.5))
    return cv


def bottle(req, s):
    """A potion bottle; taller than wide, so the packer stores it rotated."""
    cv = Canvas(s, s)
    c = s / 2.0
    liquid = colour_of(req.entry)
    active = req.attr == "active" or "active" in req.name and "preactive" not in req.name
    glass = union(circle(c, s * 0.64, s * 0.24), box(c, s * 0.3, s * 0.09, s * 0.16, s * 0.03))
    if active:
        cv.fill(grow(glass, s * 0.08), (liquid[0], liquid[1], liquid[2], 0.35), soft=4.0)
    cv.fill(grow(glass, 2.0), (0.1, 0.1, 0.15, 1))
    cv.fill(glass, (0.85, 0.92, 1.0, 0.55))
    level = 0.55 if active else 0.7
    cv.fill(lambda x, y: max(glass(x, y) + 2.5, s * level - y), lit(liquid, c, s * 0.7, s * 0.25))
    cv.fill(box(c, s * 0.12, s * 0.1, s * 0.05, s * 0.02), rgb("#8a5a2b"))
    gloss(cv, c - s * 0.1, s * 0.56, s * 0.04, s * 0.1, 0.6)
    return cv


def item(req, s):
    cv = Canvas(s, s)
    c = s / 2.0
    if req.entry == "2":  # golden bell
        base = rgb("#f7c531")
        bell = union(circle(c, s * 0.42, s * 0.22), polygon([(c - s * 0.22, s * 0.42), (c + s * 0.22, s * 0.42), (c + s * 0.33, s * 0.72), (c - s * 0.33, s * 0.72)]))
        cv.fill(grow(bell, 2.0), shade(base, 0.4))
        cv.fill(bell, lit(base, c, s * 0.5, s * 0.3))
        cv.fill(circle(c, s * 0.77, s * 0.07), shade(base, 0.6))
    else:  # red acorn-like berry with a leaf
        base = rgb("#e0402a")
        cv.fill(circle(c, s * 0.58, s * 0.27), shade(base, 0.4))
        cv.fill(circle(c, s * 0.58, s * 0.25), lit(base, c, s * 0.58, s * 0.25))
        cv.fill(ellipse(c + s * 0.12, s * 0.24, s * 0.14, s * 0.07), rgb("#3fae3a"))
        cv.fill(segment(c, s * 0.34, c + s * 0.04, s * 0.2, 2.0), rgb("#6b4423"))
    gloss(cv, c - s * 0.08, s * 0.46, s * 0.07, s * 0.04, 0.6)
    return cv


def blockchangecolor(req, s):
    cv = Canvas(s, s)
    c = s / 2.0
    if req.attr.startswith("child"):  # one coloured stud of the block (placed by "posN")
        d = max(8, int(s * 0.28))
        cv = Canvas(d, d)
        col = colour_of(req.attr[len("child"):])
        cv.fill(circle(d / 2.0, d / 2.0, d * 0.45), shade(col, 0.4))
        cv.fill(circle(d / 2.0, d / 2.0, d * 0.38), lit(col, d / 2.0, d / 2.0, d * 0.38))
        return cv
    base = rgb("#6c6f7d")
    body = box(c, c, s * 0.46, s * 0.46, s * 0.12)
    cv.fill(grow(body, 1.5), shade(base, 0.4))
    cv.fill(body, lit(base, c, c, s * 0.45))
    for (x, y) in ((24, 56), (56, 56), (24, 24), (56, 24), (40, 40), (40, 64)):
        cv.fill(circle(x * s / 80.0, s - y * s / 80.0, s * 0.1), (0.15, 0.15, 0.2, 0.8))
    return cv


def changetype(req, s):
    """A colour changer: a ring of arrows in the target colour around the cell."""
    cv = Canvas(s, s)
    c = s / 2.0
    col = colour_of(req.extra.get("gemname", req.entry.replace("cc_", "")))
    cv.fill(ring(circle(c, c, s * 0.42), s * 0.09), shade(col, 0.4))
    cv.fill(ring(circle(c, c, s * 0.42), s * 0.06), shade(col, 1.15))
    for k in range(3):
        a = math.radians(90 + 120 * k)
        px, py = c + math.cos(a) * s * 0.42, c - math.sin(a) * s * 0.42
        tx, ty = -math.sin(a), -math.cos(a)
        cv.fill(polygon([(px + tx * s * 0.12, py + ty * s * 0.12), (px - tx * s * 0.02 + math.cos(a) * s * 0.1, py - ty * s * 0.02 - math.sin(a) * s * 0.1),
                         (px - tx * s * 0.02 - math.cos(a) * s * 0.1, py - ty * s * 0.02 + math.sin(a) * s * 0.1)]), (1, 1, 1, 0.95))
    return cv


def enemy(req, s):
    cv = Canvas(s, s)
    c = s / 2.0
    state = req.attr or "nornal"
    base = rgb("#8e44ad") if state != "stun" else rgb("#b084c9")
    body = union(ellipse(c, s * 0.6, s * 0.42, s * 0.3), circle(c, s * 0.42, s * 0.26))
    cv.fill(grow(body, 2.0), shade(base, 0.35))
    cv.fill(body, lit(base, c, s * 0.5, s * 0.4))
    for sx in (-1, 1):
        ex, ey = c + sx * s * 0.12, s * 0.4
        if state == "wait":
            cv.fill(segment(ex - s * 0.06, ey, ex + s * 0.06, ey, 1.8), (0.1, 0.05, 0.1, 1))
        elif state == "stun":
            cv.fill(segment(ex - s * 0.05, ey - s * 0.05, ex + s * 0.05, ey + s * 0.05, 1.8), (0.1, 0.05, 0.1, 1))
            cv.fill(segment(ex - s * 0.05, ey + s * 0.05, ex + s * 0.05, ey - s * 0.05, 1.8), (0.1, 0.05, 0.1, 1))
        else:
            cv.fill(circle(ex, ey, s * 0.075), (1, 1, 1, 1))
            cv.fill(circle(ex + s * 0.015, ey + s * 0.01, s * 0.035), (0.05, 0.05, 0.1, 1))
    cv.fill(ellipse(c, s * 0.6, s * 0.1, s * 0.04), (0.3, 0.05, 0.15, 0.9))
    if state == "stun":
        for k in range(3):
            a = math.radians(30 + 120 * k)
            cv.fill(polygon(star_points(c + math.cos(a) * s * 0.3, s * 0.15 + math.sin(a) * s * 0.06, s * 0.07, s * 0.03, 5)), rgb("#ffe14d"))
    return cv


def jumper(req, s):
    cv = Canvas(s, s)
    c = s / 2.0
    base = rgb("#3cb44b")
    active = req.attr == "active"
    cy = s * (0.45 if active else 0.55)
    if active:
        for sx in (-1, 1):
            cv.fill(segment(c + sx * s * 0.15, cy + s * 0.15, c + sx * s * 0.35, s * 0.92, s * 0.05), shade(base, 0.7))
    body = union(ellipse(c, cy, s * 0.34, s * 0.26), circle(c - s * 0.16, cy - s * 0.2, s * 0.1), circle(c + s * 0.16, cy - s * 0.2, s * 0.1))
    cv.fill(grow(body, 2.0), shade(base, 0.35))
    cv.fill(body, lit(base, c, cy, s * 0.34))
    for sx in (-1, 1):
        cv.fill(circle(c + sx * s * 0.16, cy - s * 0.21, s * 0.06), (1, 1, 1, 1))
        cv.fill(circle(c + sx * s * 0.16, cy - s * 0.2, s * 0.03), (0, 0, 0, 1))
    cv.fill(segment(c - s * 0.12, cy + s * 0.06, c + s * 0.12, cy + s * 0.06, 1.5), (0.1, 0.3, 0.1, 1))
    return cv


def tele(req, s):
    cv = Canvas(s, s)
    c = s / 2.0
    out = req.attr == "out" or "out" in req.name
    col = rgb("#ff9d2e") if out else rgb("#2ec5ff")
    y = s * (0.12 if out else 0.88)
    cv.fill(ellipse(c, y, s * 0.44, s * 0.11), (col[0], col[1], col[2], 0.4), soft=3.0)
    cv.fill(ring(ellipse(c, y, s * 0.4, s * 0.085), 3.0), col)
    cv.fill(ellipse(c, y, s * 0.3, s * 0.05), (1, 1, 1, 0.5))
    return cv


def convertgemtoblock(req, s):
    cv = Canvas(s, s)
    c = s / 2.0
    active = req.attr == "active"
    col = rgb("#ff5a36") if active else rgb("#8b8f9c")
    gear = grow(polygon(star_points(c, c, s * 0.47, s * 0.4, 10, -90)), 1.0)
    cv.fill(subtract(gear, circle(c, c, s * 0.33)), shade(col, 0.85))
    cv.fill(ring(circle(c, c, s * 0.33), 2.0), shade(col, 0.4))
    if active:
        cv.fill(ring(circle(c, c, s * 0.36), s * 0.05), (1, 0.8, 0.3, 0.6), soft=3.0)
    return cv


def generic(req, s):
    """Unknown object type: a tinted rounded square, so it is visible and never blank."""
    cv = Canvas(s, s)
    c = s / 2.0
    col = hsv(sum(ord(ch) for ch in req.name) * 23 % 360, 0.5, 0.85)
    cv.fill(grow(box(c, c, s * 0.4, s * 0.4, s * 0.12), 1.5), shade(col, 0.4))
    cv.fill(box(c, c, s * 0.4, s * 0.4, s * 0.12), lit(col, c, c, s * 0.4))
    return cv


DRAWERS = {
    "block": block, "cage": cage, "slime": slime, "bottle": bottle, "item": item,
    "blockchangecolor": blockchangecolor, "changetype": changetype, "enemy": enemy,
    "jumper": jumper, "tele": tele, "convertgemtoblock": convertgemtoblock,
}


def object_frame(req, size):
    return DRAWERS.get(req.kind, generic)(req, size)
