"""Pictures of the task framework: the icons of the hints panel (a text hint, the pointing hand,
the first letter, a friend's help) and the Bible icon of the Bible text panel, round badges in
the warm palette with a white glyph."""

from art import draw as d
from art import shapes
from art.picture import Picture


def _badge(colour, icon):
    def paint(ctx, w, h):
        shapes.medal(ctx, w, h, colour, icon)

    return paint


TEXTURES = [
    Picture("hints_help", 128, 128, _badge(d.SUN, "lightbulb"),
            "Hint icon: a white light bulb on a yellow badge"),
    Picture("hints_hand_help", 128, 128, _badge(d.ORANGE, "touch_app"),
            "Hand hint icon: a white tapping hand on an orange badge"),
    Picture("hints_first_letter", 128, 128, _badge(d.SKY, "text_fields"),
            "First-letter hint icon: a white letter T on a blue badge"),
    Picture("hint_friend_help", 128, 128, _badge(d.LEAF, "people"),
            "Friend hint icon: two white figures on a green badge"),
    Picture("bible_hint", 128, 128, _badge(d.WOOD, "menu_book"),
            "Bible icon: a white open book on a wooden-brown badge"),
]
