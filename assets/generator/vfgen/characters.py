"""The cast: the police dog, the masked thief, the forest animals and the cheering children."""

import math

from .draw import (AUTO, BROWN, BROWN_DARK, BROWN_LIGHT, CREAM, GOLD, GREEN, INK, NAVY, NAVY_DARK, ORANGE,
                   PINK, PURPLE, RED, SKY, TEAL, WHITE, Canvas, darker, fit, lighter, mirrored)
from .registry import asset

FUR = BROWN
FUR_LIGHT = BROWN_LIGHT
EAR = BROWN_DARK
SHIRT = (70, 70, 96)


# ---------------------------------------------------------------- dog parts
def police_cap(c, cx, cy, w, front=False):
    """A navy cap with a gold badge, sitting on a head whose top is at (cx, cy)."""
    h = w * 0.42
    c.rrect(cx - w * 0.42, cy - h * 0.15, cx + w * 0.42, cy + h * 0.75, w * 0.2, NAVY)
    c.rrect(cx - w * 0.5, cy - h * 0.3, cx + w * 0.5, cy + h * 0.05, h * 0.16, NAVY_DARK)
    if front:
        c.ellipse(cx, cy - h * 0.3, w * 0.4, h * 0.12, INK, outline=None)
    else:
        c.ellipse(cx + w * 0.42, cy - h * 0.22, w * 0.22, h * 0.14, INK, outline=None)
    badge(c, cx, cy + h * 0.35, w * 0.13)


def badge(c, cx, cy, r):
    c.star(cx, cy, r, r * 0.5, GOLD, outline=darker(GOLD, 0.7), width=max(1.5, r * 0.12))
    c.circle(cx, cy, r * 0.22, lighter(GOLD, 0.6), outline=None)


def eye(c, x, y, r, closed=False, look=(0.25, 0)):
    if closed:
        c.arc(x, y + r * 0.2, r, r * 0.7, 200, 340, INK, width=max(2, r * 0.35))
        return
    c.ellipse(x, y, r, r * 1.1, WHITE, outline=INK, width=max(1.5, r * 0.18))
    c.circle(x + look[0] * r, y + look[1] * r, r * 0.58, INK, outline=None)
    c.circle(x + look[0] * r + r * 0.2, y + r * 0.25, r * 0.2, WHITE, outline=None)


