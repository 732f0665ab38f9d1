"""The app's skeletal characters, in its warm rounded look: the welcome-back kid and gift box,
the girl of the rate and share scenes, the adventure avatar, the reward characters, the
shepherd and sheep of the sample story, the smiley and the mood figure of the classify-choose
task, the meadow sheep of the image task and the light of the traffic task. Each is a
rig (art/rig.py) written to resources/Spine/<name>/skeleton*; its animations carry the names
the screens play. Where a part is a picture of Debian's art packages (the gift), librsvg draws it
(scripts/content_art.py), and resources/Spine/credits.txt names the package and file. The score counters' star and gem (SCORE_ICONS) are written to
resources/Spine/<folder>/<name>* instead. Lengths are pixels of the atlas page, y up, feet (or
base) at y = 0, the icons' middle at the origin."""

import math

import cairo
import content_art

from art import draw as d
from art import shapes
from art.rig import EASE, Rig, capsule, ellipse

SKIN = d._hex("F3C9A0")
CHEEK = d._hex("F59A8B")


def _stroke_fill(ctx, colour, outline=None, width=3):
    d.rgba(ctx, colour)
    ctx.fill_preserve()
    d.rgba(ctx, outline or d.darker(colour, 0.3))
    ctx.set_line_width(width)
    ctx.stroke()


def _limb(colour):
    def paint(ctx, w, h):
        capsule(ctx, 2, 2, w - 4, h - 4)
        _stroke_fill(ctx, colour)
        d.rgba(ctx, SKIN)  # the hand or foot end
        ctx.arc(w / 2, h - w / 2, w / 2 - 3, 0, 2 * math.pi)
        ctx.fill()
    return paint


def _leg(colour):
    def paint(ctx, w, h):
        capsule(ctx, 3, 0, w - 6, h - 10)
        _stroke_fill(ctx, colour)
        ellipse(ctx, w / 2 + 2, h - 8, w / 2 - 1, 7)
        _stroke_fill(ctx, d.INK)
    return paint


def _torso(colour, dress):
    def paint(ctx, w, h):
        if dress:
            ctx.move_to(w * 0.28, 3)
            ctx.line_to(w * 0.72, 3)
            ctx.curve_to(w * 0.8, h * 0.4, w - 3, h * 0.8, w - 3, h - 4)
            ctx.line_to(3, h - 4)
            ctx.curve_to(3, h * 0.8, w * 0.2, h * 0.4, w * 0.28, 3)
            ctx.close_path()
        else:
            d.rounded_rect(ctx, 3, 3, w - 6, h - 6, w * 0.25)
        _stroke_fill(ctx, colour)
        d.rgba(ctx, d.WHITE, 0.25)
        ellipse(ctx, w * 0.35, h * 0.3, w * 0.12, h * 0.12)
        ctx.fill()
    return paint


def _head(hair, girl):
    def paint(ctx, w, h):
        cx, cy, r = w / 2, h * 0.55, w * 0.36
        if girl:  # hair behind the face: two round bunches
            d.rgba(ctx, hair)
            for side in (-1, 1):
                ctx.arc(cx + side * r * 1.05, cy + r * 0.1, r * 0.42, 0, 2 * math.pi)
                ctx.fill()
        ctx.arc(cx, cy, r, 0, 2 * math.pi)
        _stroke_fill(ctx, SKIN, d.darker(SKIN, 0.25))
        d.rgba(ctx, hair)  # fringe
        ctx.arc(cx, cy - r * 0.1, r * 1.02, math.pi * 1.02, math.pi * 1.98)
        ctx.curve_to(cx + r * 0.6, cy - r * 0.45, cx - r * 0.4, cy - r * 0.2, cx - r * 1.0, cy - r * 0.2)
        ctx.close_path()
        ctx.fill()
        d.rgba(ctx, d.INK)  # eyes
        for side in (-1, 1):
            ellipse(ctx, cx + side * r * 0.38, cy + r * 0.05, r * 0.09, r * 0.13)
            ctx.fill()
        d.rgba(ctx, CHEEK, 0.6)
        for side in (-1, 1):
            ctx.arc(cx + side * r * 0.6, cy + r * 0.35, r * 0.13, 0, 2 * math.pi)
            ctx.fill()
    return paint


def _mouth(kind):
    def paint(ctx, w, h):
        d.rgba(ctx, d.INK)
        ctx.set_line_width(3)
        ctx.set_line_cap(1)
        if kind == "smile":
            ctx.arc(w / 2, h * 0.2, w * 0.3, math.pi * 0.2, math.pi * 0.8)
            ctx.stroke()
        elif kind == "big":
            ctx.arc(w / 2, h * 0.25, w * 0.36, 0, math.pi)
            ctx.close_path()
            d.rgba(ctx, d.CORAL)
            ctx.fill_preserve()
            d.rgba(ctx, d.INK)
            ctx.stroke()
        elif kind == "sad":
            ctx.arc(w / 2, h * 0.95, w * 0.3, math.pi * 1.2, math.pi * 1.8)
            ctx.stroke()
        else:  # "o": a small round mouth
            ellipse(ctx, w / 2, h / 2, w * 0.16, h * 0.28)
            d.rgba(ctx, d.CORAL)
            ctx.fill_preserve()
            d.rgba(ctx, d.INK)
            ctx.stroke()
    return paint


def _phone(ctx, w, h):
    d.rounded_rect(ctx, 2, 2, w - 4, h - 4, 5)
    _stroke_fill(ctx, d.INK, d.INK)
    d.rgba(ctx, d.ICE)
    d.rounded_rect(ctx, 5, 6, w - 10, h - 14, 2)
    ctx.fill()


def _staff(ctx, w, h):
    """A crook: the shaft at 0.3 of the width, its hook curling over to the right, away from
    a holder's head when it is held in the right hand."""
    d.rgba(ctx, d.BARK)
    ctx.set_line_width(7)
    ctx.set_line_cap(1)
    x, r = w * 0.3, w * 0.28
    top = r + 5
    ctx.move_to(x, h - 4)
    ctx.line_to(x, top)
    ctx.arc(x + r, top, r, math.pi, 2 * math.pi)
    ctx.line_to(x + 2 * r, top + r)
    ctx.stroke()


