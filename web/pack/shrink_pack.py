#!/usr/bin/env python3
"""The browser's copy of the art and sound pack: the same pictures written smaller with lossless
tools (optipng, which also turns a picture into a palette one where that is exact, then zopflipng's
denser deflate; jpegtran's optimised Huffman tables), only the files the game loads, and the page's icons drawn from the
splash picture. Every picture is checked to decode to the same pixels as the original. What the
game opens before the home scene (the loading picture, the music that starts at launch) goes to
--start, the page's first download; the rest to --out, fetched while the loading scene shows.

  shrink_pack.py --pack DIR --start DIR --out DIR --icons DIR [--jobs N]
"""
import argparse
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

from PIL import Image

# Files of the pack the game never opens (the font's licence ships with the site's licences).
NOT_PLAYED = ('.txt',)
ICON_SOURCE = 'Content/loadingbg.png'
START = ('Content/loadingbg.png', 'Sounds/1_BGM.mp3')
ICON_SIZES = (192, 512)
# zopflipng's passes per filter choice: three take the pack's pictures about 90 s on two cores; more
# passes win under one per cent besides.
ZOPFLI_ITERATIONS = 3


def shrink(source, target):
    if target.endswith('.png'):
        subprocess.run(['optipng', '-quiet', '-o2', '-strip', 'all', '-out', target, source], check=True)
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
            problem = shrink(drawn, target)
            os.remove(drawn)
            if problem:
                return problem
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--pack', required=True)
    parser.add_argument('--start', required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('--icons', required=True)
    parser.add_argument('--jobs', type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()
    for out in (args.start, args.out, args.icons):
        shutil.rmtree(out, ignore_errors=True)
    jobs = []
    for folder, _, names in os.walk(args.pack):
        for name in names:
            if name.endswith(NOT_PLAYED):
                continue
            source = os.path.join(folder, name)
            relative = os.path.relpath(source, args.pack).replace(os.sep, '/')
            target = os.path.join(args.start if relative in START else args.out, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            jobs.append((source, target))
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
    print(f'shrink_pack: {len(jobs)} files, {before} bytes written as {after}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
