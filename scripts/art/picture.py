"""One generated picture: its name, size in pixels, what it shows and how it is drawn."""

from dataclasses import dataclass
from typing import Callable, Tuple

import cairo

from . import png


@dataclass(frozen=True)
class Picture:
    name: str
    width: int
    height: int
    draw: Callable  # draw(ctx, width, height), cairo coordinates
    note: str
    # 9-slice border in pixels (left, bottom, right, top); all zero for a plain sprite.
    border: Tuple[int, int, int, int] = (0, 0, 0, 0)
    # White pictures take their colour from the code that shows them.
    tinted: bool = False
    pivot: Tuple[float, float] = (0.5, 0.5)

    def render(self):
        surface = png.new_surface(self.width, self.height)
        ctx = cairo.Context(surface)
        ctx.set_antialias(cairo.ANTIALIAS_BEST)
        self.draw(ctx, self.width, self.height)
        surface.flush()
        return surface
