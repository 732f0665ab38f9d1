/*
 * Checks how the picture resolution is picked from window size, memory and GPU upload time, and
 * how that time is measured and stored. Choose gets everything as arguments, so a table drives it
 * directly. The other tests go through Settings, which keeps the best upload time between calls,
 * while the fixture supplies the screen size and the log that shows when the stored time changes.
 */
#include "settings/GpuSpeed.h"

#include "settings/Settings.h"
#include "tests/app/AppTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pelluvia
{
namespace
{

class GpuSpeedTest : public test::AppTest
{
};

constexpr std::int64_t gigabyte = 1073741824;

TEST_F(GpuSpeedTest, ResolutionFollowsTheScreenAndStepsDownOnce)
{
    struct Case
    {
        int width;
        int memoryMB;
        std::int64_t freeBytes;
        float uploadMs;
        const char* expected;
    };
    // One low figure costs one step, and several together still cost only one: 1080 wide gives
    // 1024, and with 400 MB, 1024 free bytes and 5000 ms it gives 768. Limits are tried on both
    // sides: 906 wide keeps 768 at 61 ms and drops to 640 at 62. A choice of 320 is not lowered,
    // even with 1 MB.
    const Case cases[] = {
        {1080, 3072, gigabyte, 20.0f, "1024"}, {1080, 3072, gigabyte, 40.0f, "768"},
        {1080, 400, 1024, 5000.0f, "768"},     {2048, 3072, gigabyte, 20.0f, "1536"},
        {2048, 580, gigabyte, 20.0f, "1024"},  {2048, 3072, 75497471, 20.0f, "1024"},
        {300, 1, 1, 9999.0f, "320"},           {377, 3072, gigabyte, 20.0f, "320"},
        {378, 3072, gigabyte, 20.0f, "480"},   {906, 3072, gigabyte, 61.0f, "768"},
        {906, 3072, gigabyte, 62.0f, "640"},   {640, 3072, 58720256, 20.0f, "640"},
        {640, 3072, 58720255, 20.0f, "480"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "px " << c.memoryMB << "MB " << c.freeBytes << "B " << c.uploadMs << "ms");
        EXPECT_EQ(GpuSpeed::Choose(c.width, c.memoryMB, c.freeBytes, c.uploadMs, 61.0f, 30.0f), c.expected);
    }
}

// A turned window shows the scene at the same units per pixel as the landscape one, so its
// pictures come from the same folder; a portrait 720 x 1280 window took pictures made for 640.
TEST_F(GpuSpeedTest, ATurnedWindowTakesTheSameResolutionAsTheLandscapeOne)
{
    Settings::SetminGpuSetPixelsDelay(5.0f);
    std::vector<std::string> answers;
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}})
    {
        driver.world.GetScreen().width = width;
        driver.world.GetScreen().height = height;
        answers.push_back(GpuSpeed::ChooseBestResolution());
    }
    EXPECT_EQ(answers[1], answers[0]);
}

TEST_F(GpuSpeedTest, AFirstRunMeasuresSevenTimesAndStoresTheBest)
{
    // The smallest time comes fourth, so a result of 30 shows that slower runs after it do not
    // replace it. An eighth call would read past the end.
    std::vector<float> times{50, 40, 45, 30, 35, 60, 33};
    std::size_t next = 0;
    EXPECT_EQ(GpuSpeed::MeasureUpload([&] { return times[next++]; }), 30.0f);
    EXPECT_EQ(next, 7u);
    EXPECT_EQ(Settings::minGpuSetPixelsDelay(), 30.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Log,
                        "Updating GPU min write delay of 1024x1024 texture to 30ms from -1ms"),
              1);
}

TEST_F(GpuSpeedTest, TheStoredTimeOnlyImproves)
{
    Settings::SetminGpuSetPixelsDelay(25.0f);
    int runs = 0;
    EXPECT_EQ(GpuSpeed::MeasureUpload(
                  [&]
                  {
                      ++runs;
                      return 27.0f;
                  }),
              25.0f);
    // With 25 ms already stored two runs are enough, and the slower 27 ms is dropped.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(Settings::minGpuSetPixelsDelay(), 25.0f);
    EXPECT_EQ(GpuSpeed::MeasureUpload([] { return 12.0f; }), 12.0f);
    EXPECT_EQ(Settings::minGpuSetPixelsDelay(), 12.0f);
}

TEST_F(GpuSpeedTest, ReadBackSlownessUsesTheServerThreshold)
{
    EXPECT_FALSE(Settings::isSlowGPU4ReadPixels());
    Settings::SetminGpuReadPixelsDelay(151.0f);
    EXPECT_TRUE(Settings::isSlowGPU4ReadPixels());
    // The threshold is read at the time of the check, so raising it to 200 makes the same 151 ms
    // acceptable.
    Features::minGpuSpeedForReadPixels = 200;
    EXPECT_FALSE(Settings::isSlowGPU4ReadPixels());
}

TEST_F(GpuSpeedTest, TheResolutionIsChosenOncePerRun)
{
    Settings::SetminGpuSetPixelsDelay(1.0f);
    const std::string first = Settings::BestResolution();
    EXPECT_FALSE(first.empty());
    driver.world.GetScreen().width = 100;
    EXPECT_EQ(Settings::BestResolution(), first);
}

} // namespace
} // namespace pelluvia
