"""Pictures of the sample mini-game level "lost_sheep": the shepherd who runs and jumps, the
lost sheep he finds, apples and a heart to collect, the sheepfold gate at the end, the tile
atlas of the ground and the HUD. They go into the level's bundle (scripts/minigame_bundle.py),
not into the app's resources, so this module adds no TEXTURES. Sizes are sprite pixels: the
game shows 16 of them per world unit, a tile is 32."""

import math

from art import draw as d
from art.picture import Picture
from art.shapes import face, gold_star

TILE = 32


def _tiles(ctx, w, h):
    """Four tiles in a row: grass-topped earth, earth, a stone block, a wooden crate."""
    for i in range(4):
        x = i * TILE
        ctx.save()
        ctx.rectangle(x, 0, TILE, TILE)
        ctx.clip()
        if i in (0, 1):
            ctx.rectangle(x, 0, TILE, TILE)
            ctx.set_source(d.vertical_gradient(0, TILE, d.WOOD, d.BARK))
            ctx.fill()
            for k, (px, py) in enumerate(((6, 12), (20, 20), (12, 26), (26, 8))):
                d.circle(ctx, x + px, py, 2.2 + k % 2)
                d.fill_round(ctx, d.darker(d.BARK, 0.15))
            if i == 0:
                d.rounded_rect(ctx, x - 2, -6, TILE + 4, 16, 6)
                ctx.set_source(d.vertical_gradient(-6, 10, d.MINT, d.LEAF))
                ctx.fill()
        elif i == 2:
            d.rounded_rect(ctx, x + 1, 1, TILE - 2, TILE - 2, 7)
            ctx.set_source(d.vertical_gradient(0, TILE, d.SILVER, d.STONE))
            ctx.fill()
            d.gloss(ctx, x + 1, 1, TILE - 2, TILE - 2, 7)
        else:
            d.rounded_rect(ctx, x + 1, 1, TILE - 2, TILE - 2, 5)
            ctx.set_source(d.vertical_gradient(0, TILE, d.lighter(d.WOOD, 0.2), d.WOOD))
            ctx.fill()
            ctx.set_line_width(3)
            d.rgba(ctx, d.BARK)
            d.rounded_rect(ctx, x + 3, 3, TILE - 6, TILE - 6, 4)
            ctx.stroke()
            ctx.move_to(x + 5, 5)
            ctx.line_to(x + TILE - 5, TILE - 5)
            ctx.stroke()
        ctx.restore()


def _shepherd(step):
    """The shepherd with his staff; `step` 0..3 swings the legs for the walk."""

    def paint(ctx, w, h):
        swing = math.sin(step * math.pi / 2) * 7
        ctx.set_line_cap(1)
        ctx.set_line_width(7)
        for side in (-1, 1):
            d.rgba(ctx, d.BARK)
            ctx.move_to(w / 2 + side * 5, h * 0.68)
            ctx.line_to(w / 2 + side * 5 + side * swing, h - 5)
            ctx.stroke()
        d.rounded_rect(ctx, w * 0.22, h * 0.36, w * 0.56, h * 0.38, 10)
        ctx.set_source(d.vertical_gradient(h * 0.36, h * 0.74, d.lighter(d.SKY, 0.2), d.SKY))
        ctx.fill()
        ctx.set_line_width(3)
        d.rgba(ctx, d.BARK)
        ctx.move_to(w * 0.86, h * 0.2)
        ctx.line_to(w * 0.86, h - 4)
        ctx.stroke()
        ctx.arc(w * 0.80, h * 0.2, w * 0.06, math.pi, 2 * math.pi)
        ctx.stroke()
        face(ctx, w / 2, h * 0.24, w * 0.22, eyes="dots", mouth="smile", cheeks=True)
        d.rounded_rect(ctx, w * 0.26, h * 0.04, w * 0.48, h * 0.08, 4)
        d.fill_round(ctx, d.CORAL)

    return paint


def _sheep(ctx, w, h):
    d.soft_shadow(ctx, lambda c: d.rounded_rect(c, 4, h * 0.3, w - 8, h * 0.5, h * 0.24), alpha=0.18)
    for k in range(7):
        d.circle(ctx, 10 + k * (w - 20) / 6, h * 0.32 + (k % 2) * 4, h * 0.16)
        d.fill_round(ctx, d.CREAM)
    d.rounded_rect(ctx, 4, h * 0.3, w - 8, h * 0.45, h * 0.22)
    d.fill_round(ctx, d.WHITE)
    ctx.set_line_width(5)
    ctx.set_line_cap(1)
    d.rgba(ctx, d.INK)
    for x in (w * 0.28, w * 0.68):
        ctx.move_to(x, h * 0.72)
        ctx.line_to(x, h - 3)
        ctx.stroke()
    face(ctx, w * 0.8, h * 0.32, h * 0.18, eyes="happy", mouth="smile", skin=d.SAND)


def _apple(ctx, w, h):
    d.circle(ctx, w / 2, h * 0.56, w * 0.38)
    ctx.set_source(d.vertical_gradient(h * 0.2, h * 0.95, d.lighter(d.CORAL, 0.2), d.darker(d.CORAL, 0.1)))
    ctx.fill()
    d.gloss(ctx, w * 0.16, h * 0.2, w * 0.68, h * 0.7, w * 0.3, alpha=0.35)
    ctx.set_line_width(3)
    d.rgba(ctx, d.BARK)
    ctx.move_to(w / 2, h * 0.22)
    ctx.line_to(w / 2 + 2, h * 0.06)
    ctx.stroke()
    ctx.save()
    ctx.translate(w * 0.64, h * 0.14)
    ctx.scale(1.0, 0.5)
    d.circle(ctx, 0, 0, w * 0.14)
    ctx.restore()
    d.fill_round(ctx, d.LEAF)


