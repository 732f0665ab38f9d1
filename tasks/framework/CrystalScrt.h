#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <functional>
#include <string_view>

namespace engine
{
class ParticleEmitter;
}

namespace pelluvia
{

class PelSprite;

// A collectable diamond of stories and skeletal-animation tasks. A tap (on an object whose
// name contains "almaz", not darkened, not done, visible) reports its score, local x and index
// to the owner and, by default, flies it to the diamonds counter with a sound and adds its
// score there. It can blink for a while and vanish when nobody takes it, be darkened, and
// pause with its story. Needs a PelSprite (or nothing to show) on its object; sparkles are
// the first particle emitter among its children. Times in seconds.
class CrystalScrt final : public PelluviaController
{
public:
    using CrystalClick = std::function<void(int score, float x, int idx)>;

    int idx = 0;
    float blinking_delay = -1.0f;
    float blinking_time = 0.0f;
    bool isBlinkingStep = true;
    bool isSetEvent = true;
    bool isShowScoreOnClick = true;
    float darkenedValue = 0.6f;
    bool isClickAnim = false;
    float defaultScale = 1.0f;
    bool isDefEffectOnClick = true;

    void Awake() override;
    void SubscribeOnCristalClick(CrystalClick callback) { OnCrystalClick = std::move(callback); }
    bool isDone() const { return _isDone; }
    void SetIsDone(bool value);
    // The tap: itemScore -1 means CrystalScore.
    void SetDone(int itemScore = -1);
    bool isVisible() const { return _visible; }
    void SetVisible(bool value);
    bool isDarkened() const { return _isDarkened; }
    void SetVisibleDarkened(bool value);
    void EffectBlink(float delay, float timeBlink, float countStep);
    void SetPause(bool value);
    bool DisableParticleEffect() const { return isDisableParticleEffect; }
    void SetDisableParticleEffect(bool value);
    int CrystalScore() const { return crystalScore; }
    void SetCrystalScore(int value) { crystalScore = value; }

    void OnMouseDownS() override;

private:
    void Show(bool value);
    void Particles(bool play);
    engine::Routine CollectIe(int itemScore, bool showScore);
    engine::Routine BlinkIe(float delay, float timeBlink, float countStep);
    engine::Routine WaitUnpaused(float seconds);

    bool _isDone = false;
    bool _visible = false;
    int crystalScore = 0;
    bool isDisableParticleEffect = false;
    bool _isDarkened = false;
    bool _pause = false;
    engine::Handle<engine::ParticleEmitter> pSystem;
    CrystalClick OnCrystalClick;
    engine::RoutineHandle EffectBlinkCo;
};

} // namespace pelluvia
