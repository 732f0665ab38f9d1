"""Pictures of the dialogs and the wheel picker: the wheel's frame with a clear middle, its aim
arrows, and the games-service badge of the dialog icons."""

import cairo

from art import draw as d
from art import shapes
from art.picture import Picture


def _wheel_frame(ctx, w, h):
    # The outer corners are filled so that the square ends of the drum behind stay hidden.
    ctx.rectangle(0, 0, w, h)
    d.rounded_rect(ctx, 6, 6, w - 12, h - 12, 30)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    d.rgba(ctx, d.WHITE)
    ctx.fill()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    d.rounded_rect(ctx, 6, 6, w - 12, h - 12, 30)
    ctx.set_line_width(10)
    ctx.stroke()


def _frame_arrow(ctx, w, h):
    ctx.move_to(w * 0.1, h * 0.15)
    ctx.line_to(w * 0.9, h * 0.15)
    ctx.line_to(w * 0.5, h * 0.85)
    ctx.close_path()
    d.fill_round(ctx, d.WHITE)


COLLECTION_SPRITES = {
    "ButtonIconCollection": [
        Picture("wheel_frame", 128, 128, _wheel_frame, "wheel picker frame, clear inside, square outer corners",
                border=(40, 40, 40, 40), tinted=True),
        Picture("frame_arrow", 64, 64, _frame_arrow, "aim arrow of the wheel picker, pointing down",
                tinted=True),
    ],
    "Icon1Collection": [
        Picture("icon-google", 128, 128, lambda ctx, w, h: shapes.medal(ctx, w, h, d.SKY, "sports_esports"),
                "blue games-service badge"),
    ],
}
