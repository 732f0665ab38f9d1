#!/usr/bin/python3
"""Draws and rigs the app's skeletal characters (scripts/art/characters.py) into
resources/Spine/<name>/: skeleton.png (the atlas page), skeleton_atlas.txt and
skeleton_json.json, the three files a packed skeleton is loaded from by its resource path
"Spine/<name>/skeleton"; the score counters' icons (SCORE_ICONS of the same module) into
resources/Spine/<folder>/<name>.png, <name>_atlas.txt and <name>_json.json (resource path
"Spine/<folder>/<name>"); and the image task's packed scenes (scripts/art/scenes.py) into
resources/SpineScenes/<Scene>/<name>.png, <name>_atlas.txt and <name>_json.json (resource path
"SpineScenes/<Scene>/<name>"). A rig's part taken from a Debian art package is credited in
resources/Spine/credits.txt, beside that package's licence files. Every run gives the same
bytes. Run by `make art`.

Usage: make-skeletons.py [resources folder]   (default: the repository's resources/)
"""

import sys
from pathlib import Path

sys.dont_write_bytecode = True

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import content_art  # noqa: E402
from art.characters import CHARACTERS, PACKAGE_PICTURES, SCORE_ICONS  # noqa: E402
from art.scenes import SCENES  # noqa: E402


def write_credits(folder):
    """credits.txt: each rig's package pictures, and the licence files of their packages."""
    lines = ["Pictures of the skeletal characters taken from Debian's art packages, drawn by librsvg:"]
    packages = []
    for rig, sources in sorted(PACKAGE_PICTURES.items()):
        for source in sources:
            package, path = content_art.source_file(source)
            content_art.check_licence(source)
            lines.append("Spine/%s: %s, %s" % (rig, package, path))
            if package not in packages:
                packages.append(package)
    for package in packages:
        names = content_art.copy_licences(package, str(folder))
        lines.append("%s: licence in %s" % (package, ", ".join(names)))
    (folder / "credits.txt").write_text("\n".join(lines) + "\n", encoding="utf-8")


def write_packed(folder, label, makers):
    """Writes each rig as <name>.png, <name>_atlas.txt and <name>_json.json into folder."""
    folder.mkdir(parents=True, exist_ok=True)
    for make in makers:
        rig = make()
        w, h = rig.write(folder, rig.name)
        print("%s/%s: %d x %d page, %d animations" % (label, rig.name, w, h, len(rig.animations)))


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else HERE.parent / "resources"
    for make in CHARACTERS:
        rig = make()
        w, h = rig.write(out / "Spine" / rig.name)
        print("Spine/%s/skeleton: %d x %d page, %d bones, %d animations" % (rig.name, w, h, len(rig.bones), len(rig.animations)))
    write_credits(out / "Spine")
    for top, groups in (("Spine", SCORE_ICONS), ("SpineScenes", SCENES)):
        for group, makers in groups.items():
            write_packed(out / top / group, "%s/%s" % (top, group), makers)


if __name__ == "__main__":
    main()
