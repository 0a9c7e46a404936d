#!/usr/bin/env python3
"""Screenshot measures for the browser test.

  shots.py colours FILE        the number of distinct colours (a blank frame has one or two)
  shots.py compare A B         mean absolute difference per channel (0-255) of two same-size pictures,
                               and the share of pixels whose largest channel difference exceeds 48
"""
import sys

from PIL import Image, ImageChops, ImageStat


def colours(path):
    picture = Image.open(path).convert("RGB")
    found = picture.getcolors(maxcolors=1 << 24)
    return len(found) if found else 1 << 24


def compare(a, b):
    first = Image.open(a).convert("RGB")
    second = Image.open(b).convert("RGB")
    if first.size != second.size:
        raise SystemExit(f"shots: {a} is {first.size}, {b} is {second.size}")
    difference = ImageChops.difference(first, second)
    mean = sum(ImageStat.Stat(difference).mean) / 3.0
    channels = difference.split()
    largest = ImageChops.lighter(ImageChops.lighter(channels[0], channels[1]), channels[2])
    far = sum(largest.point(lambda v: 255 if v > 48 else 0).convert("1").getdata()) / 255
    return mean, far / (first.size[0] * first.size[1])


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "colours":
        print(colours(sys.argv[2]))
    elif len(sys.argv) == 4 and sys.argv[1] == "compare":
        mean, share = compare(sys.argv[2], sys.argv[3])
        print(f"{mean:.3f} {share:.5f}")
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
