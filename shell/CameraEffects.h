#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Routine.h"

namespace pelluvia
{

// Ramps the blur of the main camera (its BlurEffect, added when missing) up to full strength
// and down again: 21 steps of duration / 20 seconds (scaled time), about 1.05 x duration in
// all, after which the blur is off. Triggered by engine data; nothing in the app calls it.
class CameraEffects final : public PelluviaController
{
public:
    void DoBlur(float duration);
    engine::Routine DoBlurIe(float duration);
};

} // namespace pelluvia
