"""The sample content's pictures from Debian's art packages, the lesson scenes and the flags.

A picture source is "<package>:<file>" with a package of PACKAGES. Its SVG is drawn by librsvg
(through PyGObject and cairo) straight at the size asked for: the drawing's own bounds, found
on a small trial render, are scaled to fill side x side, so a small drawing on a large page
stays sharp; a PNG stamp (the few pictures a package has only as PNG) is cropped to its drawing
and scaled to the same fill. Every openclipart file must carry no licence but the package's
public-domain dedication. Scenes are soft, light pictures behind a lesson's tasks, composed of calm gradients
and washed-out package pictures, and lifted until the content's darkest text colour keeps a
contrast of TEXT_CONTRAST on every pixel. Flags are SVG drawn from their geometry.
Everything here gives the same bytes on every run.
"""

import io
import math
import re
import shutil

import cairo
import gi

gi.require_version("Rsvg", "2.0")
from gi.repository import Rsvg  # noqa: E402

from PIL import Image, ImageDraw, ImageFilter  # noqa: E402

# Debian package -> (folder of its pictures, its licence files).
PACKAGES = {
    "openclipart-svg": ("/usr/share/openclipart/svg", ("/usr/share/doc/openclipart-svg/copyright",)),
    "tuxpaint-stamps-default": (
        "/usr/share/tuxpaint/stamps",
        ("/usr/share/doc/tuxpaint-stamps-default/copyright", "/usr/share/common-licenses/GPL-2"),
    ),
}
# The licences an openclipart file may name: none (the package's dedication) or public domain.
PUBLIC_DOMAIN = ("", "http://web.resource.org/cc/PublicDomain", "http://creativecommons.org/licenses/publicdomain/",
                 "http://creativecommons.org/publicdomain/zero/1.0/")
# The lightest text the lessons set on their scenes (items_font_color 74,52,28) and the
# contrast it keeps on every scene pixel.
TEXT_INK = (74, 52, 28)
TEXT_CONTRAST = 4.5
# The lift aims this much higher, so that JPEG's rounding keeps the bound; the encoded scene is
# checked on 3 x 3 averages, the least a letter covers, as JPEG rings single pixels at edges.
JPEG_MARGIN = 1.15
TRIAL_SIDE = 256


def is_package_source(source):
    return source.split(":", 1)[0] in PACKAGES


def source_file(source):
    """(package, full path) of "<package>:<file>"."""
    package, file_name = source.split(":", 1)
    return package, PACKAGES[package][0] + "/" + file_name


def check_licence(source):
    """Raises ValueError when an openclipart file names a licence other than public domain."""
    package, path = source_file(source)
    if package != "openclipart-svg":
        return
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for licence in re.findall(r'<cc:license[^>]*rdf:resource="([^"]*)"', text):
        if licence not in PUBLIC_DOMAIN:
            raise ValueError("%s names the licence %s" % (source, licence))


def licence_files(package):
    return PACKAGES[package][1]


def _to_image(surface):
    surface.flush()
    return Image.frombuffer("RGBA", (surface.get_width(), surface.get_height()), bytes(surface.get_data()),
                            "raw", "BGRa", surface.get_stride(), 1).copy()


def _draw(handle, page, scale, box):
    """The page drawn at scale, only the part box (x, y, w, h in page units)."""
    w = max(1, int(round(box[2] * scale)))
    h = max(1, int(round(box[3] * scale)))
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surface)
    ctx.translate(-box[0] * scale, -box[1] * scale)
    viewport = Rsvg.Rectangle()
    viewport.x, viewport.y, viewport.width, viewport.height = 0.0, 0.0, page[0] * scale, page[1] * scale
    handle.render_document(ctx, viewport)
    return _to_image(surface)


def _page_size(handle):
    ok, w, h = handle.get_intrinsic_size_in_pixels()
    if ok and w > 0 and h > 0:
        return w, h
    _, _, _, viewbox = handle.get_intrinsic_dimensions()
    return viewbox.width, viewbox.height


def _stamp(path, inner):
    """A package's PNG stamp cropped to its drawing and scaled so its longer edge is inner:
    stamps come at about 200 pixels, so larger sides are smooth rather than sharp."""
    image = Image.open(path).convert("RGBA")
    box = image.getchannel("A").getbbox()
    if box:
        image = image.crop(box)
    scale = inner / max(image.width, image.height)
    return image.resize((max(1, round(image.width * scale)), max(1, round(image.height * scale))), Image.LANCZOS)