def person(name, hair, shirt, trousers, girl, prop=None, holding=True):
    """A child of about 210 pixels: bones root, hip, chest, head, arms and legs; the torso is a
    mesh bending between hip and chest; the mouth slot holds four faces; an optional prop
    (a phone or a staff) on the right hand, held in the setup pose when `holding`; a bounding
    box "area_body" over the figure."""
    rig = Rig(name, 150, 220)
    rig.picture("leg", 22, 76, _leg(trousers))
    rig.picture("arm", 18, 54, _limb(shirt))
    rig.picture("torso", 62, 72, _torso(shirt, girl))
    rig.picture("head", 96, 92, _head(hair, girl))
    for kind in ("smile", "big", "sad", "o"):
        rig.picture("mouth_" + kind, 26, 16, _mouth(kind))
    if prop == "phone":
        rig.picture("phone", 22, 36, _phone)
    if prop == "staff":
        rig.picture("staff", 30, 150, _staff)
    rig.bone("root")
    rig.bone("hip", "root", y=68)
    rig.bone("chest", "hip", y=46)
    rig.bone("head", "chest", y=20)
    for side, x in (("L", -27), ("R", 27)):
        rig.bone("arm" + side, "chest", x=x, y=8)
        rig.bone("hand" + side, "arm" + side, y=-44)
        rig.bone("leg" + side, "hip", x=x * 0.42)
    rig.slot("legL", "legL", "leg")
    rig.slot("legR", "legR", "leg")
    rig.slot("armL", "armL", "arm")
    rig.slot("torso", "hip", "torso")
    rig.slot("head", "head", "head")
    rig.slot("mouth", "head", "mouth_smile")
    rig.slot("armR", "armR", "arm")
    rig.slot("prop", "handR", prop if prop and holding else None)
    rig.slot("area_body", "root", "area_body")
    for side in ("L", "R"):
        rig.region("leg" + side, "leg", y=-30)
        rig.region("arm" + side, "arm", y=-20)
    rig.mesh("torso", "torso", 0, 92, 2, 3,
             lambda u, v: [("hip", 1.0)] if v == 0 else [("chest", 1.0)] if v == 1 else [("hip", 1 - v), ("chest", v)])
    rig.region("head", "head", y=38)
    for kind in ("smile", "big", "sad", "o"):
        rig.region("mouth", "mouth_" + kind, y=22)
    if prop == "phone":
        rig.region("prop", "phone", x=-6, y=2)
    if prop == "staff":
        # Upright beside the figure with the arm held out at 20 degrees (the idle and talk
        # poses), its shaft in the hand and clear of the head.
        rig.region("prop", "staff", x=23, y=30, rotation=-20)
    rig.box("area_body", "area_body", [(-50, 0), (50, 0), (50, 215), (-50, 215)])
    return rig


def _breathe(rig, name, duration=2.0, mouth=None, arms=None, head=(0, -3), loop_arms=0):
    """A calm loop: the chest rises and sways, the head nods; arms held at the given angles."""
    h = duration / 2
    bones = {
        "chest": {"translate": [(0, 0, 0, EASE), (h, 0, 2, EASE), (duration, 0, 0)],
                  "rotate": [(0, 0, EASE), (h, 2, EASE), (duration, 0)]},
        "head": {"rotate": [(0, head[0], EASE), (h, head[1], EASE), (duration, head[0])]},
    }
    if arms:
        for side, angle in arms.items():
            bones["arm" + side] = {"rotate": [(0, angle, EASE), (h, angle + loop_arms, EASE), (duration, angle)]}
    slots = {"mouth": {"attachment": [(0, mouth)]}} if mouth else None
    rig.animation(name, bones=bones, slots=slots)


def _raise(rig, name, duration, arms, mouth=None, head=0):
    """Arms turn from hanging to the given angles and stay there (a single pass)."""
    bones = {"arm" + s: {"rotate": [(0, 0, EASE), (duration, a)]} for s, a in arms.items()}
    if head:
        bones["head"] = {"rotate": [(0, 0, EASE), (duration, head)]}
    rig.animation(name, bones=bones, slots={"mouth": {"attachment": [(0, mouth)]}} if mouth else None)


def _walk(rig, name, duration=0.8):
    q = duration / 4
    rig.animation(name, bones={
        "legL": {"rotate": [(0, 20, EASE), (2 * q, -20, EASE), (duration, 20)]},
        "legR": {"rotate": [(0, -20, EASE), (2 * q, 20, EASE), (duration, -20)]},
        "armL": {"rotate": [(0, -18, EASE), (2 * q, 18, EASE), (duration, -18)]},
        "armR": {"rotate": [(0, 18, EASE), (2 * q, -18, EASE), (duration, 18)]},
        "hip": {"translate": [(0, 0, 0), (q, 0, 4), (2 * q, 0, 0), (3 * q, 0, 4), (duration, 0, 0)]},
    })


def _jump(rig, name, duration=1.0, event=None):
    t = duration
    rig.animation(name, bones={
        "root": {"translate": [(0, 0, 0, EASE), (0.15 * t, 0, -6, (0.2, 0.6, 0.4, 1)), (0.5 * t, 0, 60, (0.6, 0, 0.8, 0.4)),
                               (0.85 * t, 0, 0, EASE), (t, 0, 0)]},
        "hip": {"scale": [(0, 1, 1), (0.15 * t, 1.06, 0.92), (0.3 * t, 0.96, 1.05), (0.85 * t, 1.05, 0.94), (t, 1, 1)]},
        "armL": {"rotate": [(0, 0, EASE), (0.4 * t, -150, EASE), (0.85 * t, -150, EASE), (t, 0)]},
        "armR": {"rotate": [(0, 0, EASE), (0.4 * t, 150, EASE), (0.85 * t, 150, EASE), (t, 0)]},
    }, slots={"mouth": {"attachment": [(0, "mouth_big")]}},
        events=[(0.85 * t, event)] if event else None)


