#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Math.h"

#include <string_view>

namespace engine
{
class ParticleEmitter;
}

namespace pelluvia
{

// A particle effect on its own object "ParticleEmitter": the base set-up (a circle of slowly
// falling, spinning sprites fading out in the last 80 % of their life, 15 per second, destroying
// their object once stopped and empty) and five presets that retune it. The emitter stays paused
// from its creation and from every preset until Play. Main thread only.
class CustomParticles final : public PelluviaBehaviour
{
public:
    // Under `parent` (a root when null) at local zero; the texture is a resource path (a
    // missing one is logged and the particles are drawn plain).
    static CustomParticles* CreateInstance(engine::Object* parent,
                                           std::string_view texturePath = "Textures/star");

    // Lifetime (s), speed (units/s), emission circle radius, a constant velocity and the rate
    // per second; the particles then stay where they were emitted when the emitter moves.
    void SetProperties(float startLifetime, int startSpeed, float radius, engine::Vec3 Vel,
                       int rateOverTime = 15);
    void SetProperties(float startLifetime, int startSpeed, float radius, float velY, int rateOverTime = 15);
    // A gradient from startColor to endColor over the lifetime, or the constant startColor when
    // endColor is transparent black.
    void SetColors(const engine::Color& startColor, const engine::Color& endColor = {0.0f, 0.0f, 0.0f, 0.0f});

    void PresetFlyingStars();
    void PresetPointer();
    void PresetSeaBattle();
    void PresetFlyStars();
    void PresetSmoke();

    void Play();
    void Pause();
    void Stop();

    engine::ParticleEmitter* Emitter() const;
    // The size-over-lifetime module is on (particles shrink to nothing as they age).
    bool SizeOverLifetime() const { return sizeOverLifetime; }

private:
    void BaseSetUp();
    // Stops, runs `tune`, then plays and pauses, so the preset waits for Play.
    template <typename Tune>
    void Preset(Tune tune);
    void SetSizeOverLifetime(bool on);

    bool sizeOverLifetime = false;
};

} // namespace pelluvia
