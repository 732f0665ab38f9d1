/*
 * Turns the sound the app puts out into the alphas of a button's speaker and three waves. Awake
 * finds the sprites; each Update then works out MicLoudness and hands it to ApplyWaves. _enabled
 * chooses the source of that level: the output samples when set, a timed blink when clear. The
 * component's own enabled state, set by InitVisual, decides whether Update runs at all, while
 * isPause only holds back the drawing of the waves.
 */
#include "audio/ButtonAudioVisual.h"

#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/text/PelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace pelluvia
{

namespace
{

// Null in gives null out, so the result of FindChild can be passed straight in.
engine::SpriteRenderer* SpriteOf(engine::Object* object)
{
    return object ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
}

} // namespace

void ButtonAudioVisual::Awake()
{
    ButtonS_UI::lookChanged.Subscribe(*this,
                                      [this](const engine::Object& button, bool on)
                                      {
                                          // The event reports every button's look, so others are
                                          // filtered out by address. The flag is inverted: an on
                                          // look means the waves are not disabled.
                                          if (&button == &GetObject()) SetWaveDisable(!on);
                                      });
    engine::Object* speaker = GetObject().FindChild("speaker");
    if (!speaker) return;
    tSpeaker = speaker;
    sprSpeaker = SpriteOf(speaker);
    engine::SpriteRenderer* waves[] = {SpriteOf(speaker->FindChild("wave_1")),
                                       SpriteOf(speaker->FindChild("wave_2")),
                                       SpriteOf(speaker->FindChild("wave_3"))};
    // The wave handles are set together or not at all; the speaker handles set above stay valid
    // either way.
    if (!waves[0] || !waves[1] || !waves[2]) return;
    wave0 = waves[0];
    wave1 = waves[1];
    wave2 = waves[2];
}

void ButtonAudioVisual::SetAlpha(engine::SpriteRenderer* sprite, float alpha)
{
    if (!sprite) return;
    engine::Color color = sprite->GetColor();
    color.a = alpha;
    sprite->SetColor(color);
}

void ButtonAudioVisual::InitVisual(bool active)
{
    const float waveAlpha = active ? 0.3f : 0.0f;
    for (const auto* wave : {&wave0, &wave1, &wave2})
        SetAlpha(wave->Get(), waveAlpha);
    SetAlpha(sprSpeaker.Get(), active ? 1.0f : 0.0f);
    SetEnabled(active);
}

void ButtonAudioVisual::SetSoundOnVisual(bool value)
{
    SetAlpha(sprSpeaker.Get(), value ? 1.0f : 0.5f);
    // Read by Update to choose between measured loudness and the blink; it does not stop Update.
    _enabled = value;
    InitVisual(true);
}

void ButtonAudioVisual::SetWaveDisable(bool value)
{
    isPause = value;
    for (const auto* wave : {&wave0, &wave1, &wave2})
        SetAlpha(wave->Get(), 0.3f);
}

float ButtonAudioVisual::Loudness(std::span<const float> samples, float scale, float previous)
{
    float sum = 0.0f;
    for (const float sample : samples)
        sum += std::abs(sample);
    // The threshold also keeps log10 away from zero, where it would give minus infinity. With
    // scale 0.5 a sum of 100 gives 1.0 and a sum of 10 gives 0.5; a sum below 1 gives a negative
    // level, which ApplyWaves lifts to its floor.
    return sum > 0.0001f ? std::log10(sum) * scale : previous;
}

void ButtonAudioVisual::Update()
{
    if (_enabled)
    {
        std::array<float, engine::AudioMixer::TapLength> output{};
        GetWorld().GetOrAddSystem<engine::AudioSystem>().GetOutputData(output);
        // The clamp keeps last(count) inside the buffer whatever detail holds. A detail of 0 or
        // less reads no samples, so the previous loudness stays.
        const auto count = static_cast<std::size_t>(std::clamp(detail, 0, engine::AudioMixer::TapLength));
        MicLoudness = Loudness(std::span<const float>(output).last(count), amplitude, MicLoudness);
    }
    else
    {
        timeT += GetWorld().GetTime().deltaTime;
        if (timeT >= 0.4f)
        {
            // Restarting from zero drops any overshoot, so a long frame makes one blink step and
            // not several.
            timeT = 0.0f;
            const AudioControlBase* music = PelluviaController::backgroundAudio.Get();
            if (music && music->isMuteAll() && music->IsPlaying())
            {
                bDoSound = !bDoSound;
                // After ApplyWaves, 0.95 shows the waves at 0.95, 1 and 1, while 0.1 leaves all
                // three at the 0.3 floor.
                MicLoudness = bDoSound ? 0.95f : 0.1f;
                SetAlpha(sprSpeaker.Get(), bDoSound ? 1.0f : 0.5f);
            }
            else
            {
                MicLoudness = 0.0f;
                SetAlpha(sprSpeaker.Get(), 0.5f);
            }
        }
    }
    ApplyWaves();

    if (showTest && !showInGUI.empty())
    {
        // The label is made once, on the first frame that needs it, and found through its handle
        // afterwards.
        if (!guiLabel)
            if (IPelText* label = UTextCreate::CreateUiTextGO(&GetObject(), "AudioVisualLabel", false))
            {
                label->Object().SetLocalPosition({10.0f, 50.0f, -1.0f});
                label->SetTextContainerSize({200.0f, 50.0f});
                label->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
                guiLabel = label->Object();
            }
        if (engine::Object* object = guiLabel.Get())
            if (PelText* label = object->GetComponent<PelText>())
            {
                char loudness[32];
                std::snprintf(loudness, sizeof loudness, "%g", MicLoudness);
                label->SetText(showInGUI + "  \n" + loudness);
            }
    }
}

void ButtonAudioVisual::ApplyWaves()
{
    // MicLoudness is still updated while frozen, so freed waves pick up the current level on the
    // next frame.
    if (isPause) return;
    const float level = MicLoudness;
    // The growing factors make the waves light up in turn, wave0 first. A level of 0.5 gives wave2
    // 0.5, wave1 0.75 and wave0 1.0; at 0.15 or less all three rest at 0.3.
    SetAlpha(wave2.Get(), std::clamp(level, 0.3f, 1.0f));
    SetAlpha(wave1.Get(), std::clamp(1.5f * level, 0.3f, 1.0f));
    SetAlpha(wave0.Get(), std::clamp(2.0f * level, 0.3f, 1.0f));
}

} // namespace pelluvia
