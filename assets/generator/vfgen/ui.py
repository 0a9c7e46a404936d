"""Buttons, panels, bars, stars and the other pieces of the interface."""

import math

from .draw import (AUTO, BROWN, BROWN_DARK, CREAM, GOLD, GREEN, GREEN_DARK, GREY, INK, NAVY, ORANGE, PINK,
                   PURPLE, RED, SKY, TEAL, WHITE, Canvas, darker, greyed, lighter, tinted)
from .registry import asset


# ---------------------------------------------------------------- icons
def icon(c, kind, cx, cy, r, col=WHITE, edge=None):
    """Draws a pictogram centred on (cx, cy) that fits in radius r."""
    e = edge or darker(col, 0.45)
    w = max(2.0, r * 0.1)
    if kind == "home":
        c.poly([(cx - r * 0.85, cy + r * 0.05), (cx, cy + r * 0.85), (cx + r * 0.85, cy + r * 0.05)], col, e, w)
        c.rrect(cx - r * 0.6, cy - r * 0.75, cx + r * 0.6, cy + r * 0.1, r * 0.08, col, e, w)
        c.rrect(cx - r * 0.18, cy - r * 0.75, cx + r * 0.18, cy - r * 0.2, r * 0.08, e, None)
    elif kind in ("next", "play"):
        if kind == "play":
            pts = [(cx - r * 0.5, cy - r * 0.75), (cx - r * 0.5, cy + r * 0.75), (cx + r * 0.8, cy)]
        else:
            pts = [(cx - r * 0.75, cy - r * 0.25), (cx + r * 0.05, cy - r * 0.25), (cx + r * 0.05, cy - r * 0.7),
                   (cx + r * 0.8, cy), (cx + r * 0.05, cy + r * 0.7), (cx + r * 0.05, cy + r * 0.25),
                   (cx - r * 0.75, cy + r * 0.25)]
        c.poly(pts, col, e, w)
    elif kind == "reset":
        c.arc(cx, cy, r * 0.62, r * 0.62, 60, 360, e, width=r * 0.34)
        c.arc(cx, cy, r * 0.62, r * 0.62, 62, 358, col, width=r * 0.2)
        tip = (cx + r * 0.62 * math.cos(math.radians(60)), cy + r * 0.62 * math.sin(math.radians(60)))
        c.poly([(tip[0] - r * 0.42, tip[1] + r * 0.12), (tip[0] + r * 0.2, tip[1] + r * 0.34),
                (tip[0] + r * 0.02, tip[1] - r * 0.3)], col, e, w)
    elif kind == "photo":
        c.rrect(cx - r * 0.85, cy - r * 0.55, cx + r * 0.85, cy + r * 0.45, r * 0.18, col, e, w)
        c.rrect(cx - r * 0.35, cy + r * 0.35, cx + r * 0.25, cy + r * 0.65, r * 0.08, col, e, w)
        c.circle(cx, cy - r * 0.05, r * 0.36, e, None)
        c.circle(cx, cy - r * 0.05, r * 0.24, lighter(SKY, 0.3), None)
        c.circle(cx + r * 0.6, cy + r * 0.25, r * 0.08, e, None)
    elif kind == "yes":
        c.line([(cx - r * 0.6, cy), (cx - r * 0.15, cy - r * 0.5), (cx + r * 0.7, cy + r * 0.55)], e, r * 0.42)
        c.line([(cx - r * 0.6, cy), (cx - r * 0.15, cy - r * 0.5), (cx + r * 0.7, cy + r * 0.55)], col, r * 0.26)
    elif kind == "no":
        for a, b in (((-1, -1), (1, 1)), ((-1, 1), (1, -1))):
            pts = [(cx + a[0] * r * 0.55, cy + a[1] * r * 0.55), (cx + b[0] * r * 0.55, cy + b[1] * r * 0.55)]
            c.line(pts, e, r * 0.42)
        for a, b in (((-1, -1), (1, 1)), ((-1, 1), (1, -1))):
            pts = [(cx + a[0] * r * 0.55, cy + a[1] * r * 0.55), (cx + b[0] * r * 0.55, cy + b[1] * r * 0.55)]
            c.line(pts, col, r * 0.26)
    elif kind in ("sound_on", "sound_off"):
        x = cx - r * 0.3
        c.poly([(x - r * 0.5, cy - r * 0.25), (x - r * 0.5, cy + r * 0.25), (x - r * 0.15, cy + r * 0.25),
                (x + r * 0.3, cy + r * 0.65), (x + r * 0.3, cy - r * 0.65), (x - r * 0.15, cy - r * 0.25)],
               col, e, w)
        if kind == "sound_on":
            for k in (1, 2):
                c.arc(x + r * 0.35, cy, r * 0.3 * k, r * 0.3 * k, -50, 50, col, width=r * 0.12)
        else:
            for a, b in (((0.45, -0.3), (0.95, 0.3)), ((0.45, 0.3), (0.95, -0.3))):
                c.line([(cx + a[0] * r, cy + a[1] * r), (cx + b[0] * r, cy + b[1] * r)], RED, r * 0.16)
    elif kind == "more":
        cols = [RED, GOLD, GREEN, SKY]
        for i, (dx, dy) in enumerate(((-1, 1), (1, 1), (-1, -1), (1, -1))):
            x, y = cx + dx * r * 0.36, cy + dy * r * 0.36
            c.rrect(x - r * 0.28, y - r * 0.28, x + r * 0.28, y + r * 0.28, r * 0.1, cols[i], e, w)
    elif kind == "cup":
        c.poly([(cx - r * 0.6, cy + r * 0.7), (cx + r * 0.6, cy + r * 0.7), (cx + r * 0.4, cy - r * 0.05),
                (cx - r * 0.4, cy - r * 0.05)], GOLD, darker(GOLD, 0.6), w)
        for side in (-1, 1):
            c.arc(cx + side * r * 0.6, cy + r * 0.35, r * 0.25, r * 0.25, 90 if side < 0 else -90,
                  270 if side < 0 else 90, darker(GOLD, 0.6), width=r * 0.1)
        c.rrect(cx - r * 0.1, cy - r * 0.45, cx + r * 0.1, cy, 2, GOLD, darker(GOLD, 0.6), w)
        c.rrect(cx - r * 0.45, cy - r * 0.75, cx + r * 0.45, cy - r * 0.45, r * 0.08, BROWN, AUTO, w)
        c.star(cx, cy + r * 0.35, r * 0.22, r * 0.1, WHITE, None)
    elif kind == "glasses":
        for side in (-1, 1):
            c.circle(cx + side * r * 0.45, cy, r * 0.36, lighter(SKY, 0.4), INK, r * 0.12)
        c.arc(cx, cy + r * 0.02, r * 0.14, r * 0.12, 20, 160, INK, width=r * 0.1)
    elif kind == "person":
        c.circle(cx, cy + r * 0.35, r * 0.32, (250, 214, 180), darker((250, 214, 180)), w)
        c.ellipse(cx, cy + r * 0.6, r * 0.32, r * 0.12, BROWN_DARK, None)
        c.rrect(cx - r * 0.45, cy - r * 0.8, cx + r * 0.45, cy, r * 0.3, RED, AUTO, w)
        for side in (-1, 1):
            c.line([(cx + side * r * 0.4, cy - r * 0.2), (cx + side * r * 0.8, cy + r * 0.4)], RED, r * 0.16)
            c.circle(cx + side * r * 0.82, cy + r * 0.45, r * 0.14, GOLD, None)
    elif kind == "heart":
        c.heart(cx, cy, r * 0.8, RED, darker(RED), w)
    else:
        raise ValueError(kind)


