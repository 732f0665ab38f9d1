/*
 * Checks how memory figures become text: single byte counts, and the summary line that gathers
 * peaks between renewals. Readings and times are passed in by hand, so no real memory or clock is
 * involved.
 */
#include "devtools/DevProfiling.h"

#include "tests/support/app/ResetAppState.h"

#include <gtest/gtest.h>

namespace
{

using pelluvia::DevProfiling;
using Stats = pelluvia::PlatformAPIs::MemoryStats;

class DevProfilingTest : public ::testing::Test
{
protected:
    // The peaks and the last text outlive a single call, so they are reset on both sides of a test
    // to keep one test's readings out of the next.
    void SetUp() override { ::test::ResetAppState(); }
    void TearDown() override { ::test::ResetAppState(); }
};

TEST_F(DevProfilingTest, ToKbGivesWholeMebibytesWithOneDecimal)
{
    // The division drops the remainder before the decimal is written: 1572864 bytes are one and a
    // half mebibytes but give "1.0". It rounds towards zero, so -1 gives "0.0".
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0.0"}, {1048575, "0.0"}, {1048576, "1.0"}, {1572864, "1.0"}, {536870912, "512.0"}, {-1, "0.0"}};
    for (const auto& [bytes, text] : cases)
    {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(DevProfiling::toKb(bytes), text);
    }
}

TEST_F(DevProfilingTest, TheSummaryIsRenewedEveryTwoSecondsWithThePeaksInBetween)
{
    constexpr std::int64_t M = DevProfiling::kMegabyte;
    EXPECT_EQ(DevProfiling::GetRamMaxMinShortString(Stats{10 * M, 50 * M, 20 * M}, 5 * M, 0.5f), "")
        << "empty until 1.9 s of foreground time have passed";
    EXPECT_EQ(DevProfiling::GetRamMaxMinShortString(Stats{30 * M, 40 * M, 10 * M}, 7 * M, 1.5f), "");
    // Of the three readings, the used peak 30 and the heap peak 7 come from the second, the app
    // peak 20 from the first, and the lowest free value 40 from the second. The text renewed at
    // 2.5 s is next due at 4.5 s, and starts from the readings after this one.
    EXPECT_EQ(DevProfiling::GetRamMaxMinShortString(Stats{20 * M, 45 * M, 15 * M}, 6 * M, 2.5f),
              "Mem Used/Free App/GC: 30.0/40.0 20.0/7.0")
        << "highest used, app and heap, lowest free of every reading so far";
    EXPECT_EQ(DevProfiling::GetRamMaxMinShortString(Stats{90 * M, 1 * M, 90 * M}, 90 * M, 3.5f),
              "Mem Used/Free App/GC: 30.0/40.0 20.0/7.0")
        << "one second later the text stays";
    EXPECT_EQ(DevProfiling::GetRamMaxMinShortString(Stats{50 * M, 9 * M, 60 * M}, 8 * M, 4.5f),
              "Mem Used/Free App/GC: 90.0/1.0 90.0/90.0")
        << "the next text holds only the peaks since the last one";
}

} // namespace
