"""Full-screen backgrounds (1024 x 768, the design area)."""

import math

from . import characters
from .draw import (BROWN, BROWN_DARK, BROWN_LIGHT, CREAM, GOLD, GREEN, GREEN_DARK, GREY, INK, NAVY, NIGHT, ORANGE,
                   PINK, PURPLE, RED, SKY, TEAL, WHITE, Canvas, darker, lighter, mix, rng)
from .props import leafy_clump, tree
from .registry import asset
from .ui import paw


# ---------------------------------------------------------------- scenery pieces
def sky(c, bottom, top, y0=0):
    c.vgrad(0, y0, c.w, c.h, bottom, top)


def cloud(c, x, y, s, col=WHITE):
    for dx, dy, r in ((-0.6, 0, 0.45), (0, 0.25, 0.6), (0.6, 0, 0.45), (0.2, -0.1, 0.5)):
        c.circle(x + dx * s, y + dy * s, r * s, col, None)


def hills(c, base, amp, col, cycles, phase, key):
    """A wavy strip whose outline repeats exactly across the picture width (so roads can tile)."""
    pts = [(0, 0)]
    for i in range(0, c.w + 1, 8):
        t = i / c.w * 2 * math.pi
        y = base + amp * (0.6 * math.sin(cycles[0] * t + phase) + 0.4 * math.sin(cycles[1] * t + phase * 2))
        pts.append((i, y))
    pts.append((c.w, 0))
    c.poly(pts, col, None)


