/*
 * Drives one collectable diamond from appearing to being taken. A tap goes through OnMouseDownS to
 * SetDone, which tells the owner and by default starts CollectIe: that plays the sound, flies the
 * diamond off and adds its score. _visible, _isDarkened and _isDone together decide whether a tap
 * counts. At most one BlinkIe runs at a time, held in EffectBlinkCo, and a blink that runs to its
 * end hides the diamond.
 */
#include "tasks/framework/CrystalScrt.h"

#include "audio/AudioSoundControl.h"
#include "scores/DiamondScorePanel.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{

void CrystalScrt::Awake()
{
    pSystem = GetObject().GetComponentInChildren<engine::ParticleEmitter>(true);
}

void CrystalScrt::Particles(bool play)
{
    // With the effect disabled this ignores stop as well as play, so SetDisableParticleEffect has
    // to stop the emitter itself.
    if (isDisableParticleEffect) return;
    if (engine::ParticleEmitter* particles = pSystem.Get())
    {
        if (play)
            particles->Play();
        else
            particles->Stop();
    }
}

void CrystalScrt::Show(bool value)
{
    if (PelSprite* sprite = GetObject().GetComponent<PelSprite>())
        sprite->SetColor(engine::Color{1, 1, 1, value ? 1.0f : 0.0f});
    Particles(value);
    _visible = value;
}

void CrystalScrt::SetVisible(bool value)
{
    Show(value);
    // A negative blinking_delay means no blinking. Otherwise stepped blinking gets two steps per
    // second of blinking_time: 3 s give 6 steps of 0.5 s. The -1 selects BlinkIe's steady branch.
    if (value && blinking_delay >= 0.0f)
        EffectBlink(blinking_delay, blinking_time, isBlinkingStep ? 2 * blinking_time : -1.0f);
}

void CrystalScrt::SetVisibleDarkened(bool value)
{
    if (PelSprite* sprite = GetObject().GetComponent<PelSprite>())
        sprite->SetColor(value ? engine::Color{darkenedValue, darkenedValue, darkenedValue, 0.95f}
                               : engine::Color{1, 1, 1, 1});
    Particles(!value);
    _isDarkened = value;
    // A darkened crystal counts as not visible, which also makes a BlinkIe still in its delay
    // quit.
    _visible = !value;
}

void CrystalScrt::SetIsDone(bool value)
{
    // Only the change from false to true reports and collects; repeating true does nothing, and
    // false re-arms it. The callback runs before _isDone changes, so a handler still reads the old
    // value.
    if (value && !_isDone)
    {
        if (OnCrystalClick) OnCrystalClick(crystalScore, GetObject().LocalPosition().x, idx);
        if (isDefEffectOnClick) StartRoutine(CollectIe(crystalScore, isShowScoreOnClick));
    }
    _isDone = value;
}

void CrystalScrt::SetDone(int itemScore)
{
    if (itemScore == -1) itemScore = crystalScore;
    if (OnCrystalClick) OnCrystalClick(crystalScore, GetObject().LocalPosition().x, idx);
    // Without the default effect the crystal stays tappable (the progress bar's seek points).
    if (!isDefEffectOnClick) return;
    _isDone = true;
    StartRoutine(CollectIe(itemScore, isShowScoreOnClick));
}

void CrystalScrt::OnMouseDownS()
{
    // Only tapping depends on the object's name; code can collect a crystal of another name
    // through SetDone or SetIsDone.
    if (GetObject().Name().find("almaz") == std::string::npos) return;
    if (_isDarkened || _isDone || !_visible) return;
    SetDone(-1);
}

void CrystalScrt::SetPause(bool value)
{
    // _pause holds only WaitUnpaused; the flight and the turn are held through the tween manager.
    _pause = value;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (value)
        tweens.Pause(GetObject());
    else
        tweens.Play(GetObject());
}

void CrystalScrt::SetDisableParticleEffect(bool value)
{
    isDisableParticleEffect = value;
    // Stopped for either value, so enabling the effect again does not bring the sparkles back; the
    // next Particles(true) does.
    if (engine::ParticleEmitter* particles = pSystem.Get()) particles->Stop();
}

