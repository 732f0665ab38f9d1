/*
 * Checks that whole files, generated WAVE data and raw samples become clips with the right format,
 * length and sample values, and that bad data ends in a failed clip with a reason. The first tests
 * decode in a single call, so the result can be checked at once. The later ones load through an
 * AudioSystem, where a clip starts out as Loading and frames must be stepped until it settles.
 * Sample values are read back through the clip's buffer, which a failed, unloaded or still loading
 * clip does not have.
 */
#include "engine/audio/AudioClip.h"

#include "AudioFixtures.h"
#include "engine/audio/AudioSampleBuffer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <thread>

namespace engine
{
namespace
{

// Allowed error for a clip's length in seconds: at 44100 Hz this is 735 frames, at 22050 Hz about
// 367.
constexpr double oneFrame = 1.0 / 60.0;

// The threads of this process now.
int ThreadCount()
{
    // Linux keeps one entry here per thread of the process, so counting the entries counts the
    // threads. The iterator is single-pass: the count uses it up, and each call opens the
    // directory anew.
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

// Interleaved samples of a decoded clip, back in -1..1.
std::vector<float> DecodedSamples(const AudioClip& clip)
{
    // The clip must be loaded, as the buffer pointer is used without a null check.
    std::vector<float> samples;
    const auto data = clip.SampleData();
    // There is no step in the loop header: a read may return fewer frames than remain, so the
    // position moves on by what each run held.
    for (std::int64_t frame = 0; frame < data->Frames();)
    {
        const AudioSampleBuffer::Run run = data->Read(frame);
        // A run counts frames, while its pointer walks single samples: 100 stereo frames are 200
        // values. Dividing by 32767 maps the largest 16-bit value to exactly 1.
        for (std::int64_t i = 0; i < run.frames * data->Channels(); ++i)
            samples.push_back(static_cast<float>(run.samples[i]) / 32767.0f);
        frame += run.frames;
    }
    return samples;
}

class AudioClipTest : public ::testing::Test
{
protected:
    // The echo switch is static and outlives the test, so the destructor turns it back on for
    // whatever runs next.
    AudioClipTest() { Log::SetEchoToStderr(false); }
    ~AudioClipTest() override { Log::SetEchoToStderr(true); }
};

struct DecodeCase
{
    const char* name;
    // A function rather than the bytes themselves, so a file is read or a tone built when the test
    // runs, not while the parameters are being registered.
    std::function<std::vector<std::uint8_t>()> bytes;
    int frequency;
    int channels;
    std::int64_t frames;
};

std::function<std::vector<std::uint8_t>()> Fixture(const test::AudioFixtureFile& file)
{
    // Keeps a reference, not a copy, so the argument must outlive the tests. The fixture constants
    // do, having static storage; a temporary would not.
    return [&file] { return test::ReadAudioFixture(file.name); };
}

std::function<std::vector<std::uint8_t>()> Wav(int frequency, int channels, std::int64_t frames,
                                               test::WavLayout layout)
{
    // Captures by value, since the parameters are gone by the time the test calls this.
    return [=] {
        return test::MakeWav(frequency, channels, test::Sine(frequency, channels, frames, 440, 0.5f), layout);
    };
}

class AudioClipDecodeTest : public AudioClipTest, public ::testing::WithParamInterface<DecodeCase>
{
};

TEST_P(AudioClipDecodeTest, DecodesToTheTrueFormatAndLength)
{
    const DecodeCase& c = GetParam();
    const auto clip = AudioClip::Decode(c.bytes(), c.name);
    ASSERT_EQ(clip->LoadState(), AudioLoadState::Loaded) << clip->Error();
    EXPECT_EQ(clip->Name(), c.name);
    EXPECT_EQ(clip->Frequency(), c.frequency);
    EXPECT_EQ(clip->Channels(), c.channels);
    // Compared with a tolerance, not exactly: 22050 frames at 44100 Hz must give 0.5 s, give or
    // take a sixtieth.
    EXPECT_NEAR(clip->Length(), static_cast<double>(c.frames) / c.frequency, oneFrame);
    EXPECT_TRUE(clip->IsComplete());
    EXPECT_FALSE(clip->IsStream());
    EXPECT_FLOAT_EQ(clip->DownloadProgress(), 1.0f);
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, AudioClipDecodeTest,
    ::testing::Values(DecodeCase{"ogg_stereo_44100", Fixture(test::toneOggStereo), 44100, 2, 22050},
                      DecodeCase{"ogg_mono_22050", Fixture(test::toneOggMono), 22050, 1, 11025},
                      DecodeCase{"mp3_stereo_44100", Fixture(test::toneMp3Stereo), 44100, 2, 22050},
                      DecodeCase{"mp3_mono_22050", Fixture(test::toneMp3Mono), 22050, 1, 11025},
                      DecodeCase{"wav_pcm16_stereo", Wav(44100, 2, 22050, {}), 44100, 2, 22050},
                      DecodeCase{"wav_float_mono", Wav(48000, 1, 4800, {.bits = 32, .isFloat = true}), 48000,
                                 1, 4800},
                      DecodeCase{"wav_pcm24_extensible",
                                 Wav(32000, 2, 1000, {.bits = 24, .extensible = true}), 32000, 2, 1000}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(AudioClipTest, WavSampleLayoutsDecodeToTheSameValues)
{
    // A ramp over -1..1 shows sign handling, byte order and scaling of every layout.
    std::vector<float> ramp;
    // Counting in whole numbers keeps rounding errors from adding up: 201 values, with i = 0
    // giving -1, i = 100 giving 0 and i = 200 giving 1.
    for (int i = 0; i <= 200; ++i)
        ramp.push_back(-1.0f + static_cast<float>(i) / 100.0f);
    const struct
    {
        const char* name;
        test::WavLayout layout;
        // One step of 8-bit audio is 1/128, and a full-scale 1.0 is stored as 255, which stands
        // for 127/128, so 1/120 just covers the loss. For the other layouts 1/16000 is about two
        // steps of the 16-bit samples the clip holds.
        float tolerance;
    } cases[] = {
        {"8-bit unsigned", {.bits = 8}, 1.0f / 120},
        {"16-bit", {.bits = 16}, 1.0f / 16000},
        {"24-bit", {.bits = 24}, 1.0f / 16000},
        {"32-bit", {.bits = 32}, 1.0f / 16000},
        {"float 32", {.bits = 32, .isFloat = true}, 1.0f / 16000},
        {"float 64", {.bits = 64, .isFloat = true}, 1.0f / 16000},
        {"extensible 16-bit", {.bits = 16, .extensible = true}, 1.0f / 16000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto clip = AudioClip::Decode(test::MakeWav(8000, 1, ramp, c.layout), "ramp");
        // Has to stop the test on failure, because reading the samples of a failed clip would go
        // through a null buffer.
        ASSERT_EQ(clip->LoadState(), AudioLoadState::Loaded) << clip->Error();
        const std::vector<float> decoded = DecodedSamples(*clip);
        // Checked before the loop below, which indexes both vectors by the ramp's size.
        ASSERT_EQ(decoded.size(), ramp.size());
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ASSERT_NEAR(decoded[i], ramp[i], c.tolerance) << "sample " << i;
    }
}

TEST_F(AudioClipTest, BrokenDataFailsWithAReason)
{
    std::vector<std::uint8_t> adpcm = test::MakeWav(8000, 1, test::Level(1, 100, 0.1f));
    // Offset 20 is the low byte of the format tag: 12 bytes of RIFF header come first, then 8
    // bytes of chunk name and size.
    adpcm[20] = 2; // format tag 2: ADPCM, not supported
    std::vector<std::uint8_t> oggHeaderCut = test::ReadAudioFixture(test::toneOggStereo.name);
    oggHeaderCut.resize(100);
    // Used four times below: once with the format left to detection, then once under each forced
    // format, so naming a format must not let the text through.
    const std::vector<std::uint8_t> text = {'<', 'h', 't', 'm', 'l', '>', ' ', 'N',
                                            'o', 't', ' ', 'F', 'o', 'u', 'n', 'd'};
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        AudioFormat format;
    } cases[] = {
        {"no bytes", {}, AudioFormat::Auto},
        {"an HTML page", text, AudioFormat::Auto},
        {"an unsupported WAVE encoding", adpcm, AudioFormat::Auto},
        {"Ogg cut inside its headers", oggHeaderCut, AudioFormat::Auto},
        {"text forced to MPEG", text, AudioFormat::Mpeg},
        {"text forced to Vorbis", text, AudioFormat::OggVorbis},
        {"text forced to WAVE", text, AudioFormat::Wav},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto clip = AudioClip::Decode(c.bytes, "broken", c.format);
        EXPECT_EQ(clip->LoadState(), AudioLoadState::Failed);
        EXPECT_FALSE(clip->Error().empty());
        // A failed clip exposes no partial result: no buffer, and a length of zero.
        EXPECT_EQ(clip->SampleData(), nullptr);
        EXPECT_EQ(clip->Length(), 0.0);
    }
}

TEST_F(AudioClipTest, AFileCutShortDecodesWhatItHas)
{
    for (const auto& file : {test::streamOgg, test::streamMp3})
    {
        SCOPED_TRACE(file.name);
        std::vector<std::uint8_t> bytes = test::ReadAudioFixture(file.name);
        bytes.resize(bytes.size() * 3 / 4); // Ogg decodes whole pages (about 1 s here) only
        const auto clip = AudioClip::Decode(bytes, "cut");
        ASSERT_EQ(clip->LoadState(), AudioLoadState::Loaded) << clip->Error();
        // Both fixtures last 176400 / 44100 = 4 s, so the cut clip must come out between 0.8 s and
        // 3.6 s. The range is wide because the bytes kept do not map evenly to the time decoded.
        const double whole = static_cast<double>(file.frames) / file.frequency;
        EXPECT_GT(clip->Length(), whole * 0.2);
        EXPECT_LT(clip->Length(), whole * 0.9);
    }
}

TEST_F(AudioClipTest, ClipFromSamplesHasTheirLength)
{
    // 132300 frames at 44100 Hz are exactly 3 s, so the length can be compared without a frame of
    // tolerance.
    const auto silence =
        AudioClip::FromSamples("Silence", test::Level(1, std::int64_t{44100} * 3, 0.0f), 1, 44100);
    EXPECT_EQ(silence->LoadState(), AudioLoadState::Loaded);
    EXPECT_EQ(silence->Samples(), 44100 * 3);
    EXPECT_DOUBLE_EQ(silence->Length(), 3.0);

    // Zero channels must give a clip in the Failed state, not a null pointer.
    const auto invalid = AudioClip::FromSamples("Bad", test::Level(1, 10, 0.0f), 0, 44100);
    EXPECT_EQ(invalid->LoadState(), AudioLoadState::Failed);
}

TEST_F(AudioClipTest, UnloadDropsTheSamples)
{
    const auto clip = AudioClip::DecodeFile(test::AudioFixturePath(test::toneOggMono.name));
    ASSERT_EQ(clip->LoadState(), AudioLoadState::Loaded);
    // The name is the file name without folder and extension.
    EXPECT_EQ(clip->Name(), "tone-22050-mono");
    clip->Unload();
    // Unloaded is a state of its own, distinct from Failed, though both leave no buffer and no
    // length.
    EXPECT_EQ(clip->LoadState(), AudioLoadState::Unloaded);
    EXPECT_EQ(clip->SampleData(), nullptr);
    EXPECT_EQ(clip->Length(), 0.0);
}

class AudioClipBackgroundTest : public AudioClipTest
{
protected:
    // Steps frames until the clip leaves Loading; the decoding thread runs in real time.
    bool StepWhileLoading(const AudioClip& clip)
    {
        // True also when the clip ends in Failed, so callers check the state afterwards. False
        // means that the wait ran out.
        return driver.StepUntil([&clip] { return clip.LoadState() != AudioLoadState::Loading; }, 1.0 / 60.0,
                                std::chrono::milliseconds(1), std::chrono::seconds(10));
    }

    ::test::FrameDriver driver;
    // Initialised from the driver's world, so it has to stay declared after the driver.
    AudioSystem& audio = driver.world.GetOrAddSystem<AudioSystem>();
};

TEST_F(AudioClipBackgroundTest, LoadsOnAWorkerAndBecomesLoadedOnAFrame)
{
    const auto clip = audio.LoadClip(test::AudioFixturePath(test::toneMp3Stereo.name));
    // Checked before any frame is stepped: however fast the worker is, the clip must not change
    // state until then.
    EXPECT_EQ(clip->LoadState(), AudioLoadState::Loading);
    EXPECT_EQ(clip->SampleData(), nullptr);
    ASSERT_TRUE(StepWhileLoading(*clip));
    ASSERT_EQ(clip->LoadState(), AudioLoadState::Loaded) << clip->Error();
    EXPECT_EQ(clip->Samples(), test::toneMp3Stereo.frames);
    EXPECT_EQ(clip->Name(), "tone-44100-stereo");
}

TEST_F(AudioClipBackgroundTest, BackgroundFailuresEndInFailed)
{
    // Both loads start before either is waited for, so the two run side by side. The second wait
    // simply ends at once if its clip has already settled.
    const auto missing = audio.LoadClip(test::AudioFixturePath("no-such-file.ogg"));
    const auto garbage = audio.LoadClip(std::vector<std::uint8_t>(5000, 0x20), "garbage");
    ASSERT_TRUE(StepWhileLoading(*missing));
    ASSERT_TRUE(StepWhileLoading(*garbage));
    EXPECT_EQ(missing->LoadState(), AudioLoadState::Failed);
    // The reason must name the file, as the state alone does not say which path was wrong.
    EXPECT_NE(missing->Error().find("no-such-file.ogg"), std::string::npos) << missing->Error();
    EXPECT_EQ(garbage->LoadState(), AudioLoadState::Failed);
}

TEST_F(AudioClipBackgroundTest, AClipDestroyedWhileLoadingStopsItsWorker)
{
    // Taken once the fixture has built its world, so threads started by that setup are already in
    // the baseline.
    const int threadsBefore = ThreadCount();
    // A long file, so that decoding is still under way when the threads are counted and the clip
    // is dropped.
    auto clip = audio.LoadClip(test::AudioFixturePath("music-60s.ogg"));
    EXPECT_EQ(audio.LoadingClipCount(), 1u);
    EXPECT_GT(ThreadCount(), threadsBefore) << "the clip decodes on a thread of its own";
    clip.reset(); // cancels and joins; the system must forget it
    EXPECT_EQ(audio.LoadingClipCount(), 0u);
    // A joined thread may stay listed for a moment after the join returns; far less than the
    // time the whole minute takes to decode, which a thread left running would go on with.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    while (ThreadCount() > threadsBefore && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // At most, not equal: an unrelated thread from the baseline may have ended meanwhile.
    EXPECT_LE(ThreadCount(), threadsBefore) << "the decoding thread still runs";

    // The frames that follow poll only what is still loading.
    const auto next = audio.LoadClip(test::AudioFixturePath(test::toneOggMono.name));
    // These frames run the system's polling after a clip has vanished, which is where a leftover
    // entry for it would be touched.
    driver.Steps(2);
    ASSERT_TRUE(StepWhileLoading(*next));
    EXPECT_EQ(next->LoadState(), AudioLoadState::Loaded) << next->Error();
    // A clip that finishes leaves the loading count just as a destroyed one does.
    EXPECT_EQ(audio.LoadingClipCount(), 0u);
}

} // namespace
} // namespace engine
