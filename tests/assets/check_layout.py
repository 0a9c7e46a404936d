"""Checks that the pictures suit the places where the game puts things on them.

Positions come from the game's layout: points that must lie inside a picture,
boxes it must hold, and a few properties of the content itself (the torch is an
opaque disc on a clear ground; the road picture repeats across its width; the
footprint trail is drawn under each footprint).
"""

import argparse
import os
import sys

from PIL import Image

# (picture, what, points or boxes in the picture's pixels, origin at the lower left)
INSIDE = [
    ("Content/footprints/footprints.png", "the six footprints",
     [(226, 159), (268, 375), (498, 289), (568, 480), (693, 200), (782, 451)]),
    ("Content/run/role.png", "the 60 x 100 bump box at (50, 30)", [(50, 30), (110, 130)]),
    ("Content/run/role.png", "the dust at (50, 40) and the speed burst at (210, 100)", [(50, 40), (210, 100)]),
    ("Content/dogRun/role_1.png", "the bump box of a running frame", [(50, 30), (110, 130)]),
    ("Content/run/target.png", "the thief's dust at (60, 20) and its bump origin (50, 0)", [(60, 20), (50, 0)]),
    ("Content/shot/gameoverbg.png", "the yes and no buttons", [(179, 123), (381, 123)]),
    ("Content/dress/model.png", "the glasses' landing point", [(155, 226)]),
    ("Content/sleep/bj_1.jpg", "the sleeping dog and the notice", [(100, 450), (487, 537)]),
    ("Content/thief/bg_2.jpg", "the lit lamp's corner", [(708, 515)]),
    ("Content/FindDeer/findbg_1.jpg", "the animals' spots",
     [(230, 411), (340, 507), (580, 538), (200, 429), (600, 500), (940, 460)]),
    ("Content/dress/bg_ipad.jpg", "the dog's place", [(473, 454)]),
    ("Content/finishpage/bg_over.jpg", "the dog's and the podium's places", [(565, 400), (389, 282)]),
]
FULL_SCREEN = ["Content/play/bg_play.jpg", "Content/sleep/bj_1.jpg", "Content/sleep/bj_2.jpg",
               "Content/footprints/bg.jpg", "Content/FindDeer/findbg_1.jpg", "Content/thief/1.jpg",
               "Content/thief/2.jpg", "Content/thief/bg_2.jpg", "Content/run/bg.jpg", "Content/dress/bg_ipad.jpg",
               "Content/finishpage/bg_over.jpg", "Content/loadingbg.png", "Content/loading/loadingbg.png"]
# Frames of one animation swap pictures in place, so they must share a size.
SAME_SIZE = [
    ["Content/run/role.png"] + [f"Content/dogRun/role_{i}.png" for i in range(1, 11)],
    ["Content/run/target.png"] + [f"Content/thiefRun/target_{i}.png" for i in range(1, 11)],
    [f"Content/thiefClimb/climb0{i}.png" for i in range(1, 5)],
    [f"Content/sleep/sleep0{i}.png" for i in range(4)],
    ["Content/sleep/notice_1.png", "Content/sleep/notice_2.png"],
    ["Content/thief/1.jpg", "Content/thief/2.jpg", "Content/thief/bg_2.jpg"],
    ["Content/run/button_1.png", "Content/run/button_2.png"],
    ["Content/shot/time_1.png", "Content/shot/time_2.png", "Content/shot/time_3.png"],
    ["Content/FindDeer/time_1.png", "Content/FindDeer/time_2.png", "Content/FindDeer/time_3.png"],
    ["Content/run/progress_1.png", "Content/run/progress_2.png"],
    [f"Content/dress/extras/{n}{s}.png" for n in (2, 27, 28, 29) for s in ("", "_1")],
] + [[f"Content/dress/model/{n}.png", f"Content/dress/model/{n}_1.png"] for n in (1, 2, 3)]
# The score stars stand beside the time tube at x = 80 from y = 36 to 292: the tube must reach them.
STAR_COLUMN = [(80, 36), (80, 292)]


def open_pic(pack, name):
    return Image.open(os.path.join(pack, name))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--pack", required=True)
    a = ap.parse_args()
    problems = []

    for name, what, points in INSIDE:
        w, h = open_pic(a.pack, name).size
        for x, y in points:
            if not (0 <= x <= w and 0 <= y <= h):
                problems.append(f"{name} ({w}x{h}) cannot hold {what}: ({x}, {y}) lies outside")
    for name in FULL_SCREEN:
        if open_pic(a.pack, name).size != (1024, 768):
            problems.append(f"{name}: a full-screen background must be 1024x768")
    for group in SAME_SIZE:
        sizes = {n: open_pic(a.pack, n).size for n in group}
        if len(set(sizes.values())) != 1:
            problems.append(f"frames differ in size: {sizes}")
    for folder in ("Content/FindDeer", "Content/shot"):
        w, h = open_pic(a.pack, f"{folder}/time_1.png").size
        star = open_pic(a.pack, f"{folder}/grade_1.png").size
        top = STAR_COLUMN[1][1] + star[1] / 2
        if h < top or w > STAR_COLUMN[0][0]:
            problems.append(f"{folder}/time_1.png ({w}x{h}) does not reach up to the stars or hides them")

    torch = open_pic(a.pack, "Content/thief/mask_layer.png").convert("RGBA")
    tw, th = torch.size
    alpha = torch.getchannel("A")
    if alpha.getpixel((tw // 2, th // 2)) != 255 or alpha.getpixel((tw // 2, th // 5)) != 255:
        problems.append("the torch disc is not opaque inside")
    if any(alpha.getpixel(p) != 0 for p in ((0, 0), (tw - 1, 0), (0, th - 1), (tw - 1, th - 1))):
        problems.append("the torch disc's ground is not clear")
    partial = sum(1 for v in alpha.getdata() if 0 < v < 255)
    if partial > 0.05 * tw * th:
        problems.append("the torch disc is not a crisp disc (too much half-transparency for a stencil)")

    road = open_pic(a.pack, "Content/run/bg.jpg").convert("RGB")
    rw, rh = road.size
    diff = sum(sum(abs(p - q) for p, q in zip(road.getpixel((0, y)), road.getpixel((rw - 1, y))))
               for y in range(0, rh, 4)) / (rh / 4) / 3
    if diff > 12:
        problems.append(f"the road does not repeat across its width (edge columns differ by {diff:.1f} on average)")

    trail = open_pic(a.pack, "Content/footprints/footprints.png").convert("RGBA")
    for x, y in INSIDE[0][2]:
        if trail.getpixel((x, trail.height - 1 - y))[3] == 0:
            problems.append(f"the trail is not drawn under the footprint at ({x}, {y})")

    for p in problems:
        print(p)
    print(f"layout checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