def girl():
    """Of the rate and share scenes: 0_idle to 5_ask, 3_seephone and 1_jump."""
    rig = person("girl", d.BARK, d.ROSE, d.PLUM, girl=True, prop="phone", holding=False)
    rig.event("land", string="")
    _breathe(rig, "0_idle")
    rig.animation("1_smile", bones={"head": {"rotate": [(0, 0, EASE), (0.4, 7, EASE), (1.2, 0)]}},
                  slots={"mouth": {"attachment": [(0, "mouth_big")]}})
    _raise(rig, "2_thumb", 0.6, {"R": 130}, mouth="mouth_big", head=5)
    _breathe(rig, "3_thumb", 1.5, mouth="mouth_big", arms={"R": 130}, loop_arms=-8)
    _raise(rig, "4_ask", 0.6, {"L": -55, "R": 55}, mouth="mouth_o", head=8)
    _breathe(rig, "5_ask", 1.5, mouth="mouth_o", arms={"L": -55, "R": 55}, head=(8, 4), loop_arms=6)
    rig.animation("3_seephone", bones={
        "armR": {"rotate": [(0, 75, EASE), (1.0, 68, EASE), (2.0, 75)]},
        "head": {"rotate": [(0, -12, EASE), (1.0, -8, EASE), (2.0, -12)]},
        "chest": {"rotate": [(0, 2, EASE), (1.0, 0, EASE), (2.0, 2)]},
    }, slots={"prop": {"attachment": [(0, "phone")]}, "mouth": {"attachment": [(0, "mouth_smile"), (1.2, "mouth_big"), (1.8, "mouth_smile")]}})
    _jump(rig, "1_jump", 1.0, event="land")
    return rig


def kid():
    """The welcome-back child: "animation", a wave with a smile, looping."""
    rig = person("kid", d.INK, d.SKY, d.LEAF, girl=False)
    rig.animation("animation", bones={
        "armR": {"rotate": [(0, 140, EASE), (0.35, 165, EASE), (0.7, 140, EASE), (1.05, 165, EASE), (1.4, 140, EASE), (2.0, 140)]},
        "head": {"rotate": [(0, 0, EASE), (1.0, 6, EASE), (2.0, 0)]},
        "chest": {"translate": [(0, 0, 0, EASE), (1.0, 0, 2, EASE), (2.0, 0, 0)]},
    }, slots={"mouth": {"attachment": [(0, "mouth_big")]}})
    return rig


def avatar():
    """The adventure path's walker: idle, walk and jump."""
    rig = person("avatar", d.WOOD, d.ORANGE, d.SKY, girl=False)
    _breathe(rig, "idle")
    _walk(rig, "walk")
    _jump(rig, "jump", 0.8)
    return rig


def _reward(name, girl):
    """A reward character: idle, glad (arms up, bouncing) and sad (head and arms low)."""
    rig = person(name, d.BARK if girl else d.INK, d.ROSE if girl else d.SKY, d.PLUM if girl else d.LEAF, girl=girl)
    _breathe(rig, "idle")
    rig.animation("glad", bones={
        "root": {"translate": [(0, 0, 0, EASE), (0.3, 0, 14, EASE), (0.6, 0, 0)]},
        "armL": {"rotate": [(0, -150, EASE), (0.3, -165, EASE), (0.6, -150)]},
        "armR": {"rotate": [(0, 150, EASE), (0.3, 165, EASE), (0.6, 150)]},
    }, slots={"mouth": {"attachment": [(0, "mouth_big")]}})
    _breathe(rig, "sad", 2.4, mouth="mouth_sad", arms={"L": 8, "R": -8}, head=(-10, -14))
    return rig


def lirra():
    """The girl of the reward screens."""
    return _reward("lirra", True)


def bodo():
    """The boy of the reward screens."""
    return _reward("bodo", False)


def _canvas(rig):
    """The box "canvas" on the root: the rig's width and height standing on the root bone, over
    the whole figure. A story fits the figure to its picture's box by it (without one the figure
    keeps its own size, a fraction of the box) and centres it there. Its slot comes first, so its
    area lies behind the figure's tap areas and never takes their taps."""
    rig.slots.insert(0, {"name": "canvas", "bone": "root", "attachment": "canvas"})
    half = rig.width / 2
    rig.box("canvas", "canvas", [(-half, 0), (half, 0), (half, rig.height), (-half, rig.height)])


def shepherd():
    """The sample story's shepherd with his staff: idle, walk and talk; "canvas" is his whole
    figure."""
    rig = person("shepherd", d.INK, d.WOOD, d.BARK, girl=False, prop="staff")
    _canvas(rig)
    _breathe(rig, "idle", arms={"R": 20})
    _walk(rig, "walk")
    rig.animation("talk", bones={
        "armL": {"rotate": [(0, -40, EASE), (0.5, -60, EASE), (1.0, -40)]},
        "armR": {"rotate": [(0, 20)]},
        "head": {"rotate": [(0, 0, EASE), (0.25, 4, EASE), (0.5, 0, EASE), (0.75, 4, EASE), (1.0, 0)]},
    }, slots={"mouth": {"attachment": [(0, "mouth_o"), (0.25, "mouth_smile"), (0.5, "mouth_o"), (0.75, "mouth_smile")]}})
    return rig


def _wool(ctx, w, h):
    d.rgba(ctx, d.WHITE)
    for i in range(7):
        a = i / 7 * 2 * math.pi
        ctx.arc(w / 2 + math.cos(a) * w * 0.3, h / 2 + math.sin(a) * h * 0.25, h * 0.25, 0, 2 * math.pi)
        ctx.fill()
    ellipse(ctx, w / 2, h / 2, w * 0.38, h * 0.32)
    _stroke_fill(ctx, d.CREAM, d.SILVER)


def _sheep_head(ctx, w, h):
    ellipse(ctx, w / 2, h / 2, w * 0.36, h * 0.42)
    _stroke_fill(ctx, d.INK, d.INK)
    d.rgba(ctx, d.WHITE)
    for side in (-1, 1):
        ctx.arc(w / 2 + side * w * 0.14, h * 0.42, w * 0.08, 0, 2 * math.pi)
        ctx.fill()
    d.rgba(ctx, d.INK)
    for side in (-1, 1):
        ctx.arc(w / 2 + side * w * 0.14, h * 0.44, w * 0.04, 0, 2 * math.pi)
        ctx.fill()


