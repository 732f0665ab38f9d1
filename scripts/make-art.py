#!/usr/bin/python3
"""Draws the app's own pictures into resources/: the textures the code names by resource
path ("Textures/<name>.png") and the sprite collections it names ("Collections/<name>.png",
the atlas, with "Collections/<name>.json", its sprites). Every run gives the same bytes.
What it makes, with sizes, is listed in scripts/art/README.md, which it rewrites.

Usage: make-art.py [resources folder]   (default: the repository's resources/)
"""

import sys
from pathlib import Path

sys.dont_write_bytecode = True  # nothing but the pictures and their list goes into the tree

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import importlib  # noqa: E402

from art import atlas, png  # noqa: E402
from art.sprite_collections import COLLECTIONS  # noqa: E402
from art.textures import TEXTURES  # noqa: E402


def _with_more_pictures():
    """Adds the pictures of every scripts/art/more_*.py module: its TEXTURES list, and its
    COLLECTION_SPRITES map of collection name to the sprites it adds there, and its
    FOLDER_PICTURES map of resource folder to the pictures written there."""
    textures = list(TEXTURES)
    folders = []
    collections = [(name, note, list(pictures)) for name, note, pictures in COLLECTIONS]
    for path in sorted((HERE / "art").glob("more_*.py")):
        module = importlib.import_module("art." + path.stem)
        textures += getattr(module, "TEXTURES", [])
        for name, pictures in getattr(module, "COLLECTION_SPRITES", {}).items():
            next(c for c in collections if c[0] == name)[2].extend(pictures)
        for folder, pictures in getattr(module, "FOLDER_PICTURES", {}).items():
            folders += [(folder, picture) for picture in pictures]
    return textures, collections, folders


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else HERE.parent / "resources"
    rows = []
    textures, collections, folders = _with_more_pictures()
    for folder, picture in [("Textures", t) for t in textures] + folders:
        path = "%s/%s.png" % (folder, picture.name)
        png.write(picture.render(), out / path)
        rows.append((path, "%d x %d" % (picture.width, picture.height), _look(picture)))
    for name, note, pictures in collections:
        surface, places = atlas.pack(pictures)
        png.write(surface, out / "Collections" / (name + ".png"))
        description = atlas.describe(name, pictures, places, surface.get_height())
        (out / "Collections" / (name + ".json")).write_text(description)
        rows.append(
            ("Collections/%s" % name, "%d x %d atlas" % (surface.get_width(), surface.get_height()), note)
        )
        for picture in pictures:
            rows.append(("  %s" % picture.name, "%d x %d" % (picture.width, picture.height), _look(picture)))
    _write_readme(HERE / "art" / "README.md", rows)


def _look(picture):
    extras = []
    if picture.tinted:
        extras.append("white, tinted in code")
    if any(picture.border):
        extras.append("9-slice %s" % ",".join(str(b) for b in picture.border))
    return picture.note + ("" if not extras else " (%s)" % "; ".join(extras))


def _write_readme(path, rows):
    text = [
        "# The app's own pictures",
        "",
        "Drawn by `scripts/make-art.py` (python3-cairo; icon glyphs from the Material Icons font of",
        "fonts-material-design-icons-iconfont) into `resources/`; install what it needs with",
        "`scripts/install-art-deps.sh`. Do not edit the output by hand: change the drawing and run it again.",
        "",
        "- `Textures/<name>.png`: one picture, loaded by the resource path `Textures/<name>`.",
        "- `Collections/<name>.png` and `Collections/<name>.json`: a sprite collection, its atlas (atlas 0)",
        "  and the description `engine::SpriteCollection::FromJson` reads (rects in atlas pixels from the",
        "  lower-left corner; borders left, bottom, right, top in pixels; one pixel per scene unit, as the camera shows the screen).",
        "",
        "This list is rewritten on every run.",
        "",
        "| resource | pixels | what it shows |",
        "|---|---|---|",
    ]
    for name, size, what in rows:
        text.append("| %s | %s | %s |" % (name.replace("  ", "&nbsp;&nbsp;"), size, what))
    path.write_text("\n".join(text) + "\n")


if __name__ == "__main__":
    main()
