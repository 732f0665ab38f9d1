/*
 * Reads the latest output samples each frame and sets the object's scale from their summed
 * magnitude.
 */
#include "audio/AudioVisual.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace pelluvia
{

void AudioVisual::Start()
{
    startScale = GetObject().LocalScale();
}

void AudioVisual::Update()
{
    std::array<float, engine::AudioMixer::TapLength> output{};
    GetWorld().GetOrAddSystem<engine::AudioSystem>().GetOutputData(output);
    // The clamp keeps last(count) within the buffer; a detail of -5 reads no samples and 9000
    // reads the whole tap.
    const auto count = static_cast<std::size_t>(std::clamp(detail, 0, engine::AudioMixer::TapLength));
    float sum = 0.0f;
    for (const float sample : std::span<const float>(output).last(count))
        sum += std::abs(sample);
    // Adding to startScale keeps frames from accumulating: a sum of 4 at amplitude 0.05 adds 0.2
    // to each axis.
    GetObject().SetLocalScale(startScale + engine::Vec3(sum * amplitude));
}

} // namespace pelluvia