def sheep(canvas=True):
    """The sample story's sheep: idle and jump; "area_sheep" is its tap area, "almaz_sheep"
    the place of its crystal and, with `canvas`, "canvas" its whole figure."""
    rig = Rig("sheep", 150, 110)
    rig.picture("wool", 120, 80, _wool)
    rig.picture("sheep_head", 46, 50, _sheep_head)
    rig.picture("sheep_leg", 14, 36, _limb(d.INK))
    rig.bone("root")
    rig.bone("body", "root", y=50)
    rig.bone("head", "body", x=52, y=16)
    # The crystal stands on its slot's bone: above the wool, so that it reads as a gem over the
    # sheep's back and not as a patch of it.
    rig.bone("gem", "body", y=60)
    for i, x in enumerate((-36, -14, 14, 36)):
        rig.bone("leg%d" % i, "body", x=x, y=-20)
    for i in range(4):
        rig.slot("leg%d" % i, "leg%d" % i, "sheep_leg")
        rig.region("leg%d" % i, "sheep_leg", y=-12)
    rig.slot("wool", "body", "wool")
    rig.region("wool", "wool")
    rig.slot("head", "head", "sheep_head")
    rig.region("head", "sheep_head")
    rig.slot("area_sheep", "body", "area_sheep")
    rig.box("area_sheep", "area_sheep", [(-62, -50), (80, -50), (80, 45), (-62, 45)])
    rig.slot("almaz_sheep", "gem", "almaz_sheep")
    rig.box("almaz_sheep", "almaz_sheep", [(-14, -12), (14, -12), (14, 16), (-14, 16)])
    if canvas:
        _canvas(rig)
    rig.animation("idle", bones={
        "head": {"rotate": [(0, 0, EASE), (1.0, 8, EASE), (2.0, 0)]},
        "body": {"scale": [(0, 1, 1, EASE), (1.0, 1.02, 0.98, EASE), (2.0, 1, 1)]},
    })
    rig.animation("jump", bones={
        "root": {"translate": [(0, 0, 0, (0.3, 0.8, 0.6, 1)), (0.35, 0, 40, (0.4, 0, 0.7, 0.2)), (0.7, 0, 0)]},
        "head": {"rotate": [(0, 0, EASE), (0.35, 15, EASE), (0.7, 0)]},
        **{"leg%d" % i: {"rotate": [(0, 0, EASE), (0.35, 25 if i < 2 else -25, EASE), (0.7, 0)]} for i in range(4)},
    })
    return rig


# The gift is Tux Paint's present stamp (Debian's tuxpaint-stamps-default, GPL-2), cut where its
# lid's rim meets the box: the lid flies off as a picture of its own. Its share of the drawing's
# height taken by the lid.
GIFT_SOURCE = "tuxpaint-stamps-default:seasonal/christmas/present.svg"
GIFT_LID_SHARE = 0.48


def _package_part(source, top, bottom):
    """Paints the rows top..bottom (shares of its height) of a package picture, drawn by librsvg,
    into the picture's rectangle, centred and in its own proportions."""
    def paint(ctx, w, h):
        drawing = content_art.render(source, 4 * max(w, h))
        part = drawing.crop((0, int(round(drawing.height * top)), drawing.width, int(round(drawing.height * bottom))))
        scale = min(w / part.width, h / part.height)
        surface = cairo.ImageSurface.create_for_data(bytearray(part.convert("RGBa").tobytes("raw", "BGRa")),
                                                     cairo.FORMAT_ARGB32, part.width, part.height)
        ctx.save()
        ctx.translate((w - part.width * scale) / 2, (h - part.height * scale) / 2)
        ctx.scale(scale, scale)
        ctx.set_source_surface(surface, 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_BEST)
        ctx.paint()
        ctx.restore()
    return paint


def _diamond(ctx, w, h):
    d.diamond(ctx, w / 2, h / 2, w - 8, h - 8)
    _stroke_fill(ctx, d.SKY, d.darker(d.SKY, 0.3))
    d.rgba(ctx, d.WHITE, 0.5)
    ctx.move_to(w * 0.35, h * 0.25)
    ctx.line_to(w * 0.5, h * 0.25)
    ctx.line_to(w * 0.42, h * 0.45)
    ctx.close_path()
    ctx.fill()


def _glow(ctx, w, h):
    ctx.set_source(d.radial_glow(w / 2, h / 2, w / 2, d.SUN, 0.8))
    ctx.paint()


def box():
    """The welcome-back gift: 1_shake (looping), 2_open (the lid flies off) and 3_diamond (a
    crystal rises from the box in a glow)."""
    rig = Rig("box", 200, 240)
    rig.picture("gift_box", 130, 70, _package_part(GIFT_SOURCE, GIFT_LID_SHARE, 1.0))
    rig.picture("gift_lid", 130, 65, _package_part(GIFT_SOURCE, 0.0, GIFT_LID_SHARE))
    rig.picture("gem", 70, 64, _diamond)
    rig.picture("glow", 160, 160, _glow)
    rig.bone("root")
    rig.bone("box", "root", y=35)
    # The lid's lower edge on the box's upper edge.
    rig.bone("lid", "box", y=67.5)
    rig.bone("gem", "box", y=10)
    rig.slot("glow", "gem", None, blend="additive")
    rig.slot("gem", "gem", None)
    rig.slot("box", "box", "gift_box")
    rig.slot("lid", "lid", "gift_lid")
    rig.region("glow", "glow")
    rig.region("gem", "gem")
    rig.region("box", "gift_box")
    rig.region("lid", "gift_lid")
    rig.animation("1_shake", bones={
        "box": {"rotate": [(0, 0, EASE), (0.1, 5, EASE), (0.2, -5, EASE), (0.3, 4, EASE), (0.4, -3, EASE), (0.5, 0), (1.0, 0)]},
        "lid": {"translate": [(0, 0, 0), (0.1, 0, 5), (0.2, 0, 0), (0.3, 0, 4), (0.4, 0, 0), (1.0, 0, 0)]},
    })
    rig.animation("2_open", bones={
        "box": {"scale": [(0, 1, 1, EASE), (0.2, 1.08, 0.9, EASE), (0.4, 0.96, 1.04, EASE), (0.6, 1, 1)]},
        "lid": {"translate": [(0, 0, 0, EASE), (0.2, 0, -6, (0.2, 0.8, 0.4, 1)), (0.8, 90, 120)],
                "rotate": [(0, 0, EASE), (0.2, 0, EASE), (0.8, -70)]},
    }, slots={"lid": {"color": [(0.5, "ffffffff"), (0.8, "ffffff00")]}})
    rig.animation("3_diamond", bones={
        "lid": {"translate": [(0, 90, 120)]},
        "gem": {"translate": [(0, 0, 0, (0.2, 0.9, 0.4, 1)), (0.6, 0, 110, EASE), (1.2, 0, 100)],
                "scale": [(0, 0.3, 0.3, EASE), (0.6, 1.2, 1.2, EASE), (1.2, 1, 1)],
                "rotate": [(0, -20, EASE), (0.6, 8, EASE), (1.2, 0)]},
    }, slots={"gem": {"attachment": [(0, "gem")]}, "glow": {"attachment": [(0, "glow")],
              "color": [(0, "ffffff00", EASE), (0.6, "ffffffff", EASE), (1.2, "ffffffb0")]},
              "lid": {"attachment": [(0, None)]}})
    return rig


