#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Math.h"

namespace pelluvia
{

// A minimal press button for small point objects (the points of a wheel picker): it grows to
// 1.2 times its resting scale while pressed and shrinks back in 0.1 s on release, plays the
// click sounds, and sets a released flag that its owner polls once per frame (IsUpCheckOnce).
// It needs a collider on its object to receive the pointer. The resting scale is recorded
// from the object the first time it is needed; the depth scale is left as it is.
class PointButton final : public PelluviaController
{
public:
    // Press and release after an accepted press; both come from the object's collider or from
    // a simulator through ComponentS.
    void OnMouseDownS() override;
    void OnMouseUpS() override;

    int Id() const { return id; }
    void SetId(int value) { id = value; }
    bool IsUp() const { return isUp; }
    void SetIsUp(bool value) { isUp = value; }
    // Returns the released flag and clears it; it is set when the shrink back ends.
    bool IsUpCheckOnce();
    bool IsEnabled() const { return _enabled; }
    void SetIsEnabled(bool value) { _enabled = value; }
    // Paused: presses are ignored, a release makes no sound.
    bool isPaused = false;
    bool IsWasDown() const { return isWasDown; }
    bool IsLongPress() const { return isLongPress; }

    // Ends a press without a release: the object shrinks back to rest in 0.1 s. The owner calls
    // it when it takes the press away (a wheel that turns).
    void ResetDown();

    void Awake() override;

private:
    void RecordRestScale();
    void ScaleTo(engine::Vec2 scale);
    void CompleteTweens();

    int id = -1;
    bool isUp = false;
    bool _enabled = true;
    engine::Object* _tr = nullptr;
    bool isWasDown = false;
    // -1000 until recorded.
    engine::Vec2 scaleDef{-1000.0f, -1000.0f};
    bool isLongPress = false;
};

} // namespace pelluvia
