#!/usr/bin/env python3
"""The browser's copy of the art and sound pack: the same pictures written smaller with lossless
tools (optipng, which also turns a picture into a palette one where that is exact, then zopflipng's
denser deflate, or a lossless WebP where that is smaller; jpegtran's optimised Huffman tables),
only the files the game loads, and the page's icons drawn from the splash picture. Every picture
is checked to decode to the same pixels as the original. The sounds are taken from --sounds, the
same sounds encoded for the web. The font keeps the characters of Western European text (the
game's own words are English), each checked to draw as before. A file whose bytes another file of
the pack has already is sent once: --copies gets a JSON object that names each file left out with
the file it is a copy of, for the page to make again once the pack is in. What the game opens
before the home scene (the loading picture, the music that starts at launch) goes to --start, the
page's first download; the rest to --out, fetched while the loading scene shows.

  shrink_pack.py --pack DIR --sounds DIR --start DIR --out DIR --copies FILE --icons DIR [--jobs N]
"""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

from fontTools import subset
from PIL import Image, ImageDraw, ImageFont

# Files of the pack the game never opens (the font's licence ships with the site's licences).
NOT_PLAYED = ('.txt',)
ICON_SOURCE = 'Content/loadingbg.png'
START = ('Content/loadingbg.png', 'Sounds/1_BGM.mp3')
# The pack's sounds, taken instead from their copies encoded for the web.
SOUND = '.mp3'
# Latin-1 and the common punctuation: more than the game's words need, so a new text draws too.
FONT_TEXT = ''.join(chr(c) for c in (*range(0x20, 0x7f), *range(0xa0, 0x100), *range(0x2010, 0x2028), 0x20ac))
# The sizes the game's labels use.
FONT_SIZES = (30, 40, 60)
# The font's licence keeps its name for the font as its authors made it, so the subset has its own.
FONT_FAMILY = 'Velvet Finch Rounded'
FONT_POSTSCRIPT = 'VelvetFinchRounded-Bold'
# The tab's icon, then the web app's two.
ICON_SIZES = (32, 192, 512)
# zopflipng's passes per filter choice: three take the pack's pictures about 90 s on two cores; more
# passes win under one per cent besides.
ZOPFLI_ITERATIONS = 3
# libwebp's slowest and densest lossless effort.
WEBP_EFFORT = 6


def rename(font):
    for record in font['name'].names:
        if record.nameID in (1, 16):
            record.string = FONT_FAMILY
        elif record.nameID == 4:
            record.string = FONT_FAMILY + ' Bold'
        elif record.nameID in (3, 6):
            record.string = FONT_POSTSCRIPT