def _smiley_face(ctx, w, h):
    ctx.arc(w / 2, h / 2, w / 2 - 4, 0, 2 * math.pi)
    _stroke_fill(ctx, d.SUN, d.GOLD, 4)
    d.rgba(ctx, d.INK)
    for side in (-1, 1):
        ellipse(ctx, w / 2 + side * w * 0.17, h * 0.4, w * 0.05, h * 0.08)
        ctx.fill()


def _thumb(up):
    def paint(ctx, w, h):
        ctx.arc(w / 2, h / 2, w / 2 - 3, 0, 2 * math.pi)
        _stroke_fill(ctx, d.LEAF if up else d.CORAL)
        d.glyph(ctx, "thumb_up" if up else "thumb_down", w / 2, h / 2, w * 0.6)
    return paint


def smiley():
    """The classify-choose figure: a face with two answer boxes, "area_yes" and "area_no";
    0_question (looking from one to the other), 1_yes (a nod and a smile), 2_no (a shake)."""
    rig = Rig("smiley", 220, 200)
    rig.picture("face", 130, 130, _smiley_face)
    rig.picture("thumb_yes", 64, 64, _thumb(True))
    rig.picture("thumb_no", 64, 64, _thumb(False))
    for kind in ("smile", "big", "sad", "o"):
        rig.picture("mouth_" + kind, 40, 24, _mouth(kind))
    rig.bone("root")
    rig.bone("face", "root", y=120)
    rig.bone("yes", "root", x=-60, y=34)
    rig.bone("no", "root", x=60, y=34)
    rig.slot("face", "face", "face")
    rig.slot("mouth", "face", "mouth_o")
    rig.slot("yes", "yes", "thumb_yes")
    rig.slot("no", "no", "thumb_no")
    rig.slot("area_yes", "yes", "area_yes")
    rig.slot("area_no", "no", "area_no")
    rig.region("face", "face")
    for kind in ("smile", "big", "sad", "o"):
        rig.region("mouth", "mouth_" + kind, y=-30)
    rig.region("yes", "thumb_yes")
    rig.region("no", "thumb_no")
    rig.box("area_yes", "area_yes", [(-32, -32), (32, -32), (32, 32), (-32, 32)])
    rig.box("area_no", "area_no", [(-32, -32), (32, -32), (32, 32), (-32, 32)])
    rig.animation("0_question", bones={"face": {"rotate": [(0, 0, EASE), (0.8, 10, EASE), (1.6, -10, EASE), (2.4, 0)]}})
    rig.animation("1_yes", bones={
        "face": {"translate": [(0, 0, 0, EASE), (0.2, 0, -8, EASE), (0.4, 0, 0, EASE), (0.6, 0, -8, EASE), (0.8, 0, 0)]},
        "yes": {"scale": [(0, 1, 1, EASE), (0.3, 1.25, 1.25, EASE), (0.8, 1, 1)]},
    }, slots={"mouth": {"attachment": [(0, "mouth_big")]}, "no": {"color": [(0, "ffffff60")]}})
    rig.animation("2_no", bones={
        "face": {"rotate": [(0, 0, EASE), (0.15, 12, EASE), (0.35, -12, EASE), (0.55, 8, EASE), (0.8, 0)]},
        "no": {"scale": [(0, 1, 1, EASE), (0.3, 1.25, 1.25, EASE), (0.8, 1, 1)]},
    }, slots={"mouth": {"attachment": [(0, "mouth_sad")]}, "yes": {"color": [(0, "ffffff60")]}})
    return rig


def paper_kids():
    """The paper invitation's children: 0_cool (thumbs up, a big smile) and 1_alert (hands
    raised, an "o" mouth)."""
    rig = person("paper_kids", d.WOOD, d.SUN, d.SKY, girl=False)
    _breathe(rig, "0_cool", 1.6, mouth="mouth_big", arms={"R": 130}, loop_arms=-10)
    _breathe(rig, "1_alert", 1.2, mouth="mouth_o", arms={"L": -60, "R": 60}, head=(6, 2), loop_arms=8)
    return rig


def _sheet(ctx, w, h):
    d.rgba(ctx, d.WHITE)
    d.rounded_rect(ctx, 2, 2, w - 4, h - 4, 6)
    ctx.fill_preserve()
    d.rgba(ctx, d.STONE)
    ctx.set_line_width(3)
    ctx.stroke()
    d.rgba(ctx, d.SKY, 0.8)
    for i in range(4):
        ctx.rectangle(10, 14 + i * (h - 28) / 4, w - 20, 4)
        ctx.fill()


def _pencil(ctx, w, h):
    d.rgba(ctx, d.SUN)
    ctx.rectangle(0, h * 0.2, w, h * 0.8)
    ctx.fill()
    d.rgba(ctx, d.INK)
    ctx.move_to(0, h * 0.2)
    ctx.line_to(w / 2, 0)
    ctx.line_to(w, h * 0.2)
    ctx.close_path()
    ctx.fill()


def _mailbox(ctx, w, h):
    d.rgba(ctx, d.CORAL)
    d.rounded_rect(ctx, 4, h * 0.25, w - 8, h * 0.55, 14)
    ctx.fill()
    d.rgba(ctx, d.darker(d.CORAL, 0.3))
    ctx.rectangle(w * 0.2, h * 0.4, w * 0.6, 8)
    ctx.fill()
    d.rgba(ctx, d.BARK)
    ctx.rectangle(w / 2 - 6, h * 0.8, 12, h * 0.2)
    ctx.fill()


