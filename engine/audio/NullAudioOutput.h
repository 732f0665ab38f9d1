#pragma once

#include "engine/audio/AudioOutput.h"

#include <cstdint>
#include <vector>

namespace engine
{

// An output that discards the audio, for tests, CI and machines without sound. It renders
// on the main thread, in Pump, exactly as many frames as the engine clock moved since the
// last frame (not counting paused time), so with a fake clock the audio clock, positions,
// scheduled ends and fades are deterministic. The first Pump only starts the count.
class NullAudioOutput final : public AudioOutput
{
public:
    bool Start(AudioMixer& mixer) override;
    void SetPaused(bool value) override { paused = value; }
    void Pump(double realSeconds) override;
    std::string_view Name() const override { return "null"; }

private:
    AudioMixer* mixer = nullptr;
    bool paused = false;
    bool started = false;
    double lastSeconds = 0.0;
    double playedSeconds = 0.0; // clock time while not paused
    std::int64_t renderedFrames = 0;
    std::vector<float> scratch;
};

} // namespace engine