def round_button(c, cx, cy, r, base, kind, icon_scale=0.58):
    c.shadow(cx, cy - r * 0.08, r * 0.98, r * 0.98, 80)
    c.circle(cx, cy, r, darker(base, 0.7), None)
    c.circle(cx, cy + r * 0.06, r * 0.92, base, None)
    c.ellipse(cx, cy + r * 0.45, r * 0.62, r * 0.3, lighter(base, 0.35), None)
    c.circle(cx, cy, r, None, darker(base, 0.55), max(2.5, r * 0.06))
    icon(c, kind, cx, cy, r * icon_scale)


def pill(c, x0, y0, x1, y1, base):
    r = (y1 - y0) / 2
    c.rrect(x0, y0, x1, y1, r, darker(base, 0.7), None)
    c.rrect(x0 + 3, y0 + 6, x1 - 3, y1 - 2, r - 3, base, None)
    c.rrect(x0 + r * 0.6, y1 - r * 0.75, x1 - r * 0.6, y1 - r * 0.25, r * 0.25, lighter(base, 0.35), None)
    c.rrect(x0, y0, x1, y1, r, None, darker(base, 0.55), 3)


# ---------------------------------------------------------------- buttons
BAR_BUTTONS = {"home": ("home", ORANGE), "photo": ("photo", SKY), "reset": ("reset", PURPLE),
               "right": ("next", GREEN)}


