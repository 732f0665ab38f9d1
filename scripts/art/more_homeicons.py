"""Pictures of the home screen's lesson icons: the status badges drawn on an icon's corner, the
"new" ribbon, the highlight frame, the card behind the picture and the series label strip."""

from art import draw as d
from art import shapes
from art.picture import Picture


def _medal(colour, icon):
    return lambda ctx, w, h: shapes.medal(ctx, w, h, colour, icon)


def _plain_disc(colour):
    def paint(ctx, w, h):
        cx, cy, r = w / 2, h / 2, min(w, h) * 0.44
        d.soft_shadow(ctx, lambda c: d.circle(c, cx, cy, r), dy=r * 0.06, spread=r * 0.08)
        d.circle(ctx, cx, cy, r)
        d.fill_round(ctx, d.WHITE)
        d.circle(ctx, cx, cy, r * 0.86)
        d.fill_round(ctx, colour)
    return paint


def _new_badge(ctx, w, h):
    d.soft_shadow(ctx, lambda c: d.rounded_rect(c, w * 0.06, h * 0.2, w * 0.88, h * 0.6, h * 0.3), dy=2)
    d.rounded_rect(ctx, w * 0.06, h * 0.2, w * 0.88, h * 0.6, h * 0.3)
    d.fill_round(ctx, d.CORAL)
    d.label(ctx, "NEW", w / 2, h / 2, h * 0.34)


def _card(ctx, w, h):
    d.soft_shadow(ctx, lambda c: d.rounded_rect(c, 6, 6, w - 12, h - 12, 30), dy=3, spread=5)
    d.rounded_rect(ctx, 6, 6, w - 12, h - 12, 30)
    d.fill_round(ctx, d.WHITE)


def _frame(ctx, w, h):
    d.rounded_rect(ctx, 5, 5, w - 10, h - 10, 34)
    d.rgba(ctx, d.WHITE)
    ctx.set_line_width(8)
    ctx.stroke()


COLLECTION_SPRITES = {
    "Icon1Collection": [
        Picture("padlock", 128, 128, _medal(d.STONE, "lock"), "grey badge with a padlock (locked lesson)"),
        Picture("icon-soon", 128, 128, _plain_disc(d.PLUM), "plain purple badge (coming soon; the word goes on it)"),
        Picture("icon-down", 128, 128, _medal(d.SKY, "file_download"), "blue badge with a down arrow (download)"),
        Picture("icon-close", 128, 128, _medal(d.SKY, "close"), "blue badge with a cross (downloading; a tap stops it)"),
        Picture("icon-grouped", 128, 128, _medal(d.LEAF, "collections"), "green badge with stacked cards (group)"),
        Picture("icon-bell", 128, 128, _medal(d.ORANGE, "notifications"), "orange badge with a bell (not translated)"),
        Picture("icon-new", 128, 64, _new_badge, "red ribbon reading NEW"),
        Picture("iconCard", 128, 128, _card, "white card behind a lesson picture", border=(44, 44, 44, 44),
                tinted=True),
        Picture("iconFrame", 128, 128, _frame, "rounded outline round a lesson picture", border=(44, 44, 44, 44),
                tinted=True),
    ],
}
