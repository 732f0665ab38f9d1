#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/render/Aabb.h"

#include <string>
#include <string_view>

namespace pelluvia
{

// The skeletal figure that a reading text shows inline: the 2D skeletal runtime's player on the
// figure's object, as TextViewer drives it. Tracks are numbered from 0 and play independently;
// an empty animation name means DefaultAnimation(). Times are seconds. Main thread only.
class InlineSkeleton : public engine::Component
{
public:
    // The skeleton's own default animation ("" when it has none).
    virtual std::string DefaultAnimation() const = 0;
    // Plays `name` on `track` from its start (an unknown name plays nothing).
    virtual void SetAnimation(int track, std::string_view name, bool loop, float timeScale) = 0;
    virtual void ClearTracks() = 0;
    // The bounds of the skeleton's mesh in the object's own units.
    virtual engine::Aabb MeshBounds() const = 0;

    // A non-looping animation reached its end: its track and name.
    engine::Signal<int, std::string_view> animationCompleted;
};

} // namespace pelluvia
