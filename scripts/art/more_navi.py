"""Pictures of the lesson player's navigation: the slide-in panels take their bodies from the
button collection, so the navigation bar ("128xNavibar") and the task panel ("128xPanel") are
drawn there as well, the same pictures as in the icon collection."""

from art.sprite_collections import COLLECTIONS


def _from_icon_collection(name):
    pictures = next(p for c, _, p in COLLECTIONS if c == "Icon1Collection")
    return next(p for p in pictures if p.name == name)


COLLECTION_SPRITES = {
    "ButtonIconCollection": [_from_icon_collection("128xNavibar"), _from_icon_collection("128xPanel")],
}
