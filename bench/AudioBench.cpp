#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "tests/support/SourceDir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

namespace
{

constexpr int outputRate = 48000;
constexpr int buffersPerSecond = outputRate / 1024 + 1;

// A looping two-second tone per source, each at its own pitch.
std::vector<std::unique_ptr<engine::AudioClip>> Tones(int count, int frequency, int channels)
{
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    for (int i = 0; i < count; ++i)
    {
        std::vector<float> samples;
        for (int frame = 0; frame < frequency * 2; ++frame)
        {
            const double phase = 2.0 * std::numbers::pi * (110.0 + 20.0 * i) * frame / frequency;
            samples.insert(samples.end(), static_cast<std::size_t>(channels),
                           static_cast<float>(0.5 * std::sin(phase)));
        }
        clips.push_back(engine::AudioClip::FromSamples("tone", samples, channels, frequency));
    }
    return clips;
}

// One iteration mixes one second of 48 kHz stereo output from 32 playing sources, in
// buffers of 1024 frames as the device asks for them. "core%" is the share of one core that
// mixing takes in real time.
void MixThirtyTwoSources(benchmark::State& state, int clipRate, int clipChannels)
{
    const auto clips = Tones(32, clipRate, clipChannels);
    engine::AudioMixer mixer(outputRate);
    for (const auto& clip : clips)
    {
        const engine::AudioMixer::ChannelId id = mixer.CreateChannel();
        mixer.SetLoop(id, true);
        mixer.SetVolume(id, 1.0f / 32.0f);
        mixer.SetSamples(id, clip->SampleData());
        mixer.Play(id);
    }
    std::vector<float> buffer(std::size_t{1024} * 2);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        for (int i = 0; i < buffersPerSecond; ++i)
            mixer.Render(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["core%"] = 100.0 * spent.count() / static_cast<double>(state.iterations());
}

void BM_MixThirtyTwoSources(benchmark::State& state)
{
    MixThirtyTwoSources(state, outputRate, 2);
}
BENCHMARK(BM_MixThirtyTwoSources)->Unit(benchmark::kMillisecond);

// Clips at 44.1 kHz mono go through the interpolating path.
void BM_MixThirtyTwoResampledSources(benchmark::State& state)
{
    MixThirtyTwoSources(state, 44100, 1);
}
BENCHMARK(BM_MixThirtyTwoResampledSources)->Unit(benchmark::kMillisecond);

// One minute of 44.1 kHz stereo Ogg Vorbis decoded into a clip; "x realtime" is how many
// minutes of music one core decodes per minute.
void BM_DecodeOneMinuteOfOgg(benchmark::State& state)
{
    const std::filesystem::path file = ::test::FixturePath("audio", "music-60s.ogg");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        const auto clip = engine::AudioClip::DecodeFile(file);
        if (clip->LoadState() != engine::AudioLoadState::Loaded)
        {
            state.SkipWithError("music-60s.ogg did not decode");
            break;
        }
        benchmark::DoNotOptimize(clip->Samples());
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["x realtime"] = 60.0 * static_cast<double>(state.iterations()) / spent.count();
}
BENCHMARK(BM_DecodeOneMinuteOfOgg)->Unit(benchmark::kMillisecond);

} // namespace
