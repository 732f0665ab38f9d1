#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pelluvia
{

// A sliced white frame with an inner sliced sprite (child "Inner"), sized so that the frame's
// box collider measures the given dimensions (scene units) and the inner sprite lies `padding`
// inside the frame on every side. Needs a sliced sprite renderer and a box collider on its
// object; without them the steps that need them are skipped.
class WhiteFrame final : public engine::Component
{
public:
    void SetDimensions(engine::Vec2 dimensions, float padding);
};

} // namespace pelluvia
