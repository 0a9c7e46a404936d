"""fetch-sources takes the newest source of each library or stops, and names what it took.

Runs the script against a stand-in apt (apt-cache and apt-get on PATH) that lists versions and
fails to fetch the ones a case calls missing.
"""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.environ.get("VF_FETCH_SOURCES") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "third_party", "fetch-sources")
PACKAGES = ["zlib", "libpng1.6", "libjpeg-turbo", "tiff", "freetype", "pugixml", "libwebp"]

FAKE_APT_CACHE = """#!/bin/sh
# apt-cache showsrc --only-source PACKAGE
for v in $FAKE_VERSIONS; do printf 'Package: %s\\nVersion: %s\\n\\n' "$3" "$v"; done
"""
FAKE_APT_GET = """#!/bin/sh
# apt-get source -q --only-source PACKAGE=VERSION, in the current folder
echo "$*" >>"$FAKE_CALLS"
[ "$1" = source ] || exit 100
wanted=$4
version=${wanted#*=}
for m in $FAKE_MISSING; do [ "$m" = "$version" ] && exit 100; done
mkdir "${wanted%%=*}-$version" && echo "$version" >"${wanted%%=*}-$version/VERSION"
"""


class FetchSourcesTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        self.bin = os.path.join(root, "bin")
        self.out = os.path.join(root, "src")
        self.calls = os.path.join(root, "calls")
        os.mkdir(self.bin)
        for name, text in (("apt-cache", FAKE_APT_CACHE), ("apt-get", FAKE_APT_GET)):
            path = os.path.join(self.bin, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)

    def tearDown(self):
        self.tmp.cleanup()

    def run_script(self, versions, missing="", allow_older=None):
        env = dict(os.environ, PATH=self.bin + os.pathsep + os.environ["PATH"],
                   FAKE_VERSIONS=versions, FAKE_MISSING=missing, FAKE_CALLS=self.calls)
        env.pop("VF_ALLOW_OLDER_SOURCES", None)
        if allow_older:
            env["VF_ALLOW_OLDER_SOURCES"] = allow_older
        return subprocess.run(["bash", SCRIPT, self.out], env=env, capture_output=True, text=True)

    def versions_file(self):
        with open(os.path.join(self.out, "source-versions.txt")) as f:
            return f.read().splitlines()

    def unpacked_version(self, package):
        with open(os.path.join(self.out, package, "VERSION")) as f:
            return f.read().strip()

    def fetches(self):
        if not os.path.exists(self.calls):
            return []
        with open(self.calls) as f:
            return [line for line in f.read().splitlines() if line.startswith("source")]

    def test_outcomes(self):
        # (what, listed versions, versions the mirror lacks, override, exit ok, file lines or None)
        cases = [
            ("the newest is there", "1.0-1 2.0-1", "", None, True,
             [f"{p} 2.0-1" for p in PACKAGES]),
            ("a security update is listed but missing", "1.0-1 2.0-1+deb12u1", "2.0-1+deb12u1", None,
             False, None),
            ("the override lets an older one through, named", "1.0-1 2.0-1", "2.0-1", "1", True,
             [f"{p} 1.0-1 (older than the newest listed, 2.0-1)" for p in PACKAGES]),
            ("an override other than 1 does not", "1.0-1 2.0-1", "2.0-1", "yes", False, None),
            ("no version can be fetched, even allowed", "1.0-1", "1.0-1", "1", False, None),
        ]
        for what, versions, missing, allow, ok, lines in cases:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                result = self.run_script(versions, missing, allow)
                self.assertEqual(result.returncode == 0, ok, result.stdout + result.stderr)
                if lines is None:
                    self.assertFalse(os.path.exists(os.path.join(self.out, "source-versions.txt")))
                    continue
                self.assertEqual(self.versions_file(), lines)
                for line in lines:
                    self.assertIn(f"fetch-sources: {line}", result.stdout)
                self.assertEqual(self.unpacked_version("tiff"), lines[3].split()[1])

    def test_stop_names_the_missing_version_and_the_override(self):
        result = self.run_script("1.0-1 2.0-1", "2.0-1")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("zlib 2.0-1", result.stderr)
        self.assertIn("VF_ALLOW_OLDER_SOURCES=1", result.stderr)
        self.assertEqual(len(self.fetches()), 1, "nothing older may be tried")

    def test_override_warns_loudly(self):
        result = self.run_script("1.0-1 2.0-1", "2.0-1", "1")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("WARNING: pugixml 1.0-1 (older than the newest listed, 2.0-1)", result.stderr)

    def test_kept_tree_is_reused_only_while_newest(self):
        self.assertEqual(self.run_script("1.0-1").returncode, 0)
        self.assertEqual(len(self.fetches()), len(PACKAGES))
        # The same listing again: nothing is fetched.
        self.assertEqual(self.run_script("1.0-1").returncode, 0)
        self.assertEqual(len(self.fetches()), len(PACKAGES))
        # A newer version appears: every tree is replaced by it.
        result = self.run_script("1.0-1 1.1-1")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(self.fetches()), 2 * len(PACKAGES))
        self.assertEqual(self.unpacked_version("freetype"), "1.1-1")
        self.assertEqual(self.versions_file(), [f"{p} 1.1-1" for p in PACKAGES])

    def test_kept_older_tree_is_not_kept_when_newest_is_missing(self):
        self.assertEqual(self.run_script("1.0-1").returncode, 0)
        result = self.run_script("1.0-1 1.1-1", "1.1-1")
        self.assertNotEqual(result.returncode, 0)
        self.assertNotIn("fetch-sources: zlib 1.0-1", result.stdout)
        self.assertFalse(os.path.exists(os.path.join(self.out, "source-versions.txt")))


if __name__ == "__main__":
    sys.exit(unittest.main())
