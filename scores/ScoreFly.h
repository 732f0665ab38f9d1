#pragma once

#include "engine/core/Math.h"
#include "engine/core/Math.h"

#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

// The rising, fading text with a diamond shown where diamonds are won or paid: a throw-away
// object "oScoreFly" under the parent that rises 0.6 screen heights (or `rise` scene units) in
// 1.9 s, fades from 0.5 s on and is destroyed after 2.5 s. Main thread only.
class ScoreFly final
{
public:
    ScoreFly() = delete;

    // pos is a world position; height -1 means 5 padding units; the zero colour means
    // (1, 1, 0.2, 1); a negative rise means 0.6 screen heights. Returns the object (null without
    // a world).
    static engine::Object* Show(engine::Object* parentTrf, std::string_view text, engine::Vec3 pos,
                                float height = -1.0f, engine::Color color = {0.0f, 0.0f, 0.0f, 0.0f},
                                bool isCanvas = true, float rise = -1.0f);
};

} // namespace pelluvia
