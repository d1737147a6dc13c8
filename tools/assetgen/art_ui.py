"""UI art: buttons, panels, icons, level buttons, booster and slot-machine pictures,
backgrounds and the splash. Frame names are listed in tools/README.md."""
import math
from .canvas import (Canvas, rgb, shade, mix, hsv, box, circle, ellipse, polygon, segment,
                     union, subtract, grow, ring, lit, gloss, star_points, regular, linear, clamp01)
from . import catalogue
from .art_gems import colour_of, draw_gem_body
from .pixelfont import draw_text_centered, text_width

BUTTON_COLOURS = {"green": "#3cb44b", "blue": "#2f7de1", "red": "#e23a3a",
                  "orange": "#ff9a1f", "purple": "#9b4fd6", "grey": "#8e929c"}
INK = (0.12, 0.07, 0.16, 1)
WHITE = (1, 1, 1, 1)
GOLD = rgb("#ffc928")


def _button(w, h, col, pressed=False):
    cv = Canvas(w, h)
    r = h * 0.38
    body = box(w / 2.0, h / 2.0, w / 2.0 - 3, h / 2.0 - 3, r)
    base = rgb(col)
    if pressed:
        base = shade(base, 0.82)
    cv.fill(grow(body, 2.5), shade(base, 0.35))
    cv.fill(body, linear(shade(base, 1.25), shade(base, 0.8), 3, h - 3))
    cv.fill(box(w / 2.0, h * 0.3, w / 2.0 - h * 0.3, h * 0.13, h * 0.13), (1, 1, 1, 0.3))
    return cv


def _round_button(d, col):
    cv = Canvas(d, d)
    c = d / 2.0
    base = rgb(col)
    cv.fill(circle(c, c, c - 2), shade(base, 0.35))
    cv.fill(circle(c, c, c - 4.5), linear(shade(base, 1.25), shade(base, 0.8), 4, d - 4))
    cv.fill(ellipse(c, d * 0.3, d * 0.3, d * 0.12), (1, 1, 1, 0.3))
    return cv


# ---- icon glyphs drawn into an existing canvas centred at (cx, cy) with size s ----

def _star(cv, cx, cy, s, col=GOLD, edge=None):
    pts = star_points(cx, cy + s * 0.04, s * 0.5, s * 0.22, 5)
    cv.fill(grow(polygon(pts), s * 0.06), edge or shade(col, 0.45))
    cv.fill(grow(polygon(pts), s * 0.02), lit(col, cx, cy, s * 0.5))


def _heart(cv, cx, cy, s, col=rgb("#ff3b5c")):
    lobe = s * 0.26
    shape = union(circle(cx - lobe * 0.85, cy - s * 0.1, lobe), circle(cx + lobe * 0.85, cy - s * 0.1, lobe),
                  polygon([(cx - s * 0.47, cy - s * 0.02), (cx + s * 0.47, cy - s * 0.02), (cx, cy + s * 0.45)]))
    cv.fill(grow(shape, s * 0.05), shade(col, 0.4))
    cv.fill(shape, lit(col, cx, cy, s * 0.45))
    gloss(cv, cx - s * 0.2, cy - s * 0.16, s * 0.08, s * 0.05, 0.6)


def _coin(cv, cx, cy, s):
    cv.fill(circle(cx, cy, s * 0.48), shade(GOLD, 0.45))
    cv.fill(circle(cx, cy, s * 0.44), lit(GOLD, cx, cy, s * 0.44))
    cv.fill(ring(circle(cx, cy, s * 0.32), s * 0.04), shade(GOLD, 0.7))
    cv.fill(box(cx, cy, s * 0.06, s * 0.2, s * 0.03), shade(GOLD, 0.65))


def _lock(cv, cx, cy, s):
    cv.fill(ring(box(cx, cy - s * 0.15, s * 0.17, s * 0.2, s * 0.17), s * 0.08), rgb("#c9ccd4"))
    cv.fill(grow(box(cx, cy + s * 0.14, s * 0.3, s * 0.22, s * 0.06), 1.5), INK)
    cv.fill(box(cx, cy + s * 0.14, s * 0.3, s * 0.22, s * 0.06), lit(rgb("#f0b429"), cx, cy, s * 0.3))
    cv.fill(circle(cx, cy + s * 0.1, s * 0.06), INK)


