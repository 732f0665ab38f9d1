#pragma once

#include "engine/core/Math.h"

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

// The rim round an answer plate or a group's place: white and pale plates had no edge to read
// by on a lesson's pale background. Scene units; main thread only.
class PlateRim final
{
public:
    PlateRim() = delete;

    // Adds to `plate` a child "plateRim" (owned by it) showing the plate's own sliced look in
    // `color`, `width` units larger all round with its corners round the plate's, a little
    // behind the plate, so that it scales and moves with it. Nothing for an object without a
    // sliced sprite from the plates' collection, or one that has its rim.
    static void Add(engine::Object& plate);

    static constexpr float width = 3.0f;
    static constexpr engine::Color color{0.55f, 0.64f, 0.76f, 0.9f};
};

} // namespace pelluvia
