"""The key-content check's model of the screen: what each shape shows and where the home screen's
corner buttons stand on it, against the game's own layout."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_key_content as check  # noqa: E402


class ScreenModel(unittest.TestCase):
    def test_visible_area_of_the_real_design_area(self):
        # (shape, what the game shows of its real design area: left, bottom, right, top)
        cases = [
            ((1024, 768), (0, 0, 1024, 768)),
            ((1080, 1080), (1024 * 4 / 3 / 2 - 512, 0, 1024 * 4 / 3 / 2 + 512, 1024)),  # x 171-1195
            ((2048, 768), (0, 384, 2048, 1152)),  # twice as wide: the middle rows of a 2048 x 1536 area
        ]
        for shape, want in cases:
            with self.subTest(shape=shape):
                got = check.visible_area(shape)
                for g, w in zip(got, want):
                    self.assertAlmostEqual(g, w, places=3)

    def test_corner_buttons_stand_whole_on_every_shape(self):
        for shape in check.SHAPES:
            sl, st, sr, sb = check.shown_rows(shape)
            for (cx, cy), (bw, bh) in check.corner_buttons(shape):
                with self.subTest(shape=shape, centre=(round(cx), round(cy))):
                    row = check.DESIGN_H - cy  # rows from the top, as shown_rows counts them
                    self.assertGreaterEqual(cx - bw / 2, sl - 1e-6)
                    self.assertLessEqual(cx + bw / 2, sr + 1e-6)
                    self.assertGreaterEqual(row - bh / 2, st - 1e-6)
                    self.assertLessEqual(row + bh / 2, sb + 1e-6)

    def test_corner_buttons_keep_their_design_place_where_it_shows(self):
        # on 4:3 the buttons stand where the home screen was designed to have them
        (left, y0), size = check.corner_buttons((1024, 768))[0]
        (right, y1), _ = check.corner_buttons((1024, 768))[1]
        self.assertEqual((round(left), round(right), round(y0), round(y1)), (159, 865, 100, 100))
        self.assertEqual(size, (120, 120))


if __name__ == "__main__":
    unittest.main()
