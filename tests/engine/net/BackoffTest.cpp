/*
 * Checks Backoff through the waits it returns, without sleeping: repeated failures drive growth
 * and limit, one success resets, and status codes are classified.
 */
#include "engine/net/Backoff.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

namespace
{

using namespace std::chrono_literals;
using engine::Backoff;

// Each wait lies within the jitter of first x 2^n, up to the longest; a success starts again.
TEST(BackoffTest, WaitsDoubleWithJitterUpToTheLongestAndStartAgainAfterASuccess)
{
    Backoff backoff(3s, 180s, 7);
    const auto within = [](std::chrono::milliseconds wait, double ms) {
        // The extra 1 ms on each side leaves room for a wait rounded to whole milliseconds.
        return wait.count() >= ms * (1 - Backoff::jitter) - 1 &&
               wait.count() <= ms * (1 + Backoff::jitter) + 1;
    };
    double expected = 3000;
    for (int failure = 0; failure < 40; ++failure)
    {
        const std::chrono::milliseconds wait = backoff.Failed();
        EXPECT_TRUE(within(wait, expected)) << "failure " << failure << ": " << wait.count() << " ms";
        // Without jitter the waits run 3000, 6000, 12000, 24000, 48000, 96000 and then 180000
        // instead of 192000, where the remaining rounds stay.
        expected = std::min(expected * 2, 180000.0);
    }
    EXPECT_EQ(backoff.Failures(), 40);
    backoff.Succeeded();
    EXPECT_TRUE(within(backoff.Failed(), 3000));
}

TEST(BackoffTest, TwoClientsDoNotComeBackInStep)
{
    Backoff one(1s, 60s, 1), two(1s, 60s, 2);
    std::set<long long> apart;
    for (int failure = 0; failure < 6; ++failure)
        apart.insert(one.Failed().count() - two.Failed().count());
    // Fails only if all six pairs of waits are equal.
    EXPECT_NE(apart, std::set<long long>{0});
}

TEST(BackoffTest, OnlyAMissingEndpointStopsForTheSession)
{
    for (const int status : {404, 501})
        EXPECT_TRUE(Backoff::MeansNoEndpoint(status)) << status;
    for (const int status : {0, 200, 400, 403, 500, 502, 503})
        EXPECT_FALSE(Backoff::MeansNoEndpoint(status)) << status;
}

} // namespace
