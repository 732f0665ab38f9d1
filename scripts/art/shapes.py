"""Drawings shared by several pictures: panels, stars, medals, gems, faces."""

import math

import cairo

from . import draw as d


def white_panel(radius, inset=0.0, stroke=0.0):
    """A white rounded rectangle filling the picture (an outline of `stroke` px when > 0)."""

    def paint(ctx, w, h):
        if stroke > 0:
            edge = inset + stroke / 2
            d.rounded_rect(ctx, edge, edge, w - 2 * edge, h - 2 * edge, radius)
            d.rgba(ctx, d.WHITE)
            ctx.set_line_width(stroke)
            ctx.stroke()
        else:
            d.rounded_rect(ctx, inset, inset, w - 2 * inset, h - 2 * inset, radius)
            d.fill_round(ctx, d.WHITE)

    return paint


def white_circle(ratio=0.5, ring=0.0):
    def paint(ctx, w, h):
        r = min(w, h) * ratio
        if ring > 0:
            d.circle(ctx, w / 2, h / 2, r - ring / 2)
            d.rgba(ctx, d.WHITE)
            ctx.set_line_width(ring)
            ctx.stroke()
        else:
            d.circle(ctx, w / 2, h / 2, r)
            d.fill_round(ctx, d.WHITE)

    return paint


def white_glyph(icon, scale=0.86):
    def paint(ctx, w, h):
        d.glyph(ctx, icon, w / 2, h / 2, min(w, h) * scale)

    return paint


def gold_star(ctx, cx, cy, r, body=d.SUN, rim=d.GOLD, shadow=True):
    """A plump star with a rim, a shine and a soft shadow."""
    if shadow:
        d.soft_shadow(ctx, lambda c: d.star(c, cx, cy, r * 0.92, r * 0.48), dy=r * 0.06, spread=r * 0.08)
    d.star(ctx, cx, cy, r * 0.92, r * 0.48)
    d.fill_round(ctx, rim, soften=r * 0.16)
    d.star(ctx, cx, cy, r * 0.78, r * 0.41)
    d.fill_round(ctx, body, soften=r * 0.1)
    ctx.save()
    d.star(ctx, cx, cy, r * 0.78, r * 0.41)
    ctx.clip()
    d.circle(ctx, cx - r * 0.2, cy - r * 0.55, r * 0.5)
    d.rgba(ctx, d.WHITE, 0.35)
    ctx.fill()
    ctx.restore()


def gem(ctx, cx, cy, w, h, body=d.SKY):
    """A faceted gem with a light crown and a darker pavilion."""
    d.soft_shadow(ctx, lambda c: d.diamond(c, cx, cy, w, h), dy=h * 0.04, spread=h * 0.05)
    d.diamond(ctx, cx, cy, w, h)
    d.fill_round(ctx, d.darker(body, 0.1), soften=w * 0.06)
    top, girdle, tip = cy - h * 0.42, cy - h * 0.12, cy + h * 0.5
    facets = [
        ((cx - w * 0.28, top), (cx, top), (cx - w * 0.14, girdle), d.lighter(body, 0.55)),
        ((cx, top), (cx + w * 0.28, top), (cx + w * 0.14, girdle), d.lighter(body, 0.35)),
        ((cx - w * 0.5, girdle), (cx - w * 0.14, girdle), (cx, tip), d.lighter(body, 0.15)),
        ((cx + w * 0.14, girdle), (cx + w * 0.5, girdle), (cx, tip), d.darker(body, 0.12)),
    ]
    for a, b, c, colour in facets:
        ctx.move_to(*a)
        ctx.line_to(*b)
        ctx.line_to(*c)
        ctx.close_path()
        d.fill_round(ctx, colour)
    d.circle(ctx, cx - w * 0.16, cy - h * 0.3, w * 0.05)
    d.rgba(ctx, d.WHITE, 0.9)
    ctx.fill()


def medal(ctx, w, h, colour, icon, ring=d.WHITE):
    """A round badge: a coloured disc with a light rim and a white icon."""
    cx, cy, r = w / 2, h / 2, min(w, h) * 0.44
    d.soft_shadow(ctx, lambda c: d.circle(c, cx, cy, r), dy=r * 0.06, spread=r * 0.08)
    d.circle(ctx, cx, cy, r)
    d.fill_round(ctx, ring)
    d.circle(ctx, cx, cy, r * 0.86)
    ctx.set_source(d.vertical_gradient(cy - r, cy + r, d.lighter(colour, 0.2), d.darker(colour, 0.08)))
    ctx.fill()
    d.glyph(ctx, icon, cx, cy, r * 1.1, d.WHITE)


