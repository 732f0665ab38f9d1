"""The single pictures the app loads by resource path ("Textures/<name>", a PNG each)."""

import math

import cairo

from . import draw as d
from . import shapes
from .picture import Picture

SCREEN_W, SCREEN_H = 1280, 720


def _sky(ctx, w, h, top=d.ICE, bottom=d.CREAM):
    ctx.set_source(d.vertical_gradient(0, h, top, bottom))
    ctx.paint()


def _cloud(ctx, cx, cy, s, alpha=0.9):
    ctx.new_path()
    for dx, dy, r in ((-0.9, 0.15, 0.55), (-0.3, -0.2, 0.75), (0.45, -0.05, 0.65), (1.0, 0.2, 0.45)):
        d.circle(ctx, cx + dx * s, cy + dy * s, r * s)
    d.rounded_rect(ctx, cx - 1.3 * s, cy, 2.7 * s, 0.65 * s, 0.32 * s)
    d.rgba(ctx, d.WHITE, alpha)
    ctx.fill()


def _hills(ctx, w, h, base, colour, amplitude, phase):
    ctx.move_to(0, h)
    steps = 64
    for i in range(steps + 1):
        x = w * i / steps
        wave = 0.6 * math.sin(x / w * 5.0 + phase) + 0.4 * math.sin(x / w * 9.0 + phase * 2)
        ctx.line_to(x, base - amplitude * wave)
    ctx.line_to(w, h)
    ctx.close_path()
    d.rgba(ctx, colour)
    ctx.fill()


def splash(ctx, w, h):
    _sky(ctx, w, h, d.mix(d.ICE, d.SKY, 0.25), d.CREAM)
    ctx.set_source(d.radial_glow(w * 0.5, h * 0.42, h * 0.55, d.lighter(d.SUN, 0.5), 0.7))
    ctx.paint()
    for i in range(12):  # sun rays
        angle = i * math.pi / 6
        ctx.move_to(w * 0.5, h * 0.42)
        ctx.arc(w * 0.5, h * 0.42, h, angle, angle + math.pi / 14)
        ctx.close_path()
        d.rgba(ctx, d.WHITE, 0.12)
        ctx.fill()
    _cloud(ctx, w * 0.18, h * 0.22, 44)
    _cloud(ctx, w * 0.82, h * 0.16, 36)
    _hills(ctx, w, h, h * 0.8, d.MINT, 30, 0.4)
    _hills(ctx, w, h, h * 0.88, d.LEAF, 22, 2.1)
    shapes.gold_star(ctx, w * 0.5, h * 0.42, h * 0.2)


def fon(ctx, w, h):
    _sky(ctx, w, h, d.CREAM, d.SAND)
    sparkles = ((0.12, 0.2, 14), (0.86, 0.14, 10), (0.7, 0.78, 12), (0.25, 0.84, 9), (0.48, 0.1, 7))
    for i, (x, y, r) in enumerate(sparkles):
        d.star(ctx, w * x, h * y, r, r * 0.5, turn=i * 0.3)
        d.fill_round(ctx, d.SUN, 0.35, soften=r * 0.3)
    ctx.set_source(d.radial_glow(w * 0.5, h * 0.45, h * 0.7, d.WHITE, 0.6))
    ctx.paint()


def border_tvk(ctx, w, h):
    edge = 34
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.rectangle(0, 0, w, h)
    d.rounded_rect(ctx, edge, edge, w - 2 * edge, h - 2 * edge, 36)
    ctx.set_source(d.vertical_gradient(0, h, d.WOOD, d.BARK))
    ctx.fill()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    d.rounded_rect(ctx, edge - 4, edge - 4, w - 2 * edge + 8, h - 2 * edge + 8, 40)
    d.rgba(ctx, d.SAND)
    ctx.set_line_width(5)
    ctx.stroke()
    for x, y in ((edge, edge), (w - edge, edge), (edge, h - edge), (w - edge, h - edge)):
        shapes.gold_star(ctx, x, y, 30)