def dog_side(c, ox, oy, s=1.0, phase=None, seated=False, mouth_open=False, eyes_closed=False):
    """A police dog seen from the side, facing right; (ox, oy) is the lower-left of its 240 x 140 box.

    phase in [0, 1) chooses the running stride; None stands still.
    """

    def P(x, y):
        return ox + x * s, oy + y * s

    bob = 0 if phase is None else 3 * math.sin(phase * 4 * math.pi)
    swing = 0 if phase is None else math.sin(phase * 2 * math.pi)
    lw = 15 * s

    def leg(x, y, base, sw, far):
        col = darker(FUR, 0.8) if far else FUR
        ang = base + sw
        knee = -90 + sw * 0.3
        end = c.limb(*P(x, y + bob), [(ang, 24 * s), (knee, 20 * s)], col, lw)
        c.ellipse(end[0] + 4 * s, end[1] + 1 * s, 10 * s, 6 * s, col)

    if seated:
        # tail curled on the ground behind the haunch
        c.limb(*P(62, 24), [(150, 16 * s), (100, 16 * s)], FUR, 12 * s)
        c.ellipse(*P(92, 40), 40 * s, 32 * s, FUR)  # haunch
        c.ellipse(*P(74, 10), 20 * s, 9 * s, FUR)  # back paw
        c.ellipse(*P(128, 62), 36 * s, 44 * s, FUR)  # chest
        c.ellipse(*P(138, 56), 20 * s, 30 * s, FUR_LIGHT, outline=None)
        for x in (124, 150):
            c.limb(*P(x, 42), [(-90, 30 * s)], FUR, lw)
            c.ellipse(*P(x + 4, 9), 11 * s, 7 * s, FUR)
        head = P(160, 98)
        collar_y = 84
    else:
        # tail and the far legs first, so the body covers their roots
        wag = 0 if phase is None else 8 * math.sin(phase * 2 * math.pi * 2)
        c.limb(*P(58, 84 + bob), [(112 + wag, 22 * s), (88 + wag, 14 * s)], FUR, 12 * s)
        leg(70, 52, -100, -30 * swing, True)
        leg(150, 52, -80, 30 * swing, True)
        c.ellipse(*P(108, 70 + bob), 62 * s, 31 * s, FUR)  # body
        c.ellipse(*P(118, 58 + bob), 40 * s, 14 * s, FUR_LIGHT, outline=None)  # belly
        leg(82, 50, -90, 30 * swing, False)
        leg(160, 50, -70, -30 * swing, False)
        head = P(186, 94 + bob)
        collar_y = 82 + bob
    hx, hy = head
    # collar with its badge
    c.limb(hx - 26 * s, oy + (collar_y - 2) * s, [(70, 26 * s)], NAVY, 9 * s)
    badge(c, hx - 14 * s, oy + (collar_y + 2) * s, 8 * s)
    # head
    c.circle(hx, hy, 27 * s, FUR)
    c.ellipse(hx + 24 * s, hy - 8 * s, 19 * s, 13 * s, FUR_LIGHT)  # snout
    c.circle(hx + 41 * s, hy - 3 * s, 6 * s, INK, outline=None)  # nose
    if mouth_open:
        c.ellipse(hx + 30 * s, hy - 18 * s, 9 * s, 6 * s, RED, outline=darker(RED))
    else:
        c.arc(hx + 28 * s, hy - 16 * s, 8 * s, 5 * s, 200, 340, INK, width=2 * s)
    eye(c, hx + 8 * s, hy + 6 * s, 6 * s, closed=eyes_closed)
    flap = 0 if phase is None else 6 * math.sin(phase * 2 * math.pi)
    c.poly([(hx - 16 * s, hy + 14 * s), (hx - 4 * s, hy + 16 * s), (hx - 8 * s, hy - 18 * s + flap),
            (hx - 24 * s, hy - 12 * s + flap)], EAR)
    police_cap(c, hx + 2 * s, hy + 22 * s, 52 * s)


def dog_lying(c, ox, oy, s=1.0, breath=0.0):
    """The dog asleep on its belly, chin on its paws, facing right."""

    def P(x, y):
        return ox + x * s, oy + y * s

    c.limb(*P(22, 22), [(160, 18 * s), (110, 12 * s)], FUR, 11 * s)
    c.ellipse(*P(78, 30), 62 * s, (26 + breath) * s, FUR)
    c.ellipse(*P(80, 22), 44 * s, 9 * s, FUR_LIGHT, outline=None)
    c.ellipse(*P(130, 10), 26 * s, 8 * s, FUR)  # paws in front
    hx, hy = P(138, 34)
    c.circle(hx, hy, 24 * s, FUR)
    c.ellipse(hx + 20 * s, hy - 8 * s, 16 * s, 11 * s, FUR_LIGHT)
    c.circle(hx + 34 * s, hy - 4 * s, 5 * s, INK, outline=None)
    eye(c, hx + 6 * s, hy + 5 * s, 6 * s, closed=True)
    c.poly([(hx - 14 * s, hy + 12 * s), (hx - 2 * s, hy + 14 * s), (hx - 6 * s, hy - 16 * s),
            (hx - 22 * s, hy - 10 * s)], EAR)
    police_cap(c, hx - 2 * s, hy + 19 * s, 44 * s)


