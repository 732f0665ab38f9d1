"""Pictures of the score screens: the flags of the stars-per-language panel beyond English (plain
stripes in a rounded card, as the English one is drawn)."""

from art import draw as d
from art.picture import Picture


def _stripes(colours, vertical=False):
    def paint(ctx, w, h):
        d.rounded_rect(ctx, 0, 0, w, h, h * 0.08)
        ctx.clip()
        n = len(colours)
        for i, colour in enumerate(colours):
            if vertical:
                ctx.rectangle(w * i / n, 0, w / n + 1, h)
            else:
                ctx.rectangle(0, h * i / n, w, h / n + 1)
            d.rgba(ctx, colour)
            ctx.fill()

    return paint


TEXTURES = [
    Picture("Flags/ru", 192, 128, _stripes([d.WHITE, (0.0, 0.22, 0.65), (0.84, 0.16, 0.12)]),
            "Russian flag: white, blue, red stripes"),
    Picture("Flags/de", 192, 128, _stripes([(0.0, 0.0, 0.0), (0.87, 0.0, 0.0), (1.0, 0.81, 0.0)]),
            "German flag: black, red, gold stripes"),
    Picture("Flags/fr", 192, 128, _stripes([(0.0, 0.14, 0.58), d.WHITE, (0.93, 0.16, 0.22)], vertical=True),
            "French flag: blue, white, red bands"),
    Picture("Flags/es", 192, 128, _stripes([(0.67, 0.08, 0.11), (0.95, 0.75, 0.0), (0.95, 0.75, 0.0),
                                            (0.67, 0.08, 0.11)]),
            "Spanish flag: red, yellow, red stripes"),
]
