#pragma once

#include "engine/core/Math.h"

#include <optional>

namespace pelluvia
{

// Where the adventure path's avatar stands beside its icon, which way it faces and where it
// walks to the next lesson, apart from any object. Positions are the icons' local positions in
// the grid (scene units); a neighbour given as the zero vector is one that does not exist.
class AvatarWalk final
{
public:
    struct Plan
    {
        // The avatar's x scale: +1, or -1 to mirror it.
        float facing = 1.0f;
        // Beside the current icon, in front of the icons (depth -5).
        engine::Vec3 stand{0.0f};
        // The avatar walks on to the next icon (wobbling while it moves).
        bool walks = false;
        bool wobble = false;
        // The end of the walk: only the coordinates that change; neither when it stays.
        std::optional<float> toX;
        std::optional<float> toY;
    };

    // Seconds of the walk (ease in-sine) and of one wobble swing (to 10 degrees, ease in-out-quad).
    static constexpr float walkSeconds = 1.5f;
    static constexpr float wobbleSeconds = 0.3f;
    static constexpr float wobbleDegrees = 10.0f;

    // current, previous and next: the local positions of icons i, i - 1 and i + 1. iconSize is
    // LessonIconController::LessonIconSize; a neighbour counts on a side only when it lies more
    // than `padding` away on it. walkOn: icon i is not the last, its lesson is finished
    // (progress 100) and the next one's is not begun.
    static Plan PlanFor(engine::Vec3 current, engine::Vec3 previous, engine::Vec3 next, float iconSize,
                        float padding, bool walkOn);
};

} // namespace pelluvia