def _full_screen_card(icon_drawing):
    def paint(ctx, w, h):
        _sky(ctx, w, h, d.CREAM, d.SAND)
        ctx.set_source(d.radial_glow(w / 2, h * 0.36, h * 0.45, d.SUN, 0.45))
        ctx.paint()
        for i, (x, y) in enumerate(((0.2, 0.2), (0.8, 0.24), (0.3, 0.6), (0.72, 0.58))):
            d.star(ctx, w * x, h * y, 16, 8, turn=i * 0.4)
            d.fill_round(ctx, d.SUN, 0.7, soften=5)
        icon_drawing(ctx, w / 2, h * 0.36, h * 0.22)

    return paint


def _heart_hands(ctx, cx, cy, s):
    ctx.save()
    ctx.translate(0, s * 0.08)
    d.glyph(ctx, "volunteer_activism", cx, cy, s * 2.3, d.INK, 0.12)
    ctx.restore()
    d.glyph(ctx, "volunteer_activism", cx, cy, s * 2.3, d.CORAL)


def _gift(ctx, cx, cy, s):
    box = lambda c: d.rounded_rect(c, cx - s, cy - s * 0.35, s * 2, s * 1.35, s * 0.15)
    d.soft_shadow(ctx, box, dy=6, spread=10)
    box(ctx)
    d.fill_round(ctx, d.CORAL)
    d.rounded_rect(ctx, cx - s * 1.12, cy - s * 0.62, s * 2.24, s * 0.42, s * 0.12)
    d.fill_round(ctx, d.lighter(d.CORAL, 0.15))
    ctx.rectangle(cx - s * 0.16, cy - s * 0.62, s * 0.32, s * 1.62)
    d.fill_round(ctx, d.SUN)
    for side in (-1, 1):
        ctx.save()
        ctx.translate(cx + side * s * 0.38, cy - s * 0.82)
        ctx.scale(1.0, 0.62)
        d.circle(ctx, 0, 0, s * 0.36)
        ctx.restore()
        d.rgba(ctx, d.SUN)
        ctx.set_line_width(s * 0.14)
        ctx.stroke()
    d.circle(ctx, cx, cy - s * 0.78, s * 0.14)
    d.fill_round(ctx, d.GOLD)


def particle_spot(ctx, w, h):
    ctx.set_source(d.radial_glow(w / 2, h / 2, w / 2, d.WHITE))
    ctx.paint()


def particle_smoke(ctx, w, h):
    for dx, dy, r in ((0.0, 0.05, 0.36), (-0.17, -0.08, 0.26), (0.18, -0.1, 0.24), (0.05, -0.2, 0.22)):
        ctx.set_source(d.radial_glow(w * (0.5 + dx), h * (0.5 + dy), w * r, d.WHITE, 0.75))
        ctx.paint()


def flying_star(ctx, w, h):
    ctx.set_source(d.radial_glow(w / 2, h / 2, w / 2, d.SUN, 0.35))
    ctx.paint()
    shapes.gold_star(ctx, w / 2, h / 2 + 2, w * 0.44, shadow=False)


def gem(colour):
    def paint(ctx, w, h):
        shapes.gem(ctx, w / 2, h / 2, w * 0.86, h * 0.8, colour)

    return paint


def white_star(outer, inner):
    def paint(ctx, w, h):
        d.star(ctx, w / 2, h * 0.52, w * outer, w * inner)
        d.fill_round(ctx, d.WHITE, soften=w * 0.05)

    return paint


def star_contour(soft):
    def paint(ctx, w, h):
        d.star(ctx, w / 2, h * 0.53, w * 0.4, w * 0.2)
        d.rgba(ctx, d.STONE if not soft else d.SILVER)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_line_width(w * (0.07 if soft else 0.055))
        ctx.stroke()

    return paint


def star_filled(body, rim, soft):
    def paint(ctx, w, h):
        if soft:
            d.star(ctx, w / 2, h * 0.53, w * 0.42, w * 0.22)
            d.fill_round(ctx, body, soften=w * 0.08)
        else:
            shapes.gold_star(ctx, w / 2, h * 0.53, w * 0.46, body, rim)

    return paint


