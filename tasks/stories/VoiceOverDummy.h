#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

namespace pelluvia
{

// The clock an animated story is timed by. In the timeline mode it runs a silent timeline of
// a given length (seconds of scaled frame time) that can be paused, moved and stopped; in the
// voice-over mode it answers the same questions of the shared voice-over player. Reaching the
// end of the timeline resets its time to 0 and reports it stopped. Lives on the story's
// object; its routine ends with it. Main thread only.
class VoiceOverDummy final : public PelluviaController
{
public:
    // Stores the mode and the length, then (re)starts the timeline from 0.
    void RunTimeLine(bool isTimelineMode, float duration);

    float time() const;
    void SetTime(float value);
    float duration() const;
    // Timeline mode: a length was given (not -1). Voice-over mode: the player has a source.
    bool IsEnable() const;
    bool IsPlaying() const;
    bool IsPausing() const;
    // Timeline mode: the stop flag. Voice-over mode: neither playing nor paused.
    bool IsStop() const;
    void PlayAudio();
    void PauseAudio();
    void UnPauseAudio();
    void Stop();
    bool IsTimelineMode() const { return isTLMode; }

private:
    engine::Routine RunTimeLineIe();
    void EndTimeLine();

    bool isTLMode = false;
    float _time = 0.0f;
    float _duration = -1.0f;
    bool _pause = false;
    bool _stop = true;
    bool _playing = false;
    engine::RoutineHandle RunTimeLineCo;
};

} // namespace pelluvia
