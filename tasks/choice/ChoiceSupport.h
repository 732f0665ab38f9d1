#pragma once

#include "audio/AudioSoundControl.h"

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
};

} // namespace pelluvia
