"""The packed scenes of the image task, chosen by the first character of a task's title when the
task has no skeletons of its own: "1" a boat on the sea with a sower, "2" the sower's field and
"3" four children at play. Each skeleton is a rig (art/rig.py) written to
resources/SpineScenes/<Scene>/<name>.png, <name>_atlas.txt and <name>_json.json, placed for a
picture 2048 pixels high with its middle at the origin (the image task's scale); its
animations carry the names the image task plays."""

import math

from art import draw as d
from art.characters import _breathe, _jump, _raise, _stroke_fill, _walk, person
from art.rig import EASE, Rig, ellipse


def _placed(rig, x, y, scale):
    rig.bones[0].update({"x": x, "y": y, "scaleX": scale, "scaleY": scale})
    return rig


def _hull(ctx, w, h):
    ctx.move_to(4, h * 0.2)
    ctx.line_to(w - 4, h * 0.2)
    ctx.curve_to(w * 0.85, h - 4, w * 0.15, h - 4, 4, h * 0.2)
    ctx.close_path()
    _stroke_fill(ctx, d.WOOD, d.BARK, 5)


def _sail(ctx, w, h):
    ctx.move_to(w * 0.1, h - 4)
    ctx.line_to(w * 0.9, h - 4)
    ctx.line_to(w * 0.5, 4)
    ctx.close_path()
    _stroke_fill(ctx, d.CREAM, d.SILVER, 4)


def _wave(ctx, w, h):
    ctx.move_to(0, h)
    for i in range(7):
        x = i * w / 6
        ctx.curve_to(x + w / 24, 0, x + w / 8, 0, x + w / 6, h * 0.5)
    ctx.line_to(w, h)
    ctx.close_path()
    _stroke_fill(ctx, d.SKY, d.ICE, 4)


def _stone(ctx, w, h):
    ellipse(ctx, w / 2, h * 0.55, w * 0.46, h * 0.4)
    _stroke_fill(ctx, d.STONE, d.INK, 4)


def _thorn_bush(ctx, w, h):
    ctx.move_to(4, h - 4)
    for i in range(9):
        ctx.line_to(w * (i + 0.5) / 9, h * (0.05 if i % 2 == 0 else 0.4))
    ctx.line_to(w - 4, h - 4)
    ctx.close_path()
    _stroke_fill(ctx, d.LEAF, d.INK, 4)


def _bird_body(ctx, w, h):
    ellipse(ctx, w * 0.45, h / 2, w * 0.4, h * 0.34)
    _stroke_fill(ctx, d.SKY, d.INK, 3)
    ctx.move_to(w * 0.84, h * 0.42)
    ctx.line_to(w - 2, h / 2)
    ctx.line_to(w * 0.84, h * 0.58)
    _stroke_fill(ctx, d.GOLD)


def _wing(ctx, w, h):
    ellipse(ctx, w / 2, h / 2, w * 0.46, h * 0.3)
    _stroke_fill(ctx, d.ICE, d.INK, 3)


def _stalk(ctx, w, h):
    d.rgba(ctx, d.GOLD)
    ctx.set_line_width(w * 0.16)
    ctx.move_to(w / 2, h)
    ctx.line_to(w / 2, h * 0.3)
    ctx.stroke()
    for i in range(4):
        ellipse(ctx, w / 2, h * (0.08 + i * 0.07), w * 0.3, h * 0.05)
        _stroke_fill(ctx, d.SUN, d.GOLD, 2)


def boat():
    rig = Rig("boat", 320, 300)
    rig.picture("hull", 300, 110, _hull)
    rig.picture("sail", 180, 190, _sail)
    rig.bone("root")
    rig.bone("hull", "root", y=55)
    rig.bone("sail", "hull", y=125)
    rig.slot("sail", "sail", "sail")
    rig.slot("hull", "hull", "hull")
    rig.region("sail", "sail")
    rig.region("hull", "hull")
    rig.slot("area_boat", "hull", "area_boat")
    rig.box("area_boat", "area_boat", [(-150, -55), (150, -55), (150, 190), (-150, 190)])
    rig.animation("anim boat", bones={"hull": {"rotate": [(0, 0, EASE), (0.8, 5, EASE), (1.6, -5, EASE), (2.4, 0)]}})
    rig.animation("anim boat2", bones={
        "hull": {"rotate": [(0, 0, EASE), (0.4, 10, EASE), (0.8, -10, EASE), (1.2, 0)],
                 "translate": [(0, 0, 0, EASE), (0.6, 0, 20, EASE), (1.2, 0, 0)]}})
    return _placed(rig, 0, -380, 2.2)


def sea():
    rig = Rig("sea", 600, 80)
    rig.picture("wave", 600, 70, _wave)
    rig.bone("root")
    rig.bone("wave", "root", y=35)
    rig.slot("wave", "wave", "wave")
    rig.region("wave", "wave")
    rig.slot("area_sea", "wave", "area_sea")
    rig.box("area_sea", "area_sea", [(-300, -35), (300, -35), (300, 35), (-300, 35)])
    rig.animation("animation", bones={"wave": {"translate": [(0, 0, 0, EASE), (1.0, 30, 8, EASE), (2.0, 0, 0)]}})
    return _placed(rig, 0, -520, 3.4)


