"""Things in the scenes: trail and footprints, trees, road obstacles and food, torch and lamp,
dress-up extras, glasses and balloons."""

import math

from .draw import (AUTO, BROWN, BROWN_DARK, BROWN_LIGHT, CREAM, GOLD, GREEN, GREEN_DARK, GREY, INK, NAVY,
                   ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE, Canvas, darker, fit, lighter, rng)
from .registry import asset
from .ui import bone, hand, paw

# Where the tracking scene puts its six footprints, in the trail picture's pixels.
FOOTPRINTS = [(226, 159), (268, 375), (498, 289), (568, 480), (693, 200), (782, 451)]


def catmull(points, steps=16):
    """A smooth curve through the points (Catmull-Rom, ends repeated)."""
    pts = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for k in range(steps):
            t = k / steps
            out.append(tuple(0.5 * (2 * p1[j] + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t * t
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t ** 3) for j in range(2)))
    out.append(points[-1])
    return out


# ---------------------------------------------------------------- tracking game
@asset(r"Content/footprints/footprints\.png")
def trail(w, h):
    # The trail is laid over the design area, so on a wide screen the background shows around it:
    # both ends are drawn as ends inside the picture rather than cut by its edges. It ends under
    # the thief's feet where the thief stops, (850, 650).
    c = Canvas(w, h)
    path = catmull([(150, 120)] + FOOTPRINTS + [(850, 560)])
    c.line(path, (196, 160, 112, 150), 70)
    c.line(path, (222, 192, 146, 170), 46)
    r = rng("trail")
    for x, y in path[::3]:
        c.circle(x + r.uniform(-24, 24), y + r.uniform(-24, 24), r.uniform(3, 7), (160, 130, 96, 200), None)
    with c.key("the trail's end"):
        c.circle(*path[-1], 23, (222, 192, 146, 170), None)
    return c.finish()


@asset(r"Content/footprints/footprint\.png")
def footprint(w, h):
    # light, so that the scene's tint to black reads as a flash
    c = Canvas(w, h)
    c.circle(w / 2, h / 2, w / 2 - 2, (255, 255, 255, 90), None)
    paw(c, w / 2, h / 2 - 4, w * 0.42, (150, 96, 60))
    return c.finish()


@asset(r"Content/footprints/hint_([1-6])\.png")
def trail_hint(w, h, n):
    """Frame n shows the finger on footprint n - 1 with the line drawn so far."""
    k = int(n) - 1
    c = Canvas(w, h)
    if k > 0:
        path = catmull(FOOTPRINTS[:k + 1])
        for i in range(0, len(path) - 1, 2):
            c.line([path[i], path[i + 1]], (255, 140, 40, 230), 10)
    x, y = FOOTPRINTS[k]
    c.circle(x, y, 30, (255, 255, 255, 110), GOLD, 4)
    hand(c, x, y, 1.4, pressed=k % 2 == 1)
    return c.finish()


# ---------------------------------------------------------------- find the animal
def leafy_clump(c, cx, cy, r, key, col=GREEN):
    rr = rng(key)
    for i in range(9):
        a = i / 9 * 2 * math.pi
        c.circle(cx + math.cos(a) * r * 0.62, cy + math.sin(a) * r * 0.5, r * rr.uniform(0.42, 0.52), darker(col, 0.85))
    c.ellipse(cx, cy, r * 0.85, r * 0.7, col, None)
    for i in range(6):
        a = rr.uniform(0, 2 * math.pi)
        c.circle(cx + math.cos(a) * r * 0.45, cy + math.sin(a) * r * 0.35 + r * 0.1, r * 0.2, lighter(col, 0.25), None)
    for i in range(5):
        c.circle(cx + rr.uniform(-r * 0.6, r * 0.6), cy + rr.uniform(-r * 0.4, r * 0.4), 6, RED, None)  # berries


def tree(c, cx, ground, top, r, key):
    c.poly([(cx - 30, ground), (cx - 20, top - r * 0.3), (cx + 20, top - r * 0.3), (cx + 30, ground)], BROWN)
    c.line([(cx - 6, ground + 30), (cx - 2, top - r * 0.6)], darker(BROWN, 0.8), 3)
    leafy_clump(c, cx, top, r, key)


