#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace pelluvia
{

class CustomParticles;

// Sweeps the first emitter on its object or below it across the right half of the screen:
// 400 units per second from x 0 to half the screen width, then stops the emitter every frame.
// The sweep runs from creation on; StartHorizontalEmission restarts it and plays the emitter.
class ParticlesHandler final : public PelluviaBehaviour
{
public:
    void StartHorizontalEmission(float posY = 0.0f);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<CustomParticles> emitter;
    engine::Vec3 pos{0.0f};
    float halfScreenWidth = 0.0f;
};

} // namespace pelluvia