@asset(r"Content/UI/(home|photo|reset|right)\.png")
def bar_button(w, h, which):
    kind, base = BAR_BUTTONS[which]
    c = Canvas(w, h)
    round_button(c, w / 2, h / 2 + 1, min(w, h) / 2 - 4, base, kind)
    return c.finish()


HOME_BUTTONS = {"play": ("play", GREEN, 0.5), "sound_on": ("sound_on", SKY, 0.58),
                "sound_off": ("sound_off", GREY, 0.58), "moregames": ("more", ORANGE, 0.55)}


@asset(r"Content/play/(play|sound_on|sound_off|moregames)\.png")
def home_button(w, h, which):
    kind, base, scale = HOME_BUTTONS[which]
    c = Canvas(w, h)
    round_button(c, w / 2, h / 2 + 1, min(w, h) / 2 - 5, base, kind, scale)
    return c.finish()


@asset(r"UI/dialog_btn_(pos|neg)\.png")
def dialog_button(w, h, which):
    # Plain: the dialog lays its mark and caption (often none, once "OK") on it, centred together.
    c = Canvas(w, h)
    pill(c, 4, 4, w - 4, h - 4, GREEN if which == "pos" else RED)
    return c.finish()


@asset(r"UI/dialog_mark_(pos|neg)\.png")
def dialog_mark(w, h, which):
    c = Canvas(w, h)
    icon(c, "yes" if which == "pos" else "no", w / 2, h / 2, min(w, h) * 0.42)
    return c.finish()


@asset(r"Content/shot/btn_(yes|no)\.png")
def board_button(w, h, which):
    c = Canvas(w, h)
    pill(c, 4, 4, w - 4, h - 4, GREEN if which == "yes" else RED)
    icon(c, which, w / 2, h / 2 + 1, h * 0.32)
    return c.finish()


@asset(r"Content/finishpage/(cup|glasses|person)(_s)?\.png")
def category_button(w, h, which, selected):
    c = Canvas(w, h)
    base = GOLD if selected else CREAM
    c.shadow(w / 2, h / 2 - 4, w / 2 - 6, h / 2 - 6, 70)
    c.rrect(6, 6, w - 6, h - 6, 26, base, darker(base, 0.55) if selected else BROWN, 5)
    if selected:
        c.rrect(14, 14, w - 14, h - 14, 20, None, WHITE, 3)
    icon(c, which, w / 2, h / 2, h * 0.36)
    return c.finish()


@asset(r"Content/run/button_([12])\.png")
def revive_button(w, h, n):
    c = Canvas(w, h)
    round_button(c, w / 2, h / 2 + 2, w / 2 - 8, GREEN, "play", 0.5)
    c.heart(w / 2 + w * 0.2, h / 2 + h * 0.2, w * 0.12, RED)
    im = c.finish()
    # the pressed picture doubles as the countdown cover, so it is a shaded copy
    return tinted(greyed(im), 0.75) if n == "1" else im


# ---------------------------------------------------------------- panels
def panel(c, x0, y0, x1, y1, r, base=CREAM, rim=ORANGE):
    c.shadow((x0 + x1) / 2, (y0 + y1) / 2 - 8, (x1 - x0) / 2, (y1 - y0) / 2, 90)
    c.rrect(x0, y0, x1, y1, r, rim, darker(rim, 0.6), 4)
    c.rrect(x0 + 14, y0 + 14, x1 - 14, y1 - 14, r - 10, base, darker(rim, 0.75), 3)
    # stitched rim
    step = 22
    for x in range(int(x0 + r), int(x1 - r), step):
        c.line([(x, y1 - 7), (x + 10, y1 - 7)], lighter(rim, 0.5), 2)
        c.line([(x, y0 + 7), (x + 10, y0 + 7)], lighter(rim, 0.5), 2)


def paw(c, cx, cy, s, col):
    c.ellipse(cx, cy - s * 0.2, s * 0.5, s * 0.42, col, None)
    for dx, dy in ((-0.55, 0.35), (-0.2, 0.62), (0.2, 0.62), (0.55, 0.35)):
        c.ellipse(cx + dx * s, cy + dy * s, s * 0.17, s * 0.22, col, None)


@asset(r"UI/dialog_bg\.png")
def dialog_bg(w, h):
    c = Canvas(w, h)
    panel(c, 6, 10, w - 6, h - 6, 46)
    for i, (x, y) in enumerate(((60, 60), (w - 60, 60), (60, h - 60), (w - 60, h - 60))):
        paw(c, x, y, 22, lighter(ORANGE, 0.55))
    return c.finish()