def dog_front(c, cx, oy, s=1.0):
    """The dog seated and facing us; its eyes sit at (cx -/+ 45, oy + 226) at s = 1."""

    def P(x, y):
        return cx + x * s, oy + y * s

    c.ellipse(*P(0, 82), 98 * s, 86 * s, FUR)  # body
    c.ellipse(*P(0, 70), 58 * s, 60 * s, FUR_LIGHT, outline=None)  # chest
    for x in (-48, 48):
        c.ellipse(*P(x, 18), 34 * s, 20 * s, FUR)  # paws
        for t in (-12, 0, 12):
            c.line([P(x + t, 8), P(x + t, 18)], darker(FUR), 2.5 * s)
    badge(c, *P(0, 92), 20 * s)
    c.rrect(*P(-70, 128), *P(70, 146), 9 * s, NAVY)  # collar
    for side in (-1, 1):  # floppy ears behind the head
        c.poly([P(side * 72, 300), P(side * 112, 280), P(side * 118, 182), P(side * 92, 168),
                P(side * 70, 220)], EAR)
    c.ellipse(*P(0, 232), 108 * s, 100 * s, FUR)  # head
    c.ellipse(*P(0, 184), 56 * s, 40 * s, FUR_LIGHT)  # muzzle
    c.ellipse(*P(0, 204), 18 * s, 13 * s, INK, outline=None)  # nose
    c.circle(*P(-6, 208), 4 * s, (120, 110, 110), outline=None)
    c.arc(*P(-16, 182), 16 * s, 12 * s, 200, 330, INK, width=3 * s)
    c.arc(*P(16, 182), 16 * s, 12 * s, 210, 340, INK, width=3 * s)
    c.ellipse(*P(0, 164), 12 * s, 10 * s, PINK)  # tongue
    for x in (-45, 45):
        eye(c, *P(x, 226), 16 * s, look=(0, -0.1))
        c.ellipse(*P(x * 1.45, 196), 12 * s, 7 * s, (240, 150, 130), outline=None)  # cheeks
    # a small cap sitting low: the dress-up scene shows only up to row 345 of its picture on 21:9
    police_cap(c, *P(0, 295), 150 * s, front=True)


# ---------------------------------------------------------------- thief parts
def mask_face(c, hx, hy, r, facing=1):
    c.circle(hx, hy, r, (252, 214, 178))
    c.rrect(hx - r * 1.02, hy - r * 0.05, hx + r * 1.02, hy + r * 0.42, r * 0.2, INK, outline=None)
    for ex in (-0.35, 0.35):
        c.ellipse(hx + (ex + 0.12 * facing) * r, hy + r * 0.18, r * 0.2, r * 0.16, WHITE, outline=None)
        c.circle(hx + (ex + 0.2 * facing) * r, hy + r * 0.18, r * 0.09, INK, outline=None)
    c.arc(hx + 0.15 * facing * r, hy - r * 0.4, r * 0.3, r * 0.18, 200, 340, INK, width=max(2, r * 0.1))
    # striped beanie
    c.rrect(hx - r, hy + r * 0.35, hx + r, hy + r * 1.15, r * 0.5, (60, 60, 80))
    c.rrect(hx - r * 1.05, hy + r * 0.3, hx + r * 1.05, hy + r * 0.55, r * 0.12, RED)
    c.circle(hx, hy + r * 1.2, r * 0.22, RED)


def striped_torso(c, x0, y0, x1, y1, r):
    c.rrect(x0, y0, x1, y1, r, WHITE, outline=INK)
    step = (y1 - y0) / 5
    for i in range(5):
        if i % 2 == 0:
            c.rrect(x0 + 2, y0 + i * step + 2, x1 - 2, y0 + (i + 1) * step - 1, 2, SHIRT, outline=None)
    c.rrect(x0, y0, x1, y1, r, None, outline=INK)