def _note(cv, cx, cy, s):
    cv.fill(circle(cx - s * 0.18, cy + s * 0.25, s * 0.13), WHITE)
    cv.fill(circle(cx + s * 0.22, cy + s * 0.17, s * 0.13), WHITE)
    cv.fill(segment(cx - s * 0.07, cy + s * 0.25, cx - s * 0.07, cy - s * 0.3, s * 0.04), WHITE)
    cv.fill(segment(cx + s * 0.33, cy + s * 0.17, cx + s * 0.33, cy - s * 0.38, s * 0.04), WHITE)
    cv.fill(polygon([(cx - s * 0.11, cy - s * 0.34), (cx + s * 0.37, cy - s * 0.42), (cx + s * 0.37, cy - s * 0.28), (cx - s * 0.11, cy - s * 0.2)]), WHITE)


def _speaker(cv, cx, cy, s):
    cv.fill(polygon([(cx - s * 0.38, cy - s * 0.12), (cx - s * 0.2, cy - s * 0.12), (cx + s * 0.05, cy - s * 0.35),
                     (cx + s * 0.05, cy + s * 0.35), (cx - s * 0.2, cy + s * 0.12), (cx - s * 0.38, cy + s * 0.12)]), WHITE)
    for r in (0.2, 0.34):
        arc = lambda x, y, r=r: max(abs(math.hypot(x - cx, y - cy) - s * r) - s * 0.035, -(x - cx - s * 0.12))
        cv.fill(arc, WHITE)


def _cross(cv, cx, cy, s, col=rgb("#ff3333")):
    for sx in (-1, 1):
        cv.fill(segment(cx - s * 0.3, cy - sx * s * 0.3, cx + s * 0.3, cy + sx * s * 0.3, s * 0.1), shade(col, 0.4))
    for sx in (-1, 1):
        cv.fill(segment(cx - s * 0.3, cy - sx * s * 0.3, cx + s * 0.3, cy + sx * s * 0.3, s * 0.07), col)


def _check(cv, cx, cy, s):
    cv.fill(union(segment(cx - s * 0.3, cy, cx - s * 0.08, cy + s * 0.24, s * 0.09),
                  segment(cx - s * 0.08, cy + s * 0.24, cx + s * 0.34, cy - s * 0.26, s * 0.09)), rgb("#7cff6b"))


def _triangle(cv, cx, cy, s, ang=0.0, col=WHITE):
    pts = [(cx + s * 0.36, cy), (cx - s * 0.24, cy - s * 0.34), (cx - s * 0.24, cy + s * 0.34)]
    a = math.radians(ang)
    pts = [(cx + (x - cx) * math.cos(a) - (y - cy) * math.sin(a), cy + (x - cx) * math.sin(a) + (y - cy) * math.cos(a)) for x, y in pts]
    cv.fill(grow(polygon(pts), s * 0.04), col)


def _pause(cv, cx, cy, s):
    for sx in (-1, 1):
        cv.fill(box(cx + sx * s * 0.15, cy, s * 0.09, s * 0.3, s * 0.04), WHITE)


def _gear(cv, cx, cy, s):
    cv.fill(subtract(grow(polygon(star_points(cx, cy, s * 0.46, s * 0.34, 8)), s * 0.03), circle(cx, cy, s * 0.14)), WHITE)


def _home(cv, cx, cy, s):
    cv.fill(polygon([(cx, cy - s * 0.42), (cx + s * 0.42, cy - s * 0.02), (cx - s * 0.42, cy - s * 0.02)]), WHITE)
    cv.fill(subtract(box(cx, cy + s * 0.17, s * 0.28, s * 0.22), box(cx, cy + s * 0.25, s * 0.08, s * 0.15)), WHITE)


def _replay(cv, cx, cy, s):
    arc = lambda x, y: max(abs(math.hypot(x - cx, y - cy) - s * 0.3) - s * 0.07, -((x - cx) + (y - cy)) - s * 0.1)
    cv.fill(arc, WHITE)
    cv.fill(polygon([(cx - s * 0.47, cy - s * 0.02), (cx - s * 0.13, cy - s * 0.02), (cx - s * 0.3, cy + s * 0.22)]), WHITE)