void CrystalScrt::EffectBlink(float delay, float timeBlink, float countStep)
{
    if (isDisableParticleEffect) return;
    if (GetObject().GetComponent<PelSprite>())
        GetWorld().GetOrAddSystem<engine::TweenManager>().PunchRotation(GetObject(), {0, 0, 90}, 3.0f, 10,
                                                                        1.0f);
    // The earlier blink is stopped first, or two routines would write the sprite's colour in turn.
    EffectBlinkCo.Stop();
    EffectBlinkCo = StartRoutine(BlinkIe(delay, timeBlink, countStep));
}

engine::Routine CrystalScrt::WaitUnpaused(float seconds)
{
    float passed = 0.0f;
    while (passed < seconds)
    {
        co_await engine::NextFrame();
        // Time counts only in frames without a pause. A wait of zero or less returns without
        // passing a frame.
        if (!_pause) passed += GetWorld().GetTime().deltaTime;
    }
}

engine::Routine CrystalScrt::BlinkIe(float delay, float timeBlink, float countStep)
{
    co_await engine::WaitSeconds(delay);
    co_await WaitUnpaused(delay);
    // Taken or hidden during the delay: leave without Show(false), which would hide a crystal
    // already in flight.
    if (!_visible || _isDone)
    {
        EffectBlinkCo = {};
        co_return;
    }
    PelSprite* sprite = GetObject().GetComponent<PelSprite>();
    if (countStep > -1.0f && sprite)
    {
        const float step = timeBlink / countStep;
        bool shown = false;
        // Starts hidden and alternates. A fractional count rounds up: 2.5 runs three steps.
        for (int i = 0; static_cast<float>(i) < countStep; ++i)
        {
            sprite->SetColor(engine::Color{1, 1, 1, shown ? 1.0f : 0.0f});
            Particles(shown);
            co_await WaitUnpaused(step);
            shown = !shown;
        }
        sprite->SetColor(engine::Color{1, 1, 1, 1});
        co_await engine::WaitSeconds(0.05f);
    }
    else
    {
        Particles(true);
        co_await engine::WaitSeconds(timeBlink);
        co_await engine::WaitSeconds(0.05f);
    }
    // Not taken while it blinked: it disappears.
    Particles(false);
    Show(false);
    EffectBlinkCo = {};
}

engine::Routine CrystalScrt::CollectIe(int itemScore, bool showScore)
{
    co_await engine::WaitSeconds(0.05f);
    if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
        sounds->PlayRandomAudio(sounds->notes, "xylophone_",
                                sounds->GetVolume(AudioControlBase::AudioKind::Bell));
    if (!isDisableParticleEffect)
        if (engine::ParticleEmitter* particles = pSystem.Get())
        {
            // In local space the sparkles travel with the crystal during its flight.
            particles->simulationSpace = engine::ParticleEmitter::SimulationSpace::Local;
            particles->rateOverTime = 10.0f;
        }
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // A handle, because the crystal may be destroyed before the flight completes.
    engine::Handle<CrystalScrt> self = this;
    const engine::Vec3 counter{PelluviaController::ScreenWidth * 0.5f,
                               PelluviaController::ScreenHeight * 0.5f + 100, -400};
    tweens.Move(GetObject(), counter, 1.5f)
        .SetEase(engine::Ease::Linear)
        .OnComplete(
            [self]
            {
                if (CrystalScrt* crystal = self.Get())
                {
                    crystal->Show(false);
                    crystal->Particles(false);
                }
            });
    tweens.LocalRotate(GetObject(), GetObject().LocalEulerAngles() + engine::Vec3{0, 0, 179}, 2.0f);
    // The score is added 0.5 s into the 1.5 s flight, before the crystal is hidden.
    co_await engine::WaitSeconds(0.5f);
    if (showScore)
        if (DiamondScorePanel* diamonds = DiamondScorePanel::Instance())
            diamonds->AddAdditionalScore(itemScore);
}

} // namespace pelluvia
