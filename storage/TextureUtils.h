#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>

namespace pelluvia
{

// Texture helpers: bilinear scaling, centre cropping and screenshots. Each returns a new
// texture (null on failure); the source is never changed.
class TextureUtils final
{
public:
    TextureUtils() = delete;

    // ScaleTexture(image, width x factor, height x factor).
    static std::shared_ptr<engine::Texture> ScaleTexture(const engine::Texture& image, float factor);
    // Size rounded to the nearest integer (halves to even); pixel i samples the source
    // bilinearly at ((i mod width) / width, floor(i / width) / height) of the asked size.
    static std::shared_ptr<engine::Texture> ScaleTexture(const engine::Texture& image, float width,
                                                         float height);
    // The centred block of the image with the target's aspect ratio.
    static std::shared_ptr<engine::Texture> CropTexture(const engine::Texture& image,
                                                        engine::Vec2 targetSize);
    // The whole last frame (RGB), to be called at the end of a frame; null without a renderer.
    static std::shared_ptr<engine::Texture> GetScreenshot();
};

} // namespace pelluvia