def _video(cv, cx, cy, s):
    cv.fill(box(cx - s * 0.08, cy, s * 0.3, s * 0.22, s * 0.06), WHITE)
    cv.fill(polygon([(cx + s * 0.2, cy), (cx + s * 0.46, cy - s * 0.2), (cx + s * 0.46, cy + s * 0.2)]), WHITE)


def _podium(cv, cx, cy, s):
    for dx, h in ((-0.3, 0.35), (0.0, 0.6), (0.3, 0.25)):
        cv.fill(box(cx + dx * s, cy + s * 0.4 - h * s / 2, s * 0.13, h * s / 2), WHITE)


def _gift(cv, cx, cy, s, col=rgb("#e23a7a")):
    cv.fill(grow(box(cx, cy + s * 0.1, s * 0.38, s * 0.3, s * 0.05), 1.5), shade(col, 0.4))
    cv.fill(box(cx, cy + s * 0.1, s * 0.38, s * 0.3, s * 0.05), lit(col, cx, cy, s * 0.4))
    cv.fill(box(cx, cy - s * 0.22, s * 0.43, s * 0.08, s * 0.03), shade(col, 1.2))
    cv.fill(box(cx, cy, s * 0.07, s * 0.41), GOLD)
    for sx in (-1, 1):
        cv.fill(ellipse(cx + sx * s * 0.13, cy - s * 0.36, s * 0.13, s * 0.07), GOLD)


def _calendar(cv, cx, cy, s):
    cv.fill(box(cx, cy + s * 0.05, s * 0.4, s * 0.38, s * 0.06), WHITE)
    cv.fill(box(cx, cy - s * 0.22, s * 0.4, s * 0.11, s * 0.04), rgb("#e23a3a"))
    for k in range(3):
        for j in range(2):
            cv.fill(box(cx + (k - 1) * s * 0.24, cy + s * (0.02 + j * 0.2), s * 0.07, s * 0.06), rgb("#555a66"))


def _clock(cv, cx, cy, s):
    cv.fill(circle(cx, cy, s * 0.45), WHITE)
    cv.fill(ring(circle(cx, cy, s * 0.4), s * 0.05), INK)
    cv.fill(segment(cx, cy, cx, cy - s * 0.28, s * 0.04), INK)
    cv.fill(segment(cx, cy, cx + s * 0.2, cy + s * 0.05, s * 0.04), INK)


def _slot(cv, cx, cy, s):
    cv.fill(box(cx, cy, s * 0.36, s * 0.4, s * 0.08), rgb("#e23a3a"))
    cv.fill(box(cx, cy - s * 0.05, s * 0.26, s * 0.15, s * 0.03), WHITE)
    for k in range(3):
        cv.fill(circle(cx + (k - 1) * s * 0.16, cy - s * 0.05, s * 0.06), GOLD)
    cv.fill(segment(cx + s * 0.42, cy - s * 0.3, cx + s * 0.42, cy + s * 0.1, s * 0.04), WHITE)
    cv.fill(circle(cx + s * 0.42, cy - s * 0.32, s * 0.08), rgb("#ff3333"))


def _plus(cv, cx, cy, s, col=WHITE):
    cv.fill(union(box(cx, cy, s * 0.32, s * 0.09, s * 0.04), box(cx, cy, s * 0.09, s * 0.32, s * 0.04)), col)


def _arrow_left(cv, cx, cy, s):
    _triangle(cv, cx, cy, s, 180)


