/*
 * Scales a picture by the smaller of the two side ratios, so neither side outgrows the room.
 */
#include "ui/drawing/PictureFit.h"

#include <algorithm>

namespace pelluvia
{

engine::Vec2 PictureFit::Whole(engine::Vec2 picture, engine::Vec2 room)
{
    if (picture.x <= 0.0f || picture.y <= 0.0f) return room;
    if (room.x <= 0.0f || room.y <= 0.0f) return {0.0f, 0.0f};
    // A 200 by 100 picture in a 50 by 50 room gets 0.25, giving 50 by 25.
    const float fit = std::min(room.x / picture.x, room.y / picture.y);
    return picture * fit;
}

} // namespace pelluvia
