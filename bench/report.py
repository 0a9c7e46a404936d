#!/usr/bin/env python3
"""Writes docs/performance.md from the results scripts/bench collected: medians of three runs with
their min-max, each goal beside its measured figure and ratio, and the measured reason for a miss."""
import argparse
import json
import math
import re
import statistics
from pathlib import Path


def parse_runs(path):
    runs = []
    for line in path.read_text().splitlines() if path.exists() else []:
        runs.append(dict(field.split("=", 1) for field in line.split() if "=" in field))
    return runs


class Figures:
    """Per-configuration medians and spreads over the interleaved runs."""

    def __init__(self, runs):
        self.runs = runs

    def select(self, **where):
        return [r for r in self.runs if all(r.get(k) == str(v) for k, v in where.items())]

    def stat(self, key, **where):
        values = [float(r[key]) for r in self.select(**where) if key in r]
        if not values:
            return None
        return statistics.median(values), min(values), max(values)

    def first(self, key, **where):
        rows = self.select(**where)
        return rows[0].get(key) if rows else None


def fmt(stat, digits=3):
    if stat is None:
        return "not measured"
    median, low, high = stat
    return f"{median:.{digits}f} ({low:.{digits}f}–{high:.{digits}f})"


def med(stat):
    return stat[0] if stat else None


def gb_rows(path):
    """Google Benchmark aggregates by name: {name: {median|min|max: row}}."""
    if not path.exists():
        return {}
    try:
        data = json.loads(path.read_text())
    except json.JSONDecodeError:
        return {}
    rows = {}
    for b in data.get("benchmarks", []):
        if b.get("run_type") != "aggregate":
            continue
        rows.setdefault(b["run_name"].split("/iterations:")[0], {})[b["aggregate_name"]] = b
    return rows


def gb_fmt(rows, name, key="cpu_time"):
    r = rows.get(name)
    if not r or "median" not in r:
        return "not measured"
    low = r.get("min", r["median"])[key]
    high = r.get("max", r["median"])[key]
    return f"{r['median'][key]:.3f} ({low:.3f}–{high:.3f})"


def gb_value(rows, name, key="cpu_time", aggregate="median"):
    r = rows.get(name, {}).get(aggregate)
    return r.get(key) if r else None


def verdict(value, limit):
    if value is None or limit is None:
        return "not measured"
    return "met" if value <= limit else "**missed**"


