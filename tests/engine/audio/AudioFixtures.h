#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace engine::test
{

// The committed fixtures (tests/fixtures/audio, made by make-fixtures.sh) and their truths.
struct AudioFixtureFile
{
    const char* name;
    int frequency;
    int channels;
    std::int64_t frames;
};
inline constexpr AudioFixtureFile toneOggStereo{"tone-44100-stereo.ogg", 44100, 2, 22050};
inline constexpr AudioFixtureFile toneOggMono{"tone-22050-mono.ogg", 22050, 1, 11025};
inline constexpr AudioFixtureFile toneMp3Stereo{"tone-44100-stereo.mp3", 44100, 2, 22050};
inline constexpr AudioFixtureFile toneMp3Mono{"tone-22050-mono.mp3", 22050, 1, 11025};
inline constexpr AudioFixtureFile streamOgg{"stream-4s.ogg", 44100, 2, 176400};
inline constexpr AudioFixtureFile streamMp3{"stream-4s.mp3", 44100, 2, 176400};

std::filesystem::path AudioFixturePath(std::string_view name);
std::vector<std::uint8_t> ReadAudioFixture(std::string_view name);

// `frames` frames of a sine at `hz`, the same on every channel, interleaved.
std::vector<float> Sine(int frequency, int channels, std::int64_t frames, float hz, float amplitude);
// A constant level on every channel.
std::vector<float> Level(int channels, std::int64_t frames, float value);

struct WavLayout
{
    int bits = 16;
    bool isFloat = false;
    bool extensible = false;
};
// A RIFF WAVE file of the samples (clamped to -1..1 for integer layouts).
std::vector<std::uint8_t> MakeWav(int frequency, int channels, const std::vector<float>& interleaved,
                                  WavLayout layout = {});

} // namespace engine::test