def render(source, side, margin=0.0):
    """The picture as an RGBA image whose drawing fills side x side (its longer edge is side),
    with margin (a share of side) of transparency around it."""
    _, path = source_file(source)
    inner = max(1, int(round(side * (1.0 - 2.0 * margin))))
    if path.endswith(".png"):
        return _framed(_stamp(path, inner), side, margin)
    handle = Rsvg.Handle.new_from_file(path)
    page = _page_size(handle)
    trial_scale = TRIAL_SIDE / max(page)
    trial = _draw(handle, page, trial_scale, (0.0, 0.0) + page)
    box = trial.getchannel("A").getbbox() or (0, 0, trial.width, trial.height)
    # One trial pixel of slack on each side, so antialiased edges are not cut.
    x0, y0 = max(0, box[0] - 1) / trial_scale, max(0, box[1] - 1) / trial_scale
    x1, y1 = min(trial.width, box[2] + 1) / trial_scale, min(trial.height, box[3] + 1) / trial_scale
    scale = inner / max(x1 - x0, y1 - y0)
    image = _draw(handle, page, scale, (x0, y0, x1 - x0, y1 - y0))
    tight = image.getchannel("A").getbbox()
    if tight:
        image = image.crop(tight)
    image.thumbnail((inner, inner), Image.LANCZOS)
    return _framed(image, side, margin)


def _framed(image, side, margin):
    """The image with margin (a share of side) of transparency around it."""
    if margin <= 0.0:
        return image
    pad = int(round(side * margin))
    framed = Image.new("RGBA", (image.width + 2 * pad, image.height + 2 * pad), (0, 0, 0, 0))
    framed.paste(image, (pad, pad))
    return framed


# ---- scenes ----


def _linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    r, g, b = rgb[:3]
    return 0.2126 * _linear(r) + 0.7152 * _linear(g) + 0.0722 * _linear(b)


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)))
    return (lb + 0.05) / (la + 0.05)


# The palettes of the scene kinds: sky top and bottom, ground (or sea) top and bottom, the
# horizon as a share of the height, and the colour the scene's pictures are washed towards.
KINDS = {
    "sky": ((166, 214, 242), (232, 246, 252), (214, 238, 200), (196, 228, 178), 0.7, (236, 246, 252)),
    "sea": ((178, 220, 244), (236, 247, 252), (166, 214, 232), (128, 192, 220), 0.56, (220, 240, 248)),
    "field": ((184, 224, 246), (238, 248, 252), (206, 234, 170), (170, 214, 128), 0.6, (234, 246, 222)),
    "desert": ((250, 226, 188), (255, 244, 222), (246, 222, 168), (236, 200, 136), 0.6, (252, 238, 214)),
    "night": ((170, 176, 226), (214, 208, 240), (196, 206, 226), (176, 190, 216), 0.66, (226, 224, 246)),
    "city": ((236, 216, 206), (250, 238, 226), (226, 222, 214), (206, 200, 192), 0.66, (244, 236, 228)),
}
# Where a scene's pictures stand: centre x, foot y (shares of the side) and height (share).
# A square scene covers a wide screen with its middle band and a tall one with its middle
# column, so the pictures keep to the middle square from 0.22 to 0.78.
SLOTS = {
    "sky": ((0.32, 0.44, 0.14), (0.7, 0.38, 0.11), (0.62, 0.76, 0.1)),
    "sea": ((0.36, 0.74, 0.16), (0.68, 0.57, 0.11), (0.7, 0.77, 0.08)),
    "field": ((0.32, 0.75, 0.16), (0.7, 0.75, 0.14), (0.52, 0.63, 0.08)),
    "desert": ((0.66, 0.7, 0.16), (0.32, 0.75, 0.15), (0.5, 0.62, 0.08)),
    "night": ((0.7, 0.36, 0.1), (0.34, 0.77, 0.14), (0.62, 0.77, 0.12)),
    "city": ((0.5, 0.7, 0.2), (0.28, 0.77, 0.1), (0.72, 0.77, 0.1)),
}
# Where a cover's pictures stand, as SLOTS: larger, between the title at the top (no picture
# reaches above 0.4 of the side, under the title's plate on a wide screen) and the darker lower
# quarter the information screen lays over it; no picture is wider than COVER_WIDTH.
COVER_SLOTS = {
    "sky": ((0.38, 0.59, 0.16), (0.64, 0.53, 0.11), (0.6, 0.64, 0.12)),
    "sea": ((0.4, 0.63, 0.21), (0.64, 0.54, 0.14), (0.66, 0.64, 0.11)),
    "field": ((0.38, 0.63, 0.21), (0.63, 0.63, 0.18), (0.52, 0.57, 0.09)),
    "desert": ((0.62, 0.62, 0.21), (0.38, 0.63, 0.2), (0.5, 0.57, 0.09)),
    "night": ((0.66, 0.5, 0.1), (0.4, 0.63, 0.2), (0.6, 0.63, 0.16)),
    "city": ((0.5, 0.63, 0.22), (0.3, 0.64, 0.13), (0.7, 0.64, 0.13)),
}
COVER_WIDTH = 0.28
# Clouds: centre x, centre y and radius, shares of the side.
CLOUDS = ((0.12, 0.12, 0.06), (0.34, 0.27, 0.055), (0.64, 0.22, 0.05), (0.86, 0.3, 0.05))


