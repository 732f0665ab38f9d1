#include "tasks/media/PictureDrawingCrop.h"

#include "engine/render/Color32.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace pelluvia
{
namespace
{

bool IsPaper(engine::Color32 pixel, engine::Color32 paper)
{
    const auto near = [](int a, int b) { return std::abs(a - b) <= PictureDrawingCrop::paperTolerance; };
    return near(pixel.r, paper.r) && near(pixel.g, paper.g) && near(pixel.b, paper.b) &&
           near(pixel.a, paper.a);
}

// The span [start, start + length) of a side of `size` pixels round the drawn span [low, high]
// that has as much paper before the drawing as after it; the whole side when that is too short.
void CentreAxis(int low, int high, int size, int& start, int& length)
{
    const int paper = std::min(low, size - 1 - high);
    const int kept = high - low + 1 + 2 * paper;
    if (static_cast<float>(kept) < PictureDrawingCrop::leastShare * static_cast<float>(size)) return;
    start = low - paper;
    length = kept;
}

} // namespace

engine::RectInt PictureDrawingCrop::CentredOnDrawing(const engine::Texture& picture)
{
    const engine::RectInt whole = picture.Bounds();
    const int width = whole.width;
    const int height = whole.height;
    if (width < 3 || height < 3) return whole;
    const engine::Color32 paper = picture.GetPixel32(0, 0);
    // The edge first, pixel by pixel: most pictures (photographs, scenes) fail here at once
    // without their whole sheet being copied.
    for (int x = 0; x < width; ++x)
        if (!IsPaper(picture.GetPixel32(x, 0), paper) || !IsPaper(picture.GetPixel32(x, height - 1), paper))
            return whole;
    for (int y = 0; y < height; ++y)
        if (!IsPaper(picture.GetPixel32(0, y), paper) || !IsPaper(picture.GetPixel32(width - 1, y), paper))
            return whole;
    const std::vector<engine::Color32> pixels = picture.GetPixels32();
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return whole;
    int left = width, right = -1, bottom = height, top = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            if (IsPaper(pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)],
                        paper))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    if (right < 0) return whole;
    engine::RectInt part = whole;
    CentreAxis(left, right, width, part.x, part.width);
    CentreAxis(bottom, top, height, part.y, part.height);
    return part;
}

} // namespace pelluvia
