#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <functional>

namespace engine
{
class Object;
}

namespace pelluvia
{

class CustomParticles;

// The star-fly effect of a finished lesson: stars fly across the screen for 3 s of frame time
// with the lesson-finished sound. The component runs it on itself; the effect object is the
// latest one started by any of them, so a pause or stop reaches the effect on screen.
class StarsFlyEffect final : public engine::Component
{
public:
    // Called when the effect ends: true when its object still existed.
    using EffectCallback = std::function<void(bool)>;

    engine::RoutineHandle EffectTaskCoroutine;
    engine::Handle<CustomParticles> customParticles;
    // The caller starts it on this component and keeps the handle in EffectTaskCoroutine.
    // parentTransf may be null (the root component).
    engine::Routine EffectStarsFlyCo(engine::Object* parentTransf, EffectCallback callback);
    void DoPauseEffects(bool value);
    void DoStopEffects();
    // Removes the effect on screen, whoever started it (its routine ends with its object).
    static void StopShownEffect();

    static void ResetForTests();

private:
    struct State
    {
        engine::Handle<engine::Object> oStarsEffect;
    };
    static State state;
};

} // namespace pelluvia