def _mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def _gradient(draw, top, bottom, y0, y1, width):
    span = max(1, y1 - y0)
    for y in range(y0, y1):
        draw.line([(0, y), (width, y)], fill=_mix(top, bottom, (y - y0) / span))


def _blurred(image, radius):
    """An RGBA image blurred on premultiplied colours, so transparent parts bring no dark fringe."""
    return image.convert("RGBa").filter(ImageFilter.GaussianBlur(radius)).convert("RGBA")


def _washed(picture, towards, strength):
    """The picture's colours moved towards a light colour, its alpha kept."""
    rgb = Image.new("RGB", picture.size, towards)
    washed = Image.blend(picture.convert("RGB"), rgb, strength).convert("RGBA")
    washed.putalpha(picture.getchannel("A"))
    return washed


def _darkest_contrast(image):
    return contrast(min(image.getdata(), key=luminance), TEXT_INK)


def _lifted(image):
    """The scene moved towards white until every pixel keeps TEXT_CONTRAST (with JPEG_MARGIN)
    with TEXT_INK."""
    need = TEXT_CONTRAST * JPEG_MARGIN * (luminance(TEXT_INK) + 0.05) - 0.05
    darkest = min(image.getdata(), key=luminance)
    k = 0.0
    while luminance(_mix(darkest, (255, 255, 255), k)) < need and k < 1.0:
        k += 0.02
    if k == 0.0:
        return image
    return Image.blend(image, Image.new("RGB", image.size, (255, 255, 255)), min(1.0, k))


def _backdrop(kind, side):
    """A square RGB image of the kind's sky and ground, side pixels wide."""
    sky_top, sky_bottom, ground_top, ground_bottom, horizon, _ = KINDS[kind]
    image = Image.new("RGB", (side, side))
    draw = ImageDraw.Draw(image)
    h = int(side * horizon)
    _gradient(draw, sky_top, sky_bottom, 0, h, side)
    _gradient(draw, ground_top, ground_bottom, h, side, side)
    soft = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    sd = ImageDraw.Draw(soft)
    if kind in ("sky", "sea", "field", "desert"):
        for cx, cy, r in CLOUDS:
            for dx, dy, k in ((-1.0, 0.2, 0.8), (0.0, 0.0, 1.0), (1.0, 0.25, 0.75)):
                rr = r * k * side
                x, y = (cx + dx * r) * side, (cy + dy * r) * side
                sd.ellipse((x - rr * 1.3, y - rr, x + rr * 1.3, y + rr), fill=(255, 255, 255, 150))
    if kind == "sea":
        for i in range(5):
            y = h + (i + 1) * (side - h) / 6.0
            sd.line([(0, y), (side, y)], fill=(255, 255, 255, 70), width=max(1, side // 120))
    if kind in ("field", "sky"):
        for cx, r, shade in ((0.2, 0.5, 0.0), (0.8, 0.42, 0.06)):
            colour = _mix(ground_top, (255, 255, 255), shade)
            sd.ellipse(((cx - r) * side, h - 0.08 * side, (cx + r) * side, h + 0.5 * side), fill=colour + (255,))
    if kind == "desert":
        for cx, r in ((0.15, 0.4), (0.75, 0.5)):
            sd.ellipse(((cx - r) * side, h - 0.05 * side, (cx + r) * side, h + 0.3 * side),
                       fill=_mix(ground_top, (255, 250, 235), 0.35) + (255,))
    if kind == "night":
        for i in range(40):
            # A fixed scatter of pale stars over the sky.
            x = ((i * 7919) % 997) / 997.0 * side
            y = ((i * 104729) % 991) / 991.0 * h * 0.9
            r = side * (0.003 + 0.002 * (i % 3))
            sd.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 240, 200))
    if kind == "city":
        for i in range(9):
            w = side * (0.07 + 0.03 * (i % 3))
            x = i * side / 8.5 - w / 3
            top = h - side * (0.12 + 0.07 * ((i * 5) % 4))
            sd.rectangle((x, top, x + w, h + side * 0.02), fill=_mix(ground_top, sky_top, 0.5) + (200,))
    soft = _blurred(soft, side / 160.0)
    image.paste(soft, (0, 0), soft)
    return image


