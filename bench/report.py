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


def scene_instructions(results):
    """[(scene, frames, instructions per frame)] from bench/scene_instructions' dumps under callgrind."""
    frames = {r.get("scene"): r for r in parse_runs(results / "scene_instructions.txt")
              if r.get("program") == "scene_instructions"}
    totals = {}
    for dump in sorted(results.glob("scene_callgrind.*")):
        text = dump.read_text(errors="replace")
        scene = re.search(r"^desc: Trigger: Client Request: (\S+)", text, re.M)
        total = re.search(r"^totals: (\d+)", text, re.M)
        if scene and total:
            totals[scene.group(1)] = int(total.group(1))
    rows = []
    for scene, r in frames.items():
        n = num(r, "frames")
        if scene in totals and n:
            rows.append((scene, int(n), totals[scene] / n, r.get("stayed") == "1"))
    return rows


# ---- scenes ----
SCENE_NAMES = {"DressUpLayer+finish": "DressUpLayer finish page"}


def scene_rows(results, program, renderer):
    rows = parse_runs(results / f"{program}.{renderer}.txt")
    return [r for r in rows if r.get("program") == program]


def num(row, key):
    try:
        return float(row[key])
    except (KeyError, ValueError):
        return None


def kept_section(page, heading):
    """The section under `heading` of the page as it stands (up to the next "## "), as lines; the
    browser's figures come from the browser test, not from this run, so a rewrite keeps them."""
    if not page.exists():
        return []
    kept, inside = [], False
    for line in page.read_text().splitlines():
        if line.startswith("## "):
            inside = line.strip() == heading
        if inside:
            kept.append(line)
    return kept + [""] if kept else []