def house(c, x, y, w, h, col, roof, lit=True, window=(255, 226, 140)):
    c.rrect(x, y, x + w, y + h, 6, col)
    c.poly([(x - 10, y + h - 2), (x + w / 2, y + h + w * 0.45), (x + w + 10, y + h - 2)], roof)
    for k in range(int(w // 40)):
        wx = x + 14 + k * 40
        c.rrect(wx, y + h * 0.45, wx + 22, y + h * 0.45 + 26, 4, window if lit else darker(col, 0.7),
                darker(col, 0.6), 2)
    c.rrect(x + w / 2 - 12, y, x + w / 2 + 12, y + 40, 8, darker(roof, 0.9))


def moon(c, x, y, r):
    c.glow(x, y, r * 1.8, (255, 246, 200), 90)
    c.circle(x, y, r, (255, 246, 210), None)
    c.circle(x - r * 0.3, y + r * 0.2, r * 0.18, (240, 228, 186), None)
    c.circle(x + r * 0.35, y - r * 0.3, r * 0.12, (240, 228, 186), None)


def night_stars(c, key, count, y0):
    r = rng(key)
    for _ in range(count):
        c.star(r.uniform(0, c.w), r.uniform(y0, c.h), r.uniform(3, 6), 1.5, (255, 250, 210), None, n=4)


def lamp_light(c, x, top):
    c.glow(x, top + 22, 70, (255, 230, 150), 150)


def street_lamp(c, x, ground, top, lit):
    c.rrect(x - 6, ground, x + 6, top, 4, (60, 62, 80))
    c.rrect(x - 18, top - 6, x + 18, top + 6, 4, (60, 62, 80))
    c.rrect(x - 16, top + 6, x + 16, top + 40, 8, (255, 236, 170) if lit else (90, 94, 110), (50, 52, 66), 3)
    c.poly([(x - 22, top + 38), (x, top + 56), (x + 22, top + 38)], (60, 62, 80))


def bricks(c, x0, y0, x1, y1, col, key):
    c.rrect(x0, y0, x1, y1, 0, col, None)
    r = rng(key)
    bh, bw = 32, 72
    row = 0
    for y in range(int(y0), int(y1), bh):
        off = (bw // 2) * (row % 2)
        for x in range(int(x0) - off, int(x1), bw):
            shade = r.uniform(0.88, 1.08)
            c.rrect(x + 3, y + 3, x + bw - 3, y + bh - 3, 6, tuple(min(255, int(v * shade)) for v in col),
                    darker(col, 0.8), 1.5)
        row += 1


def grass(c, y0, y1, col, key):
    c.rrect(-10, y0, c.w + 10, y1, 0, col, None)
    c.speckle(key, 260, lighter(col, 0.3), 2, 5, (0, y0, c.w, y1), 120)


# ---------------------------------------------------------------- splash, loading, home
# A full-screen background is scaled to cover the screen and cropped, so on a 21:9 screen only
# rows 168-600 (counted from the bottom) of its 768 show: what matters is drawn in that band,
# inside c.key(...) so that the pack's tests can measure it.
def title(c, x, y, size):
    c.text(x, y, "Velvet Finch", size, GOLD, stroke=BROWN_DARK, stroke_width=6)


@asset(r"Content/loadingbg\.png")
def splash(w, h):
    c = Canvas(w, h)
    sky(c, (255, 214, 150), (250, 160, 120))
    hills(c, 280, 30, (140, 196, 110), (2, 3), 0.4, "splash")
    hills(c, 210, 20, (104, 170, 88), (3, 5), 1.2, "splash2")
    for k, (x, y) in enumerate(((120, 380), (230, 470), (820, 420), (900, 500))):
        paw(c, x, y, 30, (255, 236, 210, 160))
    with c.key("the dog"):
        characters.dog_front(c, 512, 192, s=0.85)
    with c.key("the title"):
        title(c, 512, 539, 84)
    return c.finish()


@asset(r"Content/loading/loadingbg\.png")
def loading(w, h):
    c = Canvas(w, h)
    sky(c, (120, 170, 220), (60, 90, 160))
    night_stars(c, "loading", 40, 300)
    for k in range(3):
        paw(c, 380 + k * 130, 360 + (k % 2) * 40, 44, (255, 255, 255, 170 + k * 30))
    c.text(512, 240, "Loading...", 64, WHITE, stroke=NAVY, stroke_width=5)
    return c.finish()


@asset(r"Content/play/bg_play\.jpg")
def home(w, h):
    c = Canvas(w, h)
    sky(c, (255, 206, 150), (140, 190, 236))
    cloud(c, 130, 560, 50)
    cloud(c, 900, 540, 44)
    hills(c, 330, 30, (150, 200, 120), (2, 3), 0.5, "home")
    for i, x in enumerate((40, 190, 700, 860)):
        house(c, x, 300, 120, 110, (240, 200, 160) if i % 2 else (220, 170, 140), RED if i % 2 else PURPLE)
    grass(c, 0, 310, (112, 178, 90), "home-grass")
    # The Play button pulses over the middle from 252 to 516, so the title sits above it. The sound
    # and more-games buttons stand in the lower corners of the screen, which on wide screens reach
    # up to row 260 of this picture: the runners stand on the grass above them, beside Play.
    with c.key("the dog"):
        characters.dog_side(c, 110, 274, s=1.05, phase=0.3, mouth_open=True)
    with c.key("the thief"):
        characters.thief_side(c, 706, 274, phase=0.6)
    with c.key("the title"):
        title(c, 512, 546, 62)
    with c.key("the tagline"):
        c.text(512, 212, "A police dog's big night", 28, WHITE, stroke=BROWN_DARK, stroke_width=3)
    return c.finish()


# ---------------------------------------------------------------- sleep scene
FLOOR = 250  # where the bedroom's wall meets its floor
# A square screen shows only columns 128-896 of a background, so the alarm lamp and the open door,
# which tell the child why the dog wakes and where it went, stand inside them; the door stays below
# the window.
ALARM_LAMP = (190, 540)
DOOR_LEFT, DOOR_RIGHT, DOOR_TOP = 730, 876, 400


def bedroom(c, alarm):
    wall = (120, 110, 170) if not alarm else (200, 110, 120)
    c.vgrad(0, FLOOR, c.w, c.h, wall, darker(wall, 0.75))
    for x in range(0, c.w, 80):  # wallpaper stripes
        c.rrect(x + 30, FLOOR, x + 50, c.h, 0, lighter(wall, 0.08), None)
    c.vgrad(0, 0, c.w, FLOOR, (150, 100, 70), (176, 124, 86))  # floor
    for x in range(0, c.w, 128):
        c.line([(x, 0), (x + 50, FLOOR)], (130, 86, 60), 3)
    # window with the night outside
    c.rrect(600, 420, 880, 680, 14, (70, 60, 100), BROWN_DARK, 8)
    c.vgrad(614, 434, 866, 666, NIGHT, (60, 70, 130))
    moon(c, 800, 600, 30)
    c.line([(740, 426), (740, 674)], BROWN_DARK, 8)
    c.line([(606, 550), (874, 550)], BROWN_DARK, 8)
    # the dog's sofa: its seat is under the sleeping dog at (100, 450); it stands on the floor
    c.rrect(-20, FLOOR - 10, 260, 392, 30, (214, 120, 96))
    c.rrect(-20, 370, 250, 398, 14, (236, 150, 120))
    c.rrect(-30, FLOOR - 10, 30, 470, 24, (196, 104, 84))
    c.rrect(230, FLOOR - 10, 280, 450, 24, (196, 104, 84))
    # a wall clock
    c.circle(420, 600, 46, CREAM, BROWN_DARK, 6)
    c.line([(420, 600), (420, 632)], INK, 5)
    c.line([(420, 600), (444, 590)], INK, 5)
    if alarm:  # a flashing alarm lamp on the wall above the sofa, clear of the notice bubble
        ax, ay = ALARM_LAMP
        c.glow(ax, ay, 140, (255, 80, 60), 170)
        with c.key("the alarm lamp"):
            c.rrect(ax - 30, ay - 20, ax + 30, ay + 22, 12, RED, darker(RED), 4)
            c.rrect(ax - 40, ay - 28, ax + 40, ay - 16, 4, (90, 60, 70))
            for a in (20, 60, 90, 120, 160):
                x, y = ax + math.cos(math.radians(a)) * 56, ay + math.sin(math.radians(a)) * 56
                c.line([(ax + (x - ax) * 0.65, ay + (y - ay) * 0.65), (x, y)], GOLD, 6)


@asset(r"Content/sleep/bj_1\.jpg")
def sleep_bg(w, h):
    c = Canvas(w, h)
    bedroom(c, alarm=False)
    c.rrect(300, 180, 480, 236, 20, (90, 120, 170))  # a rug
    return c.finish()


@asset(r"Content/(?:sleep/bj_2|Home/sanbtasleepbg02)\.jpg")
def wake_bg(w, h):
    # after waking the view pans over the lower right: the dog is up and the door stands open
    c = Canvas(w, h)
    bedroom(c, alarm=True)
    with c.key("the open door"):
        c.rrect(DOOR_LEFT, 176, DOOR_RIGHT, DOOR_TOP, 10, NIGHT, BROWN_DARK, 8)
        leaf = DOOR_LEFT - 50
        c.poly([(DOOR_LEFT, 176), (leaf, 172), (leaf, DOOR_TOP + 10), (DOOR_LEFT, DOOR_TOP)], (150, 96, 70))
    # the paw prints lead from the dog past the door's leaf into the doorway
    for k, (x, y) in enumerate(((490, 186), (570, 214), (640, 192), (790, 204))):
        paw(c, x, y, 20, (110, 70, 50))
    c.shadow(530, 206, 110, 12)
    with c.key("the dog, up and barking"):
        characters.dog_side(c, 410, 202, s=1.0, mouth_open=True)
        c.text(590, 390, "!", 90, GOLD, stroke=RED, stroke_width=5)
    return c.finish()


# ---------------------------------------------------------------- tracking, finding
@asset(r"Content/footprints/bg\.jpg")
def park_bg(w, h):
    c = Canvas(w, h)
    sky(c, (250, 196, 150), (120, 140, 200), 560)
    moon(c, 900, 700, 30)
    hills(c, 600, 20, (96, 150, 100), (2, 4), 0.2, "park")
    for i, x in enumerate((40, 330, 620)):
        house(c, x, 560, 110, 90, (210, 180, 160), (150, 90, 110))
    c.rrect(-10, 0, w + 10, 590, 0, (126, 184, 96), None)
    c.speckle("park", 500, (150, 204, 110), 2, 6, (0, 0, w, 580), 140)
    for x in range(0, w, 60):  # picket fence
        c.rrect(x + 10, 560, x + 36, 640, 8, CREAM)
    c.rrect(0, 590, w, 604, 4, CREAM)
    for x, y in ((80, 530), (960, 230), (930, 500)):
        leafy_clump(c, x, y, 60, f"park-{x}", GREEN_DARK)
    return c.finish()


@asset(r"Content/FindDeer/findbg_1\.jpg")
def forest_bg(w, h):
    c = Canvas(w, h)
    sky(c, (220, 236, 210), (140, 200, 236))
    cloud(c, 300, 690, 50)
    cloud(c, 760, 700, 40)
    hills(c, 420, 30, (150, 196, 140), (2, 3), 1.0, "forest-far")
    for x in range(30, w, 90):
        tree(c, x, 330, 470, 48, f"far-{x}")
    hills(c, 300, 18, (124, 184, 96), (3, 4), 2.0, "forest-near")
    c.speckle("meadow", 400, (170, 220, 120), 2, 5, (0, 0, w, 300), 150)
    r = rng("flowers")
    for _ in range(40):
        c.circle(r.uniform(0, w), r.uniform(10, 280), 5, r.choice([WHITE, GOLD, PINK]), None)
    return c.finish()


# ---------------------------------------------------------------- climbing game
# The lanterns' flicker tells the story, so they hang low enough to show on every screen (rows
# 168-600 on 21:9) and far enough in to stay whole on a square one (columns 128-896) and clear of
# the time bar and the home button standing at its sides; the lit lamp picture goes at
# (708, LANTERN_Y - 51) over the right one.
LANTERN_Y = 566
LANTERNS_X = (236, 788)


def night_wall(c, lamps_lit, key):
    sky(c, NIGHT, (20, 24, 56))
    bricks(c, 0, 0, c.w, c.h, (104, 74, 90) if lamps_lit else (70, 52, 72), key)
    if lamps_lit:  # warm pools of light under the lanterns
        for x in LANTERNS_X:
            c.glow(x, LANTERN_Y - 130, 260, (255, 214, 140), 70)
    for wx in (300, 640):  # two dark windows
        c.rrect(wx, 360, wx + 110, 520, 10, (40, 44, 80), (60, 40, 46), 8)
        c.line([(wx + 55, 364), (wx + 55, 516)], (60, 40, 46), 6)
    # wall lanterns; the right one is where the lit lamp picture goes during play
    for x, what in zip(LANTERNS_X, ("the left lantern", "the right lantern")):
        if lamps_lit:  # its light may spill past the screen's edge; the lantern itself may not
            lamp_light(c, x, LANTERN_Y - 26)
        with c.key(what):
            c.rrect(x - 4, LANTERN_Y - 60, x + 4, LANTERN_Y - 20, 3, (50, 50, 60))
            street_lamp(c, x, LANTERN_Y - 26, LANTERN_Y - 26, lamps_lit)


@asset(r"Content/thief/1\.jpg")
def climb_lit(w, h):
    c = Canvas(w, h)
    night_wall(c, True, "wall")
    return c.finish()


@asset(r"Content/thief/(?:2|bg_2)\.jpg")
def climb_dark(w, h):
    c = Canvas(w, h)
    night_wall(c, False, "wall")
    return c.finish()


# ---------------------------------------------------------------- race
@asset(r"Content/run/bg\.jpg")
def road_bg(w, h):
    # two copies of this picture scroll side by side, so every feature repeats across the width
    c = Canvas(w, h)
    sky(c, (250, 214, 160), (140, 196, 240), 300)
    for x, y, s in ((150, 640, 50), (600, 690, 40), (900, 600, 46)):
        cloud(c, x, y, s)
    hills(c, 400, 40, (160, 206, 130), (2, 3), 0.0, "road-far")
    for i in range(6):
        x = i * (w / 6) + 20
        house(c, x, 330, 110, 90 + (i % 3) * 20, (240, 206, 170) if i % 2 else (220, 180, 150),
              RED if i % 3 == 0 else (PURPLE if i % 3 == 1 else TEAL))
    c.rrect(-10, 300, w + 10, 336, 0, (210, 200, 190), None)  # pavement
    for x in range(0, w, 64):
        c.line([(x, 300), (x, 336)], (180, 170, 160), 2)
    c.rrect(-10, 120, w + 10, 304, 0, (96, 96, 108), None)  # road
    c.rrect(-10, 292, w + 10, 304, 0, (150, 146, 140), None)  # kerb
    for x in range(0, w, 128):
        c.rrect(x + 20, 204, x + 92, 216, 5, (250, 240, 200), None)
    grass(c, 0, 124, (112, 178, 90), "verge")
    return c.finish()


# ---------------------------------------------------------------- dress-up and finish page
def curtains(c, col):
    for side in (0, 1):
        x0 = 0 if side == 0 else c.w - 150
        c.rrect(x0, 180, x0 + 150, c.h + 20, 30, col)
        for k in range(4):
            c.line([(x0 + 20 + k * 36, 190), (x0 + 30 + k * 34, c.h)], darker(col, 0.8), 5)
    c.rrect(-10, c.h - 70, c.w + 10, c.h + 10, 20, darker(col, 0.9))
    for x in range(0, c.w, 60):
        c.circle(x + 30, c.h - 70, 22, darker(col, 0.9), None)


@asset(r"Content/dress/bg_ipad\.jpg")
def dress_bg(w, h):
    c = Canvas(w, h)
    stage = 290  # the back edge of the stage floor; the dog's paws stand on it at about 255
    c.vgrad(0, stage - 10, w, h, (250, 226, 190), (236, 190, 150))
    c.glow(473, 470, 260, WHITE, 120)
    c.vgrad(0, 0, w, stage, (190, 130, 90), (214, 156, 110))
    for x in range(0, w, 120):
        c.line([(x, 0), (x + 70, stage)], (170, 112, 76), 3)
    with c.key("the stage rug under the dog"):
        c.ellipse(473, 262, 260, 46, (236, 170, 120), (200, 130, 90), 4)
    curtains(c, RED)
    return c.finish()


def bunting(c, y, key):
    pts = [(x, y - 30 * math.sin(x / c.w * math.pi)) for x in range(0, c.w + 1, 16)]
    c.line(pts, (120, 90, 70), 3)
    cols = [RED, GOLD, SKY, GREEN, PINK, PURPLE]
    for i, x in enumerate(range(20, c.w, 56)):
        yy = y - 30 * math.sin(x / c.w * math.pi)
        c.poly([(x - 18, yy), (x + 18, yy), (x, yy - 40)], cols[i % len(cols)])


@asset(r"Content/finishpage/bg_over\.jpg")
def finish_bg(w, h):
    c = Canvas(w, h)
    sky(c, (255, 214, 170), (250, 150, 150))
    c.glow(565, 420, 300, (255, 240, 200), 120)
    for k in range(12):  # sun rays behind the dog
        a = math.radians(k * 30)
        c.poly([(565, 400), (565 + math.cos(a) * 900, 400 + math.sin(a) * 900),
                (565 + math.cos(a + 0.2) * 900, 400 + math.sin(a + 0.2) * 900)], (255, 232, 180, 90), None)
    hills(c, 140, 20, (126, 190, 100), (2, 3), 0.8, "finish")
    with c.key("the bunting"):
        bunting(c, 588, "bunting")
    r = rng("finish-confetti")
    for _ in range(60):
        x, y = r.uniform(0, w), r.uniform(150, 700)
        c.rrect(x, y, x + 12, y + 7, 2, r.choice([RED, GOLD, SKY, GREEN, PINK]), None)
    return c.finish()