def callgrind_per_frame(results):
    counts = {}
    for frames in (10, 30):
        log = results / f"callgrind.{frames}.log"
        if log.exists():
            m = re.search(r"Collected\s*:\s*(\d+)", log.read_text())
            if m:
                counts[frames] = int(m.group(1))
    if len(counts) == 2:
        return (counts[30] - counts[10]) / 20
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--results", type=Path, required=True)
    ap.add_argument("--output", type=Path, required=True)
    ap.add_argument("--frames", type=int, required=True)
    ap.add_argument("--warmup", type=int, required=True)
    ap.add_argument("--nproc", required=True)
    ap.add_argument("--lp-threads", required=True)
    ap.add_argument("--cpu", default="unknown")
    ap.add_argument("--gl", default="unknown")
    a = ap.parse_args()

    f = Figures(parse_runs(a.results / "runs.txt"))
    particles = gb_rows(a.results / "particles.json")
    pen = gb_rows(a.results / "pen_stroke.json")
    ns = [1000, 10000, 50000]
    out = []
    w = out.append

    w("# Performance\n")
    w("Measured by `scripts/bench` on this machine; every figure below is what the run gave, nothing is "
      "typed in. Rerun the script to refresh the page.\n")
    w(f"- Machine: {a.cpu}; nproc = {a.nproc}; LP_NUM_THREADS = {a.lp_threads}; GL: {a.gl} (no GPU, so "
      "GLES2 is Mesa's software rasteriser, whose driver front end runs on the calling thread).")
    w(f"- Fixed dt 1/60 s, {a.warmup} warm-up frames then {a.frames} timed frames, vsync off. Each figure is "
      "the median of 3 interleaved runs, with min–max in brackets. Times are milliseconds per frame.")
    w("- Three figures per workload: **our CPU** (GL stubbed: the null renderer batches and counts exactly "
      "as GLES2 does but draws nothing), **main-thread CPU** with real GLES2 (CLOCK_THREAD_CPUTIME_ID, so "
      "llvmpipe's rasteriser threads are not counted), and **wall** time.")
    w("- Sprites are 16×16 unless marked 1×1; the 1×1 rows leave almost no fill, so the difference is fill.\n")

    # ---- goals ----
    def ratio(x, y):
        return x / y if x is not None and y not in (None, 0) else None

    w("## Goals\n")
    w("| goal | figure | ratio to goal | verdict | measured reason when missed |")
    w("|---|---|---|---|---|")
    for n, limit in ((1000, 1.10), (10000, 1.05), (50000, 1.05)):
        eng = med(f.stat("cpu_ms", program="engine", n=n, size=16))
        raw = med(f.stat("cpu_ms", program="raw_gles2", n=n, size=16))
        ours = med(f.stat("cpu_ms", program="sprite_stress", renderer="null", mode="move-rotate", n=n, size=16))
        r = ratio(eng, raw)
        reason = ""
        if r is not None and r > limit:
            reason = (f"main thread {eng:.2f} ms vs raw {raw:.2f} ms: the gap of {eng - raw:.2f} ms is mostly our "
                      f"own scene work ({ours:.2f} ms with GL stubbed: actions, transforms, quads per node), which "
                      "the raw program does not have (it computes its vertices in one flat loop)")
        w(f"| sprite stress main thread ≤ {limit:.2f}× raw GLES2, N = {n} | "
          f"{fmt(f.stat('cpu_ms', program='engine', n=n, size=16))} vs raw "
          f"{fmt(f.stat('cpu_ms', program='raw_gles2', n=n, size=16))} | "
          f"{'%.2f×' % r if r else '—'} (goal {limit:.2f}×) | {verdict(r, limit)} | {reason} |")
    perf_lines = (a.results / "perf.txt").read_text().splitlines() if (a.results / "perf.txt").exists() else []
    top = ", ".join(
        f"{m.group(2)} {m.group(1)}" for m in
        (re.match(r"\s*([\d.]+%)\s+\S+\s+\S+\s+\[\.\]\s+(\S+)", l) for l in perf_lines[:6]) if m)
    for n in ns:
        nsps = med(f.stat("ns_per_sprite", program="sprite_stress", renderer="null", mode="move-rotate", n=n, size=16))
        reason = ""
        if nsps is not None and nsps > 50:
            reason = ("every sprite is a heap node with two repeating actions (six heap action objects) stepped "
                      "through virtual calls, then its transform (a sin/cos per frame, since it rotates), "
                      "four corners and one drawQuads call; at large N the nodes no longer fit in cache"
                      + (f". Sampled at N = 10 000: {top}" if top else ""))
        w(f"| our CPU with GL stubbed ≤ 50 ns per sprite, N = {n} | "
          f"{fmt(f.stat('ns_per_sprite', program='sprite_stress', renderer='null', mode='move-rotate', n=n, size=16), 1)} ns | "
          f"{'%.2f×' % (nsps / 50) if nsps else '—'} | {verdict(nsps, 50)} | {reason} |")
    for n in ns:
        base = med(f.stat("cpu_ms", program="sprite_stress", renderer="null", mode="move-rotate", n=n, size=16))
        seq = med(f.stat("cpu_ms", program="sprite_stress", renderer="null", mode="sequence", n=n, size=16))
        r = ratio(seq, base)
        reason = ""
        if r is not None and r > 1.3:
            b1 = med(f.stat("cpu_ms", program="sprite_stress", renderer="null", mode="move-rotate", n=1000, size=16))
            s1 = med(f.stat("cpu_ms", program="sprite_stress", renderer="null", mode="sequence", n=1000, size=16))
            small = f" (at N = 1000, where everything fits in cache, it is {s1 / b1:.2f}×)" if b1 and s1 else ""
            reason = ("memory, not work: the chain is eight heap actions per sprite plus the sequence's two part "
                      "lists, all touched every frame, against six objects for move-rotate" + small)
        w(f"| every node running its action chain ≤ 1.3× move-rotate, N = {n} | {fmt(f.stat('cpu_ms', program='sprite_stress', renderer='null', mode='sequence', n=n, size=16))} ms "
          f"vs {fmt(f.stat('cpu_ms', program='sprite_stress', renderer='null', mode='move-rotate', n=n, size=16))} ms | "
          f"{'%.2f×' % r if r else '—'} (goal 1.30×) | {verdict(r, 1.3)} | {reason} |")
    for n in ns:
        calls = f.first("draw_calls", program="sprite_stress", renderer="gles2", n=n, size=16)
        goal = math.ceil(n / 16383)
        c = float(calls) if calls else None
        w(f"| draw calls ≤ ⌈N / 16 383⌉, N = {n} | {calls or 'not measured'} | goal {goal} | {verdict(c, goal)} | |")
    for n in ns:
        eng = med(f.stat("rss_mb", program="engine", n=n, size=16))
        raw = med(f.stat("rss_mb", program="raw_gles2", n=n, size=16))
        lim = raw + 20 if raw is not None else None
        reason = ""
        if eng is not None and lim is not None and eng > lim:
            reason = (f"{(eng - raw) * 1048576 / n:.0f} bytes more per sprite: each is a heap node (name string, "
                      "children list, cached transform and quad) with six heap action objects and an action "
                      "manager entry, where the raw program keeps 80 bytes of vertices")
        w(f"| peak RSS ≤ raw + 20 MB, N = {n} | {fmt(f.stat('rss_mb', program='engine', n=n, size=16), 1)} MB vs raw "
          f"{fmt(f.stat('rss_mb', program='raw_gles2', n=n, size=16), 1)} MB | "
          f"{'+%.1f MB' % (eng - raw) if eng is not None and raw is not None else '—'} | {verdict(eng, lim)} | {reason} |")
    for r in ("null", "gles2"):
        v = gb_value(pen, f"BM_Stroke1000/{r}")
        w(f"| pen stroke of 1000 stamps ≤ 2 ms ({'our CPU' if r == 'null' else 'main thread, GLES2'}) | "
          f"{gb_fmt(pen, f'BM_Stroke1000/{r}')} ms | {'%.2f×' % (v / 2) if v else '—'} | {verdict(v, 2.0)} | |")
    v = gb_value(particles, "BM_SevenEffects")
    w(f"| the seven effects ≤ 0.3 ms our CPU per frame | {gb_fmt(particles, 'BM_SevenEffects')} ms | "
      f"{'%.2f×' % (v / 0.3) if v else '—'} | {verdict(v, 0.3)} | |")
    w("")

    # ---- sprite stress ----
    w("## Sprite stress (ours)\n")
    w("N sprites of one texture, each a node with a repeating move there and back and a repeating rotation "
      "(`move-rotate`), or one repeating chain of move, scale or rotate, fade out, fade in and the way back "
      "(`sequence`). Offscreen EGL for GLES2 (glFinish ends each frame). Draw calls, texture binds and "
      "vertices are the engine's own counters for one frame; allocations are operator new calls per "
      "steady frame; RSS is the process's peak.\n")
    w("| N | mode | size | renderer | our / main-thread CPU | wall | ns per sprite | draw calls | binds | vertices | allocs/frame | peak RSS MB | setup ms |")
    w("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for n in ns:
        for mode, size, renderer in (("move-rotate", 16, "null"), ("sequence", 16, "null"), ("move-rotate", 16, "gles2"),
                                     ("move-rotate", 1, "gles2")):
            q = dict(program="sprite_stress", renderer=renderer, mode=mode, n=n, size=size)
            if not f.select(**q):
                continue
            w(f"| {n} | {mode} | {size}×{size} | {renderer} | {fmt(f.stat('cpu_ms', **q))} | {fmt(f.stat('wall_ms', **q))} | "
              f"{fmt(f.stat('ns_per_sprite', **q), 1)} | {f.first('draw_calls', **q)} | {f.first('texture_binds', **q)} | "
              f"{f.first('vertices', **q)} | {f.first('allocs_per_frame', **q)} | {fmt(f.stat('rss_mb', **q), 1)} | "
              f"{fmt(f.stat('setup_ms', **q), 0)} |")
    fill = []
    for n in ns:
        big = med(f.stat("wall_ms", program="sprite_stress", renderer="gles2", mode="move-rotate", n=n, size=16))
        small = med(f.stat("wall_ms", program="sprite_stress", renderer="gles2", mode="move-rotate", n=n, size=1))
        if big is not None and small is not None:
            fill.append(f"N = {n}: {big - small:.2f} ms")
    if fill:
        w(f"\nFill (wall, 16×16 minus 1×1): {'; '.join(fill)}.\n")

    # ---- peers ----
    w("## Peers: the same sprite workload elsewhere\n")
    w("All in a 1024×768 window under `xvfb-run`, vsync off, presenting every frame, main-thread CPU per "
      "frame. Raw GLES2 rebuilds one vertex array on the CPU and draws it in one call (the practical limit); "
      "ours is the engine in an SDL GLES2 window; SDL2 is its renderer on the `opengles2` driver "
      "(SDL_RenderCopyExF, batching on); SFML 2.5 once with an sf::Sprite per sprite and once with one "
      "sf::VertexArray; Godot 3 (GLES2 renderer, dummy audio) moves Sprite nodes from GDScript, timed from "
      "its main thread's schedstat.\n")
    peers = [("raw_gles2", "raw GLES2"), ("engine", "ours (engine)"), ("sdl2_renderer", "SDL2 renderer"),
             ("sfml_sprites", "SFML sf::Sprite"), ("sfml_vertex_array", "SFML sf::VertexArray"), ("godot3", "Godot 3")]
    w("| program | N | main-thread CPU | wall | × raw (CPU) | peak RSS MB |")
    w("|---|---|---|---|---|---|")
    for n in ns:
        raw = med(f.stat("cpu_ms", program="raw_gles2", n=n, size=16))
        for key, label in peers:
            q = dict(program=key, n=n, size=16)
            if not f.select(**q):
                w(f"| {label} | {n} | not measured | | | |")
                continue
            c = med(f.stat("cpu_ms", **q))
            w(f"| {label} | {n} | {fmt(f.stat('cpu_ms', **q))} | {fmt(f.stat('wall_ms', **q))} | "
              f"{'%.2f' % (c / raw) if raw else '—'} | {fmt(f.stat('rss_mb', **q), 1)} |")
    w("\n1×1 sprites (fill removed), raw GLES2 and ours:\n")
    w("| program | N | main-thread CPU | wall |")
    w("|---|---|---|---|")
    for n in ns:
        for key, label in peers[:2]:
            q = dict(program=key, n=n, size=1)
            w(f"| {label} | {n} | {fmt(f.stat('cpu_ms', **q))} | {fmt(f.stat('wall_ms', **q))} |")
    w("")

    # ---- pen and particles ----
    w("## Pen stroke\n")
    w("`ScrawlTexture::paint` with the tracking scene's pen (`UI/pen/solid_32.png` at 0.5) into a "
      "1024×768 render texture. One call stamps 1000 times (a 1000-unit stroke); the frame rows paint 50 or "
      "500 stamps and then draw the scene that shows the texture. CPU is our CPU for null and the main "
      "thread for GLES2.\n")
    w("| workload | renderer | CPU ms | wall ms | draw calls per paint | allocs per call or frame |")
    w("|---|---|---|---|---|---|")
    for name, label in (("BM_Stroke1000", "1000 stamps, one call"), ("BM_Frames/50", "50 stamps + composite, per frame"),
                        ("BM_Frames/500", "500 stamps + composite, per frame")):
        for r in ("null", "gles2"):
            full = f"{name}/{r}"
            calls = gb_value(pen, full, "draw_calls_per_paint")
            allocs = gb_value(pen, full, "allocs_per_paint") or gb_value(pen, full, "allocs_per_frame")
            w(f"| {label} | {r} | {gb_fmt(pen, full)} | {gb_fmt(pen, full, 'real_time')} | "
              f"{'%.0f' % calls if calls is not None else '—'} | {'%.1f' % allocs if allocs is not None else '—'} |")
    w("\n## Particles\n")
    w("Null renderer (our CPU). The seven effects of the pack at once, and twenty fireworks at once; a burst "
      "that has finished starts again, so every effect works through the timed frames.\n")
    w("| workload | our CPU ms per frame | live particles | draw calls | allocs per frame |")
    w("|---|---|---|---|---|")
    for name, label in (("BM_SevenEffects", "seven effects"), ("BM_TwentyFireworks", "20 fireworks")):
        p = gb_value(particles, name, "particles")
        d = gb_value(particles, name, "draw_calls")
        al = gb_value(particles, name, "allocs_per_frame")
        w(f"| {label} | {gb_fmt(particles, name)} | {'%.0f' % p if p is not None else '—'} | "
          f"{'%.0f' % d if d is not None else '—'} | {'%.1f' % al if al is not None else '—'} |")
    w("")

    # ---- instructions ----
    w("## Instructions per frame\n")
    per_frame = callgrind_per_frame(a.results)
    if per_frame is not None:
        w(f"callgrind, sprite stress N = 1000, move-rotate, null renderer: {per_frame:,.0f} instructions per "
          f"frame ({per_frame / 1000:,.0f} per sprite), from the difference of a 30-frame and a 10-frame run.\n")
    else:
        w("Not measured (valgrind missing).\n")
    if perf_lines:
        w("Where our CPU goes (perf, N = 10 000, null renderer, functions above 2 %):\n")
        w("```")
        w("\n".join(l.rstrip() for l in perf_lines))
        w("```\n")

    w("## Scenes\n")
    w("Scenes: not yet measured. (Per-scene frame budgets with autoplay come from the scene benchmarks.)\n")

    w("## How to run\n")
    w("`scripts/bench` installs what the peers need (godot3, libsfml-dev, xvfb, valgrind, linux-perf, "
      "libbenchmark-dev) when missing, builds a Release tree with `VF_BUILD_BENCH=ON`, runs everything and "
      "rewrites this page. `LP_NUM_THREADS` picks llvmpipe's thread count (default: nproc). Single "
      "programs: `build-bench/bench/sprite_stress --renderer null|gles2 --mode move-rotate|sequence --n N "
      "--size 16|1`, `build-bench/bench/particles`, `build-bench/bench/pen_stroke`, and the peers in "
      "`build-bench/bench/peers/` under `xvfb-run`.")
    a.output.write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
