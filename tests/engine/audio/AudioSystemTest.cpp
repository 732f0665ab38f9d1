#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace engine
{
namespace
{

// An output that records what the system tells it.
class RecordingOutput final : public AudioOutput
{
public:
    // Kept outside the output, because the system takes ownership of that and may drop it, as it
    // does when Start fails.
    struct Record
    {
        bool started = false;
        bool paused = false;
    };
    RecordingOutput(Record& into, bool canStart) : record(into), startable(canStart) {}

    // Assigns and returns in one go, so the record holds the very answer the system got.
    bool Start(AudioMixer&) override { return record.started = startable; }
    void SetPaused(bool paused) override { record.paused = paused; }
    std::string_view Name() const override { return "recording"; }

private:
    Record& record;
    bool startable;
};

// An output whose Open blocks until released, as a sound server that answers late, and
// records the thread it opened on.
class SlowOpeningOutput final : public AudioOutput
{
public:
    // A thread id left at its default belongs to no thread, so openedOn and closedOn also tell
    // whether the event happened at all.
    struct Record
    {
        // A promise gives out its future once, so a record serves a single Open.
        std::promise<void> release;
        std::thread::id openedOn;
        std::thread::id closedOn;
        bool started = false;
    };
    SlowOpeningOutput(Record& into, bool canOpen) : record(into), openable(canOpen) {}
    // Notes which thread destroys the output, so a test can tell the worker from the frame loop.
    ~SlowOpeningOutput() override { record.closedOn = std::this_thread::get_id(); }

    bool Open(std::string& error) override
    {
        // Blocks the calling thread until the test fulfils the promise; openedOn is written after
        // that.
        record.release.get_future().wait();
        record.openedOn = std::this_thread::get_id();
        if (!openable) error = "no device";
        return openable;
    }
    // Stays false in the record unless the system gets as far as starting the output.
    bool Start(AudioMixer&) override { return record.started = true; }
    void SetPaused(bool) override {}
    std::string_view Name() const override { return "slow"; }

private:
    Record& record;
    bool openable;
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
    // The first step gives the null output its starting time; the other 30 add 800 frames each,
    // 24000 in all or 0.5 s.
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
    // Asking the world again must find the system added with the recording output, not make
    // another.
    EXPECT_EQ(&driver.world.GetOrAddSystem<AudioSystem>(), &audio);
    EXPECT_TRUE(first.started);

    driver.world.SetApplicationPause(true);
    EXPECT_TRUE(first.paused);
    // The new record starts with paused false, so true here means that the system handed its
    // current state on.
    audio.SetOutput(std::make_unique<RecordingOutput>(second, true));
    EXPECT_TRUE(second.paused);
    driver.world.SetApplicationPause(false);
    EXPECT_FALSE(second.paused);
    EXPECT_FALSE(audio.IsPaused());
}

TEST_F(AudioSystemTest, AnOutputOpeningInTheBackgroundHoldsNoFrameAndPlaysOnceOpen)
{
    for (const bool canOpen : {true, false})
    {
        SCOPED_TRACE(canOpen ? "opens" : "cannot open");
        ::test::FrameDriver frames;
        std::vector<std::string> warnings;
        const int listener = Log::AddListener(
            [&warnings](std::string_view message, LogLevel level, std::string_view)
            {
                // Other levels are left out, so that the count below covers warnings alone.
                if (level == LogLevel::Warning) warnings.emplace_back(message);
            });
        auto& audio = frames.world.AddSystem<AudioSystem>(frames.world);
        SlowOpeningOutput::Record record;
        audio.OpenOutputInBackground(std::make_unique<SlowOpeningOutput>(record, canOpen));
        // The worker is still held in Open, so these frames pass while nothing has been released.
        frames.Steps(31);
        EXPECT_TRUE(audio.IsOpeningOutput());
        EXPECT_EQ(audio.Output().Name(), "null");
        EXPECT_NEAR(audio.DspTime(), 0.5, 1.0 / AudioSystem::SampleRate) << "the clock goes on meanwhile";

        record.release.set_value();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Steps as well as sleeps: the worker needs real time, and the system needs frames to take
        // up the result. The deadline keeps a failure from hanging the test.
        while (audio.IsOpeningOutput() && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frames.Step();
        }
        EXPECT_FALSE(audio.IsOpeningOutput());
        EXPECT_NE(record.openedOn, std::this_thread::get_id());
        EXPECT_EQ(audio.Output().Name(), canOpen ? "slow" : "null");
        // An output that did not open must not be started, and one that did must be.
        EXPECT_EQ(record.started, canOpen);
        ASSERT_EQ(warnings.size(), canOpen ? 0U : 1U);
        if (!canOpen)
        {
            EXPECT_NE(warnings[0].find("the slow output did not open (no device)"), std::string::npos);
            EXPECT_NE(record.closedOn, std::thread::id()) << "the output that did not open is gone";
            EXPECT_NE(record.closedOn, std::this_thread::get_id()) << "closed on the worker, not in a frame";
        }
        Log::RemoveListener(listener);
    }
}

TEST_F(AudioSystemTest, TheSystemsEndWaitsForAnOutputStillOpening)
{
    // Declared outside the inner scope, so that it is still there when the output's destructor
    // writes to it as the world ends.
    SlowOpeningOutput::Record record;
    std::thread late;
    {
        ::test::FrameDriver frames;
        auto& audio = frames.world.AddSystem<AudioSystem>(frames.world);
        audio.OpenOutputInBackground(std::make_unique<SlowOpeningOutput>(record, true));
        // Releases the worker from a third thread, because this one leaves the scope and is then
        // held in the system's destruction.
        late = std::thread(
            [&record]
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                record.release.set_value();
            });
    }
    // The thread uses the record, so it has to end before this function does.
    late.join();
    EXPECT_NE(record.openedOn, std::thread::id()) << "the worker ended before the output went";
    // Opened but not started: no frame ran in which the system could take it over.
    EXPECT_FALSE(record.started);
}

} // namespace
} // namespace engine