def achievements_cup(ctx, w, h):
    cx = w / 2

    def cup(c):
        c.move_to(cx - w * 0.3, h * 0.14)
        c.line_to(cx + w * 0.3, h * 0.14)
        c.curve_to(cx + w * 0.3, h * 0.5, cx + w * 0.16, h * 0.6, cx + w * 0.06, h * 0.62)
        c.line_to(cx + w * 0.06, h * 0.74)
        c.line_to(cx + w * 0.2, h * 0.8)
        c.line_to(cx + w * 0.2, h * 0.88)
        c.line_to(cx - w * 0.2, h * 0.88)
        c.line_to(cx - w * 0.2, h * 0.8)
        c.line_to(cx - w * 0.06, h * 0.74)
        c.line_to(cx - w * 0.06, h * 0.62)
        c.curve_to(cx - w * 0.16, h * 0.6, cx - w * 0.3, h * 0.5, cx - w * 0.3, h * 0.14)
        c.close_path()

    d.soft_shadow(ctx, cup, dy=5, spread=8)
    for side in (-1, 1):  # handles
        ctx.new_sub_path()
        turn = ctx.arc if side > 0 else ctx.arc_negative
        turn(cx + side * w * 0.3, h * 0.3, w * 0.12, -math.pi / 2, math.pi / 2)
        d.rgba(ctx, d.GOLD)
        ctx.set_line_width(w * 0.05)
        ctx.stroke()
    cup(ctx)
    ctx.set_source(d.vertical_gradient(h * 0.14, h * 0.88, d.SUN, d.GOLD))
    ctx.fill()
    d.rounded_rect(ctx, cx - w * 0.2, h * 0.14, w * 0.1, h * 0.34, w * 0.05)
    d.rgba(ctx, d.WHITE, 0.4)
    ctx.fill()
    d.star(ctx, cx, h * 0.33, w * 0.1)
    d.fill_round(ctx, d.WHITE, 0.9, soften=w * 0.02)


def helper(ctx, w, h):
    """A pointing hand whose fingertip stands 8 px (of 160) down and right of the top-left
    corner, so that its round end is drawn whole; the hand's sprite is moved back by as much."""
    ctx.save()
    ctx.translate(12 * w / 160.0, 12 * w / 160.0)
    ctx.rotate(-math.pi / 4)
    s = w / 160.0

    def hand(c):
        d.rounded_rect(c, -13 * s, -2 * s, 26 * s, 90 * s, 13 * s)  # index finger
        d.rounded_rect(c, -30 * s, 62 * s, 70 * s, 74 * s, 26 * s)  # palm
        d.rounded_rect(c, 12 * s, 66 * s, 46 * s, 22 * s, 11 * s)  # thumb
        for i in range(3):
            d.rounded_rect(c, -44 * s, (70 + i * 20) * s, 36 * s, 20 * s, 10 * s)  # folded fingers

    d.soft_shadow(ctx, hand, dx=3, dy=3, spread=4)
    # The outline is every part stroked, then every part filled over it: only the rim stays.
    hand(ctx)
    d.rgba(ctx, d.BARK)
    ctx.set_line_width(5 * s)
    ctx.stroke()
    hand(ctx)
    d.fill_round(ctx, d.mix(d.SAND, d.WOOD, 0.35))
    d.rgba(ctx, d.BARK, 0.55)
    ctx.set_line_width(2 * s)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for i in range(1, 3):  # creases between the folded fingers
        ctx.move_to(-42 * s, (70 + i * 20) * s)
        ctx.line_to(-16 * s, (70 + i * 20) * s)
        ctx.stroke()
    d.rounded_rect(ctx, -7 * s, 4 * s, 14 * s, 16 * s, 6 * s)  # nail
    d.rgba(ctx, d.WHITE, 0.7)
    ctx.fill()
    ctx.restore()


def hand_circles(ctx, w, h):
    for i, alpha in enumerate((1.0, 0.7, 0.4)):
        d.circle(ctx, w / 2, h / 2, w * (0.16 + 0.14 * i))
        d.rgba(ctx, d.WHITE, alpha)
        ctx.set_line_width(w * 0.05)
        ctx.stroke()


def stars_row(ctx, w, h):
    for i, (x, r) in enumerate(((0.2, 0.3), (0.5, 0.42), (0.8, 0.3))):
        shapes.gold_star(ctx, w * x, h * (0.55 if i != 1 else 0.48), h * r * 1.05)


def button_tick(ctx, w, h):
    shapes.medal(ctx, w, h, d.LEAF, "check")


