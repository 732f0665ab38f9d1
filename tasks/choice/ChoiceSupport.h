#pragma once

#include "audio/AudioSoundControl.h"

namespace engine
{
class AudioClip;
class Object;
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
    // A screen added to a new object before that object joins the task's object has no task to
    // bind yet: its creation waits for its first frame.
    static bool TaskIsThere(const engine::Object& screenObject);
};

} // namespace pelluvia