ICONS = {
    "icon_coin.png": _coin, "icon_heart.png": _heart, "icon_life.png": _heart,
    "icon_star.png": _star, "icon_lock.png": _lock, "icon_music.png": _note,
    "icon_sound.png": _speaker, "icon_cross.png": _cross, "icon_check.png": _check,
    "icon_video.png": _video, "icon_leaderboard.png": _podium, "icon_slot.png": _slot,
    "icon_gift.png": _gift, "icon_calendar.png": _calendar, "icon_clock.png": _clock,
    "icon_play.png": _triangle, "icon_pause.png": _pause, "icon_settings.png": _gear,
    "icon_home.png": _home, "icon_replay.png": _replay, "icon_plus.png": _plus,
    "icon_back.png": _arrow_left, "icon_next.png": _triangle,
    "icon_rate.png": lambda cv, cx, cy, s: _star(cv, cx, cy, s, rgb("#ffffff"), rgb("#b8860b")),
    "icon_star_off.png": lambda cv, cx, cy, s: _star(cv, cx, cy, s, rgb("#6d7280"), rgb("#2c2f38")),
}

# Round buttons: frame -> (colour, icon)
ROUND_BUTTONS = {
    "btn_close.png": ("red", _cross), "btn_pause.png": ("blue", _pause),
    "btn_settings.png": ("blue", _gear), "btn_back.png": ("orange", _arrow_left),
    "btn_next.png": ("orange", _triangle), "btn_home.png": ("blue", _home),
    "btn_replay.png": ("green", _replay), "btn_music.png": ("purple", _note),
    "btn_sound.png": ("purple", _speaker), "btn_rate.png": ("orange", ICONS["icon_rate.png"]),
    "btn_leaderboard.png": ("blue", _podium), "btn_video.png": ("purple", _video),
    "btn_plus.png": ("green", _plus), "btn_slot.png": ("purple", _slot),
    "btn_gift.png": ("orange", _gift), "btn_calendar.png": ("blue", _calendar),
}


def _icon_canvas(fn, d=64):
    cv = Canvas(d, d)
    fn(cv, d / 2.0, d / 2.0, d * 0.9)
    return cv


def _panel(w, h, col="#fff3d6", edge="#8a5a2b"):
    cv = Canvas(w, h)
    body = box(w / 2.0, h / 2.0, w / 2.0 - 6, h / 2.0 - 6, 34)
    cv.fill(grow(body, 5), rgb(edge))
    cv.fill(body, linear(rgb(col), shade(rgb(col), 0.9), 0, h))
    cv.fill(ring(grow(body, -10), 3), shade(rgb(col), 0.85))
    return cv


def _ribbon(w, h, col="#e23a3a"):
    cv = Canvas(w, h)
    base = rgb(col)
    for sx in (-1, 1):
        x = w / 2.0 + sx * (w / 2.0 - h * 0.45)
        cv.fill(polygon([(x, h * 0.25), (x + sx * h * 0.42, h * 0.25), (x + sx * h * 0.25, h * 0.6), (x + sx * h * 0.42, h * 0.95), (x, h * 0.95)]), shade(base, 0.65))
    band = box(w / 2.0, h * 0.45, w / 2.0 - h * 0.4, h * 0.35, 6)
    cv.fill(grow(band, 2.5), shade(base, 0.4))
    cv.fill(band, linear(shade(base, 1.2), shade(base, 0.85), 0, h))
    return cv


def _bar(w, h, col):
    cv = Canvas(w, h)
    body = box(w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1, h / 2.0 - 1)
    cv.fill(body, linear(shade(rgb(col), 1.2), shade(rgb(col), 0.75), 0, h))
    return cv


def _level_button(kind):
    d = 100
    cv = Canvas(d, d)
    c = d / 2.0
    col = {"open": "#ff9a1f", "current": "#3cb44b", "locked": "#7d818c"}[kind]
    if kind == "current":
        cv.fill(circle(c, c, c - 1), (0.6, 1, 0.5, 0.45), soft=4.0)
    cv.fill(circle(c, c, c - 6), shade(rgb(col), 0.35))
    cv.fill(circle(c, c, c - 9), lit(rgb(col), c, c, c - 9))
    cv.fill(ellipse(c, d * 0.3, d * 0.26, d * 0.1), (1, 1, 1, 0.3))
    if kind == "locked":
        _lock(cv, c, c, d * 0.5)
    return cv


def _badge(col, glyph):
    d = 44
    cv = Canvas(d, d)
    c = d / 2.0
    cv.fill(circle(c, c, c - 1), (1, 1, 1, 1))
    cv.fill(circle(c, c, c - 4), lit(rgb(col), c, c, c - 4))
    if glyph:
        glyph(cv, c, c, d * 0.8)
    return cv