def thief_side(c, ox, oy, phase=None, airborne=False):
    """The masked thief running to the right with a loot sack; box 150 x 170."""
    swing = 0 if phase is None else math.sin(phase * 2 * math.pi)
    bob = 0 if phase is None else 3 * abs(math.sin(phase * 2 * math.pi))
    if airborne:
        swing = 0.8
    hip = (ox + 74, oy + 64 + bob)
    trousers = (58, 58, 84)
    # far leg and far arm behind the body
    far = c.limb(*hip, [(-90 - 40 * swing, 30), (-90 - 10 * swing, 28)], darker(trousers, 0.8), 14)
    c.ellipse(far[0] + 6, far[1] + 2, 11, 6, INK)
    # loot sack on the back
    c.ellipse(ox + 42, oy + 112 + bob, 28, 30, (200, 170, 120))
    c.text(ox + 42, oy + 108 + bob, "$", 26, darker((200, 170, 120), 0.5))
    c.limb(ox + 84, oy + 122 + bob, [(-90 + 50 * swing, 24), (-40 + 30 * swing, 18)], darker(SHIRT, 0.8), 10)
    # body
    striped_torso(c, ox + 58, oy + 62 + bob, ox + 100, oy + 130 + bob, 14)
    near = c.limb(*hip, [(-90 + 40 * swing, 30), (-90 + 10 * swing, 28)], trousers, 14)
    c.ellipse(near[0] + 6, near[1] + 2, 11, 6, INK)
    hand = c.limb(ox + 84, oy + 122 + bob, [(-90 - 50 * swing, 24), (-20 - 30 * swing, 18)], SHIRT, 10)
    c.circle(*hand, 6, (252, 214, 178))
    mask_face(c, ox + 88, oy + 146 + bob, 20)


def thief_climbing(c, ox, oy, step):
    """The thief seen from behind climbing up, arms and legs alternating; box 120 x 170."""
    up = 1 if step % 2 == 0 else -1
    reach = 0.5 if step in (1, 3) else 1.0
    trousers = (58, 58, 84)
    cx = ox + 60
    for side in (-1, 1):
        lift = up * side * reach
        hand = c.limb(cx + side * 20, oy + 112, [(90 + side * (-25 + 20 * lift), 26), (90, 16 + 10 * lift)],
                      SHIRT, 11)
        c.circle(hand[0], hand[1] + 2, 8, (252, 214, 178))
        foot = c.limb(cx + side * 12, oy + 60, [(-90 + side * (20 + 25 * lift), 26), (-90, 16 - 8 * lift)],
                      trousers, 13)
        c.ellipse(foot[0], foot[1], 9, 7, INK)
    c.ellipse(cx - 34, oy + 96, 18, 22, (200, 170, 120))  # sack
    striped_torso(c, cx - 24, oy + 58, cx + 24, oy + 122, 14)
    c.circle(cx, oy + 140, 21, (252, 214, 178))
    c.ellipse(cx, oy + 136, 20, 14, (250, 204, 168), outline=None)
    c.rrect(cx - 21, oy + 134, cx + 21, oy + 146, 5, INK, outline=None)  # mask knot seen from behind
    c.rrect(cx - 22, oy + 146, cx + 22, oy + 164, 10, (60, 60, 80))
    c.rrect(cx - 23, oy + 144, cx + 23, oy + 150, 3, RED)
    c.circle(cx, oy + 166, 5, RED)


# ---------------------------------------------------------------- animals and children
def deer(c, cx, cy):
    body = (196, 128, 76)
    c.ellipse(cx - 20, cy - 30, 44, 30, body)
    for x in (-34, -14, 4):
        c.circle(cx + x, cy - 24, 4, CREAM, outline=None)
    c.limb(cx - 8, cy - 4, [(60, 24)], body, 18)  # neck
    hx, hy = cx + 14, cy + 30
    for side in (-1, 1):  # antlers
        c.limb(hx + side * 10, hy + 22, [(90 - side * 20, 18), (90 - side * 50, 10)], BROWN_DARK, 5)
        c.limb(hx + side * 12, hy + 30, [(90 + side * 40, 10)], BROWN_DARK, 4)
    c.ellipse(hx - 24, hy + 16, 12, 7, body)  # ear
    c.circle(hx, hy, 24, body)
    c.ellipse(hx + 20, hy - 8, 14, 11, CREAM)
    c.circle(hx + 31, hy - 5, 5, INK, outline=None)
    eye(c, hx + 6, hy + 6, 7)
    c.ellipse(hx + 10, hy - 6, 5, 3, PINK, outline=None)