def face(ctx, cx, cy, r, eyes="dots", mouth="smile", cheeks=False, skin=d.SUN):
    """A round face: eyes and mouth by name, drawn in ink on a sunny disc."""
    d.soft_shadow(ctx, lambda c: d.circle(c, cx, cy, r), dy=r * 0.05, spread=r * 0.06)
    d.circle(ctx, cx, cy, r)
    ctx.set_source(d.vertical_gradient(cy - r, cy + r, d.lighter(skin, 0.25), d.mix(skin, d.ORANGE, 0.35)))
    ctx.fill()
    ink = d.INK
    ex, ey, es = r * 0.36, cy - r * 0.18, r * 0.13
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_width(r * 0.11)
    for side in (-1, 1):
        x = cx + side * ex
        kind = eyes if isinstance(eyes, str) else eyes[0 if side < 0 else 1]
        d.rgba(ctx, ink)
        if kind == "dots":
            d.circle(ctx, x, ey, es)
            ctx.fill()
        elif kind == "happy":  # closed, curved up
            ctx.arc(x, ey + es * 0.6, es * 1.2, math.pi * 1.15, math.pi * 1.85)
            ctx.stroke()
        elif kind == "wink":
            ctx.move_to(x - es * 1.1, ey)
            ctx.line_to(x + es * 1.1, ey)
            ctx.stroke()
        elif kind == "squint":  # > <
            ctx.move_to(x - side * es * 1.1, ey - es)
            ctx.line_to(x + side * es * 0.9, ey)
            ctx.line_to(x - side * es * 1.1, ey + es)
            ctx.stroke()
        elif kind == "wide":
            d.circle(ctx, x, ey, es * 1.7)
            d.fill_round(ctx, d.WHITE)
            d.rgba(ctx, ink)
            d.circle(ctx, x, ey, es * 0.8)
            ctx.fill()
        elif kind == "heart":
            d.heart(ctx, x, ey, es * 3.2)
            d.fill_round(ctx, d.CORAL)
        elif kind == "star":
            d.star(ctx, x, ey, es * 1.9, es * 0.9)
            d.fill_round(ctx, d.GOLD, soften=es * 0.3)
        elif kind == "roll":
            d.circle(ctx, x, ey, es * 1.6)
            d.fill_round(ctx, d.WHITE)
            d.rgba(ctx, ink)
            d.circle(ctx, x, ey - es * 0.8, es * 0.7)
            ctx.fill()
        elif kind == "cross":
            for s in (-1, 1):
                ctx.move_to(x - es, ey - s * es)
                ctx.line_to(x + es, ey + s * es)
            ctx.stroke()
        elif kind == "closed":
            ctx.arc(x, ey - es * 0.4, es * 1.1, math.pi * 0.15, math.pi * 0.85)
            ctx.stroke()
        elif kind == "angry":
            d.circle(ctx, x, ey + es * 0.3, es)
            ctx.fill()
            ctx.move_to(x - side * es * 1.4, ey - es * 1.8)
            ctx.line_to(x + side * es * 1.2, ey - es * 0.8)
            ctx.stroke()
        elif kind == "glasses":
            d.rounded_rect(ctx, x - es * 2.2, ey - es * 1.4, es * 4.4, es * 2.6, es)
            ctx.fill()
        elif kind == "monocle":
            d.circle(ctx, x, ey, es * 0.9)
            ctx.fill()
            if side > 0:
                d.circle(ctx, x, ey, es * 2.1)
                ctx.set_line_width(r * 0.07)
                ctx.stroke()
                ctx.set_line_width(r * 0.11)
    if eyes == "glasses":
        ctx.move_to(cx - ex + es * 2.2, ey)
        ctx.line_to(cx + ex - es * 2.2, ey)
        ctx.stroke()
    my = cy + r * 0.28
    mw = r * 0.42
    d.rgba(ctx, ink)
    if mouth == "smile":
        ctx.arc(cx, my - r * 0.22, r * 0.4, math.pi * 0.2, math.pi * 0.8)
        ctx.stroke()
    elif mouth == "grin":  # open smile
        ctx.move_to(cx - mw, my - r * 0.08)
        ctx.curve_to(cx - mw, my + r * 0.45, cx + mw, my + r * 0.45, cx + mw, my - r * 0.08)
        ctx.close_path()
        d.fill_round(ctx, ink, soften=r * 0.05)
        ctx.move_to(cx - mw * 0.55, my + r * 0.2)
        ctx.curve_to(cx - mw * 0.3, my + r * 0.1, cx + mw * 0.3, my + r * 0.1, cx + mw * 0.55, my + r * 0.2)
        ctx.curve_to(cx + mw * 0.3, my + r * 0.3, cx - mw * 0.3, my + r * 0.3, cx - mw * 0.55, my + r * 0.2)
        d.fill_round(ctx, d.CORAL)
    elif mouth == "teeth":
        d.rounded_rect(ctx, cx - mw, my - r * 0.08, mw * 2, r * 0.26, r * 0.1)
        d.fill_round(ctx, d.WHITE)
        d.rounded_rect(ctx, cx - mw, my - r * 0.08, mw * 2, r * 0.26, r * 0.1)
        d.rgba(ctx, ink)
        ctx.set_line_width(r * 0.06)
        ctx.stroke()
        ctx.set_line_width(r * 0.11)
    elif mouth == "flat":
        ctx.move_to(cx - mw * 0.7, my + r * 0.05)
        ctx.line_to(cx + mw * 0.7, my + r * 0.05)
        ctx.stroke()
    elif mouth == "frown":
        ctx.arc(cx, my + r * 0.3, r * 0.3, math.pi * 1.2, math.pi * 1.8)
        ctx.stroke()
    elif mouth == "o":
        ctx.save()
        ctx.translate(cx, my + r * 0.08)
        ctx.scale(1.0, 1.3)
        d.circle(ctx, 0, 0, r * 0.13)
        ctx.restore()
        ctx.fill()
    elif mouth == "scream":
        ctx.save()
        ctx.translate(cx, my + r * 0.1)
        ctx.scale(1.0, 1.5)
        d.circle(ctx, 0, 0, r * 0.18)
        ctx.restore()
        ctx.fill()
    elif mouth == "kiss":
        ctx.arc(cx, my - r * 0.02, r * 0.08, -math.pi / 2, math.pi / 2)
        ctx.arc(cx, my + r * 0.14, r * 0.08, -math.pi / 2, math.pi / 2)
        ctx.stroke()
        d.heart(ctx, cx + r * 0.5, my - r * 0.05, r * 0.3)
        d.fill_round(ctx, d.CORAL)
    elif mouth == "tongue":
        ctx.arc(cx, my - r * 0.15, r * 0.36, math.pi * 0.15, math.pi * 0.85)
        ctx.stroke()
        d.rounded_rect(ctx, cx - r * 0.12, my + r * 0.1, r * 0.24, r * 0.26, r * 0.12)
        d.fill_round(ctx, d.CORAL)
    elif mouth == "wave":
        ctx.move_to(cx - mw, my + r * 0.08)
        ctx.curve_to(cx - mw * 0.5, my - r * 0.08, cx - mw * 0.2, my + r * 0.2, cx, my + r * 0.06)
        ctx.curve_to(cx + mw * 0.2, my - r * 0.08, cx + mw * 0.5, my + r * 0.2, cx + mw, my + r * 0.04)
        ctx.stroke()
    elif mouth == "smirk":
        ctx.move_to(cx - mw * 0.6, my + r * 0.08)
        ctx.curve_to(cx, my + r * 0.14, cx + mw * 0.5, my + r * 0.05, cx + mw * 0.8, my - r * 0.1)
        ctx.stroke()
    elif mouth == "yawn":
        ctx.save()
        ctx.translate(cx, my + r * 0.1)
        ctx.scale(1.2, 1.0)
        d.circle(ctx, 0, 0, r * 0.2)
        ctx.restore()
        ctx.fill()
    if cheeks:
        for side in (-1, 1):
            d.circle(ctx, cx + side * r * 0.58, cy + r * 0.2, r * 0.13)
            d.rgba(ctx, d.CORAL, 0.35)
            ctx.fill()