def _hand():
    w, h = 70, 100
    cv = Canvas(w, h)
    skin = rgb("#ffd7b0")
    finger = segment(w * 0.5, h * 0.1, w * 0.5, h * 0.55, w * 0.12)
    palm = box(w * 0.5, h * 0.7, w * 0.3, h * 0.2, w * 0.15)
    knuckles = union(*[circle(w * (0.32 + 0.18 * k), h * 0.55, w * 0.11) for k in range(3)])
    hand = union(finger, palm, knuckles, segment(w * 0.2, h * 0.72, w * 0.08, h * 0.55, w * 0.09))
    cv.fill(grow(hand, 2.5), rgb("#6b3f1f"))
    cv.fill(hand, lit(skin, w * 0.5, h * 0.5, w * 0.5))
    cv.fill(box(w * 0.5, h * 0.95, w * 0.3, h * 0.05, 3), rgb("#2f7de1"))
    return cv


# Slot-machine symbols: index -> drawer (12 = no three alike).
def _seven(cv, cx, cy, s):
    shape = union(segment(cx - s * 0.3, cy - s * 0.35, cx + s * 0.3, cy - s * 0.35, s * 0.09),
                  segment(cx + s * 0.3, cy - s * 0.35, cx - s * 0.05, cy + s * 0.4, s * 0.1))
    cv.fill(grow(shape, s * 0.05), INK)
    cv.fill(shape, rgb("#ff2a2a"))


def _cherry(cv, cx, cy, s):
    cv.fill(segment(cx - s * 0.18, cy + s * 0.1, cx + s * 0.08, cy - s * 0.38, s * 0.03), rgb("#3b7d22"))
    cv.fill(segment(cx + s * 0.2, cy + s * 0.12, cx + s * 0.08, cy - s * 0.38, s * 0.03), rgb("#3b7d22"))
    for dx, dy in ((-0.2, 0.2), (0.2, 0.22)):
        cv.fill(circle(cx + dx * s, cy + dy * s, s * 0.19), shade(rgb("#d8102a"), 0.45))
        cv.fill(circle(cx + dx * s, cy + dy * s, s * 0.17), lit(rgb("#d8102a"), cx + dx * s, cy + dy * s, s * 0.17))


def _fruit(col, shape="circle"):
    def f(cv, cx, cy, s):
        base = rgb(col)
        sdf = ellipse(cx, cy, s * 0.4, s * 0.3) if shape == "oval" else circle(cx, cy, s * 0.38)
        cv.fill(grow(sdf, s * 0.04), shade(base, 0.4))
        cv.fill(sdf, lit(base, cx, cy, s * 0.4))
        gloss(cv, cx - s * 0.12, cy - s * 0.12, s * 0.1, s * 0.06, 0.5)
    return f


def _grape(cv, cx, cy, s):
    for k, (dx, dy) in enumerate(((-0.18, -0.2), (0.0, -0.22), (0.18, -0.2), (-0.1, 0.0), (0.1, 0.0), (0.0, 0.2))):
        cv.fill(circle(cx + dx * s, cy + dy * s, s * 0.13), shade(rgb("#7b2fbf"), 0.4))
        cv.fill(circle(cx + dx * s, cy + dy * s, s * 0.11), lit(rgb("#7b2fbf"), cx + dx * s, cy + dy * s, s * 0.11))


def _clover(cv, cx, cy, s):
    for k in range(4):
        a = math.radians(45 + 90 * k)
        cv.fill(circle(cx + math.cos(a) * s * 0.18, cy + math.sin(a) * s * 0.18, s * 0.17), rgb("#2fae3a"))
    cv.fill(segment(cx, cy, cx + s * 0.1, cy + s * 0.45, s * 0.04), rgb("#2fae3a"))


def _crown(cv, cx, cy, s):
    shape = polygon([(cx - s * 0.4, cy + s * 0.25), (cx - s * 0.42, cy - s * 0.25), (cx - s * 0.18, cy), (cx, cy - s * 0.35),
                     (cx + s * 0.18, cy), (cx + s * 0.42, cy - s * 0.25), (cx + s * 0.4, cy + s * 0.25)])
    cv.fill(grow(shape, s * 0.05), shade(GOLD, 0.4))
    cv.fill(shape, lit(GOLD, cx, cy, s * 0.4))