@asset(r"Content/FindDeer/find_tree\.png")
def find_trees(w, h):
    # each canopy hides the animals that start behind it (their spots are in ShootLayer's table)
    c = Canvas(w, h)
    tree(c, 290, 60, 480, 125, "tree-a")
    tree(c, 600, 80, 525, 120, "tree-b")
    tree(c, 945, 60, 470, 115, "tree-c")
    for x in (120, 460, 780):
        leafy_clump(c, x, 70, 70, f"bush-{x}", GREEN_DARK)
    return c.finish()


@asset(r"Content/FindDeer/find_tree1\.png")
def find_front_tree(w, h):
    c = Canvas(w, h)
    c.poly([(150, 0), (175, 330), (225, 330), (250, 0)], BROWN)
    leafy_clump(c, 205, 410, 100, "front", lighter(GREEN, 0.1))
    return c.finish()


# ---------------------------------------------------------------- climbing game
@asset(r"Content/thief/mask_layer\.png")
def torch_disc(w, h):
    # the stencil of an inverted clipping: fully opaque inside, fully clear outside
    c = Canvas(w, h)
    c.circle(w / 2, h / 2, w / 2 - 2, (255, 250, 220), None)
    return c.finish()


@asset(r"Content/thief/light\.png")
def lamp_glow(w, h):
    c = Canvas(w, h)
    c.glow(w * 0.5, h * 0.55, h * 0.42, (255, 230, 140), 200)
    with c.key("the lit lamp"):
        c.ellipse(w * 0.5, h * 0.55, 22, 16, (255, 246, 200), (230, 180, 80), 3)
    return c.finish()


@asset(r"Content/thief/bg_1\.png")
def climb_foreground(w, h):
    """Drawn in front of the thieves: hedges along the foot of the wall and the roof edge.

    A thief can be hit once its top is above 250, which is about where it comes out over the hedge;
    the crowns stay above row 168, the lowest that shows on every screen.
    """
    c = Canvas(w, h)
    hedge = (54, 96, 70)
    c.rrect(-10, -10, w + 10, 214, 0, darker(hedge, 0.85), None)
    with c.key("the hedges"):
        for i, x in enumerate(range(-40, w + 80, 110)):
            leafy_clump(c, x, 222 + (i % 2) * 10, 50, f"hedge-{i}", hedge)
    c.rrect(-10, h - 26, w + 10, h + 10, 6, (88, 60, 70), None)
    for x in range(0, w, 64):
        c.rrect(x + 2, h - 40, x + 60, h - 18, 6, (120, 80, 86), None)
    return c.finish()


# ---------------------------------------------------------------- race
def cone(c, w, h):
    c.rrect(4, 2, w - 4, 16, 5, darker(ORANGE, 0.7))
    c.poly([(14, 14), (w / 2 - 6, h - 6), (w / 2 + 6, h - 6), (w - 14, 14)], ORANGE)
    c.poly([(22, 40), (w - 22, 40), (w - 28, 56), (28, 56)], WHITE, None)
    c.poly([(32, 74), (w - 32, 74), (w - 36, 86), (36, 86)], WHITE, None)


def crate(c, w, h):
    c.rrect(4, 2, w - 4, h - 4, 8, BROWN_LIGHT, BROWN_DARK, 4)
    c.rrect(14, 12, w - 14, h - 14, 4, None, BROWN_DARK, 3)
    c.line([(16, 14), (w - 16, h - 16)], BROWN_DARK, 6)
    c.line([(16, h - 16), (w - 16, 14)], BROWN_DARK, 6)


def tyres(c, w, h):
    for k in range(3):
        y = 20 + k * 36
        c.ellipse(w / 2, y, w / 2 - 4, 18, (60, 60, 66))
        c.ellipse(w / 2, y + 3, w / 2 - 26, 7, (30, 30, 34), None)


