"""Board art: checkerboard squares, border pieces, conveyor pieces and arrows, the chain
line. All pieces are one cell in size."""
import math
from .canvas import Canvas, box, circle, polygon, segment, union, grow, rgb, shade

SQUARE_LIGHT = rgb("#5a6fb0", 0.92)
SQUARE_DARK = rgb("#3d4f8c", 0.92)
BORDER = rgb("#f4e3b5")
BORDER_EDGE = rgb("#7a4f22")
BELT = rgb("#4a4a55", 0.95)
BELT_RAIL = rgb("#b9bcc8")

# Border frame -> which quadrants around the corner are board cells (AL, AR, BL, BR:
# above-left, above-right, below-left, below-right of the piece's centre).
BORDER_PIECES = {
    "tile2_4_1.png": ("AL",),
    "tile2_3_1.png": ("AR",),
    "tile2_5.png": ("AL", "AR"),
    "tile2_2.png": ("BL",),
    "tile2_7.png": ("AL", "BL"),
    "tile2_1_1.png": ("AL", "AR", "BL"),
    "tile2_1.png": ("BR",),
    "tile2_8.png": ("AR", "BR"),
    "tile2_2_1.png": ("AL", "AR", "BR"),
    "tile2_6.png": ("BL", "BR"),
    "tile2_3.png": ("AL", "BL", "BR"),
    "tile2_4.png": ("AR", "BL", "BR"),
}

# Conveyor piece code -> arms from the centre (the codes the board draws).
DITCH_ARMS = {
    0: ("up", "down"), 3: ("left", "right"), 5: ("left", "down"), 6: ("right", "up"),
    9: ("left", "up"), 10: ("right", "down"),
    1: ("right",), 2: ("left",), 4: ("up",), 8: ("down",),
}
ARROW_DIRS = {1: 0.0, 2: 180.0, 4: 90.0, 8: 270.0}


def square(size, dark):
    cv = Canvas(size, size)
    cv.fill_rect(0, 0, size, size, SQUARE_DARK if dark else SQUARE_LIGHT)
    # faint bevel so the grid reads even under gems
    cv.fill_rect(0, 0, size, 2, (1, 1, 1, 0.10))
    cv.fill_rect(0, size - 2, size, size, (0, 0, 0, 0.12))
    return cv


def empty(size):
    return Canvas(size, size)


def border_piece(size, quadrants):
    """The frame band lies just outside the board cells, so it never covers a gem."""
    cv = Canvas(size, size)
    c = size / 2.0
    q = {"AL": (0, 0, c, c), "AR": (c, 0, size, c), "BL": (0, c, c, size), "BR": (c, c, size, size)}
    # Extend each real quadrant beyond the piece so edges run straight to its sides.
    rects = []
    for name in quadrants:
        x0, y0, x1, y1 = q[name]
        x0 = -size if x0 == 0 else x0
        y0 = -size if y0 == 0 else y0
        x1 = 2 * size if x1 == size else x1
        y1 = 2 * size if y1 == size else y1
        rects.append(box((x0 + x1) / 2.0, (y0 + y1) / 2.0, (x1 - x0) / 2.0, (y1 - y0) / 2.0))
    board = union(*rects)
    band = size * 0.13

    def outer(x, y):
        d = board(x, y)
        return max(-d, d - band)  # 0 < d < band

    def edge(x, y):
        d = board(x, y)
        return max(-(d - band + 2.5), d - band - 0.5)

    cv.fill(outer, lambda x, y: shade(BORDER, 1.0 - 0.35 * max(0.0, min(1.0, board(x, y) / band))))
    cv.fill(edge, BORDER_EDGE)
    return cv


def ditch(size, code):
    cv = Canvas(size, size)
    c = size / 2.0
    ends = {"up": (c, -2), "down": (c, size + 2), "left": (-2, c), "right": (size + 2, c)}
    half = size * 0.4
    arms = [segment(c, c, ends[a][0], ends[a][1], half) for a in DITCH_ARMS[code]]
    belt = union(*arms)
    rails = union(*[segment(c, c, ends[a][0], ends[a][1], half + 1) for a in DITCH_ARMS[code]])
    cv.fill(rails, BELT_RAIL)
    cv.fill(lambda x, y: belt(x, y) + 3.0, BELT)
    # cross ribs give the belt its texture
    for a in DITCH_ARMS[code]:
        ex, ey = ends[a]
        for k in range(1, 4):
            t = k / 4.0
            px, py = c + (ex - c) * t, c + (ey - c) * t
            if a in ("up", "down"):
                cv.fill(segment(px - half + 6, py, px + half - 6, py, 1.2), (1, 1, 1, 0.12))
            else:
                cv.fill(segment(px, py - half + 6, px, py + half - 6, 1.2), (1, 1, 1, 0.12))
    return cv


def belt_arrow(size, code):
    """Direction arrow drawn on a conveyor cell (1 right, 2 left, 4 up, 8 down)."""
    cv = Canvas(size, size)
    c = size / 2.0
    a = math.radians(ARROW_DIRS[code])
    dx, dy = math.cos(a), -math.sin(a)
    nx, ny = -dy, dx
    for off in (-0.16, 0.12):
        tx, ty = c + dx * size * (off + 0.18), c + dy * size * (off + 0.18)
        bx, by = tx - dx * size * 0.16, ty - dy * size * 0.16
        chevron = union(segment(bx + nx * size * 0.17, by + ny * size * 0.17, tx, ty, size * 0.045),
                        segment(bx - nx * size * 0.17, by - ny * size * 0.17, tx, ty, size * 0.045))
        cv.fill(chevron, (1, 1, 0.85, 0.55))
    return cv


def chain_line(size):
    """The chain's link between two cells: anchor (0, 0.5), one cell long."""
    h = max(8, int(size * 0.2))
    cv = Canvas(size, h)
    m = h / 2.0
    cv.fill(segment(0, m, size, m, h * 0.45), (1, 0.95, 0.6, 0.45), soft=2.0)
    cv.fill(segment(0, m, size, m, h * 0.2), (1, 1, 0.9, 1))
    return cv


def black_dot():
    cv = Canvas(1, 1)
    cv.fill_rect(0, 0, 1, 1, (0, 0, 0, 1))
    return cv