def paper_blank():
    """The paper lesson's sheet: 0_fill (a pencil writes on it), 0_send (it flies into the
    post box) and 0_get (it comes out of the box to the child)."""
    rig = Rig("paper_blank", 260, 220)
    rig.picture("sheet", 110, 140, _sheet)
    rig.picture("pencil", 22, 90, _pencil)
    rig.picture("mailbox", 120, 130, _mailbox)
    rig.bone("root")
    rig.bone("box", "root", x=70, y=0)
    rig.bone("sheet", "root", x=-50, y=80)
    rig.bone("pencil", "sheet", x=20, y=10)
    rig.slot("box", "box", "mailbox")
    rig.slot("sheet", "sheet", "sheet")
    rig.slot("pencil", "pencil", "pencil")
    rig.region("box", "mailbox", y=65)
    rig.region("sheet", "sheet")
    rig.region("pencil", "pencil", y=40, rotation=-30)
    rig.animation("0_fill", bones={
        "pencil": {"translate": [(0, -30, 30, EASE), (0.3, 30, 30, EASE), (0.6, -30, 0, EASE), (0.9, 30, 0, EASE),
                                 (1.2, -30, -30, EASE), (1.5, 30, -30, EASE), (1.8, -30, 30)]},
    })
    rig.animation("0_send", bones={
        "sheet": {"translate": [(0, 0, 0, EASE), (0.6, 60, 60, EASE), (1.2, 120, -30)],
                  "scale": [(0, 1, 1, EASE), (1.2, 0.2, 0.2)], "rotate": [(0, 0, EASE), (1.2, -40)]},
    }, slots={"pencil": {"attachment": [(0, None)]}})
    rig.animation("0_get", bones={
        "sheet": {"translate": [(0, 120, -30, EASE), (0.6, 60, 60, EASE), (1.2, 0, 0)],
                  "scale": [(0, 0.2, 0.2, EASE), (1.2, 1, 1)], "rotate": [(0, -40, EASE), (1.2, 0)]},
    }, slots={"pencil": {"attachment": [(0, None)]}})
    return rig


def _magnet_face(ctx, w, h):
    d.rgba(ctx, d.CORAL)
    ctx.set_line_width(w * 0.28)
    ctx.arc(w / 2, h * 0.55, w * 0.34, math.pi, 2 * math.pi)
    ctx.stroke()
    d.rgba(ctx, d.SILVER)
    ctx.rectangle(w * 0.02, h * 0.55, w * 0.28, h * 0.3)
    ctx.rectangle(w * 0.7, h * 0.55, w * 0.28, h * 0.3)
    ctx.fill()


def magnet():
    """The fridge magnet of the paper offer: 0_idle, a gentle bob and sway."""
    rig = Rig("magnet", 80, 90)
    rig.picture("magnet", 70, 70, _magnet_face)
    rig.bone("root")
    rig.bone("magnet", "root", y=40)
    rig.slot("magnet", "magnet", "magnet")
    rig.region("magnet", "magnet")
    rig.animation("0_idle", bones={
        "magnet": {"translate": [(0, 0, 0, EASE), (0.8, 0, 6, EASE), (1.6, 0, 0)],
                   "rotate": [(0, -6, EASE), (0.8, 6, EASE), (1.6, -6)]},
    })
    return rig


def _stage_body(ctx, w, h):
    d.rgba(ctx, d.SKY)
    d.rounded_rect(ctx, 4, 4, w - 8, h - 8, 16)
    ctx.fill_preserve()
    d.rgba(ctx, d.darker(d.SKY, 0.35))
    ctx.set_line_width(5)
    ctx.stroke()
    d.rgba(ctx, d.ICE)
    d.circle(ctx, w * 0.3, h * 0.5, w * 0.14)
    ctx.fill()
    d.circle(ctx, w * 0.7, h * 0.5, w * 0.14)
    ctx.fill()


def _stage_lamp(ctx, w, h):
    d.rgba(ctx, d.SUN)
    d.circle(ctx, w / 2, h / 2, w * 0.42)
    ctx.fill()


def _puff(ctx, w, h):
    d.rgba(ctx, d.SILVER, 0.8)
    d.circle(ctx, w / 2, h / 2, w * 0.45)
    ctx.fill()


def lab_stage():
    """A stage of the laboratory machine: forward (it switches on), forward_idle, backward,
    backward_idle, connect, dummy (a refused shake), lamp_on, lamp_blink, lamp_off, box_shake
    and smoke."""
    rig = Rig("lab_stage", 180, 180)
    rig.picture("body", 150, 110, _stage_body)
    rig.picture("lamp", 40, 40, _stage_lamp)
    rig.picture("puff", 50, 50, _puff)
    rig.bone("root")
    rig.bone("body", "root", y=60)
    rig.bone("lamp", "body", y=70)
    rig.bone("puff", "body", x=50, y=70)
    rig.slot("puff", "puff", None)
    rig.slot("body", "body", "body")
    rig.slot("lamp", "lamp", "lamp")
    rig.region("body", "body")
    rig.region("lamp", "lamp")
    rig.region("puff", "puff")
    rig.animation("backward_idle", bones={"body": {"scale": [(0, 1, 1), (1.0, 1, 1)]}})
    rig.animation("forward", bones={
        "body": {"rotate": [(0, 0, EASE), (0.3, 8, EASE), (0.6, -8, EASE), (1.0, 0)],
                 "scale": [(0, 1, 1, EASE), (0.5, 1.1, 1.1, EASE), (1.0, 1, 1)]},
    })
    rig.animation("forward_idle", bones={"body": {"rotate": [(0, -3, EASE), (0.5, 3, EASE), (1.0, -3)]}})
    rig.animation("backward", bones={"body": {"scale": [(0, 1, 1, EASE), (0.4, 0.9, 0.9, EASE), (0.8, 1, 1)]}})
    rig.animation("connect", bones={"body": {"translate": [(0, 0, 0, EASE), (0.2, 0, 8, EASE), (0.5, 0, 0)]}})
    rig.animation("dummy", bones={"body": {"rotate": [(0, 0, EASE), (0.1, 5, EASE), (0.2, -5, EASE), (0.4, 0)]}})
    rig.animation("lamp_on", slots={"lamp": {"color": [(0, "ffffff40", EASE), (0.2, "ffffffff")]}})
    rig.animation("lamp_off", slots={"lamp": {"color": [(0, "ffffffff", EASE), (0.2, "ffffff40")]}})
    rig.animation("lamp_blink", slots={"lamp": {"color": [(0, "ffffffff", EASE), (0.3, "ffffff40", EASE),
                                                          (0.6, "ffffffff")]}})
    rig.animation("box_shake", bones={"body": {"translate": [(0, 0, 0), (0.05, 1, 0), (0.1, -1, 0), (0.15, 0, 0),
                                                             (2.0, 0, 0)]}})
    rig.animation("smoke", bones={"puff": {"translate": [(0, 0, 0, EASE), (1.5, 10, 60)],
                                           "scale": [(0, 0.4, 0.4, EASE), (1.5, 1.4, 1.4)]}},
                  slots={"puff": {"attachment": [(0, "puff")],
                                  "color": [(0, "ffffffc0", EASE), (1.5, "ffffff00")]}})
    return rig


