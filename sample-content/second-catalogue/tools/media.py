"""Media makers for the second sample catalogue.

Everything here is drawn or synthesised with Debian tools (python3-pil,
espeak-ng, ffmpeg, vorbis-tools) so that the output is small and can be
regenerated; the video clips draw pictures of the art packages
openclipart-svg and tuxpaint-stamps-default through scripts/content_art.py.  Run through make_catalogue.py, not on its own.
"""
import json
import math
import os
import subprocess
import sys
import tempfile
import zipfile

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_ARABIC = "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf"


def _font(size, label=""):
    """The caption font; an Arabic caption is drawn in an Arabic face, shaped right to left."""
    if any("\u0600" <= c <= "\u06ff" for c in label):
        return ImageFont.truetype(FONT_ARABIC, size, layout_engine=ImageFont.Layout.RAQM)
    return ImageFont.truetype(FONT, size)


def ensure_dir(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)


def flag(path, label, size, colour):
    """A language's flag: a field of its colour with its code in large white letters, all inside."""
    ensure_dir(path)
    w, h = size
    im = Image.new("RGB", size, colour)
    d = ImageDraw.Draw(im)
    d.rectangle([0, h * 3 // 4, w, h], fill=tuple(c * 3 // 5 for c in colour))
    f = _font(h // 2, label)
    left, top, right, bottom = d.textbbox((0, 0), label, font=f)
    d.text(((w - (right - left)) / 2 - left, (h * 3 // 4 - (bottom - top)) / 2 - top), label,
           fill=(255, 255, 255), font=f)
    im.save(path)


def _caption_top(d, label, f, top, floor):
    """Where a caption drawn at top stands so that its ink ends above floor: an Arabic face's
    marks below the line reach further down than a Latin caption's, and were cut at the edge."""
    return min(top, floor - d.textbbox((0, 0), label, font=f)[3])


def picture(path, label, kind="circle", size=(512, 512), bg=(250, 244, 220), fg=(40, 110, 200),
            caption_size=None):
    """A flat picture: a shape and a caption.  kind picks the shape; bg None leaves the
    ground clear (a PNG), for a figure that stands on a scene.  caption_size (pixels) gives
    the caption the lower part of the picture, for a caption that must read when the
    picture is shown small: the shape then stands smaller above it."""
    ensure_dir(path)
    w, h = size
    im = Image.new("RGBA", size, (0, 0, 0, 0)) if bg is None else Image.new("RGB", size, bg)
    d = ImageDraw.Draw(im)
    if caption_size:
        cx, cy, r = w // 2, h * 2 // 7, min(w, h) // 4 - 2
    else:
        cx, cy, r = w // 2, h // 2 - h // 12, min(w, h) // 3
    if kind == "circle":
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=fg, outline=(0, 0, 0), width=6)
    elif kind == "square":
        d.rectangle([cx - r, cy - r, cx + r, cy + r], fill=fg, outline=(0, 0, 0), width=6)
    elif kind == "star":
        d.polygon(_star_points(cx, cy, r), fill=fg, outline=(0, 0, 0))
    elif kind == "tree":
        d.rectangle([cx - r // 6, cy, cx + r // 6, cy + r], fill=(120, 70, 30))
        d.polygon([(cx, cy - r), (cx - r, cy + r // 3), (cx + r, cy + r // 3)], fill=fg)
    elif kind == "boat":
        d.polygon([(cx - r, cy + r // 3), (cx + r, cy + r // 3), (cx + r // 2, cy + r), (cx - r // 2, cy + r)], fill=(140, 80, 40))
        d.polygon([(cx, cy - r), (cx, cy + r // 4), (cx + r * 2 // 3, cy + r // 4)], fill=fg)
        d.line([(cx, cy - r), (cx, cy + r // 3)], fill=(0, 0, 0), width=6)
    elif kind == "wave":
        for k in range(4):
            y = cy - r + k * r // 2
            d.arc([cx - r, y, cx, y + r // 2], 180, 360, fill=fg, width=10)
            d.arc([cx, y, cx + r, y + r // 2], 0, 180, fill=fg, width=10)
    elif kind == "sun":
        for i in range(12):
            a = i * math.pi / 6
            d.line([(cx + r * 0.7 * math.cos(a), cy + r * 0.7 * math.sin(a)),
                    (cx + r * 1.1 * math.cos(a), cy + r * 1.1 * math.sin(a))], fill=(230, 150, 0), width=10)
        d.ellipse([cx - r // 2, cy - r // 2, cx + r // 2, cy + r // 2], fill=(255, 200, 0))
    elif kind == "star_path":
        _star_path(d, w, h)
    elif kind == "hill_run":
        _hill_run(d, w, h)
    elif kind == "landscape":
        d.rectangle([0, h * 2 // 3, w, h], fill=(90, 170, 80))
        # the sun stands in from the right and below the top, where a story's frames and its
        # caption band would cut it
        d.ellipse([w * 16 // 25, h * 6 // 25, w * 16 // 25 + w // 7, h * 6 // 25 + w // 7], fill=(255, 210, 60))
        d.polygon([(w // 8, h * 2 // 3), (w // 3, h // 4), (w // 2, h * 2 // 3)], fill=(150, 150, 170))
        # a tree on the grass and a path to it, so that a small copy reads as a place, not as the
        # usual sign for a picture
        tx, ty, tr = w * 17 // 20, h * 2 // 3, min(w, h) // 9
        d.polygon([(w * 9 // 20, h), (w * 11 // 20, h), (tx + tr // 4, ty), (tx - tr // 4, ty)], fill=(222, 196, 140))
        d.rectangle([tx - tr // 5, ty - tr, tx + tr // 5, ty + tr // 6], fill=(120, 80, 40))
        d.ellipse([tx - tr, ty - 2 * tr - tr // 2, tx + tr, ty - tr // 2], fill=(60, 140, 60))
    f = _font(caption_size or max(18, min(w, h) // 10), label)
    tw = d.textlength(label, font=f)
    if caption_size:
        # The caption's ink in the middle of the band under the shape.
        _, ink_top, _, ink_bottom = d.textbbox((0, 0), label, font=f)
        top = (cy + r + h - (ink_bottom - ink_top)) / 2 - ink_top
    else:
        top = h - h // 6
    d.text(((w - tw) / 2, _caption_top(d, label, f, top, h - max(2, h // 64))), label,
           fill=(20, 20, 20), font=f)
    if path.endswith(".jpg"):
        im.save(path, quality=80)
    else:
        im.save(path, optimize=True)


def _sky(d, w, h, top=(150, 205, 240), bottom=(225, 242, 250)):
    for y in range(h):
        d.line([(0, y), (w, y)], fill=_mix(top, bottom, y / max(1, h - 1)))


def _lamb(d, cx, cy, r):
    """A white lamb facing right, its body a cloud of wool, centred at (cx, cy), r its half length."""
    dark = (70, 60, 60)
    for dx in (-r * 2 // 3, -r // 4, r // 4):
        d.rectangle([cx + dx - r // 10, cy + r // 3, cx + dx + r // 10, cy + r], fill=dark)
    for dx, dy in ((-r // 2, 0), (0, -r // 5), (r // 3, 0), (-r // 6, r // 4), (-r * 3 // 4, r // 6)):
        d.ellipse([cx + dx - r // 2, cy + dy - r // 2, cx + dx + r // 2, cy + dy + r // 2], fill=(255, 255, 255),
                  outline=(200, 200, 205), width=2)
    hx, hy = cx + r * 3 // 4, cy - r // 3
    d.ellipse([hx - r // 3, hy - r // 4, hx + r // 3, hy + r // 4], fill=dark)
    d.ellipse([hx - r // 3, hy - r // 3, hx - r // 12, hy - r // 8], fill=dark)
    d.ellipse([hx + r // 12, hy - r // 10, hx + r // 5, hy + r // 40], fill=(255, 255, 255))


def _star_path(d, w, h):
    """The star path game's scene: a lamb at the start of a path of stepping stones that winds up
    over a meadow to a big golden star."""
    _sky(d, w, h)
    d.ellipse([-w // 4, h // 2, w * 5 // 4, h * 2], fill=(120, 190, 95))
    stones = 7
    for i in range(stones):
        t = i / (stones - 1)
        x = w * (0.22 + 0.56 * t)
        y = h * (0.86 - 0.42 * t) + h * 0.06 * math.sin(t * math.pi * 2)
        rx, ry = w * (0.05 - 0.02 * t), h * (0.045 - 0.015 * t)
        d.ellipse([x - rx, y - ry, x + rx, y + ry], fill=(236, 222, 190), outline=(170, 150, 110), width=2)
    sr = min(w, h) // 5
    d.polygon(_star_points(w * 0.84, h * 0.26, sr), fill=(255, 200, 40), outline=(200, 130, 0))
    _lamb(d, int(w * 0.12), int(h * 0.74), min(w, h) // 7)


def _hill_run(d, w, h):
    """The hill run game's scene: rolling green hills under the sun, a lamb running over the
    first one, a red flag on the last."""
    _sky(d, w, h)
    d.ellipse([w * 11 // 20, h // 12, w * 11 // 20 + h // 4, h // 12 + h // 4], fill=(255, 210, 60))
    for x0, top, colour in ((-w // 5, h // 2, (110, 180, 85)), (w // 4, h * 2 // 5, (95, 165, 75)),
                            (w * 3 // 5, h // 2, (120, 190, 95))):
        d.ellipse([x0, top, x0 + w * 3 // 5, top + h], fill=colour)
    fx, fy = w * 3 // 5 + w * 3 // 10, h // 2
    d.rectangle([fx - 2, fy - h // 4, fx + 2, fy], fill=(90, 60, 40))
    d.polygon([(fx + 2, fy - h // 4), (fx + 2 + w // 12, fy - h // 5), (fx + 2, fy - h * 3 // 20)], fill=(220, 50, 40))
    _lamb(d, w // 6, h // 2 - min(w, h) // 14, min(w, h) // 7)


def _star_points(cx, cy, r):
    """The ten corners of a five-pointed star of outer radius r, its first point up."""
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def _shape(d, kind, cx, cy, r, fill, stem=(120, 70, 30)):
    """One motif of picture(), flat, without an outline."""
    if kind == "circle":
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=fill)
    elif kind == "square":
        d.rounded_rectangle([cx - r, cy - r, cx + r, cy + r], radius=r // 4, fill=fill)
    elif kind == "star":
        d.polygon(_star_points(cx, cy, r), fill=fill)
    elif kind == "tree":
        d.rectangle([cx - r // 6, cy, cx + r // 6, cy + r], fill=stem)
        d.polygon([(cx, cy - r), (cx - r, cy + r // 3), (cx + r, cy + r // 3)], fill=fill)
    elif kind == "boat":
        d.polygon([(cx - r, cy + r // 3), (cx + r, cy + r // 3), (cx + r // 2, cy + r), (cx - r // 2, cy + r)], fill=stem)
        d.polygon([(cx + r // 12, cy - r), (cx + r // 12, cy + r // 4), (cx + r * 2 // 3, cy + r // 4)], fill=fill)
        d.rectangle([cx - r // 24, cy - r, cx + r // 24, cy + r // 3], fill=stem)
    elif kind == "wave":
        for k in range(3):
            y = cy - r // 2 + k * r // 2
            d.arc([cx - r, y, cx, y + r // 2], 180, 360, fill=fill, width=max(4, r // 10))
            d.arc([cx, y, cx + r, y + r // 2], 0, 180, fill=fill, width=max(4, r // 10))
    elif kind == "kite":
        d.polygon([(cx, cy - r), (cx + r * 3 // 4, cy), (cx, cy + r * 5 // 4), (cx - r * 3 // 4, cy)], fill=fill)
        tail = [(cx, cy + r * 5 // 4), (cx - r // 3, cy + r * 2), (cx + r // 4, cy + r * 5 // 2), (cx - r // 5, cy + r * 3)]
        d.line(tail, fill=stem, width=max(2, r // 12))
        for x, y in tail[1:]:
            d.polygon([(x - r // 6, y - r // 10), (x + r // 6, y - r // 10), (x, y + r // 8)], fill=fill)
    else:
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=fill)


def _mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def backdrop(path, kind, size=(640, 360), fg=(40, 110, 200), label=""):
    """A lesson's scene, which its tasks stand on: a pale sky over soft hills, the lesson's motif
    small and faint in the sky, nothing dark where the tasks put their texts; a label, when
    given, on a small cream plate under the motif."""
    ensure_dir(path)
    w, h = size
    top, bottom = (223, 240, 250), (253, 245, 226)
    im = Image.new("RGB", size, bottom)
    d = ImageDraw.Draw(im)
    for y in range(h):
        d.line([(0, y), (w, y)], fill=_mix(top, bottom, y / max(1, h - 1)))
    # faint and small, in the sky near the right edge: beside the title and subtitle that a
    # lesson's first page centres at the top, below a task's translucent title bar, through which
    # it read as a stray box, and past the end of a task's lines of text (a tall window shows only
    # the middle of the width)
    r = min(w, h) // 14
    warm = {"star": (255, 206, 96), "circle": (250, 176, 132), "square": (150, 196, 238), "tree": (136, 196, 120),
            "boat": (255, 250, 238), "wave": (120, 180, 230)}
    # a lone square in the sky read as a missing picture; the lesson of squares flies a kite
    shape = "circle" if kind not in warm else ("kite" if kind == "square" else kind)
    _shape(d, shape, w * 23 // 25, h * 6 // 25, r, _mix(warm.get(kind, (255, 214, 110)), bottom, 0.4),
           _mix((176, 120, 76), bottom, 0.4))
    d.ellipse([-w // 4, h * 3 // 4, w * 2 // 3, h * 3 // 2], fill=(214, 236, 200))
    d.ellipse([w // 3, h * 4 // 5, w * 5 // 4, h * 8 // 5], fill=(200, 228, 186))
    if label:
        f = _font(max(14, h // 14), label)
        tw = d.textlength(label, font=f)
        pad = h // 40
        x0 = (w - tw) / 2 - 2 * pad
        y0 = h // 5 + min(w, h) // 9 + 2 * pad
        # the plate reaches below the caption's lowest ink, an Arabic caption's marks too
        y1 = max(y0 + h // 14 + 3 * pad, y0 + 2 * pad + d.textbbox((0, 0), label, font=f)[3])
        d.rounded_rectangle([x0, y0, x0 + tw + 4 * pad, y1], radius=2 * pad, fill=(255, 250, 238))
        d.text((x0 + 2 * pad, y0 + pad), label, fill=(90, 52, 16), font=f)
    im.save(path, optimize=True)


def meadow(path, side=1024):
    """A picture that covers the whole screen behind buttons at its edges: a sky over a green
    meadow with a hill and the sun. The hill and the sun keep to the middle 9/16 of the width,
    which a wide and a tall window both show, and the edges are calm sky and grass."""
    ensure_dir(path)
    im = Image.new("RGB", (side, side))
    d = ImageDraw.Draw(im)
    horizon = int(side * 0.62)
    for y in range(horizon):
        d.line([(0, y), (side, y)], fill=_mix((150, 205, 245), (226, 242, 252), y / max(1, horizon - 1)))
    for y in range(horizon, side):
        d.line([(0, y), (side, y)], fill=_mix((120, 196, 96), (84, 160, 70), (y - horizon) / max(1, side - horizon - 1)))
    band = side * 9 // 16
    x0 = (side - band) // 2
    d.ellipse([x0 - band // 8, horizon - side // 12, x0 + band * 3 // 4, horizon + side // 12], fill=(104, 176, 88))
    r = side // 18
    cx, cy = x0 + band * 3 // 4, int(side * 0.36)
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(255, 212, 70), outline=(240, 170, 40), width=max(2, side // 200))
    im.save(path, optimize=True)


def line_art(path, size=(512, 512)):
    """Colouring picture: white regions inside black outlines (plus one grey outline)."""
    ensure_dir(path)
    w, h = size
    im = Image.new("RGBA", size, (255, 255, 255, 255))
    d = ImageDraw.Draw(im)
    d.rectangle([8, 8, w - 8, h - 8], outline=(0, 0, 0, 255), width=8)
    d.ellipse([w // 4, h // 8, w * 3 // 4, h // 2], outline=(0, 0, 0, 255), width=8)
    d.rectangle([w // 6, h * 3 // 5, w // 2, h - h // 8], outline=(0, 0, 0, 255), width=8)
    d.polygon([(w * 3 // 5, h - h // 8), (w * 4 // 5, h * 3 // 5), (w - w // 10, h - h // 8)], outline=(32, 32, 32, 255), width=8)
    d.line([(0, h // 2 + 20), (w, h // 2 + 20)], fill=(0, 0, 0, 255), width=8)
    im.save(path, optimize=True)


def region_files(png_path, non_colorable):
    """Region map (.map) and palette (.col) beside a raster picture, in the
    documented layout: one byte per pixel, rows from the bottom row upwards;
    palette of 50 slots, alpha first."""
    im = Image.open(png_path).convert("RGBA")
    w, h = im.size
    px = im.load()
    palette = [(0, 0, 0, 0)] * 50
    used = 0
    mask = bytearray(w * h)
    m = 0
    for y in range(h - 1, -1, -1):
        for x in range(w):
            p = px[x, y]
            if p in non_colorable:
                mask[m] = 0
                m += 1
                continue
            idx = None
            for k in range(50):
                s = palette[k]
                if (s[0], s[1], s[2]) == (p[0], p[1], p[2]):
                    idx = k
                    break
            if idx is None:
                used += 1
                if used >= 50:
                    idx = 0
                else:
                    palette[used] = p
                    idx = used
            mask[m] = idx
            m += 1
    with open(png_path + ".map", "wb") as f:
        f.write(bytes(mask))
    col = bytearray()
    for (r, g, b, a) in palette:
        col += bytes([a, r, g, b])
    with open(png_path + ".col", "wb") as f:
        f.write(bytes(col))


def speech(path_noext, text, lang):
    """Voice-over as .ogg and .mp3 (both named in the documents)."""
    ensure_dir(path_noext + ".x")
    with tempfile.TemporaryDirectory() as td:
        wav = os.path.join(td, "v.wav")
        voice = {"en": "en-us", "ru": "ru", "ar": "ar"}[lang]
        subprocess.run(["espeak-ng", "-v", voice, "-s", "150", "-w", wav, text], check=True)
        subprocess.run(["ffmpeg", "-y", "-loglevel", "error", "-i", wav, "-ac", "1", "-ar", "22050",
                        "-c:a", "libvorbis", "-q:a", "0", "-serial_offset", "4242", "-fflags", "+bitexact", path_noext + ".ogg"], check=True)
        subprocess.run(["ffmpeg", "-y", "-loglevel", "error", "-i", wav, "-ac", "1", "-ar", "22050",
                        "-c:a", "libmp3lame", "-b:a", "32k", path_noext + ".mp3"], check=True)
    return duration(path_noext + ".ogg")


def tone(path_noext, seconds, freq=440.0):
    """A short melody for music items and sound effects."""
    ensure_dir(path_noext + ".x")
    expr = "0.3*sin(2*PI*%f*t)+0.2*sin(2*PI*%f*t)" % (freq, freq * 1.5)
    for ext, codec in (("ogg", ["-c:a", "libvorbis", "-q:a", "0", "-serial_offset", "4242", "-fflags", "+bitexact"]), ("mp3", ["-c:a", "libmp3lame", "-b:a", "32k"])):
        subprocess.run(["ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                        "aevalsrc=%s:s=22050:d=%s" % (expr, seconds), "-ac", "1"] + codec + [path_noext + "." + ext],
                       check=True)


def duration(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                          "default=nw=1:nk=1", path], capture_output=True, text=True, check=True).stdout
    return round(float(out.strip()), 2)


# The pictures of the clips, from Debian's freely licensed art packages (drawn by librsvg
# through scripts/content_art.py); credits() lists them beside the packages' licence files.
CLIP_PICTURES = {
    "boat": "openclipart-svg:transportation/boating/boat_jarno_vasamaa_.svg",
    "fish": "openclipart-svg:animals/fish/brown_fish_01.svg",
    "sun": "openclipart-svg:signs_and_symbols/weather/sun_ff77_01.svg",
    "tree": "openclipart-svg:plants/trees/tree_whit_fruits_01.svg",
    "bird": "openclipart-svg:animals/birds/bird_of_peace_mauro_oliv_01.svg",
}
CLIP_FPS = 15


def _content_art():
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
    import content_art
    return content_art


def _clip_sprite(name, side):
    art = _content_art()
    art.check_licence(CLIP_PICTURES[name])
    return art.render(CLIP_PICTURES[name], side)


def _sea_frame(size, t, seconds, sprites):
    """A boat sails across a bright sea under the sun; a fish leaps twice."""
    w, h = size
    im = Image.new("RGB", size)
    d = ImageDraw.Draw(im)
    sea_top = int(h * 0.58)
    for y in range(sea_top):
        d.line([(0, y), (w, y)], fill=_mix((120, 190, 245), (214, 238, 252), y / max(1, sea_top - 1)))
    for y in range(sea_top, h):
        d.line([(0, y), (w, y)], fill=_mix((70, 160, 220), (24, 96, 170), (y - sea_top) / max(1, h - sea_top - 1)))
    sun = sprites["sun"]
    im.paste(sun, (w - sun.width - w // 20, h // 16), sun)
    # waves drift to the left under the boat
    for row in range(3):
        y = sea_top + (row + 1) * (h - sea_top) // 4
        shift = (t * 24 * (row + 1)) % 40
        for k in range(-1, w // 40 + 2):
            x = k * 40 - shift
            d.arc([x, y - 6, x + 40, y + 6], 200, 340, fill=(220, 242, 255), width=2)
    boat = sprites["boat"]
    x = int(-boat.width + (w + boat.width) * t / seconds)
    y = int(sea_top - boat.height * 0.8 + 4 * math.sin(2 * math.pi * t))
    im.paste(boat, (x, y), boat)
    fish = sprites["fish"]
    phase = (t * 2 / seconds) % 1.0
    if 0.2 < phase < 0.8:
        arc = math.sin(math.pi * (phase - 0.2) / 0.6)
        fx = int(w * 0.7 - w * 0.3 * (phase - 0.2) / 0.6)
        fy = int(sea_top + fish.height * 0.3 - arc * h * 0.3)
        im.paste(fish, (fx, fy), fish)
    return im


def _tree_frame(size, t, seconds, sprites):
    """A tree on a green hill; the sun rises behind it and a bird flies over. All of it stands
    in the middle third of the height, the part a wide window shows when the clip fills its width."""
    w, h = size
    im = Image.new("RGB", size)
    d = ImageDraw.Draw(im)
    for y in range(h):
        d.line([(0, y), (w, y)], fill=_mix((150, 205, 250), (255, 236, 200), y / max(1, h - 1)))
    sun = sprites["sun"]
    rise = min(1.0, t / (seconds * 0.8))
    im.paste(sun, (w - sun.width - w // 12, int(h * 0.6 - rise * h * 0.24)), sun)
    d.ellipse([-w // 2, int(h * 0.6), w * 3 // 2, int(h * 1.4)], fill=(110, 190, 90))
    tree = sprites["tree"]
    im.paste(tree, ((w - tree.width) // 2, int(h * 0.64) - tree.height), tree)
    # the bird crosses inside the frame, so no still of the clip shows a piece of it at an edge
    bird = sprites["bird"]
    bx = int(w - bird.width - w // 20 - (w - bird.width - w // 10) * t / seconds)
    by = int(h * 0.36 + 8 * math.sin(3 * math.pi * t / seconds))
    im.paste(bird, (bx, by), bird)
    return im


CLIP_SCENES = {"sea": (_sea_frame, {"boat": 0.42, "fish": 0.16, "sun": 0.22}),
               "tree": (_tree_frame, {"tree": 0.5, "sun": 0.2, "bird": 0.24})}


def clip(path, scene, seconds, w, h):
    """An H.264 MP4 of the scene (a key of CLIP_SCENES) drawn frame by frame from the art
    packages' pictures, under a soft tune; the same bytes on every run."""
    ensure_dir(path)
    frame, sides = CLIP_SCENES[scene]
    sprites = {name: _clip_sprite(name, int(min(w, h) * share)) for name, share in sides.items()}
    with tempfile.TemporaryDirectory() as folder:
        for i in range(int(seconds * CLIP_FPS)):
            frame((w, h), i / CLIP_FPS, seconds, sprites).save(os.path.join(folder, "f%03d.png" % i))
        # a falling tune of plucked notes, one every half second
        note = "mod(floor(2*t),4)"
        freq = "(392-66*eq(%s,1)-130*eq(%s,2)-66*eq(%s,3))" % (note, note, note)
        tune = "0.25*sin(2*PI*t*%s)*exp(-4*mod(t,0.5))" % freq
        subprocess.run(["ffmpeg", "-y", "-loglevel", "error", "-framerate", str(CLIP_FPS),
                        "-i", os.path.join(folder, "f%03d.png"),
                        "-f", "lavfi", "-i", "aevalsrc='%s':s=22050:d=%s" % (tune, seconds),
                        "-c:v", "libx264", "-preset", "veryfast", "-crf", "28", "-pix_fmt", "yuv420p",
                        "-c:a", "aac", "-b:a", "32k", "-ac", "1", "-shortest", "-map_metadata", "-1",
                        "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact",
                        "-threads", "1", path], check=True)


def credits(folder):
    """folder/credits.txt, the package and file of every clip picture, and the packages'
    licence files beside it."""
    art = _content_art()
    os.makedirs(folder, exist_ok=True)
    used = {}
    for name, source in sorted(CLIP_PICTURES.items()):
        package, file_name = source.split(":", 1)
        used.setdefault(package, []).append((name, file_name))
    lines = ["The pictures of the catalogue's video clips, from Debian's art packages, drawn by librsvg;",
             "each package's licence files stand beside this list.", ""]
    for package in sorted(used):
        names = art.copy_licences(package, folder)
        lines.append("%s (licence: %s):" % (package, ", ".join(names)))
        lines += ["  %s: %s" % (name, file_name) for name, file_name in used[package]]
        lines.append("")
    with open(os.path.join(folder, "credits.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def write_zip(zip_path, entries):
    """entries: list of (archive name, file on disk).  Stored in the given order."""
    ensure_dir(zip_path)
    with zipfile.ZipFile(zip_path, "w", zipfile.ZIP_DEFLATED) as z:
        for arc, src in entries:
            zi = zipfile.ZipInfo(arc, date_time=(2026, 12, 1, 0, 0, 0))
            zi.compress_type = zipfile.ZIP_DEFLATED
            with open(src, "rb") as f:
                z.writestr(zi, f.read())
    return os.path.getsize(zip_path)


def zip_one_text(zip_path, name, text):
    ensure_dir(zip_path)
    with zipfile.ZipFile(zip_path, "w", zipfile.ZIP_DEFLATED) as z:
        zi = zipfile.ZipInfo(name, date_time=(2026, 12, 1, 0, 0, 0))
        zi.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(zi, text.encode("utf-8"))


# ---------------------------------------------------------------- skeletons

def skeleton(out_dir, name, colour, skins_as_list, with_canvas=False, answers=()):
    """A small two-part figure: atlas page <name>.png, atlas text <name>.atlas,
    skeleton JSON <name>.json.  skins_as_list picks the skin layout: a list of
    {"name", "attachments"} entries, or an object keyed by skin name.
    Slots: body, head, <name>_tap (bounding box), almaz_<name> (bounding box on
    the bone gem, the crystal's place) and, when with_canvas, canvas (bounding box).
    answers: the answer boxes of a smileys figure; each answer a gets the box
    a1_box beside the body, the animation a and its resting animation a_node,
    and the figure gets the box question1_box over its head and the animation
    question."""
    os.makedirs(out_dir, exist_ok=True)
    page = Image.new("RGBA", (256, 128), (0, 0, 0, 0))
    d = ImageDraw.Draw(page)
    d.rounded_rectangle([2, 2, 98, 126], 20, fill=colour + (255,), outline=(0, 0, 0, 255), width=4)
    d.ellipse([130, 10, 230, 110], fill=(250, 220, 180, 255), outline=(0, 0, 0, 255), width=4)
    d.ellipse([160, 45, 172, 57], fill=(0, 0, 0, 255))
    d.ellipse([188, 45, 200, 57], fill=(0, 0, 0, 255))
    page.save(os.path.join(out_dir, name + ".png"), optimize=True)
    atlas = ("\n%s.png\nsize: 256,128\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
             "%s_body\n  rotate: false\n  xy: 0, 0\n  size: 100, 128\n  orig: 100, 128\n  offset: 0, 0\n  index: -1\n"
             "%s_head\n  rotate: false\n  xy: 128, 8\n  size: 104, 104\n  orig: 104, 104\n  offset: 0, 0\n  index: -1\n"
             % (name, name, name))
    with open(os.path.join(out_dir, name + ".atlas"), "w") as f:
        f.write(atlas)

    def box(x0, y0, x1, y1):
        return {"type": "boundingbox", "vertexCount": 4, "vertices": [x0, y0, x1, y0, x1, y1, x0, y1]}

    atts = {
        "body": {name + "_body": {"x": 0, "y": 64, "width": 100, "height": 128}},
        "head": {name + "_head": {"x": 0, "y": 0, "width": 104, "height": 104}},
        name + "_tap": {name + "_tap": box(-60, 0, 60, 240)},
        "almaz_" + name: {"almaz_" + name: box(-20, -20, 20, 20)},
    }
    slots = [
        {"name": "body", "bone": "body", "attachment": name + "_body"},
        {"name": "head", "bone": "head", "attachment": name + "_head"},
        {"name": name + "_tap", "bone": "root", "attachment": name + "_tap"},
        {"name": "almaz_" + name, "bone": "gem", "attachment": "almaz_" + name},
    ]
    if with_canvas:
        atts["canvas"] = {"canvas": box(-120, 0, 120, 260)}
        slots.append({"name": "canvas", "bone": "root", "attachment": "canvas"})
    boxes = [a + "1_box" for a in answers] + (["question1_box"] if answers else [])
    places = [(-120, 0, -62, 120), (62, 0, 120, 120), (-120, 122, -62, 240), (62, 122, 120, 240)]
    for i, b in enumerate(boxes):
        atts[b] = {b: box(*(places[i] if b != "question1_box" else (-60, 242, 60, 300)))}
        slots.append({"name": b, "bone": "root", "attachment": b})
    skins = [{"name": "default", "attachments": atts}] if skins_as_list else {"default": atts}

    def rot(frames):
        return [{"time": t, "angle": a, "value": a} for t, a in frames]

    def tr(frames):
        return [{"time": t, "x": 0, "y": y} for t, y in frames]

    doc = {
        "skeleton": {"hash": name, "spine": "3.8.99", "width": 240, "height": 260, "images": "./"},
        "bones": [
            {"name": "root"},
            {"name": "body", "parent": "root"},
            {"name": "head", "parent": "body", "y": 180},
            # The crystal stands on its slot's bone: up beside the head, clear of the tap box.
            {"name": "gem", "parent": "root", "x": 100, "y": 290},
        ],
        "slots": slots,
        "skins": skins,
        "events": {"step": {"int": 1, "string": "step"}},
        "animations": {
            "idle": {"bones": {"head": {"rotate": rot([(0, 0), (0.5, 6), (1.0, 0)])}}},
            "wave": {"bones": {"body": {"rotate": rot([(0, 0), (0.3, -12), (0.6, 12), (0.9, 0)])}},
                     "events": [{"time": 0.3, "name": "step"}]},
            "jump": {"bones": {"body": {"translate": tr([(0, 0), (0.3, 60), (0.6, 0)])}}},
        },
    }
    for i, a in enumerate(answers):
        lean = -10 if i % 2 == 0 else 10
        doc["animations"][a] = {"bones": {"body": {"rotate": rot([(0, 0), (0.4, lean)])}}}
        doc["animations"][a + "_node"] = {"bones": {"body": {"rotate": rot([(0, lean), (1.0, lean)])}}}
    if answers:
        doc["animations"]["question"] = {"bones": {"body": {"rotate": rot([(0, 0), (0.4, 0)])}}}
    with open(os.path.join(out_dir, name + ".json"), "w") as f:
        json.dump(doc, f, indent=1)
    return {"page": name + ".png", "atlas": name + ".atlas", "json": name + ".json",
            "anims": ["idle", "wave", "jump"], "tap": name + "_tap", "almaz": "almaz_" + name}


# ---------------------------------------------------------------- dot pictures

def star_points(cx, cy, r1, r2, n=5):
    pts = []
    for i in range(2 * n):
        a = -math.pi / 2 + i * math.pi / n
        r = r1 if i % 2 == 0 else r2
        pts.append((round(cx + r * math.cos(a), 1), round(cy + r * math.sin(a), 1)))
    return pts


def svg_grouped(path):
    """Paths as children of a group with an id: a closed house outline, an open
    roof line of curves, and a filled shape without stroke (no dots). The roof's ends stand well
    out from the walls' upper corners, so that their dots do not lie half on one another."""
    ensure_dir(path)
    s = ('<?xml version="1.0" encoding="UTF-8"?>\n'
         '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">\n'
         ' <g id="house">\n'
         '  <path d="M 80 200 L 320 200 L 320 360 L 80 360 Z" fill="#f4c27a" stroke="#8a3b12" stroke-width="6"/>\n'
         '  <path d="M 40 190 C 100 120 160 90 200 60 C 240 90 300 120 360 190" fill="none" stroke="#1b5e20" stroke-width="6"/>\n'
         '  <rect x="180" y="280" width="40" height="80" fill="#5d4037"/>\n'
         ' </g>\n'
         '</svg>\n')
    with open(path, "w") as f:
        f.write(s)


def svg_plain(path):
    """Paths of a picture without a viewBox: a closed star of ten straight segments carrying an
    id of its own, and an open curve without one, under a group with an id (the dots are the
    children of the first element with an id: a star path first would leave no dots at all)."""
    ensure_dir(path)
    pts = star_points(200, 190, 150, 62)
    d = "M " + " L ".join("%s %s" % p for p in pts) + " Z"
    s = ('<?xml version="1.0" encoding="UTF-8"?>\n'
         '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400">\n'
         ' <g id="star_picture">\n'
         '  <path id="star" d="%s" fill="#ffe082" stroke="#e65100" stroke-width="5"/>\n'
         '  <path d="M 40 370 Q 120 320 200 370 T 360 370" fill="none" stroke="#0d47a1" stroke-width="5"/>\n'
         ' </g>\n'
         '</svg>\n') % d
    with open(path, "w") as f:
        f.write(s)
