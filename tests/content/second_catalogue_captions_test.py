#!/usr/bin/env python3
"""The second catalogue's generator draws its captions whole: an Arabic face's marks below the
line reach further down than a Latin caption's, and must still end inside the picture and on
the backdrop's plate. Skips (77) where the generator's own packages are not installed."""
import os
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sample-content",
                     "second-catalogue", "tools")
sys.path.insert(0, TOOLS)
try:
    from PIL import Image
    import media  # noqa: E402
    from make_catalogue import ALPHABET, alphabet_picture  # noqa: E402
    from PIL import ImageChops
    HAVE_TOOLS = os.path.exists(media.FONT) and os.path.exists(media.FONT_ARABIC)
except ImportError:
    HAVE_TOOLS = False

# Arabic captions with marks and tails below the line, and Latin and Cyrillic ones beside them.
WORDS = ["\u064a\u0633\u0648\u0639", "\u0633\u0641\u064a\u0646\u0629", "\u0646\u0648\u062d", "Noah", "\u041d\u043e\u0439"]


def dark_rows(im, x0=0, x1=None):
    """The rows of im holding a dark pixel (a caption's ink) between columns x0 and x1."""
    px = im.convert("RGB").load()
    x1 = im.width if x1 is None else x1
    return [y for y in range(im.height) if any(sum(px[x, y]) < 300 for x in range(x0, x1))]


class CaptionTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def test_a_pictures_caption_ends_inside_the_picture(self):
        cases = [(ch, (128, 128)) for short in ("en", "ru", "ar") for ch in ALPHABET[short]]
        cases += [(word, size) for word in WORDS for size in ((128, 128), (512, 512))]
        for label, size in cases:
            with self.subTest(label=label, size=size):
                path = os.path.join(self.dir.name, "p.png")
                # the alphabet's colours: a light ground, a shape lighter than the caption
                media.picture(path, label, "circle", size, (255, 255, 255), (200, 180, 240))
                rows = dark_rows(Image.open(path))
                self.assertTrue(rows, "the caption is drawn")
                self.assertLess(rows[-1], size[1] - 1, "the caption's lowest ink is inside the picture")

    def test_an_alphabet_pictures_letter_reads_in_a_small_frame(self):
        # The letter's ink is what the picture adds to the same picture without it; at 128
        # pixels an eighth of the picture still reads when a task shows it a hundred pixels wide.
        for short in ("en", "ru", "ar"):
            for i, ch in enumerate(ALPHABET[short]):
                with self.subTest(letter=ch):
                    with_letter = os.path.join(self.dir.name, "a.png")
                    without = os.path.join(self.dir.name, "b.png")
                    alphabet_picture(with_letter, ch, i, "circle")
                    alphabet_picture(without, "", i, "circle")
                    im = Image.open(with_letter).convert("RGB")
                    shape = dark_rows(Image.open(without))
                    left, top, right, bottom = ImageChops.difference(im, Image.open(without).convert("RGB")).getbbox()
                    self.assertGreaterEqual(max(right - left, bottom - top), im.height // 8, "large enough to read")
                    self.assertGreater(top, shape[-1], "under the shape, not over it")
                    self.assertLess(bottom, im.height, "inside the picture")

    def test_a_backdrops_label_stands_on_its_plate(self):
        for label in WORDS:
            with self.subTest(label=label):
                path = os.path.join(self.dir.name, "b.png")
                media.backdrop(path, "boat", label=label)
                im = Image.open(path).convert("RGB")
                px = im.load()
                plate = [y for y in range(im.height) if px[im.width // 2, y] == (255, 250, 238)]
                self.assertTrue(plate, "the plate is drawn")
                rows = dark_rows(im, im.width // 4, im.width * 3 // 4)
                self.assertTrue(rows, "the label is drawn")
                self.assertLess(rows[-1], plate[-1], "the label's lowest ink is on the plate")


if __name__ == "__main__":
    if not HAVE_TOOLS:
        print("the generator's packages (python3-pil, fonts-noto-core) are not installed")
        sys.exit(77)
    unittest.main()
