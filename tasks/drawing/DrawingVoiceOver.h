#pragma once

#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace pelluvia
{

class TaskScript;

// A drawing screen's picture voice-over: loads a picture's recording into the app's voice-over
// player (PelluviaController::voiceOverAudio), replacing and destroying the player's previous
// streamed source, routed to the sound control's voice group. Asking again for the path already
// loaded only plays it again; of loads still under way only the latest one is put in, and none
// once its owner is gone. A load that fails leaves the player as it was. Main thread only.
class DrawingVoiceOver final
{
public:
    // Loads `path` (nothing for an empty one) and, when playNow, plays it from the start.
    void Play(const std::string& path, bool playNow);
    // The app's voice-over player is playing.
    static bool Playing();
    // A screen's wait before its picture's voice-over. When `hasMainVoiceOver`, the task's own
    // voice-over first gets a second to start, plays out (also while `screen` is paused), is
    // stopped, and a second more passes; `mainPlaying` is true until it is stopped. Then the wait
    // goes on while `screen` is paused. Both references belong to the screen that runs the
    // routine, so they outlive it.
    static engine::Routine WaitForPictureVoiceOver(bool& mainPlaying, const TaskScript& screen,
                                                   bool hasMainVoiceOver);
    // The path asked for last.
    const std::string& Path() const { return pathLast; }

private:
    std::string pathLast;
    // The number of the latest load; the loads in flight hold it weakly.
    std::shared_ptr<int> request = std::make_shared<int>(0);
};

} // namespace pelluvia
