"""Shared drawing helpers for the stand-in pack.

Every picture is drawn on a Canvas at twice its final size and shrunk with
LANCZOS at the end, which gives smooth edges without hand-made antialiasing.
Canvas coordinates follow the game: origin at the lower left, y up, in final
pixels, so positions taken from the game code can be used unchanged.
"""

import math
import random
from contextlib import contextmanager
from dataclasses import dataclass

from PIL import Image, ImageDraw, ImageFilter, ImageFont, ImageOps

SS = 2  # supersampling factor

# Warm storybook palette.
INK = (74, 48, 38)
CREAM = (255, 244, 222)
BROWN = (166, 104, 58)
BROWN_LIGHT = (214, 158, 104)
BROWN_DARK = (112, 66, 38)
NAVY = (52, 72, 130)
NAVY_DARK = (34, 46, 88)
GOLD = (246, 194, 68)
RED = (222, 82, 70)
ORANGE = (244, 148, 62)
GREEN = (116, 178, 84)
GREEN_DARK = (66, 124, 62)
SKY = (150, 204, 236)
PINK = (240, 150, 170)
PURPLE = (150, 110, 190)
TEAL = (72, 176, 170)
WHITE = (255, 255, 255)
GREY = (150, 150, 160)
NIGHT = (36, 40, 78)

AUTO = "auto"

_font_path = None
_key_log = None  # a list while record_key_content runs


@dataclass
class KeyContent:
    """What a key(...) block drew: its painted box (left, top, right, bottom; final pixels, rows
    from the top as in the file; None when nothing was painted) and its mask (mode "L")."""

    what: str
    box: tuple
    mask: Image.Image


@contextmanager
def record_key_content():
    """Collects a KeyContent for every key(...) block drawn meanwhile."""
    global _key_log
    outer, _key_log = _key_log, []
    try:
        yield _key_log
    finally:
        _key_log = outer


def set_font(path):
    global _font_path
    _font_path = path


def darker(c, f=0.62):
    return tuple(int(v * f) for v in c[:3]) + tuple(c[3:])


def lighter(c, f=0.45):
    return tuple(int(v + (255 - v) * f) for v in c[:3]) + tuple(c[3:])


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def rng(key):
    """A random generator seeded from a stable key, so output never varies."""
    seed = 0
    for ch in key:
        seed = (seed * 131 + ord(ch)) % 2147483647
    return random.Random(seed)


def font(size):
    path = _font_path or "DejaVuSans-Bold.ttf"
    return ImageFont.truetype(path, int(size * SS))


