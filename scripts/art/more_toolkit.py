"""Pictures of the task toolkit: the eight palette shapes of letter items ("8primitiv_i" and
"diamond_i", white, tinted by the palette colour) and the five fill frames of the inkpot."""

import math

from art import draw as d
from art.picture import Picture


def _polygon(ctx, cx, cy, r, sides, turn=0.0):
    for k in range(sides):
        a = turn + 2 * math.pi * k / sides
        x, y = cx + r * math.sin(a), cy - r * math.cos(a)
        if k == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def _primitive(index):
    def draw(ctx, w, h):
        cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 6
        if index == 0:
            d.circle(ctx, cx, cy, r)
        elif index == 1:
            d.rounded_rect(ctx, cx - r, cy - r, 2 * r, 2 * r, r * 0.3)
        elif index == 2:
            d.diamond(ctx, cx, cy, 2 * r, 2 * r)
        elif index == 3:
            _polygon(ctx, cx, cy + r * 0.15, r * 1.1, 3)
        elif index == 4:
            _polygon(ctx, cx, cy, r, 5)
        elif index == 5:
            _polygon(ctx, cx, cy, r, 6)
        elif index == 6:
            d.star(ctx, cx, cy, r, r * 0.5)
        else:
            d.heart(ctx, cx, cy, 2 * r)
        d.fill_round(ctx, d.WHITE)
    return draw


def _gem(index):
    def draw(ctx, w, h):
        cx, cy = w / 2, h / 2
        top, girdle, bottom = h * 0.22, h * 0.42, h * 0.88
        half = w * (0.30 + 0.02 * index)
        ctx.move_to(cx - half * 0.6, top)
        ctx.line_to(cx + half * 0.6, top)
        ctx.line_to(cx + half, girdle)
        ctx.line_to(cx, bottom)
        ctx.line_to(cx - half, girdle)
        ctx.close_path()
        d.fill_round(ctx, d.WHITE)
        # Facets in a lighter touch so the tinted gem still reads as cut.
        ctx.move_to(cx - half, girdle)
        ctx.line_to(cx + half, girdle)
        ctx.move_to(cx, bottom)
        ctx.line_to(cx - half * 0.3, girdle)
        ctx.line_to(cx, top)
        ctx.line_to(cx + half * 0.3, girdle)
        ctx.close_path()
        d.rgba(ctx, d.SILVER, 0.8)
        ctx.set_line_width(3)
        ctx.stroke()
    return draw


def _inkpot(level):
    def draw(ctx, w, h):
        # The glass pot with its neck, then the ink up to level fifths.
        body_top, body_bottom = h * 0.38, h * 0.9
        d.rounded_rect(ctx, w * 0.14, body_top, w * 0.72, body_bottom - body_top, w * 0.16)
        d.fill_round(ctx, d.ICE, alpha=0.9)
        d.rounded_rect(ctx, w * 0.34, h * 0.16, w * 0.32, h * 0.26, w * 0.05)
        d.fill_round(ctx, d.BARK)
        ink = (body_bottom - body_top - 8) * level / 5
        if ink > 0:
            d.rounded_rect(ctx, w * 0.18, body_bottom - 4 - ink, w * 0.64, ink, w * 0.1)
            d.fill_round(ctx, d.PLUM)
        d.gloss(ctx, w * 0.2, body_top + 6, w * 0.2, (body_bottom - body_top) * 0.5, w * 0.08)
    return draw


def _cloud(ctx, w, h):
    # A flat-bottomed body with five round puffs on top: white, tinted by the answer's colour.
    d.rounded_rect(ctx, w * 0.06, h * 0.42, w * 0.88, h * 0.52, h * 0.26)
    d.fill_round(ctx, d.WHITE)
    for cx, cy, r in ((0.22, 0.52, 0.20), (0.38, 0.36, 0.25), (0.58, 0.30, 0.28), (0.76, 0.44, 0.22),
                      (0.86, 0.60, 0.14)):
        d.circle(ctx, w * cx, h * cy, h * r)
        d.fill_round(ctx, d.WHITE)


COLLECTION_SPRITES = {
    "FrameCollection": [
        Picture("8primitiv_%d" % i, 96, 96, _primitive(i), "letter item shape %d of the palette" % i, tinted=True)
        for i in range(8)
    ] + [
        Picture("diamond_%d" % i, 96, 96, _gem(i), "letter item gem %d of the palette" % i, tinted=True)
        for i in range(8)
    ],
    "ButtonIconCollection": [
        Picture("cloud", 220, 140, _cloud, "answer cloud of the carousel, stretched to its size", tinted=True)
    ],
    "Icon1Collection": [
        Picture("inkpot_%02d" % k, 128, 128, _inkpot(k), "inkpot filled %d of 5" % k) for k in range(1, 6)
    ],
}
