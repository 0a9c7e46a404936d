"""Checks what the pictures show against the places and screens the game shows them on.

Pictures are drawn again with their key content measured (vfgen.draw.record_key_content):
- a full-screen background is scaled to cover the screen and cropped, so its key content, and that
  of the pictures the game lays over it, must lie in the part that every screen shape shows, titles
  and characters with room to spare, and the home screen's runners clear of its corner buttons;
- parts of a picture that must not collide (a caption and a clock, a word and a hand, anything and
  the buttons the game puts on a board) do not share a pixel.
The generated files are checked directly where pixels tell: the dialog's buttons are plain where
the dialog lays its mark and caption, the dog leaves the tracking scene's first footprint visible, and
the trail ends inside its picture where the thief stops.
"""

import argparse
import itertools
import math
import os
import sys

from PIL import Image

from vfgen import draw, manifest, registry
from vfgen import backgrounds, characters, particles, props, sounds, ui  # noqa: F401  (registers makers)

DESIGN_W, DESIGN_H = 1024, 768
SHAPES = [(1080, 1080), (2208, 1768), (1280, 1024), (1024, 768), (1280, 800), (1920, 1080), (2400, 1080),
          (2560, 1080)]  # 1:1 to 21:9

# (picture, where the game puts its lower-left corner on the full-screen background it belongs to)
ON_BACKGROUND = [
    ("Content/loadingbg.png", (0, 0)),
    ("Content/play/bg_play.jpg", (0, 0)),
    ("Content/sleep/bj_2.jpg", (0, 0)),
    ("Content/dress/bg_ipad.jpg", (0, 0)),
    ("Content/finishpage/bg_over.jpg", (0, 0)),
    ("Content/finishpage/kz.png", (389 - 310, 282 - 210)),  # a child of the background, centred at (389, 282)
    ("Content/thief/bg_1.png", (0, 0)),  # the hedges, anchored at the background's lower left
    ("Content/thief/1.jpg", (0, 0)),  # the lanterns, whose flicker opens the climbing game
    ("Content/thief/2.jpg", (0, 0)),
    ("Content/thief/bg_2.jpg", (0, 0)),
    ("Content/thief/light.png", (708, 515)),  # the lit lamp over the right lantern
    ("Content/dress/model.png", (473 - 155, 454.5 - 200)),  # the dog on the stage, centred at (473, 454.5)
    ("Content/dress/model.png", (565 - 155, 400 - 200)),  # and on the finish page, at (565, 400)
]

# Garlands and hedges run across the whole picture: a screen narrower than 4:3 always cuts their
# ends, which is how such a piece looks whole, so only their rows are checked. Each must really span
# the width, or it is checked like any other part.
ROWS_ONLY = [
    ("Content/finishpage/bg_over.jpg", "the bunting"),
    ("Content/thief/bg_1.png", "the hedges"),
]

# Key parts that every screen shows with room to spare, not against its edge: a title touching
# the top or feet standing on the bottom edge look cut even when they are not.
CLEAR_OF_EDGES = [
    ("Content/loadingbg.png", ["the dog", "the title"]),
    ("Content/play/bg_play.jpg", ["the dog", "the thief", "the title"]),
]
EDGE_ROOM = 16  # rows (or columns) of the background

# The home screen's sound and more-games buttons (120 x 120) stand 159 units in from the real design
# area's left and right edges and 100 above its bottom; where the screen shows less than that area
# they move in until they are whole on it. The runners on the home picture must stay out from under
# them on every shape.
HOME = "Content/play/bg_play.jpg"
HOME_RUNNERS = ["the dog", "the thief"]
CORNER_BUTTON_INSET, CORNER_BUTTON_Y, CORNER_BUTTON_SIZE = 159, 100, 120

BOARD_BUTTONS = [(179, 123), (381, 123)]  # centres of the yes and no buttons on the game-over board
# (picture, key parts that must stay apart, boxes (centre, picture of that size) the game lays on it)
APART = [
    ("Content/shot/gameoverbg.png", ["the alarm clock", "Time's up!", "Again?"],
     [(p, "Content/shot/btn_yes.png") for p in BOARD_BUTTONS]),
    ("Content/run/tap_1.png", ["the hand", "TAP!"], []),
    ("Content/run/tap_2.png", ["the hand", "TAP!"], []),
]

CAPTIONED = ["UI/dialog_btn_pos.png", "UI/dialog_btn_neg.png"]

# The tracking scene: the dog (scale 1.2, centred) runs from (-200, 200) by (350, 0) and stops on a
# 4:3 screen at (150, 200); footprint 0 lies at (226, 159) of the trail laid over the design area.
# The footprint picture is 80 wide: its paw print fills the middle 70 %, its pale disc the rest.
DOG_STOP, DOG_SCALE, FOOTPRINT_0 = (150, 200), 1.2, (226, 159)
PAW_RADIUS, DISC_RADIUS = 28, 38
DOG_PICTURES = ["Content/run/role.png"] + [f"Content/dogRun/role_{i}.png" for i in range(1, 11)]
OPAQUE = 64

