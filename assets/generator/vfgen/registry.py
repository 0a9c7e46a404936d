"""Maps asset names to the functions that make them.

Each family module registers its makers with @asset(pattern); a pattern is a
regular expression over the whole relative name, and its groups are passed to
the maker after the size. A maker returns a PIL image for pictures, bytes for
text files, or a sound description for sounds.
"""

import re

_MAKERS = []


def asset(pattern):
    rx = re.compile(pattern + r"\Z")

    def wrap(fn):
        _MAKERS.append((rx, fn))
        return fn

    return wrap


def find(name):
    hits = [(fn, m.groups()) for rx, fn in _MAKERS if (m := rx.match(name))]
    if len(hits) != 1:
        raise LookupError(f"{name}: {len(hits)} makers match, expected exactly one")
    return hits[0]


def makers():
    return list(_MAKERS)
