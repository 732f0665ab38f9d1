#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderTexture.h"

#include <memory>

namespace engine
{

// Beside a Camera: the camera draws into `target` instead of the screen, before the
// screen's cameras of the same frame, so they can show the result. No target: the screen.
class CameraTarget final : public Cloneable<CameraTarget>
{
public:
    std::shared_ptr<RenderTexture> target;
};

} // namespace engine
