#pragma once

#include "engine/core/Math.h"

namespace pelluvia
{

// A box by its centre and size; the empty box is all zero. Units are stated by whoever
// returns it.
struct TextBox
{
    engine::Vec3 center{0.0f};
    engine::Vec3 size{0.0f};

    bool IsEmpty() const { return center == engine::Vec3(0.0f) && size == engine::Vec3(0.0f); }
};

} // namespace pelluvia