def _sower(x, y, scale):
    rig = person("sower", d.BARK, d.LEAF, d.WOOD, girl=False)
    rig.animation("anim sower", bones={
        "armR": {"rotate": [(0, 0, EASE), (0.4, 120, EASE), (0.7, 40, EASE), (1.2, 0)]},
        "chest": {"rotate": [(0, 0, EASE), (0.4, -6, EASE), (1.2, 0)]},
        "legL": {"rotate": [(0, 0, EASE), (0.6, 12, EASE), (1.2, 0)]},
    }, slots={"mouth": {"attachment": [(0, "mouth_big")]}})
    return _placed(rig, x, y, scale)


def boat_sower():
    return _sower(650, -430, 2.0)


def field_sower():
    return _sower(-500, -520, 2.6)


def stoun():
    rig = Rig("stoun", 180, 120)
    rig.picture("stone", 170, 110, _stone)
    rig.bone("root")
    rig.bone("stone", "root", y=55)
    rig.slot("stone", "stone", "stone")
    rig.region("stone", "stone")
    rig.slot("area_stoun", "stone", "area_stoun")
    rig.box("area_stoun", "area_stoun", [(-85, -55), (85, -55), (85, 55), (-85, 55)])
    rig.animation("anim stoun", bones={"stone": {"scale": [(0, 1, 1, EASE), (0.3, 1.1, 0.92, EASE), (0.6, 1, 1)]}})
    return _placed(rig, 150, -700, 2.0)


def thorns():
    rig = Rig("thorns", 220, 140)
    rig.picture("bush", 210, 130, _thorn_bush)
    rig.bone("root")
    rig.bone("bush", "root", y=5)
    rig.slot("bush", "bush", "bush")
    rig.region("bush", "bush", y=60)
    rig.slot("area_thorns", "bush", "area_thorns")
    rig.box("area_thorns", "area_thorns", [(-105, 0), (105, 0), (105, 125), (-105, 125)])
    rig.animation("anim thorns", bones={"bush": {"rotate": [(0, 0, EASE), (0.5, 4, EASE), (1.0, -4, EASE), (1.5, 0)]}})
    return _placed(rig, 600, -650, 2.0)


def bird():
    rig = Rig("bird", 160, 100)
    rig.picture("body", 110, 70, _bird_body)
    rig.picture("wing", 70, 44, _wing)
    rig.bone("root")
    rig.bone("body", "root", y=50)
    rig.bone("wing", "body", x=-6, y=10)
    rig.slot("body", "body", "body")
    rig.slot("wing", "wing", "wing")
    rig.region("body", "body")
    rig.region("wing", "wing", y=14)
    rig.slot("area_bird", "body", "area_bird")
    rig.box("area_bird", "area_bird", [(-55, -35), (55, -35), (55, 45), (-55, 45)])
    rig.animation("anim bird", bones={
        "wing": {"rotate": [(0, 0, EASE), (0.15, 40, EASE), (0.3, -20, EASE), (0.45, 40, EASE), (0.6, 0)]},
        "root": {"translate": [(0, 0, 0, EASE), (0.3, 40, 30, EASE), (0.6, 0, 0)]}})
    return _placed(rig, 300, 500, 2.0)


def wheat():
    rig = Rig("wheat", 180, 220)
    rig.picture("stalk", 40, 210, _stalk)
    rig.bone("root")
    for i, x in enumerate((-60, -20, 20, 60)):
        rig.bone("stalk%d" % i, "root", x=x)
        rig.slot("stalk%d" % i, "stalk%d" % i, "stalk")
        rig.region("stalk%d" % i, "stalk", y=105)
    rig.slot("area_wheat", "root", "area_wheat")
    rig.box("area_wheat", "area_wheat", [(-85, 0), (85, 0), (85, 215), (-85, 215)])
    rig.animation("anim wheat", bones={
        "stalk%d" % i: {"rotate": [(0, 0, EASE), (0.5 + 0.1 * i, 6, EASE), (1.2, -4, EASE), (1.6, 0)]} for i in range(4)})
    return _placed(rig, -80, -760, 2.2)


_CHILD_LOOKS = ((d.INK, d.SKY, d.PLUM, False), (d.GOLD, d.ROSE, d.SKY, True),
                (d.BARK, d.SUN, d.LEAF, False), (d.INK, d.MINT, d.ROSE, True))


def _child(k, x):
    hair, shirt, trousers, girl = _CHILD_LOOKS[k - 1]
    rig = person("child%d" % k, hair, shirt, trousers, girl=girl)
    ch = "ch %d" % k
    if k == 4:
        _walk(rig, "anim1 " + ch)
        _jump(rig, "anim2 " + ch)
    else:
        names = ["%d anim %s" % (n, ch) for n in range(1, 5 if k != 2 else 4)]
        _breathe(rig, names[0], mouth="mouth_smile")
        _jump(rig, names[1])
        _raise(rig, names[2], 0.6, {"L": -150, "R": 150}, mouth="mouth_big")
        if len(names) > 3:
            _walk(rig, names[3])
    return _placed(rig, x, -620, 2.3)


SCENES = {
    "Boat": [boat, sea, boat_sower],
    "Sower": [field_sower, stoun, thorns, bird, wheat],
    "Children": [lambda k=k, x=x: _child(k, x) for k, x in ((1, -750), (2, -250), (3, 250), (4, 750))],
}
