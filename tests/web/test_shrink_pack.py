#!/usr/bin/env python3
"""The browser's copy of the pack (web/pack/shrink_pack.py) on a small pack made here: what goes to
the first download and to the rest, copies sent once, the sounds taken from their web copies, the
pictures decoding as before (as WebP where smaller, the page's icons as PNG), and the font cut to
its characters and renamed, drawing as before.

  test_shrink_pack.py --font TTF   (the game's font, as the build finds it)
"""
import argparse
import contextlib
import io
import json
import os
import shutil
import sys
import tempfile
import unittest
from unittest import mock

from fontTools import subset
from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'web', 'pack'))
import shrink_pack  # noqa: E402

FONT = None


def picture(path, colour, size=(40, 30), mode='RGBA'):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image = Image.new(mode, size, colour)
    spot = (250, 200, 10) if mode == 'RGB' else (250, 200, 10, 128)
    ImageDraw.Draw(image).ellipse((5, 5, size[0] - 5, size[1] - 5), fill=spot)
    image.save(path)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as out:
        out.write(data)


def pixels(path):
    with Image.open(path) as image:
        return image.size, image.convert('RGBA').tobytes()


class Pack:
    """A pack with the names the first download needs, a picture twice under two names, one in
    each part, sounds whose web copies differ from the desktop's, a licence and the font."""

    def __init__(self, root):
        self.root = root
        self.pack = os.path.join(root, 'pack')
        self.sounds = os.path.join(root, 'web-sounds')
        picture(os.path.join(self.pack, 'Content/loadingbg.png'), (30, 60, 90, 255), (64, 48))
        picture(os.path.join(self.pack, 'Content/a/dog.png'), (10, 20, 30, 0))
        picture(os.path.join(self.pack, 'Content/b/dog-again.png'), (10, 20, 30, 0))
        picture(os.path.join(self.pack, 'Content/b/cat.png'), (90, 20, 30, 0))
        picture(os.path.join(self.pack, 'Content/bg.jpg'), (90, 120, 30), mode='RGB')
        # The rest has a copy of the loading picture, which must come from the first download.
        shutil.copy(os.path.join(self.pack, 'Content/loadingbg.png'), os.path.join(self.pack, 'Content/b/splash.png'))
        for name in ('Sounds/1_BGM.mp3', 'Sounds/2_tap.mp3'):
            write(os.path.join(self.pack, name), b'desktop ' + name.encode())
            write(os.path.join(self.sounds, name), b'web ' + name.encode())
        write(os.path.join(self.pack, 'fonts/SWZ721KR.LICENSE.txt'), b'licence')
        os.makedirs(os.path.join(self.pack, 'fonts'), exist_ok=True)
        shutil.copy(FONT, os.path.join(self.pack, 'fonts/SWZ721KR.ttf'))

    def shrink(self):
        out = {name: os.path.join(self.root, name) for name in ('start', 'rest', 'icons')}
        out['copies'] = os.path.join(self.root, 'copies.json')
        argv = ['shrink_pack.py', '--pack', self.pack, '--sounds', self.sounds, '--start', out['start'],
                '--out', out['rest'], '--copies', out['copies'], '--icons', out['icons'], '--jobs', '2']
        errors = io.StringIO()
        with mock.patch.object(sys, 'argv', argv), contextlib.redirect_stderr(errors), \
                contextlib.redirect_stdout(io.StringIO()):
            code = shrink_pack.main()
        return code, out, errors.getvalue()


def kind(path):
    with open(path, 'rb') as data:
        head = data.read(12)
    return 'WEBP' if head[:4] == b'RIFF' and head[8:] == b'WEBP' else 'PNG' if head[1:4] == b'PNG' else 'other'


def files(folder):
    return sorted(os.path.relpath(os.path.join(d, n), folder).replace(os.sep, '/')
                  for d, _, names in os.walk(folder) for n in names)


class ShrinkPackTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix='shrink-pack-')
        self.addCleanup(shutil.rmtree, self.root)
        self.made = Pack(self.root)

    def test_the_parts_hold_every_played_file_once(self):
        code, out, errors = self.made.shrink()
        self.assertEqual(code, 0, errors)
        self.assertEqual(files(out['start']), ['Content/loadingbg.png', 'Sounds/1_BGM.mp3'])
        self.assertEqual(files(out['rest']), ['Content/a/dog.png', 'Content/b/cat.png', 'Content/bg.jpg',
                                              'Sounds/2_tap.mp3', 'fonts/SWZ721KR.ttf'])
        with open(out['copies'], encoding='utf-8') as listed:
            self.assertEqual(json.load(listed), {'Content/b/dog-again.png': 'Content/a/dog.png',
                                                 'Content/b/splash.png': 'Content/loadingbg.png'})
        self.assertEqual(files(out['icons']), ['icon-192.png', 'icon-32.png', 'icon-512.png'])
        # The page's icons are shown by the browser from the manifest's PNG; the pack's pictures are
        # read by the engine, which takes a lossless WebP under the PNG name where that is smaller.
        for name in files(out['icons']):
            self.assertEqual(kind(os.path.join(out['icons'], name)), 'PNG', name)
        self.assertEqual(kind(os.path.join(out['start'], 'Content/loadingbg.png')), 'WEBP')

    def test_pictures_decode_as_before_and_sounds_are_the_web_copies(self):
        code, out, errors = self.made.shrink()
        self.assertEqual(code, 0, errors)
        for name in ('Content/loadingbg.png', 'Content/a/dog.png', 'Content/b/cat.png'):
            part = out['start'] if name == 'Content/loadingbg.png' else out['rest']
            self.assertEqual(pixels(os.path.join(part, name)), pixels(os.path.join(self.made.pack, name)), name)
        # jpegtran rewrites only the entropy coding.
        self.assertEqual(pixels(os.path.join(out['rest'], 'Content/bg.jpg')),
                         pixels(os.path.join(self.made.pack, 'Content/bg.jpg')))
        for part, name in ((out['start'], 'Sounds/1_BGM.mp3'), (out['rest'], 'Sounds/2_tap.mp3')):
            with open(os.path.join(part, name), 'rb') as sound:
                self.assertEqual(sound.read(), b'web ' + name.encode())

    def test_a_sound_without_its_web_copy_stops_the_pack(self):
        os.remove(os.path.join(self.made.sounds, 'Sounds/2_tap.mp3'))
        code, _, errors = self.made.shrink()
        self.assertEqual(code, 1)
        self.assertIn('Sounds/2_tap.mp3', errors)

    def test_the_font_keeps_its_characters_under_a_name_of_its_own(self):
        code, out, errors = self.made.shrink()
        self.assertEqual(code, 0, errors)
        cut = os.path.join(out['rest'], 'fonts/SWZ721KR.ttf')
        self.assertLess(os.path.getsize(cut), os.path.getsize(FONT) // 2)
        font = TTFont(cut)
        mapped = set(font.getBestCmap())
        whole = set(TTFont(FONT).getBestCmap())
        # Every character the font has among FONT_TEXT is kept, and the rest of the font is gone.
        self.assertEqual(mapped, {ord(c) for c in shrink_pack.FONT_TEXT} & whole)
        self.assertNotIn(ord('\u0416'), mapped)
        for size in shrink_pack.FONT_SIZES:
            self.assertEqual(shrink_pack.drawn(cut, size, 'Are you sure? 0123 éü…'),
                             shrink_pack.drawn(FONT, size, 'Are you sure? 0123 éü…'))
        names = {r.nameID: str(r) for r in font['name'].names if r.platformID == 3}
        self.assertEqual((names[1], names[4], names[6]), (shrink_pack.FONT_FAMILY, shrink_pack.FONT_FAMILY + ' Bold',
                                                           shrink_pack.FONT_POSTSCRIPT))
        self.assertNotIn('Comfortaa', names[1] + names[4] + names[6])
        # The copyright and the licence stay.
        self.assertIn('Open Font License', names[13])

    def test_a_font_that_would_draw_differently_is_refused(self):
        keep = subset.Subsetter.populate

        def losing_q(subsetter, text):
            keep(subsetter, text=text.replace('Q', ''))

        target = os.path.join(self.root, 'cut.ttf')
        with mock.patch.object(subset.Subsetter, 'populate', losing_q):
            problem = shrink_pack.shrink_font(FONT, target)
        self.assertIsNotNone(problem)
        self.assertIn("'Q'", problem)


def main():
    global FONT
    parser = argparse.ArgumentParser()
    parser.add_argument('--font', required=True)
    args, rest = parser.parse_known_args()
    FONT = args.font
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == '__main__':
    main()
