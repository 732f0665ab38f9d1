/*
 * Plays the finished-lesson stars as one coroutine that creates the particles, moves them with a
 * tween, then removes them and reports back. Pause and stop reach the effect through a static
 * handle shared by the components, so they work from a component that did not start it. Particles
 * and tween run separately, so both must be paused, resumed and ended together.
 */
#include "shell/StarsFlyEffect.h"

#include "app/AppRoot.h"
#include "app/PelluviaController.h"
#include "audio/AudioSoundControl.h"
#include "tasks/toolkit/CustomParticles.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{

StarsFlyEffect::State StarsFlyEffect::state;

engine::Routine StarsFlyEffect::EffectStarsFlyCo(engine::Object* parentTransf, EffectCallback callback)
{
    engine::Object* parent = parentTransf;
    if (!parent)
        if (AppRoot* root = AppRoot::GetInstance()) parent = &root->GetObject();
    CustomParticles* particles = CustomParticles::CreateInstance(parent, "Textures/star");
    customParticles = particles;
    state.oStarsEffect = particles ? &particles->GetObject() : nullptr;
    if (particles) particles->PresetFlyingStars();
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get())
        sound->PlayNewAudioOnce(sound->lessonFinished);

    co_await engine::WaitSeconds(0.05f);

    // The object may have gone during the wait, so the handle is read again; in that case the
    // routine ends without calling the callback.
    particles = customParticles.Get();
    if (!particles) co_return;
    engine::Object& effect = particles->GetObject();
    effect.SetPosition({-PelluviaController::ScreenWidth * 0.5f - 50.0f, 0.0f, -450.0f});
    particles->Play();
    // With a screen width of 1000 the stars go from x = -550 to 1000 in 2.5 s, which leaves 0.5 s
    // before the removal below.
    GetWorld().GetOrAddSystem<engine::TweenManager>().Move(
        effect, {PelluviaController::ScreenWidth, 0.0f, -450.0f}, 2.5f);

    // Counted in frame time even while paused, so a paused effect still ends on time.
    float elapsed = 0.0f;
    while (elapsed < 3.0f)
    {
        elapsed += GetWorld().GetTime().deltaTime;
        co_await engine::NextFrame();
    }

    engine::Object* remaining = state.oStarsEffect.Get();
    const bool existed = remaining != nullptr;
    if (remaining)
    {
        if (auto* remainingParticles = remaining->GetComponent<CustomParticles>()) remainingParticles->Stop();
        GetWorld().DestroyImmediate(*remaining);
    }
    if (callback) callback(existed);
}

void StarsFlyEffect::DoPauseEffects(bool value)
{
    engine::Object* effect = state.oStarsEffect.Get();
    if (!effect) return;
    auto* particles = effect->GetComponent<CustomParticles>();
    if (value)
    {
        if (particles) particles->Stop();
        GetWorld().GetOrAddSystem<engine::TweenManager>().Pause(*effect);
    }
    else
    {
        if (particles) particles->Play();
        GetWorld().GetOrAddSystem<engine::TweenManager>().Play(*effect);
    }
}

void StarsFlyEffect::DoStopEffects()
{
    // Stopped first, so that this component's routine cannot go on to its callback.
    if (EffectTaskCoroutine.IsRunning()) StopRoutine(EffectTaskCoroutine);
    StopShownEffect();
}

void StarsFlyEffect::StopShownEffect()
{
    if (engine::Object* effect = state.oStarsEffect.Get())
    {
        // The tween ends before its target is destroyed.
        effect->GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(*effect);
        effect->GetWorld().Destroy(*effect);
    }
}

void StarsFlyEffect::ResetForTests()
{
    state = State{};
}

} // namespace pelluvia
