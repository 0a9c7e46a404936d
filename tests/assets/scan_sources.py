"""Fails when the game's sources name a resource that the pack lacks.

Scans the C++ (and C, Java) files under Classes/, jni/ and desktop/ for string
literals ending in .png, .jpg, .plist, .mp3 or .ttf. A name is packed when it
exists under the resource root or under one of the game's search paths, as the
engine looks it up. A printf pattern ("Content/dogRun/role_%d.png") is packed
when at least one packed file matches it. Literals that begin with ".", "_" or
"%" are suffixes joined to a stem at run time (".png", "_s.png", "%d.png",
"%ld.jpg") and cannot be checked on their own.
"""

import argparse
import os
import re
import sys

from vfgen import manifest

SEARCH_PATHS = ["Content", "Content/carchoose", "Content/cardrive", "Content/cardrive/bg", "Content/dogRun",
                "Content/finishpage", "Content/personchoose", "Content/play", "Content/policestation",
                "Content/run", "Content/shot", "Content/thief", "Content/thiefClimb", "Content/thiefRun",
                "Content/UI", "fonts", "Particle", "Sounds", "UI"]
SCANNED = {"Classes": (".cpp", ".h"), "jni": (".cpp", ".h", ".c", ".java"), "desktop": (".cpp", ".h", ".c")}
EXTENSIONS = (".png", ".jpg", ".plist", ".mp3", ".ttf")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
# A string literal or a line comment, whichever starts first: comments end the code of a line.
CODE_TOKEN = re.compile(r'"(?:[^"\\\n]|\\.)*"|//')
# Placeholders in messages and help texts ("<storage>/...", "T:FILE.png") are not resource names.
NOT_A_NAME = re.compile(r"[<>:*?|]")
CONVERSION = re.compile(r"%(%|[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|z)?[diouxXsc])")


def code_of(line):
    """The line without its // comment (a // inside a string literal stays)."""
    for m in CODE_TOKEN.finditer(line):
        if m.group(0) == "//":
            return line[:m.start()]
    return line


def literals(text):
    """Quoted resource names in a source text, in order."""
    out = []
    for m in LITERAL.finditer(code_of(text)):
        s = m.group(1)
        if s.endswith(EXTENSIONS) and not s.startswith((".", "_", "%")) and not NOT_A_NAME.search(s):
            out.append(s)
    return out


def pattern(name):
    """A regular expression for a name that may hold printf conversions."""
    parts, last = [], 0
    for m in CONVERSION.finditer(name):
        parts.append(re.escape(name[last:m.start()]))
        conv = m.group(1)
        if conv == "%":
            parts.append("%")
        elif conv[-1] in "sc":
            parts.append("[^/]+")
        else:
            width = re.match(r"[-+ #]*0(\d+)", conv)
            parts.append(r"\d{%s}" % width.group(1) if width else r"\d+")
        last = m.end()
    parts.append(re.escape(name[last:]))
    return re.compile("".join(parts) + r"\Z")


def is_packed(name, packed):
    rx = pattern(name)
    for prefix in [""] + [p + "/" for p in SEARCH_PATHS]:
        if not name.startswith("/") and any(rx.match(p[len(prefix):]) for p in packed if p.startswith(prefix)):
            return True
    return False


def source_files(root):
    for top, exts in SCANNED.items():
        for dirpath, _dirs, files in os.walk(os.path.join(root, top)):
            for f in sorted(files):
                if f.endswith(exts):
                    yield os.path.join(dirpath, f)


def missing(root, packed):
    """(file, line, name) for every quoted resource name that the pack lacks."""
    out = []
    for path in source_files(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            for no, line in enumerate(f, 1):
                for name in literals(line):
                    if not is_packed(name, packed):
                        out.append((os.path.relpath(path, root), no, name))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True, help="the source tree")
    ap.add_argument("--manifest", required=True)
    a = ap.parse_args()
    packed = {e.name for e in manifest.load(a.manifest)}
    lacking = missing(a.source, packed)
    for path, no, name in lacking:
        print(f"{path}:{no}: {name!r} is not in the pack (assets/manifest.tsv)")
    count = sum(1 for _ in source_files(a.source))
    print(f"{count} source files scanned, {len(lacking)} names missing from the pack")
    return 1 if lacking else 0


if __name__ == "__main__":
    sys.exit(main())