def _card(colour, icon):
    def paint(ctx, w, h):
        d.rounded_rect(ctx, 3, 3, w - 6, h - 6, 14)
        _stroke_fill(ctx, colour, d.WHITE, 4)
        d.glyph(ctx, icon, w / 2, h / 2, w * 0.66)
    return paint


def _question_badge(ctx, w, h):
    ctx.arc(w / 2, h / 2, w / 2 - 3, 0, 2 * math.pi)
    _stroke_fill(ctx, d.SKY, d.WHITE, 3)
    d.glyph(ctx, "question_mark", w / 2, h / 2, w * 0.62)


def mood():
    """The classify-choose figure: a face asking a question and three answer cards under it.
    Its boxes are "question1_box" (the question badge by the face) and the answer boxes
    "easy1_box", "hard1_box" and "cant1_box"; animations "idle", "question", one per answer
    ("easy", "hard", "cant": the card jumps and the face answers) and the resting pose of each
    answer ("easy_node", "hard_node", "cant_node")."""
    answers = (("easy", d.LEAF, "sentiment_satisfied", "big", -84),
               ("hard", d.ORANGE, "sentiment_dissatisfied", "sad", 0),
               ("cant", d.STONE, "help_outline", "o", 84))
    rig = Rig("mood", 270, 230)
    rig.picture("face", 120, 120, _smiley_face)
    rig.picture("badge", 54, 54, _question_badge)
    for name, colour, icon, _, _ in answers:
        rig.picture("card_" + name, 72, 72, _card(colour, icon))
    for kind in ("smile", "big", "sad", "o"):
        rig.picture("mouth_" + kind, 40, 24, _mouth(kind))
    rig.bone("root")
    rig.bone("face", "root", y=150)
    rig.bone("badge", "face", x=74, y=34)
    for name, _, _, _, x in answers:
        rig.bone(name, "root", x=x, y=40)
    rig.slot("face", "face", "face")
    rig.slot("mouth", "face", "mouth_smile")
    rig.slot("badge", "badge", "badge")
    rig.region("face", "face")
    for kind in ("smile", "big", "sad", "o"):
        rig.region("mouth", "mouth_" + kind, y=-26)
    rig.region("badge", "badge")
    for name, _, _, _, _ in answers:
        rig.slot(name, name, "card_" + name)
        rig.region(name, "card_" + name)
    rig.slot("question1_box", "badge", "question1_box")
    rig.box("question1_box", "question1_box", [(-30, -30), (30, -30), (30, 30), (-30, 30)])
    for name, _, _, _, _ in answers:
        rig.slot(name + "1_box", name, name + "1_box")
        rig.box(name + "1_box", name + "1_box", [(-38, -38), (38, -38), (38, 38), (-38, 38)])
    rig.animation("idle", bones={
        "face": {"translate": [(0, 0, 0, EASE), (0.6, 0, 5, EASE), (1.2, 0, 0)]},
        "badge": {"rotate": [(0, 0, EASE), (0.6, 8, EASE), (1.2, 0)]},
    })
    rig.animation("question", bones={
        "face": {"rotate": [(0, 0, EASE), (0.4, 9, EASE), (0.8, -9, EASE), (1.2, 0)]},
        "badge": {"scale": [(0, 1, 1, EASE), (0.3, 1.3, 1.3, EASE), (0.6, 1, 1)]},
        **{name: {"scale": [(0, 1, 1)]} for name, _, _, _, _ in answers},
    }, slots={"mouth": {"attachment": [(0, "mouth_o")]},
              **{name: {"color": [(0, "ffffffff")]} for name, _, _, _, _ in answers}})
    for name, _, _, mouth, _ in answers:
        others = {o: {"color": [(0, "ffffffff", EASE), (0.4, "ffffff70")]} for o, _, _, _, _ in answers if o != name}
        rig.animation(name, bones={
            name: {"translate": [(0, 0, 0, EASE), (0.25, 0, 24, EASE), (0.5, 0, 0)],
                   "scale": [(0, 1, 1, EASE), (0.25, 1.25, 1.25, EASE), (0.8, 1.15, 1.15)]},
            "face": {"translate": [(0, 0, 0, EASE), (0.3, 0, 10, EASE), (0.6, 0, 0)]},
        }, slots={"mouth": {"attachment": [(0, "mouth_" + mouth)]}, name: {"color": [(0, "ffffffff")]}, **others})
        rig.animation(name + "_node", bones={
            name: {"scale": [(0, 1.15, 1.15, EASE), (0.6, 1.22, 1.22, EASE), (1.2, 1.15, 1.15)]},
            "face": {"rotate": [(0, 0, EASE), (0.6, 4, EASE), (1.2, 0)]},
        }, slots={"mouth": {"attachment": [(0, "mouth_" + mouth)]}, name: {"color": [(0, "ffffffff")]},
                  **{o: {"color": [(0, "ffffff70")]} for o, _, _, _, _ in answers if o != name}})
    return rig


def meadow():
    """The sample image task's figure: the sheep drawn for a picture 2048 pixels high (the
    image task's scale), four and a half times as big and standing on the ground under the elephant's
    belly, between its front and hind legs, clear of them when it jumps. The image task places
    it by its root, so it has no "canvas" box to take the taps of the elephant's areas."""
    rig = sheep(canvas=False)
    rig.name = "meadow"
    rig.bones[0].update({"x": 320, "y": -980, "scaleX": 4.6, "scaleY": 4.6})
    return rig


def _housing(ctx, w, h):
    d.rounded_rect(ctx, 4, 4, w - 8, h - 8, w * 0.3)
    _stroke_fill(ctx, d.INK, d.BARK, 5)