def bg_option(ctx, w, h):
    d.soft_shadow(ctx, lambda c: d.rounded_rect(c, 6, 4, w - 12, h - 12, 28), dy=2, spread=4, alpha=0.18)
    d.rounded_rect(ctx, 6, 4, w - 12, h - 12, 28)
    d.fill_round(ctx, d.WHITE)


def find_btn(ctx, w, h):
    shapes.medal(ctx, w, h, d.ORANGE, "search")


def emoji_icon(ctx, w, h):
    shapes.face(ctx, w / 2, h / 2, w * 0.42, "happy", "grin", cheeks=True)


def rookie(ctx, w, h):
    shapes.face(ctx, w / 2, h * 0.56, w * 0.38, "dots", "smile", cheeks=True)
    cx, top = w / 2, h * 0.56 - w * 0.38
    ctx.move_to(cx, top + 4)
    ctx.curve_to(cx - 2, top - 10, cx + 2, top - 16, cx, top - 22)
    d.rgba(ctx, d.LEAF)
    ctx.set_line_width(5)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()
    for side in (-1, 1):
        ctx.save()
        ctx.translate(cx + side * 14, top - 22)
        ctx.rotate(side * 0.5)
        ctx.scale(1.0, 0.55)
        d.circle(ctx, 0, 0, 14)
        ctx.restore()
        d.fill_round(ctx, d.LEAF)


def sand_clock(ctx, w, h):
    cx = w / 2

    def glass(c):
        c.move_to(cx - w * 0.26, h * 0.16)
        c.line_to(cx + w * 0.26, h * 0.16)
        c.curve_to(cx + w * 0.26, h * 0.38, cx + w * 0.06, h * 0.44, cx + w * 0.06, h * 0.5)
        c.curve_to(cx + w * 0.06, h * 0.56, cx + w * 0.26, h * 0.62, cx + w * 0.26, h * 0.84)
        c.line_to(cx - w * 0.26, h * 0.84)
        c.curve_to(cx - w * 0.26, h * 0.62, cx - w * 0.06, h * 0.56, cx - w * 0.06, h * 0.5)
        c.curve_to(cx - w * 0.06, h * 0.44, cx - w * 0.26, h * 0.38, cx - w * 0.26, h * 0.16)
        c.close_path()

    glass(ctx)
    d.fill_round(ctx, d.ICE)
    ctx.save()
    glass(ctx)
    ctx.clip()
    ctx.move_to(cx - w * 0.2, h * 0.3)
    ctx.line_to(cx + w * 0.2, h * 0.3)
    ctx.line_to(cx, h * 0.5)
    ctx.close_path()
    d.fill_round(ctx, d.SUN)
    ctx.move_to(cx, h * 0.62)
    ctx.line_to(cx + w * 0.26, h * 0.84)
    ctx.line_to(cx - w * 0.26, h * 0.84)
    ctx.close_path()
    d.fill_round(ctx, d.SUN)
    ctx.restore()
    glass(ctx)
    d.rgba(ctx, d.WHITE)
    ctx.set_line_width(3)
    ctx.stroke()
    for y in (0.1, 0.84):
        d.rounded_rect(ctx, cx - w * 0.33, h * y, w * 0.66, h * 0.07, h * 0.035)
        d.fill_round(ctx, d.WOOD)


def scroll_btn(ctx, w, h):
    d.soft_shadow(ctx, lambda c: d.circle(c, w / 2, h / 2, w * 0.38), dy=2, spread=4, alpha=0.25)
    d.circle(ctx, w / 2, h / 2, w * 0.4)
    d.fill_round(ctx, d.WHITE)
    for dx in (-0.1, 0.0, 0.1):
        d.rounded_rect(ctx, w * (0.5 + dx) - 1.5, h * 0.36, 3, h * 0.28, 1.5)
        d.rgba(ctx, d.STONE)
        ctx.fill()


def point_btn(ctx, w, h):
    ctx.set_source(d.radial_glow(w / 2, h / 2, w / 2, d.WHITE, 0.5))
    ctx.paint()
    d.circle(ctx, w / 2, h / 2, w * 0.28)
    d.fill_round(ctx, d.WHITE)