class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        if len(bg) == 3:
            bg = bg + (255,)
        self.img = Image.new("RGBA", (w * SS, h * SS), bg)
        self.d = ImageDraw.Draw(self.img)

    # -- coordinates -------------------------------------------------------
    def P(self, x, y):
        return (x * SS, (self.h - y) * SS)

    def B(self, x0, y0, x1, y1):
        ax, ay = self.P(x0, y0)
        bx, by = self.P(x1, y1)
        return [min(ax, bx), min(ay, by), max(ax, bx), max(ay, by)]

    @staticmethod
    def _outline(fill, outline):
        if outline == AUTO:
            return darker(fill) if fill is not None else INK
        return outline

    # -- primitives --------------------------------------------------------
    def ellipse(self, cx, cy, rx, ry, fill, outline=AUTO, width=3):
        self.d.ellipse(self.B(cx - rx, cy - ry, cx + rx, cy + ry), fill=fill,
                       outline=self._outline(fill, outline), width=int(width * SS) if outline else 0)

    def circle(self, cx, cy, r, fill, outline=AUTO, width=3):
        self.ellipse(cx, cy, r, r, fill, outline, width)

    def rrect(self, x0, y0, x1, y1, r, fill, outline=AUTO, width=3):
        self.d.rounded_rectangle(self.B(x0, y0, x1, y1), radius=r * SS, fill=fill,
                                 outline=self._outline(fill, outline), width=int(width * SS) if outline else 0)

    def poly(self, pts, fill, outline=AUTO, width=3):
        pp = [self.P(x, y) for x, y in pts]
        self.d.polygon(pp, fill=fill)
        o = self._outline(fill, outline)
        if o:
            self.line(list(pts) + [pts[0]], o, width)

    def line(self, pts, color, width=3):
        pp = [self.P(x, y) for x, y in pts]
        wpx = max(1, int(width * SS))
        self.d.line(pp, fill=color, width=wpx, joint="curve")
        r = width / 2
        for x, y in (pts[0], pts[-1]):
            self.d.ellipse(self.B(x - r, y - r, x + r, y + r), fill=color)

    def arc(self, cx, cy, rx, ry, start, end, color, width=3):
        # angles in degrees, counter-clockwise from +x (game convention for y up)
        self.d.arc(self.B(cx - rx, cy - ry, cx + rx, cy + ry), -end, -start, fill=color, width=int(width * SS))

    def limb(self, x, y, segments, color, width, outline=AUTO):
        """A rounded limb from (x, y) through segments of (angle in degrees, length)."""
        pts = [(x, y)]
        for ang, ln in segments:
            a = math.radians(ang)
            x, y = x + math.cos(a) * ln, y + math.sin(a) * ln
            pts.append((x, y))
        o = self._outline(color, outline)
        if o:
            self.line(pts, o, width + 5)
        self.line(pts, color, width)
        return pts[-1]

    def star(self, cx, cy, ro, ri, fill, outline=AUTO, width=3, n=5, rot=90, round_tips=True):
        pts = []
        for i in range(2 * n):
            r = ro if i % 2 == 0 else ri
            a = math.radians(rot + i * 180 / n)
            pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
        self.poly(pts, fill, outline, width)

    def heart(self, cx, cy, s, fill, outline=AUTO, width=3):
        pts = []
        for i in range(48):
            t = i / 48 * 2 * math.pi
            x = 16 * math.sin(t) ** 3
            y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
            pts.append((cx + x * s / 17, cy + y * s / 17))
        self.poly(pts, fill, outline, width)

    def text(self, x, y, s, size, fill, stroke=None, stroke_width=3, anchor="mm"):
        self.d.text(self.P(x, y), s, font=font(size), fill=fill, anchor=anchor,
                    stroke_width=int(stroke_width * SS) if stroke else 0, stroke_fill=stroke)

    def text_fit(self, x, y, s, size, max_w, fill, stroke=None, stroke_width=3):
        while size > 8 and self.d.textlength(s, font=font(size)) > max_w * SS:
            size -= 2
        self.text(x, y, s, size, fill, stroke, stroke_width)

    # -- fills -------------------------------------------------------------
    def vgrad(self, x0, y0, x1, y1, bottom, top, r=0):
        """A vertical gradient (bottom colour to top colour), optionally in a rounded box."""
        b = self.B(x0, y0, x1, y1)
        w, h = int(b[2] - b[0]), int(b[3] - b[1])
        if w <= 0 or h <= 0:
            return
        col = Image.new("RGBA", (1, h))
        for j in range(h):
            t = 1 - j / max(1, h - 1)
            col.putpixel((0, j), mix(bottom, top, t) + (255,))
        grad = col.resize((w, h))
        mask = Image.new("L", (w, h), 0)
        ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius=r * SS, fill=255)
        self.img.paste(grad, (int(b[0]), int(b[1])), mask)

    def glow(self, cx, cy, r, color, alpha=255, blur=None):
        """A soft round glow: a disc blurred into its surroundings."""
        layer = Image.new("RGBA", self.img.size, color[:3] + (0,))
        m = Image.new("L", self.img.size, 0)
        ImageDraw.Draw(m).ellipse(self.B(cx - r, cy - r, cx + r, cy + r), fill=alpha)
        m = m.filter(ImageFilter.GaussianBlur((blur if blur is not None else r * 0.45) * SS))
        layer.putalpha(m)
        self.img.alpha_composite(layer)

    def shadow(self, cx, cy, rx, ry, alpha=70):
        layer = Image.new("RGBA", self.img.size, (40, 24, 16, 0))
        m = Image.new("L", self.img.size, 0)
        ImageDraw.Draw(m).ellipse(self.B(cx - rx, cy - ry, cx + rx, cy + ry), fill=alpha)
        layer.putalpha(m.filter(ImageFilter.GaussianBlur(4 * SS)))
        self.img.alpha_composite(layer)

    def speckle(self, key, count, color, rmin, rmax, area=None, alpha=60):
        """Scattered soft dots that give flat fills a paper-like texture."""
        r = rng(key)
        x0, y0, x1, y1 = area or (0, 0, self.w, self.h)
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        for _ in range(count):
            x, y = r.uniform(x0, x1), r.uniform(y0, y1)
            rad = r.uniform(rmin, rmax)
            d.ellipse(self.B(x - rad, y - rad, x + rad, y + rad), fill=color[:3] + (alpha,))
        self.img.alpha_composite(layer)

    # -- composition -------------------------------------------------------
    @contextmanager
    def key(self, what):
        """Draws content that must stay in view on every screen shape on a layer of its own, so
        that its painted extent can be measured (see record_key_content)."""
        base, base_draw = self.img, self.d
        self.img = Image.new("RGBA", base.size, (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)
        try:
            yield
        finally:
            layer = self.img
            self.img, self.d = base, base_draw
            self.img.alpha_composite(layer)
            if _key_log is not None:
                # faint glow fringes do not count as content
                alpha = layer.getchannel("A").resize((self.w, self.h), Image.BOX)
                mask = alpha.point(lambda v: 255 if v >= 64 else 0)
                _key_log.append(KeyContent(what, mask.getbbox(), mask))

    def sub(self):
        return Canvas(self.w, self.h)

    def paste(self, other, dx=0, dy=0):
        self.img.alpha_composite(other.img, (int(dx * SS), int(-dy * SS)))

    def paste_image(self, im, x, y):
        """Pastes a finished (final-size) image with its lower-left corner at (x, y)."""
        big = im.resize((im.width * SS, im.height * SS), Image.LANCZOS)
        px, py = self.P(x, y + im.height)
        self.img.alpha_composite(big, (int(px), int(py)))

    def finish(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def mirrored(im):
    return ImageOps.mirror(im)


def rotated(im, degrees):
    """Turns a finished picture about its centre (positive is anticlockwise), same size."""
    return im.rotate(degrees, resample=Image.BICUBIC)


def fit(im, w, h, pad=0):
    """Scales a picture to fit a w x h box (keeping its shape) and centres it there."""
    s = min((w - 2 * pad) / im.width, (h - 2 * pad) / im.height)
    small = im.resize((max(1, int(im.width * s)), max(1, int(im.height * s))), Image.LANCZOS)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.alpha_composite(small, ((w - small.width) // 2, (h - small.height) // 2))
    return out


def tinted(im, factor):
    """A darker or lighter copy of a picture (alpha unchanged)."""
    r, g, b, a = im.split()
    rgb = Image.merge("RGB", (r, g, b)).point(lambda v: max(0, min(255, int(v * factor))))
    out = rgb.convert("RGBA")
    out.putalpha(a)
    return out


def greyed(im):
    r, g, b, a = im.split()
    grey = ImageOps.grayscale(Image.merge("RGB", (r, g, b)))
    out = Image.merge("RGBA", (grey, grey, grey, a))
    return out
