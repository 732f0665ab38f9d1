/*
 * Calls AudioMixer directly, with no output device, and checks the interleaved stereo it renders
 * and the status it reports. A test makes a channel, gives it samples, starts it and pulls frames;
 * rendering moves the audio clock, so positions, fades and scheduled ends can be checked to the
 * frame. Many sources are constant levels, which makes the expected output plain arithmetic and a
 * silent sample easy to find. Tests that loop over cases build a local mixer for each, so nothing
 * carries over.
 */
#include "engine/audio/AudioMixer.h"

#include "AudioFixtures.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSampleBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{

// Also the default clip frequency, so a clip made with it runs frame for frame at pitch 1.
constexpr int rate = 48000;
constexpr float sampleStep = 1.0f / 32767.0f; // the storage's resolution

// Goes through an AudioClip, so the mixer gets the samples as the clip stores them, which is why
// comparisons allow for sampleStep. The clip is a temporary; the returned shared pointer keeps the
// buffer alive after it.
std::shared_ptr<const AudioSampleBuffer> Samples(const std::vector<float>& interleaved, int channels,
                                                 int frequency = rate)
{
    return AudioClip::FromSamples("test", interleaved, channels, frequency)->SampleData();
}

class AudioMixerTest : public ::testing::Test
{
protected:
    // Renders `seconds` of output in buffers of an odd size, so nothing lines up by chance.
    std::vector<float> Render(double seconds)
    {
        // Rounded, because a product that lands just under a whole number would lose a frame to
        // truncation.
        const auto frames = static_cast<std::size_t>(std::llround(seconds * rate));
        std::vector<float> out(frames * 2);
        for (std::size_t done = 0; done < frames;)
        {
            // The last buffer takes what is left: 4800 frames make 14 buffers of 333 and one of
            // 138.
            const std::size_t count = std::min<std::size_t>(333, frames - done);
            mixer.Render({out.data() + done * 2, count * 2});
            done += count;
        }
        return out;
    }

    // Plays on the fixture's mixer with the channel's default volume, pitch and group.
    AudioMixer::ChannelId Start(std::shared_ptr<const AudioSampleBuffer> samples)
    {
        const AudioMixer::ChannelId id = mixer.CreateChannel();
        mixer.SetSamples(id, std::move(samples));
        mixer.Play(id);
        return id;
    }

    AudioMixer mixer{rate};
};

TEST_F(AudioMixerTest, ThirtyTwoLoudSourcesAreLimitedWithoutClipping)
{
    // The same mix, once at full volume and once so quiet that the limiter stays out of it.
    AudioMixer quiet(rate);
    // 32 sources of amplitude 1 add up to at most 32 * 0.02 = 0.64 here, while the peak check
    // below needs a threshold above 0.85.
    quiet.SetVolume(AudioGroup::Master, 0.02f);
    for (int i = 0; i < 32; ++i)
    {
        // Tones 37 Hz apart, from 100 to 1247 Hz, so they drift against each other and the load on
        // the limiter keeps changing.
        const auto tone = Samples(test::Sine(rate, 2, rate, 100.0f + 37.0f * static_cast<float>(i), 1.0f), 2);
        Start(tone);
        const AudioMixer::ChannelId id = quiet.CreateChannel();
        quiet.SetSamples(id, tone);
        quiet.Play(id);
    }
    const std::vector<float> loud = Render(1.0);
    std::vector<float> reference(loud.size());
    // One call for the whole second, against 333-frame pieces for the loud mix. Both hold 48000
    // frames, so index i is the same moment in each.
    quiet.Render(reference);

    float peak = 0.0f;
    for (std::size_t i = 0; i < loud.size(); ++i)
    {
        ASSERT_LE(std::fabs(loud[i]), AudioLimiter::Threshold + 1e-6f) << "sample " << i;
        peak = std::max(peak, std::fabs(loud[i]));
    }
    EXPECT_GT(peak, 0.85f) << "held at the threshold, not far below it";

    // Scaled, not clipped: the limited waveform keeps the shape of the unlimited one.
    double cross = 0.0;
    double loudEnergy = 0.0;
    double referenceEnergy = 0.0;
    for (std::size_t i = 0; i < loud.size(); ++i)
    {
        cross += static_cast<double>(loud[i]) * reference[i];
        loudEnergy += static_cast<double>(loud[i]) * loud[i];
        referenceEnergy += static_cast<double>(reference[i]) * reference[i];
    }
    // This normalised correlation is 1 for signals that differ by a constant factor, so the 0.02
    // drops out. Flattened peaks would lower it.
    EXPECT_GT(cross / std::sqrt(loudEnergy * referenceEnergy), 0.98);
}

