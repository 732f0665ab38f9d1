#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Math.h"

namespace pelluvia
{

// Pulses its object's local scale with the loudness of the app's audio output: each axis is
// its start value plus the summed absolute output samples times `amplitude`. Object templates
// may carry it; no code creates it. Main thread only.
class AudioVisual final : public PelluviaBehaviour
{
public:
    // Output samples read per frame (at most the output tap's 512).
    int detail = 512;
    float amplitude = 0.05f;
    // The local scale when the component started.
    engine::Vec3 startScale{1.0f};

    void Start() override;
    void Update() override;
};

} // namespace pelluvia