def stickers_placeholder(ctx, w, h):
    # An empty slot pressed into the page: a sand hollow, shaded from its upper rim, with a
    # dashed line where the sticker or piece goes; no picture of its own, so that a small piece
    # of it (a jigsaw piece's tab) reads as the same hollow.
    d.rounded_rect(ctx, 6, 6, w - 12, h - 12, 28)
    d.fill_round(ctx, d.darker(d.SAND, 0.08))
    ctx.save()
    d.rounded_rect(ctx, 6, 6, w - 12, h - 12, 28)
    ctx.clip()
    ctx.set_source(d.vertical_gradient(6, h * 0.45, d.darker(d.SAND, 0.22), d.darker(d.SAND, 0.08), 0.9))
    ctx.paint()
    ctx.restore()
    d.rounded_rect(ctx, 6, 6, w - 12, h - 12, 28)
    d.rgba(ctx, d.darker(d.SAND, 0.3))
    ctx.set_line_width(3)
    ctx.stroke()
    d.rounded_rect(ctx, 20, 20, w - 40, h - 40, 20)
    d.rgba(ctx, d.WOOD, 0.75)
    ctx.set_line_width(5)
    ctx.set_dash([14, 10])
    ctx.stroke()
    ctx.set_dash([])


def _tile(motif, background):
    """A seamless tile: each motif is drawn again one tile over on every side."""

    def paint(ctx, w, h):
        d.rgba(ctx, background)
        ctx.paint()
        for ox in (-w, 0, w):
            for oy in (-h, 0, h):
                ctx.save()
                ctx.translate(ox, oy)
                motif(ctx, w, h)
                ctx.restore()

    return paint


def _christmas(ctx, w, h):
    for x, y, s in ((0.2, 0.25, 20), (0.7, 0.15, 14), (0.55, 0.6, 22), (0.05, 0.75, 14), (0.9, 0.85, 18)):
        ctx.save()
        ctx.translate(w * x, h * y)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_line_width(3.5)
        d.rgba(ctx, d.WHITE, 0.8)
        for i in range(6):
            ctx.save()
            ctx.rotate(i * math.pi / 3)
            ctx.move_to(0, 0)
            ctx.line_to(0, -s)
            ctx.move_to(0, -s * 0.55)
            ctx.line_to(s * 0.25, -s * 0.8)
            ctx.move_to(0, -s * 0.55)
            ctx.line_to(-s * 0.25, -s * 0.8)
            ctx.stroke()
            ctx.restore()
        ctx.restore()
    for x, y in ((0.38, 0.38), (0.85, 0.45), (0.3, 0.9)):
        d.star(ctx, w * x, h * y, 9, 4.5)
        d.fill_round(ctx, d.SUN, soften=3)


def _star_and_diamond(ctx, w, h):
    for x, y, r in ((0.18, 0.22, 16), (0.68, 0.62, 18), (0.95, 0.1, 10)):
        d.star(ctx, w * x, h * y, r, r * 0.5)
        d.fill_round(ctx, d.WHITE, 0.55, soften=4)
    for x, y in ((0.62, 0.18), (0.25, 0.72)):
        d.diamond(ctx, w * x, h * y, 26, 24)
        d.fill_round(ctx, d.WHITE, 0.45, soften=3)


def flag_en(ctx, w, h):
    blue, red = (0.0, 0.14, 0.49), (0.78, 0.06, 0.18)
    d.rounded_rect(ctx, 0, 0, w, h, h * 0.08)
    ctx.clip()
    d.rgba(ctx, blue)
    ctx.paint()
    ctx.set_line_width(h * 0.2)
    d.rgba(ctx, d.WHITE)
    ctx.move_to(0, 0)
    ctx.line_to(w, h)
    ctx.move_to(w, 0)
    ctx.line_to(0, h)
    ctx.stroke()
    ctx.set_line_width(h * 0.08)
    d.rgba(ctx, red)
    ctx.move_to(0, 0)
    ctx.line_to(w, h)
    ctx.move_to(w, 0)
    ctx.line_to(0, h)
    ctx.stroke()
    ctx.rectangle(w * 0.42, 0, w * 0.16, h)
    ctx.rectangle(0, h * 0.37, w, h * 0.26)
    d.rgba(ctx, d.WHITE)
    ctx.fill()
    ctx.rectangle(w * 0.455, 0, w * 0.09, h)
    ctx.rectangle(0, h * 0.42, w, h * 0.16)
    d.rgba(ctx, red)
    ctx.fill()


