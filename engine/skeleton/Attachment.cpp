/*
 * Works out where a picture's corners lie in the bone's space and which page coordinates its
 * corners or mesh vertices sample. Both updates go through PagePoint, which handles turned regions
 * and flips v, and both allow for the margin trimmed off the picture when it was packed.
 */
#include "engine/skeleton/Attachment.h"

#include <cmath>

namespace engine
{
namespace
{

// A point of the picture (s right, t down, 0..1 over the packed part) in the page, v up.
Vec2 PagePoint(const AtlasRegion& r, float s, float t)
{
    float u = 0.0f, v = 0.0f;
    if (r.rotate)
    {
        // In a turned region the picture's top left (s 0, t 0) lies at the page rectangle's top
        // right: moving right in the picture goes down the page, and moving down goes left.
        u = r.u2 - t * (r.u2 - r.u);
        v = r.v + s * (r.v2 - r.v);
    }
    else
    {
        u = r.u + s * (r.u2 - r.u);
        v = r.v + t * (r.v2 - r.v);
    }
    return {u, 1.0f - v};
}

} // namespace

void Attachment::UpdateRegion()
{
    if (!region) return;
    const AtlasRegion& r = *region;
    // Units per original pixel: a width of 100 over 50 pixels gives 2, so an offsetX of 5 moves
    // the left edge from -50 to -40.
    const float regionScaleX = width / static_cast<float>(r.originalWidth) * scaleX;
    const float regionScaleY = height / static_cast<float>(r.originalHeight) * scaleY;
    const float left = -width / 2.0f * scaleX + static_cast<float>(r.offsetX) * regionScaleX;
    const float bottom = -height / 2.0f * scaleY + static_cast<float>(r.offsetY) * regionScaleY;
    const float right = left + static_cast<float>(r.width) * regionScaleX;
    const float top = bottom + static_cast<float>(r.height) * regionScaleY;
    const float radians = rotation * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    const Vec2 local[4] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
    for (int i = 0; i < 4; ++i)
        corners[i] = {local[i].x * c - local[i].y * s + x, local[i].x * s + local[i].y * c + y};
    cornerUvs[0] = PagePoint(r, 0.0f, 1.0f);
    cornerUvs[1] = PagePoint(r, 0.0f, 0.0f);
    cornerUvs[2] = PagePoint(r, 1.0f, 0.0f);
    cornerUvs[3] = PagePoint(r, 1.0f, 1.0f);
}

void Attachment::UpdateMeshUvs(const std::vector<float>& regionUvs)
{
    uvs.clear();
    if (!region) return;
    const AtlasRegion& r = *region;
    const float ow = static_cast<float>(r.originalWidth), oh = static_cast<float>(r.originalHeight);
    const float pw = static_cast<float>(r.width), ph = static_cast<float>(r.height);
    // The packed part's top edge, from the top of the whole picture.
    const float topTrim = oh - ph - static_cast<float>(r.offsetY);
    uvs.reserve(regionUvs.size() / 2);
    for (std::size_t i = 0; i + 1 < regionUvs.size(); i += 2)
    {
        // With 100 original pixels, 10 trimmed at the left and 80 packed, 0.3 becomes (30 - 10) /
        // 80 = 0.25.
        const float s = (regionUvs[i] * ow - static_cast<float>(r.offsetX)) / pw;
        const float t = (regionUvs[i + 1] * oh - topTrim) / ph;
        uvs.push_back(PagePoint(r, s, t));
    }
}

} // namespace engine
