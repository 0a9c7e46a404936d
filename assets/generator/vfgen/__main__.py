"""Writes the whole pack: python3 -m vfgen --manifest M --out DIR --font TTF --font-licence TXT."""

import argparse
import fnmatch
import os
import shutil
import sys
from concurrent.futures import ProcessPoolExecutor

from . import backgrounds, characters, contact, draw, manifest, particles, props, registry, sounds, ui  # noqa: F401

TOP_FOLDERS = ("Content", "UI", "Sounds", "fonts", "Particle")


def make(entry, out, font_path, web_kbps):
    draw.set_font(font_path)
    path = os.path.join(out, entry.name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if entry.kind in ("font", "licence"):
        return entry.name  # copied by the parent process
    fn, groups = registry.find(entry.name)
    if entry.kind == "image":
        w, h = entry.pixels
        im = fn(w, h, *groups)
        if im.size != (w, h):
            raise ValueError(f"{entry.name}: drawn {im.size}, manifest says {w}x{h}")
        if entry.name.endswith(".jpg"):
            im.convert("RGB").save(path, "JPEG", quality=90)
        else:
            im.save(path, "PNG")
    elif entry.kind == "sound":
        sounds.encode(fn(entry.seconds, *groups), path, web_kbps)
    elif entry.kind == "particle":
        with open(path, "wb") as f:
            f.write(fn(*groups))
    return entry.name


def prune(out, keep):
    """Removes files of earlier runs that the manifest no longer lists."""
    for top in TOP_FOLDERS:
        for root, _dirs, files in os.walk(os.path.join(out, top)):
            for f in files:
                rel = os.path.relpath(os.path.join(root, f), out).replace(os.sep, "/")
                if rel not in keep:
                    os.unlink(os.path.join(root, f))


def main(argv=None):
    ap = argparse.ArgumentParser(prog="vfgen")
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--font", required=True, help="the TrueType file copied to fonts/SWZ721KR.ttf")
    ap.add_argument("--font-licence", required=True, help="its licence text")
    ap.add_argument("--contact-sheet", help="also write a sheet of every picture here")
    ap.add_argument("--only", action="append", default=[], help="glob of names to make (repeatable)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--web-sound-kbps", type=int, help="encode the sounds for the web at this average rate")
    a = ap.parse_args(argv)

    entries = manifest.load(a.manifest)
    for e in entries:
        if e.kind not in ("font", "licence"):
            registry.find(e.name)  # fails early on a name nothing can make
    todo = [e for e in entries if not a.only or any(fnmatch.fnmatchcase(e.name, g) for g in a.only)]
    # the slow ones first, so the pool stays busy to the end
    todo.sort(key=lambda e: (e.kind != "sound", -(e.seconds if e.kind == "sound" else 0), e.name))

    with ProcessPoolExecutor(max_workers=max(1, a.jobs)) as pool:
        for name in pool.map(make, todo, [a.out] * len(todo), [a.font] * len(todo), [a.web_sound_kbps] * len(todo)):
            pass

    for e in todo:
        dest = os.path.join(a.out, e.name)
        if e.kind == "font":
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            shutil.copyfile(a.font, dest)
        elif e.kind == "licence":
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            shutil.copyfile(a.font_licence, dest)
    if not a.only:
        prune(a.out, {e.name for e in entries})
    if a.contact_sheet:
        draw.set_font(a.font)
        made = {e.name for e in todo}
        contact.write(a.out, [e for e in entries if e.kind == "image" and e.name in made], a.contact_sheet)
    print(f"vfgen: {len(todo)} files in {a.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
