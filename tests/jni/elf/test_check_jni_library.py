"""The library checker rejects each fault on a small library built here to have it.

Needs a C compiler (CC) that makes this machine's shared libraries.
"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_jni_library  # noqa: E402

CC = os.environ.get("CC", "cc")
EXPORTS = "{ global: JNI_OnLoad; Java_*; local: *; };\n"

GOOD = """
#define JNIEXPORT __attribute__((visibility("default")))
JNIEXPORT int JNI_OnLoad(void* vm, void* r) { return 0x10006; }
JNIEXPORT void Java_com_example_Host_nativeInit(void) {}
static int counter;
int helper(void) { return ++counter; }
"""

# (what, source, link flags, needed libraries allowed or None, the fault line's start or None)
CASES = [
    ("a library as an app ships it", GOOD, ["-Wl,-z,max-page-size=16384", "-Wl,--version-script=exports.map"],
     None, None),
    ("a helper left exported", GOOD, ["-Wl,-z,max-page-size=16384"], None, "exports helper"),
    ("an entry point the sources define but the library keeps in",
     GOOD, ["-Wl,-z,max-page-size=16384", "-Wl,--version-script=onload-only.map"], None,
     "does not export the entry point Java_com_example_Host_nativeInit"),
    ("a thread-local variable", GOOD + "_Thread_local int perThread;\nint* slot(void) { return &perThread; }\n",
     ["-Wl,-z,max-page-size=16384", "-Wl,--version-script=exports.map"], None,
     "has a thread-local storage segment"),
    ("4 KB pages", GOOD, ["-Wl,-z,max-page-size=4096", "-Wl,--version-script=exports.map"], None,
     "has a loadable segment aligned to 4096"),
    ("a needed library a phone lacks", GOOD, ["-Wl,-z,max-page-size=16384", "-Wl,--version-script=exports.map",
                                              "-Wl,--no-as-needed", "-lz"], ["c"], "needs libz.so"),
    ("needed libraries all allowed", GOOD, ["-Wl,-z,max-page-size=16384", "-Wl,--version-script=exports.map",
                                            "-Wl,--no-as-needed", "-lm"], ["c", "m"], None),
]


class CheckJniLibraryTest(unittest.TestCase):
    def build(self, folder, source, flags):
        with open(os.path.join(folder, "src", "lib.c"), "w") as f:
            f.write(source)
        with open(os.path.join(folder, "exports.map"), "w") as f:
            f.write(EXPORTS)
        with open(os.path.join(folder, "onload-only.map"), "w") as f:
            f.write("{ global: JNI_OnLoad; local: *; };\n")
        subprocess.run([CC, "-shared", "-fPIC", "-o", "lib.so", "src/lib.c", *flags], cwd=folder, check=True)
        return os.path.join(folder, "lib.so")

    def test_cases(self):
        for what, source, flags, needed, fault in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                os.mkdir(os.path.join(folder, "src"))
                library = self.build(folder, source, flags)
                found = check_jni_library.faults(library, os.path.join(folder, "src"), needed, 16384)
                if fault is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(line.startswith(fault) for line in found), found)

    def test_sources_without_entry_points_are_a_fault(self):
        # A wrong --sources folder must not pass for want of anything to look for.
        with tempfile.TemporaryDirectory() as folder:
            os.mkdir(os.path.join(folder, "src"))
            library = self.build(folder, GOOD, ["-Wl,-z,max-page-size=16384", "-Wl,--version-script=exports.map"])
            empty = os.path.join(folder, "empty")
            os.mkdir(empty)
            found = check_jni_library.faults(library, empty, None, 16384)
            self.assertEqual(len(found), 1)
            self.assertIn("no entry points found", found[0])

    def test_library_stems(self):
        for name, stem in [("libEGL.so.1", "EGL"), ("libGLESv2.so.2", "GLESv2"), ("libc.so.6", "c"),
                           ("libc.so", "c"), ("libstdc++.so.6", "stdc++"), ("ld-linux-aarch64.so.1",
                                                                            "ld-linux-aarch64.so.1")]:
            with self.subTest(name):
                self.assertEqual(check_jni_library.library_stem(name), stem)


if __name__ == "__main__":
    sys.exit(unittest.main())