@asset(r"Content/shot/gameoverbg\.png")
def game_over_board(w, h):
    c = Canvas(w, h)
    # the game puts its yes and no buttons (150 x 90) at (179, 123) and (381, 123): all the
    # writing stays above them, the clock beside the title
    panel(c, 6, 10, w - 6, h - 6, 48, rim=SKY)
    cx, cy = 112, h - 110
    with c.key("the alarm clock"):
        for side in (-1, 1):
            c.circle(cx + side * 30, cy + 36, 12, GOLD)
        c.circle(cx, cy, 42, WHITE, INK, 4)
        c.line([(cx, cy), (cx, cy + 27)], INK, 5)
        c.line([(cx, cy), (cx + 20, cy - 6)], INK, 5)
    with c.key("Time's up!"):
        c.text(cx + 212, cy, "Time's up!", 52, ORANGE, stroke=darker(ORANGE, 0.5), stroke_width=3)
    with c.key("Again?"):
        c.text(w / 2, 206, "Again?", 34, darker(SKY, 0.5))
    return c.finish()


@asset(r"Content/gameover\.png")
def game_over_picture(w, h):
    c = Canvas(w, h)
    panel(c, 6, 10, w - 6, h - 6, 50, rim=RED)
    c.text(w / 2, h / 2 + 40, "Game over", 60, RED, stroke=darker(RED, 0.5), stroke_width=3)
    c.text(w / 2, h / 2 - 50, "Let's try again!", 30, darker(RED, 0.6))
    paw(c, 70, 70, 26, lighter(RED, 0.5))
    paw(c, w - 70, 70, 26, lighter(RED, 0.5))
    return c.finish()


NOTICES = {"1": ("Wake up!", "A thief is in town!", RED), "2": ("Follow the trail!", "Find the footprints", GREEN)}


@asset(r"Content/sleep/notice_([12])\.png")
def notice(w, h, n):
    big, small, col = NOTICES[n]
    c = Canvas(w, h)
    c.shadow(w / 2, h / 2 - 6, w / 2 - 10, h / 2 - 20, 80)
    c.rrect(10, 24, w - 10, h - 10, 40, WHITE, col, 6)
    c.poly([(w * 0.2, 28), (w * 0.14, 2), (w * 0.32, 28)], WHITE, None)
    c.line([(w * 0.2, 24), (w * 0.14, 2), (w * 0.32, 24)], col, 6)
    c.text_fit(w / 2, h / 2 + 26, big, 56, w - 60, col, stroke=darker(col, 0.5), stroke_width=2.5)
    c.text_fit(w / 2, h / 2 - 34, small, 30, w - 60, darker(col, 0.55))
    return c.finish()


@asset(r"Content/dress/kuang\.png")
def picker_frame(w, h):
    # drawn for nine-slice stretching: the corners stay within the outer thirds
    c = Canvas(w, h)
    c.rrect(3, 3, w - 3, h - 3, 40, ORANGE, darker(ORANGE, 0.6), 4)
    c.rrect(15, 15, w - 15, h - 15, 30, CREAM, darker(ORANGE, 0.75), 3)
    return c.finish()


@asset(r"Content/dress/kuang_1\.png")
def picker_cell(w, h):
    c = Canvas(w, h)
    c.rrect(4, 4, w - 4, h - 4, 18, WHITE, lighter(ORANGE, 0.2), 4)
    c.rrect(10, 10, w - 10, 30, 10, lighter(ORANGE, 0.7), None)
    return c.finish()


# ---------------------------------------------------------------- stars and bars
@asset(r"Content/(?:FindDeer|shot)/grade_([12])\.png")
def score_star(w, h, n):
    c = Canvas(w, h)
    r = min(w, h) / 2 - 3
    if n == "2":
        c.star(w / 2, h / 2 - 1, r, r * 0.5, GOLD, darker(GOLD, 0.6), 3)
        c.star(w / 2 - r * 0.1, h / 2 + r * 0.08, r * 0.45, r * 0.22, lighter(GOLD, 0.6), None)
    else:
        c.star(w / 2, h / 2 - 1, r, r * 0.5, (226, 218, 200), (150, 140, 124), 3)
    return c.finish()


def tube(c, x0, y0, x1, y1):
    return min(x1 - x0, y1 - y0) / 2


