"""The built-in pictures of the task cards, one per thumbnail alias of a task kind or view
("Thumbnails/" + alias), and the result card's: a warm rounded tile with the kind's motif.

The canvas is 2.5 times as wide as high with the tile in its middle and clear sides: the old
cards are wide, so their picture is shortened to the card's width and leaves room for the title
above it; the new cards are tall and show the picture at half their height, where only the
clear sides reach past the card."""

import math

from art import draw as d
from art.picture import Picture

W, H = 320, 128
CX, CY = W / 2, H / 2 - 1
TILE = 112


def _tile(colour):
    x, y, r = CX - TILE / 2, CY - TILE / 2, TILE * 0.27

    def shape(c):
        d.rounded_rect(c, x, y, TILE, TILE, r)

    def paint(ctx):
        d.soft_shadow(ctx, shape, dy=2.5, spread=4)
        shape(ctx)
        d.fill_round(ctx, d.WHITE)
        d.rounded_rect(ctx, x + 4, y + 4, TILE - 8, TILE - 8, r - 3)
        ctx.set_source(d.vertical_gradient(y, y + TILE, d.lighter(colour, 0.22), d.darker(colour, 0.06)))
        ctx.fill()
        d.gloss(ctx, x + 4, y + 4, TILE - 8, TILE - 8, r - 3, alpha=0.22)

    return paint


def _picture(alias, colour, motif, note):
    tile = _tile(colour)

    def paint(ctx, w, h):
        tile(ctx)
        ctx.save()
        motif(ctx)
        ctx.restore()

    return Picture("Thumbnails/" + alias, W, H, paint, "task card picture: " + note)


# ---- motifs, drawn round the tile's middle (CX, CY) ----


def _glyph(name, size=70):
    return lambda ctx: d.glyph(ctx, name, CX, CY, size)


def _letter_tile(ctx, letter, cx, cy, size, turn=0.0, body=d.CREAM, ink=d.INK):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(turn)
    d.soft_shadow(ctx, lambda c: d.rounded_rect(c, -size / 2, -size / 2, size, size, size * 0.22), dy=1.5, spread=2)
    d.rounded_rect(ctx, -size / 2, -size / 2, size, size, size * 0.22)
    d.fill_round(ctx, body)
    d.label(ctx, letter, 0, 0, size * 0.62, ink)
    ctx.restore()


def _letters(text, size=30, turns=(-0.18, 0.12, -0.08)):
    def paint(ctx):
        step = size + 3
        left = CX - step * (len(text) - 1) / 2
        for i, letter in enumerate(text):
            dy = -5 if i % 2 else 6
            _letter_tile(ctx, letter, left + i * step, CY + dy, size, turns[i % len(turns)])

    return paint


def _first_letter(ctx):
    ctx.save()
    ctx.translate(CX - 12, CY - 6)
    ctx.rotate(-0.1)
    d.rounded_rect(ctx, -24, -26, 48, 52, 8)
    d.fill_round(ctx, d.CREAM)
    d.circle(ctx, 0, 2, 14)
    d.fill_round(ctx, d.CORAL)
    d.rounded_rect(ctx, -2, -17, 4, 9, 2)
    d.fill_round(ctx, d.BARK)
    ctx.restore()
    _letter_tile(ctx, "A", CX + 20, CY + 18, 36, 0.12)


