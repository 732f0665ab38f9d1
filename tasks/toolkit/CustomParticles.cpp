#include "tasks/toolkit/CustomParticles.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace pelluvia
{

CustomParticles* CustomParticles::CreateInstance(engine::Object* parent, std::string_view texturePath)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject("ParticleEmitter", parent);
    auto& emitter = object.AddComponent<engine::ParticleEmitter>();
    emitter.playOnAwake = false;
    if (const auto bytes =
            world->GetOrAddSystem<engine::Resources>().LoadBytes(texturePath, {".png", ".jpg"}))
        emitter.texture = engine::ImageCodec::Decode(*bytes);
    return &object.AddComponent<CustomParticles>();
}

engine::ParticleEmitter* CustomParticles::Emitter() const
{
    return GetObject().GetComponent<engine::ParticleEmitter>();
}

void CustomParticles::PresetFlyingStars()
{
    engine::ParticleEmitter* emitter = Emitter();
    if (!emitter) return;
    emitter->startLifetime = {3.0f, 3.0f};
    emitter->startSpeed = {50.0f, 50.0f};
    emitter->radius = 50.0f;
    emitter->velocity = {-7.0f, 0.0f, 0.0f};
    emitter->rateOverTime = 70.0f;
}

void CustomParticles::Play()
{
    if (engine::ParticleEmitter* emitter = Emitter()) emitter->Play();
}

void CustomParticles::Stop()
{
    if (engine::ParticleEmitter* emitter = Emitter()) emitter->Stop();
}

} // namespace pelluvia
