/*
 * Checks frame time statistics kept per named section against figures worked out by hand.
 * Durations go in as milliseconds through AddFrame, while a fake clock, advanced together with the
 * world, supplies the time since a section was entered. The two are independent: stepping the
 * world adds no frame, and adding a frame moves no time.
 */
#include "engine/render/FrameTimeLog.h"

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace engine
{
namespace
{

class FrameTimeLogTest : public ::testing::Test
{
protected:
    // World frames of a quarter of a second, `seconds` in all.
    void Frames(double seconds)
    {
        // A quarter is exact in binary, so 0.75 gives exactly three steps; other amounts round up,
        // as 0.3 to two.
        for (; seconds > 0.0; seconds -= 0.25)
        {
            clock.Advance(0.25);
            world.Step();
        }
    }

    // Declaration order matters: the world is built on the clock, and the log on the world.
    FakeClock clock;
    World world{clock};
    FrameTimeLog& log = world.AddSystem<FrameTimeLog>(world);
};

TEST_F(FrameTimeLogTest, MedianP95WorstAndShareOverBudgetPerSection)
{
    Frames(0.25);
    log.Enter("map");
    // 1..100 ms in a shuffled order.
    for (int i = 0; i < 100; ++i)
        log.AddFrame(static_cast<double>((i * 37) % 100 + 1));
    log.Enter("key_phrase");
    log.AddFrame(4.0);
    log.Enter("empty");

    const auto summaries = log.Summaries();
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[0].section, "map");
    EXPECT_EQ(summaries[0].frames, 100);
    // The 50th of the sorted values 1 to 100, not the average 50.5 of the middle two.
    EXPECT_DOUBLE_EQ(summaries[0].median, 50.0);
    EXPECT_DOUBLE_EQ(summaries[0].p95, 95.0);
    EXPECT_DOUBLE_EQ(summaries[0].worst, 100.0);
    // The 92 frames of 9 to 100 ms are over budget; 8 ms is still within it.
    EXPECT_DOUBLE_EQ(summaries[0].overBudgetPercent, 92.0);
    EXPECT_EQ(summaries[1].section, "key_phrase");
    EXPECT_DOUBLE_EQ(summaries[1].median, 4.0);
    EXPECT_DOUBLE_EQ(summaries[1].p95, 4.0);
    EXPECT_DOUBLE_EQ(summaries[1].overBudgetPercent, 0.0);

    const std::string text = log.Text();
    EXPECT_NE(text.find("frames map: 100 drawn, median 50.0 ms, p95 95.0 ms, worst 100.0 ms"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("empty"), std::string::npos) << text;
    EXPECT_EQ(FrameTimeLog::TextOf(world), text);
}

TEST_F(FrameTimeLogTest, TheFirstSecondOfEachEntryIsLeftOutOfTheLateFigures)
{
    log.AddFrame(3.0); // before any section
    log.Enter("story");
    log.AddFrame(250.0); // loading
    Frames(0.5);
    log.AddFrame(120.0);
    Frames(0.75);
    log.AddFrame(60.0);
    log.AddFrame(7.0);
    log.Enter("other screens");
    log.AddFrame(5.0);
    // The next task of the same type: a first second of its own, its figures added to the type's.
    log.Enter("story");
    log.AddFrame(300.0);
    Frames(1.0);
    log.AddFrame(20.0);
    for (int i = 0; i < 17; ++i)
        log.AddFrame(5.0);

    const auto summaries = log.Summaries();
    ASSERT_EQ(summaries.size(), 3u);
    EXPECT_EQ(summaries[0].section, "start");
    EXPECT_EQ(summaries[1].section, "story");
    EXPECT_EQ(summaries[1].frames, 23);
    EXPECT_DOUBLE_EQ(summaries[1].worst, 300.0);
    // Rank 22 of 23 (0.95 x 23 = 21.85, rounded up): only 300 lies above it.
    EXPECT_DOUBLE_EQ(summaries[1].p95, 250.0) << "the loading frames count among all";
    EXPECT_DOUBLE_EQ(summaries[1].worstLate, 60.0);
    // Twenty frames are late: 60, 7, 20 and seventeen of 5. Rank 19 is the 20, which was added
    // exactly one second after the entry and so already counts as late.
    EXPECT_DOUBLE_EQ(summaries[1].p95Late, 20.0);
    EXPECT_DOUBLE_EQ(summaries[2].worstLate, 0.0);
    EXPECT_DOUBLE_EQ(summaries[2].p95Late, 0.0);
    EXPECT_NE(log.Text().find("worst after its first second 60.0 ms, p95 after its first second 20.0 ms, "),
              std::string::npos)
        << log.Text();
}

TEST_F(FrameTimeLogTest, AFrameLeftOutDuringItsWorldFrameIsNotCountedAndTheNextOneIs)
{
    log.Enter("map");
    Frames(0.25);
    log.LeaveOutFrame(); // the screen read back for a check
    // Dropped, as it falls in the same world frame as the call above; the mark does not reach the
    // 5 and 6 ms frames.
    log.AddFrame(90.0);
    Frames(0.25);
    log.AddFrame(5.0);
    Frames(0.25);
    log.AddFrame(6.0);

    const auto summaries = log.Summaries();
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0].frames, 2);
    EXPECT_DOUBLE_EQ(summaries[0].worst, 6.0);
}

TEST_F(FrameTimeLogTest, WritesItsTextToAFile)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pelluvia-frame-log-test";
    // Clears what a run stopped by the ASSERT below may have left, so Write has to create the sub
    // folder itself.
    std::filesystem::remove_all(folder);
    log.Enter("map");
    log.AddFrame(6.0);
    ASSERT_TRUE(log.Write(folder / "sub" / "frames.txt"));
    EXPECT_EQ(FileSystem::ReadText(folder / "sub" / "frames.txt").value_or(""), log.Text());
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace engine