def hydrant(c, w, h):
    c.rrect(10, 2, w - 10, 14, 4, darker(RED, 0.7))
    c.rrect(18, 10, w - 18, h - 26, 12, RED)
    c.rrect(4, h * 0.5, w - 4, h * 0.5 + 18, 8, RED)
    c.ellipse(w / 2, h - 24, w / 2 - 16, 16, RED)
    c.circle(w / 2, h - 8, 7, GOLD)
    c.circle(w / 2, h * 0.5 + 9, 6, GOLD)


def barrier(c, w, h):
    # a tall road-works sign whose post stands in the front verge
    c.rrect(w / 2 - 7, 0, w / 2 + 7, h - 70, 4, GREY)
    c.rrect(8, h - 110, w - 8, h - 4, 14, WHITE, RED, 5)
    for k in range(3):
        c.poly([(16 + k * 30, h - 100), (36 + k * 30, h - 100), (46 + k * 30, h - 16), (26 + k * 30, h - 16)],
               RED, None)
    c.circle(w / 2, h - 56, 18, GOLD, darker(GOLD), 3)
    c.rrect(10, 0, w - 10, 12, 4, (90, 90, 96))


OBSTACLES = {1: cone, 2: crate, 3: tyres, 4: hydrant, 5: barrier}


@asset(r"Content/run/obstacle_([1-5])\.png")
def obstacle(w, h, n):
    c = Canvas(w, h)
    OBSTACLES[int(n)](c, w, h)
    return c.finish()


def food_bone(c, x, y):
    bone(c, x, y, 24)


def food_sausage(c, x, y):
    c.rrect(x - 24, y - 11, x + 24, y + 11, 11, (214, 96, 72))
    c.line([(x - 12, y + 3), (x + 12, y + 3)], lighter((214, 96, 72), 0.4), 3)


def food_drumstick(c, x, y):
    c.limb(x - 16, y - 14, [(45, 16)], WHITE, 8)
    c.circle(x - 18, y - 18, 6, WHITE)
    c.ellipse(x + 6, y + 6, 18, 15, (196, 120, 60))


def food_biscuit(c, x, y):
    c.circle(x, y, 22, (222, 170, 104))
    paw(c, x, y, 22, (170, 114, 60))


FOODS = {1: food_bone, 2: food_sausage, 3: food_drumstick, 4: food_biscuit}


@asset(r"Content/run/food_([1-4])\.png")
def food(w, h, n):
    # a tall picture: its box must reach down to the running dog's head
    c = Canvas(w, h)
    c.glow(w / 2, 40, 26, (255, 240, 170), 150)
    FOODS[int(n)](c, w / 2, 40)
    return c.finish()


# ---------------------------------------------------------------- dress-up extras
def ex_crown(c, x, y, s, col, alt):
    c.poly([(x - s, y - s * 0.5), (x - s, y + s * 0.4), (x - s * 0.5, y), (x, y + s * 0.6), (x + s * 0.5, y),
            (x + s, y + s * 0.4), (x + s, y - s * 0.5)], col)
    for dx in (-0.5, 0, 0.5):
        c.circle(x + dx * s, y - s * 0.2, s * 0.1, RED if dx else SKY, None)


def ex_party_hat(c, x, y, s, col, alt):
    c.poly([(x - s * 0.7, y - s * 0.7), (x, y + s * 0.8), (x + s * 0.7, y - s * 0.7)], col)
    for k in range(3):
        c.circle(x + (k - 1) * s * 0.28, y - s * 0.3 + k * s * 0.3 % 0.6, s * 0.08, WHITE, None)
    c.circle(x, y + s * 0.85, s * 0.15, GOLD)
    if alt:  # the animation frame throws confetti
        for k in range(6):
            a = math.radians(30 + k * 24)
            c.rrect(x + math.cos(a) * s * 1.1 - 4, y + math.sin(a) * s * 0.9 - 3, x + math.cos(a) * s * 1.1 + 4,
                    y + math.sin(a) * s * 0.9 + 3, 2, EXTRA_COLOURS[k % 8], None)


