"""Reads assets/manifest.tsv: one line per file of the pack."""

import re
from dataclasses import dataclass

KINDS = {"image", "sound", "particle", "font", "licence"}


@dataclass(frozen=True)
class Entry:
    name: str
    kind: str
    size: str  # "WxH" for images, "N.NNs" for sounds, "-" otherwise
    what: str

    @property
    def pixels(self):
        w, h = self.size.split("x")
        return int(w), int(h)

    @property
    def seconds(self):
        return float(self.size.rstrip("s"))


def parse_size(kind, size):
    if kind == "image":
        return re.fullmatch(r"\d+x\d+", size) is not None
    if kind == "sound":
        return re.fullmatch(r"\d+(\.\d+)?s", size) is not None
    return size == "-"


def load(path):
    entries = []
    seen = set()
    with open(path, encoding="utf-8") as f:
        for no, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cols = line.split("\t")
            if cols[0] == "name":
                continue
            if len(cols) != 4:
                raise ValueError(f"{path}:{no}: expected 4 tab-separated columns, got {len(cols)}")
            e = Entry(*cols)
            if e.kind not in KINDS:
                raise ValueError(f"{path}:{no}: unknown kind {e.kind!r}")
            if not parse_size(e.kind, e.size):
                raise ValueError(f"{path}:{no}: size {e.size!r} does not suit kind {e.kind}")
            if e.name in seen:
                raise ValueError(f"{path}:{no}: {e.name} listed twice")
            seen.add(e.name)
            entries.append(e)
    return entries
