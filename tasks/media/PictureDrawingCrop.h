#pragma once

#include "engine/render/RectInt.h"

namespace engine
{
class Texture;
}

namespace pelluvia
{

// Where the drawing of a picture on plain paper lies. A picture drawn on a sheet of one colour
// often sets its drawing off its middle (a star high on its sheet); shown whole in a frame, the
// empty paper reads as a gap in the frame. CentredOnDrawing gives the part of the picture, in
// texture pixels (lower-left origin), that keeps the drawing in its middle: the paper on the
// wider side is cut to the narrower side's width, on each axis on its own.
class PictureDrawingCrop final
{
public:
    // Colour steps (0..255 per channel) within which a pixel still counts as the paper's.
    static constexpr int paperTolerance = 16;
    // The least share of a side the part keeps; an axis that would be cut below it is kept
    // whole, so a small drawing is not blown up past its pixels.
    static constexpr float leastShare = 0.5f;

    // The part of `picture` centred on its drawing. The whole picture (its Bounds) when its
    // edge is not one colour all round, when nothing is drawn on the paper, or when its pixels
    // cannot be read.
    static engine::RectInt CentredOnDrawing(const engine::Texture& picture);
};

} // namespace pelluvia
