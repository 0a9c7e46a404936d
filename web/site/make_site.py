#!/usr/bin/env python3
"""Puts the browser build's site together: the game's page, script, WebAssembly and first data, the
rest of the pack as a second data file the page fetches once the game runs (with the names of the
files it leaves out as copies of others, for the page to make again), the web app manifest
and its icons, the third-party licences, and a service worker that caches all of them under the
build's content version. Each file gets precompressed .br and .gz copies beside it.

  make_site.py --game DIR --rest DIR --copies FILE --icons DIR --licenses DIR --out SITE
  make_site.py --rebuild SITE --stamp TEXT   (marks the page with TEXT and makes the rest again: a
                                              new build of the same game, for tests)
"""
import argparse
import gzip
import hashlib
import html
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
GAME_FILES = ['index.html', 'index.js', 'index.wasm', 'index.data']
ICONS = ['icon-32.png', 'icon-192.png', 'icon-512.png']
# The rest of the pack, mounted under the same folder as the first part.
REST = 'rest'
WORKER = 'sw.js'
COMPRESSED = ('.br', '.gz')
# Licences of what only the desktop build contains, and (beside this file) of what only the page does.
DESKTOP_ONLY = ('SDL2.txt', 'SDL2_mixer.txt')
PAGE_ONLY = os.path.join(HERE, 'licenses')


def packager():
    """emscripten's file packager, beside the emcc on the path."""
    emcc = shutil.which('emcc')
    if not emcc:
        sys.exit('make_site: no emcc on the path, so no file packager')
    return [sys.executable, os.path.join(os.path.dirname(os.path.realpath(emcc)), 'tools', 'file_packager.py')]


def site_files(site):
    """Every file of the site but the worker and the compressed copies, as sorted relative paths."""
    found = []
    for folder, _, names in os.walk(site):
        for name in names:
            path = os.path.relpath(os.path.join(folder, name), site)
            if name != WORKER and not name.endswith(COMPRESSED):
                found.append(path.replace(os.sep, '/'))
    return sorted(found)


def licence_page(folder):
    names = sorted(n for n in os.listdir(folder) if n != 'index.html' and not n.endswith(COMPRESSED))
    items = '\n'.join(f'<li><a href="{html.escape(n)}">{html.escape(n)}</a></li>' for n in names)
    return ('<!doctype html>\n<html lang="en"><head><meta charset="utf-8"><title>Velvet Finch: licences</title>'
            '</head><body>\n<h1>Velvet Finch</h1>\n<p>The game is built with these libraries and this font; '
            'each file below is its licence and notice.</p>\n<ul>\n' + items + '\n</ul>\n</body></html>\n')


def assemble(out, game, rest, copies, icons, licenses):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    for name in GAME_FILES:
        shutil.copy2(os.path.join(game, name), out)
    subprocess.run(packager() + [REST + '.data', '--preload', os.path.abspath(rest) + '@/resources',
                               '--js-output=' + REST + '.js'], cwd=out, check=True, stdout=subprocess.DEVNULL)
    with open(copies, encoding='utf-8') as listed:
        names = json.load(listed)
    with open(os.path.join(out, REST + '.js'), 'a', encoding='utf-8') as script:
        script.write(f'\nModule.vfPackCopies = {json.dumps(names, sort_keys=True)};\n')
    for name in ICONS:
        shutil.copy2(os.path.join(icons, name), out)
    shutil.copy2(os.path.join(HERE, 'manifest.webmanifest'), out)
    shipped = os.path.join(out, 'licenses')
    shutil.copytree(licenses, shipped, ignore=lambda _, names: [n for n in names if n in DESKTOP_ONLY])
    shutil.copytree(PAGE_ONLY, shipped, dirs_exist_ok=True)
    with open(os.path.join(shipped, 'index.html'), 'w', encoding='utf-8') as page:
        page.write(licence_page(shipped))


def write_worker(site):
    files = site_files(site)
    digest = hashlib.sha256()
    for path in files:
        digest.update(path.encode() + b'\0')
        with open(os.path.join(site, path), 'rb') as content:
            digest.update(hashlib.sha256(content.read()).digest())
    version = digest.hexdigest()[:16]
    with open(os.path.join(HERE, WORKER), encoding='utf-8') as template:
        worker = template.read()
    # The page itself is asked for as the folder's address.
    worker = worker.replace('@VERSION@', version).replace('@FILES@', json.dumps(['./'] + files))
    with open(os.path.join(site, WORKER), 'w', encoding='utf-8') as out:
        out.write(worker)
    return version


def compress(site):
    for path in site_files(site) + [WORKER]:
        full = os.path.join(site, path)
        with open(full, 'rb') as source, open(full + '.gz', 'wb') as packed:
            packed.write(gzip.compress(source.read(), compresslevel=9, mtime=0))
        subprocess.run(['brotli', '--quality=11', '--force', '--output=' + full + '.br', full], check=True)


def finish(site):
    version = write_worker(site)
    compress(site)
    print(f'make_site: {site} is version {version}')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--game')
    parser.add_argument('--rest')
    parser.add_argument('--copies')
    parser.add_argument('--icons')
    parser.add_argument('--licenses')
    parser.add_argument('--out')
    parser.add_argument('--rebuild')
    parser.add_argument('--stamp')
    args = parser.parse_args()
    if args.rebuild:
        if not args.stamp:
            parser.error('--rebuild needs --stamp')
        page = os.path.join(args.rebuild, 'index.html')
        with open(page, 'a', encoding='utf-8') as out:
            out.write(f'<!-- build {html.escape(args.stamp)} -->\n')
        finish(args.rebuild)
        return 0
    if not (args.game and args.rest and args.copies and args.icons and args.licenses and args.out):
        parser.error('--game, --rest, --copies, --icons, --licenses and --out go together')
    assemble(args.out, args.game, args.rest, args.copies, args.icons, args.licenses)
    finish(args.out)
    return 0


if __name__ == '__main__':
    sys.exit(main())
