#pragma once

#include <span>

namespace engine
{

// Peak limiter for the mixed stereo output: the gain drops at once to keep every peak at the
// threshold, is held for a short while so it does not ripple with each cycle of a loud
// tone, then comes back slowly. The waveform is scaled, never clipped, and a signal that
// stays under the threshold passes unchanged. Output stays within -Threshold..Threshold.
class AudioLimiter final
{
public:
    static constexpr float Threshold = 0.9f;

    explicit AudioLimiter(int sampleRate);

    // In place, interleaved stereo.
    void Process(std::span<float> stereo);

    // The gain applied to the last frame: 1 while idle.
    float Gain() const { return envelope > Threshold ? Threshold / envelope : 1.0f; }

private:
    int holdFrames;
    float release;
    float envelope = 0.0f; // the peak the gain is set for
    int held = 0;          // frames left before the envelope may fall
};

} // namespace engine