def _heart(ctx, w, h):
    d.heart(ctx, w / 2, h / 2, w * 0.86)
    d.fill_round(ctx, d.ROSE)


def _gate(ctx, w, h):
    """The sheepfold gate: two posts, three rails and a gold star above."""
    d.rgba(ctx, d.BARK)
    for x in (4, w - 14):
        d.rounded_rect(ctx, x, h * 0.3, 10, h * 0.7 - 2, 4)
        ctx.fill()
    for k in range(3):
        d.rounded_rect(ctx, 8, h * (0.45 + k * 0.17), w - 16, 7, 3)
        d.fill_round(ctx, d.WOOD)
    gold_star(ctx, w / 2, h * 0.16, w * 0.16)


def _background(ctx, w, h):
    """A wide strip of sky with rolling hills and the sun, stretched behind a whole level."""
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(d.vertical_gradient(0, h, d.ICE, d.CREAM))
    ctx.fill()
    for k in range(9):
        cx = (k + 0.3 * (k % 2)) * w / 8
        r = h * (0.34 + 0.08 * (k % 3))
        d.circle(ctx, cx, h * 1.02, r)
        d.fill_round(ctx, d.MINT if k % 2 else d.lighter(d.LEAF, 0.35))
    for cx, cy in ((0.12, 0.22), (0.47, 0.14), (0.8, 0.26)):
        for dx, rr in ((-0.018, 0.07), (0.0, 0.095), (0.02, 0.07)):
            d.circle(ctx, (cx + dx) * w, cy * h, rr * h)
            d.fill_round(ctx, d.WHITE, alpha=0.85)
    d.circle(ctx, w * 0.64, h * 0.2, h * 0.08)
    d.fill_round(ctx, d.SUN)


def _panel(colour):
    def paint(ctx, w, h):
        d.rounded_rect(ctx, 3, 3, w - 6, h - 6, min(w, h) * 0.3)
        d.fill_round(ctx, colour)
        d.gloss(ctx, 3, 3, w - 6, h - 6, min(w, h) * 0.3)

    return paint


def _disc(colour, ring=False):
    def paint(ctx, w, h):
        d.circle(ctx, w / 2, h / 2, w * 0.46)
        d.fill_round(ctx, colour, alpha=0.85)
        if ring:
            ctx.set_line_width(w * 0.06)
            d.rgba(ctx, d.WHITE)
            d.circle(ctx, w / 2, h / 2, w * 0.3)
            ctx.stroke()

    return paint


def _star(ctx, w, h):
    gold_star(ctx, w / 2, h / 2, w * 0.42)


def _tick(good):
    def paint(ctx, w, h):
        _disc(d.LEAF if good else d.CORAL)(ctx, w, h)
        ctx.set_line_width(w * 0.12)
        ctx.set_line_cap(1)
        d.rgba(ctx, d.WHITE)
        if good:
            ctx.move_to(w * 0.28, h * 0.52)
            ctx.line_to(w * 0.45, h * 0.68)
            ctx.line_to(w * 0.72, h * 0.34)
        else:
            ctx.move_to(w * 0.32, h * 0.32)
            ctx.line_to(w * 0.68, h * 0.68)
            ctx.move_to(w * 0.68, h * 0.32)
            ctx.line_to(w * 0.32, h * 0.68)
        ctx.stroke()

    return paint


# Name in the level document, picture.
BUNDLE_PICTURES = [
    Picture("tiles", 4 * TILE, TILE, _tiles, "ground tiles: grass, earth, stone, crate"),
    *[Picture("shepherd_%d" % i, 48, 64, _shepherd(i), "the shepherd, walking frame %d" % i) for i in range(4)],
    Picture("sheep", 64, 48, _sheep, "the lost sheep"),
    Picture("apple", 32, 32, _apple, "a red apple"),
    Picture("heart", 32, 32, _heart, "a pink heart"),
    Picture("gate", 64, 80, _gate, "the sheepfold gate with a star"),
    Picture("background", 1024, 280, _background, "sky, clouds, hills and sun behind the level"),
    Picture("hud_heart", 64, 64, _heart, "HUD: the health heart"),
    Picture("hud_star", 48, 48, _star, "HUD: the sky star"),
    Picture("hud_slot", 48, 48, _panel(d.CREAM), "HUD: the inventory slot"),
    Picture("hud_score", 64, 32, _panel(d.SUN), "HUD: the points panel"),
    # Deep blue, so the bubble's light cyan text reads on it.
    Picture("hud_bubble", 96, 96, _panel(d.darker(d.SKY, 0.5)), "speech bubble"),
    Picture("hud_pick", 40, 40, _disc(d.SKY, ring=True), "bubble button: pick up"),
    Picture("hud_yes", 40, 40, _tick(True), "bubble button: yes"),
    Picture("hud_no", 40, 40, _tick(False), "bubble button: no"),
    Picture("hud_joystick", 64, 64, _disc(d.WHITE, ring=True), "on-screen joystick"),
    Picture("hud_jump", 64, 64, _disc(d.SUN, ring=True), "on-screen jump area"),
]
