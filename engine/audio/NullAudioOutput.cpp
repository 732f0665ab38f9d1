/*
 * Stands in for a sound device by rendering into a scratch buffer at the pace of the clock passed
 * to Pump.
 */
#include "engine/audio/NullAudioOutput.h"

#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

constexpr std::int64_t framesPerRender = 4096;

} // namespace

bool NullAudioOutput::Start(AudioMixer& target)
{
    mixer = &target;
    return true;
}

void NullAudioOutput::Pump(double realSeconds)
{
    if (!mixer) return;
    if (!started)
    {
        started = true;
        lastSeconds = realSeconds;
        return;
    }
    const double elapsed = std::max(0.0, realSeconds - lastSeconds);
    // Moved on even while paused, so a pause is not rendered in one burst on resuming.
    lastSeconds = realSeconds;
    if (paused) return;
    playedSeconds += elapsed;
    // From the total, not the delta, so rounding never drifts.
    const std::int64_t due = std::llround(playedSeconds * mixer->SampleRate());
    scratch.resize(static_cast<std::size_t>(framesPerRender) * 2);
    while (renderedFrames < due)
    {
        // At 48 kHz, 0.1 s makes 4800 frames due, rendered as 4096 and then 704.
        const std::int64_t frames = std::min(framesPerRender, due - renderedFrames);
        mixer->Render({scratch.data(), static_cast<std::size_t>(frames) * 2});
        renderedFrames += frames;
    }
}

} // namespace engine
