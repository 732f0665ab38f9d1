#pragma once

#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class Instance;
}

namespace pelluvia
{

// Plays what the encouragement chooses (EncourageData): loads its recording onto the
// encouragement voice player (on the ducking voice group), drops it when the language
// changes, plays the chosen voice keys on the lesson scene, and answers the chooser's
// question about the lesson navigation. Main thread only.
class EncouragementVoice final
{
public:
    EncouragementVoice() = delete;

    // Subscribes to the encouragement's events for as long as `owner` lives; PlayerWiring
    // calls it.
    static void Connect(const engine::Instance& owner);

    // Waits `delay` seconds (none when -1 or less), plays the task's own recording or the key
    // phrase, stops the general voice-over meanwhile, and ends after what was played (at
    // least 0.5 s). Test mode trims the phrase and logs it on screen. Nothing without the
    // encouragement recording or with the sound off.
    static engine::Routine PlayNextEncouragementIe(std::vector<std::string> keys, float delay, bool testMode);
};

} // namespace pelluvia
