#pragma once

#include "engine/core/Signal.h"

namespace pelluvia
{

// The sounds the widgets ask for, by what the sound player (PelluviaController.soundControl)
// plays for them. "Once" is a one-shot at the shared effect volume, overlapping whatever
// plays; "as its clip" plays on the player's own source at the sound volume, and the same clip
// still playing goes on rather than restarting.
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
    // The "penScratch" clip as its clip: a character typed into a pen-mode field.
    PenScratch,
    // The "toggling" clip as its clip: a character typed into a field with a caret.
    TypedToggling,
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