def ex_top_hat(c, x, y, s, col, alt):
    c.ellipse(x, y - s * 0.6, s, s * 0.2, col)
    c.rrect(x - s * 0.6, y - s * 0.6, x + s * 0.6, y + s * 0.7, s * 0.12, col)
    c.rrect(x - s * 0.6, y - s * 0.4, x + s * 0.6, y - s * 0.2, 2, RED, None)


def ex_bow(c, x, y, s, col, alt):
    for side in (-1, 1):
        c.poly([(x, y), (x + side * s, y + s * 0.55), (x + side * s, y - s * 0.55)], col)
    c.circle(x, y, s * 0.22, darker(col, 0.85))


def ex_flower(c, x, y, s, col, alt):
    c.limb(x, y - s, [(90, s * 0.7)], GREEN, s * 0.12)
    for k in range(6):
        a = k / 6 * 2 * math.pi + (0.3 if alt else 0)
        c.circle(x + math.cos(a) * s * 0.45, y + s * 0.15 + math.sin(a) * s * 0.45, s * 0.3, col)
    c.circle(x, y + s * 0.15, s * 0.28, GOLD)


def ex_star(c, x, y, s, col, alt):
    c.star(x, y, s * (0.8 if alt else 1.0), s * 0.45, col, rot=90 + (15 if alt else 0))
    if alt:
        for k in range(4):
            a = math.radians(45 + k * 90)
            c.star(x + math.cos(a) * s, y + math.sin(a) * s, s * 0.2, s * 0.08, WHITE, None, n=4)


def ex_medal(c, x, y, s, col, alt):
    c.poly([(x - s * 0.4, y + s), (x - s * 0.1, y), (x + s * 0.1, y), (x + s * 0.4, y + s)], RED)
    c.circle(x, y - s * 0.3, s * 0.5, col)
    c.star(x, y - s * 0.3, s * 0.3, s * 0.14, lighter(col, 0.5), None)


def ex_heart(c, x, y, s, col, alt):
    c.heart(x, y, s * (1.1 if alt else 0.95), col)


def ex_ball(c, x, y, s, col, alt):
    c.circle(x, y, s * 0.8, col)
    c.arc(x, y, s * 0.8, s * 0.3, 180, 360, WHITE, width=s * 0.12)
    c.arc(x, y, s * 0.3, s * 0.8, 270 if alt else 90, 450 if alt else 270, WHITE, width=s * 0.12)


def ex_lollipop(c, x, y, s, col, alt):
    c.line([(x, y - s), (x, y)], WHITE, s * 0.12)
    c.circle(x, y + s * 0.3, s * 0.55, col)
    for k in range(1, 3):
        c.arc(x, y + s * 0.3, s * 0.18 * k, s * 0.18 * k, 0, 270, WHITE, width=s * 0.08)


def ex_cupcake(c, x, y, s, col, alt):
    c.poly([(x - s * 0.6, y), (x + s * 0.6, y), (x + s * 0.45, y - s * 0.8), (x - s * 0.45, y - s * 0.8)], PINK)
    c.ellipse(x, y + s * 0.15, s * 0.7, s * 0.4, col)
    c.circle(x, y + s * 0.55, s * 0.18, RED)


def ex_gift(c, x, y, s, col, alt):
    lift = s * 0.3 if alt else 0  # the lid hops in the animation frame
    c.rrect(x - s * 0.7, y - s * 0.8, x + s * 0.7, y + s * 0.2, s * 0.1, col)
    c.rrect(x - s * 0.12, y - s * 0.8, x + s * 0.12, y + s * 0.2, 2, GOLD, None)
    c.rrect(x - s * 0.8, y + s * 0.2 + lift, x + s * 0.8, y + s * 0.45 + lift, s * 0.08, lighter(col, 0.2))
    ex_bow(c, x, y + s * 0.6 + lift, s * 0.4, GOLD, alt)
    if alt:
        c.star(x, y + s * 0.3, s * 0.15, s * 0.06, GOLD, None)


