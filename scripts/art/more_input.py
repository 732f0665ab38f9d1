"""Pictures of the letter keyboard: the key tile of its letter keys."""

from art import draw as d
from art.picture import Picture


def _letter_key(ctx, w, h):
    d.soft_shadow(ctx, lambda c: d.rounded_rect(c, 8, 8, w - 16, h - 16, 22), dy=3.0, spread=5.0, alpha=0.25)
    # The key's side, seen below its face.
    d.rounded_rect(ctx, 8, 16, w - 16, h - 24, 22)
    d.fill_round(ctx, d.darker(d.SAND, 0.18))
    d.rounded_rect(ctx, 8, 8, w - 16, h - 26, 22)
    ctx.set_source(d.vertical_gradient(8, h - 18, d.CREAM, d.SAND))
    ctx.fill()
    d.gloss(ctx, 18, 14, w - 36, (h - 40) * 0.35, 14, alpha=0.35)


COLLECTION_SPRITES = {
    "FrameCollection": [
        Picture("letterKey", 128, 128, _letter_key, "key of the letter keyboard: a cream rounded tile",
                border=(40, 40, 40, 40)),
    ],
}