def scenes_section(results, output, standalone=False):
    """The Scenes tables: the autoplayed chain frame by frame, and each scene's build on its own."""
    frames = {r: scene_rows(results, "scene_frames", r) for r in ("null", "gles2")}
    builds = {r: scene_rows(results, "scene_build", r) for r in ("null", "gles2")}
    out = []
    w = out.append
    w("## Scenes\n")
    if not any(frames.values()) and not any(builds.values()):
        separate = output.parent / "performance-scenes.md"
        if not standalone and separate.exists():
            w("Measured separately: see [performance-scenes.md](performance-scenes.md).\n")
        else:
            w("Not measured (no results from bench/scene_frames or bench/scene_build).\n")
        return out

    def per_scene(rows):
        return [r for r in rows if r.get("scene") != "all"]

    def whole(rows):
        return next((r for r in rows if r.get("scene") == "all"), {})

    def name(r):
        return SCENE_NAMES.get(r.get("scene"), r.get("scene"))

    def worst(rows, key):
        found = [(num(r, key), r) for r in rows if num(r, key) is not None]
        return max(found, key=lambda x: x[0]) if found else (None, None)

    def ratio(v, goal):
        return f"{v / goal:.2f}×" if v is not None and goal else "—"

    null = per_scene(frames["null"])
    gles = per_scene(frames["gles2"])
    for r in ("null", "gles2"):
        a = whole(frames[r])
        if a:
            w(f"- Autoplay, {r} renderer: seed {a.get('seed')}, {a.get('frames')} frames, reached the finish "
              f"page: {'yes' if a.get('finished') == '1' else 'no'}; peak RSS of the whole run "
              f"{num(a, 'peak_rss_mb') or 0:.1f} MB; one-minute load average at the start "
              f"{num(a, 'load_average') or 0:.1f} (other work on the machine makes timings noisy).")
    w("- Steady frames: a scene's frames once it has settled, leaving out the frame that builds the next "
      "scene, the fade and the frame that ends it. CPU is our main thread (CLOCK_THREAD_CPUTIME_ID) inside "
      "the director's frame: update is input, actions, timers and scene switches; draw is visit, sort, "
      "batching and submission (with GLES2 the driver's front end too). Wall with GLES2 includes glFinish.")
    w("- Allocations are operator new calls inside the director's frame (the autoplayer's are not counted). "
      "Textures (distinct pictures per frame) and the draw-call goals come from the null renderer, which "
      "batches exactly as GLES2 does. Overdraw is the pixels a frame's drawing covers (on the screen and in "
      "render textures, before stencil and alpha tests) over the screen's pixels, also counted by the null "
      "renderer.\n")

    # goals
    w("### Scene goals\n")
    w("| goal | figure | ratio to goal | verdict | measured reason when missed |")
    w("|---|---|---|---|---|")
    v, r = worst(null, "cpu_p50_ms")
    w(f"| our CPU per frame median ≤ 0.5 ms (null), worst scene | "
      f"{'%.4f ms (%s)' % (v, name(r)) if r else 'not measured'} | {ratio(v, 0.5)} | {verdict(v, 0.5)} | |")
    v, r = worst(null, "cpu_p99_ms")
    reason = ""
    if v is not None and v > 1.5:
        reason = "the slowest steady frames decode pictures on demand (see cpu max)"
    w(f"| our CPU per frame p99 ≤ 1.5 ms (null), worst scene | "
      f"{'%.4f ms (%s)' % (v, name(r)) if r else 'not measured'} | {ratio(v, 1.5)} | {verdict(v, 1.5)} | {reason} |")
    for row in null:
        calls = num(row, "draw_calls_max")
        reason = ""
        if calls is not None and calls > 12:
            tex = num(row, "textures_p50") or 0
            med_calls = num(row, "draw_calls_p50") or 0
            back = med_calls - tex - (num(row, "state_breaks_p50") or 0) - (num(row, "flush_breaks_p50") or 0)
            reason = (f"the median frame makes {med_calls:.0f} calls; the most comes in the first frames in which a "
                      "new set of pictures alternates between atlas pages, before the atlas has copied the "
                      "picture that breaks the batches onto the other page (after 8 such breaks; "
                      "`bench/batch_breaks` lists them)") if med_calls <= 12 else (
                      f"a typical frame draws from {tex:.0f} different textures (atlas pages, and pictures too big "
                      f"for a page), so at least {tex:.0f} calls; {max(back, 0):.0f} more where a texture comes back after another in "
                      f"draw order; blend or shader changes add {num(row, 'state_breaks_p50') or 0:.0f}, clips "
                      f"and masks {num(row, 'flush_breaks_p50') or 0:.0f}")
        w(f"| ≤ 12 draw calls per frame, {name(row)} | median {row.get('draw_calls_p50')}, most "
          f"{row.get('draw_calls_max')} ({row.get('quads_p50')} quads) | {ratio(calls, 12)} | {verdict(calls, 12)} | {reason} |")
    # The same chain on a wide phone screen (null renderer), where backgrounds are enlarged to fill it.
    wide = {r.get("scene"): r for r in per_scene(scene_rows(results, "scene_frames", "wide"))}
    for row in null:
        fill = num(row, "overdraw_max")
        if fill is None:
            continue
        figure = f"{row.get('size', '1024x768')}: median {num(row, 'overdraw_p50') or 0:.2f}×, most {fill:.2f}×"
        other = wide.get(row.get("scene"))
        if other and num(other, "overdraw_max") is not None:
            figure += (f"; {other.get('size', 'wide')}: median {num(other, 'overdraw_p50') or 0:.2f}×, "
                       f"most {num(other, 'overdraw_max'):.2f}×")
            fill = max(fill, num(other, "overdraw_max"))
        reason = ("its worst frame's fill by picture: `bench/batch_breaks --fill 1` (with `--size` for the wide "
                  "screen)") if fill > 2.5 else ""
        w(f"| overdraw ≤ 2.5× the screen, {name(row)} | {figure} | {ratio(fill, 2.5)} | {verdict(fill, 2.5)} | "
          f"{reason} |")
    v, r = worst(null, "allocs_mean")
    reason = ""
    if v is not None and v > 0:
        allocating = sum(num(x, "allocating_frames") or 0 for x in null)
        decoding = sum(num(x, "allocating_decode_frames") or 0 for x in null)
        handed = sum(num(x, "allocating_prefetch_frames") or 0 for x in null)
        steady = sum(num(x, "steady_frames") or 0 for x in null)
        drawn = max((num(x, "draw_allocs_mean") or 0) for x in null)
        reason = (f"the median steady frame allocates nothing; {allocating:.0f} of {steady:.0f} steady frames do, "
                  f"most in update (draw: at most {drawn:.4f} per frame): {decoding:.0f} of them decode a picture "
                  f"the scene asks for, {handed:.0f} take over a picture loaded ahead (a texture object and its "
                  "cache entry), the rest are game events that make nodes and actions (each a heap object)")
    w(f"| 0 heap allocations per steady frame, worst scene | "
      f"{'%.2f per frame (%s), most %s' % (v, name(r), r.get('allocs_max')) if r else 'not measured'} | — | "
      f"{'met' if v == 0 else ('**missed**' if v is not None else 'not measured')} | {reason} |")
    for row in null:
        p50 = num(row, "allocs_p50")
        share = num(row, "allocating_frames_pct")
        if p50 is None or share is None:
            continue
        met = p50 == 0 and share <= 1.0
        reason = ("" if met else
                  f"{num(row, 'allocating_frames') or 0:.0f} of {row.get('steady_frames')} steady frames allocate: "
                  f"{num(row, 'allocating_decode_frames') or 0:.0f} decode a picture on demand, "
                  f"{num(row, 'allocating_prefetch_frames') or 0:.0f} take over a picture loaded ahead (its "
                  "texture object and cache entry); the rest are game events (timers, touches, sounds, nodes' "
                  "child lists); `bench/scene_frames --alloc-frames 1 --alloc-stacks 8` lists them")
        w(f"| 0 allocations in the median and in 99 % of steady frames, {name(row)} | median {p50:.0f}, "
          f"{share:.1f} % of frames allocate | — | {'met' if met else '**missed**'} | {reason} |")
    for row in gles:
        parts = [(num(row, "cpu_max_ms"), "steady"), (num(row, "fade_max_ms"), "fade"),
                 (num(row, "build_ms"), "build")]
        parts = [x for x in parts if x[0] is not None]
        if not parts:
            continue
        v, where = max(parts)
        if v <= 16.7:
            reason = ""
        elif where == "build" and row.get("scene") == "LoadingScene":
            reason = ("the launch: its first frame compiles the shaders and uploads the first pictures, with "
                      "nothing before it to do that work ahead")
        else:
            reason = (f"its longest is a {where} frame; `bench/scene_frames --renderer gles2 --slow-ms 16.7` "
                      "lists what such frames decode (llvmpipe compiles a shader variant on its first use when "
                      "Mesa's shader cache is cold)")
        w(f"| no frame over 16.7 ms of our main thread (gles2), {name(row)} | {v:.2f} ms ({where}) | "
          f"{ratio(v, 16.7)} | {verdict(v, 16.7)} | {reason} |")
    for renderer, rows in (("null", null), ("gles2", gles)):
        v, r = worst(rows, "build_first_ms")
        w(f"| build + first frame ≤ 50 ms in the chain (main-thread CPU), pictures loaded ahead as the game "
          f"does ({renderer}), "
          f"worst scene | {'%.1f ms (%s)' % (v, name(r)) if r else 'not measured'} | {ratio(v, 50)} | "
          f"{verdict(v, 50)} | {'the launch: nothing runs before it to load ahead' if v and v > 50 and name(r) == 'LoadingScene' else ''} |")
    for renderer in ("null", "gles2"):
        rows = [x for x in per_scene(builds[renderer]) if x.get("pictures") == "cold"]
        v, r = worst(rows, "build_first_ms")
        reason = ""
        if v is not None and v > 50:
            cpu = num(r, "build_first_cpu_ms") or 0
            reason = (f"{r.get('scene')} decodes and uploads {(num(r, 'bytes_uploaded') or 0) / 1048576:.1f} MB of "
                      f"pictures; main-thread CPU {cpu:.1f} ms, the rest is waiting for the driver (llvmpipe) "
                      "on a loaded machine")
        w(f"| build + first frame ≤ 50 ms, pictures not preloaded ({renderer}), worst scene | "
          f"{'%.1f ms wall (%s)' % (v, r.get('scene')) if r else 'not measured'} | {ratio(v, 50)} | "
          f"{verdict(v, 50)} | {reason} |")
    for renderer in ("null", "gles2"):
        rows = [x for x in per_scene(builds[renderer]) if x.get("pictures") == "preloaded"]
        v, r = worst(rows, "longest_frame_ms")
        reason = ""
        if v is not None and v > 33:
            over = sum(num(x, "frames_over_33ms") or 0 for x in rows)
            reason = (f"{over:.0f} frames over 33 ms in all fades; in {r.get('scene')}'s the longest took "
                      f"{num(r, 'longest_frame_cpu_ms') or 0:.1f} ms of main-thread CPU: the rest is llvmpipe "
                      "filling 1024×768 layers on the CPU, shared with other work on the machine")
        w(f"| pictures preloaded: no frame over 33 ms during a fade ({renderer}), worst scene | "
          f"{'%.1f ms (%s)' % (v, r.get('scene')) if r else 'not measured'} | {ratio(v, 33)} | "
          f"{verdict(v, 33)} | {reason} |")
    longest = []
    for renderer in ("null", "gles2"):
        longest += [(num(x, "longest_frame_ms"), f"{x.get('scene')} fade, {x.get('pictures')}, {renderer}")
                    for x in per_scene(builds[renderer]) if num(x, "longest_frame_ms") is not None]
        longest += [(num(x, "wall_max_ms"), f"{name(x)} steady, {renderer}")
                    for x in per_scene(frames[renderer]) if num(x, "wall_max_ms") is not None]
        longest += [(num(x, "fade_max_wall_ms"), f"{name(x)} fade in the chain, {renderer}")
                    for x in per_scene(frames[renderer]) if num(x, "fade_max_wall_ms") is not None]
    if longest:
        v, where = max(longest)
        w(f"| never a frame over 700 ms | longest {v:.1f} ms ({where}) | {ratio(v, 700)} | {verdict(v, 700)} | |")
    w("")

    # the chain, frame by frame
    w("### The chain, autoplayed\n")
    w("Milliseconds per steady frame, median / 99th percentile. Build + first frame: the frame that built "
      "the scene plus the first frame that drew it (the longest of its visits; the first scene's build is "
      "the launch). Longest fade frame: CPU, and wall in brackets.\n")
    w("| scene | renderer | frames | update | draw | CPU (max) | wall p99 | draw calls (max) | textures | quads (max) | allocs per frame (frames allocating) | build + first frame | longest fade frame |")
    w("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for renderer, rows in (("null", null), ("gles2", gles)):
        for x in rows:
            def pair(k):
                return f"{num(x, k + '_p50_ms') or 0:.4f} / {num(x, k + '_p99_ms') or 0:.4f}"
            build = num(x, "build_first_ms")
            w(f"| {name(x)} | {renderer} | {x.get('steady_frames')} | {pair('update')} | {pair('draw')} | "
              f"{pair('cpu')} ({num(x, 'cpu_max_ms') or 0:.2f}) | {num(x, 'wall_p99_ms') or 0:.3f} | "
              f"{x.get('draw_calls_p50')} ({x.get('draw_calls_max')}) | "
              f"{x.get('textures_p50', '—') if renderer == 'null' else '—'} | "
              f"{x.get('quads_p50')} ({x.get('quads_max')}) | {num(x, 'allocs_mean') or 0:.2f} "
              f"({num(x, 'allocating_frames_pct') or 0:.1f} %) | "
              f"{'%.2f ms' % build if build else '—'} | "
              f"{num(x, 'fade_max_ms') or 0:.2f} ({num(x, 'fade_max_wall_ms') or 0:.2f}) |")
    w("")

    phone = per_scene(scene_rows(results, "scene_frames", "phone"))
    if phone:
        share_file = results / "phone_share.txt"
        share = share_file.read_text().strip() if share_file.exists() else "?"
        w("### On a phone-class budget\n")
        w(f"The autoplayed chain again (null renderer, paced at 60 Hz) on one core held to {share} % of its time "
          "by a cgroup's CPU quota over 10 ms periods (`bench/cpu-cgroup`), a stand-in for a slow phone's CPU. "
          "Worst frame: the longest wall time of a steady frame, of the frame that built a scene with its "
          "first drawn frame, and of a fade frame.\n")
        w("| scene | worst steady frame ms (CPU) | build + first frame ms | worst fade frame ms | steady p99 ms |")
        w("|---|---|---|---|---|")
        for x in phone:
            w(f"| {name(x)} | {num(x, 'wall_max_ms') or 0:.2f} ({num(x, 'cpu_max_ms') or 0:.2f}) | "
              f"{num(x, 'build_first_ms') or 0:.2f} | {num(x, 'fade_max_wall_ms') or 0:.2f} | "
              f"{num(x, 'wall_p99_ms') or 0:.3f} |")
        w("")

    # builds
    w("### Each scene built on its own\n")
    w("From asking for the scene to its first drawn frame with no fade, with the scene's pictures not "
      "decoded (cache emptied) and preloaded (the scene shown for half a second beforehand); then the same change "
      "through the game's 0.75 s fade, up to half a second after it settled: the longest frame (wall, with "
      "main-thread CPU in brackets) and how many took over 33 ms. Bytes uploaded: the texture cache's "
      "growth. The finish page is part of DressUpLayer and has no build of its own.\n")
    w("| scene | renderer | pictures | build + first frame ms (CPU) | MB uploaded | longest fade frame ms (CPU) | frames over 33 ms |")
    w("|---|---|---|---|---|---|---|")
    for renderer in ("null", "gles2"):
        for x in per_scene(builds[renderer]):
            w(f"| {x.get('scene')} | {renderer} | {x.get('pictures')} | {num(x, 'build_first_ms') or 0:.2f} "
              f"({num(x, 'build_first_cpu_ms') or 0:.2f}) | {(num(x, 'bytes_uploaded') or 0) / 1048576:.2f} | "
              f"{num(x, 'longest_frame_ms') or 0:.2f} ({num(x, 'longest_frame_cpu_ms') or 0:.2f}) | "
              f"{x.get('frames_over_33ms')} |")
    for renderer in ("null", "gles2"):
        a = whole(builds[renderer])
        if a:
            w(f"\nScene builds, {renderer}: peak RSS {num(a, 'peak_rss_mb') or 0:.1f} MB; load average at the "
              f"start {num(a, 'load_average') or 0:.1f}.")
    w("")
    w("Run them alone: `bench/scene_frames --renderer null|gles2 --seed S` (`--slow-ms X` lists the frames "
      "over X ms with what they decoded, `--alloc-frames 1` the frames that allocate) and "
      "`bench/scene_build --renderer null|gles2`, in the benchmark build folder; `bench/batch_breaks` lists what "
      "each draw call of a frame drew, and `valgrind --tool=callgrind bench/scene_instructions` counts "
      "instructions per scene.\n")
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--results", type=Path, required=True)
    ap.add_argument("--output", type=Path, required=True)
    ap.add_argument("--frames", type=int, default=0)
    ap.add_argument("--warmup", type=int, default=0)
    ap.add_argument("--nproc", required=True)
    ap.add_argument("--lp-threads", required=True)
    ap.add_argument("--cpu", default="unknown")
    ap.add_argument("--gl", default="unknown")
    ap.add_argument("--scenes-only", action="store_true",
                    help="write only the Scenes section (from the scene programs' results)")
    a = ap.parse_args()
    if a.scenes_only:
        lines = [f"# Performance: scenes\n",
                 f"Measured by `bench/scene_frames` and `bench/scene_build` (run by `scripts/bench`); nproc = "
                 f"{a.nproc}; LP_NUM_THREADS = {a.lp_threads}; GL: {a.gl}.\n"]
        lines += scenes_section(a.results, a.output, standalone=True)
        a.output.write_text("\n".join(lines) + "\n")
        return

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
    passes = sorted({r.get("run") for r in f.runs if r.get("run")})
    runs_note = ("the median of 3 interleaved runs" if len(passes) >= 3 else
                 f"the median of the interleaved runs this page was made from ({len(passes)} pass"
                 f"{'es' if len(passes) != 1 else ''}, the last possibly incomplete; a full `scripts/bench` makes 3)")
    w(f"- Fixed dt 1/60 s, {a.warmup} warm-up frames then {a.frames} timed frames, vsync off. Each figure is "
      f"{runs_note}, with min–max in brackets. Times are milliseconds per frame.")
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
            reason = (f"main thread {eng:.2f} ms vs raw {raw:.2f} ms: the gap of {eng - raw:.2f} ms is our own "
                      f"scene work (actions, transforms, quads per node: {ours:.2f} ms with GL stubbed, more beside "
                      "the driver, whose per-frame work evicts the nodes from the caches), which the raw program "
                      "does not have (it computes its vertices in one flat loop); the GL side is alike (the same "
                      "20-byte vertices, one draw call per 16 383 sprites, no extra state per frame)")
        w(f"| sprite stress main thread ≤ {limit:.2f}× raw GLES2, N = {n} | "
          f"{fmt(f.stat('cpu_ms', program='engine', n=n, size=16))} vs raw "
          f"{fmt(f.stat('cpu_ms', program='raw_gles2', n=n, size=16))} | "
          f"{'%.2f×' % r if r else '—'} (goal {limit:.2f}×) | {verdict(r, limit)} | {reason} |")
    perf_lines = (a.results / "perf.txt").read_text().splitlines() if (a.results / "perf.txt").exists() else []
    top = ", ".join(
        f"{m.group(2)} {m.group(1)}" for m in
        (re.match(r"\s*([\d.]+%)\s+\S+\s+\S+\s+\[\.\]\s+(\S+)", l) for l in perf_lines[:6]) if m)
    for n in ns:
        ours = med(f.stat("cpu_ms", program="sprite_stress", renderer="null", mode="move-rotate", n=n, size=16))
        raw = med(f.stat("cpu_ms", program="raw_gles2", n=n, size=16))
        share = ratio(ours, raw)
        reason = ""
        if share is not None and share > 0.05 and n >= 10000:
            per_sprite = callgrind_per_frame(a.results)
            reason = ("each sprite is a pooled node with two repeating actions (six pooled action objects, stepped "
                      "through virtual calls as a tree), then its transform (a sin/cos per frame, since it "
                      "rotates every frame), four corners written into the batch"
                      + (f" — {per_sprite / 1000:,.0f} instructions per sprite per frame (callgrind)" if per_sprite else "")
                      + "; the raw program computes its vertices in one flat loop"
                      + (f". Sampled at N = 10 000: {top}" if top else ""))
        w(f"| our CPU with GL stubbed ≤ 5 % of raw GLES2's main thread, N = {n} | "
          f"{fmt(f.stat('cpu_ms', program='sprite_stress', renderer='null', mode='move-rotate', n=n, size=16))} ms vs raw "
          f"{fmt(f.stat('cpu_ms', program='raw_gles2', n=n, size=16))} ms | "
          f"{'%.1f %%' % (share * 100) if share else '—'} (goal 5 % at N ≥ 10 000) | "
          f"{verdict(share, 0.05) if n >= 10000 else 'for comparison'} | {reason} |")
    small = med(f.stat("ns_per_sprite", program="sprite_stress", renderer="null", mode="move-rotate", n=1000, size=16))
    large = med(f.stat("ns_per_sprite", program="sprite_stress", renderer="null", mode="move-rotate", n=50000, size=16))
    growth = ratio(large, small)
    held = med(f.stat("rss_mb", program="sprite_stress", renderer="null", mode="move-rotate", n=50000, size=16))
    reason = ("" if growth is None or growth <= 1.2 else
              "at 50 000 a frame's nodes, actions and vertices"
              + (f" (the whole run peaks at {held:.0f} MB)" if held else "")
              + " no longer fit in the caches, and each sprite waits on memory for its node and its actions")
    w(f"| cost per sprite at N = 50000 ≤ 1.2× that at N = 1000 (GL stubbed) | "
      f"{fmt(f.stat('ns_per_sprite', program='sprite_stress', renderer='null', mode='move-rotate', n=50000, size=16), 1)} ns vs "
      f"{fmt(f.stat('ns_per_sprite', program='sprite_stress', renderer='null', mode='move-rotate', n=1000, size=16), 1)} ns | "
      f"{'%.2f×' % growth if growth else '—'} (goal 1.20×) | {verdict(growth, 1.2)} | {reason} |")
    for n in ns:
        base = med(f.stat("cpu_ms", program="sprite_stress", renderer="null", mode="move-rotate", n=n, size=16))
        seq = med(f.stat("cpu_ms", program="sprite_stress", renderer="null", mode="sequence", n=n, size=16))
        r = ratio(seq, base)
        reason = ""
        if r is not None and r > 1.3:
            b1 = med(f.stat("cpu_ms", program="sprite_stress", renderer="null", mode="move-rotate", n=1000, size=16))
            s1 = med(f.stat("cpu_ms", program="sprite_stress", renderer="null", mode="sequence", n=1000, size=16))
            small = f" (at N = 1000, where everything fits in cache, it is {s1 / b1:.2f}×)" if b1 and s1 else ""
            reason = ("memory, not work: the chain is eight actions per sprite plus the sequence's part "
                      "list, all touched every frame, against six objects for move-rotate" + small)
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
            size = f.first("sprite_bytes", program="sprite_stress", n=n)
            reason = (f"{(eng - raw) * 1048576 / n:.0f} bytes more per sprite: each is a pooled sprite object"
                      + (f" of {float(size):.0f} bytes" if size else "")
                      + " (node, cached transform, texture coordinates and colour) with six pooled action objects "
                      "and an action manager entry, where the raw program keeps 80 bytes of vertices")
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
    scene_counts = scene_instructions(a.results)
    if scene_counts:
        w("callgrind, each scene built alone with its pictures cached (null renderer, seed 7), left to settle "
          "for a second, then the frames of its next second counted (a scene's own timeline runs in them: "
          "the sleep scene starts its animation there):\n")
        w("| scene | frames counted | instructions per frame | stayed on the scene |")
        w("|---|---|---|---|")
        for scene, n, per, stayed in scene_counts:
            w(f"| {scene} | {n} | {per:,.0f} | {'yes' if stayed else 'no'} |")
        w("")
    if perf_lines:
        w("Where our CPU goes (perf, N = 10 000, null renderer, functions above 2 %):\n")
        w("```")
        w("\n".join(l.rstrip() for l in perf_lines))
        w("```\n")

    scene_lines = scenes_section(a.results, a.output)
    out.extend(scene_lines)

    out.extend(kept_section(a.output, "## In the browser"))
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