TRAIL = "Content/footprints/footprints.png"
THIEF_STOP, THIEF_SCALE, THIEF_PICTURE = (850, 650), 1.2, "Content/run/target.png"


def shown_rows(shape):
    """The part of a 1024 x 768 background that a screen shows: (left, top, right, bottom), rows
    counted from the top as in the file."""
    w, h = shape
    sx, sy = w / DESIGN_W, h / DESIGN_H
    if sx >= sy:
        half = DESIGN_H / 2 / (sx / sy)
        return (0, DESIGN_H / 2 - half, DESIGN_W, DESIGN_H / 2 + half)
    half = DESIGN_W / 2 / (sy / sx)
    return (DESIGN_W / 2 - half, 0, DESIGN_W / 2 + half, DESIGN_H)


def real_scale(shape):
    sx, sy = shape[0] / DESIGN_W, shape[1] / DESIGN_H
    return max(sx, sy) / min(sx, sy)


def visible_area(shape):
    """The part of the real design area (the design area grown by real_scale) that the screen shows:
    (left, bottom, right, top), origin lower left."""
    r = real_scale(shape)
    real_w, real_h = r * DESIGN_W, r * DESIGN_H
    scale = max(shape[0] / real_w, shape[1] / real_h)
    w, h = shape[0] / scale, shape[1] / scale
    return ((real_w - w) / 2, (real_h - h) / 2, (real_w + w) / 2, (real_h + h) / 2)


def nearest_inside(v, size, low, high):
    return min(max(v, low + size / 2), high - size / 2)


def corner_buttons(shape):
    """The home screen's two corner buttons on its background: (centre, size) with the centre in the
    background's coordinates (origin lower left)."""
    r = real_scale(shape)
    left, bottom, right, top = visible_area(shape)
    y = nearest_inside(CORNER_BUTTON_Y + (r - 1) * DESIGN_H / 2, CORNER_BUTTON_SIZE, bottom, top)
    size = CORNER_BUTTON_SIZE / r
    buttons = []
    for x in (CORNER_BUTTON_INSET, r * DESIGN_W - CORNER_BUTTON_INSET):
        x = nearest_inside(x, CORNER_BUTTON_SIZE, left, right)
        # the background is scaled by r about the real area's centre
        buttons.append(((DESIGN_W / 2 + (x - r * DESIGN_W / 2) / r, DESIGN_H / 2 + (y - r * DESIGN_H / 2) / r),
                        (size, size)))
    return buttons


def drawn_with_keys(entries, name):
    fn, groups = registry.find(name)
    with draw.record_key_content() as keys:
        fn(*entries[name].pixels, *groups)
    return keys


def check_on_background(entries, problems):
    for name, (x0, y0) in ON_BACKGROUND:
        keys = drawn_with_keys(entries, name)
        if not keys:
            problems.append(f"{name}: draws no key content to check")
        h = entries[name].pixels[1]
        for k in keys:
            if k.box is None:
                problems.append(f"{name}: '{k.what}' paints nothing")
                continue
            left, top, right, bottom = k.box
            # into the background's rows from the top
            box = (x0 + left, DESIGN_H - y0 - h + top, x0 + right, DESIGN_H - y0 - h + bottom)
            rows_only = (name, k.what) in ROWS_ONLY
            if rows_only and (box[0] > 0 or box[2] < DESIGN_W):
                problems.append(f"{name}: '{k.what}' spans only columns {round(box[0])}-{round(box[2])} of the "
                                f"background, though it is listed as running across the whole width")
                rows_only = False
            for shape in SHAPES:
                sl, st, sr, sb = shown_rows(shape)
                if rows_only:
                    sl, sr = box[0], box[2]
                if box[0] < sl or box[1] < st or box[2] > sr or box[3] > sb:
                    problems.append(f"{name}: '{k.what}' at {tuple(round(v) for v in box)} of the background is cut "
                                    f"on a {shape[0]}x{shape[1]} screen, which shows {tuple(round(v) for v in (sl, st, sr, sb))}")
                    break


def check_clear_of_edges(entries, problems):
    for name, parts in CLEAR_OF_EDGES:
        keys = {k.what: k for k in drawn_with_keys(entries, name)}
        for part in parts:
            if part not in keys or keys[part].box is None:
                problems.append(f"{name}: no key part named '{part}'")
                continue
            left, top, right, bottom = keys[part].box
            for shape in SHAPES:
                sl, st, sr, sb = shown_rows(shape)
                room = min(left - sl, top - st, sr - right, sb - bottom)
                if room < EDGE_ROOM:
                    problems.append(f"{name}: '{part}' comes within {room:.0f} of the edge of a {shape[0]}x{shape[1]} "
                                    f"screen (wanted {EDGE_ROOM})")
                    break


