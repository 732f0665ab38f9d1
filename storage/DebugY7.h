#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pelluvia
{

// Developer tuning of the reduced image set, read by the image conversion in debug mode.
class DebugY7 final : public engine::Component
{
public:
    // Divides both sides; outside 1..16 the image is scaled to 512 pixels high.
    int SizeFactor = 4;
    bool isBilinear = true;
    // 0 none, 1 before scaling, 2 after scaling.
    int BlurMode = 0;
    bool MoreBlur = false;
    bool RedCorrect = true;
    bool ColorCorrect = false;
    engine::Color MultiColor{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace pelluvia
