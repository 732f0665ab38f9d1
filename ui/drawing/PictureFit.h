#pragma once

#include "engine/core/Math.h"

namespace pelluvia
{

// Sizes a picture to be shown whole at its own proportions inside a room, as large as the room
// lets it (centring is the caller's: the result is a size, not a place).
class PictureFit final
{
public:
    PictureFit() = delete;

    // The largest size of `picture`'s proportions (any units, pixels of a texture as a rule)
    // that fits `room` (scene units), in the room's units: one side equals the room's, the
    // other is no larger. A picture without a width or height gives the room itself; a room
    // without one gives a zero size.
    static engine::Vec2 Whole(engine::Vec2 picture, engine::Vec2 room);
};

} // namespace pelluvia
