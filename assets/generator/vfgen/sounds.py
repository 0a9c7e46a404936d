"""Synthesised jingles and effects, written as WAV and encoded to MP3 with lame.

Each maker receives the length chosen in the manifest and returns that many
seconds of samples in [-1, 1] at RATE.
"""

import math
import os
import random
import subprocess
import tempfile
import wave
from array import array

from .registry import asset

RATE = 22050
TAU = 2 * math.pi


def silence(dur):
    return [0.0] * int(dur * RATE)


def add(buf, part, at=0.0, gain=1.0):
    """Mixes part into buf starting at `at` seconds; what does not fit is cut."""
    o = int(at * RATE)
    n = min(len(part), len(buf) - o)
    for i in range(max(0, n)):
        buf[o + i] += part[i] * gain
    return buf


def env(i, n, attack=0.005, release=0.05):
    t, total = i / RATE, n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (total - t) / release) if release > 0 else 1.0
    return max(0.0, min(a, r))


def tone(freq, dur, shape="sine", attack=0.005, release=0.05, decay=0.0, vibrato=(0, 0)):
    """A tone whose pitch may glide: freq is a number or a function of the time fraction."""
    n = int(dur * RATE)
    out = [0.0] * n
    ph = 0.0
    f = freq if callable(freq) else (lambda _t, v=freq: v)
    vr, vd = vibrato
    for i in range(n):
        t = i / max(1, n - 1)
        hz = f(t) * (1 + vd * math.sin(TAU * vr * i / RATE))
        ph += TAU * hz / RATE
        if shape == "sine":
            s = math.sin(ph)
        elif shape == "soft":  # a rounded square: warmer than a sine, gentler than a square
            s = math.tanh(3 * math.sin(ph)) * 0.8
        elif shape == "tri":
            s = 2 / math.pi * math.asin(math.sin(ph))
        else:  # "bell": a sine with a bright inharmonic partial
            s = math.sin(ph) + 0.35 * math.sin(ph * 2.76) * math.exp(-6 * i / RATE)
        amp = env(i, n, attack, release)
        if decay:
            amp *= math.exp(-decay * i / RATE)
        out[i] = s * amp
    return out


def noise(dur, key, lowpass=0.2, attack=0.002, release=0.05, decay=0.0):
    r = random.Random(key)
    n = int(dur * RATE)
    out = [0.0] * n
    y = 0.0
    for i in range(n):
        y += lowpass * (r.uniform(-1, 1) - y)
        amp = env(i, n, attack, release) * (math.exp(-decay * i / RATE) if decay else 1.0)
        out[i] = y * amp / max(0.3, lowpass ** 0.5)
    return out


