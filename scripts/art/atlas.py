"""Packs a collection's pictures into one atlas and describes it for the engine's
sprite-collection reader: rects in atlas pixels from the lower-left corner, borders
(left, bottom, right, top) in pixels."""

import json

import cairo

from . import png

PADDING = 2  # each sprite's edge pixels are repeated this far, so bilinear filtering stays inside
SIDES = (128, 256, 512, 1024, 2048)


def _shelves(pictures, width):
    """Top-left positions on shelves `width` wide, and the height used; None when too wide."""
    order = sorted(pictures, key=lambda p: (-p.height, -p.width, p.name))
    places, x, y, shelf = {}, 0, 0, 0
    for p in order:
        w, h = p.width + 2 * PADDING, p.height + 2 * PADDING
        if w > width:
            return None, 0
        if x + w > width:
            x, y, shelf = 0, y + shelf, 0
        places[p.name] = (x + PADDING, y + PADDING)
        x += w
        shelf = max(shelf, h)
    return places, y + shelf


def pack(pictures):
    """(atlas surface, {name: (x, y) of its top-left corner}) on the smallest square-ish side."""
    for side in SIDES:
        places, used = _shelves(pictures, side)
        if places is not None and used <= side:
            break
    else:
        raise ValueError("the pictures do not fit a %d atlas" % SIDES[-1])
    height = (used + 3) // 4 * 4
    atlas = png.new_surface(side, height)
    ctx = cairo.Context(atlas)
    for p in pictures:
        x, y = places[p.name]
        pattern = cairo.SurfacePattern(p.render())
        pattern.set_extend(cairo.EXTEND_PAD)
        pattern.set_filter(cairo.FILTER_NEAREST)
        matrix = cairo.Matrix()
        matrix.translate(-x, -y)
        pattern.set_matrix(matrix)
        ctx.set_source(pattern)
        ctx.rectangle(x - PADDING, y - PADDING, p.width + 2 * PADDING, p.height + 2 * PADDING)
        ctx.fill()
    atlas.flush()
    return atlas, places


def describe(name, pictures, places, atlas_height):
    """The collection's JSON, one sprite a line, in the pictures' order."""
    lines = []
    for p in pictures:
        x, y = places[p.name]
        entry = {"name": p.name, "rect": [x, atlas_height - y - p.height, p.width, p.height]}
        if any(p.border):
            entry["border"] = list(p.border)
        if p.pivot != (0.5, 0.5):
            entry["pivot"] = list(p.pivot)
        lines.append("  " + json.dumps(entry))
    return '{"name": %s, "pixelsPerUnit": 1, "sprites": [\n%s\n]}\n' % (json.dumps(name), ",\n".join(lines))
