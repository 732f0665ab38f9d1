#pragma once

#include <string>
#include <string_view>

namespace engine
{

class AudioMixer;

// Where mixed audio goes: a sound device, or nothing. The output pulls stereo float frames
// from the mixer at the mixer's rate; the frames it pulls are what moves the audio clock.
// Owned by the AudioSystem, which keeps the mixer alive longer than the output.
class AudioOutput
{
public:
    virtual ~AudioOutput() = default;

    // Readies the device without pulling yet; the slow part of starting (sound servers, device
    // probes), safe on a worker thread before Start. False, with the reason in `error`, when the
    // device cannot open. Start opens an output that was not opened before.
    virtual bool Open(std::string& error) { return true; }
    // Starts pulling from `mixer`. False (logged) when the output cannot run; the caller then
    // falls back to another output.
    virtual bool Start(AudioMixer& mixer) = 0;
    // A paused output pulls nothing, so the audio clock, playback and fades stand still.
    virtual void SetPaused(bool paused) = 0;
    // Main thread, once per frame, with the engine clock's real seconds (Time's
    // RealtimeSinceStartup). Outputs that pull on their own thread ignore it.
    virtual void Pump(double realSeconds) {}
    virtual std::string_view Name() const = 0;
};

} // namespace engine
