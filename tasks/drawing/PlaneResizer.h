#pragma once

#include "engine/core/Component.h"

namespace pelluvia
{

// Fits a plane to the main camera once, in its first frame: the plane takes the camera's
// rotation and its scale becomes uniform, the larger of its x and y scales on all three axes.
// Scene data attaches it to picture planes; without a main camera only the scale is evened out.
class PlaneResizer final : public engine::Component
{
public:
    void Update() override;
    // The fitting; runs once (resized) and is harmless when called again.
    void Resize();

    bool resized = false;
};

} // namespace pelluvia