TEST_F(AudioMixerTest, AMixUnderTheThresholdPassesUnchanged)
{
    // rate / 10 frames match the 0.1 s rendered below, so both vectors can share an index.
    const std::vector<float> sine = test::Sine(rate, 2, rate / 10, 440.0f, 0.8f);
    Start(Samples(sine, 2));
    const std::vector<float> out = Render(0.1);
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], sine[i], sampleStep) << "sample " << i;
}

TEST_F(AudioMixerTest, GroupAndMasterVolumesMultiply)
{
    const struct
    {
        const char* name;
        AudioGroup group;
        float groupVolume; // not used for Master
        bool groupMute;
        float masterVolume;
        bool masterMute;
        // 0.5 * group * master, or 0 when either is muted: 0.5 * 0.5 * 0.5 = 0.125 for the voice
        // case.
        float level; // of a 0.5 source
    } cases[] = {
        {"music at 0.5", AudioGroup::Music, 0.5f, false, 1.0f, false, 0.25f},
        {"voice at 0.5, master 0.5", AudioGroup::Voiceover, 0.5f, false, 0.5f, false, 0.125f},
        {"muted group", AudioGroup::Voiceover2, 1.0f, true, 1.0f, false, 0.0f},
        {"master mute silences every group", AudioGroup::Music, 1.0f, false, 1.0f, true, 0.0f},
        {"straight to master", AudioGroup::Master, 1.0f, false, 0.6f, false, 0.3f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioMixer local(rate);
        local.SetVolume(AudioGroup::Master, c.masterVolume);
        local.SetMute(AudioGroup::Master, c.masterMute);
        // Master was set above; setting it again from the group columns would replace its 0.6 with
        // 1.0.
        if (c.group != AudioGroup::Master)
        {
            local.SetVolume(c.group, c.groupVolume);
            local.SetMute(c.group, c.groupMute);
        }
        const AudioMixer::ChannelId id = local.CreateChannel();
        local.SetGroup(id, c.group);
        local.SetSamples(id, Samples(test::Level(1, rate, 0.5f), 1));
        local.Play(id);
        std::vector<float> out(std::size_t{2} * 1024);
        local.Render(out);
        // The left and right samples of the last frame: a mono source reaches both sides at its
        // full level.
        EXPECT_NEAR(out[out.size() - 2], c.level, 2 * sampleStep);
        EXPECT_NEAR(out.back(), c.level, 2 * sampleStep);
    }
}

TEST_F(AudioMixerTest, OutputTapHoldsTheLast512SamplesOfChannelZero)
{
    std::vector<float> ramp;
    for (int i = 0; i < 1000; ++i)
    {
        ramp.push_back(static_cast<float>(i) / 2000.0f); // left: rises
        ramp.push_back(-0.25f);                          // right: must not show up
    }
    Start(Samples(ramp, 2));
    // Rendered as 333, 333, 333 and 1 frames, so the tap has to gather its samples across several
    // buffers.
    Render(1000.0 / rate);
    std::array<float, AudioMixer::TapLength> tap{};
    mixer.GetOutputTap(tap);
    // Oldest first: entry 0 is frame 1000 - 512 = 488 with 0.244, and the last entry is frame 999
    // with 0.4995.
    for (std::size_t i = 0; i < tap.size(); ++i)
        ASSERT_NEAR(tap[i], ramp[(1000 - tap.size() + i) * 2], sampleStep) << "tap " << i;
}

TEST_F(AudioMixerTest, AScheduledEndCutsAtItsAudioClockFrame)
{
    const AudioMixer::ChannelId id = Start(Samples(test::Level(1, rate, 0.5f), 1));
    Render(0.05);
    // An absolute time on the audio clock, about 0.1734, well inside the one-second clip, so the
    // stop cannot be the clip's own end.
    const double end = mixer.DspTime() + 0.1234;
    mixer.ScheduleEnd(id, end);
    const std::vector<float> out = Render(0.3);

    // The source is a constant 0.5, so the first exact zero marks the cut. Halving its index turns
    // interleaved samples into frames.
    const auto silentFrom =
        static_cast<std::size_t>(std::find_if(out.begin(), out.end(), [](float s) { return s == 0.0f; }) -
                                 out.begin()) /
        2;
    // 0.1234 * 48000 = 5923.2, so frame 5923 is the first silent one.
    EXPECT_EQ(silentFrom, static_cast<std::size_t>(std::llround(0.1234 * rate)));
    const AudioMixer::ChannelStatus status = mixer.Status(id);
    EXPECT_FALSE(status.playing);
    // The position stays where the cut fell instead of going back to 0.
    EXPECT_NEAR(status.time, 0.05 + 0.1234, 1.0 / rate);
}

TEST_F(AudioMixerTest, ClipsPlayForTheirLengthAtAnyRateAndPitch)
{
    const struct
    {
        int frequency;
        float pitch;
        // The clip lasts 0.5 s whatever its frequency, so this is 0.5 / pitch: 0.25 at pitch 2 and
        // 1.0 at pitch 0.5.
        double seconds; // of output until the clip ends
    } cases[] = {
        {48000, 1.0f, 0.5}, {22050, 1.0f, 0.5}, {44100, 1.0f, 0.5}, {22050, 2.0f, 0.25}, {48000, 0.5f, 1.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.frequency << " Hz at pitch " << c.pitch);
        AudioMixerTest::SetUp();
        AudioMixer local(rate);
        const AudioMixer::ChannelId id = local.CreateChannel();
        local.SetPitch(id, c.pitch);
        local.SetSamples(id, Samples(test::Level(1, c.frequency / 2, 0.25f), 1, c.frequency));
        local.Play(id);
        // Stops 10 ms short of the expected end. The 20 ms rendered afterwards must cross it,
        // which pins the end to 10 ms either way.
        std::vector<float> out(static_cast<std::size_t>(std::llround((c.seconds - 0.01) * rate)) * 2);
        local.Render(out);
        EXPECT_TRUE(local.Status(id).playing) << "ended early";
        EXPECT_NEAR(out.back(), 0.25f, sampleStep);
        std::vector<float> rest(static_cast<std::size_t>(0.02 * rate) * 2);
        local.Render(rest);
        EXPECT_FALSE(local.Status(id).playing) << "played on past its end";
        // Counted in seconds of the clip, not of output, so it is 0.5 at every pitch.
        EXPECT_DOUBLE_EQ(local.Status(id).time, 0.5) << "stays at the end";
    }
}

TEST_F(AudioMixerTest, ALoopingClipWrapsAround)
{
    const AudioMixer::ChannelId id = mixer.CreateChannel();
    mixer.SetLoop(id, true);
    mixer.SetSamples(id, Samples(test::Level(1, rate / 10, 0.5f), 1));
    mixer.Play(id);
    const std::vector<float> out = Render(0.25);
    EXPECT_TRUE(mixer.Status(id).playing);
    // 0.25 s of a 0.1 s clip is two whole passes and 0.05 s of the third.
    EXPECT_NEAR(mixer.Status(id).time, 0.05, 1.0 / rate);
    EXPECT_TRUE(std::none_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }))
        << "no gap at the wrap";
}