def _stars_set(suffix, soft):
    look = ", flat (new navigation)" if soft else ""
    return [
        Picture("Stars/star_contour" + suffix, 128, 128, star_contour(soft), "empty star outline" + look),
        Picture("Stars/star_gray_border" + suffix, 128, 128, star_filled(d.SILVER, d.STONE, soft), "grey star" + look),
        Picture("Stars/star_yellow_border" + suffix, 128, 128, star_filled(d.SUN, d.GOLD, soft), "gold star" + look),
    ]


TEXTURES = [
    Picture("splash", SCREEN_W, SCREEN_H, splash, "start-up picture: sunny sky, hills, a big star"),
    Picture("fon", SCREEN_W, SCREEN_H, fon, "full-screen background of system lessons and dialogs"),
    Picture("border_tvk", SCREEN_W, SCREEN_H, border_tvk, "wooden frame round the home screen, clear inside"),
    Picture("donate_tvk", SCREEN_W, SCREEN_H, _full_screen_card(_heart_hands), "donation screen: a heart in hands"),
    Picture("gift_tvk", SCREEN_W, SCREEN_H, _full_screen_card(_gift), "gift screen: a wrapped present"),
    Picture("star", 128, 128, flying_star, "flying-stars particle: gold star with a glow"),
    Picture("diamond_100", 100, 100, gem(d.SKY), "diamond particle: a blue gem"),
    Picture("Particle_spot", 64, 64, particle_spot, "soft dot particle", tinted=True),
    Picture("Particle_smoke", 128, 128, particle_smoke, "soft smoke puff particle", tinted=True),
    Picture("PelluviaStar_Outer", 256, 256, white_star(0.47, 0.24), "result star rim", tinted=True),
    Picture("PelluviaStar_Inner", 256, 256, white_star(0.4, 0.205), "result star body, fits inside the rim", tinted=True),
    *_stars_set("", False),
    *_stars_set("2", True),
    Picture("achievements_cup", 256, 256, achievements_cup, "gold cup of the achievements table"),
    Picture("helper", 160, 160, helper, "pointing hand; the fingertip 8 px in from the top-left corner"),
    Picture("hand-circles", 128, 128, hand_circles, "tap ripple rings under the hand", tinted=True),
    Picture("starsForAchievements", 192, 96, stars_row, "three gold stars: the reward mark"),
    Picture("button-tick", 128, 128, button_tick, "green round badge with a tick"),
    Picture("bg-option", 256, 128, bg_option, "white rounded panel with a soft shadow (clue bubble)"),
    Picture("find_btn1", 128, 128, find_btn, "search button: magnifier on an orange disc"),
    Picture("emojiIcon", 128, 128, emoji_icon, "sticker toggle: a laughing face"),
    Picture("rookie", 160, 160, rookie, "smiling face with a sprout (can't-read note)"),
    Picture("sandClock", 128, 128, sand_clock, "hourglass of the waiting indicator"),
    Picture("scrollBtn", 64, 64, scroll_btn, "white slider knob with grip lines"),
    Picture("primitiv_9s", 32, 32, shapes.white_panel(8), "rounded square, corners 8 px", tinted=True),
    Picture("primitiv_9s_white", 64, 64, shapes.white_panel(16), "rounded square, corners 16 px", tinted=True),
    Picture("white_bubble", 128, 128, shapes.white_panel(44), "bubble, corners 44 px", tinted=True),
    Picture("point_btnA", 64, 64, point_btn, "dot with a halo (time marker)", tinted=True),
    Picture("stroke_128x128", 128, 128, shapes.white_circle(0.48, 10), "ring (progress ring)", tinted=True),
    Picture("stickers-placeholder", 256, 256, stickers_placeholder, "empty sticker or jigsaw slot: a shaded sand hollow with a dashed line"),
    Picture("regularTextures_Christmas_1", 256, 256, _tile(_christmas, d.mix(d.LEAF, d.INK, 0.15)),
            "seamless tile: snowflakes and stars on green"),
    Picture("regularTextures_StarAndDiamond", 256, 256, _tile(_star_and_diamond, d.mix(d.SKY, d.PLUM, 0.25)),
            "seamless tile: stars and gems on blue"),
    Picture("Flags/en", 192, 128, flag_en, "English flag (scrolling test)"),
]
