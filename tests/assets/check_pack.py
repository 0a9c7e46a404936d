"""Checks the generated pack against assets/manifest.tsv.

Every listed file must exist with its listed kind and size (pictures: pixels and
format; sounds: MP3 frames adding up to the listed length; particles: a complete
plist whose texture is packed beside it; the font: a TrueType file with its
licence), and the pack must hold nothing the manifest does not list.
"""

import argparse
import os
import plistlib
import sys

from PIL import Image

from vfgen import manifest

TOP_FOLDERS = ("Content", "UI", "Sounds", "fonts", "Particle")
PARTICLE_KEYS = [
    "maxParticles", "duration", "emitterType", "angle", "angleVariance", "speed", "speedVariance",
    "particleLifespan", "particleLifespanVariance", "startParticleSize", "startParticleSizeVariance",
    "finishParticleSize", "finishParticleSizeVariance", "sourcePositionVariancex", "sourcePositionVariancey",
    "gravityx", "gravityy", "radialAcceleration", "radialAccelVariance", "tangentialAcceleration",
    "tangentialAccelVariance", "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
    "startColorVarianceRed", "startColorVarianceGreen", "startColorVarianceBlue", "startColorVarianceAlpha",
    "finishColorRed", "finishColorGreen", "finishColorBlue", "finishColorAlpha", "finishColorVarianceRed",
    "finishColorVarianceGreen", "finishColorVarianceBlue", "finishColorVarianceAlpha", "rotationStart",
    "rotationStartVariance", "rotationEnd", "rotationEndVariance", "blendFuncSource", "blendFuncDestination",
    "textureFileName", "textureImageData", "maxRadius", "minRadius", "rotatePerSecond",
]
EFFECT_MAX_SECONDS = 1.5
MUSIC_SECONDS = (8.0, 15.0)

BITRATES = {  # kbit/s by bitrate index, layer III
    1: [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320],
    2: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160],
}
RATES = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]}


def lame_trim(frame):
    """Encoder delay + padding (samples) from a LAME info frame, or None when the frame is audio."""
    tag = max(frame.find(b"Info"), frame.find(b"Xing"))
    lame = frame.find(b"LAME")
    if tag < 0 or lame < 0:
        return None
    b = frame[lame + 21:lame + 24]
    return ((b[0] << 4) | (b[1] >> 4)) + (((b[1] & 0x0F) << 8) | b[2])


def mp3_seconds(data):
    """Length of an MP3 (layer III) stream by walking its frame headers; None if it is not one.

    The info frame that lame writes first is no audio, and its delay and padding are taken off.
    """
    i = 0
    trim = 0
    if data[:3] == b"ID3":
        i = 10 + ((data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9])
    samples, rate, frames = 0, None, 0
    while i + 4 <= len(data):
        b1, b2, b3 = data[i + 1], data[i + 2], data[i + 3]
        if data[i] != 0xFF or (b1 & 0xE0) != 0xE0:
            break
        version = (b1 >> 3) & 3  # 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        layer = (b1 >> 1) & 3
        br_i, sr_i, pad = b2 >> 4, (b2 >> 2) & 3, (b2 >> 1) & 1
        if version == 1 or layer != 1 or br_i in (0, 15) or sr_i == 3:
            break
        rate = RATES[version][sr_i]
        kbps = BITRATES[1 if version == 3 else 2][br_i]
        per_frame = 1152 if version == 3 else 576
        length = (144 if version == 3 else 72) * kbps * 1000 // rate + pad
        if frames == 0 and (t := lame_trim(data[i:i + length])) is not None:
            trim = t
        else:
            samples += per_frame
        frames += 1
        i += length
    if frames == 0 or i < len(data) - 128:  # an ID3v1 tag may follow the last frame
        return None
    return (samples - trim) / rate


def check_image(path, e):
    im = Image.open(path)
    want = "JPEG" if e.name.endswith(".jpg") else "PNG"
    errs = []
    if im.format != want:
        errs.append(f"is {im.format}, expected {want}")
    if "x".join(map(str, im.size)) != e.size:
        errs.append(f"is {im.size[0]}x{im.size[1]}, manifest says {e.size}")
    return errs


def check_sound(path, e):
    with open(path, "rb") as f:
        secs = mp3_seconds(f.read())
    if secs is None:
        return ["is not an MP3 (layer III) stream"]
    errs = []
    if abs(secs - e.seconds) > 0.02:
        errs.append(f"lasts {secs:.2f} s, manifest says {e.size}")
    if e.name == "Sounds/1_BGM.mp3":
        if not MUSIC_SECONDS[0] <= e.seconds <= MUSIC_SECONDS[1]:
            errs.append(f"music should last {MUSIC_SECONDS[0]}-{MUSIC_SECONDS[1]} s")
    elif e.seconds >= EFFECT_MAX_SECONDS:
        errs.append(f"an effect should be shorter than {EFFECT_MAX_SECONDS} s")
    return errs


def check_particle(path, e, listed):
    with open(path, "rb") as f:
        desc = plistlib.load(f)
    errs = [f"lacks key {k}" for k in PARTICLE_KEYS if k not in desc]
    tex = desc.get("textureFileName", "")
    beside = os.path.dirname(e.name) + "/" + tex
    if beside not in listed:
        errs.append(f"texture {tex!r} is not packed beside it")
    if desc.get("emitterType") not in (0, 1):
        errs.append("emitterType must be 0 (gravity) or 1 (radius)")
    return errs


def check_font(path, e, listed):
    with open(path, "rb") as f:
        head = f.read(4)
    errs = [] if head in (b"\x00\x01\x00\x00", b"true") else ["is not a TrueType file"]
    if not any(n.startswith(os.path.splitext(e.name)[0] + ".LICENSE") for n in listed):
        errs.append("has no licence beside it")
    return errs


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--pack", required=True)
    a = ap.parse_args()
    entries = manifest.load(a.manifest)
    listed = {e.name for e in entries}
    problems = []
    for e in entries:
        path = os.path.join(a.pack, e.name)
        if not os.path.isfile(path):
            problems.append(f"{e.name}: missing from the pack")
            continue
        if e.kind == "image":
            errs = check_image(path, e)
        elif e.kind == "sound":
            errs = check_sound(path, e)
        elif e.kind == "particle":
            errs = check_particle(path, e, listed)
        elif e.kind == "font":
            errs = check_font(path, e, listed)
        else:
            errs = [] if os.path.getsize(path) > 0 else ["is empty"]
        problems += [f"{e.name}: {m}" for m in errs]
    for top in TOP_FOLDERS:
        for root, _dirs, files in os.walk(os.path.join(a.pack, top)):
            for f in files:
                rel = os.path.relpath(os.path.join(root, f), a.pack).replace(os.sep, "/")
                if rel not in listed:
                    problems.append(f"{rel}: in the pack but not in the manifest")
    for p in problems:
        print(p)
    print(f"{len(entries)} manifest entries checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