def _diamond(cv, cx, cy, s):
    shape = polygon([(cx - s * 0.38, cy - s * 0.1), (cx - s * 0.2, cy - s * 0.32), (cx + s * 0.2, cy - s * 0.32), (cx + s * 0.38, cy - s * 0.1), (cx, cy + s * 0.4)])
    cv.fill(grow(shape, s * 0.04), shade(rgb("#35d0ff"), 0.4))
    cv.fill(shape, lit(rgb("#35d0ff"), cx, cy, s * 0.4))


def _bell(cv, cx, cy, s):
    bell = union(circle(cx, cy - s * 0.1, s * 0.25), polygon([(cx - s * 0.25, cy - s * 0.1), (cx + s * 0.25, cy - s * 0.1), (cx + s * 0.38, cy + s * 0.25), (cx - s * 0.38, cy + s * 0.25)]))
    cv.fill(grow(bell, s * 0.04), shade(GOLD, 0.4))
    cv.fill(bell, lit(GOLD, cx, cy, s * 0.4))
    cv.fill(circle(cx, cy + s * 0.32, s * 0.08), shade(GOLD, 0.6))


SLOT_SYMBOLS = [_coin, _heart, _star, _diamond, _bell, _cherry, _seven, _clover,
                _fruit("#ffe030", "oval"), _grape, _crown, lambda cv, cx, cy, s: _cross(cv, cx, cy, s)]


def _slot_symbol(i):
    d = 120
    cv = Canvas(d, d)
    SLOT_SYMBOLS[i](cv, d / 2.0, d / 2.0, d * 0.8)
    return cv


def _booster_icon(key):
    """Booster pictures by record key; unknown keys get a gem-and-spark badge."""
    d = 110
    cv = Canvas(d, d)
    c = d / 2.0
    cv.fill(circle(c, c, c - 2), (0.2, 0.15, 0.3, 1))
    cv.fill(circle(c, c, c - 6), linear(rgb("#6fd0ff"), rgb("#2f6fd1"), 0, d))
    k = key.lower()
    if "three" in k or "move" in k:
        draw_text_centered(cv, "+3", c, c - 18, 5.5, WHITE, INK)
    elif "rainbow" in k:
        for i in range(6):
            cv.fill(ring(circle(c, c + 20, 36 - i * 5), 4.5), (*hsv(i * 50, 0.85, 1.0)[:3], 1))
    elif "cross" in k:
        _plus(cv, c, c, d * 0.9, rgb("#ffe14d"))
    elif "water" in k:
        cv.fill(union(circle(c, c + 10, 24), polygon([(c, c - 34), (c + 20, c + 2), (c - 20, c + 2)])), rgb("#9be7ff"))
    elif "burst" in k:
        cv.fill(polygon(star_points(c, c, 40, 16, 8)), rgb("#ffb02e"))
    elif "jelly" in k:
        cv.fill(box(c, c + 6, 30, 26, 14), rgb("#ff5fa2", 0.95))
        gloss(cv, c - 10, c - 6, 10, 6, 0.6)
    elif "color" in k or "splash" in k:
        for i in range(5):
            a = math.radians(90 + 72 * i)
            cv.fill(circle(c + math.cos(a) * 22, c - math.sin(a) * 22, 13), hsv(i * 72, 0.8, 1.0))
    else:
        _star(cv, c, c, d * 0.6)
    return cv


def _gift_image(col, glyph_key):
    d = 160
    cv = Canvas(d, d)
    _gift(cv, d / 2.0, d / 2.0 + 8, d * 0.85, rgb(col))
    return cv


