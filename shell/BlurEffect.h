#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>

namespace engine
{
class Object;
class RenderTexture;
class Texture;
} // namespace engine

namespace pelluvia
{

class PelSprite;

// A blur over the whole picture of the camera on its object: while enabled with a strength
// (iterations) of 1 to 10, each frame the camera's picture is drawn off-screen, blurred and
// shown in front of everything else; 0 or disabled shows the picture as it is. More iterations
// blur more. Without a renderer (headless) only the switch and the strength are kept.
class BlurEffect final : public engine::Component
{
public:
    static constexpr int maxIterations = 10;

    int iterations = 0;

    // Blurs the pixels in place: a box blur of radius 2 x iterations pixels, across then down;
    // 0 or less leaves them unchanged.
    static void Apply(engine::Texture& picture, int iterationCount);

    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Handle<PelSprite> overlay;
    std::shared_ptr<engine::RenderTexture> target;
    std::shared_ptr<engine::Texture> blurred;
};

} // namespace pelluvia
