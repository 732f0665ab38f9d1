#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>

namespace pelluvia
{

enum class SplitType
{
    Horizontal = 0,
    Vertical = 1,
};

// A region of a guillotine atlas: pixel bounds (x, y, width, height) and the image placed
// there, or none for an empty region.
class Node final
{
public:
    engine::Rect Bounds;
    std::shared_ptr<engine::Texture> Texture;
    pelluvia::SplitType SplitType = pelluvia::SplitType::Horizontal;
};

} // namespace pelluvia
