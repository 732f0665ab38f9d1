/*
 * Builds a particle emitter on its own object and retunes it through presets. CreateInstance adds
 * the emitter and this component, applies the base values and loads the texture. Later calls look
 * the emitter up again through Emitter() and do nothing when it is gone. Presets write their
 * values over whatever the emitter already holds, so a field that a preset leaves out carries over
 * from the set-up or the preset before it.
 */
#include "tasks/toolkit/CustomParticles.h"

#include "app/Dbg.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

#include <string>

namespace pelluvia
{

// Returns null when there is no current world. A texture that fails to load does not stop the
// creation.
CustomParticles* CustomParticles::CreateInstance(engine::Object* parent, std::string_view texturePath)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject("ParticleEmitter", parent);
    object.SetLocalPosition({0.0f, 0.0f, 0.0f});
    auto& emitter = object.AddComponent<engine::ParticleEmitter>();
    emitter.playOnAwake = false;
    auto& particles = object.AddComponent<CustomParticles>();
    // BaseSetUp finds the emitter with GetComponent, so the emitter has to be added to the object
    // before this call. Otherwise it would return early and leave the defaults in place.
    particles.BaseSetUp();
    if (const auto bytes =
            world->GetOrAddSystem<engine::Resources>().LoadBytes(texturePath, {".png", ".jpg"}))
        emitter.texture = engine::ImageCodec::Decode(*bytes);
    else
        Dbg::LogWarning("!!! There is no texture by path=" + std::string(texturePath));
    emitter.Play();
    emitter.Pause();
    return &particles;
}

engine::ParticleEmitter* CustomParticles::Emitter() const
{
    return GetObject().GetComponent<engine::ParticleEmitter>();
}

void CustomParticles::BaseSetUp()
{
    engine::ParticleEmitter* emitter = Emitter();
    if (!emitter) return;
    emitter->Stop();
    emitter->duration = 4.0f;
    emitter->startLifetime = {2.5f, 2.5f};
    emitter->startSpeed = {30.0f, 30.0f};
    emitter->startSize = {4.0f, 25.0f};
    emitter->stopAction = engine::ParticleEmitter::StopAction::Destroy;
    emitter->rateOverTime = 15.0f;
    emitter->emissionEnabled = true;
    emitter->radius = 50.0f;
    emitter->simulationSpace = engine::ParticleEmitter::SimulationSpace::Local;
    emitter->velocity = {0.0f, -70.0f, 0.0f};
    // 1.5 radians per second.
    emitter->rotationSpeed = 1.5f * 57.29578f;
    engine::Gradient fade;
    // Key times are fractions of the lifetime: with 2.5 s, a particle stays opaque until 0.2 * 2.5
    // = 0.5 s and reaches zero alpha at 2.5 s.
    fade.SetKeys({{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 1}}}, {{0.0f, 1.0f}, {0.2f, 1.0f}, {1.0f, 0.0f}});
    emitter->colorOverLifetime = fade;
    emitter->oldestInFront = true;
    SetSizeOverLifetime(false);
}

void CustomParticles::SetSizeOverLifetime(bool on)
{
    // The flag is stored even without an emitter, so SizeOverLifetime() reports the last request
    // rather than the emitter's own value.
    sizeOverLifetime = on;
    if (engine::ParticleEmitter* emitter = Emitter()) emitter->endSizeScale = on ? 0.0f : 1.0f;
}

void CustomParticles::SetProperties(float startLifetime, int startSpeed, float radius, engine::Vec3 Vel,
                                    int rateOverTime)
{
    engine::ParticleEmitter* emitter = Emitter();
    if (!emitter) return;
    // Both ends of the range are equal, which leaves no random spread in lifetime; the speed below
    // is handled the same way.
    emitter->startLifetime = {startLifetime, startLifetime};
    emitter->startSpeed = {static_cast<float>(startSpeed), static_cast<float>(startSpeed)};
    emitter->radius = radius;
    emitter->velocity = Vel;
    emitter->rateOverTime = static_cast<float>(rateOverTime);
    emitter->simulationSpace = engine::ParticleEmitter::SimulationSpace::World;
}