def _placeholder(name):
    """A frame a layout names that has no drawer of its own, drawn by its name's words."""
    n = name.lower()
    for key, (col, glyph) in ROUND_BUTTONS.items():
        if key[4:-4] in n and ("btn" in n or "button" in n):
            cv = _round_button(96, BUTTON_COLOURS[col])
            glyph(cv, 48, 48, 50)
            return cv
    if "btn" in n or "button" in n:
        col = next((c for c in BUTTON_COLOURS if c in n), "green")
        return _button(220, 88, BUTTON_COLOURS[col])
    if "star" in n:
        return _icon_canvas(ICONS["icon_star_off.png"] if "off" in n or "empty" in n else _star, 64)
    for word, fn in (("coin", _coin), ("heart", _heart), ("life", _heart), ("lock", _lock), ("music", _note),
                     ("sound", _speaker), ("cross", _cross), ("close", _cross), ("check", _check), ("video", _video),
                     ("gift", _gift), ("clock", _clock), ("time", _clock), ("slot", _slot), ("setting", _gear)):
        if word in n:
            return _icon_canvas(fn, 64)
    if "bar" in n or "progress" in n:
        return _bar(400, 32, "#3cb44b" if "fill" in n or "load" in n else "#4a4f5e")
    if "ribbon" in n or "title" in n:
        return _ribbon(460, 96)
    if "bg" in n or "panel" in n or "board" in n or "popup" in n:
        return _panel(420, 300)
    cv = Canvas(64, 64)
    cv.fill(box(32, 32, 28, 28, 10), hsv(sum(map(ord, n)) * 37 % 360, 0.5, 0.85))
    return cv


def ui_frames(resources, known):
    out = []
    for col, hexc in sorted(BUTTON_COLOURS.items()):
        out.append(("btn_%s.png" % col, _button(220, 88, hexc)))
        out.append(("btn_%s_pressed.png" % col, _button(220, 88, hexc, True)))
    play = _button(300, 110, BUTTON_COLOURS["green"])
    _triangle(play, 150, 55, 70)
    out.append(("btn_play.png", play))
    for name, (col, glyph) in sorted(ROUND_BUTTONS.items()):
        cv = _round_button(96, BUTTON_COLOURS[col])
        glyph(cv, 48, 48, 50)
        out.append((name, cv))
    for name, fn in sorted(ICONS.items()):
        out.append((name, _icon_canvas(fn)))
    out += [("panel_popup.png", _panel(560, 640)), ("panel_small.png", _panel(420, 300)),
            ("panel_title.png", _ribbon(460, 96)), ("panel_dark.png", _dark(64)),
            ("panel_field.png", _field(260, 64)), ("panel_slot.png", _field(120, 120)),
            ("bar_top.png", _top_bar(720, 120)), ("bar_bottom.png", _top_bar(720, 140)),
            ("bar_bg.png", _bar(400, 32, "#4a4f5e")), ("bar_fill.png", _bar(400, 32, "#3cb44b")),
            ("level_open.png", _level_button("open")), ("level_current.png", _level_button("current")),
            ("level_locked.png", _level_button("locked")),
            ("star_small_on.png", _icon_canvas(_star, 30)), ("star_small_off.png", _icon_canvas(ICONS["icon_star_off.png"], 30)),
            ("star_big_on.png", _icon_canvas(_star, 130)), ("star_big_off.png", _icon_canvas(ICONS["icon_star_off.png"], 130)),
            ("img_booster_plus.png", _badge("#3cb44b", lambda cv, cx, cy, s: _plus(cv, cx, cy, s * 0.8))),
            ("img_booster_number.png", _badge("#e23a3a", None)),
            ("handTutItem.png", _hand()), ("menu_title.png", _menu_title())]
    for i in range(12):
        out.append(("sm_item%d.png" % (i + 1), _slot_symbol(i)))
    for letter, col in zip("abcd", ("#e23a7a", "#2f7de1", "#3cb44b", "#ff9a1f")):
        out.append(("%s.png" % letter, _gift_image(col, letter)))
    for key, image in sorted(catalogue.item_images(resources).items()):
        out.append((image, _booster_icon(key or image)))
    have = {n for n, _ in out} | set(known) | set(BOARD_NAMES)
    for name in sorted(catalogue.referenced_pngs(resources)):
        if name not in have and "/" not in name:
            out.append((name, _placeholder(name)))
            have.add(name)
    # de-duplicate by name, first wins
    seen, unique = set(), []
    for name, cv in out:
        if name not in seen:
            seen.add(name)
            unique.append((name, cv))
    return unique


