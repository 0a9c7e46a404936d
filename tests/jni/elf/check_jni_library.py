"""Checks a built JNI library the way a phone's loader and the app's host see it.

  check_jni_library.py LIBRARY --sources DIR [--needed NAME ...] [--page-size N]

- exports: only the JNI entry points (JNI_OnLoad, JNI_OnUnload, Java_*) and the looping-sound calls
  the host reaches by name, and every such entry point that DIR's sources define;
- no thread-local storage segment (Android loads one only from API 29);
- every loadable segment aligned to at least the page size (16 KB phones);
- with --needed: no needed library but these (names without the ".so" and any version), so that
  nothing is missing on a phone.

Reads the ELF with binutils' readelf, which reads every CPU's. Exits 1 with one line per fault.
"""

import argparse
import fnmatch
import os
import re
import subprocess
import sys

EXPORT_PATTERNS = ["JNI_OnLoad", "JNI_OnUnload", "Java_*", "preloadLoopSoundJNI", "unloadLoopSoundJNI",
                   "playLoopSoundJNI", "stopLoopSoundJNI"]
# A definition the host can reach: `JNIEXPORT <type> JNICALL Java_...(` or a plain C function of the
# looping-sound calls.
ENTRY_POINT = re.compile(r"\bJNIEXPORT\b[^;{(]*?\b(JNI_On\w+|Java_\w+)\s*\(")
LOOP_SOUND = re.compile(r"^\s*void\s+(\w+LoopSoundJNI)\s*\([^;]*\)\s*\{", re.MULTILINE)


def readelf(*args):
    result = subprocess.run(["readelf", "-W", *args], capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"readelf {' '.join(args)}: {result.stderr.strip()}")
    return result.stdout


def needed_libraries(library):
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", readelf("-d", library))


def segments(library):
    """(type, alignment) of every program header."""
    found = []
    for line in readelf("-l", library).splitlines():
        fields = line.split()
        if len(fields) >= 8 and re.fullmatch(r"0x[0-9a-f]+", fields[1]):
            found.append((fields[0], int(fields[-1], 16)))
    return found


def exported_symbols(library):
    """Names the library defines for others: global or weak, default visibility, not undefined."""
    names = set()
    for line in readelf("--dyn-syms", library).splitlines():
        fields = line.split()
        if len(fields) < 8 or not fields[0].endswith(":"):
            continue
        _, _, _, kind, bind, visibility, ndx, name = fields[:8]
        if ndx == "UND" or bind not in ("GLOBAL", "WEAK") or visibility != "DEFAULT":
            continue
        if kind in ("SECTION", "FILE"):
            continue
        names.add(name.split("@")[0])
    return names


def source_entry_points(folder):
    names = set()
    for root, _, files in os.walk(folder):
        for file in files:
            if file.endswith((".cpp", ".c")):
                with open(os.path.join(root, file), encoding="utf-8") as f:
                    text = f.read()
                names.update(ENTRY_POINT.findall(text))
                names.update(LOOP_SOUND.findall(text))
    return names


def library_stem(name):
    """libEGL.so.1 -> EGL"""
    match = re.fullmatch(r"lib(.+?)\.so(\.[0-9.]+)?", name)
    return match.group(1) if match else name


def faults(library, sources, needed, page_size):
    found = []
    exported = exported_symbols(library)
    for name in sorted(exported):
        if not any(fnmatch.fnmatchcase(name, pattern) for pattern in EXPORT_PATTERNS):
            found.append(f"exports {name}, which is no entry point")
    expected = source_entry_points(sources) if sources else set()
    for name in sorted(expected - exported):
        found.append(f"does not export the entry point {name}")
    if sources and not expected:
        found.append(f"no entry points found in the sources under {sources}")
    for kind, align in segments(library):
        if kind == "TLS":
            found.append("has a thread-local storage segment (TLS)")
        if kind == "LOAD" and align < page_size:
            found.append(f"has a loadable segment aligned to {align} bytes, less than {page_size}")
    if needed is not None:
        for name in needed_libraries(library):
            if library_stem(name) not in needed:
                found.append(f"needs {name}, which is not among {', '.join(needed)}")
    return found


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("library")
    parser.add_argument("--sources", help="folder whose entry points must all be exported")
    parser.add_argument("--needed", nargs="+", help="the only libraries it may need, as EGL for libEGL.so.1")
    parser.add_argument("--page-size", type=int, default=16384)
    args = parser.parse_args(argv)
    found = faults(args.library, args.sources, args.needed, args.page_size)
    for fault in found:
        print(f"{args.library}: {fault}")
    if not found:
        print(f"{args.library}: exports, segments{' and needed libraries' if args.needed else ''} as an app ships them")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
