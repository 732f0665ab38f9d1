/*
 * Locates and reads the recorded audio files, and builds test signals and WAVE files in memory.
 * Signals are interleaved floats, one value per channel in each frame, and the WAVE writer encodes
 * them in the layout asked for. The writer works out all sizes first, because the header carries
 * them ahead of the samples.
 */
#include "AudioFixtures.h"

#include "tests/support/SourceDir.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>

namespace engine::test
{

namespace
{

// Writes the low byte first, as RIFF requires: 44100 in 4 bytes becomes 44 AC 00 00 in hex. Higher
// bytes are dropped, so a negative sample cast to unsigned keeps its two's complement form: -1 in
// 3 bytes is FF FF FF.
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutText(std::vector<std::uint8_t>& out, const char* text)
{
    out.insert(out.end(), text, text + std::strlen(text));
}

} // namespace

std::filesystem::path AudioFixturePath(std::string_view name)
{
    return ::test::FixturePath("audio", name);
}

std::vector<std::uint8_t> ReadAudioFixture(std::string_view name)
{
    std::ifstream stream(AudioFixturePath(name), std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error.
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::vector<float> Sine(int frequency, int channels, std::int64_t frames, float hz, float amplitude)
{
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>(frames * channels));
    for (std::int64_t i = 0; i < frames; ++i)
    {
        // The phase comes from the frame index each time, so no rounding error builds up over a
        // long tone.
        const float value =
            amplitude *
            static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / frequency));
        samples.insert(samples.end(), static_cast<std::size_t>(channels), value);
    }
    return samples;
}

std::vector<float> Level(int channels, std::int64_t frames, float value)
{
    return std::vector<float>(static_cast<std::size_t>(frames * channels), value);
}

std::vector<std::uint8_t> MakeWav(int frequency, int channels, const std::vector<float>& interleaved,
                                  WavLayout layout)
{
    const int bytes = layout.bits / 8;
    // The vector already counts the samples of all channels, so the channel count does not enter
    // here: 100 values of 16 bits take 200 bytes.
    const std::uint32_t dataSize = static_cast<std::uint32_t>(interleaved.size()) * bytes;
    const std::uint32_t fmtSize = layout.extensible ? 40 : 16;
    std::vector<std::uint8_t> out;
    PutText(out, "RIFF");
    // Leaves out the 8 bytes of the RIFF tag and this size field: with 200 data bytes and a plain
    // header it is 4 + 24 + 208 = 236, in a file of 244 bytes.
    Put(out, 4 + (8 + fmtSize) + (8 + dataSize), 4);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    Put(out, fmtSize, 4);
    const std::uint16_t tag = layout.isFloat ? 3 : 1;
    // In the extensible form this field only marks the form, and the real tag follows in the
    // sub-format below.
    Put(out, layout.extensible ? 0xFFFE : tag, 2);
    Put(out, channels, 2);
    Put(out, frequency, 4);
    Put(out, static_cast<std::uint64_t>(frequency) * channels * bytes, 4);
    Put(out, static_cast<std::uint64_t>(channels) * bytes, 2);
    Put(out, layout.bits, 2);
    if (layout.extensible)
    {
        Put(out, 22, 2);                 // extension size
        Put(out, layout.bits, 2);        // valid bits
        Put(out, 0, 4);                  // channel mask
        Put(out, tag, 2);                // sub-format GUID, first two bytes
        out.insert(out.end(), 14, 0x11); // rest of the GUID: not looked at
    }
    PutText(out, "data");
    Put(out, dataSize, 4);
    for (float value : interleaved)
    {
        if (layout.isFloat && bytes == 4)
        {
            // Float layouts store the bit pattern itself, with no clamping or scaling.
            std::uint32_t bits;
            std::memcpy(&bits, &value, 4);
            Put(out, bits, 4);
            continue;
        }
        if (layout.isFloat)
        {
            const double wide = value;
            std::uint64_t bits;
            std::memcpy(&bits, &wide, 8);
            Put(out, bits, 8);
            continue;
        }
        const double clamped = std::clamp(static_cast<double>(value), -1.0, 1.0);
        if (bytes == 1)
        {
            // 8-bit WAVE samples are unsigned with silence at 128: -1 gives 0, 0 gives 128, and 1
            // would give 256, so it is held at 255.
            Put(out, static_cast<std::uint64_t>(std::clamp(std::lround(clamped * 128.0 + 128.0), 0L, 255L)),
                1);
            continue;
        }
        // The largest positive value of the layout, 32767 for 16 bits, so -1 becomes -32767. It is
        // a double because a float cannot hold the 32-bit maximum exactly.
        const double scale = std::ldexp(1.0, layout.bits - 1) - 1.0;
        Put(out, static_cast<std::uint64_t>(static_cast<std::int64_t>(std::llround(clamped * scale))), bytes);
    }
    return out;
}

} // namespace engine::test
