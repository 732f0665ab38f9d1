"""The look every picture shares: a small warm palette, rounded shapes, soft shadows and
icon glyphs. Coordinates are cairo's: pixels, y downwards from the top-left corner."""

import math
import re
from pathlib import Path

import cairo


def _hex(code):
    return tuple(int(code[i : i + 2], 16) / 255.0 for i in (0, 2, 4))


WHITE = (1.0, 1.0, 1.0)
CREAM = _hex("FFF6E5")
SAND = _hex("F6E3C4")
SUN = _hex("FFC93C")
GOLD = _hex("F5A623")
ORANGE = _hex("FF9A3C")
CORAL = _hex("FF6F61")
ROSE = _hex("F78FB3")
LEAF = _hex("5DBB63")
MINT = _hex("9BE3B0")
SKY = _hex("4EA8DE")
ICE = _hex("BFE6FF")
PLUM = _hex("9C6ADE")
WOOD = _hex("D39A5F")
BARK = _hex("9A6236")
INK = _hex("5B4636")
STONE = _hex("B9AFA6")
SILVER = _hex("D9D4CF")

ICON_FONT = "Material Icons"
TEXT_FONT = "DejaVu Sans"
_ICON_NAMES = Path("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss")
_codepoints = {}


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def lighter(colour, t=0.35):
    return mix(colour, WHITE, t)


def darker(colour, t=0.25):
    return mix(colour, (0.0, 0.0, 0.0), t)


def rgba(ctx, colour, alpha=1.0):
    ctx.set_source_rgba(colour[0], colour[1], colour[2], alpha)


def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.close_path()


def star(ctx, cx, cy, outer, inner=None, points=5, turn=0.0):
    """A star with its first point up; inner defaults to a plump 0.5 of outer."""
    inner = outer * 0.5 if inner is None else inner
    ctx.new_sub_path()
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        angle = -math.pi / 2 + turn + i * math.pi / points
        ctx.line_to(cx + radius * math.cos(angle), cy + radius * math.sin(angle))
    ctx.close_path()


def diamond(ctx, cx, cy, w, h):
    """A cut gem: a flat crown over a pointed pavilion."""
    top = cy - h * 0.42
    girdle = cy - h * 0.12
    ctx.new_sub_path()
    ctx.move_to(cx - w * 0.28, top)
    ctx.line_to(cx + w * 0.28, top)
    ctx.line_to(cx + w * 0.5, girdle)
    ctx.line_to(cx, cy + h * 0.5)
    ctx.line_to(cx - w * 0.5, girdle)
    ctx.close_path()


def heart(ctx, cx, cy, size):
    s = size / 2.0
    ctx.new_sub_path()
    ctx.move_to(cx, cy + s * 0.9)
    ctx.curve_to(cx - s * 1.3, cy - s * 0.05, cx - s * 0.75, cy - s * 1.05, cx, cy - s * 0.45)
    ctx.curve_to(cx + s * 0.75, cy - s * 1.05, cx + s * 1.3, cy - s * 0.05, cx, cy + s * 0.9)
    ctx.close_path()


def fill_round(ctx, colour, alpha=1.0, soften=0.0):
    """Fills the current path; soften > 0 also strokes it with round joins, rounding corners."""
    rgba(ctx, colour, alpha)
    if soften > 0:
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_line_width(soften)
        ctx.fill_preserve()
        ctx.stroke()
    else:
        ctx.fill()


def soft_shadow(ctx, shape, dx=0.0, dy=3.0, spread=6.0, alpha=0.22, colour=INK):
    """A shadow under shape(ctx) that fades out over `spread` pixels."""
    steps = 8
    ctx.save()
    ctx.translate(dx, dy)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    for i in range(steps):
        shape(ctx)
        rgba(ctx, colour, alpha / steps)
        ctx.set_line_width(spread * 2.0 * (1.0 - i / steps))
        ctx.fill_preserve()
        ctx.stroke()
    ctx.restore()


def vertical_gradient(y0, y1, top, bottom, alpha=1.0):
    gradient = cairo.LinearGradient(0, y0, 0, y1)
    gradient.add_color_stop_rgba(0, top[0], top[1], top[2], alpha)
    gradient.add_color_stop_rgba(1, bottom[0], bottom[1], bottom[2], alpha)
    return gradient


def radial_glow(cx, cy, r, colour, alpha=1.0):
    gradient = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    gradient.add_color_stop_rgba(0, colour[0], colour[1], colour[2], alpha)
    gradient.add_color_stop_rgba(1, colour[0], colour[1], colour[2], 0.0)
    return gradient


def gloss(ctx, x, y, w, h, r, alpha=0.28):
    """The shine on the upper half of a rounded body."""
    ctx.save()
    rounded_rect(ctx, x + w * 0.08, y + h * 0.06, w * 0.84, h * 0.42, r * 0.8)
    ctx.clip()
    gradient = cairo.LinearGradient(0, y, 0, y + h * 0.5)
    gradient.add_color_stop_rgba(0, 1, 1, 1, alpha)
    gradient.add_color_stop_rgba(1, 1, 1, 1, 0.0)
    ctx.set_source(gradient)
    ctx.paint()
    ctx.restore()


def codepoint(name):
    """The Material Icons code point of an icon name, read from the font package."""
    if not _codepoints:
        for key, value in re.findall(r'"([a-z0-9_]+)": ([0-9a-f]+)', _ICON_NAMES.read_text()):
            _codepoints[key] = int(value, 16)
    return _codepoints[name]


def glyph(ctx, name, cx, cy, size, colour=WHITE, alpha=1.0):
    """Icon `name` with its ink box centred on (cx, cy), its em `size` pixels high."""
    _centred_text(ctx, chr(codepoint(name)), ICON_FONT, cairo.FONT_WEIGHT_NORMAL, cx, cy, size, colour, alpha)


def label(ctx, text, cx, cy, size, colour=WHITE, alpha=1.0, bold=True):
    weight = cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL
    _centred_text(ctx, text, TEXT_FONT, weight, cx, cy, size, colour, alpha)


def _centred_text(ctx, text, family, weight, cx, cy, size, colour, alpha):
    ctx.save()
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL, weight)
    ctx.set_font_size(size)
    options = cairo.FontOptions()
    options.set_antialias(cairo.ANTIALIAS_GRAY)
    options.set_hint_style(cairo.HINT_STYLE_NONE)
    options.set_hint_metrics(cairo.HINT_METRICS_OFF)
    ctx.set_font_options(options)
    extents = ctx.text_extents(text)
    ctx.move_to(cx - extents.x_bearing - extents.width / 2, cy - extents.y_bearing - extents.height / 2)
    ctx.text_path(text)
    rgba(ctx, colour, alpha)
    ctx.fill()
    ctx.restore()