def rabbit(c, cx, cy):
    fur = (236, 232, 226)
    c.ellipse(cx - 16, cy - 30, 40, 30, fur)
    c.circle(cx - 54, cy - 24, 10, WHITE)
    hx, hy = cx + 14, cy + 14
    for dx, ang in ((-8, 100), (8, 80)):
        c.ellipse(hx + dx, hy + 44, 9, 28, fur)
        c.ellipse(hx + dx, hy + 44, 4, 20, PINK, outline=None)
    c.circle(hx, hy, 26, fur)
    c.circle(hx + 22, hy - 4, 4, PINK, outline=None)
    eye(c, hx + 8, hy + 6, 7)
    c.ellipse(hx + 2, hy - 10, 6, 4, (250, 190, 200), outline=None)


def squirrel(c, cx, cy):
    fur = ORANGE
    c.ellipse(cx - 46, cy + 4, 26, 46, lighter(fur, 0.15))  # bushy tail
    c.ellipse(cx - 10, cy - 28, 34, 30, fur)
    c.ellipse(cx, cy - 32, 18, 18, CREAM, outline=None)
    hx, hy = cx + 16, cy + 16
    c.poly([(hx - 14, hy + 16), (hx - 6, hy + 38), (hx + 2, hy + 18)], fur)
    c.circle(hx, hy, 24, fur)
    c.ellipse(hx + 16, hy - 8, 12, 9, CREAM)
    c.circle(hx + 26, hy - 5, 4, INK, outline=None)
    eye(c, hx + 6, hy + 6, 7)
    c.ellipse(cx + 18, cy - 30, 10, 12, (150, 100, 60))  # an acorn in its paws


ANIMALS = {0: deer, 1: rabbit, 2: squirrel}


@asset(r"Content/FindDeer/animal_(\d)_([lr])\.png")
def animal(w, h, number, side):
    c = Canvas(w, h)
    ANIMALS[int(number)](c, w * 0.5, h * 0.45)
    im = c.finish()
    # "_l" peeks out to the right, "_r" to the left
    return im if side == "l" else mirrored(im)


KIDS = [  # shirt, hair, skin, pompom
    (RED, (92, 60, 40), (250, 214, 180), GOLD),
    (TEAL, (240, 190, 90), (255, 224, 196), PINK),
    (PURPLE, (40, 30, 30), (196, 140, 100), SKY),
]


def child(c, w, kind, arms_up):
    shirt, hair, skin, pom = KIDS[kind]
    cx = w / 2
    trousers = NAVY if kind != 1 else PINK
    for side in (-1, 1):
        foot = c.limb(cx + side * 16, 70, [(-90 + side * 6, 50)], trousers, 20)
        c.ellipse(foot[0] + side * 4, foot[1] - 2, 14, 8, INK)
    for side in (-1, 1):
        ang = 90 + side * -35 if arms_up else -90 + side * 40
        hand = c.limb(cx + side * 28, 128, [(ang, 34), (ang + side * (-15 if arms_up else 15), 24)], shirt, 14)
        for k in range(7):  # a pompom
            a = k / 7 * 2 * math.pi
            c.circle(hand[0] + math.cos(a) * 10, hand[1] + math.sin(a) * 10, 9, pom)
        c.circle(*hand, 8, lighter(pom, 0.3), outline=None)
    if kind == 1:
        c.poly([(cx - 36, 68), (cx + 36, 68), (cx + 26, 130), (cx - 26, 130)], shirt)  # a dress
    c.rrect(cx - 30, 66, cx + 30, 140, 22, shirt)
    c.star(cx, 104, 14, 7, WHITE, outline=darker(shirt))
    c.circle(cx, 176, 38, skin)
    c.ellipse(cx, 206, 40, 16, hair, outline=None)
    if kind == 1:
        for side in (-1, 1):
            c.circle(cx + side * 40, 190, 12, hair)
    elif kind == 2:
        for k in range(5):
            c.circle(cx - 30 + k * 15, 210, 12, hair, outline=None)
    eye(c, cx - 13, 180, 6, look=(0, 0))
    eye(c, cx + 13, 180, 6, look=(0, 0))
    c.ellipse(cx, 160, 12 if arms_up else 9, 8 if arms_up else 5, RED, outline=darker(RED))
    c.ellipse(cx - 24, 166, 7, 4, (240, 150, 140), outline=None)
    c.ellipse(cx + 24, 166, 7, 4, (240, 150, 140), outline=None)


