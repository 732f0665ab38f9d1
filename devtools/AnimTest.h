#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace pelluvia
{

// A developer test of the app's tween effects: on its first frame it runs effect NumEffect
// (0 to 8) for `duration` seconds as an appearance towards (1.5, its own y, its own z); with a
// duration of 0 the object is only placed there. Effects 6 to 8 loop back and forth until the
// object goes. Positions are local; angles degrees. Main thread only.
class AnimTest final : public engine::Component
{
public:
    int NumEffect = 6;
    float duration = 4.0f;

    void Start() override;

    // Runs the effect as an appearance (scaling up from 0.1 for effects 1 to 5, after a frame)
    // or a disappearance (scaling down to 0.1).
    engine::Routine DoEffect(int effect, engine::Vec3 endPos, float seconds, bool isAppear);
    // Moves by endPos in 1 s while tilting 45 degrees twice for 0.5 s.
    void DoEffectSequence(engine::Vec3 endPos);
};

} // namespace pelluvia
