#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace pelluvia
{

// The player of a loaded skeletal character, put on the character's object by the animated-story
// loader. Track 0 is the one the screens drive; times are seconds of the animation.
class SkeletonAnimation : public engine::Component
{
public:
    // Plays `name` on track 0 from its start.
    virtual void SetAnimation(std::string_view name, bool loop, float timeScale) = 0;
    virtual void ClearTracks() = 0;
    // The animation on track 0, "" when none.
    virtual std::string CurrentAnimation() const = 0;
    // Seconds played of the current animation and its end.
    virtual float TrackTime() const = 0;
    virtual float AnimationEnd() const = 0;
};

} // namespace pelluvia
