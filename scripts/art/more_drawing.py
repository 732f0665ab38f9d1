"""Pictures of the drawing screens: the draw panel's tool icons (each drawing tool also in a magic
form with a sparkle), the paint drop of the strip and the rainbow of the magic paint, and the dot of
the dot-to-dot task."""

import math

from art import draw as d
from art import shapes
from art.picture import Picture

TOOLS = (
    ("tool_pencil", "edit", "pencil"),
    ("tool_brush", "brush", "brush"),
    ("tool_bucket", "format_color_fill", "fill bucket"),
    ("tool_pick", "colorize", "colour pick pipette"),
    ("tool_marker", "border_color", "marker"),
)


def _magic(icon):
    def paint(ctx, w, h):
        d.glyph(ctx, icon, w * 0.44, h * 0.56, min(w, h) * 0.74)
        # A four-point sparkle at the top right tells the magic colour.
        cx, cy, r = w * 0.8, h * 0.2, w * 0.16
        ctx.move_to(cx, cy - r)
        for k in range(1, 8):
            rr = r if k % 2 == 0 else r * 0.32
            a = -math.pi / 2 + k * math.pi / 4
            ctx.line_to(cx + rr * math.cos(a), cy + rr * math.sin(a))
        ctx.close_path()
        d.fill_round(ctx, d.WHITE)

    return paint


def _paint_drop(ctx, w, h):
    # A round blob of paint with a shine, white so the strip tints it with its colour.
    d.circle(ctx, w / 2, h / 2, w * 0.42)
    d.fill_round(ctx, d.WHITE)


def _rainbow_drop(ctx, w, h):
    colours = (d.CORAL, d.ORANGE, d.SUN, d.LEAF, d.SKY, d.PLUM)
    cx, cy, r = w / 2, h / 2, w * 0.42
    step = 2 * math.pi / len(colours)
    for k, colour in enumerate(colours):
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, r, -math.pi / 2 + k * step, -math.pi / 2 + (k + 1) * step)
        ctx.close_path()
        d.fill_round(ctx, colour, soften=0)
    d.circle(ctx, cx, cy, r * 0.34)
    d.fill_round(ctx, d.WHITE)
    d.glyph(ctx, "auto_fix_high", cx, cy, r * 0.56, d.PLUM)


def _dot(ctx, w, h):
    d.circle(ctx, w / 2, h / 2, w * 0.4)
    d.fill_round(ctx, d.WHITE)


COLLECTION_SPRITES = {
    "ButtonIconCollection": [
        *[Picture(name, 128, 128, shapes.white_glyph(icon), what, tinted=True) for name, icon, what in TOOLS],
        *[Picture(name + "Magic", 128, 128, _magic(icon), what + " with the magic sparkle", tinted=True)
          for name, icon, what in TOOLS if name != "tool_brush"],
        Picture("tool_zoomIn", 128, 128, shapes.white_glyph("zoom_in"), "zoom in", tinted=True),
        Picture("tool_zoomOut", 128, 128, shapes.white_glyph("zoom_out"), "zoom out", tinted=True),
        Picture("tool_undo", 128, 128, shapes.white_glyph("undo"), "undo arrow", tinted=True),
        Picture("dots", 128, 128, shapes.white_glyph("more_horiz"), "three dots of the open tool menu", tinted=True),
        Picture("paint_drop", 96, 96, _paint_drop, "paint of the draw panel's strip", tinted=True),
        Picture("paint_selector", 128, 128, shapes.white_circle(0.46, 12), "ring round the chosen paint", tinted=True),
        Picture("paint_magic", 96, 96, _rainbow_drop, "magic paint: a rainbow disc with a wand"),
        Picture("drawing_dot", 64, 64, _dot, "dot of the dot-to-dot task", tinted=True),
    ],
}