@asset(r"Content/dress/model/(\d)(_1)?\.png")
def cheering_child(w, h, number, second):
    c = Canvas(w, h)
    child(c, w, int(number) - 1, arms_up=second is not None)
    return c.finish()


# ---------------------------------------------------------------- the dog's pictures
# The tracking scene stops the dog (at scale 1.2) with footprint 0, the one the child starts on,
# under (183, 36) of its picture; the dog is drawn a little smaller and to the left so that the
# footprint shows in every frame. The speed burst at (210, 100) then flares in front of its nose.
RUNNER_X, RUNNER_SCALE = -32, 0.94


@asset(r"Content/dogRun/role_(\d+)\.png")
def dog_run(w, h, n):
    c = Canvas(w, h)
    dog_side(c, RUNNER_X, 4, s=RUNNER_SCALE, phase=(int(n) - 1) / 10, mouth_open=int(n) in (5, 6))
    return c.finish()


@asset(r"Content/run/role\.png")
def dog_seated(w, h):
    c = Canvas(w, h)
    c.shadow(RUNNER_X + 120 * RUNNER_SCALE, 8, 66, 6)
    dog_side(c, RUNNER_X, 2, s=RUNNER_SCALE, seated=True, mouth_open=True)
    return c.finish()


@asset(r"Content/run/role_1\.png")
def dog_lives_icon(w, h):
    c = Canvas(w, h)
    dog_front(c, 42, -34, s=0.28)
    return c.finish()


@asset(r"Content/(?:sleep|Home)/sleep0(\d)\.png")
def dog_sleeping(w, h, n):
    n = int(n)
    c = Canvas(w, h)
    dog_lying(c, 2, 4, s=1.06, breath=(0, 2, 3, 1)[n])
    for k in range(n + 1):  # one more Z every frame, drifting up
        c.text(112 + k * 20, 84 + k * 15, "Z", 16 + k * 4, WHITE, stroke=NAVY, stroke_width=2.5)
    return c.finish()


@asset(r"Content/dress/model\.png")
def dog_dress_model(w, h):
    c = Canvas(w, h)
    with c.key("the dog"):
        dog_front(c, w / 2, 0)
    return c.finish()


# ---------------------------------------------------------------- the thief's pictures
@asset(r"Content/thiefRun/target_(\d+)\.png")
def thief_run(w, h, n):
    c = Canvas(w, h)
    thief_side(c, 0, 6, phase=(int(n) - 1) / 10, airborne=int(n) == 10)
    return c.finish()


@asset(r"Content/run/target\.png")
def thief_standing(w, h):
    c = Canvas(w, h)
    c.shadow(80, 8, 44, 5)
    thief_side(c, 0, 6, phase=0.25)
    return c.finish()


@asset(r"Content/thiefClimb/climb0(\d)\.png")
def thief_climb(w, h, n):
    c = Canvas(w, h)
    thief_climbing(c, 0, 0, int(n) - 1)
    return c.finish()


def portrait(im, w, h):
    """A character picture shrunk into an icon box."""
    return fit(im, w, h, pad=4)
