#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string_view>

namespace engine
{
class RenderTexture;
class Texture;
} // namespace engine

namespace pelluvia
{

// A developer test of render textures: on its first frame the object shows a new 200 x 200
// render texture through a material of its own. TakeScreenShot copies the picture into a
// texture shown on the object "Plane1" and stores it as a JPEG in the data folder. Main
// thread only.
class TestRenderTexture final : public engine::Component
{
public:
    static constexpr int side = 200;
    static constexpr std::string_view savedFile = "/SavedRT.jpg";

    void Start() override;
    // After 0.5 s and the end of that frame; nothing without a renderer.
    engine::Routine TakeScreenShot();

    const std::shared_ptr<engine::RenderTexture>& Picture() const { return renderTexture; }

private:
    std::shared_ptr<engine::RenderTexture> renderTexture;
};

} // namespace pelluvia