def note(name):
    """'C4', 'F#5' ... to Hz."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semi = names[name[0]] + (1 if "#" in name else 0)
    octave = int(name[-1])
    return 440.0 * 2 ** ((semi + 12 * (octave - 4) - 9) / 12)


def melody(buf, notes, beat, at=0.0, shape="soft", gain=0.5, length=0.9, decay=3.0):
    t = at
    for n, beats in notes:
        if n != "-":
            add(buf, tone(note(n), beats * beat * length, shape, release=0.04, decay=decay), t, gain)
        t += beats * beat
    return t


def glide(f0, f1):
    return lambda t: f0 * (f1 / f0) ** t


# ---------------------------------------------------------------- the table
def bgm(dur):
    """A gentle tune in C whose length is whole bars, so that it loops without a seam."""
    buf = silence(dur)
    beat = dur / 24  # six bars of four beats
    tune = [("E5", 1), ("G5", 1), ("A5", 1), ("G5", 1), ("E5", 1), ("C5", 1), ("D5", 2),
            ("E5", 1), ("G5", 1), ("C6", 1), ("B5", 1), ("A5", 2), ("G5", 2),
            ("F5", 1), ("A5", 1), ("G5", 1), ("E5", 1), ("D5", 1), ("E5", 1), ("C5", 2)]
    melody(buf, tune, beat, gain=0.28, shape="tri", decay=2.0)
    bass = ["C3", "C3", "A2", "A2", "F2", "G2"]
    for bar, root in enumerate(bass):
        for k in range(4):
            f = note(root) * (1.5 if k % 2 else 1.0)
            add(buf, tone(f, beat * 0.8, "sine", release=0.08, decay=2.5), (bar * 4 + k) * beat, 0.22)
    for k in range(24):  # a soft shaker on the off-beats
        add(buf, noise(0.05, f"bgm-{k}", 0.9, decay=40), (k + 0.5) * beat, 0.05)
    return buf


def siren(dur):
    buf = silence(dur)
    half = dur / 2
    for k in range(2):
        add(buf, tone(glide(620, 880) if k == 0 else glide(880, 620), half, "soft", 0.01, 0.02), k * half, 0.4)
    return buf


def ring(dur):
    buf = silence(dur)
    for k in range(2):
        add(buf, tone(1300, 0.35, "bell", vibrato=(22, 0.04), decay=2), k * 0.5, 0.35)
    return buf


def giggle(dur):
    buf = silence(dur)
    for k in range(4):
        add(buf, tone(glide(700 - k * 40, 520 - k * 40), 0.12, "soft", 0.01, 0.04, vibrato=(30, 0.05)),
            k * 0.17, 0.35)
    return buf


def rumble(dur, key="rumble"):
    buf = silence(dur)
    add(buf, noise(dur, key, 0.04, 0.1, 0.3), 0, 0.8)
    add(buf, tone(glide(70, 50), dur, "soft", 0.1, 0.3), 0, 0.25)
    return buf


def blip(dur, f0=880, f1=1320):
    return [s * 0.5 for s in tone(glide(f0, f1), dur, "sine", 0.003, 0.05)]


def crash(dur, key="crash"):
    buf = silence(dur)
    add(buf, noise(dur, key, 0.6, decay=6), 0, 0.7)
    add(buf, tone(glide(180, 60), dur * 0.6, "soft", decay=8), 0, 0.4)
    return buf


def whoosh_up(dur):
    buf = noise(dur, "whoosh", 0.15, 0.2, 0.2)
    return [s * 0.6 for s in buf]


def sad(dur, notes=("G4", "F#4", "F4", "E4")):
    buf = silence(dur)
    step = dur / len(notes)
    for k, n in enumerate(notes):
        add(buf, tone(note(n), step * (1.6 if k == len(notes) - 1 else 0.95), "tri", vibrato=(6, 0.01)),
            k * step, 0.4)
    return buf


def woof(dur):
    buf = silence(dur)
    add(buf, tone(glide(300, 180), 0.18, "soft", 0.01, 0.06), 0, 0.5)
    add(buf, noise(0.18, "woof", 0.3, decay=12), 0, 0.3)
    add(buf, tone(glide(320, 190), 0.16, "soft", 0.01, 0.06), 0.26, 0.45)
    return buf


def steps(dur, key="steps", count=8, lowpass=0.35):
    buf = silence(dur)
    for k in range(count):
        add(buf, noise(0.05, f"{key}-{k}", lowpass, decay=50), k * dur / count, 0.6 if k % 2 else 0.45)
    return buf


def bonk(dur):
    buf = silence(dur)
    add(buf, tone(glide(420, 160), dur, "sine", 0.002, 0.1, decay=10), 0, 0.6)
    add(buf, noise(0.06, "bonk", 0.5, decay=40), 0, 0.4)
    return buf


def arpeggio(dur, names=("C5", "E5", "G5", "C6"), shape="bell"):
    buf = silence(dur)
    step = dur / (len(names) + 1)
    for k, n in enumerate(names):
        add(buf, tone(note(n), step * 2, shape, decay=5), k * step, 0.32)
    return buf


def munch(dur):
    buf = silence(dur)
    for k in range(2):
        add(buf, noise(0.08, f"munch-{k}", 0.25, decay=30), k * 0.13, 0.6)
    return buf


def ticks(dur):
    buf = silence(dur)
    for k in range(2):
        add(buf, tone(2400 if k == 0 else 1800, 0.03, "sine", 0.001, 0.02, decay=80), k * dur / 2, 0.5)
    return buf


def buzz(dur):
    buf = silence(dur)
    n = len(buf)
    r = random.Random("buzz")
    flick = [r.random() > 0.3 for _ in range(10)]
    hum = tone(120, dur, "soft", 0.01, 0.01)
    for i in range(n):
        buf[i] = hum[i] * (0.25 if flick[i * 10 // n] else 0.04)
    return buf


def zap(dur):
    buf = silence(dur)
    add(buf, tone(glide(300, 1400), dur * 0.6, "tri", 0.01, 0.1), 0, 0.35)
    add(buf, tone(1400, dur * 0.5, "sine", 0.01, 0.2, decay=6), dur * 0.5, 0.25)
    return buf


def tap(dur):
    buf = silence(dur)
    add(buf, tone(glide(900, 500), dur, "sine", 0.001, 0.05, decay=30), 0, 0.5)
    add(buf, noise(0.02, "tap", 0.8, decay=100), 0, 0.3)
    return buf


def fall(dur):
    buf = silence(dur)
    add(buf, tone(glide(1400, 300), dur * 0.7, "sine", 0.01, 0.05), 0, 0.3)
    add(buf, crash(dur * 0.3, "fall"), dur * 0.7, 0.8)
    return buf


def firework(dur):
    buf = silence(dur)
    add(buf, tone(glide(500, 1800), 0.45, "sine", 0.02, 0.05), 0, 0.2)
    add(buf, noise(0.3, "boom", 0.5, decay=10), 0.45, 0.7)
    for k in range(10):
        add(buf, noise(0.02, f"crackle-{k}", 0.9, decay=100), 0.55 + k * 0.06, 0.3)
    return buf


def ding(dur, names=("A5",)):
    buf = silence(dur)
    for k, n in enumerate(names):
        add(buf, tone(note(n), dur - k * 0.15, "bell", decay=4), k * 0.15, 0.4)
    return buf


def click(dur):
    return [s * 0.6 for s in tone(glide(1200, 700), dur, "sine", 0.001, 0.04, decay=40)]


def cheer(dur, root):
    buf = silence(dur)
    names = [root, root[:-1] + str(int(root[-1]) + 1)]
    add(buf, arpeggio(dur * 0.6, (root, "E5", "G5"), "tri"), 0, 0.8)
    add(buf, tone(note(names[1]), dur * 0.4, "bell", decay=4), dur * 0.5, 0.3)
    add(buf, noise(dur, f"cheer-{root}", 0.3, 0.1, 0.2), 0, 0.08)
    return buf


def fanfare(dur):
    buf = silence(dur)
    beat = dur / 6
    melody(buf, [("C5", 1), ("E5", 1), ("G5", 1), ("C6", 3)], beat, shape="soft", gain=0.3, decay=1.5)
    melody(buf, [("-", 3), ("E5", 3)], beat, shape="tri", gain=0.2, decay=1.5)
    return buf


def twinkle(dur):
    buf = silence(dur)
    for k, n in enumerate(("E6", "G6", "C7", "G6")):
        add(buf, tone(note(n), 0.2, "bell", decay=12), k * dur / 5, 0.25)
    return buf


def rustle(dur):
    return [s * 0.5 for s in noise(dur, "rustle", 0.12, 0.08, 0.15)]


SOUNDS = {
    "1_BGM": bgm, "2_warning": siren, "3_telephonerang": ring, "4_thiefheihei": giggle, "5_garage": rumble,
    "6_choosed": blip, "7_drivecrash": crash, "8_peopleup": whoosh_up, "9_dead1": sad,
    "10_dead2": lambda d: sad(d, ("E4", "D#4", "D4", "C#4")), "11_dog": woof,
    "12_dogrunning": steps, "13_dogcrash": bonk, "14_dogdead": lambda d: sad(d, ("C5", "A4", "F4", "C4")),
    "15_energy": arpeggio, "16_food": munch, "17_countdown": ticks, "18_lightbroken": buzz,
    "19_thiefcrawl": lambda d: steps(d, "crawl", 6, 0.12), "20_lightfocus1": zap, "21_tap": tap,
    "22_thieffallingdown": fall, "23_firework": firework, "24_thiefhead": lambda d: ding(d, ("E5", "A5")),
    "button": click, "26_scaleplate": lambda d: ding(d, ("C6", "E6")),
    "27_decoration2": lambda d: cheer(d, "C5"), "28_decoration3": lambda d: cheer(d, "D5"),
    "29_decoration4": lambda d: cheer(d, "F5"), "30_yeah": fanfare, "all star": twinkle,
    "30_deerappear": rustle,
}


@asset(r"Sounds/(.+)\.mp3")
def sound(dur, stem):
    return SOUNDS[stem](dur)


def encode(samples, path, web_kbps=None):
    """Writes samples as an MP3 through a temporary WAV file: 64 kbit/s, or for the web an average
    of web_kbps. The loops need lame's tag with the encoder's delay, which a constant-rate frame
    below 56 kbit/s has no room for; an average-rate file carries it in a frame of its own."""
    peak = max(1e-6, max(abs(s) for s in samples))
    gain = 0.85 / peak if peak > 0.85 else 1.0
    pcm = array("h", (int(max(-1.0, min(1.0, s * gain)) * 32000) for s in samples))
    fd, wav_path = tempfile.mkstemp(suffix=".wav")
    os.close(fd)
    try:
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        rate = ["--abr", str(web_kbps)] if web_kbps else ["-b", "64"]
        subprocess.run(["lame", "--quiet", "-m", "m", *rate, "--noreplaygain", wav_path, path], check=True)
    finally:
        os.unlink(wav_path)