void CustomParticles::SetProperties(float startLifetime, int startSpeed, float radius, float velY,
                                    int rateOverTime)
{
    SetProperties(startLifetime, startSpeed, radius, engine::Vec3(0.0f, velY, 0.0f), rateOverTime);
}

void CustomParticles::SetColors(const engine::Color& startColor, const engine::Color& endColor)
{
    engine::ParticleEmitter* emitter = Emitter();
    if (!emitter) return;
    engine::Gradient gradient;
    // Transparent black is the default argument and serves as "no end colour". The single key then
    // also holds the alpha constant, so the fade from BaseSetUp is lost. An end colour with zero
    // alpha but some red, green or blue still gives a fade.
    if (endColor == engine::Color{0.0f, 0.0f, 0.0f, 0.0f})
        gradient.SetKeys({{0.0f, startColor}}, {{0.0f, startColor.a}});
    else
        gradient.SetKeys({{0.0f, startColor}, {1.0f, endColor}}, {{0.0f, startColor.a}, {1.0f, endColor.a}});
    emitter->colorOverLifetime = gradient;
}

// The definition can stay in this source file because the presets that instantiate it are here
// too. The tuning runs between Stop and Play, so the next run starts with the new values in place.
template <typename Tune>
void CustomParticles::Preset(Tune tune)
{
    engine::ParticleEmitter* emitter = Emitter();
    if (!emitter) return;
    emitter->Stop();
    tune(*emitter);
    emitter->Play();
    emitter->Pause();
}

void CustomParticles::PresetFlyingStars()
{
    // The only preset that leaves the running state alone.
    SetProperties(3.0f, 50, 50.0f, engine::Vec3(-7.0f, 0.0f, 0.0f), 70);
}

void CustomParticles::PresetPointer()
{
    Preset(
        [this](engine::ParticleEmitter& emitter)
        {
            // A radius of 0 emits from a single point. At 70 per second and a life of 1 s, about
            // 70 particles are alive at once.
            SetProperties(1.0f, 5, 0.0f, engine::Vec3(0.0f), 70);
            emitter.duration = 2.0f;
            emitter.startSize = {25.0f, 25.0f};
            // Replaces the Destroy action of the base set-up, so the object outlives a finished
            // run and can be played again.
            emitter.stopAction = engine::ParticleEmitter::StopAction::None;
        });
}

void CustomParticles::PresetSeaBattle()
{
    Preset(
        [this](engine::ParticleEmitter& emitter)
        {
            SetProperties(1.0f, 5, 0.0f, engine::Vec3(0.0f), 60);
            emitter.duration = 3.0f;
            emitter.startSize = {35.0f, 155.0f};
            SetSizeOverLifetime(true);
        });
}

void CustomParticles::PresetFlyStars()
{
    Preset(
        [this](engine::ParticleEmitter& emitter)
        {
            // The shorter life keeps the crowd smaller: 70 per second * 0.8 s is about 56
            // particles at once.
            SetProperties(0.8f, 5, 0.0f, engine::Vec3(0.0f), 70);
            emitter.duration = 1.0f;
            emitter.startSize = {25.0f, 45.0f};
            SetSizeOverLifetime(true);
        });
}

void CustomParticles::PresetSmoke()
{
    Preset(
        [this](engine::ParticleEmitter& emitter)
        {
            SetProperties(1.0f, 35, 5.0f, engine::Vec3(0.0f, 5.0f, 0.0f), 90);
            emitter.duration = 2.0f;
            emitter.startSize = {90.0f, 155.0f};
            emitter.stopAction = engine::ParticleEmitter::StopAction::None;
            SetSizeOverLifetime(true);
        });
}

void CustomParticles::Play()
{
    if (engine::ParticleEmitter* emitter = Emitter()) emitter->Play();
}

void CustomParticles::Pause()
{
    if (engine::ParticleEmitter* emitter = Emitter()) emitter->Pause();
}

void CustomParticles::Stop()
{
    if (engine::ParticleEmitter* emitter = Emitter()) emitter->Stop();
}

} // namespace pelluvia
