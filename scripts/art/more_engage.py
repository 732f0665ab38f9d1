"""Pictures of the first-run wizard's avatar step: round animal faces the child picks as
their avatar, each on a soft disc so that it reads on the wheel in any script's screen."""

import math

from art import draw as d
from art.more_reward import CHEEK, _ellipse
from art.picture import Picture


def _face(ctx, cx, cy, r, eye=d.INK):
    """Eyes with a highlight, rosy cheeks and a smile, common to every animal."""
    for side in (-1, 1):
        d.rgba(ctx, eye)
        _ellipse(ctx, cx + side * r * 0.32, cy - r * 0.08, r * 0.09, r * 0.12)
        ctx.fill()
        d.rgba(ctx, d.WHITE)
        d.circle(ctx, cx + side * r * 0.32 + r * 0.03, cy - r * 0.12, r * 0.035)
        ctx.fill()
    d.rgba(ctx, CHEEK, 0.55)
    for side in (-1, 1):
        d.circle(ctx, cx + side * r * 0.55, cy + r * 0.2, r * 0.12)
        ctx.fill()
    d.rgba(ctx, d.INK)
    ctx.set_line_width(r * 0.07)
    ctx.set_line_cap(1)
    ctx.arc(cx, cy + r * 0.18, r * 0.22, math.radians(25), math.radians(155))
    ctx.stroke()


def _disc(ctx, w, h, colour):
    d.soft_shadow(ctx, lambda c: d.circle(c, w / 2, h / 2, w * 0.46), dy=4, spread=6, alpha=0.18)
    d.rgba(ctx, d.lighter(colour, 0.55))
    d.circle(ctx, w / 2, h / 2, w * 0.46)
    ctx.fill()


def _lamb(ctx, w, h):
    cx, cy, r = w / 2, h * 0.54, w * 0.26
    _disc(ctx, w, h, d.MINT)
    d.rgba(ctx, d.CREAM)
    for i in range(9):
        a = math.radians(180 + i * 22.5)
        d.circle(ctx, cx + math.cos(a) * r * 1.0, cy + math.sin(a) * r * 0.95, r * 0.34)
        ctx.fill()
    d.rgba(ctx, d.SAND)
    for side in (-1, 1):
        _ellipse(ctx, cx + side * r * 1.05, cy - r * 0.05, r * 0.35, r * 0.18)
        ctx.fill()
    d.rgba(ctx, d.lighter(d.SAND, 0.4))
    _ellipse(ctx, cx, cy + r * 0.05, r * 0.8, r * 0.85)
    ctx.fill()
    _face(ctx, cx, cy + r * 0.05, r)


def _lion(ctx, w, h):
    cx, cy, r = w / 2, h * 0.52, w * 0.24
    _disc(ctx, w, h, d.SUN)
    d.rgba(ctx, d.ORANGE)
    for i in range(12):
        a = math.radians(i * 30)
        d.circle(ctx, cx + math.cos(a) * r * 1.05, cy + math.sin(a) * r * 1.05, r * 0.38)
        ctx.fill()
    d.rgba(ctx, d.GOLD)
    for side in (-1, 1):
        d.circle(ctx, cx + side * r * 0.7, cy - r * 0.72, r * 0.22)
        ctx.fill()
    d.rgba(ctx, d.SUN)
    d.circle(ctx, cx, cy, r * 0.92)
    ctx.fill()
    _face(ctx, cx, cy, r)
    d.rgba(ctx, d.BARK)
    _ellipse(ctx, cx, cy + r * 0.08, r * 0.12, r * 0.08)
    ctx.fill()


def _bear(ctx, w, h):
    cx, cy, r = w / 2, h * 0.54, w * 0.27
    _disc(ctx, w, h, d.SKY)
    d.rgba(ctx, d.BARK)
    for side in (-1, 1):
        d.circle(ctx, cx + side * r * 0.78, cy - r * 0.78, r * 0.32)
        ctx.fill()
    d.rgba(ctx, d.WOOD)
    for side in (-1, 1):
        d.circle(ctx, cx + side * r * 0.78, cy - r * 0.78, r * 0.17)
        ctx.fill()
    d.rgba(ctx, d.BARK)
    d.circle(ctx, cx, cy, r)
    ctx.fill()
    d.rgba(ctx, d.WOOD)
    _ellipse(ctx, cx, cy + r * 0.3, r * 0.45, r * 0.34)
    ctx.fill()
    _face(ctx, cx, cy, r)
    d.rgba(ctx, d.INK)
    _ellipse(ctx, cx, cy + r * 0.12, r * 0.13, r * 0.09)
    ctx.fill()


def _dove(ctx, w, h):
    cx, cy, r = w / 2, h * 0.54, w * 0.25
    _disc(ctx, w, h, d.PLUM)
    d.rgba(ctx, d.SILVER)
    for side in (-1, 1):
        _ellipse(ctx, cx + side * r * 1.0, cy + r * 0.2, r * 0.45, r * 0.7)
        ctx.fill()
    d.rgba(ctx, d.WHITE)
    d.circle(ctx, cx, cy, r)
    ctx.fill()
    d.rgba(ctx, d.WHITE)
    _ellipse(ctx, cx, cy - r * 1.0, r * 0.15, r * 0.25)
    ctx.fill()
    _face(ctx, cx, cy - r * 0.05, r)
    d.rgba(ctx, d.ORANGE)
    ctx.move_to(cx - r * 0.12, cy + r * 0.02)
    ctx.line_to(cx + r * 0.12, cy + r * 0.02)
    ctx.line_to(cx, cy + r * 0.16)
    ctx.close_path()
    ctx.fill()


# Resource folder -> pictures written there as <folder>/<name>.png.
FOLDER_PICTURES = {
    "Avatars": [
        Picture("lamb", 256, 256, _lamb, "avatar: a woolly lamb on a mint disc"),
        Picture("lion", 256, 256, _lion, "avatar: a lion with a golden mane"),
        Picture("bear", 256, 256, _bear, "avatar: a brown bear on a sky disc"),
        Picture("dove", 256, 256, _dove, "avatar: a white dove on a plum disc"),
    ],
}
