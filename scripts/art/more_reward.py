"""Pictures of the reward screens: the two reward characters (the girl Lirra and the boy Bodo),
each glad (arms up, big smile) and sad (arms down, a small frown), standing with their feet on
the picture's lower edge so that they can stand on a panel."""

import math

from art import draw as d
from art.picture import Picture

SKIN = d._hex("F3C9A0")
CHEEK = d._hex("F59A8B")


def _ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def _character(girl, glad):
    hair = d.BARK if girl else d.INK
    shirt = d.ROSE if girl else d.SKY
    trousers = d.PLUM if girl else d.LEAF

    def paint(ctx, w, h):
        cx = w / 2
        ground = h
        ctx.set_line_cap(1)  # round
        # legs
        d.rgba(ctx, trousers)
        ctx.set_line_width(w * 0.075)
        for side in (-1, 1):
            ctx.move_to(cx + side * w * 0.06, ground - h * 0.30)
            ctx.line_to(cx + side * w * 0.07, ground - h * 0.04)
            ctx.stroke()
        # shoes
        d.rgba(ctx, d.INK)
        for side in (-1, 1):
            _ellipse(ctx, cx + side * w * 0.085, ground - h * 0.03, w * 0.06, h * 0.028)
            ctx.fill()
        # body: a dress for the girl, a shirt for the boy
        d.rgba(ctx, shirt)
        if girl:
            ctx.move_to(cx - w * 0.09, ground - h * 0.56)
            ctx.line_to(cx + w * 0.09, ground - h * 0.56)
            ctx.line_to(cx + w * 0.17, ground - h * 0.26)
            ctx.line_to(cx - w * 0.17, ground - h * 0.26)
            ctx.close_path()
        else:
            d.rounded_rect(ctx, cx - w * 0.12, ground - h * 0.57, w * 0.24, h * 0.30, w * 0.05)
        ctx.fill()
        # arms: up when glad, down when sad
        d.rgba(ctx, SKIN)
        ctx.set_line_width(w * 0.055)
        for side in (-1, 1):
            ctx.move_to(cx + side * w * 0.10, ground - h * 0.52)
            if glad:
                ctx.line_to(cx + side * w * 0.27, ground - h * 0.74)
            else:
                ctx.line_to(cx + side * w * 0.17, ground - h * 0.30)
            ctx.stroke()
        for side in (-1, 1):
            hx, hy = (cx + side * w * 0.28, ground - h * 0.76) if glad else (cx + side * w * 0.175, ground - h * 0.28)
            d.circle(ctx, hx, hy, w * 0.035)
            ctx.fill()
        # head
        hy = ground - h * 0.72
        r = w * 0.16
        d.rgba(ctx, hair)
        if girl:
            for side in (-1, 1):
                _ellipse(ctx, cx + side * r * 0.95, hy + r * 0.35, r * 0.32, r * 0.62)
                ctx.fill()
        d.circle(ctx, cx, hy - r * 0.08, r * 1.04)
        ctx.fill()
        d.rgba(ctx, SKIN)
        d.circle(ctx, cx, hy + r * 0.05, r * 0.9)
        ctx.fill()
        d.rgba(ctx, hair)
        _ellipse(ctx, cx - r * 0.05, hy - r * 0.62, r * 0.85, r * 0.33)
        ctx.fill()
        if girl:
            d.rgba(ctx, d.CORAL)
            d.heart(ctx, cx + r * 0.75, hy - r * 0.7, r * 0.45)
            ctx.fill()
        # face
        d.rgba(ctx, d.INK)
        for side in (-1, 1):
            _ellipse(ctx, cx + side * r * 0.35, hy - r * 0.02, r * 0.09, r * (0.13 if glad else 0.09))
            ctx.fill()
        d.rgba(ctx, CHEEK, 0.6)
        for side in (-1, 1):
            d.circle(ctx, cx + side * r * 0.58, hy + r * 0.28, r * 0.13)
            ctx.fill()
        d.rgba(ctx, d.INK)
        ctx.set_line_width(r * 0.1)
        if glad:
            ctx.arc(cx, hy + r * 0.22, r * 0.34, math.radians(20), math.radians(160))
        else:
            ctx.arc_negative(cx, hy + r * 0.62, r * 0.28, math.radians(-30), math.radians(-150))
        ctx.stroke()
        if not glad:
            d.rgba(ctx, d.SKY, 0.85)
            _ellipse(ctx, cx + r * 0.38, hy + r * 0.25, r * 0.06, r * 0.1)
            ctx.fill()

    return paint


COLLECTION_SPRITES = {
    "Icon1Collection": [
        Picture("Lirra_glad", 250, 250, _character(True, True), "reward girl, glad: arms up, smiling"),
        Picture("Lirra_sad", 250, 250, _character(True, False), "reward girl, sad: arms down, a tear"),
        Picture("Bodo_glad", 250, 250, _character(False, True), "reward boy, glad: arms up, smiling"),
        Picture("Bodo_sad", 250, 250, _character(False, False), "reward boy, sad: arms down, a tear"),
    ],
}
