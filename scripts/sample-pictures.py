#!/usr/bin/python3
"""Draws the sample catalogue's own pictures that no clip-art file gives, into
sample-content/art/: the phone of the rate and share lessons and the hand that holds it, each
drawn on the canvas the scenes lay it out on (the hand's canvas is centred 160 right and 189
below the phone's centre), the laboratory's banner, a board wide enough for its caption, and
David's five smooth stones, as neither art package has a picture of plain stones; so
build-content.py packs them uncropped. Every run gives the same bytes.

Usage: sample-pictures.py
"""

import math
import sys
from pathlib import Path

sys.dont_write_bytecode = True
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import cairo  # noqa: E402

from art import draw as d  # noqa: E402
from art import png  # noqa: E402

OUT = HERE.parent / "sample-content" / "art"
PHONE_W, PHONE_H = 460, 853
HAND_W, HAND_H = 1047, 1077
BANNER_W, BANNER_H = 560, 150
STONES_W, STONES_H = 800, 440
# The five stones as (centre x, centre y, half width, half height, tilt in degrees, colour),
# back row first so the front ones overlap it; flat ovals, as pebbles worn by a stream are.
STONES = (
    (255, 150, 135, 80, -12, "A39E97"),
    (545, 145, 140, 84, 9, "C2B6A3"),
    (130, 305, 112, 68, 8, "B5A89A"),
    (400, 310, 150, 88, -4, "8F9A9E"),
    (668, 312, 118, 72, -10, "A8927C"),
)


def phone(ctx, w, h):
    """A rounded phone with a light screen, a speaker slot and a home button."""
    d.rounded_rect(ctx, 6, 6, w - 12, h - 12, 60)
    d.rgba(ctx, d.INK)
    ctx.fill()
    d.rounded_rect(ctx, 28, 90, w - 56, h - 200, 18)
    d.rgba(ctx, d.CREAM)
    ctx.fill()
    d.rounded_rect(ctx, w / 2 - 50, 44, 100, 14, 7)
    d.rgba(ctx, d.STONE)
    ctx.fill()
    d.circle(ctx, w / 2, h - 58, 30)
    d.rgba(ctx, d.STONE)
    ctx.set_line_width(6)
    ctx.stroke()


def hand(ctx, w, h):
    """A child's hand holding the phone from below: the palm under its lower edge, the thumb
    over its right side and the fingertips on its left side."""
    # The phone's box on this canvas.
    px = w / 2 - 160 - PHONE_W / 2
    py = h / 2 - 189 - PHONE_H / 2
    skin = d._hex("F3C9A0")
    edge = d.darker(skin, 0.3)

    def shape(draw):
        draw()
        d.rgba(ctx, skin)
        ctx.fill_preserve()
        d.rgba(ctx, edge)
        ctx.set_line_width(6)
        ctx.stroke()

    # Fingertips on the left edge, one above the other.
    for i in range(4):
        y = py + PHONE_H * 0.55 + i * 62
        shape(lambda y=y: d.rounded_rect(ctx, px - 38, y, 70, 54, 26))
    # Palm and wrist below and to the right of the phone.
    def palm():
        ctx.move_to(px + 20, py + PHONE_H - 30)
        ctx.curve_to(px + 60, py + PHONE_H + 120, px + PHONE_W + 40, py + PHONE_H + 150, px + PHONE_W + 120, py + PHONE_H + 60)
        ctx.line_to(px + PHONE_W + 330, py + PHONE_H + 330)
        ctx.line_to(px + PHONE_W + 160, h + 10)
        ctx.line_to(px + 120, h + 10)
        ctx.curve_to(px - 10, py + PHONE_H + 150, px - 20, py + PHONE_H + 20, px + 20, py + PHONE_H - 30)
        ctx.close_path()
    shape(palm)
    # The thumb over the right edge.
    def thumb():
        ctx.save()
        ctx.translate(px + PHONE_W + 60, py + PHONE_H + 40)
        ctx.rotate(math.radians(160))
        d.rounded_rect(ctx, -46, 0, 92, 250, 46)
        ctx.restore()
    shape(thumb)


def banner(ctx, w, h):
    """A rounded wooden board with a light panel, on which the scene writes its caption."""
    d.rounded_rect(ctx, 6, 6, w - 12, h - 12, 36)
    d.rgba(ctx, d.WOOD)
    ctx.fill_preserve()
    d.rgba(ctx, d.darker(d.WOOD, 0.3))
    ctx.set_line_width(8)
    ctx.stroke()
    d.rounded_rect(ctx, 26, 24, w - 52, h - 48, 24)
    d.rgba(ctx, d.CREAM)
    ctx.fill()


def stones(ctx, w, h):
    """Five smooth, rounded stones in a small heap, each shaded from a light upper left and
    with a soft shadow under it."""
    for cx, cy, rx, ry, tilt, colour in STONES:
        base = d._hex(colour)

        def oval(c, cx=cx, cy=cy, rx=rx, ry=ry, tilt=tilt):
            c.save()
            c.translate(cx, cy)
            c.rotate(math.radians(tilt))
            c.scale(rx, ry)
            c.arc(0, 0, 1, 0, 2 * math.pi)
            c.restore()

        d.soft_shadow(ctx, oval, dy=14, spread=14, alpha=0.3)
        oval(ctx)
        shade = cairo.RadialGradient(cx - rx * 0.35, cy - ry * 0.45, 0, cx, cy, max(rx, ry) * 1.1)
        for stop, tone in ((0.0, d.lighter(base, 0.55)), (0.55, base), (1.0, d.darker(base, 0.35))):
            shade.add_color_stop_rgb(stop, *tone)
        ctx.set_source(shade)
        ctx.fill_preserve()
        d.rgba(ctx, d.darker(base, 0.5))
        ctx.set_line_width(5)
        ctx.stroke()


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, w, h, paint in (("phone", PHONE_W, PHONE_H, phone), ("phone_hand", HAND_W, HAND_H, hand),
                              ("lab_banner", BANNER_W, BANNER_H, banner), ("stones", STONES_W, STONES_H, stones)):
        surface = png.new_surface(w, h)
        paint(cairo.Context(surface), w, h)
        surface.flush()
        png.write(surface, OUT / (name + ".png"))
        print("sample-content/art/%s.png: %d x %d" % (name, w, h))


if __name__ == "__main__":
    main()
