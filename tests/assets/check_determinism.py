"""Making a sample of the pack again gives byte-identical files to the build's pack."""

import argparse
import filecmp
import os
import sys
import tempfile

from vfgen.__main__ import main as generate

# One or more of each family: characters, interface, backgrounds, props, particles, sounds.
SAMPLE = ["Content/dogRun/role_3.png", "Content/thiefClimb/climb02.png", "Content/dress/model/2_1.png",
          "Content/shot/gameoverbg.png", "Content/UI/reset.png", "Content/run/bg.jpg", "Content/thief/1.jpg",
          "Content/FindDeer/find_tree.png", "Content/dress/extras/27_1.png", "Content/thief/mask_layer.png",
          "Particle/firework.plist", "Particle/star.png", "Sounds/21_tap.mp3", "Sounds/4_thiefheihei.mp3"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--pack", required=True)
    ap.add_argument("--font", required=True)
    ap.add_argument("--font-licence", required=True)
    a = ap.parse_args()
    with tempfile.TemporaryDirectory() as out:
        args = ["--manifest", a.manifest, "--out", out, "--font", a.font, "--font-licence", a.font_licence,
                "--jobs", "2"]
        for name in SAMPLE:
            args += ["--only", name]
        generate(args)
        differ = [n for n in SAMPLE if not filecmp.cmp(os.path.join(out, n), os.path.join(a.pack, n), shallow=False)]
    for n in differ:
        print(f"{n}: a second run made different bytes")
    print(f"{len(SAMPLE)} files made again, {len(differ)} differ")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