def ex_butterfly(c, x, y, s, col, alt):
    k = 0.6 if alt else 1.0
    for side in (-1, 1):
        c.ellipse(x + side * s * 0.45 * k, y + s * 0.25, s * 0.45 * k, s * 0.4, col)
        c.ellipse(x + side * s * 0.35 * k, y - s * 0.3, s * 0.3 * k, s * 0.28, lighter(col, 0.3))
    c.ellipse(x, y, s * 0.1, s * 0.5, INK, None)


def ex_rocket(c, x, y, s, col, alt):
    if alt:
        c.poly([(x - s * 0.2, y - s * 0.7), (x, y - s * 1.05), (x + s * 0.2, y - s * 0.7)], ORANGE, None)
    c.ellipse(x, y, s * 0.35, s * 0.75, col)
    c.circle(x, y + s * 0.15, s * 0.16, SKY)
    for side in (-1, 1):
        c.poly([(x + side * s * 0.3, y - s * 0.3), (x + side * s * 0.6, y - s * 0.7), (x + side * s * 0.25, y - s * 0.6)],
               RED)


def ex_music(c, x, y, s, col, alt):
    dy = s * 0.1 if alt else 0
    c.circle(x - s * 0.4, y - s * 0.5 + dy, s * 0.25, col)
    c.circle(x + s * 0.4, y - s * 0.3 - dy, s * 0.25, col)
    c.line([(x - s * 0.2, y - s * 0.5 + dy), (x - s * 0.2, y + s * 0.6)], darker(col), s * 0.1)
    c.line([(x + s * 0.6, y - s * 0.3 - dy), (x + s * 0.6, y + s * 0.8)], darker(col), s * 0.1)
    c.line([(x - s * 0.2, y + s * 0.6), (x + s * 0.6, y + s * 0.8)], darker(col), s * 0.18)


EXTRA_SHAPES = [ex_crown, ex_party_hat, ex_top_hat, ex_bow, ex_flower, ex_star, ex_medal, ex_heart, ex_ball,
                ex_lollipop, ex_cupcake, ex_gift, ex_butterfly, ex_rocket, ex_music]
EXTRA_COLOURS = [GOLD, PINK, SKY, RED, PURPLE, TEAL, ORANGE, GREEN]


def extra_picture(w, h, n, alt=False):
    shape = EXTRA_SHAPES[(n - 1) % len(EXTRA_SHAPES)]
    col = EXTRA_COLOURS[(n - 1) * 3 % len(EXTRA_COLOURS)]
    c = Canvas(w, h)
    shape(c, w / 2, h / 2, min(w, h) * 0.4, col, alt)
    return c.finish()


@asset(r"Content/dress/extras/(\d+)(_1)?\.png")
def extra(w, h, n, second):
    return extra_picture(w, h, int(n), alt=second is not None)


@asset(r"Content/dress/extras/icon/(\d+)\.png")
def extra_icon(w, h, n):
    return fit(extra_picture(150, 150, int(n)), w, h)


GLASSES_SHAPES = ["round", "square", "heart", "star", "cat"]
GLASSES_COLOURS = [(RED, (255, 200, 200, 150)), (NAVY, (180, 220, 255, 150)), (PURPLE, (230, 200, 255, 150))]


