#pragma once

#include "app/PelluviaController.h"

#include "engine/tween/Ease.h"

namespace pelluvia
{

// Turns an object (a button icon) between two fixed local rotations with a tween. Its tweens
// end with the component.
class RotateHandler final : public PelluviaController
{
public:
    // trfm null means this component's own object; rotations are Euler degrees.
    void SetProp(engine::Object* trfm, engine::Vec3 firstPos, engine::Vec3 secondPos,
                 engine::Ease easeType = engine::Ease::InOutSine);
    // Seconds; with toSecondAfterFirst it goes on to the second rotation in 0.5 s.
    void AnimToFirst(float duration, bool toSecondAfterFirst);
    void AnimToSecond(float duration);

    void OnDestroy() override;

private:
    engine::Object& Target() const;
    void AnimTo(engine::Vec3 rotation, float duration, bool toSecondAfter);

    engine::Handle<engine::Object> _tr;
    engine::Vec3 _firstPos{0.0f};
    engine::Vec3 _secondPos{0.0f};
    engine::Ease _easeType = engine::Ease::InOutSine;
};

} // namespace pelluvia
