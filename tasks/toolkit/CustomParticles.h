#pragma once

#include "app/PelluviaBehaviour.h"

#include <string_view>

namespace engine
{
class ParticleEmitter;
}

namespace pelluvia
{

// A particle effect on its own object "ParticleEmitter" (an engine::ParticleEmitter with the
// given texture): its factory, the flying-stars preset, and play and stop.
class CustomParticles final : public PelluviaBehaviour
{
public:
    // Under `parent` (a root when null) at local zero; the texture is a resource path.
    static CustomParticles* CreateInstance(engine::Object* parent, std::string_view texturePath);

    // Lifetime 3 s, speed 50, radius 50, velocity (-7, 0, 0), 70 particles per second.
    void PresetFlyingStars();
    void Play();
    void Stop();

    engine::ParticleEmitter* Emitter() const;
};

} // namespace pelluvia
