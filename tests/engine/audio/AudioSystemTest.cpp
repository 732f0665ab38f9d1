#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

namespace engine
{
namespace
{

// An output that records what the system tells it.
class RecordingOutput final : public AudioOutput
{
public:
    struct Record
    {
        bool started = false;
        bool paused = false;
    };
    RecordingOutput(Record& into, bool canStart) : record(into), startable(canStart) {}

    bool Start(AudioMixer&) override { return record.started = startable; }
    void SetPaused(bool paused) override { record.paused = paused; }
    std::string_view Name() const override { return "recording"; }

private:
    Record& record;
    bool startable;
};

class AudioSystemTest : public ::testing::Test
{
protected:
    AudioSystemTest() { Log::SetEchoToStderr(false); }
    ~AudioSystemTest() override { Log::SetEchoToStderr(true); }

    ::test::FrameDriver driver;
};

TEST_F(AudioSystemTest, AnOutputThatCannotStartLeavesTheSystemSilentButRunning)
{
    RecordingOutput::Record record;
    auto& audio =
        driver.world.AddSystem<AudioSystem>(driver.world, std::make_unique<RecordingOutput>(record, false));
    EXPECT_EQ(audio.Output().Name(), "null");
    driver.Steps(31);
    EXPECT_NEAR(audio.DspTime(), 0.5, 1.0 / AudioSystem::SampleRate)
        << "the null output keeps the clock going";
}

TEST_F(AudioSystemTest, ApplicationPauseReachesTheOutputAndCarriesOverToTheNextOne)
{
    RecordingOutput::Record first;
    RecordingOutput::Record second;
    auto& audio =
        driver.world.AddSystem<AudioSystem>(driver.world, std::make_unique<RecordingOutput>(first, true));
    EXPECT_EQ(&driver.world.GetOrAddSystem<AudioSystem>(), &audio);
    EXPECT_TRUE(first.started);

    driver.world.SetApplicationPause(true);
    EXPECT_TRUE(first.paused);
    audio.SetOutput(std::make_unique<RecordingOutput>(second, true));
    EXPECT_TRUE(second.paused);
    driver.world.SetApplicationPause(false);
    EXPECT_FALSE(second.paused);
    EXPECT_FALSE(audio.IsPaused());
}

} // namespace
} // namespace engine
