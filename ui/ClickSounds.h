#pragma once

#include "engine/core/Signal.h"

namespace pelluvia
{

// The sounds the widgets ask for, by what the sound player (PelluviaController.soundControl)
// plays for them.
enum class ClickSound
{
    // The "buttonClickDown" clip, once.
    ButtonClickDown,
    // The "buttonClickUp" clip, once.
    ButtonClickUp,
    // A random clip whose name starts with "xylophone_", at the bell volume.
    XylophoneNote,
    // The sound player's failure clip, once.
    Failure,
    // The "toggling" clip, once.
    Toggling,
    // The sound player's drag clip, once.
    Drag,
};

// The widgets ask for their sounds here; the sound layer subscribes and plays them on its sound
// player, and nothing plays while no player listens. Main thread only.
class ClickSounds final
{
public:
    ClickSounds() = delete;

    static inline engine::Signal<ClickSound> playRequested;

    static void Play(ClickSound sound) { playRequested.Raise(sound); }
};

} // namespace pelluvia
