#pragma once

#include "engine/render/Texture.h"

namespace engine
{

// What of a texture, besides the geometry that uses it, decides the pixels drawn with it: which
// texture it is, its device copy, size, sampling and whether it was destroyed. Two equal stamps
// taken a frame apart draw the same pixels unless the texture was Unsettled in between.
struct TextureStamp
{
    const Texture* texture = nullptr;
    const GpuResource* gpu = nullptr;
    int width = 0;
    int height = 0;
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    bool destroyed = false;

    static TextureStamp Of(const Texture* t)
    {
        if (!t) return {};
        return {t, t->Gpu(), t->Width(), t->Height(), t->filterMode, t->wrapMode, t->IsDestroyed()};
    }
    // Pixels waiting to reach the device: the next frame that draws the texture shows them.
    static bool Unsettled(const Texture* t) { return t && t->HasPendingUpload(); }

    friend bool operator==(const TextureStamp&, const TextureStamp&) = default;
};

} // namespace engine
