"""The source scanner finds what it should, on small source trees made here."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scan_sources  # noqa: E402

PACKED = {"Content/run/role.png", "Content/dogRun/role_1.png", "Content/dogRun/role_2.png",
          "Content/sleep/sleep00.png", "Sounds/all star.mp3", "Sounds/30_deerappear.mp3",
          "Particle/dust.plist", "fonts/SWZ721KR.ttf", "Content/thief/1.jpg"}

# (what, source line, names the scanner must report missing)
CASES = [
    ("a packed name", 'Sprite::create("Content/run/role.png");', []),
    ("an unpacked name", 'Sprite::create("Content/run/rolle.png");', ["Content/run/rolle.png"]),
    ("a name found through a search path", 'playSound("30_deerappear.mp3");', []),
    ("a bare name under no search path", 'Sprite::create("role_9.png");', ["role_9.png"]),
    ("a bare name through the dogRun path", 'Sprite::create("role_2.png");', []),
    ("a name with a space", 'play("Sounds/all star.mp3");', []),
    ("a %d pattern with frames", 'format("Content/dogRun/role_%d.png", i);', []),
    ("a %d pattern without frames", 'format("Content/thiefRun/target_%d.png", i);',
     ["Content/thiefRun/target_%d.png"]),
    ("a zero-padded pattern", 'format("Content/sleep/sleep%02d.png", i);', []),
    ("a pattern in the wrong folder", 'format("Content/sleep/sleep%03d.png", i);',
     ["Content/sleep/sleep%03d.png"]),
    ("a particle and a font", 'load("Particle/dust.plist"); font("fonts/SWZ721KR.ttf");', []),
    ("a missing particle", 'load("Particle/smoke.plist");', ["Particle/smoke.plist"]),
    ("suffix fragments", 'stem + ".png"; stem + "_s.png"; dir + "%d.png"; t + "%ld.jpg";', []),
    ("two literals on a line, one missing", 'a("Content/thief/1.jpg"); b("Content/thief/3.jpg");',
     ["Content/thief/3.jpg"]),
    ("not a resource name", 'log("loaded %s", "done");', []),
    ("a name in a comment", 'int kind = 100;  // pictures "animal_%d_l.png"', []),
    ("a name before a comment", 'x("UI/none.png");  // see "UI/other.png"', ["UI/none.png"]),
    ("a // inside a string", 'x("a//b"); y("UI/none.png");', ["UI/none.png"]),
    ("placeholders in help texts", 'help("T:FILE.png"); doc("<storage>/Velvet Finch/<ms>.jpg");', []),
    ("an escaped quote before a name", 'log("say \\"hi\\""); x("UI/none.png");', ["UI/none.png"]),
]


class ScannerTest(unittest.TestCase):
    def scan(self, folder, filename, line):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, folder))
            with open(os.path.join(root, folder, filename), "w") as f:
                f.write("// header\n" + line + "\n")
            return scan_sources.missing(root, PACKED)

    def test_cases(self):
        for what, line, expected in CASES:
            with self.subTest(what):
                found = self.scan("Classes/Chase", "RaceLayer.cpp", line)
                self.assertEqual([n for _f, _l, n in found], expected)
                for _f, no, _n in found:
                    self.assertEqual(no, 2)

    def test_every_scanned_folder(self):
        for folder, filename in (("Classes", "A.h"), ("jni/main", "main.cpp"), ("desktop", "Host.cpp")):
            with self.subTest(folder):
                found = self.scan(folder, filename, 'x("Content/absent.png");')
                self.assertEqual([n for _f, _l, n in found], ["Content/absent.png"])

    def test_other_folders_and_files_are_not_scanned(self):
        for folder, filename in (("engine", "Sprite.cpp"), ("Classes", "notes.txt"), ("tests/game", "T.cpp")):
            with self.subTest(folder + "/" + filename):
                self.assertEqual(self.scan(folder, filename, 'x("Content/absent.png");'), [])


if __name__ == "__main__":
    unittest.main()
