"""Pictures of the picture-sharing dialog: an envelope in three layers drawn in one frame, so
that laid over each other they show it open (back and front) or closed (front and flap). The
painted picture drops between the back and the front."""

from art import draw as d
from art.picture import Picture

W, H = 256, 192
PAPER = d.CREAM
EDGE = d.darker(d.SAND, 0.2)


def _outline(ctx):
    d.rgba(ctx, EDGE)
    ctx.set_line_width(5)
    ctx.set_line_join(1)
    ctx.stroke()


def _env_back(ctx, w, h):
    """The envelope's inside with its flap folded up."""
    d.rgba(ctx, d.darker(d.SAND, 0.08))
    d.rounded_rect(ctx, 8, h * 0.3, w - 16, h * 0.66, 12)
    ctx.fill_preserve()
    _outline(ctx)
    ctx.move_to(10, h * 0.32)
    ctx.line_to(w / 2, 6)
    ctx.line_to(w - 10, h * 0.32)
    ctx.close_path()
    d.rgba(ctx, d.SAND)
    ctx.fill_preserve()
    _outline(ctx)


def _env_front(ctx, w, h):
    """The front pocket: two side folds and the bottom fold meeting in the middle."""
    ctx.move_to(10, h * 0.34)
    ctx.line_to(w / 2, h * 0.68)
    ctx.line_to(w - 10, h * 0.34)
    ctx.line_to(w - 10, h - 16)
    ctx.curve_to(w - 10, h - 8, w - 14, h - 6, w - 22, h - 6)
    ctx.line_to(22, h - 6)
    ctx.curve_to(14, h - 6, 10, h - 8, 10, h - 16)
    ctx.close_path()
    d.rgba(ctx, PAPER)
    ctx.fill_preserve()
    _outline(ctx)
    ctx.move_to(12, h - 10)
    ctx.line_to(w * 0.42, h * 0.6)
    ctx.move_to(w - 12, h - 10)
    ctx.line_to(w * 0.58, h * 0.6)
    d.rgba(ctx, EDGE, 0.6)
    ctx.set_line_width(3)
    ctx.stroke()


def _env_ang(ctx, w, h):
    """The closed flap, pointing down, with a red heart seal."""
    ctx.move_to(10, h * 0.32)
    ctx.line_to(w / 2, h * 0.72)
    ctx.line_to(w - 10, h * 0.32)
    ctx.close_path()
    d.rgba(ctx, d.lighter(d.SAND, 0.3))
    ctx.fill_preserve()
    _outline(ctx)
    d.heart(ctx, w / 2, h * 0.64, 34)
    d.rgba(ctx, d.CORAL)
    ctx.fill()


TEXTURES = [
    Picture("env_back", W, H, _env_back, "sharing envelope: the inside with the flap folded up"),
    Picture("env_front", W, H, _env_front, "sharing envelope: the front pocket"),
    Picture("env_ang", W, H, _env_ang, "sharing envelope: the closed flap with a heart seal"),
]
