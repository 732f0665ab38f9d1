#pragma once

#include "audio/AudioSoundControl.h"

#include "engine/render/Color32.h"

namespace engine
{
class AudioClip;
} // namespace engine

namespace pelluvia
{

// Small helpers the choice screens share. Main thread only.
class ChoiceSupport final
{
public:
    ChoiceSupport() = delete;

    // Plays one clip of the app's sound control once; nothing without one.
    static void PlayOnce(engine::AudioClip* AudioSoundControl::*clip);

    // True when a picture's pixel is of its ground colour: both clear, or each channel within
    // 8 of it (a picture's compression blurs a plain ground a little).
    static bool IsGround(engine::Color32 pixel, engine::Color32 ground);
};

} // namespace pelluvia
