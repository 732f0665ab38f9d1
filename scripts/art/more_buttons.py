"""Pictures of the buttons, toggles and timers: the old-look button body, its shadow and the
background disc of a countdown ring."""

from art import draw as d
from art.picture import Picture


def _old_button_body(ctx, w, h):
    d.rounded_rect(ctx, 4, 4, w - 8, h - 8, (h - 8) / 2)
    d.fill_round(ctx, d.WHITE)
    d.gloss(ctx, 10, 8, w - 20, (h - 16) * 0.45, (h - 16) * 0.22)


def _shadow(ctx, w, h):
    d.rounded_rect(ctx, 8, 8, w - 16, h - 16, (h - 16) / 2)
    d.fill_round(ctx, d.WHITE, soften=6.0)


def _timer_fon(ctx, w, h):
    d.circle(ctx, w / 2, h / 2, min(w, h) / 2 - 2)
    d.fill_round(ctx, d.WHITE)


COLLECTION_SPRITES = {
    "ButtonIconCollection": [
        Picture("button", 128, 128, _old_button_body, "button body, old look: a glossy pill",
                border=(60, 60, 60, 60), tinted=True),
        Picture("shadow", 128, 128, _shadow, "soft pill under an old-look button",
                border=(60, 60, 60, 60), tinted=True),
        Picture("timerFon", 128, 128, _timer_fon, "disc behind a countdown ring", tinted=True),
    ],
}
