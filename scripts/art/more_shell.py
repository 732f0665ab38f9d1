"""Pictures of the shell's own screens: the welcome-back scene's glow and sparkle ring, and the
social-network marks of the info menu (white, tinted in code, in the icon frame collection)."""

import math

from art import draw as d
from art.picture import Picture


def _glow(ctx, w, h):
    cx, cy = w / 2, h / 2
    r = w * 0.5
    rays = 16
    for i in range(rays):
        a0 = 2 * math.pi * i / rays
        a1 = a0 + math.pi / rays * 0.9
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, r, a0, a1)
        ctx.close_path()
    ctx.set_source(d.radial_glow(cx, cy, r, d.SUN, 0.55))
    ctx.fill()
    d.circle(ctx, cx, cy, r * 0.42)
    ctx.set_source(d.radial_glow(cx, cy, r * 0.42, d.WHITE, 0.6))
    ctx.fill()


def _dots(ctx, w, h):
    cx, cy = w / 2, h / 2
    for ring, count, size in ((0.30, 10, 9.0), (0.40, 14, 7.0), (0.47, 18, 5.0)):
        for i in range(count):
            a = 2 * math.pi * (i + ring) / count
            x = cx + math.cos(a) * w * ring
            y = cy + math.sin(a) * h * ring
            d.star(ctx, x, y, size * 1.6, size * 0.6, points=4, turn=a)
            d.fill_round(ctx, d.CREAM, 0.9)


def _mark(draw_inside):
    def paint(ctx, w, h):
        d.rounded_rect(ctx, 8, 8, w - 16, h - 16, w * 0.22)
        d.rgba(ctx, d.WHITE)
        ctx.set_line_width(7)
        ctx.stroke()
        draw_inside(ctx, w, h)
    return paint


def _letter(text):
    return _mark(lambda ctx, w, h: d.label(ctx, text, w / 2, h / 2, h * 0.46))


def _glyph(name):
    return _mark(lambda ctx, w, h: d.glyph(ctx, name, w / 2, h / 2, h * 0.56))


TEXTURES = [
    Picture("welcome_glow", 512, 512, _glow, "welcome-back glow: golden rays round a bright middle"),
    Picture("welcome_dots", 512, 512, _dots, "welcome-back sparkles: three rings of small cream stars"),
]

COLLECTION_SPRITES = {
    "FrameCollection": [
        Picture("facebook", 128, 128, _letter("f"), "social mark: the letter f in a rounded frame", tinted=True),
        Picture("instagram", 128, 128, _glyph("photo_camera"), "social mark: a camera in a rounded frame",
                tinted=True),
        Picture("youtube", 128, 128, _glyph("play_arrow"), "social mark: a play triangle in a rounded frame",
                tinted=True),
        Picture("vk", 128, 128, _letter("vk"), "social mark: the letters vk in a rounded frame", tinted=True),
    ],
}
