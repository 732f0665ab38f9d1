/*
 * Arranges pictures in one atlas and copies their pixels there. Pack works on sizes alone, calling
 * Shelves with smaller and smaller scales until a layout fits. PackTextures passes it the texture
 * sizes, then fills each rectangle and derives its uv. Index i means the same picture in the
 * input, the layout and the atlas.
 */
#include "engine/render/AtlasPacker.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine
{

namespace
{
// Fills rows from left to right, and a row is as high as its tallest picture. Sorting by height
// puts pictures of similar height together, which wastes less of each row. Returns false as soon
// as one picture does not fit; `out` is then only partly filled, and the next try resets its
// rectangles.
bool Shelves(std::span<const RectInt> sizes, int maxSize, int padding, float scale, AtlasPacker::Layout& out)
{
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Rounds down but never below one pixel: at scale 0.5 a side of 5 becomes 2 and a side of 1
    // stays 1.
    auto scaled = [scale](int side) { return std::max(1, static_cast<int>(std::floor(side * scale))); };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sizes[a].height > sizes[b].height; });
    out.rects.assign(sizes.size(), {});
    int x = 0, y = 0, shelfHeight = 0, width = 0;
    for (std::size_t i : order)
    {
        const int w = scaled(sizes[i].width), h = scaled(sizes[i].height);
        if (w > maxSize || h > maxSize) return false;
        // `x` already includes the padding. With maxSize 100 and padding 2, a width of 60 leaves x
        // at 62, so a width of 38 still fits and 39 opens a new shelf.
        if (x > 0 && x + w > maxSize)
        {
            y += shelfHeight + padding;
            x = 0;
            shelfHeight = 0;
        }
        if (y + h > maxSize) return false;
        out.rects[i] = {x, y, w, h};
        width = std::max(width, x + w);
        shelfHeight = std::max(shelfHeight, h);
        x += w + padding;
    }
    // With no pictures the layout is still 1 x 1, so the atlas texture gets a valid size.
    out.width = std::max(width, 1);
    out.height = std::max(y + shelfHeight, 1);
    out.scale = scale;
    return true;
}
} // namespace

std::optional<AtlasPacker::Layout> AtlasPacker::Pack(std::span<const RectInt> sizes, int maxSize, int padding)
{
    if (maxSize < 1 || padding < 0 ||
        std::any_of(sizes.begin(), sizes.end(), [](const RectInt& r) { return r.width < 1 || r.height < 1; }))
    {
        Log::Warning("AtlasPacker: sizes and the atlas size must be positive");
        return std::nullopt;
    }
    Layout layout;
    // Shrinking by a tenth at a time keeps the pictures as large as the atlas allows.
    for (float scale = 1.0f; scale > 1e-3f; scale *= 0.9f)
        if (Shelves(sizes, maxSize, padding, scale, layout)) return layout;
    Log::Warning("AtlasPacker: the pictures do not fit an atlas of " + std::to_string(maxSize) + " pixels");
    return std::nullopt;
}

std::optional<AtlasPacker::Atlas>
AtlasPacker::PackTextures(std::span<const std::shared_ptr<Texture>> textures, int maxSize, int padding)
{
    std::vector<RectInt> sizes;
    // A missing or destroyed texture takes a 1 x 1 place, which keeps later indices aligned.
    for (const auto& t : textures)
        sizes.push_back(t && !t->IsDestroyed() ? t->Bounds() : RectInt{0, 0, 1, 1});
    const auto layout = Pack(sizes, maxSize, padding);
    if (!layout) return std::nullopt;
    Atlas atlas;
    atlas.texture = std::make_shared<Texture>(layout->width, layout->height, TextureFormat::RGBA32);
    atlas.scale = layout->scale;
    atlas.pixelRects = layout->rects;
    for (std::size_t i = 0; i < textures.size(); ++i)
    {
        const RectInt& r = layout->rects[i];
        const Texture* source = textures[i] && !textures[i]->IsDestroyed() ? textures[i].get() : nullptr;
        std::shared_ptr<Texture> resized;
        // `resized` owns the scaled copy that `source` points to, so it must live until the pixels
        // are copied.
        if (source && (r.width != source->Width() || r.height != source->Height()))
        {
            resized = source->Scaled(r.width, r.height);
            source = resized.get();
        }
        // A placeholder stays 1 x 1 at any scale, so one white pixel fills it exactly.
        if (source)
            atlas.texture->SetPixels32(r, source->GetPixels32());
        else
            atlas.texture->SetPixels32(r, std::vector<Color32>(1, Color32{255, 255, 255, 255}));
        const auto w = static_cast<float>(layout->width), h = static_cast<float>(layout->height);
        // In an atlas 256 wide, a rectangle at x 64 with width 32 gets u 0.25 and uv width 0.125.
        atlas.uvRects.push_back({r.x / w, r.y / h, r.width / w, r.height / h});
        if (i > 0) atlas.texture->name += '\n';
        if (textures[i]) atlas.texture->name += textures[i]->name;
    }
    atlas.texture->Apply();
    return atlas;
}

} // namespace engine