def _word_tiles(ctx):
    for i, (width, dy, turn) in enumerate(((46, -18, -0.08), (34, 2, 0.1), (52, 22, -0.04))):
        ctx.save()
        ctx.translate(CX + (-8 if i % 2 else 6), CY + dy)
        ctx.rotate(turn)
        d.rounded_rect(ctx, -width / 2, -8, width, 16, 7)
        d.fill_round(ctx, d.CREAM)
        for k in range(width // 10 - 1):
            ctx.rectangle(-width / 2 + 7 + k * 9, -2, 6, 4)
        d.rgba(ctx, d.INK, 0.55)
        ctx.fill()
        ctx.restore()


def _crossword(ctx):
    cell = 19
    cells = [(0, 1), (1, 1), (2, 1), (3, 1), (1, 0), (1, 2), (1, 3), (3, 0), (3, 2)]
    letters = {(0, 1): "S", (1, 1): "E", (2, 1): "A", (1, 0): "B", (1, 2): "D"}
    left, top = CX - cell * 2, CY - cell * 2
    for col, row in cells:
        x, y = left + col * cell, top + row * cell
        d.rounded_rect(ctx, x + 1, y + 1, cell - 2, cell - 2, 3)
        d.fill_round(ctx, d.CREAM)
        if (col, row) in letters:
            d.label(ctx, letters[(col, row)], x + cell / 2, y + cell / 2, cell * 0.62, d.INK)


def _word_search(ctx):
    cell = 17
    rows = ("KIN", "SEA", "ARK")
    left, top = CX - 30, CY - 30
    d.rounded_rect(ctx, left - 4, top - 4, cell * 3 + 8, cell * 3 + 8, 8)
    d.fill_round(ctx, d.CREAM)
    d.rounded_rect(ctx, left - 1, top + cell, cell * 3 + 2, cell, cell / 2)
    d.fill_round(ctx, d.SUN)
    for r, row in enumerate(rows):
        for c, letter in enumerate(row):
            d.label(ctx, letter, left + c * cell + cell / 2, top + r * cell + cell / 2, cell * 0.62, d.INK)
    d.glyph(ctx, "search", CX + 24, CY + 22, 44, d.WHITE)


def _lines(ctx, x, y, width, count, gap=12, colour=d.WHITE, alpha=0.9, blank=None):
    ctx.set_line_cap(1)
    ctx.set_line_width(6)
    for i in range(count):
        length = width * (0.7 if i == count - 1 else 1.0)
        ly = y + i * gap
        if blank is not None and blank[0] == i:
            bx, bw = blank[1], blank[2]
            ctx.move_to(x, ly)
            ctx.line_to(x + bx - 4, ly)
            ctx.move_to(x + bx + bw + 4, ly)
            ctx.line_to(x + length, ly)
            d.rgba(ctx, colour, alpha)
            ctx.stroke()
            continue
        ctx.move_to(x, ly)
        ctx.line_to(x + length, ly)
        d.rgba(ctx, colour, alpha)
        ctx.stroke()


def _fill_blanks(ctx):
    _lines(ctx, CX - 32, CY - 24, 64, 4, gap=15, blank=(1, 18, 26))
    x, y = CX - 32 + 18, CY - 24 + 15 - 11
    d.rounded_rect(ctx, x, y, 26, 22, 5)
    d.fill_round(ctx, d.CREAM)
    d.label(ctx, "A", x + 13, y + 11, 15, d.INK)


def _page(ctx):
    d.rounded_rect(ctx, CX - 28, CY - 34, 56, 68, 9)
    d.fill_round(ctx, d.CREAM)
    _lines(ctx, CX - 18, CY - 18, 36, 3, gap=13, colour=d.INK, alpha=0.45)


def _task(ctx):
    _page(ctx)
    ctx.save()
    d.star(ctx, CX + 24, CY + 24, 17, 8.5)
    d.fill_round(ctx, d.SUN, soften=3)
    ctx.restore()


def _marker(ctx):
    d.rounded_rect(ctx, CX - 34, CY - 20, 44, 16, 7)
    d.fill_round(ctx, d.SUN, 0.9)
    _lines(ctx, CX - 32, CY - 12, 62, 3, gap=17)
    d.glyph(ctx, "border_color", CX + 18, CY + 14, 44, d.WHITE)


def _match(ctx):
    left, right = CX - 26, CX + 26
    ys = (CY - 24, CY, CY + 24)
    ctx.set_line_cap(1)
    ctx.set_line_width(5)
    d.rgba(ctx, d.WHITE, 0.9)
    for a, b in ((0, 2), (1, 0), (2, 1)):
        ctx.move_to(left, ys[a])
        ctx.line_to(right, ys[b])
    ctx.stroke()
    for x, colours in ((left, (d.SUN, d.CORAL, d.LEAF)), (right, (d.LEAF, d.SUN, d.CORAL))):
        for y, colour in zip(ys, colours):
            d.circle(ctx, x, y, 10)
            d.fill_round(ctx, d.WHITE)
            d.circle(ctx, x, y, 6.5)
            d.fill_round(ctx, colour)


def _pairs(ctx):
    for dx, turn, body in ((-17, -0.14, d.SUN), (17, 0.14, d.MINT)):
        ctx.save()
        ctx.translate(CX + dx, CY)
        ctx.rotate(turn)
        d.rounded_rect(ctx, -20, -26, 40, 52, 7)
        d.fill_round(ctx, d.CREAM)
        d.rounded_rect(ctx, -14, -20, 28, 28, 5)
        d.fill_round(ctx, body)
        d.circle(ctx, 0, 16, 4)
        d.fill_round(ctx, d.INK, 0.5)
        ctx.restore()
    d.glyph(ctx, "link", CX, CY + 30, 30)


def _opposites(ctx):
    d.circle(ctx, CX - 18, CY - 8, 17)
    d.fill_round(ctx, d.SUN)
    d.circle(ctx, CX + 18, CY - 8, 17)
    d.fill_round(ctx, d.INK)
    d.circle(ctx, CX + 24, CY - 13, 13)
    d.fill_round(ctx, d.darker(d.SKY, 0.1))
    d.glyph(ctx, "swap_horiz", CX, CY + 24, 40)


def _positioned(ctx):
    d.rounded_rect(ctx, CX - 34, CY - 28, 68, 56, 9)
    d.fill_round(ctx, d.CREAM)
    ctx.move_to(CX - 30, CY + 22)
    ctx.line_to(CX - 8, CY - 6)
    ctx.line_to(CX + 8, CY + 10)
    ctx.line_to(CX + 18, CY)
    ctx.line_to(CX + 30, CY + 22)
    ctx.close_path()
    d.fill_round(ctx, d.LEAF)
    for x, y, colour in ((CX - 16, CY - 14, d.CORAL), (CX + 16, CY - 16, d.SKY), (CX + 2, CY + 14, d.SUN)):
        d.circle(ctx, x, y, 8)
        d.fill_round(ctx, d.WHITE)
        d.circle(ctx, x, y, 5)
        d.fill_round(ctx, colour)


def _snake(ctx):
    ctx.set_line_cap(1)
    ctx.set_line_width(14)
    ctx.move_to(CX - 34, CY + 20)
    ctx.curve_to(CX - 20, CY - 10, CX - 4, CY + 30, CX + 6, CY)
    ctx.curve_to(CX + 12, CY - 18, CX + 24, CY - 20, CX + 28, CY - 14)
    d.rgba(ctx, d.WHITE)
    ctx.stroke()
    d.circle(ctx, CX + 30, CY - 16, 11)
    d.fill_round(ctx, d.WHITE)
    d.circle(ctx, CX + 33, CY - 19, 2.5)
    d.fill_round(ctx, d.INK)
    ctx.set_line_width(2.5)
    ctx.move_to(CX + 40, CY - 14)
    ctx.line_to(CX + 46, CY - 12)
    d.rgba(ctx, d.CORAL)
    ctx.stroke()


def _sort(ctx):
    for i, (height, colour) in enumerate(((22, d.SUN), (36, d.CORAL), (50, d.WHITE))):
        x = CX - 30 + i * 22
        d.rounded_rect(ctx, x, CY + 26 - height, 16, height, 5)
        d.fill_round(ctx, colour)


def _classify(ctx):
    for dx in (-20, 20):
        ctx.move_to(CX + dx - 18, CY + 4)
        ctx.line_to(CX + dx + 18, CY + 4)
        ctx.line_to(CX + dx + 14, CY + 30)
        ctx.line_to(CX + dx - 14, CY + 30)
        ctx.close_path()
        d.fill_round(ctx, d.CREAM, soften=3)
    d.circle(ctx, CX - 26, CY - 4, 8)
    d.fill_round(ctx, d.CORAL)
    d.circle(ctx, CX - 13, CY - 12, 8)
    d.fill_round(ctx, d.CORAL)
    for x, y in ((CX + 12, CY - 12), (CX + 22, CY - 4)):
        d.rounded_rect(ctx, x - 7, y - 7, 14, 14, 3)
        d.fill_round(ctx, d.SKY)
    d.star(ctx, CX, CY - 26, 9, 4.5)
    d.fill_round(ctx, d.SUN, soften=2)


def _colorize(ctx):
    d.soft_shadow(ctx, lambda c: d.circle(c, CX - 12, CY + 12, 22), dy=1, spread=2)
    for angle, colour in ((0, d.CORAL), (1.2, d.SUN), (2.4, d.LEAF), (3.6, d.SKY), (4.8, d.PLUM)):
        ctx.move_to(CX - 12, CY + 12)
        ctx.arc(CX - 12, CY + 12, 22, angle, angle + 1.2)
        ctx.close_path()
        d.fill_round(ctx, colour)
    d.glyph(ctx, "brush", CX + 12, CY - 10, 54)


def _dots(ctx):
    points = []
    for i in range(10):
        radius = 32 if i % 2 == 0 else 15
        angle = -math.pi / 2 + i * math.pi / 5
        points.append((CX + radius * math.cos(angle), CY + 3 + radius * math.sin(angle)))
    ctx.set_line_width(3)
    ctx.set_dash([5, 4])
    ctx.move_to(*points[0])
    for p in points[1:6]:
        ctx.line_to(*p)
    d.rgba(ctx, d.WHITE, 0.9)
    ctx.stroke()
    ctx.set_dash([])
    for i, (x, y) in enumerate(points):
        d.circle(ctx, x, y, 4.5)
        d.fill_round(ctx, d.WHITE if i <= 5 else d.CREAM)
    d.label(ctx, "1", points[0][0] + 10, points[0][1] - 2, 12, d.WHITE)


def _text_reader(ctx):
    ctx.move_to(CX, CY - 20)
    ctx.curve_to(CX - 14, CY - 30, CX - 32, CY - 28, CX - 38, CY - 22)
    ctx.line_to(CX - 38, CY + 26)
    ctx.curve_to(CX - 30, CY + 20, CX - 14, CY + 22, CX, CY + 30)
    ctx.curve_to(CX + 14, CY + 22, CX + 30, CY + 20, CX + 38, CY + 26)
    ctx.line_to(CX + 38, CY - 22)
    ctx.curve_to(CX + 32, CY - 28, CX + 14, CY - 30, CX, CY - 20)
    ctx.close_path()
    d.fill_round(ctx, d.CREAM, soften=3)
    ctx.move_to(CX, CY - 20)
    ctx.line_to(CX, CY + 28)
    ctx.set_line_width(2)
    d.rgba(ctx, d.STONE)
    ctx.stroke()
    ctx.set_line_width(3)
    ctx.set_line_cap(1)
    for side in (-1, 1):
        for i in range(4):
            y = CY - 12 + i * 10
            ctx.move_to(CX + side * 7, y)
            ctx.line_to(CX + side * (30 if i < 3 else 20), y)
    d.rgba(ctx, d.INK, 0.5)
    ctx.stroke()


def _input(ctx):
    d.rounded_rect(ctx, CX - 38, CY - 28, 76, 26, 8)
    d.fill_round(ctx, d.CREAM)
    d.label(ctx, "Ab", CX - 16, CY - 15, 16, d.INK, bold=True)
    ctx.rectangle(CX + 2, CY - 23, 3, 16)
    d.rgba(ctx, d.CORAL)
    ctx.fill()
    d.glyph(ctx, "keyboard", CX, CY + 18, 48)


def _memorize(ctx):
    d.rounded_rect(ctx, CX - 34, CY - 30, 68, 60, 10)
    d.fill_round(ctx, d.CREAM)
    ctx.set_line_cap(1)
    ctx.set_line_width(6)
    for i, (a, b, hidden) in enumerate(((0, 28, False), (34, 52, True), (0, 18, True), (24, 52, False))):
        y = CY - 14 + (i // 2) * 16
        ctx.move_to(CX - 26 + a, y)
        ctx.line_to(CX - 26 + b, y)
        d.rgba(ctx, d.SUN if hidden else d.INK, 1.0 if hidden else 0.5)
        ctx.stroke()
    d.heart(ctx, CX, CY + 20, 18)
    d.fill_round(ctx, d.CORAL)


def _quote(ctx):
    d.rounded_rect(ctx, CX - 36, CY - 30, 72, 48, 16)
    d.fill_round(ctx, d.CREAM)
    ctx.move_to(CX - 12, CY + 16)
    ctx.line_to(CX - 20, CY + 32)
    ctx.line_to(CX + 2, CY + 16)
    ctx.close_path()
    d.fill_round(ctx, d.CREAM)
    d.glyph(ctx, "format_quote", CX, CY - 6, 44, d.PLUM)


def _sea_battle(ctx):
    d.glyph(ctx, "sailing", CX - 4, CY - 6, 58)
    ctx.set_line_width(4)
    ctx.set_line_cap(1)
    for row in range(2):
        y = CY + 22 + row * 9
        ctx.move_to(CX - 36, y)
        for k in range(6):
            x = CX - 36 + k * 12
            ctx.curve_to(x + 3, y - 5, x + 9, y - 5, x + 12, y)
    d.rgba(ctx, d.ICE)
    ctx.stroke()
    d.circle(ctx, CX + 26, CY - 18, 9)
    ctx.set_line_width(3)
    d.rgba(ctx, d.CORAL)
    ctx.stroke()
    d.circle(ctx, CX + 26, CY - 18, 3)
    d.fill_round(ctx, d.CORAL)


def _zigzag(ctx):
    ctx.set_line_cap(1)
    ctx.set_line_join(1)
    ctx.set_line_width(8)
    ctx.move_to(CX - 34, CY + 24)
    ctx.line_to(CX - 16, CY - 4)
    ctx.line_to(CX + 2, CY + 16)
    ctx.line_to(CX + 22, CY - 16)
    d.rgba(ctx, d.WHITE)
    ctx.stroke()
    ctx.move_to(CX + 34, CY - 30)
    ctx.line_to(CX + 12, CY - 22)
    ctx.line_to(CX + 28, CY - 8)
    ctx.close_path()
    d.fill_round(ctx, d.WHITE, soften=4)


def _traffic(ctx):
    d.rounded_rect(ctx, CX - 16, CY - 36, 32, 72, 12)
    d.fill_round(ctx, d.INK)
    for i, colour in enumerate((d.CORAL, d.SUN, d.LEAF)):
        d.circle(ctx, CX, CY - 22 + i * 22, 8)
        d.fill_round(ctx, colour)


def _jigsaw(ctx):
    pieces = ((-15, -15, -0.12, d.SUN), (15, -13, 0.1, d.SKY), (-14, 15, 0.08, d.LEAF), (16, 16, -0.14, d.CREAM))
    for dx, dy, turn, colour in pieces:
        ctx.save()
        ctx.translate(CX + dx, CY + dy)
        ctx.rotate(turn)
        d.soft_shadow(ctx, lambda c: d.rounded_rect(c, -12, -12, 24, 24, 5), dy=1, spread=2)
        d.rounded_rect(ctx, -12, -12, 24, 24, 5)
        d.fill_round(ctx, colour)
        ctx.restore()


def _slideshow(ctx):
    for dx, dy, turn in ((-8, -4, -0.16), (6, 2, 0.08)):
        ctx.save()
        ctx.translate(CX + dx, CY + dy)
        ctx.rotate(turn)
        d.soft_shadow(ctx, lambda c: d.rounded_rect(c, -30, -24, 60, 48, 6), dy=1.5, spread=2)
        d.rounded_rect(ctx, -30, -24, 60, 48, 6)
        d.fill_round(ctx, d.CREAM)
        ctx.restore()
    ctx.save()
    ctx.translate(CX + 6, CY + 2)
    ctx.rotate(0.08)
    d.rounded_rect(ctx, -24, -18, 48, 36, 4)
    ctx.set_source(d.vertical_gradient(-18, 18, d.ICE, d.lighter(d.SKY, 0.2)))
    ctx.fill()
    ctx.move_to(-24, 18)
    ctx.line_to(-6, -2)
    ctx.line_to(6, 10)
    ctx.line_to(12, 4)
    ctx.line_to(24, 18)
    ctx.close_path()
    d.fill_round(ctx, d.LEAF)
    d.circle(ctx, 13, -8, 5)
    d.fill_round(ctx, d.SUN)
    ctx.restore()


def _video(ctx):
    d.rounded_rect(ctx, CX - 38, CY - 28, 76, 52, 10)
    d.fill_round(ctx, d.CREAM)
    d.rounded_rect(ctx, CX - 14, CY + 26, 28, 6, 3)
    d.fill_round(ctx, d.CREAM)
    ctx.move_to(CX - 9, CY - 15)
    ctx.line_to(CX + 15, CY - 2)
    ctx.line_to(CX - 9, CY + 11)
    ctx.close_path()
    d.fill_round(ctx, d.CORAL, soften=6)


def _bubbles(ctx):
    for x, y, r, colour in ((CX - 14, CY + 8, 22, d.ICE), (CX + 20, CY - 14, 15, d.MINT), (CX + 22, CY + 22, 10, d.ROSE)):
        d.circle(ctx, x, y, r)
        d.rgba(ctx, colour, 0.55)
        ctx.fill_preserve()
        ctx.set_line_width(3)
        d.rgba(ctx, d.WHITE)
        ctx.stroke()
        d.circle(ctx, x - r * 0.4, y - r * 0.4, r * 0.2)
        d.fill_round(ctx, d.WHITE)


def _question(ctx):
    d.circle(ctx, CX, CY - 4, 30)
    d.fill_round(ctx, d.CREAM)
    ctx.move_to(CX - 10, CY + 20)
    ctx.line_to(CX - 18, CY + 34)
    ctx.line_to(CX + 4, CY + 24)
    ctx.close_path()
    d.fill_round(ctx, d.CREAM)
    d.label(ctx, "?", CX, CY - 4, 38, d.ORANGE)


def _choices(ctx):
    _question(ctx)
    d.circle(ctx, CX + 30, CY + 26, 9)
    d.fill_round(ctx, d.WHITE)
    ctx.set_line_width(3.5)
    ctx.set_line_cap(1)
    ctx.move_to(CX + 25, CY + 26)
    ctx.line_to(CX + 29, CY + 30)
    ctx.line_to(CX + 35, CY + 21)
    d.rgba(ctx, d.LEAF)
    ctx.stroke()


def _carousel(ctx):
    for dx, dy, scale in ((-24, 8, 0.7), (24, 8, 0.7), (0, -4, 1.0)):
        cx, cy = CX + dx, CY + dy
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(scale, scale)
        for x, y, r in ((-12, 4, 12), (0, -6, 15), (13, 4, 11)):
            d.circle(ctx, x, y, r)
        d.rounded_rect(ctx, -22, 2, 44, 14, 7)
        d.fill_round(ctx, d.WHITE if scale == 1.0 else d.CREAM)
        ctx.restore()
    ctx.set_line_width(3)
    ctx.arc(CX, CY - 40, 56, math.pi * 0.28, math.pi * 0.72)
    d.rgba(ctx, d.WHITE, 0.7)
    ctx.stroke()


def _chat(ctx):
    d.rounded_rect(ctx, CX - 36, CY - 30, 46, 30, 12)
    d.fill_round(ctx, d.CREAM)
    d.rounded_rect(ctx, CX - 8, CY - 2, 46, 30, 12)
    d.fill_round(ctx, d.WHITE)
    for i in range(3):
        d.circle(ctx, CX - 24 + i * 11, CY - 15, 3)
        d.fill_round(ctx, d.INK, 0.6)
        d.circle(ctx, CX + 4 + i * 11, CY + 13, 3)
        d.fill_round(ctx, d.SKY)


def _map(ctx):
    ctx.move_to(CX - 36, CY - 22)
    for x, y in ((CX - 12, CY - 30), (CX + 12, CY - 22), (CX + 36, CY - 30), (CX + 36, CY + 26),
                 (CX + 12, CY + 34), (CX - 12, CY + 26), (CX - 36, CY + 34)):
        ctx.line_to(x, y)
    ctx.close_path()
    d.fill_round(ctx, d.CREAM, soften=3)
    ctx.move_to(CX - 12, CY - 30)
    ctx.line_to(CX - 12, CY + 26)
    ctx.move_to(CX + 12, CY - 22)
    ctx.line_to(CX + 12, CY + 34)
    ctx.set_line_width(1.5)
    d.rgba(ctx, d.STONE)
    ctx.stroke()
    ctx.set_line_width(3)
    ctx.set_dash([4, 4])
    ctx.move_to(CX - 26, CY + 20)
    ctx.curve_to(CX - 14, CY, CX - 2, CY + 20, CX + 4, CY + 4)
    d.rgba(ctx, d.BARK, 0.8)
    ctx.stroke()
    ctx.set_dash([])
    d.glyph(ctx, "place", CX + 12, CY - 6, 44, d.CORAL)


def _story(ctx):
    _text_reader(ctx)
    d.star(ctx, CX + 26, CY - 28, 12, 5.5)
    d.fill_round(ctx, d.SUN, soften=2)


def _result(ctx):
    d.glyph(ctx, "emoji_events", CX, CY + 2, 74, d.SUN)


THUMBNAILS = [
    ("tn_task", d.WOOD, _task, "a page with a star (any task)"),
    ("tn_anim_story", d.PLUM, _story, "an open storybook with a star"),
    ("tn_map", d.LEAF, _map, "a folded map with a red pin"),
    ("tn_bubble", d.SKY, _bubbles, "soap bubbles"),
    ("tn_chooseanswers", d.ORANGE, _question, "a question bubble"),
    ("tn_chooseanswers_basic", d.ORANGE, _choices, "a question bubble with a ticked answer"),
    ("tn_chat", d.SKY, _chat, "two chat bubbles"),
    ("tn_carousel", d.SKY, _carousel, "three clouds on a wheel"),
    ("tn_chooseanswers_pairs", d.ORANGE, _pairs, "two linked picture cards"),
    ("tn_opposites", d.PLUM, _opposites, "sun and moon with swap arrows"),
    ("tn_positioned", d.ORANGE, _positioned, "a picture with answer dots on it"),
    ("tn_snake", d.LEAF, _snake, "a snake"),
    ("tn_sort", d.CORAL, _sort, "bars from short to tall"),
    ("tn_classify", d.LEAF, _classify, "shapes over two baskets"),
    ("tn_colorize", d.ROSE, _colorize, "a brush over a paint wheel"),
    ("tn_draw_by_dots", d.ROSE, _dots, "dots joined into a star"),
    ("tn_crossword", d.SKY, _crossword, "a crossword grid with letters"),
    ("tn_fill_blanks", d.SKY, _fill_blanks, "text lines with a letter in the gap"),
    ("tn_text_reader", d.WOOD, _text_reader, "an open book"),
    ("tn_find", d.SKY, _word_search, "a letter grid under a magnifier"),
    ("tn_unjumble_pic", d.SKY, _first_letter, "a picture card and its first letter"),
    ("tn_input", d.SKY, _input, "a text field over a keyboard"),
    ("tn_mark", d.GOLD, _marker, "a marker over highlighted lines"),
    ("tn_match", d.CORAL, _match, "two rows of dots joined by lines"),
    ("tn_memorize", d.PLUM, _memorize, "a verse card with hidden words and a heart"),
    ("tn_memorize_phrase", d.PLUM, _quote, "a speech bubble with quote marks"),
    ("tn_seabattle", d.SKY, _sea_battle, "a sail boat on the waves with a target"),
    ("tn_zigzag", d.PLUM, _zigzag, "a zigzag arrow"),
    ("tn_minigame", d.LEAF, _glyph("sports_esports", 74), "a game pad"),
    ("tn_slideshow", d.WOOD, _slideshow, "stacked photos"),
    ("tn_unjumble_letters", d.SKY, _letters("CAB"), "jumbled letter tiles"),
    ("tn_unjumble_words", d.SKY, _word_tiles, "jumbled word tiles"),
    ("tn_unjumble_img", d.ORANGE, _jigsaw, "shuffled picture pieces"),
    ("tn_unjumble_traff", d.LEAF, _traffic, "a traffic light"),
    ("tn_video", d.CORAL, _video, "a screen with a play triangle"),
    ("tn_result", d.GOLD, _result, "a gold cup (result card)"),
]

TEXTURES = [_picture(alias, colour, motif, note) for alias, colour, motif, note in THUMBNAILS]
