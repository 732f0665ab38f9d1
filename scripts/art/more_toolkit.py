"""Pictures of the task toolkit: the answer cloud of the carousel and the five fill frames of the
inkpot. The palette shapes of letter items ("8primitiv_i", "diamond_i") are drawn once, with the
frame collection in sprite_collections.py."""

from art import draw as d
from art.picture import Picture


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
    "ButtonIconCollection": [
        Picture("cloud", 220, 140, _cloud, "answer cloud of the carousel, stretched to its size", tinted=True)
    ],
    "Icon1Collection": [
        Picture("inkpot_%02d" % k, 128, 128, _inkpot(k), "inkpot filled %d of 5" % k) for k in range(1, 6)
    ],
}