TEST_F(AudioMixerTest, AStreamThatRunsDryWaitsInSilenceAndGoesOn)
{
    // Left unsealed, so running out of samples means waiting for more, not the end of the clip.
    auto buffer = std::make_shared<AudioSampleBuffer>();
    buffer->SetFormat(rate, 1);
    buffer->Append(test::Level(1, rate / 10, 0.5f));
    const AudioMixer::ChannelId id = Start(buffer);

    std::vector<float> out = Render(0.2);
    EXPECT_TRUE(mixer.Status(id).playing);
    // Held at the end of the data, although 0.2 s went by.
    EXPECT_NEAR(mixer.Status(id).time, 0.1, 1e-9);
    EXPECT_EQ(out.back(), 0.0f);

    buffer->Append(test::Level(1, rate / 10, 0.5f));
    out = Render(0.05);
    EXPECT_NEAR(out.back(), 0.5f, sampleStep);
    // 0.1 + 0.05: the silent wait did not count towards the position.
    EXPECT_NEAR(mixer.Status(id).time, 0.15, 1e-9);

    // From here the end of the data is the end of the clip, so the 0.05 s still unplayed runs out
    // and the channel stops at 0.2.
    buffer->Seal();
    Render(0.1);
    EXPECT_FALSE(mixer.Status(id).playing);
    EXPECT_NEAR(mixer.Status(id).time, 0.2, 1e-9);
}

