"""The project configured as an NDK build configures it: only the JNI library, linked against the
plain Android libraries with hidden symbols, and clear stops where an NDK build cannot go on.

Configures the project with stand-in-ndk.cmake (the NDK toolchain's variables over this machine's
compilers) and reads the generated Ninja file; nothing is compiled.
  VF_SOURCE_DIR: the project; VF_STAND_IN_JNI_INCLUDE: a folder with jni.h.
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("VF_SOURCE_DIR") or os.path.abspath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
TOOLCHAIN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "stand-in-ndk.cmake")
JNI_INCLUDE = os.environ.get("VF_STAND_IN_JNI_INCLUDE", "")


def configure(build, prefix, *options):
    command = ["cmake", "-S", SOURCE, "-B", build, "-G", "Ninja", f"-DCMAKE_TOOLCHAIN_FILE={TOOLCHAIN}",
               f"-DVF_STAND_IN_JNI_INCLUDE={JNI_INCLUDE}", "-DVF_BUILD_ASSETS=OFF",
               f"-DVF_RESOURCE_DIR={build}/resources", *options]
    if prefix is not None:
        command.append(f"-DVF_C_LIBRARIES_PREFIX={prefix}")
    return subprocess.run(command, capture_output=True, text=True)


def library_prefix(folder, versions=True):
    os.makedirs(folder)
    if versions:
        with open(os.path.join(folder, "source-versions.txt"), "w") as f:
            f.write("zlib 1.0-1\n")
    return folder


def build_block(ninja, output):
    """The `build OUTPUT: ...` statement of a Ninja file with its indented variables."""
    match = re.search(rf"^build {re.escape(output)}: .*?(?=^\S|\Z)", ninja, re.MULTILINE | re.DOTALL)
    return match.group(0) if match else ""


class AndroidConfigureTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        build = os.path.join(cls.tmp.name, "build")
        result = configure(build, library_prefix(os.path.join(cls.tmp.name, "libs")))
        if result.returncode != 0:
            raise AssertionError("the NDK-style configure failed:\n" + result.stdout + result.stderr)
        with open(os.path.join(build, "build.ninja")) as f:
            cls.ninja = f.read()

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_only_the_jni_library_is_built(self):
        self.assertIn("build jni/libvelvetfinch.so:", self.ninja)
        for other in ("desktop/velvetfinch", "libvelvetfinch-open.so", "velvetfinch-jvm-host.jar", "tests/"):
            with self.subTest(other):
                self.assertNotRegex(self.ninja, rf"^build [^:]*{re.escape(other)}", "")

    def test_the_library_links_as_an_app_ships_it(self):
        link = build_block(self.ninja, "jni/libvelvetfinch.so")
        self.assertTrue(link, "no link step for the library")
        for wanted in ("-lEGL", "-lGLESv2", "-landroid", "-llog", "--version-script=", "max-page-size=16384"):
            with self.subTest(wanted):
                self.assertIn(wanted, link)
        # The NDK links its own static C++ runtime; the stand-in flags for GCC's are not for it.
        self.assertNotIn("-static-libstdc++", link)

    def test_the_code_is_compiled_with_hidden_symbols(self):
        compiles = re.findall(r"^build \S+RendererEntryPoints\.cpp\.o: .*?(?=^\S|\Z)", self.ninja,
                              re.MULTILINE | re.DOTALL)
        self.assertEqual(len(compiles), 1)
        self.assertIn("-fvisibility=hidden", compiles[0])
        self.assertIn("-fvisibility-inlines-hidden", compiles[0])

    def test_stops(self):
        # (what, the library prefix's state, extra options, words the stop must say)
        cases = [
            ("no C libraries built for the ABI", "empty", [], ["No C libraries for arm64-v8a",
                                                               "third_party/build-libs arm64-v8a"]),
            ("a shared C++ runtime", "ready", ["-DANDROID_STL=c++_shared"], ["ANDROID_STL is c++_shared"]),
            ("no jni.h in the sysroot", "ready", ["-DVF_STAND_IN_JNI_INCLUDE=/nonexistent"], ["jni.h"]),
        ]
        for what, state, options, words in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                prefix = library_prefix(os.path.join(folder, "libs"), versions=state == "ready")
                result = configure(os.path.join(folder, "build"), prefix, "-DANDROID_ABI=arm64-v8a", *options)
                self.assertNotEqual(result.returncode, 0, result.stdout)
                for word in words:
                    self.assertIn(word, result.stderr)


if __name__ == "__main__":
    sys.exit(unittest.main())