BOARD_NAMES = ["tile0.png", "tile1.png", "tile2_null.png", "lineIn.png", "black.png", "tileSelect.png"]


def _dark(d):
    cv = Canvas(d, d)
    cv.fill_rect(0, 0, d, d, (0, 0, 0, 0.6))
    return cv


def _field(w, h):
    cv = Canvas(w, h)
    cv.fill(box(w / 2.0, h / 2.0, w / 2.0 - 2, h / 2.0 - 2, min(h, w) * 0.3), (0.1, 0.08, 0.2, 0.55))
    return cv


def _top_bar(w, h):
    cv = Canvas(w, h)
    cv.fill_rect(0, 0, w, h, linear(rgb("#4b3a8c", 0.92), rgb("#2c2160", 0.92), 0, h))
    cv.fill_rect(0, h - 4, w, h, rgb("#ffc928"))
    return cv


# ---- plain image files ----

def _background(w, h, top, bottom, blobs=True, seed=1):
    cv = Canvas(w, h)
    cv.fill_rect(0, 0, w, h, linear(rgb(top), rgb(bottom), 0, h))
    if blobs:
        rnd = seed
        for _ in range(14):
            rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
            x = rnd % w
            rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
            y = rnd % h
            r = 30 + rnd % 90
            cv.fill(circle(x, y, r), (1, 1, 1, 0.06), (x - r - 2, y - r - 2, x + r + 2, y + r + 2))
    return cv


def _text_image(text, col):
    cell = 6
    w = int(text_width(text, cell) + 16)
    cv = Canvas(w, 7 * cell + 16)
    draw_text_centered(cv, text, w / 2.0, 8, cell, rgb(col), INK)
    return cv


def _menu_title():
    """The menu's title: the game's name on a ribbon."""
    cv = _ribbon(560, 220)
    draw_text_centered(cv, "ZUMI", 280, 30, 10, GOLD, INK)
    draw_text_centered(cv, "BRAMBLE", 280, 110, 7, rgb("#ffffff"), INK)
    return cv


def _splash():
    cv = _background(720, 1280, "#6a3fd1", "#1d1250", seed=7)
    draw_text_centered(cv, "ZUMI", 360, 420, 22, GOLD, INK)
    draw_text_centered(cv, "BRAMBLE", 360, 600, 16, rgb("#ffffff"), INK)
    for i, name in enumerate(("red", "green", "blue", "yellow", "purple", "orange")):
        g = Canvas(80, 80)
        draw_gem_body(g, name)
        _blit(cv, g, 120 + i * 80, 820)
    return cv


def _blit(dst, src, ox, oy):
    for y in range(src.h):
        for x in range(src.w):
            si = (y * src.w + x) * 4
            a = src.px[si + 3]
            if a <= 0:
                continue
            di = ((oy + y) * dst.w + ox + x) * 4
            k = 1 - a
            for j in range(4):
                dst.px[di + j] = src.px[si + j] + dst.px[di + j] * k


def image_files(resources):
    files = [("black.png", _dark_pixel()),
             ("background/bg1.png", _background(720, 1280, "#3d7bd9", "#1b2f6b", seed=3)),
             ("background/bg_menu.png", _background(720, 1280, "#ff9ec8", "#7d3fd1", seed=5)),
             ("res/splash.png", _splash()),
             ("gameplay_text_move.png", _text_image("MOVES", "#ffffff")),
             ("gameplay_text_time.png", _text_image("TIME", "#ffffff")),
             ("spine/butterfly.png", _gift_image("#ff9ec8", "b"))]
    # pictures that level-map pages and layouts name by path
    for name in sorted(catalogue.referenced_pngs(resources)):
        if "/" in name and name not in dict(files):
            seed = sum(map(ord, name))
            if "map" in name or "bg" in name or "background" in name:
                files.append((name, _background(720, 1280, "#7fd36b", "#2f7a3a", seed=seed)))
            else:
                files.append((name, _placeholder(name.rsplit("/", 1)[-1])))
    return files


def _dark_pixel():
    cv = Canvas(1, 1)
    cv.fill_rect(0, 0, 1, 1, (0, 0, 0, 1))
    return cv
