"""PNG files that depend only on their pixels.

cairo encodes (libpng, straight RGBA); of its chunks only IHDR, IDAT and IEND are kept, so no
background, time or text chunk makes two runs differ.
"""

import io
import struct

import cairo

_KEPT = (b"IHDR", b"IDAT", b"IEND")


def encode(surface):
    """PNG bytes of an ARGB32 image surface."""
    buffer = io.BytesIO()
    surface.write_to_png(buffer)
    data = buffer.getvalue()
    out = bytearray(data[:8])
    at = 8
    while at < len(data):
        (length,) = struct.unpack(">I", data[at : at + 4])
        end = at + 12 + length
        if data[at + 4 : at + 8] in _KEPT:
            out += data[at:end]
        at = end
    return bytes(out)


def write(surface, path):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(encode(surface))


def new_surface(width, height):
    return cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
