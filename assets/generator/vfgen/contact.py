"""One sheet showing every picture of the pack with its name."""

import os

from PIL import Image, ImageDraw

from . import draw

CELL_W, CELL_H, THUMB, COLS = 150, 150, 118, 10


def checker(w, h, s=8):
    im = Image.new("RGB", (w, h), (236, 236, 236))
    d = ImageDraw.Draw(im)
    for y in range(0, h, s):
        for x in range((y // s) % 2 * s, w, 2 * s):
            d.rectangle([x, y, x + s - 1, y + s - 1], fill=(214, 214, 214))
    return im


def write(pack, entries, path):
    rows = (len(entries) + COLS - 1) // COLS
    sheet = Image.new("RGB", (COLS * CELL_W, rows * CELL_H), (250, 246, 238))
    d = ImageDraw.Draw(sheet)
    f = draw.ImageFont.truetype(draw._font_path or "DejaVuSans-Bold.ttf", 10)
    back = checker(THUMB, THUMB)
    for i, e in enumerate(entries):
        x, y = (i % COLS) * CELL_W, (i // COLS) * CELL_H
        im = Image.open(os.path.join(pack, e.name)).convert("RGBA")
        im.thumbnail((THUMB, THUMB), Image.LANCZOS)
        tile = back.copy()
        tile.paste(im, ((THUMB - im.width) // 2, (THUMB - im.height) // 2), im)
        sheet.paste(tile, (x + (CELL_W - THUMB) // 2, y + 4))
        label = e.name.replace("Content/", "")
        while d.textlength(label, font=f) > CELL_W - 6:
            label = "…" + label[2:]
        d.text((x + CELL_W // 2, y + THUMB + 14), label, fill=(74, 48, 38), font=f, anchor="mm")
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    sheet.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(path, optimize=True)