def check_home_buttons_clear(entries, problems):
    keys = {k.what: k for k in drawn_with_keys(entries, HOME)}
    size = entries[HOME].pixels
    for part in HOME_RUNNERS:
        if part not in keys:
            problems.append(f"{HOME}: no key part named '{part}'")
            continue
        for shape in SHAPES:
            for centre, box in corner_buttons(shape):
                if n := shared_pixels(keys[part].mask, rect_mask(size, centre, box, size[1])):
                    problems.append(f"{HOME}: on a {shape[0]}x{shape[1]} screen a corner button at "
                                    f"{tuple(round(v) for v in centre)} covers {n} pixels of '{part}'")


def rect_mask(size, centre, box_size, pic_h):
    m = Image.new("L", size, 0)
    cx, cy = centre
    bw, bh = box_size
    m.paste(255, (int(cx - bw / 2), int(pic_h - cy - bh / 2), int(cx + bw / 2), int(pic_h - cy + bh / 2)))
    return m


def shared_pixels(a, b):
    return sum(1 for p, q in zip(a.getdata(), b.getdata()) if p and q)


def check_apart(entries, problems):
    for name, parts, laid in APART:
        keys = {k.what: k for k in drawn_with_keys(entries, name)}
        missing = [p for p in parts if p not in keys]
        if missing:
            problems.append(f"{name}: no key part named {missing}")
            continue
        for a, b in itertools.combinations(parts, 2):
            if n := shared_pixels(keys[a].mask, keys[b].mask):
                problems.append(f"{name}: '{a}' and '{b}' overlap ({n} pixels)")
        size = entries[name].pixels
        for centre, picture in laid:
            box = rect_mask(size, centre, entries[picture].pixels, size[1])
            for p in parts:
                if n := shared_pixels(keys[p].mask, box):
                    problems.append(f"{name}: '{p}' runs under the {picture} at {centre} ({n} pixels)")


def check_captioned(pack, problems):
    for name in CAPTIONED:
        im = Image.open(os.path.join(pack, name)).convert("L")
        w, h = im.size
        # between the pill's round ends, where the dialog centres its mark and caption together
        middle = im.crop((int(h * 0.5), int(h * 0.42), int(w - h * 0.5), int(h * 0.64)))
        lo, hi = middle.getextrema()
        if hi - lo > 40:
            problems.append(f"{name}: the pill, where the dialog lays its mark and caption, is not plain "
                            f"(brightness {lo}..{hi})")


def check_dog_leaves_footprint(pack, problems):
    for name in DOG_PICTURES:
        alpha = Image.open(os.path.join(pack, name)).convert("RGBA").getchannel("A")
        w, h = alpha.size
        # the footprint's centre in the picture's pixels (origin lower left)
        fx = (FOOTPRINT_0[0] - DOG_STOP[0]) / DOG_SCALE + w / 2
        fy = (FOOTPRINT_0[1] - DOG_STOP[1]) / DOG_SCALE + h / 2
        on_paw = on_disc = disc = 0
        for y in range(h):
            for x in range(w):
                d = math.hypot(x + 0.5 - fx, h - y - 0.5 - fy) * DOG_SCALE
                if d > DISC_RADIUS:
                    continue
                disc += 1
                if alpha.getpixel((x, y)) >= OPAQUE:
                    on_disc += 1
                    on_paw += d <= PAW_RADIUS
        if on_paw or on_disc > 0.03 * disc:
            problems.append(f"{name}: the dog covers footprint 0 at ({fx:.0f}, {fy:.0f}) of the picture "
                            f"({on_paw} pixels on its paw print, {on_disc} of {disc} on its disc)")


def check_trail(pack, entries, problems):
    alpha = Image.open(os.path.join(pack, TRAIL)).convert("RGBA").getchannel("A")
    w, h = alpha.size
    border = [(x, 0) for x in range(w)] + [(x, h - 1) for x in range(w)] + \
             [(0, y) for y in range(h)] + [(w - 1, y) for y in range(h)]
    if any(alpha.getpixel(p) for p in border):
        problems.append(f"{TRAIL}: the trail runs into the picture's edge, so a wide screen shows it cut off")
    ends = [k for k in drawn_with_keys(entries, TRAIL) if k.what == "the trail's end"]
    feet = (THIEF_STOP[0], THIEF_STOP[1] - entries[THIEF_PICTURE].pixels[1] * THIEF_SCALE / 2)
    if not ends or ends[0].box is None:
        problems.append(f"{TRAIL}: no trail's end drawn")
        return
    left, top, right, bottom = ends[0].box
    if not (left <= feet[0] <= right and h - bottom <= feet[1] <= h - top):
        problems.append(f"{TRAIL}: the trail ends at {ends[0].box}, not under the thief's feet at {feet}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--pack", required=True)
    ap.add_argument("--font", required=True)
    a = ap.parse_args()
    draw.set_font(a.font)
    entries = {e.name: e for e in manifest.load(a.manifest)}
    problems = []
    check_on_background(entries, problems)
    check_clear_of_edges(entries, problems)
    check_home_buttons_clear(entries, problems)
    check_apart(entries, problems)
    check_captioned(a.pack, problems)
    check_dog_leaves_footprint(a.pack, problems)
    check_trail(a.pack, entries, problems)
    for p in problems:
        print(p)
    print(f"key content checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