@asset(r"Content/(?:FindDeer|shot)/time_([123])\.png")
def time_bar(w, h, layer):
    """Layer 1 is the empty tube, 2 the draining fill, 3 the glass and clock laid over both."""
    c = Canvas(w, h)
    m = 10
    if layer == "1":
        c.rrect(2, 2, w - 2, h - 2, w / 2 - 2, BROWN, darker(BROWN, 0.6), 3)
        c.rrect(m, m, w - m, h - m - 34, w / 2 - m, (80, 52, 40), None)
    elif layer == "2":
        c.vgrad(m + 2, m + 2, w - m - 2, h - m - 36, GREEN, GOLD, r=w / 2 - m - 2)
    else:
        c.rrect(m + 5, m + 40, m + 13, h - m - 50, 4, (255, 255, 255, 120), None)
        c.circle(w / 2, h - 24, 20, WHITE, INK, 3)
        c.line([(w / 2, h - 24), (w / 2, h - 12)], INK, 3)
        c.line([(w / 2, h - 24), (w / 2 + 9, h - 28)], INK, 3)
    return c.finish()


@asset(r"Content/run/progress_([12])\.png")
def energy_bar(w, h, layer):
    """The frame (1) holds a bone badge on the left; the fill (2) lines up with its tube."""
    c = Canvas(w, h)
    x0 = 64
    if layer == "1":
        c.rrect(x0 - 6, 8, w - 4, h - 8, (h - 16) / 2, BROWN, darker(BROWN, 0.6), 3)
        c.rrect(x0 + 2, 16, w - 12, h - 16, (h - 32) / 2, (80, 52, 40), None)
        c.circle(h / 2, h / 2, h / 2 - 3, CREAM, BROWN, 4)
        bone(c, h / 2, h / 2, h * 0.34)
    else:
        c.vgrad(x0 + 4, 18, w - 14, h - 18, RED, ORANGE, r=(h - 36) / 2)
        c.rrect(x0 + 14, h - 28, w - 30, h - 22, 3, (255, 255, 255, 110), None)
    return c.finish()


def bone(c, cx, cy, s, col=WHITE):
    for dx in (-1, 1):
        for dy in (-1, 1):
            c.circle(cx + dx * s * 0.8, cy + dy * s * 0.28, s * 0.3, col, (170, 150, 130), 2)
    c.rrect(cx - s * 0.8, cy - s * 0.22, cx + s * 0.8, cy + s * 0.22, s * 0.1, col, None)


# ---------------------------------------------------------------- pointing hands
def hand(c, cx, cy, s, pressed=False):
    """A cartoon hand pointing down-left with its index finger; fingertip near (cx, cy)."""
    skin = (255, 226, 196)
    dy = -6 * s if pressed else 0
    c.limb(cx + 8 * s, cy + 10 * s + dy, [(60, 34 * s)], skin, 16 * s, outline=darker(skin, 0.6))
    c.rrect(cx + 10 * s, cy + 30 * s + dy, cx + 62 * s, cy + 70 * s + dy, 18 * s, skin, darker(skin, 0.6), 3)
    for k in range(3):
        c.ellipse(cx + 44 * s + k * 7 * s, cy + 36 * s + dy + k * 9 * s, 14 * s, 8 * s, skin, darker(skin, 0.6))
    c.rrect(cx + 34 * s, cy + 66 * s + dy, cx + 70 * s, cy + 90 * s + dy, 6 * s, SKY, darker(SKY), 3)
    if pressed:
        for a in (150, 200, 250):
            x, y = cx + math.cos(math.radians(a)) * 22 * s, cy + math.sin(math.radians(a)) * 22 * s
            c.line([(cx + (x - cx) * 0.6, cy + (y - cy) * 0.6), (x, y)], GOLD, 4 * s)


@asset(r"Content/FindDeer/hand_([12])\.png")
def tap_hand(w, h, n):
    c = Canvas(w, h)
    hand(c, 26, 24, 1.0, pressed=n == "2")
    return c.finish()


@asset(r"Content/run/tap_([12])\.png")
def tap_hint(w, h, n):
    c = Canvas(w, h)
    pressed = n == "2"
    # the hand reaches in from the upper right, so the word sits in the free corner below it
    with c.key("the hand"):
        c.circle(70, 44, 26 if pressed else 18, (255, 255, 255, 150), GOLD, 4)
        hand(c, 70, 44, 1.2, pressed=pressed)
    with c.key("TAP!"):
        c.text(164, 38, "TAP!", 44 if pressed else 40, ORANGE, stroke=WHITE, stroke_width=4)
    return c.finish()


@asset(r"UI/pen/solid_32\.png")
def pen(w, h):
    # white so that the pen colour can tint it; a soft rim keeps strokes smooth
    c = Canvas(w, h)
    c.glow(w / 2, h / 2, w * 0.4, WHITE, 255, blur=w * 0.04)
    return c.finish()