def drawn(path, size, text):
    """The width and picture of text as the engine lays it out: glyph by glyph, with the font's
    kerning table and without OpenType layout."""
    face = ImageFont.truetype(path, size, layout_engine=ImageFont.Layout.BASIC)
    canvas = Image.new('L', (size * 3, size * 2))
    ImageDraw.Draw(canvas).text((size, size // 2), text, font=face, fill=255)
    return face.getlength(text), canvas.tobytes()


def shrink_font(source, target):
    """Keeps FONT_TEXT's glyphs with their hinting; the engine lays text out glyph by glyph, so the
    tables of OpenType layout go too."""
    options = subset.Options()
    options.drop_tables += ['GSUB', 'GPOS', 'GDEF']
    options.name_IDs = ['*']
    options.notdef_outline = True
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=FONT_TEXT)
    subsetter.subset(font)
    rename(font)
    subset.save_font(font, target, options)
    for size in FONT_SIZES:
        for char in FONT_TEXT:
            if drawn(source, size, char) != drawn(target, size, char):
                return f'{target} draws {char!r} at {size} px unlike {source}'
    return None


def as_webp(source, target):
    """Lossless WebP of source (the colour under clear pixels kept too), beside target."""
    packed = target + '.webp'
    with Image.open(source) as picture:
        rgba = picture.convert('RGBA')
    opaque = rgba.getchannel('A').getextrema() == (255, 255)
    (rgba.convert('RGB') if opaque else rgba).save(packed, 'WEBP', lossless=True, quality=100,
                                                   method=WEBP_EFFORT, exact=True)
    return packed


def shrink(source, target, webp=True):
    """Writes source smaller as target; a picture of the pack may become a lossless WebP (which the
    browser build's engine reads by its content) under its PNG name."""
    if target.endswith('.ttf'):
        return shrink_font(source, target)
    if target.endswith('.png'):
        subprocess.run(['optipng', '-quiet', '-o2', '-strip', 'all', '-out', target, source], check=True)
        packed = as_webp(source, target) if webp else None
        if packed and os.path.getsize(packed) < os.path.getsize(target):
            os.replace(packed, target)
        else:
            if packed:
                os.remove(packed)
            denser = target + '.zopfli'
            subprocess.run(['zopflipng', '-y', f'--iterations={ZOPFLI_ITERATIONS}', target, denser],
                           check=True, stdout=subprocess.DEVNULL)
            if os.path.isfile(denser) and os.path.getsize(denser) < os.path.getsize(target):
                os.replace(denser, target)
            elif os.path.isfile(denser):
                os.remove(denser)
    elif target.endswith('.jpg'):
        subprocess.run(['jpegtran', '-optimize', '-copy', 'none', '-outfile', target, source], check=True)
    else:
        shutil.copy2(source, target)
        return None
    # optipng keeps the pixels, but a palette picture must also read back with the same alpha.
    with Image.open(source) as before, Image.open(target) as after:
        if before.size != after.size or before.convert('RGBA').tobytes() != after.convert('RGBA').tobytes():
            return f'{target} does not decode to the pixels of {source}'
    if os.path.getsize(target) > os.path.getsize(source):
        shutil.copy2(source, target)
    return None


def icons(pack, out):
    os.makedirs(out, exist_ok=True)
    with Image.open(os.path.join(pack, ICON_SOURCE)) as splash:
        side = min(splash.size)
        left = (splash.width - side) // 2
        square = splash.convert('RGB').crop((left, 0, left + side, side))
        for size in ICON_SIZES:
            # The worker fetches the icons on the first visit too, so they are written as small.
            target = os.path.join(out, f'icon-{size}.png')
            drawn = target + '.drawn.png'
            square.resize((size, size), Image.LANCZOS).save(drawn)
            # The browser shows the icons itself, as PNG.
            problem = shrink(drawn, target, webp=False)
            os.remove(drawn)
            if problem:
                return problem
    return None


def content(path):
    with open(path, 'rb') as data:
        return hashlib.sha256(data.read()).digest()


def leave_out_copies(written, start):
    """Removes each written file whose bytes an earlier one has (a file of the first download comes
    first, so a copy never waits for the rest); returns {left-out name: name it copies}."""
    kept = {}
    copies = {}
    for name in sorted(written, key=lambda n: (n not in start, n)):
        digest = content(written[name])
        if digest in kept:
            copies[name] = kept[digest]
            os.remove(written[name])
        else:
            kept[digest] = name
    return copies


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--pack', required=True)
    parser.add_argument('--sounds', required=True)
    parser.add_argument('--start', required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('--copies', required=True)
    parser.add_argument('--icons', required=True)
    parser.add_argument('--jobs', type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()
    for out in (args.start, args.out, args.icons):
        shutil.rmtree(out, ignore_errors=True)
    jobs = []
    written = {}
    for folder, _, names in os.walk(args.pack):
        for name in names:
            if name.endswith(NOT_PLAYED):
                continue
            source = os.path.join(folder, name)
            relative = os.path.relpath(source, args.pack).replace(os.sep, '/')
            if name.endswith(SOUND):
                source = os.path.join(args.sounds, relative)
            target = os.path.join(args.start if relative in START else args.out, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            jobs.append((source, target))
            written[relative] = target
    problems = [f'no copy for the web of {s}' for s, _ in jobs if not os.path.isfile(s)]
    if not problems:
        with ThreadPoolExecutor(max(1, args.jobs)) as pool:
            problems = [p for p in pool.map(lambda job: shrink(*job), jobs) if p]
    for problem in problems:
        print(f'shrink_pack: {problem}', file=sys.stderr)
    missing = [name for name in START if not os.path.isfile(os.path.join(args.start, name))]
    for name in missing:
        print(f'shrink_pack: the pack has no {name} for the first download', file=sys.stderr)
    if problems or missing:
        return 1
    problem = icons(args.pack, args.icons)
    if problem:
        print(f'shrink_pack: {problem}', file=sys.stderr)
        return 1
    before = sum(os.path.getsize(s) for s, _ in jobs)
    after = sum(os.path.getsize(t) for _, t in jobs)
    copies = leave_out_copies(written, START)
    sent = sum(os.path.getsize(t) for n, t in written.items() if n not in copies)
    with open(args.copies, 'w', encoding='utf-8') as out:
        json.dump(copies, out, indent=1, sort_keys=True)
    print(f'shrink_pack: {len(jobs)} files, {before} bytes written as {after}; '
          f'{len(copies)} copies left out, {sent} bytes to send')
    return 0


if __name__ == '__main__':
    sys.exit(main())
