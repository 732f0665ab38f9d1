"""Colouring pages of the sample content, drawn as flat regions inside black line art.

Every region is filled with one exact colour (its "magic" colour, which the colouring screen's
wand paints) and outlined in opaque black, the default line-art colour; nothing is antialiased,
so every pixel is either line art or exactly one region's colour. The pages are square and
1024 pixels high, the smallest size whose brush is not empty. `region_files` writes the region
map and palette the colouring screen can read beside a page (".map", ".col").
"""

import io
import math

from PIL import Image, ImageDraw

SIDE = 1024
INK = (0, 0, 0, 255)
LINE = 9


def _ark():
    image = Image.new("RGBA", (SIDE, SIDE), (0, 0, 0, 255))
    draw = ImageDraw.Draw(image)

    def shape(kind, box, colour, *angles):
        getattr(draw, kind)(box, *angles, fill=colour + (255,), outline=INK, width=LINE)

    shape("rectangle", (0, 0, SIDE - 1, 700), (150, 210, 245))  # sky
    for k, colour in enumerate(((235, 80, 70), (250, 160, 60), (250, 220, 80), (110, 200, 110), (90, 150, 230))):
        r = 430 - k * 42
        shape("pieslice", (512 - r, 430 - r, 512 + r, 430 + r), colour, 180, 360)
    shape("pieslice", (512 - 220, 430 - 220, 512 + 220, 430 + 220), (160, 215, 246), 180, 360)  # sky under the rainbow
    shape("ellipse", (760, 60, 940, 240), (255, 210, 60))  # sun
    shape("ellipse", (90, 120, 330, 230), (250, 250, 250))  # cloud
    shape("rectangle", (0, 700, SIDE - 1, SIDE - 1), (60, 120, 200))  # sea
    for k in range(3):
        y = 760 + k * 85
        colour = (70 + 12 * k, 140 + 10 * k, 215)
        draw.chord((40 + k * 90, y - 50, 480 + k * 90, y + 60), 180, 360, fill=colour + (255,), outline=INK, width=LINE)
    shape("polygon", [(170, 610), (860, 610), (770, 790), (260, 790)], (165, 100, 50))  # hull
    shape("rectangle", (330, 470, 700, 612), (225, 180, 120))  # cabin
    shape("polygon", [(300, 474), (515, 360), (730, 474)], (190, 70, 50))  # roof
    for x in (380, 560):
        shape("rectangle", (x, 505, x + 80, 570), (255, 240, 160))  # windows
    shape("ellipse", (600, 260, 700, 320), (255, 255, 255))  # dove
    shape("polygon", [(640, 260), (690, 215), (700, 275)], (240, 240, 240))  # its wing
    return image


def _world():
    """God's good world: the sun and clouds over two hills, a pond with a fish, a fruit tree and
    flowers; every shape closed by its outline."""
    image = Image.new("RGBA", (SIDE, SIDE), (0, 0, 0, 255))
    draw = ImageDraw.Draw(image)

    def shape(kind, box, colour, *angles):
        getattr(draw, kind)(box, *angles, fill=colour + (255,), outline=INK, width=LINE)

    shape("rectangle", (0, 0, SIDE - 1, 640), (170, 220, 250))  # sky
    shape("ellipse", (720, 70, 920, 270), (255, 214, 70))  # sun
    for k, (x, y) in enumerate(((80, 110), (380, 190))):
        tone = (252 - 4 * k, 252 - 4 * k, 252)
        for dx, dy, r in ((0, 30, 55), (60, 0, 70), (130, 30, 55)):
            shape("ellipse", (x + dx - r, y + dy - r, x + dx + r, y + dy + r), tone)  # a cloud's puffs
    shape("rectangle", (0, 640, SIDE - 1, SIDE - 1), (120, 190, 90))  # meadow
    shape("pieslice", (-260, 470, 560, 1010), (150, 210, 110), 180, 360)  # left hill
    shape("pieslice", (420, 520, 1300, 1080), (100, 175, 80), 180, 360)  # right hill
    shape("ellipse", (520, 760, 960, 960), (90, 160, 230))  # pond
    shape("ellipse", (640, 830, 780, 900), (250, 150, 60))  # fish
    shape("polygon", [(780, 865), (840, 820), (840, 910)], (240, 120, 50))  # its tail
    shape("rectangle", (210, 560, 280, 860), (150, 100, 60))  # trunk
    shape("ellipse", (90, 330, 400, 620), (70, 160, 70))  # crown
    for k, (x, y) in enumerate(((170, 420), (290, 400), (230, 520), (320, 500))):
        shape("ellipse", (x - 22, y - 22, x + 22, y + 22), (230 - 6 * k, 60, 50))  # fruit
    for k, x in enumerate((80, 320, 455)):
        y = 900 - 20 * k
        shape("rectangle", (x - 5, y, x + 5, y + 90), (60, 140, 60))  # stem
        for a in range(5):
            # Petals around the heart of the flower.
            angle = a * 2 * 3.14159 / 5
            px, py = x + 38 * math.cos(angle), y + 38 * math.sin(angle)
            shape("ellipse", (px - 26, py - 26, px + 26, py + 26), ((240, 120, 180), (180, 130, 240), (250, 230, 90))[k])
        shape("ellipse", (x - 22, y - 22, x + 22, y + 22), (255, 250, 235 - 10 * k))  # heart
    return image


PAGES = {"ark": _ark, "world": _world}


def page(name):
    """The page as PNG bytes."""
    out = io.BytesIO()
    PAGES[name]().save(out, "PNG", optimize=True)
    return out.getvalue()


def region_files(png_bytes, line_art=((0, 0, 0, 255),)):
    """(map bytes, palette bytes) of a page: the region index of every pixel, rows from the
    bottom of the picture upwards, and 50 slots of alpha, red, green, blue."""
    image = Image.open(io.BytesIO(png_bytes)).convert("RGBA")
    w, h = image.size
    pixels = image.load()
    palette = [(0, 0, 0, 0)] * 50
    # The first slot whose red, green and blue match; slot 0 (no region) is (0, 0, 0).
    slots = {(0, 0, 0): 0}
    used = 0
    mask = bytearray(w * h)
    m = 0
    for y in range(h - 1, -1, -1):
        for x in range(w):
            p = pixels[x, y]
            if p in line_art:
                m += 1
                continue
            index = slots.get(p[:3], -1)
            if index < 0:
                used += 1
                if used < 50:
                    palette[used] = p
                    slots[p[:3]] = used
                    index = used
                else:
                    index = 0
            mask[m] = index
            m += 1
    col = bytearray()
    for r, g, b, a in palette:
        col += bytes((a, r, g, b))
    return bytes(mask), bytes(col)
