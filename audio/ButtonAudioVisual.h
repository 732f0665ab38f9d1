#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <span>
#include <string>

namespace engine
{
class Object;
class SpriteRenderer;
} // namespace engine

namespace pelluvia
{

// The animated speaker of an audio button: the sprite renderers "wave_1" to "wave_3" under the
// button's child "speaker" follow the loudness of the app's audio output. Without the sound-on
// look the speaker blinks while the music player plays muted. Missing waves (all or none) are
// left alone. The off look of a button on the same object freezes the waves, the on look frees
// them. Alphas are 0..1; times are seconds of scaled time. Main thread only.
class ButtonAudioVisual final : public PelluviaBehaviour
{
public:
    // Output samples read per frame (at most the output tap's 512), and the loudness scale.
    int detail = 512;
    float amplitude = 0.5f;
    float MicLoudness = 0.0f;
    engine::Handle<engine::SpriteRenderer> wave0;
    engine::Handle<engine::SpriteRenderer> wave1;
    engine::Handle<engine::SpriteRenderer> wave2;
    engine::Handle<engine::Object> tSpeaker;
    engine::Handle<engine::SpriteRenderer> sprSpeaker;
    // Blink phase, and seconds since its last step.
    bool bDoSound = false;
    float timeT = 0.0f;
    // Waves frozen.
    bool isPause = false;
    // Developer overlay: a red label with showInGUI and the loudness while both are set.
    bool showTest = false;
    std::string showInGUI;

    bool SoundOnVisual() const { return _enabled; }
    // The speaker at alpha 1 (true) or 0.5 (false), then InitVisual(true).
    void SetSoundOnVisual(bool value);
    // Waves at alpha 0.3 and the speaker opaque when active, all transparent otherwise; the
    // per-frame step runs only while active.
    void InitVisual(bool active);
    // Freezes (true) or frees the waves; they all show alpha 0.3 at once.
    void SetWaveDisable(bool value);

    // log10 of the summed absolute samples times amplitude, or `previous` when the sum is at
    // most 0.0001 (silence keeps the waves as they were).
    static float Loudness(std::span<const float> samples, float amplitude, float previous);

    void Awake() override;
    void Update() override;

private:
    void ApplyWaves();
    static void SetAlpha(engine::SpriteRenderer* sprite, float alpha);

    bool _enabled = true;
    engine::Handle<engine::Object> guiLabel;
};

} // namespace pelluvia