TEST_F(AudioMixerTest, FadesFollowTheirCurveAndCompleteOnTheAudioClock)
{
    const struct
    {
        AudioFadeCurve curve;
        // For InCirc the eased progress at one half is 1 - sqrt(1 - 0.25), about 0.134, which
        // leaves a volume of sqrt(0.75), about 0.866.
        float halfway; // volume half way from 1 to 0
    } cases[] = {{AudioFadeCurve::Linear, 0.5f},
                 {AudioFadeCurve::InCirc, static_cast<float>(std::sqrt(0.75))}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.curve));
        AudioMixer local(rate);
        const AudioMixer::ChannelId id = local.CreateChannel();
        // The channel has no samples and is not played, so the fade must advance on rendered
        // frames alone. The returned number turns up in completedFade once the fade is over.
        const std::uint32_t fade = local.Fade(id, 0.0f, 0.5, c.curve);
        // 0.25 s of stereo, half of the fade, so the second Render into this buffer completes it.
        std::vector<float> out(static_cast<std::size_t>(rate / 4) * 2);
        local.Render(out);
        EXPECT_NEAR(local.Status(id).volume, c.halfway, 0.01f);
        EXPECT_NE(local.Status(id).completedFade, fade);
        EXPECT_TRUE(local.Status(id).fading);
        local.Render(out);
        EXPECT_EQ(local.Status(id).completedFade, fade);
        EXPECT_FLOAT_EQ(local.Status(id).volume, 0.0f);
        EXPECT_FALSE(local.Status(id).fading);
    }
}

TEST_F(AudioMixerTest, DestroyedChannelIdsStayDeadWhenTheirSlotIsReused)
{
    const AudioMixer::ChannelId old = Start(Samples(test::Level(1, rate, 0.5f), 1));
    mixer.DestroyChannel(old);
    const AudioMixer::ChannelId reused = mixer.CreateChannel();
    // The slot is the same, so the index alone cannot tell the ids apart. Calls with the old id
    // must leave the new channel at its defaults.
    EXPECT_EQ(reused.index, old.index);
    mixer.SetVolume(old, 0.1f);
    mixer.Play(old);
    EXPECT_FLOAT_EQ(mixer.Status(reused).volume, 1.0f);
    EXPECT_FALSE(mixer.Status(reused).playing);
    EXPECT_FALSE(mixer.Status(old).playing);
}

} // namespace
} // namespace engine
