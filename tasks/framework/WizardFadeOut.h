#pragma once

#include "engine/core/Component.h"

namespace pelluvia
{

// Fades its object's sprite out over a duration (seconds) and then destroys the object.
class WizardFadeOut final : public engine::Component
{
public:
    void FadeOut(float duration);
};

} // namespace pelluvia
