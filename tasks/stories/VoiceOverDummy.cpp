/*
 * Answers time, length and state questions from one of two sources, chosen by isTLMode: its own
 * fields or the shared voice-over player. RunTimeLine resets the fields and starts a routine that
 * adds frame time until the length is passed or _stop is set, then EndTimeLine clears them. The
 * control methods only change flags, which the routine reads on its next frame.
 */
#include "tasks/stories/VoiceOverDummy.h"

#include "audio/AudioControlBase.h"
#include "audio/StreamingAudioSourceInterop.h"

#include "engine/core/World.h"

namespace pelluvia
{
namespace
{

// Fetched anew on every call and null without a player or source; callers then report time 0,
// length 0 and stopped.
StreamingAudioSourceInterop* VoiceSource()
{
    AudioControlBase* player = PelluviaController::voiceOverAudio.Get();
    return player ? player->audioSource().get() : nullptr;
}

} // namespace

void VoiceOverDummy::RunTimeLine(bool isTimelineMode, float duration)
{
    isTLMode = isTimelineMode;
    _duration = duration;
    // An earlier routine left running would advance the same _time twice per frame.
    RunTimeLineCo.Stop();
    // The flags are set here rather than at the routine's first step so that the timeline
    // reads as playing in the same frame.
    _playing = true;
    _pause = false;
    _stop = false;
    _time = 0.0f;
    RunTimeLineCo = StartRoutine(RunTimeLineIe());
}

engine::Routine VoiceOverDummy::RunTimeLineIe()
{
    while (!_stop)
    {
        co_await engine::NextFrame();
        // Stop() may have been called during the frame wait; testing again keeps that frame from
        // being added.
        if (_stop) break;
        if (!_pause) _time += GetWorld().GetTime().deltaTime;
        // With a length of 1.0 and frames of 0.4 s, it ends on the third frame, at 1.2. The test
        // also runs while paused, so a SetTime past the end finishes a paused timeline.
        if (_time > _duration) break;
    }
    EndTimeLine();
}

// _duration is kept, so duration() and IsEnable() answer as before once the timeline has ended.
void VoiceOverDummy::EndTimeLine()
{
    _time = 0.0f;
    _pause = false;
    _stop = true;
    _playing = false;
}

float VoiceOverDummy::time() const
{
    if (isTLMode) return _time;
    const StreamingAudioSourceInterop* source = VoiceSource();
    return source ? static_cast<float>(source->time()) : 0.0f;
}

void VoiceOverDummy::SetTime(float value)
{
    if (isTLMode)
    {
        _time = value;
        return;
    }
    if (StreamingAudioSourceInterop* source = VoiceSource()) source->SetTime(value);
}

float VoiceOverDummy::duration() const
{
    if (isTLMode) return _duration;
    const StreamingAudioSourceInterop* source = VoiceSource();
    return source ? static_cast<float>(source->duration()) : 0.0f;
}

bool VoiceOverDummy::IsEnable() const
{
    if (isTLMode) return _duration != -1.0f;
    return VoiceSource() != nullptr;
}

bool VoiceOverDummy::IsPlaying() const
{
    if (isTLMode) return _playing;
    const StreamingAudioSourceInterop* source = VoiceSource();
    return source && source->isPlaying();
}

bool VoiceOverDummy::IsPausing() const
{
    if (isTLMode) return _pause;
    const StreamingAudioSourceInterop* source = VoiceSource();
    return source && source->isPausing();
}

bool VoiceOverDummy::IsStop() const
{
    if (isTLMode) return _stop;
    return !IsPlaying() && !IsPausing();
}

void VoiceOverDummy::PlayAudio()
{
    if (isTLMode)
    {
        _playing = true;
        _pause = false;
        return;
    }
    if (AudioControlBase* player = voiceOverAudio.Get()) player->PlayAudio(false);
}

void VoiceOverDummy::PauseAudio()
{
    if (isTLMode)
    {
        _pause = true;
        _playing = false;
        return;
    }
    if (AudioControlBase* player = voiceOverAudio.Get()) player->PauseAudio(0.0f, nullptr);
}

void VoiceOverDummy::UnPauseAudio()
{
    if (isTLMode)
    {
        // Only a paused timeline resumes; one that has ended does not start to read as playing.
        if (_pause) _playing = true;
        _pause = false;
        return;
    }
    if (AudioControlBase* player = voiceOverAudio.Get()) player->UnPauseAudio();
}

void VoiceOverDummy::Stop()
{
    if (isTLMode)
    {
        _playing = false;
        _pause = false;
        // _time keeps its value until the routine wakes, sees the flag and resets it through
        // EndTimeLine.
        _stop = true;
        return;
    }
    if (StreamingAudioSourceInterop* source = VoiceSource()) source->Stop();
}

} // namespace pelluvia
