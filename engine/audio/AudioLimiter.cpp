#include "engine/audio/AudioLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

// The hold outlasts a cycle of the lowest tones we play; the release takes the gain back up
// in about a fifth of a second, slow enough not to pump.
constexpr float holdSeconds = 0.02f;
constexpr float releaseSeconds = 0.15f;

} // namespace

AudioLimiter::AudioLimiter(int sampleRate)
    : holdFrames(static_cast<int>(holdSeconds * static_cast<float>(sampleRate))),
      release(1.0f - std::exp(-1.0f / (releaseSeconds * static_cast<float>(sampleRate))))
{
}

void AudioLimiter::Process(std::span<float> stereo)
{
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2)
    {
        const float peak = std::max(std::fabs(stereo[i]), std::fabs(stereo[i + 1]));
        if (peak >= envelope)
        {
            envelope = peak;
            held = holdFrames;
        }
        else if (held > 0)
        {
            --held;
        }
        else
        {
            envelope += (peak - envelope) * release;
            if (envelope < 1e-6f) envelope = 0.0f; // denormals would slow every later frame
        }
        if (envelope <= Threshold) continue;
        const float gain = Threshold / envelope;
        stereo[i] *= gain;
        stereo[i + 1] *= gain;
    }
}

} // namespace engine
