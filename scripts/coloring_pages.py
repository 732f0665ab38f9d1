"""Colouring pages of the sample content, drawn as flat regions inside black line art.

Every region is filled with one exact colour (its "magic" colour, which the colouring screen's
wand paints) and outlined in opaque black, the default line-art colour; nothing is antialiased,
so every pixel is either line art or exactly one region's colour. The pages are square and
1024 pixels high, the smallest size whose brush is not empty. `region_files` writes the region
map and palette the colouring screen can read beside a page (".map", ".col").
"""

import io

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


PAGES = {"ark": _ark}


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