def glasses_picture(w, h, n):
    shape = GLASSES_SHAPES[(n - 1) % len(GLASSES_SHAPES)]
    rim, lens = GLASSES_COLOURS[(n - 1) // len(GLASSES_SHAPES) % len(GLASSES_COLOURS)]
    c = Canvas(w, h)
    cy, r = h / 2, h * 0.4
    for side in (-1, 1):
        x = w / 2 + side * 45
        c.line([(x + side * r * 0.8, cy + r * 0.3), (w / 2 + side * (w / 2 - 4), cy + r * 0.55)], rim, 6)
        if shape == "round":
            c.circle(x, cy, r, lens, rim, 6)
        elif shape == "square":
            c.rrect(x - r * 1.05, cy - r * 0.8, x + r * 1.05, cy + r * 0.8, 10, lens, rim, 6)
        elif shape == "heart":
            c.heart(x, cy, r * 0.95, lens, rim, 6)
        elif shape == "star":
            c.star(x, cy, r * 1.15, r * 0.6, lens, rim, 5)
        else:
            c.poly([(x - r, cy - r * 0.5), (x - r * 1.2, cy + r * 0.8), (x + r, cy + r * 0.5), (x + r * 0.8, cy - r * 0.7)],
                   lens, rim, 6)
        c.ellipse(x - r * 0.35, cy + r * 0.3, r * 0.2, r * 0.12, (255, 255, 255, 200), None)
    c.arc(w / 2, cy + 4, 12, 10, 20, 160, rim, width=6)
    return c.finish()


@asset(r"Content/dress/glasses/(\d+)\.png")
def glasses(w, h, n):
    return glasses_picture(w, h, int(n))


@asset(r"Content/dress/glasses/icon/(\d+)\.png")
def glasses_icon(w, h, n):
    return fit(glasses_picture(190, 80, int(n)), w, h, pad=2)


BALLOON_COLOURS = [RED, GOLD, SKY, PINK, GREEN, PURPLE, ORANGE, TEAL]


@asset(r"Content/finishpage/qiuqiu/qiqiu_(\d+)\.png")
def balloon(w, h, n):
    n = int(n)
    col = BALLOON_COLOURS[n % len(BALLOON_COLOURS)]
    c = Canvas(w, h)
    cx, cy = w / 2, h - 62
    pts = [(cx + math.sin(t / 8) * 6, cy - 56 - t * 2.2) for t in range(0, 50)]
    c.line(pts, (120, 110, 100), 2)
    if n % 5 == 4:
        c.heart(cx, cy, 50, col)
    else:
        c.ellipse(cx, cy, 42, 55, col)
    c.poly([(cx - 7, cy - 58), (cx + 7, cy - 58), (cx, cy - 50)], darker(col, 0.85))
    c.ellipse(cx - 15, cy + 20, 9, 16, lighter(col, 0.55), None)
    if n % 3 == 1:
        c.star(cx, cy, 14, 6, WHITE, None)
    return c.finish()


@asset(r"Content/finishpage/kz\.png")
def winners_podium(w, h):
    """Behind the dog on the finish page: a podium under it (right) and a rosette (left).

    The game puts this picture's lower-left corner at (79, 72) of the finish background, whose
    rows 168-600 show on every screen: the podium's foot stays above row 96 of this picture.
    """
    c = Canvas(w, h)
    c.shadow(466, 104, 150, 12, 90)
    with c.key("the podium"):
        c.rrect(320, 98, 612, 136, 12, GOLD, darker(GOLD, 0.6), 4)
        c.rrect(336, 124, 596, 133, 4, lighter(GOLD, 0.4), None)
        c.text(466, 112, "1", 30, WHITE, stroke=darker(GOLD, 0.5), stroke_width=2.5)
    cx, cy = 182, 270  # its petals clear of the left edge of a square screen (column 128 of the background)
    with c.key("the rosette"):
        for k in range(16):
            a = k / 16 * 2 * math.pi
            c.circle(cx + math.cos(a) * 92, cy + math.sin(a) * 92, 30, RED if k % 2 else ORANGE)
        c.poly([(cx - 50, cy - 60), (cx - 74, cy - 160), (cx - 30, cy - 140), (cx, cy - 70)], RED)
        c.poly([(cx + 50, cy - 60), (cx + 74, cy - 160), (cx + 30, cy - 140), (cx, cy - 70)], RED)
        c.circle(cx, cy, 90, CREAM, darker(GOLD, 0.7), 5)
        c.text_fit(cx, cy + 22, "SUPER", 40, 150, RED)
        c.text_fit(cx, cy - 24, "DOG!", 44, 150, NAVY)
    r = rng("confetti")
    for _ in range(40):
        c.rrect(*(lambda x, y: (x, y, x + 10, y + 6))(r.uniform(280, 610), r.uniform(160, 400)), 2,
                r.choice([RED, GOLD, SKY, GREEN, PINK]), None)
    return c.finish()