def _lamp(colour):
    def paint(ctx, w, h):
        ctx.arc(w / 2, h / 2, w / 2 - 3, 0, 2 * math.pi)
        _stroke_fill(ctx, colour, d.WHITE, 3)
        d.rgba(ctx, d.WHITE, 0.55)
        ellipse(ctx, w * 0.38, h * 0.34, w * 0.14, h * 0.09)
        ctx.fill()
    return paint


def traffic():
    """The traffic light of the unjumble traffic task, its middle at the origin: a red lamp over a
    green one. Its first animation "0_red" (a wrong word) lights red with a shake, its second
    "1_green" (every word right) lights green with a hop; the unlit lamp stays dim."""
    rig = Rig("traffic", 130, 250)
    rig.picture("housing", 110, 240, _housing)
    rig.picture("lamp_red", 76, 76, _lamp(d.CORAL))
    rig.picture("lamp_green", 76, 76, _lamp(d.LEAF))
    rig.bone("root")
    rig.bone("body", "root")
    rig.bone("red", "body", y=50)
    rig.bone("green", "body", y=-50)
    rig.slot("housing", "body", "housing")
    rig.slot("red", "red", "lamp_red")
    rig.slot("green", "green", "lamp_green")
    rig.region("housing", "housing")
    rig.region("red", "lamp_red")
    rig.region("green", "lamp_green")
    rig.animation("0_red", bones={
        "body": {"rotate": [(0, 0, EASE), (0.1, 6, EASE), (0.25, -6, EASE), (0.4, 3, EASE), (0.55, 0)]},
        "red": {"scale": [(0, 1.15, 1.15, EASE), (0.3, 1, 1)]},
    }, slots={"red": {"color": [(0, "ffffffff")]}, "green": {"color": [(0, "ffffff38")]}})
    rig.animation("1_green", bones={
        "body": {"translate": [(0, 0, 0, EASE), (0.2, 0, 18, EASE), (0.4, 0, 0)]},
        "green": {"scale": [(0, 1, 1, EASE), (0.2, 1.25, 1.25, EASE), (0.6, 1.1, 1.1)]},
    }, slots={"red": {"color": [(0, "ffffff38")]}, "green": {"color": [(0, "ffffffff")]}})
    return rig


def _score_star(flat):
    def paint(ctx, w, h):
        if flat:
            d.star(ctx, w / 2, h * 0.53, w * 0.42, w * 0.22)
            d.fill_round(ctx, d.SUN, soften=w * 0.08)
        else:
            shapes.gold_star(ctx, w / 2, h * 0.53, w * 0.46)
    return paint


def _score_gem(flat):
    def paint(ctx, w, h):
        if flat:
            d.diamond(ctx, w / 2, h / 2, w * 0.84, h * 0.76)
            d.fill_round(ctx, d.SKY, soften=w * 0.06)
            d.diamond(ctx, w / 2, h / 2 - h * 0.08, w * 0.44, h * 0.3)
            d.fill_round(ctx, d.lighter(d.SKY, 0.45))
        else:
            shapes.gem(ctx, w / 2, h / 2, w * 0.86, h * 0.8, d.SKY)
    return paint


def _glint(ctx, w, h):
    """A four-pointed twinkle, white (drawn additively over the icon)."""
    d.star(ctx, w / 2, h / 2, w * 0.48, w * 0.12, points=4)
    d.fill_round(ctx, d.WHITE, soften=w * 0.04)


# The width of the counters' icons in pixels of the page: their "canvas" box, the room the
# counter keeps for the icon (times the counter's scale for the style).
SCORE_ICON = 40


def _score_icon(name, picture, paint, beat, flat):
    """A counter's icon, its middle at the origin: the picture on bone "icon" and a glint at its
    upper right, with the box "canvas" (SCORE_ICON square). Its one animation "1_score" (looping
    while the counter counts) pulses the icon with a small turn `beat` and lets the glint
    twinkle; the setup pose is the icon at rest, without the glint."""
    rig = Rig(name, SCORE_ICON, SCORE_ICON)
    rig.picture(picture, 44, 44, paint(flat))
    rig.picture("glint", 16, 16, _glint)
    rig.bone("root")
    rig.bone("icon", "root")
    rig.bone("glint", "icon", x=11, y=11)
    rig.slot("icon", "icon", picture)
    rig.slot("glint", "glint", None, blend="additive")
    rig.slot("canvas", "root", "canvas")
    rig.region("icon", picture)
    rig.region("glint", "glint")
    half = SCORE_ICON / 2
    rig.box("canvas", "canvas", [(-half, -half), (half, -half), (half, half), (-half, half)])
    rig.animation("1_score", bones={
        "icon": {"scale": [(0, 1, 1, EASE), (0.3, 1.08, 1.08, EASE), (0.6, 1, 1)],
                 "rotate": [(0, 0, EASE), (0.15, beat, EASE), (0.45, -beat, EASE), (0.6, 0)]},
        "glint": {"scale": [(0, 0.2, 0.2, EASE), (0.3, 1, 1, EASE), (0.6, 0.2, 0.2)],
                  "rotate": [(0, 0), (0.6, -90)]},
    }, slots={"glint": {"attachment": [(0, "glint")],
                        "color": [(0, "ffffff00", EASE), (0.3, "ffffffd0", EASE), (0.6, "ffffff00")]}})
    return rig


def star_score(flat=False):
    """The stars counter's icon: a gold star that pulses and rocks while the number counts."""
    return _score_icon("star_score", "star", _score_star, 12, flat)


def diamond_score(flat=False):
    """The diamonds counter's icon: a blue gem that pulses and tilts while the number counts."""
    return _score_icon("diamond_score", "gem", _score_gem, 6, flat)


# The package pictures the rigs take, by rig: make-skeletons.py credits them.
PACKAGE_PICTURES = {"box": [GIFT_SOURCE]}

CHARACTERS = [kid, box, girl, avatar, lirra, bodo, shepherd, sheep, smiley, paper_kids, paper_blank, magnet,
              lab_stage, mood, meadow, traffic]

# The score counters' icons by folder of resources/Spine/ (resource path "Spine/<folder>/<name>"):
# "scores" for the classic counters, "scores_newNavi" for the top bar of the new navigation,
# drawn flat as that style's pictures are.
SCORE_ICONS = {
    "scores": [star_score, diamond_score],
    "scores_newNavi": [lambda: star_score(flat=True), lambda: diamond_score(flat=True)],
}
