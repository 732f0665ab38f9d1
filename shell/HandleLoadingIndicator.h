#pragma once

#include "engine/core/Component.h"

namespace pelluvia
{

// Scrolls the striped texture of a busy bar made from an object template: each frame the main
// texture of the object's drawing material moves left by offsetSpeed texture widths per second
// (frame time), tiled 8 times across and once down. Nothing without a drawable with a material.
class HandleLoadingIndicator final : public engine::Component
{
public:
    void Update() override;

    float offsetSpeed = 1.0f;
    float offset = 0.0f;
};

} // namespace pelluvia