def _placed(image, pictures, slots, widest, dressed):
    """Pastes the pictures (RGBA) into the slots of the square image, each at most widest(its
    height in pixels) wide, after dressed() has turned the scaled picture into what is drawn."""
    side = image.width
    for picture, (cx, foot, height) in zip(pictures, slots):
        target = max(1, int(side * height))
        scaled = picture.copy()
        scaled.thumbnail((max(1, widest(target)), target), Image.LANCZOS)
        shown = dressed(scaled)
        image.paste(shown, (int(cx * side - shown.width / 2), int(foot * side - shown.height)), shown)


def scene(kind, pictures, side):
    """JPEG bytes of a square scene of the kind, side pixels wide, holding the pictures (RGBA
    images of any size, given at twice the height they take, one per slot of the kind)."""
    wash = KINDS[kind][5]
    image = _backdrop(kind, side)
    _placed(image, pictures, SLOTS[kind], lambda high: high * 3,
            lambda p: _blurred(_washed(p, wash, 0.7), side / 900.0))
    image = _lifted(image)
    out = io.BytesIO()
    image.save(out, "JPEG", quality=82, optimize=True)
    kept = _darkest_contrast(Image.open(io.BytesIO(out.getvalue())).convert("RGB").filter(ImageFilter.BoxBlur(1)))
    if kept < TEXT_CONTRAST:
        raise ValueError("a %s scene keeps a text contrast of only %.2f" % (kind, kept))
    return out.getvalue()


def cover(kind, pictures, side):
    """JPEG bytes of a lesson's square cover, side pixels wide: the sky and ground of its scene's
    kind with the pictures in full colour and larger, inside the middle square that both a wide
    and a tall screen show. Nothing is read on a cover but the texts on their own plates, so it
    is not lifted."""
    image = _backdrop(kind, side)
    _placed(image, pictures, COVER_SLOTS[kind], lambda high: int(side * COVER_WIDTH), lambda p: p)
    out = io.BytesIO()
    image.save(out, "JPEG", quality=85, optimize=True)
    return out.getvalue()


# ---- flags ----

FLAG_W, FLAG_H = 300, 200


def _star(cx, cy, r):
    points = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.382
        points.append("%.2f,%.2f" % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return '<polygon points="%s" fill="#FFFFFF"/>' % " ".join(points)


def _us_flag():
    """Thirteen stripes and a canton of fifty stars in rows of six and five, at 3:2."""
    stripe = FLAG_H / 13.0
    parts = ['<rect width="%d" height="%d" fill="#FFFFFF"/>' % (FLAG_W, FLAG_H)]
    for k in range(0, 13, 2):
        parts.append('<rect y="%.3f" width="%d" height="%.3f" fill="#B22234"/>' % (k * stripe, FLAG_W, stripe))
    canton_w, canton_h = FLAG_H * 0.76, stripe * 7
    parts.append('<rect width="%.3f" height="%.3f" fill="#3C3B6E"/>' % (canton_w, canton_h))
    dx, dy = canton_w / 12.0, canton_h / 10.0
    for row in range(9):
        for col in range(6 if row % 2 == 0 else 5):
            x = dx * (2 * col + (1 if row % 2 == 0 else 2))
            parts.append(_star(x, dy * (row + 1), FLAG_H * 0.0616 * 0.5 * 1.1))
    return parts


def _tricolour(colours):
    band = FLAG_H / float(len(colours))
    return ['<rect y="%.3f" width="%d" height="%.3f" fill="%s"/>' % (k * band, FLAG_W, band + 0.5, c)
            for k, c in enumerate(colours)]


# A locale's country -> its flag's shapes.
FLAGS = {
    "us": _us_flag,
    "ru": lambda: _tricolour(("#FFFFFF", "#0039A6", "#D52B1E")),
}


def flag_svg(country):
    """The flag as SVG text, 3:2, with a thin grey edge so that white parts show on white."""
    body = "\n  ".join(FLAGS[country]())
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n  %s\n'
            '  <rect x="1" y="1" width="%d" height="%d" fill="none" stroke="#8A8A8A" stroke-width="2"/>\n</svg>\n'
            % (FLAG_W, FLAG_H, FLAG_W, FLAG_H, body, FLAG_W - 2, FLAG_H - 2))


def flag_png(country, width):
    """PNG bytes of the flag drawn width pixels wide."""
    handle = Rsvg.Handle.new_from_data(flag_svg(country).encode("utf-8"))
    scale = width / float(FLAG_W)
    image = _draw(handle, (FLAG_W, FLAG_H), scale, (0.0, 0.0, FLAG_W, FLAG_H)).convert("RGB")
    out = io.BytesIO()
    image.save(out, "PNG", optimize=True)
    return out.getvalue()


def copy_licences(package, folder):
    """Copies the package's licence files into folder as <package>.<file name>."""
    names = []
    for path in licence_files(package):
        name = "%s.%s" % (package, path.rsplit("/", 1)[1])
        shutil.copyfile(path, folder + "/" + name)
        names.append(name)
    return names
