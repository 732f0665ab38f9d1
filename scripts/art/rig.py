"""Skeletal characters for the app's own skeleton player: a rig is pictures (drawn with cairo),
bones, slots with region, mesh or bounding-box attachments, events and animations. write()
packs the pictures onto one atlas page and writes, for the resource path P, the page P.png,
the atlas text P_atlas.txt and the skeleton document P_json.json. Every run gives the same bytes:
pictures are packed in the order they were added, numbers are rounded, keys keep their order."""

import json
import math

import cairo

from art import png

PAD = 2  # pixels between packed pictures


def _r(value):
    """A number as it is written: three decimals, whole numbers without a point."""
    value = round(float(value), 3)
    return int(value) if value == int(value) else value


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def capsule(ctx, x, y, w, h):
    """A rounded bar filling the rectangle (its ends half circles)."""
    r = min(w, h) / 2
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


class Rig:
    def __init__(self, name, width, height):
        self.name = name
        self.width = width
        self.height = height
        self.pictures = []  # (name, w, h, paint)
        self.bones = []
        self.slots = []
        self.attachments = {}  # slot -> {attachment name: description}
        self.events = {}
        self.animations = {}

    # ---- parts ----
    def picture(self, name, w, h, paint):
        """A picture of w x h pixels; paint(ctx, w, h) draws it with y downwards."""
        self.pictures.append((name, int(w), int(h), paint))
        return name

    def bone(self, name, parent=None, x=0, y=0, rotation=0, length=0):
        bone = {"name": name}
        if parent:
            bone["parent"] = parent
        for key, value in (("length", length), ("x", x), ("y", y), ("rotation", rotation)):
            if value:
                bone[key] = _r(value)
        self.bones.append(bone)

    def slot(self, name, bone, attachment=None, color=None, blend=None):
        slot = {"name": name, "bone": bone}
        if attachment:
            slot["attachment"] = attachment
        if color:
            slot["color"] = color
        if blend:
            slot["blend"] = blend
        self.slots.append(slot)

    def region(self, slot, picture, x=0, y=0, rotation=0, name=None):
        """The picture centred at (x, y) of the slot's bone."""
        w, h = self._size(picture)
        entry = {"path": picture, "x": _r(x), "y": _r(y), "width": w, "height": h}
        if rotation:
            entry["rotation"] = _r(rotation)
        self.attachments.setdefault(slot, {})[name or picture] = entry

    def mesh(self, slot, picture, x, y, columns, rows, weights, name=None):
        """The picture as a grid of (columns + 1) x (rows + 1) vertices centred at (x, y) in the
        space of the rig's setup pose; weights(u, v) gives [(bone, weight), ...] for a vertex at
        u across and v up (0..1). Positions are stored per bone, from the bones' setup places."""
        w, h = self._size(picture)
        uvs, vertices, triangles = [], [], []
        for j in range(rows + 1):
            for i in range(columns + 1):
                u, v = i / columns, j / rows
                uvs += [_r(u), _r(1 - v)]
                px, py = x - w / 2 + u * w, y - h / 2 + v * h
                pairs = weights(u, v)
                vertices.append(len(pairs))
                for bone, weight in pairs:
                    bx, by = self._setup_position(bone)
                    vertices += [self._bone_index(bone), _r(px - bx), _r(py - by), _r(weight)]
        for j in range(rows):
            for i in range(columns):
                a = j * (columns + 1) + i
                triangles += [a, a + 1, a + columns + 1, a + columns + 1, a + 1, a + columns + 2]
        self.attachments.setdefault(slot, {})[name or picture] = {
            "type": "mesh", "path": picture, "width": w, "height": h,
            "uvs": uvs, "triangles": triangles, "vertices": vertices}

    def box(self, slot, name, points):
        """A bounding box: the polygon's points in the slot bone's space."""
        flat = [_r(c) for p in points for c in p]
        self.attachments.setdefault(slot, {})[name] = {
            "type": "boundingbox", "vertexCount": len(points), "vertices": flat}

    def event(self, name, **values):
        self.events[name] = {k: (_r(v) if isinstance(v, (int, float)) else v) for k, v in values.items()}

    def animation(self, name, bones=None, slots=None, events=None, draw_order=None):
        """bones: {bone: {"rotate": [(t, angle[, curve])], "translate"|"scale": [(t, x, y[, curve])]}};
        slots: {slot: {"attachment": [(t, name)], "color": [(t, "rrggbbaa"[, curve])]}};
        events: [(t, name[, {values}])]. A curve is "stepped" or (cx1, cy1, cx2, cy2)."""
        out = {}
        if bones:
            out["bones"] = {b: {kind: [self._key(kind, k) for k in keys] for kind, keys in timelines.items()}
                            for b, timelines in bones.items()}
        if slots:
            out["slots"] = {}
            for s, timelines in slots.items():
                out["slots"][s] = {}
                for kind, keys in timelines.items():
                    if kind == "attachment":
                        out["slots"][s][kind] = [{"time": _r(t), "name": n} for t, n in keys]
                    else:
                        out["slots"][s][kind] = [self._curve({"time": _r(k[0]), "color": k[1]}, k[2:]) for k in keys]
        if draw_order:
            out["drawOrder"] = draw_order
        if events:
            out["events"] = [dict({"time": _r(e[0]), "name": e[1]}, **(e[2] if len(e) > 2 else {})) for e in events]
        self.animations[name] = out

    # ---- writing ----
    def write(self, folder, stem="skeleton"):
        """Writes folder/<stem>.png, folder/<stem>_atlas.txt and folder/<stem>_json.json."""
        places, page_w, page_h = self._pack()
        surface = png.new_surface(page_w, page_h)
        ctx = cairo.Context(surface)
        for (name, w, h, paint), (x, y) in zip(self.pictures, places):
            ctx.save()
            ctx.translate(x, y)
            ctx.rectangle(0, 0, w, h)
            ctx.clip()
            paint(ctx, w, h)
            ctx.restore()
        surface.flush()
        png.write(surface, folder / (stem + ".png"))
        atlas = [stem + ".png", "size: %d,%d" % (page_w, page_h), "filter: Linear,Linear"]
        for (name, w, h, _), (x, y) in zip(self.pictures, places):
            atlas += [name, "  xy: %d, %d" % (x, y), "  size: %d, %d" % (w, h)]
        (folder / (stem + "_atlas.txt")).write_text("\n".join(atlas) + "\n")
        document = {
            "skeleton": {"width": self.width, "height": self.height},
            "bones": self.bones,
            "slots": self.slots,
            "skins": [{"name": "default", "attachments": self.attachments}],
            "events": self.events,
            "animations": self.animations,
        }
        (folder / (stem + "_json.json")).write_text(json.dumps(document, separators=(",", ":")) + "\n")
        return page_w, page_h

    def _pack(self):
        """Shelves in the order the pictures were added, on the narrowest power-of-two page."""
        widest = max(w for _, w, _, _ in self.pictures) + 2 * PAD
        page_w = 64
        while page_w < widest or page_w * page_w < sum((w + PAD) * (h + PAD) for _, w, h, _ in self.pictures) * 1.3:
            page_w *= 2
        places, x, y, shelf = [], PAD, PAD, 0
        for _, w, h, _ in self.pictures:
            if x + w + PAD > page_w:
                x, y, shelf = PAD, y + shelf + PAD, 0
            places.append((x, y))
            x += w + PAD
            shelf = max(shelf, h)
        page_h = 64
        while page_h < y + shelf + PAD:
            page_h *= 2
        return places, page_w, page_h

    def _size(self, picture):
        return next((w, h) for n, w, h, _ in self.pictures if n == picture)

    def _bone_index(self, name):
        return next(i for i, b in enumerate(self.bones) if b["name"] == name)

    def _setup_position(self, name):
        """The bone's origin in the setup pose (bones of these rigs are not turned)."""
        x = y = 0.0
        while name:
            bone = self.bones[self._bone_index(name)]
            x, y = x + bone.get("x", 0), y + bone.get("y", 0)
            name = bone.get("parent")
        return x, y

    @staticmethod
    def _curve(key, rest):
        if rest and rest[0] is not None:
            key["curve"] = rest[0] if rest[0] == "stepped" else [_r(c) for c in rest[0]]
        return key

    def _key(self, kind, k):
        if kind == "rotate":
            return self._curve({"time": _r(k[0]), "angle": _r(k[1])}, k[2:])
        return self._curve({"time": _r(k[0]), "x": _r(k[1]), "y": _r(k[2])}, k[3:])


EASE = (0.42, 0, 0.58, 1)  # slow in and out
